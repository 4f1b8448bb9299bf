// Reading columns by name stays right when the same statement text meets
// columns in another order: on another database, after a reconnection, after
// the update script or a column added while the program runs.
#include <gtest/gtest.h>

#include <QSqlQuery>

#include "pos/data/field_reader.h"
#include "pos/tests/test_database.h"

namespace pdv::teste {
namespace {

constexpr const char* kConsulta = "SELECT * FROM ORDEM";

class PosicoesDeColunasTest : public BancoDeTesteTest {
 protected:
  // Table ORDEM with its columns in the order given and one row.
  static void CriarOrdem(const QSqlDatabase& banco, const QString& colunas, const QString& valores) {
    QSqlQuery q(banco);
    ASSERT_TRUE(q.exec("CREATE TABLE ORDEM (" + colunas + ")"));
    ASSERT_TRUE(q.exec("INSERT INTO ORDEM VALUES (" + valores + ")"));
  }
  // Column A as text and B as a number, read by name from kConsulta.
  static std::pair<std::string, int32_t> Ler(const QSqlDatabase& banco) {
    QSqlQuery q(banco);
    if (!q.exec(kConsulta) || !q.next()) return {"sem linha", -1};
    return {CampoTexto(q, "A"), CampoInteiro(q, "B")};
  }
  // A second database file of the same model, outside the module's folder.
  std::string SegundoBanco() {
    const auto arquivo = FOutra.Caminho() / "BANCO.FDB";
    std::string pastaDoModelo;
    EXPECT_EQ(CopiarBancoModelo(arquivo, false, pastaDoModelo), "");
    return arquivo.string();
  }
  TPastaTemporaria FOutra;
};

using Linha = std::pair<std::string, int32_t>;

TEST_F(PosicoesDeColunasTest, DoisBancosNoMesmoProcesso) {
  CriarOrdem(Modulo().Conexao.Banco(), "A VARCHAR(10), B INTEGER", "'primeiro', 1");
  TConexao outra;
  outra.DatabaseName = SegundoBanco();
  outra.Password = Modulo().Conexao.Password;
  outra.Connect();
  CriarOrdem(outra.Banco(), "B INTEGER, A VARCHAR(10)", "2, 'segundo'");
  for (int vez = 0; vez < 2; ++vez) {
    EXPECT_EQ(Ler(Modulo().Conexao.Banco()), (Linha{"primeiro", 1}));
    EXPECT_EQ(Ler(outra.Banco()), (Linha{"segundo", 2}));
  }
}

TEST_F(PosicoesDeColunasTest, ReconectadoAOutroBanco) {
  CriarOrdem(Modulo().Conexao.Banco(), "A VARCHAR(10), B INTEGER", "'primeiro', 1");
  const std::string segundo = SegundoBanco();
  {
    TConexao preparo;
    preparo.DatabaseName = segundo;
    preparo.Password = Modulo().Conexao.Password;
    preparo.Connect();
    CriarOrdem(preparo.Banco(), "B INTEGER, A VARCHAR(10)", "2, 'segundo'");
  }
  EXPECT_EQ(Ler(Modulo().Conexao.Banco()), (Linha{"primeiro", 1}));
  Modulo().Conexao.Disconnect();
  Modulo().Conexao.DatabaseName = segundo;
  Modulo().Conexao.Connect();
  EXPECT_EQ(Ler(Modulo().Conexao.Banco()), (Linha{"segundo", 2}));
}

TEST_F(PosicoesDeColunasTest, ScriptDeAtualizacaoRefazATabela) {
  CriarOrdem(Modulo().Conexao.Banco(), "A VARCHAR(10), B INTEGER", "'antes', 1");
  EXPECT_EQ(Ler(Modulo().Conexao.Banco()), (Linha{"antes", 1}));
  GravarArquivo(Pasta() / "Atualiza.sql",
                "DROP TABLE ORDEM;\r\nCREATE TABLE ORDEM (B INTEGER, A VARCHAR(10));\r\n"
                "INSERT INTO ORDEM VALUES (2, 'depois');\r\n");
  Modulo().ExecutarAtualizacao();
  EXPECT_EQ(Ler(Modulo().Conexao.Banco()), (Linha{"depois", 2}));
}

TEST_F(PosicoesDeColunasTest, ColunaNovaEColunaAusente) {
  CriarOrdem(Modulo().Conexao.Banco(), "A VARCHAR(10), B INTEGER", "'linha', 1");
  EXPECT_EQ(Ler(Modulo().Conexao.Banco()), (Linha{"linha", 1}));
  QSqlQuery alterar(Modulo().Conexao.Banco());
  ASSERT_TRUE(alterar.exec("ALTER TABLE ORDEM ADD C NUMERIC(18,2)"));
  ASSERT_TRUE(alterar.exec("UPDATE ORDEM SET C = 2.5"));
  QSqlQuery q(Modulo().Conexao.Banco());
  ASSERT_TRUE(q.exec(kConsulta) && q.next());
  EXPECT_DOUBLE_EQ(CampoNumero(q, "C"), 2.5);
  EXPECT_EQ(CampoTexto(q, "a"), "linha");  // names in any case
  EXPECT_EQ(CampoTexto(q, "NAO_EXISTE"), "");
  EXPECT_EQ(CampoInteiro(q, "NAO_EXISTE"), 0);
}

}  // namespace
}  // namespace pdv::teste
