// pos/tests/sale_screens_fixture.h - a whole sale through the real screens:
// items typed on the sales screen, F5, the payment form's amounts and F10,
// the confirmation answered.
#pragma once
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

#include "pos/screens/payment_form.h"
#include "pos/tests/dialog_catcher.h"
#include "pos/tests/sale_fixture.h"
#include "pos/tests/sales_screen_fixture.h"

namespace pdv::teste {

using Passo = TCapturaDialogos::Passo;

class VendaPelasTelasTest : public TelaDeVendasTest {
 protected:
  void SetUp() override {
    TelaDeVendasTest::SetUp();
    if (HasFatalFailure()) return;
    GravarArquivo(Pasta() / "FormasPagamento.ini", kFormasPadrao);
  }

  // Products 1 (2 x 6,50) and 6 (1 x 5,00) typed on the screen: 18,00.
  void DigitarItens() {
    Digitar("2*1");
    Digitar("6");
    ASSERT_EQ(Total(), "18,00");
  }

  // The payment form: each amount typed in its row (Enter after all but the
  // last one, so that F10 has to take the last one itself), then F10 pressed
  // there; its press closes the form.
  static Passo Pagar(std::vector<std::pair<int, std::string>> valores) {
    return [valores](QWidget* w) {
      auto* forma = dynamic_cast<Tfrm_cadforma_pagamento*>(w);
      ASSERT_NE(forma, nullptr) << w->windowTitle().toStdString();
      QTableWidget* grade = forma->ListaFormasdePagamento;
      for (size_t i = 0; i < valores.size(); ++i) {
        const auto& [linha, texto] = valores[i];
        grade->setCurrentCell(linha, 1);
        QTest::keyClick(grade, texto[0]);
        QLineEdit* editor = grade->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        QTest::keyClicks(editor, QString::fromStdString(texto.substr(1)));
        if (i + 1 < valores.size()) QTest::keyClick(editor, Qt::Key_Return);
      }
      QTest::keyPress(grade, Qt::Key_F10);
    };
  }

  // The confirmation: the release of the payment form's F10 reaches the
  // sales screen first, then the operator answers.
  Passo Responder(const std::string& botao) {
    return [this, botao](QWidget* w) {
      QTest::keyRelease(Tela().edt_Produto, Qt::Key_F10);
      TCapturaDialogos::Clicar(botao)(w);
    };
  }

  // "Deseja imprimir o cupom não fiscal ?": no printer here.
  static Passo SemCupom() { return TCapturaDialogos::Clicar("Não"); }

  // F5 on the sales screen; the dialogs seen (the payment form by its title).
  std::vector<std::string> Fechar(std::vector<Passo> passos) {
    TCapturaDialogos dialogos(std::move(passos));
    Tecla(Tela().edt_Produto, Qt::Key_F5);
    std::vector<std::string> vistos;
    for (const auto& d : dialogos.Vistos())
      vistos.push_back(d.titulo == "Forma de Pagamento" ? d.titulo : d.texto);
    return vistos;
  }

  std::string Texto(const std::string& sql) { return ValorNoBanco(Modulo(), sql).toString().toStdString(); }
  double Numero(const std::string& sql) { return ValorNoBanco(Modulo(), sql).toDouble(); }
  // Every table the closing writes, and the stock.
  std::string Retrato() { return RetratoDaVenda(Modulo()); }
};

}  // namespace pdv::teste
