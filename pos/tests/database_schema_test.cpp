// What the program expects the database itself to do: keys, dates, totals,
// payment groups, receivables, ticket items, the stock procedure and the view.
#include <gtest/gtest.h>

#include <QDate>
#include <QSqlError>
#include <QSqlQuery>

#include "pos/data/data_module.h"
#include "pos/tests/test_database.h"

namespace pdv::teste {
namespace {

// Checks what the database itself does when rows are written: defaults filled in, totals kept by
// the database, unique numbers refused, the stock procedure and the print view. Each test writes
// through Executar, which stops the helper on the first failing statement, and reads single values
// through Valor. VendaDeDoisItens builds the sale that several tests share. Expected names, prices
// and stock come from rows the test database already holds. The final test stands alone: it
// creates a new database file and reads its view, procedure and settings back with isql-fb.
class EsquemaTest : public BancoDeTesteTest {
 protected:
  // An ASSERT in a void helper returns only from the helper; the failure message carries the SQL
  // and the driver's error text.
  void Executar(const std::string& sql) {
    QSqlQuery q(Modulo().Conexao.Banco());
    ASSERT_TRUE(q.exec(QString::fromStdString(sql))) << sql << ": " << TextoErro(q.lastError());
  }
  // The SQL is sent with an empty parameter list, so any values must be written into the text.
  QVariant Valor(const std::string& sql) { return Modulo().ConsultaValor(sql, {}); }
  // The items are 2 x 6.5 = 13 and 0.5 x 49.9 = 24.95, so the sale totals 37.95, which the total
  // and view tests expect.
  void VendaDeDoisItens(int nrvenda) {
    const std::string n = std::to_string(nrvenda);
    Executar("INSERT INTO VENDAMANUAL (NRVENDA, SITUACAO) VALUES (" + n + ", 'ABERTA')");
    Executar("INSERT INTO ITENS_VENDA_MANUAL (CDVENDA, CDPRODUTO, QTDE, VALORUNITARIO, VALORTOTAL, UN)"
             " VALUES (" + n + ", 1, 2, 6.5, 13, 'UN')");
    Executar("INSERT INTO ITENS_VENDA_MANUAL (CDVENDA, CDPRODUTO, QTDE, VALORUNITARIO, VALORTOTAL, UN)"
             " VALUES (" + n + ", 9, 0.5, 49.9, 24.95, 'KG')");
  }
};

TEST_F(EsquemaTest, VendaRecebeDataChaveETotalDosItens) {
  VendaDeDoisItens(1);
  // Neither DATAVENDA nor CDCONTROLE is given, so the database must supply today's date and a
  // positive key.
  EXPECT_EQ(Valor("SELECT DATAVENDA FROM VENDAMANUAL").toDate(), QDate::currentDate());
  EXPECT_GT(Valor("SELECT CDCONTROLE FROM VENDAMANUAL").toInt(), 0);
  EXPECT_DOUBLE_EQ(Valor("SELECT TOTALDAVENDA FROM VENDAMANUAL").toDouble(), 37.95);
  // After the update and the delete, the total becomes 26, so it follows changed and removed items
  // as well as inserted ones.
  Executar("UPDATE ITENS_VENDA_MANUAL SET VALORTOTAL = 26 WHERE CDPRODUTO = 1");
  Executar("DELETE FROM ITENS_VENDA_MANUAL WHERE CDPRODUTO = 9");
  EXPECT_DOUBLE_EQ(Valor("SELECT TOTALDAVENDA FROM VENDAMANUAL").toDouble(), 26);
  // Items stored before their sale count too.
  Executar("INSERT INTO ITENS_VENDA_MANUAL (CDVENDA, CDPRODUTO, QTDE, VALORUNITARIO, VALORTOTAL)"
           " VALUES (2, 2, 1, 3, 3)");
  Executar("INSERT INTO VENDAMANUAL (NRVENDA) VALUES (2)");
  EXPECT_DOUBLE_EQ(Valor("SELECT TOTALDAVENDA FROM VENDAMANUAL WHERE NRVENDA = 2").toDouble(), 3);
  // toInt also gives 0 for NULL, so this accepts either a stored 0 or no value.
  EXPECT_EQ(Valor("SELECT CDCLIENTE FROM VENDAMANUAL WHERE NRVENDA = 2").toInt(), 0);
}

TEST_F(EsquemaTest, NumeroDeVendaEUnico) {
  Executar("INSERT INTO VENDAMANUAL (NRVENDA) VALUES (5)");
  QSqlQuery q(Modulo().Conexao.Banco());
  // A separate query object lets the refused insert be checked without stopping the test.
  EXPECT_FALSE(q.exec("INSERT INTO VENDAMANUAL (NRVENDA) VALUES (5)"));
}

// Two sales never hold one NFC-e number; sales without one are many.
TEST_F(EsquemaTest, NumeroDeNFCeEUnico) {
  Executar("INSERT INTO VENDAMANUAL (NRVENDA, NRO_NFCE) VALUES (1, 42)");
  Executar("INSERT INTO VENDAMANUAL (NRVENDA) VALUES (2)");
  Executar("INSERT INTO VENDAMANUAL (NRVENDA) VALUES (3)");
  QSqlQuery q(Modulo().Conexao.Banco());
  // Both the update and the insert reusing 42 must fail; the later update to 43 shows that only
  // the duplicate is refused.
  EXPECT_FALSE(q.exec("UPDATE VENDAMANUAL SET NRO_NFCE = 42 WHERE NRVENDA = 2"));
  EXPECT_FALSE(q.exec("INSERT INTO VENDAMANUAL (NRVENDA, NRO_NFCE) VALUES (4, 42)"));
  Executar("UPDATE VENDAMANUAL SET NRO_NFCE = 43 WHERE NRVENDA = 2");
}

TEST_F(EsquemaTest, PagamentosDeUmaVendaFormamUmGrupoPorEstacao) {
  for (const char* linha : {"(1, 'DINHEIRO', 10, 'CAIXA1')", "(1, 'PRAZO', 6, 'CAIXA1')",
                            "(2, 'PIX', 3, 'CAIXA2')", "(3, 'PIX', 3, 'CAIXA1')"})
    Executar(std::string("INSERT INTO FORMA_PAGAMENTO_NA_VENDA (NRVENDA, FORMAPAGAMENTO, VALOR,"
                         " COMPUTADOR) VALUES ") + linha);
  // Both payments of sale 1 come from CAIXA1 and must share one CONTROLE.
  EXPECT_EQ(Valor("SELECT COUNT(DISTINCT CONTROLE) FROM FORMA_PAGAMENTO_NA_VENDA WHERE NRVENDA = 1").toInt(), 1);
  // DATA and HORA are never given, so all four rows must have them filled in by the database.
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM FORMA_PAGAMENTO_NA_VENDA WHERE DATA = CURRENT_DATE"
                  " AND HORA IS NOT NULL").toInt(), 4);
  // The greatest group of a workstation is its latest sale's.
  EXPECT_EQ(Valor("SELECT MAX(CONTROLE) FROM CODIGO_FORMA_PAGAMENTO WHERE COMPUTADOR = 'CAIXA1'"),
            Valor("SELECT CONTROLE FROM FORMA_PAGAMENTO_NA_VENDA WHERE NRVENDA = 3"));
}

TEST_F(EsquemaTest, ContaAReceberLeOValorEscritoComoTexto) {
  // VALOR_DEVEDOR is given as the text '30.2'; VALOR_DEVIDO must read it as 30.2, and QUITADA is
  // expected to default to 'N'.
  Executar("INSERT INTO CONTAS_RECEBER (CDCLIENTE, VALOR_DEVEDOR, CODVENDA) VALUES (1, '30.2', 1)");
  EXPECT_DOUBLE_EQ(Valor("SELECT VALOR_DEVIDO FROM CONTAS_RECEBER").toDouble(), 30.2);
  EXPECT_EQ(Valor("SELECT QUITADA FROM CONTAS_RECEBER").toString(), "N");
  EXPECT_GT(Valor("SELECT CDCONTROLE FROM CONTAS_RECEBER").toInt(), 0);
}

TEST_F(EsquemaTest, ItemDeComandaTomaOsDadosDoProduto) {
  // Only the ticket, product and quantity are given; the name, unit and price come from product 4,
  // and the total is 3 x 18.9 = 56.7.
  Executar("INSERT INTO ITEM_COMANDA (CDCOMANDA, CDPRODUTO, QTDE) VALUES ('C1', 4, 3)");
  QSqlQuery q(Modulo().Conexao.Banco());
  ASSERT_TRUE(q.exec("SELECT PRODUTO, UN, VALORUNITARIO, VALORTOTAL, HORALANCAMENTO FROM ITEM_COMANDA"));
  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.value(0).toString(), "X-SALADA");
  EXPECT_EQ(q.value(1).toString(), "UN");
  EXPECT_DOUBLE_EQ(q.value(2).toDouble(), 18.9);
  EXPECT_DOUBLE_EQ(q.value(3).toDouble(), 56.7);
  EXPECT_FALSE(q.value(4).isNull());
  // The open result is released before the update.
  q.finish();
  Executar("UPDATE ITEM_COMANDA SET QTDE = 1");
  EXPECT_DOUBLE_EQ(Valor("SELECT VALORTOTAL FROM ITEM_COMANDA").toDouble(), 18.9);
}

// The line total is the exact product rounded to cents, half away from zero,
// whatever total the insert names: the sale, its payments and its NFC-e add
// these same values.
TEST_F(EsquemaTest, CarrinhoTotalDaLinhaEmCentavos) {
  struct TCaso {
    const char *qtde, *unitario, *total;
  };
  const TCaso casos[] = {
      {"0.101", "9.95", "1.00"},  // 1.00495: not a half
      {"0.5", "0.01", "0.01"},    // exactly half a cent goes up
      {"0.456", "12.99", "5.92"},
      {"3", "0.333", "1.00"},
      {"1.5", "3.3350", "5.00"},  // 5.0025
      {"0.125", "0.1", "0.01"},   // 0.0125
  };
  for (const TCaso& c : casos) {
    SCOPED_TRACE(std::string(c.qtde) + " x " + c.unitario);
    // The named total 99.9999 is always discarded; for example, 0.101 x 9.95 = 1.00495 is stored
    // as 1.00.
    Executar(std::string("INSERT INTO TEMP_VENDA (CDPRODUTO, QTDE, VALORUNITARIO, VALORTOTAL, COMPUTADOR)"
                         " VALUES (1, ") + c.qtde + ", " + c.unitario + ", 99.9999, 'X')");
    // Casting to text compares the exact digits; the two extra zeros match the column's four
    // decimals, so "1.00" is read as "1.0000".
    EXPECT_EQ(Valor("SELECT CAST(VALORTOTAL AS VARCHAR(30)) FROM TEMP_VENDA").toString().toStdString(),
              std::string(c.total) + "00");
    // Changing to 1 x 1 first makes the next update change the values again, so it checks that an
    // update recomputes the total.
    Executar("UPDATE TEMP_VENDA SET QTDE = 1, VALORUNITARIO = 1");
    Executar(std::string("UPDATE TEMP_VENDA SET QTDE = ") + c.qtde + ", VALORUNITARIO = " + c.unitario);
    EXPECT_EQ(Valor("SELECT CAST(VALORTOTAL AS VARCHAR(30)) FROM TEMP_VENDA").toString().toStdString(),
              std::string(c.total) + "00");
    // Emptying the table keeps each case's SELECT to a single row.
    Executar("DELETE FROM TEMP_VENDA");
  }
}

TEST_F(EsquemaTest, EstoqueBaixaUmaVezPorVenda) {
  VendaDeDoisItens(1);
  Executar("EXECUTE PROCEDURE ATUALIZAR_ESTOQUE(1)");
  // The second call must change nothing: each product drops by one sale's quantity only.
  Executar("EXECUTE PROCEDURE ATUALIZAR_ESTOQUE(1)");
  EXPECT_DOUBLE_EQ(Valor("SELECT QTESTOQUE FROM PRODUTO WHERE CDPRODUTO = 1").toDouble(), 118);
  EXPECT_DOUBLE_EQ(Valor("SELECT QTESTOQUE FROM PRODUTO WHERE CDPRODUTO = 9").toDouble(), 12);
}

TEST_F(EsquemaTest, VisaoDeImpressao) {
  VendaDeDoisItens(1);
  Executar("INSERT INTO FORMA_PAGAMENTO_NA_VENDA (NRVENDA, FORMAPAGAMENTO, VALOR, COMPUTADOR)"
           " VALUES (1, 'DINHEIRO', 40, 'CAIXA1')");
  Executar("UPDATE VENDAMANUAL SET EVENTO = '" + std::string(255, 'R') + "'");
  QSqlQuery q(Modulo().Conexao.Banco());
  // Ordering by item key gives product 1 first and then product 9, whose unit is checked on the
  // second row.
  ASSERT_TRUE(q.exec("SELECT NOME, PRODUTO, UN, FANTASIA, ENDERECO, CIDADE, FORMA_PAGAMENTO,"
                     " TOTALDAVENDA FROM V_VENDA_IMPRESSAO ORDER BY CDCONTROLE_ITEM"));
  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.value(0).toString(), "CONSUMIDOR FINAL");
  EXPECT_EQ(q.value(1).toString(), "REFRIGERANTE LATA 350ML");
  EXPECT_EQ(q.value(3).toString(), "LANCHONETE DEMO");
  EXPECT_EQ(q.value(4).toString(), "PRACA DA SE, 100");
  EXPECT_EQ(q.value(5).toString(), "SAO PAULO - SP");
  EXPECT_EQ(q.value(6).toString(), "DINHEIRO");
  EXPECT_DOUBLE_EQ(q.value(7).toDouble(), 37.95);
  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.value(2).toString(), "KG");
  q.finish();
  // Switching the client must change the NOME the view shows, including accents and an apostrophe.
  Executar("UPDATE VENDAMANUAL SET CDCLIENTE = 2");
  EXPECT_EQ(Valor("SELECT FIRST 1 NOME FROM V_VENDA_IMPRESSAO").toString(), "JOSÉ D'ÁVILA");
}

TEST(CriarBancoTest, IsqlAbreOBancoCriadoEMostraAVisaoEOProcedimento) {
  TPastaTemporaria pasta;
  // The subfolder name contains a space, which the paths quoted into the isql-fb command must
  // survive.
  const auto arquivo = pasta.Caminho() / "sub pasta" / "BANCO.FDB";
  ASSERT_EQ(CriarBancoDeDados(arquivo), "");
  GravarArquivo(pasta.Caminho() / "mostrar.sql",
                "SHOW VIEW V_VENDA_IMPRESSAO;\nSHOW PROCEDURE ATUALIZAR_ESTOQUE;\n"
                "SELECT COUNT(*) FROM CONFIGURACOES;\n");
  const auto saida = pasta.Caminho() / "saida.txt";
  // This is the free Executar, not the fixture's method; an empty result means isql-fb ran, with
  // its output going to saida.
  ASSERT_EQ(Executar("isql-fb -q -i '" + (pasta.Caminho() / "mostrar.sql").string() + "' '" +
                         arquivo.string() + "'",
                     saida),
            "");
  const std::string texto = LerArquivo(saida);
  EXPECT_NE(texto.find("CDCONTROLE_ITEM"), std::string::npos) << texto;
  EXPECT_NE(texto.find("FROM VENDAMANUAL V"), std::string::npos) << texto;
  // The spacing follows the padded parameter layout that SHOW PROCEDURE prints.
  EXPECT_NE(texto.find("CDVENDA                           INPUT INTEGER"), std::string::npos) << texto;
  EXPECT_NE(texto.find(" 24"), std::string::npos) << texto;
  // An existing file is never overwritten.
  EXPECT_NE(CriarBancoDeDados(arquivo), "");
}

}  // namespace
}  // namespace pdv::teste
