// The statement builder and the single-value query against a real database.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QDate>
#include <QSqlQuery>

#include "pos/data/data_module.h"
#include "pos/tests/test_database.h"

namespace pdv::teste {
namespace {

using ::testing::StartsWith;
using ::testing::StrEq;
using ::testing::ThrowsMessage;

// Fixture for the statement builder on a fresh database. Valor opens a new attachment on each call
// and drops it on return, so a write made on Modulo() shows there only once it is committed.
// Contar pastes the table name into the query text as given.
class ComandosSQLTest : public BancoDeTesteTest {
 protected:
  // A value read on a connection of its own, so that it shows what is committed.
  QVariant Valor(const std::string& sql) {
    auto outro = NovoModulo();
    return outro->ConsultaValor(sql, {});
  }
  int Contar(const std::string& tabela) { return Valor("SELECT COUNT(*) FROM " + tabela).toInt(); }
};

// One call that ExecutarSQL must refuse, and the exact message it must throw; nome also names the
// generated test.
struct CasoRecusa {
  const char* nome;
  std::string operacao, tabela;
  std::vector<std::string> colunas, valores;
  TCondicaoSQL condicao;
  std::string mensagem;
};

// The operation is given as "insert", "Update" and "Merge", and the refusals expect the same
// messages as for upper case, so the operation is matched without regard to case. Only the unknown
// operation carries the "Erro ao executar SQL: " prefix. In TextoForaDoLatin1 the É passes and the
// message lists just the other characters, in their order. TextoLongoDemais sends 61 characters
// against a limit of 60.
const CasoRecusa kRecusas[] = {
    {"TabelaVazia", "DELETE", "", {}, {}, {{"NRCOMANDA", "C1"}},
     "O nome da tabela não pode estar vazio."},
    {"InsertSemColunas", "INSERT", "COMANDA", {}, {"C1"}, {},
     "Para INSERT, é necessário especificar colunas e valores."},
    {"InsertSemValores", "insert", "COMANDA", {"NRCOMANDA"}, {}, {},
     "Para INSERT, é necessário especificar colunas e valores."},
    {"UpdateSemColunas", "Update", "COMANDA", {}, {}, {{"NRCOMANDA", "C1"}},
     "Para UPDATE, é necessário especificar colunas e valores."},
    {"DeleteSemCondicao", "DELETE", "COMANDA", {}, {}, {},
     "Para DELETE, uma cláusula WHERE é recomendada para evitar exclusão total."},
    {"OperacaoDesconhecida", "Merge", "COMANDA", {"NRCOMANDA"}, {"C1"}, {},
     "Erro ao executar SQL: Tipo de comando não suportado: Merge"},
    {"ListasDeTamanhosDiferentes", "INSERT", "COMANDA", {"NRCOMANDA", "APELIDO"}, {"C1"}, {},
     "O número de colunas e de valores deve ser o mesmo."},
    {"NomeDeTabelaComSQL", "DELETE", "COMANDA; DROP TABLE PRODUTO", {}, {}, {{"NRCOMANDA", "C1"}},
     "Nome de tabela ou coluna inválido: COMANDA; DROP TABLE PRODUTO"},
    {"NomeDeColunaComSQL", "UPDATE", "PRODUTO", {"VLPRECOVENDA=0 --"}, {"1"}, {},
     "Nome de tabela ou coluna inválido: VLPRECOVENDA=0 --"},
    {"TextoForaDoLatin1", "INSERT", "CLIENTES", {"NOME"}, {"CAFÉ € “ASPAS” 😀"}, {},
     "O campo NOME contém caracteres que o banco de dados não aceita: €“”😀"},
    {"TextoLongoDemais", "UPDATE", "COMANDA", {"APELIDO"}, {std::string(61, 'A')},
     {{"NRCOMANDA", "C1"}}, "O campo APELIDO aceita no máximo 60 caracteres."},
};

class RecusasTest : public ComandosSQLTest, public ::testing::WithParamInterface<CasoRecusa> {};

// A row (C1, "MESA 1") is written first so that a refused DELETE or UPDATE has something it could
// touch. Every check after the throw reads through a separate attachment: COMANDA still holds that
// one row unchanged, CLIENTES keeps its count, and PRODUTO keeps the demo data's 9 rows.
TEST_P(RecusasTest, RecusaSemMudarNada) {
  const CasoRecusa& c = GetParam();
  Modulo().ExecutarSQL("INSERT", "COMANDA", {"NRCOMANDA", "APELIDO"}, {"C1", "MESA 1"}, {});
  const int clientes = Contar("CLIENTES");
  EXPECT_THAT([&] { Modulo().ExecutarSQL(c.operacao, c.tabela, c.colunas, c.valores, c.condicao); },
              ThrowsMessage<orv::Exception>(StrEq(c.mensagem)));
  EXPECT_EQ(Contar("COMANDA"), 1);
  EXPECT_EQ(Valor("SELECT APELIDO FROM COMANDA").toString().toStdString(), "MESA 1");
  EXPECT_EQ(Contar("CLIENTES"), clientes);
  EXPECT_EQ(Contar("PRODUTO"), 9);
}

// gtest needs the names to be letters, digits and underscores only, which every nome here is.
INSTANTIATE_TEST_SUITE_P(Casos, RecusasTest, ::testing::ValuesIn(kRecusas),
                         [](const auto& i) { return std::string(i.param.nome); });

// All values go in as text. "31.12.2025" comes back as 31 December 2025, "12.5" is read with a dot
// as the decimal separator, and the apostrophe in "VENDA D'ÁGUA" is stored as written.
TEST_F(ComandosSQLTest, InsertUpdateEDeleteComValoresComoTexto) {
  Modulo().ExecutarSQL("INSERT", "CONTAS_RECEBER",
                       {"CDCLIENTE", "DATA_COMPRA", "VALOR_DEVEDOR", "CODVENDA", "DESCRICAOLANCAMENTO"},
                       {"1", "31.12.2025", "12.5", "7", "VENDA D'ÁGUA"}, {});
  EXPECT_EQ(Valor("SELECT DATA_COMPRA FROM CONTAS_RECEBER").toDate(), QDate(2025, 12, 31));
  EXPECT_DOUBLE_EQ(Valor("SELECT VALOR_DEVIDO FROM CONTAS_RECEBER").toDouble(), 12.5);
  EXPECT_EQ(Valor("SELECT DESCRICAOLANCAMENTO FROM CONTAS_RECEBER").toString().toStdString(),
            "VENDA D'ÁGUA");

  // The condition limits the change to product 1; product 2 keeps its demo price of 3.0.
  Modulo().ExecutarSQL("update", "PRODUTO", {"VLPRECOVENDA"}, {"7.25"}, {{"CDPRODUTO", "1"}});
  EXPECT_DOUBLE_EQ(Valor("SELECT VLPRECOVENDA FROM PRODUTO WHERE CDPRODUTO = 1").toDouble(), 7.25);
  EXPECT_DOUBLE_EQ(Valor("SELECT VLPRECOVENDA FROM PRODUTO WHERE CDPRODUTO = 2").toDouble(), 3.0);

  Modulo().ExecutarSQL("INSERT", "COMANDA", {"NRCOMANDA"}, {"C1"}, {});
  Modulo().ExecutarSQL("INSERT", "COMANDA", {"NRCOMANDA"}, {"C2"}, {});
  // After deleting C1, LIST aggregates the NRCOMANDA values that remain, which is only "C2".
  Modulo().ExecutarSQL("delete", "COMANDA", {}, {}, {{"NRCOMANDA", "C1"}});
  EXPECT_EQ(Valor("SELECT LIST(NRCOMANDA) FROM COMANDA").toString().toStdString(), "C2");
}

// A DELETE with no condition is refused, but an UPDATE with none is allowed and changes both rows.
// The empty value is stored as '', not as NULL.
TEST_F(ComandosSQLTest, UpdateSemCondicaoMudaTodasAsLinhas) {
  for (const char* valor : {"10.00", "20.00"})
    Modulo().ExecutarSQL("INSERT", "CONTAS_RECEBER", {"CDCLIENTE", "VALOR_DEVEDOR", "MARCADO"},
                         {"1", valor, "S"}, {});
  Modulo().ExecutarSQL("UPDATE", "CONTAS_RECEBER", {"MARCADO"}, {""}, {});
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM CONTAS_RECEBER WHERE MARCADO = ''").toInt(), 2);
}

// The condition pairs are joined with AND. C1 with B matches no row, so both remain; C1 with A
// removes one.
TEST_F(ComandosSQLTest, CondicaoDeVariasColunasExigeTodas) {
  Modulo().ExecutarSQL("INSERT", "COMANDA", {"NRCOMANDA", "APELIDO"}, {"C1", "A"}, {});
  Modulo().ExecutarSQL("INSERT", "COMANDA", {"NRCOMANDA", "APELIDO"}, {"C2", "B"}, {});
  Modulo().ExecutarSQL("DELETE", "COMANDA", {}, {}, {{"NRCOMANDA", "C1"}, {"APELIDO", "B"}});
  EXPECT_EQ(Contar("COMANDA"), 2);
  Modulo().ExecutarSQL("DELETE", "COMANDA", {}, {}, {{"NRCOMANDA", "C1"}, {"APELIDO", "A"}});
  EXPECT_EQ(Contar("COMANDA"), 1);
}

// "doze" cannot be converted to a price, so the statement fails with the prefixed message. Product
// 1 keeps its demo price of 6.5.
TEST_F(ComandosSQLTest, ValorQueNaoCabeNoTipoNaoMudaNada) {
  EXPECT_THAT([&] {
    Modulo().ExecutarSQL("UPDATE", "PRODUTO", {"VLPRECOVENDA"}, {"doze"}, {{"CDPRODUTO", "1"}});
  }, ThrowsMessage<orv::Exception>(StartsWith("Erro ao executar SQL: ")));
  EXPECT_DOUBLE_EQ(Valor("SELECT VLPRECOVENDA FROM PRODUTO WHERE CDPRODUTO = 1").toDouble(), 6.5);
}

// The order of steps matters here. First the cart item is written, then a transaction is opened
// and product 2's stock is set to 0 inside it. A duplicate CDCLIENTE 1 then makes ExecutarSQL
// fail. The test expects the transaction to be closed, the stock back at 200, and the cart row
// still present.
TEST_F(ComandosSQLTest, FalhaNoBancoDesfazATransacaoECarrinhoFica) {
  // The cart item is committed at once, so the rollback of a failed statement
  // cannot take it; a write inside an open transaction goes with the rollback.
  Modulo().InserirItemTemporario(1, "REFRIGERANTE LATA 350ML", "UN", 1, 6.5);
  Modulo().Transacao.StartTransaction();
  QSqlQuery q(Modulo().Conexao.Banco());
  ASSERT_TRUE(q.exec("UPDATE PRODUTO SET QTESTOQUE = 0 WHERE CDPRODUTO = 2"));
  EXPECT_THROW(Modulo().ExecutarSQL("INSERT", "CLIENTES", {"CDCLIENTE", "NOME"}, {"1", "DUPLICADO"}, {}),
               orv::Exception);
  EXPECT_FALSE(Modulo().Transacao.Active());
  EXPECT_DOUBLE_EQ(Valor("SELECT QTESTOQUE FROM PRODUTO WHERE CDPRODUTO = 2").toDouble(), 200);
  EXPECT_EQ(Contar("TEMP_VENDA"), 1);
}

// An uncommitted write is pending when ExecutarSQL runs; afterwards another attachment reads the
// stock as 0, so the pending write was committed together with the statement.
TEST_F(ComandosSQLTest, ExecutarSQLConfirmaOQueEstavaPendente) {
  Modulo().Transacao.StartTransaction();
  QSqlQuery q(Modulo().Conexao.Banco());
  ASSERT_TRUE(q.exec("UPDATE PRODUTO SET QTESTOQUE = 0 WHERE CDPRODUTO = 2"));
  Modulo().ExecutarSQL("INSERT", "COMANDA", {"NRCOMANDA"}, {"C9"}, {});
  EXPECT_DOUBLE_EQ(Valor("SELECT QTESTOQUE FROM PRODUTO WHERE CDPRODUTO = 2").toDouble(), 0);
}

// With no items in comanda C5, SUM returns null. The inserts give only product and quantity, so
// the expected 2 × 18.90 + 3.00 = 40.80 comes from values the database fills in for products 4 and
// 2.
TEST_F(ComandosSQLTest, ConsultaValor) {
  const std::string soma =
      "SELECT SUM(VALORTOTAL) VALOR FROM \"ITEM_COMANDA\" WHERE \"CDCOMANDA\"=:CDCOMANDA";
  EXPECT_TRUE(Modulo().ConsultaValor(soma, {"C5"}).isNull());
  Modulo().ExecutarSQL("INSERT", "ITEM_COMANDA", {"CDCOMANDA", "CDPRODUTO", "QTDE"}, {"C5", "4", "2"}, {});
  Modulo().ExecutarSQL("INSERT", "ITEM_COMANDA", {"CDCOMANDA", "CDPRODUTO", "QTDE"}, {"C5", "2", "1"}, {});
  EXPECT_DOUBLE_EQ(Modulo().ConsultaValor(soma, {"C5"}).toDouble(), 2 * 18.90 + 3.00);
  // A lookup that finds no row returns a null value and does not throw.
  EXPECT_TRUE(Modulo().ConsultaValor("SELECT NOME FROM CLIENTES WHERE CDCLIENTE = :C", {"99"}).isNull());
  // A repeated name takes the value of its first appearance; ':X' in quotes is no name.
  EXPECT_EQ(Modulo()
                .ConsultaValor("SELECT NOME FROM CLIENTES WHERE CDCLIENTE = :A AND NOME <> ':X'"
                               " AND (CDCLIENTE = :A OR CDCLIENTE = :B)",
                               {"1", "2"})
                .toString()
                .toStdString(),
            "MARIA DA SILVA");
  // An unknown table or column throws, prefixed differently from ExecutarSQL's errors.
  EXPECT_THAT([&] { Modulo().ConsultaValor("SELECT NADA FROM LUGAR_NENHUM", {}); },
              ThrowsMessage<orv::Exception>(StartsWith("Erro ao executar a consulta SQL: ")));
}

}  // namespace
}  // namespace pdv::teste
