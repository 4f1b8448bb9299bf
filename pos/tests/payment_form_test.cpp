// The payment form: methods from "FormasPagamento.ini", amounts, change, F10 and Esc.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "pos/data/data_module.h"
#include "pos/screens/payment_form.h"
#include "pos/tests/sale_fixture.h"

namespace pdv::teste {
namespace {

class FormaPagamentoTest : public VendaTest {
 protected:
  // The total and sale number are set before show(), and the tests read them on the labels right
  // after, so the form fills its labels and zeroes the amount cells when it is shown. The form is
  // owned by the returned pointer and is closed or destroyed with it.
  std::unique_ptr<Tfrm_cadforma_pagamento> Abrir(double total, int32_t nr = 7) {
    auto f = std::make_unique<Tfrm_cadforma_pagamento>();
    f->ValorTotal = total;
    f->NrVenda = nr;
    f->show();
    return f;
  }
  static std::string Texto(const QLabel* l) { return l->text().toStdString(); }
  static std::string Celula(const Tfrm_cadforma_pagamento& f, int linha, int coluna = 1) {
    return f.ListaFormasdePagamento->item(linha, coluna)->text().toStdString();
  }
  // Returns the cell editor that is open in the grid, found as the visible line edit among the
  // grid's children, or nullptr when no cell is being edited.
  static QLineEdit* Editor(const Tfrm_cadforma_pagamento& f) {
    for (auto* e : f.ListaFormasdePagamento->findChildren<QLineEdit*>())
      if (e->isVisible()) return e;
    return nullptr;
  }
  // Types into the amount cell of `linha` with the keyboard; Enter when asked.
  static void Digitar(Tfrm_cadforma_pagamento& f, int linha, const std::string& texto, bool enter) {
    // The cursor is put on the amount column first, so the first key opens that row's editor. The
    // key is sent to the grid itself; the rest of the text is typed into the editor it opened.
    // Without Enter the editor stays open, which is how the tests reach F10 with an amount not yet
    // confirmed.
    f.ListaFormasdePagamento->setCurrentCell(linha, 1);
    QTest::keyClick(f.ListaFormasdePagamento, texto[0]);
    QLineEdit* editor = Editor(f);
    // An ASSERT in a void helper only returns from the helper. The test goes on, so its later
    // expectations fail instead.
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, QString::fromStdString(texto.substr(1)));
    if (enter) QTest::keyClick(editor, Qt::Key_Return);
  }
  // Sets a cell's text as the grid does when an edit ends.
  static void Definir(Tfrm_cadforma_pagamento& f, int linha, const std::string& texto) {
    // No editor is involved. The form reacts to the item's change alone, and the message and
    // emptying in the invalid-amount tests show that.
    f.ListaFormasdePagamento->item(linha, 1)->setText(QString::fromStdString(texto));
  }
};

// A line whose name the NFC-e cannot carry (none, one letter) is named and left out.
TEST_F(FormaPagamentoTest, FormasNaOrdemDoArquivoComLinhasSemIgual) {
  // The section [Outra] is ignored. "PIX" has no '=' and is still offered by name. The comment and
  // blank lines are skipped. " CARTAO DE DEBITO " is trimmed. "3=" (empty) and "4=V" (one letter)
  // are named together in one message. The file's order is kept, so the entry numbered 9 comes
  // before the one numbered 1.
  GravarArquivo(Pasta() / "FormasPagamento.ini",
                "[Outra]\r\nX=NAO\r\n[FormasDePagamento]\r\n9=DINHEIRO\r\nPIX\r\n; comentario\r\n\r\n"
                "3=\r\n1= CARTAO DE DEBITO \r\n4=V\r\n");
  TOperadorRoteirizado operador({Mensagem(
      "Atenção", "As linhas \"3=\", \"4=V\" de \"" + (Pasta() / "FormasPagamento.ini").string() +
                     "\" não foram oferecidas: a NFC-e aceita nomes de forma de pagamento de 2 a 60 caracteres. "
                     "Corrija-as no arquivo.")});
  auto f = Abrir(10);
  std::vector<std::string> nomes;
  for (int i = 0; i < f->ListaFormasdePagamento->rowCount(); ++i) nomes.push_back(Celula(*f, i, 0));
  EXPECT_EQ(nomes, (std::vector<std::string>{"DINHEIRO", "PIX", "CARTAO DE DEBITO"}));
  // Only the amount column can be selected or edited; the method's name cell can be neither.
  EXPECT_FALSE(f->ListaFormasdePagamento->item(0, 0)->flags() & Qt::ItemIsSelectable);
  EXPECT_FALSE(f->ListaFormasdePagamento->item(0, 0)->flags() & Qt::ItemIsEditable);
}

TEST_F(FormaPagamentoTest, SemArquivoAvisaEEncerra) {
  std::filesystem::remove(Pasta() / "FormasPagamento.ini");
  TOperadorRoteirizado operador({Mensagem("Atenção", "Arquivo \"FormasPagamento.ini\" não encontrado !")});
  // The form is never shown: the missing file is told during construction, and the form marks
  // itself as closing with an empty grid.
  Tfrm_cadforma_pagamento f;
  EXPECT_TRUE(f.Encerrando);
  EXPECT_EQ(f.ListaFormasdePagamento->rowCount(), 0);
}

TEST_F(FormaPagamentoTest, AoMostrarZeraOsValores) {
  auto f = Abrir(1234.5, 42);
  EXPECT_EQ(Texto(f->lbl_NumeroVenda), "42");
  // 1234.5 is shown with a thousands dot and two decimals.
  EXPECT_EQ(Texto(f->lbl_valor), "1.234,50");
  EXPECT_EQ(Texto(f->lbl_valor_digitado), "0,00");
  // This relies on the fixture's default file having at least six methods.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(Celula(*f, i), "0,00");
  EXPECT_EQ(f->ListaFormasdePagamento->currentRow(), 0);
  EXPECT_EQ(f->ListaFormasdePagamento->currentColumn(), 1);
  EXPECT_EQ(f->windowTitle().toStdString(), "Forma de Pagamento");
}

TEST_F(FormaPagamentoTest, EnterFormataAvancaERecalcula) {
  auto f = Abrir(60);
  // For "1500" and Enter, the cell becomes "1.500,00", the cursor moves to the next row, and the
  // change is 1500 - 60 = 1440.
  Digitar(*f, fDinheiro, "1500", true);
  EXPECT_EQ(Celula(*f, fDinheiro), "1.500,00");
  EXPECT_EQ(f->ListaFormasdePagamento->currentRow(), fCheque);
  EXPECT_EQ(Texto(f->lbl_valor_digitado), "1.500,00");
  EXPECT_EQ(Texto(f->lbl_troco), "1.440,00");
  // A formatted amount can be confirmed again.
  f->ListaFormasdePagamento->setCurrentCell(fDinheiro, 1);
  {
    // The script is empty, so any dialog raised by confirming an already formatted amount would go
    // against it.
    const TOperadorRoteirizado semDialogos;
    f->ConfirmarValorDaLinha();
  }
  EXPECT_EQ(Celula(*f, fDinheiro), "1.500,00");
  // From the last row Enter goes back to the first.
  Digitar(*f, fPrazo, "1", true);
  EXPECT_EQ(f->ListaFormasdePagamento->currentRow(), 0);
}

TEST_F(FormaPagamentoTest, TrocoGuardadoEValorDigitadoComTroco) {
  auto f = Abrir(60);
  Digitar(*f, fDinheiro, "100", true);
  EXPECT_EQ(Texto(f->lbl_troco), "40,00");
  // F10 on the grid finishes the form. Only the nonzero rows become pending payments, and the sale
  // number 7 comes from Abrir's default.
  QTest::keyClick(f->ListaFormasdePagamento, Qt::Key_F10);
  EXPECT_TRUE(f->Gravado);
  EXPECT_EQ(f->result(), QDialog::Accepted);
  EXPECT_DOUBLE_EQ(Modulo().Estado.Troco, 40);
  EXPECT_EQ(Modulo().Estado.NrVendaPagamentos, 7);
  ASSERT_EQ(Modulo().Estado.PagamentosPendentes.size(), 1u);
  EXPECT_EQ(Modulo().Estado.PagamentosPendentes[0].FORMAPAGAMENTO, "DINHEIRO");
  EXPECT_DOUBLE_EQ(Modulo().Estado.PagamentosPendentes[0].VALOR, 100);
  EXPECT_EQ(Contar("FORMA_PAGAMENTO_NA_VENDA"), 0);  // stored only with the sale
}

TEST_F(FormaPagamentoTest, F10SemEnterCalculaOTrocoDasCelulas) {
  auto f = Abrir(60);
  Digitar(*f, fDinheiro, "50", false);
  Digitar(*f, fPix, "20", false);
  // F10 is pressed inside the open PIX editor, so the total comes from the cells as they stand: 50
  // + 20 = 70 against 60 gives a change of 10. Pending payments keep the grid's row order.
  QTest::keyClick(Editor(*f), Qt::Key_F10);
  EXPECT_TRUE(f->Gravado);
  EXPECT_DOUBLE_EQ(Modulo().Estado.Troco, 10);
  ASSERT_EQ(Modulo().Estado.PagamentosPendentes.size(), 2u);
  EXPECT_EQ(Modulo().Estado.PagamentosPendentes[1].FORMAPAGAMENTO, "PIX");
  EXPECT_DOUBLE_EQ(Modulo().Estado.PagamentosPendentes[1].VALOR, 20);
}

// Less than the total: F10 says how much is missing and the form stays
// open as it was; the rest typed in another method closes it.
TEST_F(FormaPagamentoTest, PagamentoMenorQueOTotalERecusado) {
  auto f = Abrir(100);
  Modulo().Estado.Troco = 0;
  Digitar(*f, fCredito, "50", true);
  EXPECT_EQ(Texto(f->lbl_troco), "-50,00");
  {
    TOperadorRoteirizado operador({Mensagem("Atenção", "Falta receber R$ 50,00.")});
    f->btn_Finalizar->click();
  }
  EXPECT_FALSE(f->Gravado);
  EXPECT_TRUE(f->isVisible());
  EXPECT_EQ(Celula(*f, fCredito), "50,00");
  EXPECT_TRUE(Modulo().Estado.PagamentosPendentes.empty());
  // Typed without Enter, 49,99 more is still a cent short.
  Digitar(*f, fPix, "49,99", false);
  {
    TOperadorRoteirizado operador({Mensagem("Atenção", "Falta receber R$ 0,01.")});
    QTest::keyClick(Editor(*f), Qt::Key_F10);
  }
  EXPECT_FALSE(f->Gravado);
  // Setting the cell directly raises the paid amount to exactly 100, so F10 closes the form with
  // no change.
  Definir(*f, fPix, "50");
  QTest::keyClick(f->ListaFormasdePagamento, Qt::Key_F10);
  EXPECT_TRUE(f->Gravado);
  EXPECT_DOUBLE_EQ(Modulo().Estado.Troco, 0);
  ASSERT_EQ(Modulo().Estado.PagamentosPendentes.size(), 2u);
  EXPECT_DOUBLE_EQ(Modulo().Estado.PagamentosPendentes[1].VALOR, 50);
}

TEST_F(FormaPagamentoTest, ValorInvalidoEAvisadoEApagado) {
  // "-5" and the empty text are refused the same way as text that is not a number, and the total
  // stays at zero.
  for (const std::string texto : {"abc", "-5", "1,2,3", "12a", ""}) {
    auto f = Abrir(10);
    SCOPED_TRACE(texto);
    TOperadorRoteirizado operador({Mensagem("Atenção", "Por favor, insira um valor numérico válido.")});
    Definir(*f, fPix, texto);
    EXPECT_EQ(Celula(*f, fPix), "");
    EXPECT_EQ(Texto(f->lbl_valor_digitado), "0,00");
  }
}

// A wrong amount typed and confirmed, with Enter or straight with F10, is
// told once and emptied; the form stays open with what was typed before
// until the operator closes it again.
TEST_F(FormaPagamentoTest, ValorInvalidoDigitadoTemUmaSoMensagem) {
  for (const bool enter : {true, false}) {
    // Each case opens a new form over the same data module. The pending payments are cleared at
    // the end so the next case starts from an empty list.
    for (const std::string texto : {"abc", "1,2,3", "12a", "-5", "1.2,3,4"}) {
      SCOPED_TRACE(texto + (enter ? " e Enter" : " e F10"));
      auto f = Abrir(10);
      Digitar(*f, fDinheiro, "10", true);
      {
        // The script holds one message, so a second one from the same confirmation would not match
        // it.
        TOperadorRoteirizado operador({Mensagem("Atenção", "Por favor, insira um valor numérico válido.")});
        Digitar(*f, fPix, texto, enter);
        if (!enter) QTest::keyClick(Editor(*f), Qt::Key_F10);
      }
      EXPECT_FALSE(f->Gravado);
      EXPECT_TRUE(f->isVisible());
      EXPECT_EQ(Celula(*f, fPix), "");
      EXPECT_EQ(f->ListaFormasdePagamento->currentRow(), fPix);
      EXPECT_EQ(Texto(f->lbl_valor_digitado), "10,00");
      EXPECT_TRUE(Modulo().Estado.PagamentosPendentes.empty());
      // A second F10 closes the form with the valid DINHEIRO row alone, since the refused PIX cell
      // was emptied.
      QTest::keyClick(f->ListaFormasdePagamento, Qt::Key_F10);
      EXPECT_TRUE(f->Gravado);
      ASSERT_EQ(Modulo().Estado.PagamentosPendentes.size(), 1u);
      EXPECT_EQ(Modulo().Estado.PagamentosPendentes[0].FORMAPAGAMENTO, "DINHEIRO");
      Modulo().Estado.PagamentosPendentes.clear();
    }
  }
}

TEST_F(FormaPagamentoTest, ValoresValidosComPontosDeMilhar) {
  struct Caso { std::string texto; double valor; };
  // Accepted forms include dots as thousands separators, a leading comma, and spaces around the
  // number.
  for (const Caso& c : {Caso{"1.500,00", 1500}, Caso{"12,5", 12.5}, Caso{"0", 0}, Caso{",5", 0.5},
                        Caso{" 7 ", 7}}) {
    double v = -1;
    EXPECT_TRUE(LerValorDigitado(c.texto, v)) << c.texto;
    EXPECT_DOUBLE_EQ(v, c.valor) << c.texto;
  }
  double v = 0;
  // The empty text, an exponent without its digits, and a currency sign are all refused.
  for (const std::string texto : {"", "abc", "1,2,3", "12.5e", "R$ 5"})
    EXPECT_FALSE(LerValorDigitado(texto, v)) << texto;
}

// An amount past the largest sale is refused where it is typed, with its
// message alone, the form open; so are amounts that add up past it. Nothing
// is handed over, so nothing can reach the database.
TEST_F(FormaPagamentoTest, ValorAcimaDoMaximoDeUmaVendaERecusado) {
  const std::string acima =
      "O valor informado é maior que o máximo de uma venda, R$ 9.999.999.999,99: confira o valor digitado.";
  struct Caso {
    std::string nome;
    std::vector<std::pair<int, std::string>> digitados;  // the last one is left in its editor
    bool enter;  // the last one confirmed with Enter, else F10 right away
    std::string mensagem;
  };
  for (const Caso& c : {
           Caso{"1e17 e F10", {{fDinheiro, "1e17"}}, false, acima},
           Caso{"1e17 e Enter", {{fDinheiro, "1e17"}}, true, acima},
           Caso{"1e11", {{fPix, "1e11"}}, true, acima},
           Caso{"10 bilhões", {{fDinheiro, "10.000.000.000,00"}}, false, acima},
           Caso{"soma", {{fDinheiro, "9.999.999.999,99"}, {fPix, "0,01"}}, false,
                "Os valores informados somam R$ 10.000.000.000,00, mais que o máximo de uma venda, "
                "R$ 9.999.999.999,99: confira os valores digitados."},
       }) {
    SCOPED_TRACE(c.nome);
    auto f = Abrir(12.5);
    for (size_t i = 0; i + 1 < c.digitados.size(); ++i) Digitar(*f, c.digitados[i].first, c.digitados[i].second, true);
    {
      TOperadorRoteirizado operador({Mensagem("Atenção", c.mensagem)});
      Digitar(*f, c.digitados.back().first, c.digitados.back().second, c.enter);
      if (!c.enter) QTest::keyClick(Editor(*f), Qt::Key_F10);
    }
    EXPECT_FALSE(f->Gravado);
    EXPECT_TRUE(f->isVisible());
    EXPECT_TRUE(Modulo().Estado.PagamentosPendentes.empty());
  }
  // The largest sale is paid in full.
  auto f = Abrir(9999999999.99);
  Digitar(*f, fDinheiro, "9.999.999.999,99", false);
  QTest::keyClick(Editor(*f), Qt::Key_F10);
  EXPECT_TRUE(f->Gravado);
  ASSERT_EQ(Modulo().Estado.PagamentosPendentes.size(), 1u);
  EXPECT_DOUBLE_EQ(Modulo().Estado.PagamentosPendentes[0].VALOR, 9999999999.99);
  EXPECT_EQ(Contar("FORMA_PAGAMENTO_NA_VENDA"), 0);
}

TEST_F(FormaPagamentoTest, EnterEmCelulaVaziaNaoMudaNada) {
  auto f = Abrir(10);
  Digitar(*f, fDinheiro, "4", true);
  TOperadorRoteirizado operador({Mensagem("Atenção", "Por favor, insira um valor numérico válido.")});
  // A scripted operator is built with a script already in it, and Roteiro loads the next expected
  // message for the confirmation that follows.
  Definir(*f, fCheque, "x");  // emptied, with its message
  f->ListaFormasdePagamento->setCurrentCell(fCheque, 1);
  operador.Roteiro({Mensagem("Atenção", "Por favor, insira um valor numérico válido.")});
  // Confirming the emptied cell shows the message again but does not move the cursor or change the
  // total of 4,00.
  f->ConfirmarValorDaLinha();
  EXPECT_EQ(f->ListaFormasdePagamento->currentRow(), fCheque);
  EXPECT_EQ(Texto(f->lbl_valor_digitado), "4,00");
}

TEST_F(FormaPagamentoTest, NadaDigitadoPedeUmaForma) {
  auto f = Abrir(10);
  TOperadorRoteirizado operador({Mensagem("Atenção", "Voce deve informar pelo menos uma forma de pagamento!")});
  // With every cell still at 0,00, F10 counts as no method given.
  QTest::keyClick(f->ListaFormasdePagamento, Qt::Key_F10);
  EXPECT_FALSE(f->Gravado);
  EXPECT_TRUE(f->isVisible());
  EXPECT_TRUE(Modulo().Estado.PagamentosPendentes.empty());
}

// Only "0" typed (not "0,00") passes the first check: then the whole total
// is missing, and a sale of nothing to pay closes without payments.
TEST_F(FormaPagamentoTest, SoZeroDigitado) {
  auto f = Abrir(10);
  // The cell is set to "0", so it passes the first check. The total it adds is 0, so the full
  // 10,00 is reported as missing.
  Definir(*f, fDinheiro, "0");
  {
    TOperadorRoteirizado operador({Mensagem("Atenção", "Falta receber R$ 10,00.")});
    f->btn_Finalizar->click();
  }
  EXPECT_FALSE(f->Gravado);
  auto semValor = Abrir(0);
  Definir(*semValor, fDinheiro, "0");
  // No dialog is expected here: a total of 0 paid with 0 closes the form without creating any
  // pending payments.
  semValor->btn_Finalizar->click();
  EXPECT_TRUE(semValor->Gravado);
  EXPECT_TRUE(Modulo().Estado.PagamentosPendentes.empty());
}

TEST_F(FormaPagamentoTest, EscFechaSemGuardar) {
  auto f = Abrir(10);
  Digitar(*f, fDinheiro, "10", true);
  // Esc closes the form as rejected and throws away the 10 that was already confirmed.
  QTest::keyClick(f->ListaFormasdePagamento, Qt::Key_Escape);
  EXPECT_FALSE(f->Gravado);
  EXPECT_EQ(f->result(), QDialog::Rejected);
  EXPECT_FALSE(f->isVisible());
  EXPECT_TRUE(Modulo().Estado.PagamentosPendentes.empty());
}

TEST_F(FormaPagamentoTest, SecaoVaziaSempreAvisa) {
  // A section with no lines leaves an empty grid and raises no warning about unoffered lines.
  // Finishing the form still asks for at least one method.
  GravarArquivo(Pasta() / "FormasPagamento.ini", "[FormasDePagamento]\r\n");
  auto f = Abrir(10);
  EXPECT_EQ(f->ListaFormasdePagamento->rowCount(), 0);
  TOperadorRoteirizado operador({Mensagem("Atenção", "Voce deve informar pelo menos uma forma de pagamento!")});
  f->btn_Finalizar->click();
  EXPECT_FALSE(f->Gravado);
}

}  // namespace
}  // namespace pdv::teste

