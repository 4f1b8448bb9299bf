// A database made before a table existed gets it when the program opens it.
#include <gtest/gtest.h>

#include <QSqlError>
#include <QSqlQuery>

#include "pos/data/data_module.h"
#include "pos/tests/test_database.h"

namespace pdv::teste {
namespace {

class AtualizacaoDaEstruturaTest : public BancoDeTesteTest {
 protected:
  void Executar(TModuloDadosVendas& m, const std::string& sql) {
    QSqlQuery q(m.Conexao.Banco());
    ASSERT_TRUE(q.exec(QString::fromStdString(sql))) << sql << ": " << TextoErro(q.lastError());
    q.finish();
    m.Transacao.Commit();
  }
  // Columns, types, widths, nullability and primary key of a table, in one text.
  std::string Estrutura(TModuloDadosVendas& m, const std::string& tabela) {
    return m.ConsultaValor(
                "SELECT LIST(TRIM(RF.RDB$FIELD_NAME) || ':' || F.RDB$FIELD_TYPE || ':' ||"
                " COALESCE(F.RDB$CHARACTER_LENGTH, 0) || ':' || COALESCE(RF.RDB$NULL_FLAG, 0), ' ')"
                " || ' ' || (SELECT LIST(TRIM(S.RDB$FIELD_NAME)) FROM RDB$RELATION_CONSTRAINTS C"
                " JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = C.RDB$INDEX_NAME"
                " WHERE C.RDB$RELATION_NAME = :TABELA AND C.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY')"
                " FROM (SELECT * FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = :TABELA"
                " ORDER BY RDB$FIELD_POSITION) RF"
                " JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE",
                {tabela})
        .toString()
        .toStdString();
  }
};

TEST_F(AtualizacaoDaEstruturaTest, BancoAntigoGanhaAReservaDeNumeros) {
  const std::string esperada = Estrutura(Modulo(), "NUMERO_VENDA_RESERVADO");
  ASSERT_NE(esperada.find("NRVENDA"), std::string::npos) << esperada;
  Executar(Modulo(), "DROP TABLE NUMERO_VENDA_RESERVADO");
  ASSERT_FALSE(Modulo().TabelaExiste("NUMERO_VENDA_RESERVADO"));

  auto aberto = NovoModulo();  // any dialog of the opening fails the test
  ASSERT_TRUE(aberto->Conexao.Connected());
  EXPECT_TRUE(aberto->TabelaExiste("NUMERO_VENDA_RESERVADO"));
  EXPECT_EQ(Estrutura(*aberto, "NUMERO_VENDA_RESERVADO"), esperada);
  ModuloDadosVendas = aberto.get();
  EXPECT_EQ(aberto->ProximoNumeroVenda(), 1);
  EXPECT_EQ(aberto->ConsultaValor("SELECT COUNT(*) FROM NUMERO_VENDA_RESERVADO", {}).toInt(), 1);
  ModuloDadosVendas = &Modulo();
}

TEST_F(AtualizacaoDaEstruturaTest, BancoAtualNaoMuda) {
  Executar(Modulo(), "INSERT INTO NUMERO_VENDA_RESERVADO (NRVENDA, COMPUTADOR) VALUES (7, 'PDV-02')");
  auto aberto = NovoModulo();
  EXPECT_EQ(aberto->ConsultaValor("SELECT COUNT(*) FROM NUMERO_VENDA_RESERVADO", {}).toInt(), 1);
}

}  // namespace
}  // namespace pdv::teste
