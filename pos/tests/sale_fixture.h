// pos/tests/sale_fixture.h - a database with a workstation's cart, the
// payment methods file, and counters of the rows a closing writes.
#pragma once
#include <gtest/gtest.h>

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <cstdlib>
#include <string>

#include "pos/tests/test_database.h"

namespace pdv::teste {

inline const char* kFormasPadrao =
    "[FormasDePagamento]\r\n1=DINHEIRO\r\n2=CHEQUE\r\n3=PIX\r\n4=CARTAO DE CREDITO\r\n"
    "5=CARTAO DE DEBITO\r\n6=PRAZO\r\n";

// Rows of the methods above in the payment form.
enum ELinhaForma { fDinheiro, fCheque, fPix, fCredito, fDebito, fPrazo };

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

  // The first column of the first row of `sql`, read on a connection of its
  // own after the module's work: what other workstations see.
  QVariant Valor(const std::string& sql) {
    QSqlQuery q(Modulo().Conexao.Banco());
    EXPECT_TRUE(q.exec(QString::fromStdString(sql))) << sql;
    return q.next() ? q.value(0) : QVariant();
  }
  int Contar(const std::string& tabela, const std::string& onde = "") {
    return Valor("SELECT COUNT(*) FROM " + tabela + (onde.empty() ? "" : " WHERE " + onde)).toInt();
  }
  // Every table a closing writes, in one text: "sales/items/payments/...".
  std::string Retrato() {
    return std::to_string(Contar("VENDAMANUAL")) + "/" + std::to_string(Contar("ITENS_VENDA_MANUAL")) +
           "/" + std::to_string(Contar("FORMA_PAGAMENTO_NA_VENDA")) + "/" +
           std::to_string(Contar("CONTAS_RECEBER")) + "/" + std::to_string(Contar("TEMP_VENDA")) + "/" +
           std::to_string(Contar("COMANDA")) + "/" + std::to_string(Contar("NUMERO_VENDA_RESERVADO")) +
           "/" + Valor("SELECT SUM(QTESTOQUE) FROM PRODUTO").toString().toStdString();
  }
  void Executar(const std::string& sql) {
    QSqlQuery q(Modulo().Conexao.Banco());
    ASSERT_TRUE(q.exec(QString::fromStdString(sql))) << sql << ": " << q.lastError().text().toStdString();
  }
  // A stock procedure that fails: a fault in the middle of the closing.
  void QuebrarProcedimentoDeEstoque() {
    Executar("ALTER PROCEDURE ATUALIZAR_ESTOQUE (CDVENDA INTEGER) AS "
             "DECLARE VARIABLE X INTEGER; BEGIN X = 1 / 0; END");
  }
  // Products 1 (2 x 6,50) and 6 (1 x 5,00) in this workstation's cart: 18,00.
  void CarrinhoPadrao() {
    Modulo().InserirItemTemporario(1, "REFRIGERANTE LATA 350ML", "UN", 2, 6.5, 13);
    Modulo().InserirItemTemporario(6, "CAFÉ EXPRESSO", "UN", 1, 5, 5);
  }

 private:
  std::string FComputadorAntes;
  bool FTinhaComputador = false;
};

}  // namespace pdv::teste
