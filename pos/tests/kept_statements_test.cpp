// Statements kept prepared on the connection: they read what Qt's driver
// reads, see what other connections commit, join the shared transaction
// while it is open and are prepared again after a reconnection or a change
// of tables.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QDate>
#include <QSqlQuery>
#include <QSqlRecord>

#include "pos/data/data_module.h"
#include "pos/tests/test_database.h"

namespace pdv::teste {
namespace {

using ::testing::HasSubstr;
using ::testing::ThrowsMessage;

class ComandosMantidosTest : public BancoDeTesteTest {
 protected:
  TTransacao& Transacao() { return Modulo().Transacao; }
  // A second connection to the same file, as another workstation.
  std::unique_ptr<TConexao> OutraConexao() {
    auto outra = std::make_unique<TConexao>();
    outra->DatabaseName = ArquivoBanco().string();
    outra->Password = Modulo().Conexao.Password;
    outra->Connect();
    return outra;
  }
  static void Executar(const QSqlDatabase& banco, const QString& sql) {
    QSqlQuery q(banco);
    ASSERT_TRUE(q.exec(sql)) << sql.toStdString();
  }
  static int Contar(const QSqlDatabase& banco, const QString& sql) {
    QSqlQuery q(banco);
    return q.exec(sql) && q.next() ? q.value(0).toInt() : -1;
  }
};

// Every column type, set and null: the values and their types are those the
// driver's own queries give, which the readers and the grids rely on.
TEST_F(ComandosMantidosTest, LeCadaTipoComoODriver) {
  Executar(Modulo().Conexao.Banco(),
           "CREATE TABLE TIPOS (S SMALLINT, I INTEGER, B BIGINT, F FLOAT, DP DOUBLE PRECISION,"
           " N4 NUMERIC(4,2), N9 NUMERIC(9,2), N18 NUMERIC(18,4), TS TIMESTAMP, T TIME, D DATE,"
           " BO BOOLEAN, BT BLOB SUB_TYPE 1, BB BLOB SUB_TYPE 0, C CHAR(3), V VARCHAR(5), ORDEM INTEGER)");
  Executar(Modulo().Conexao.Banco(),
           "INSERT INTO TIPOS VALUES (-3, 2147483647, 9000000000, 1.5, 0.1, 12.34, -1234567.89,"
           " 12345678901234.5678, '2025-01-02 03:04:05.678', '13:14:15.123', '2024-02-29', TRUE,"
           " 'texto ção', 'bin', 'ab', 'ção', 1)");
  Executar(Modulo().Conexao.Banco(), "INSERT INTO TIPOS (ORDEM) VALUES (2)");
  const QString sql = "SELECT * FROM TIPOS ORDER BY ORDEM";
  QSqlQuery doDriver(Modulo().Conexao.Banco());
  ASSERT_TRUE(doDriver.exec(sql));
  QSqlQuery mantido = Transacao().Executar(sql);
  ASSERT_EQ(mantido.record().count(), doDriver.record().count());
  for (int c = 0; c < doDriver.record().count(); ++c)
    EXPECT_EQ(mantido.record().fieldName(c), doDriver.record().fieldName(c));
  for (int linha = 0; linha < 2; ++linha) {
    ASSERT_TRUE(doDriver.next());
    ASSERT_TRUE(mantido.next());
    for (int c = 0; c < doDriver.record().count(); ++c) {
      const std::string coluna = doDriver.record().fieldName(c).toStdString();
      EXPECT_EQ(mantido.value(c).isNull(), doDriver.value(c).isNull()) << coluna << " linha " << linha;
      EXPECT_EQ(mantido.value(c).metaType(), doDriver.value(c).metaType()) << coluna;
      EXPECT_EQ(mantido.value(c), doDriver.value(c)) << coluna << " linha " << linha;
    }
  }
  EXPECT_FALSE(mantido.next());
}

// Parameters of each kind reach the database as the driver's bindings do.
TEST_F(ComandosMantidosTest, ParametrosDeCadaTipo) {
  QSqlQuery q = Transacao().Executar(
      "SELECT CAST(? AS INTEGER), CAST(? AS DOUBLE PRECISION), CAST(? AS VARCHAR(20)),"
      " CAST(? AS DATE), CAST(? AS INTEGER), CAST(? AS NUMERIC(9,2)), CAST(? AS VARCHAR(5))"
      " FROM RDB$DATABASE",
      {42, 2.5, QString::fromUtf8("ação"), QDate(2024, 2, 29), QVariant(), QString("12.5"),
       QString("")});
  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.value(0).toInt(), 42);
  EXPECT_EQ(q.value(1).toDouble(), 2.5);
  EXPECT_EQ(q.value(2).toString(), QString::fromUtf8("ação"));
  EXPECT_EQ(q.value(3).toDate(), QDate(2024, 2, 29));
  EXPECT_TRUE(q.value(4).isNull());
  EXPECT_EQ(q.value(5).toDouble(), 12.5);
  EXPECT_FALSE(q.value(6).isNull());  // an empty text is not null
  EXPECT_EQ(q.value(6).toString(), QString());
}

// The driver's kept queries stay in the snapshot they first read; a kept
// statement runs in a transaction of its own each time.
TEST_F(ComandosMantidosTest, VeOQueOutraConexaoGravou) {
  const QString sql = "SELECT VALORPARAMETRO FROM CONFIGURACOES WHERE NOPARAMETRO = ?";
  auto outra = OutraConexao();
  for (const char* valor : {"A", "B", "C"}) {
    Executar(outra->Banco(), QString("UPDATE CONFIGURACOES SET VALORPARAMETRO = '") + valor +
                                 "' WHERE NOPARAMETRO = 'NRULTIMANFCE'");
    QSqlQuery q = Transacao().Executar(sql, {QString("NRULTIMANFCE")});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString().toStdString(), valor);
  }
}

// Outside the shared transaction a write is committed before Executar
// returns; inside, it is part of it and goes with its rollback.
TEST_F(ComandosMantidosTest, EscritaSozinhaOuNaTransacao) {
  const QString inserir = "INSERT INTO TEMP_VENDA (CDPRODUTO, PRODUTO, UN, QTDE, VALORUNITARIO,"
                          " VALORTOTAL, COMPUTADOR) VALUES (1, 'X', 'UN', 1, 1, 1, ?)";
  const QString contar = "SELECT COUNT(*) FROM TEMP_VENDA WHERE COMPUTADOR = 'TESTE'";
  auto outra = OutraConexao();
  QSqlQuery sozinha = Transacao().Executar(inserir, {QString("TESTE")});
  EXPECT_EQ(sozinha.numRowsAffected(), 1);
  EXPECT_FALSE(Transacao().Active());
  EXPECT_EQ(Contar(outra->Banco(), contar), 1);
  {
    TTransacaoGuard guarda(Transacao());
    Transacao().Executar(inserir, {QString("TESTE")});
    Transacao().Executar(inserir, {QString("TESTE")});
    EXPECT_EQ(Contar(Modulo().Conexao.Banco(), contar), 3);  // its own writes, inside it
  }
  EXPECT_EQ(Contar(outra->Banco(), contar), 1);
  EXPECT_EQ(Contar(Modulo().Conexao.Banco(), contar), 1);
}

// A failure raises the database's words and leaves nothing open: the next
// statement runs and commits.
TEST_F(ComandosMantidosTest, FalhaTrazOTextoDoBanco) {
  EXPECT_THAT([&] { Transacao().Executar("SELECT CAST(? AS INTEGER) FROM RDB$DATABASE", {QString("abc")}); },
              ThrowsMessage<EDatabaseError>(HasSubstr("conversion error from string \"abc\"")));
  EXPECT_THROW(Transacao().Executar("SELECT NAO_EXISTE FROM RDB$DATABASE"), EDatabaseError);
  QSqlQuery q = Transacao().Executar("UPDATE CONFIGURACOES SET VALORPARAMETRO = 'X'"
                                     " WHERE NOPARAMETRO = 'NRULTIMANFCE'");
  EXPECT_EQ(q.numRowsAffected(), 1);
  EXPECT_EQ(Modulo().Parametro("NRULTIMANFCE"), "X");
}

// Another workstation widens a column a kept statement reads and stores a
// longer text: the read is prepared afresh and gives the whole text.
TEST_F(ComandosMantidosTest, LeituraDepoisQueOutraEstacaoAlargouAColuna) {
  Executar(Modulo().Conexao.Banco(), "CREATE TABLE LARGURA (V VARCHAR(2))");
  Executar(Modulo().Conexao.Banco(), "INSERT INTO LARGURA VALUES ('ab')");
  const QString sql = "SELECT V FROM LARGURA";
  QSqlQuery antes = Transacao().Executar(sql);
  ASSERT_TRUE(antes.next());
  auto outra = OutraConexao();
  Executar(outra->Banco(), "ALTER TABLE LARGURA ALTER COLUMN V TYPE VARCHAR(10)");
  Executar(outra->Banco(), "UPDATE LARGURA SET V = 'abcdefgh'");
  QSqlQuery depois = Transacao().Executar(sql);
  ASSERT_TRUE(depois.next());
  EXPECT_EQ(depois.value(0).toString().toStdString(), "abcdefgh");
}

TEST_F(ComandosMantidosTest, ProntoDeNovoAposReconectar) {
  const QString sql = "SELECT COUNT(*) FROM PRODUTO WHERE CDPRODUTO = ?";
  QSqlQuery antes = Transacao().Executar(sql, {1});
  ASSERT_TRUE(antes.next());
  Modulo().Conexao.Disconnect();
  EXPECT_THROW(Transacao().Executar(sql, {1}), EDatabaseError);
  Modulo().Conexao.Connect();
  QSqlQuery depois = Transacao().Executar(sql, {1});
  ASSERT_TRUE(depois.next());
  EXPECT_EQ(depois.value(0), antes.value(0));
}

// The update script may rebuild a table a kept statement reads: the
// statement is prepared again for the new columns.
TEST_F(ComandosMantidosTest, ProntoDeNovoAposOScriptDeAtualizacao) {
  Executar(Modulo().Conexao.Banco(), "CREATE TABLE ORDEM (A VARCHAR(10), B INTEGER)");
  Executar(Modulo().Conexao.Banco(), "INSERT INTO ORDEM VALUES ('antes', 1)");
  const QString sql = "SELECT * FROM ORDEM";
  QSqlQuery antes = Transacao().Executar(sql);
  ASSERT_TRUE(antes.next());
  EXPECT_EQ(antes.value(0).toString().toStdString(), "antes");
  GravarArquivo(Pasta() / "Atualiza.sql",
                "DROP TABLE ORDEM;\r\nCREATE TABLE ORDEM (B INTEGER, A VARCHAR(10), C INTEGER);\r\n"
                "INSERT INTO ORDEM VALUES (2, 'depois', 3);\r\n");
  Modulo().ExecutarAtualizacao();
  EXPECT_FALSE(std::filesystem::exists(Pasta() / "Atualiza.sql"));
  QSqlQuery depois = Transacao().Executar(sql);
  ASSERT_TRUE(depois.next());
  ASSERT_EQ(depois.record().count(), 3);
  EXPECT_EQ(depois.value(1).toString().toStdString(), "depois");
}

}  // namespace
}  // namespace pdv::teste
