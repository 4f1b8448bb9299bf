// pos/tests/sales_screen_fixture.h - the sales screen, shown on a fresh
// database, with helpers to type into it and read the cart back.
#pragma once
#include <QLineEdit>
#include <QLocale>
#include <QSqlQuery>
#include <QTableView>
#include <QLabel>
#include <cstdio>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "pos/screens/sales_form.h"
#include "pos/tests/sale_fixture.h"

namespace pdv::teste {

inline std::string FormatarValorParaTeste(double valor) {
  char texto[64];
  std::snprintf(texto, sizeof texto, "%.2f", valor);
  std::string t = texto;
  t[t.size() - 3] = ',';
  return t;  // the test's amounts stay below 1.000
}

class TelaDeVendasTest : public BancoDeTesteTest {
 protected:
  void SetUp() override {
    BancoDeTesteTest::SetUp();
    if (HasFatalFailure()) return;
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    FTela = std::make_unique<Tfrm_CadVendas>();
    frm_CadVendas = FTela.get();
    FTela->show();
  }
  void TearDown() override {
    frm_CadVendas = nullptr;
    FTela.reset();
    BancoDeTesteTest::TearDown();
  }

  Tfrm_CadVendas& Tela() { return *FTela; }
  // The screen frees itself when it closes: the fixture lets go of it.
  void SoltarTela() { (void)FTela.release(); }

  // Runs a statement of the test's own on the module's connection.
  void Sql(const std::string& sql) {
    QSqlQuery q(Modulo().Conexao.Banco());
    ASSERT_TRUE(q.exec(QString::fromStdString(sql))) << sql;
    Modulo().Transacao.Commit();
  }
  void Parametro(const std::string& nome, const std::string& valor) {
    Sql("UPDATE CONFIGURACOES SET VALORPARAMETRO = '" + valor + "' WHERE NOPARAMETRO = '" + nome + "'");
  }

  // Types the entry and presses Enter in edt_Produto.
  void Digitar(const std::string& entrada) {
    Tela().edt_Produto->setText(QString::fromStdString(entrada));
    QTest::keyClick(Tela().edt_Produto, Qt::Key_Return);
  }
  void Tecla(QWidget* w, Qt::Key tecla) { QTest::keyClick(w, tecla); }

  std::vector<TLinhaCarrinho> Carrinho() { return CarrinhoNoBanco(Modulo()); }
  std::string Total() { return Tela().lbl_total_da_venda->text().toStdString(); }
  std::string Entrada() { return Tela().edt_Produto->text().toStdString(); }

 private:
  std::unique_ptr<Tfrm_CadVendas> FTela;
};

}  // namespace pdv::teste
