// pos/tests/sale_fixture.h - a database with a workstation's cart, the
// payment methods file, and counters of the rows a closing writes.
#pragma once
#include <gtest/gtest.h>

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <cmath>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "pos/tests/test_database.h"

namespace pdv::teste {

inline const char* kFormasPadrao =
    "[FormasDePagamento]\r\n1=DINHEIRO\r\n2=CHEQUE\r\n3=PIX\r\n4=CARTAO DE CREDITO\r\n"
    "5=CARTAO DE DEBITO\r\n6=PRAZO\r\n";

// Rows of the methods above in the payment form.
enum ELinhaForma { fDinheiro, fCheque, fPix, fCredito, fDebito, fPrazo };

// The first column of the first row of `sql`, on the module's connection.
inline QVariant ValorNoBanco(TModuloDadosVendas& m, const std::string& sql) {
  QSqlQuery q(m.Conexao.Banco());
  EXPECT_TRUE(q.exec(QString::fromStdString(sql))) << sql;
  return q.next() ? q.value(0) : QVariant();
}
inline int ContarLinhas(TModuloDadosVendas& m, const std::string& tabela, const std::string& onde = "") {
  return ValorNoBanco(m, "SELECT COUNT(*) FROM " + tabela + (onde.empty() ? "" : " WHERE " + onde)).toInt();
}
// Every table a closing writes, in one text:
// "sales/items/payments/receivables/cart/tickets/reservations/stock".
inline std::string RetratoDaVenda(TModuloDadosVendas& m) {
  std::string retrato;
  for (const char* tabela : {"VENDAMANUAL", "ITENS_VENDA_MANUAL", "FORMA_PAGAMENTO_NA_VENDA", "CONTAS_RECEBER",
                             "TEMP_VENDA", "COMANDA", "NUMERO_VENDA_RESERVADO"})
    retrato += std::to_string(ContarLinhas(m, tabela)) + "/";
  return retrato + ValorNoBanco(m, "SELECT SUM(QTESTOQUE) FROM PRODUTO").toString().toStdString();
}
// One cart row as the database holds it.
struct TLinhaCarrinho {
  int32_t CDPRODUTO;
  double QTDE, VALORUNITARIO, VALORTOTAL;
  // Numbers as the database keeps them: four decimals.
  bool operator==(const TLinhaCarrinho& o) const {
    auto q = [](double v) { return std::llround(v * 10000); };
    return CDPRODUTO == o.CDPRODUTO && q(QTDE) == q(o.QTDE) &&
           q(VALORUNITARIO) == q(o.VALORUNITARIO) && q(VALORTOTAL) == q(o.VALORTOTAL);
  }
};
inline std::ostream& operator<<(std::ostream& s, const TLinhaCarrinho& l) {
  return s << "{" << l.CDPRODUTO << ", " << l.QTDE << ", " << l.VALORUNITARIO << ", "
           << l.VALORTOTAL << "}";
}
// Every workstation's cart rows, in the order they were inserted.
inline std::vector<TLinhaCarrinho> CarrinhoNoBanco(TModuloDadosVendas& m) {
  std::vector<TLinhaCarrinho> linhas;
  QSqlQuery q(m.Conexao.Banco());
  EXPECT_TRUE(q.exec("SELECT CDPRODUTO, QTDE, VALORUNITARIO, VALORTOTAL FROM TEMP_VENDA ORDER BY CDCONTROLE"));
  while (q.next())
    linhas.push_back({q.value(0).toInt(), q.value(1).toDouble(), q.value(2).toDouble(), q.value(3).toDouble()});
  return linhas;
}
inline void ExecutarNoBanco(TModuloDadosVendas& m, const std::string& sql) {
  QSqlQuery q(m.Conexao.Banco());
  ASSERT_TRUE(q.exec(QString::fromStdString(sql))) << sql << ": " << q.lastError().text().toStdString();
}
// A stock procedure that fails: a fault in the middle of the closing.
inline const std::string kEstoqueQuebrado =
    "ALTER PROCEDURE ATUALIZAR_ESTOQUE (CDVENDA INTEGER) AS "
    "DECLARE VARIABLE X INTEGER; BEGIN X = 1 / 0; END";

class VendaTest : public BancoDeTesteTest {
 protected:
  void SetUp() override {
    const char* antes = std::getenv("COMPUTERNAME");
    FComputadorAntes = antes ? antes : "";
    FTinhaComputador = antes != nullptr;
    setenv("COMPUTERNAME", "PDV-01", 1);
    BancoDeTesteTest::SetUp();
    GravarArquivo(Pasta() / "FormasPagamento.ini", kFormasPadrao);
  }
  void TearDown() override {
    BancoDeTesteTest::TearDown();
    if (FTinhaComputador) setenv("COMPUTERNAME", FComputadorAntes.c_str(), 1);
    else unsetenv("COMPUTERNAME");
  }

  QVariant Valor(const std::string& sql) { return ValorNoBanco(Modulo(), sql); }
  int Contar(const std::string& tabela, const std::string& onde = "") {
    return ContarLinhas(Modulo(), tabela, onde);
  }
  std::string Retrato() { return RetratoDaVenda(Modulo()); }
  void Executar(const std::string& sql) { ExecutarNoBanco(Modulo(), sql); }
  void QuebrarProcedimentoDeEstoque() { ExecutarNoBanco(Modulo(), kEstoqueQuebrado); }
  // Products 1 (2 x 6,50) and 6 (1 x 5,00) in this workstation's cart: 18,00.
  void CarrinhoPadrao() {
    Modulo().InserirItemTemporario(1, "REFRIGERANTE LATA 350ML", "UN", 2, 6.5);
    Modulo().InserirItemTemporario(6, "CAFÉ EXPRESSO", "UN", 1, 5);
  }

 private:
  std::string FComputadorAntes;
  bool FTinhaComputador = false;
};

}  // namespace pdv::teste
