// The receivables form and the sales list against a real database.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTableView>
#include <QTest>
#include <algorithm>
#include <cmath>

#include "pos/data/data_module.h"
#include "report/report_prepared.h"
#include "pos/screens/receivables_form.h"
#include "pos/screens/sales_list_form.h"
#include "pos/tests/test_database.h"

namespace pdv::teste {
namespace {

class TelasContasTest : public BancoDeTesteTest {
 protected:
  void SetUp() override {
    BancoDeTesteTest::SetUp();
    // Customer 7 is the one every form test opens; customer 8 owns rows that must stay out of
    // customer 7's lists, totals and marks.
    Modulo().ExecutarSQL("INSERT", "CLIENTES", {"CDCLIENTE", "NOME"}, {"7", "ANA PRAZO"}, {});
    Modulo().ExecutarSQL("INSERT", "CLIENTES", {"CDCLIENTE", "NOME"}, {"8", "BETO OUTRO"}, {});
    // Receipts in the plain-text model on a file port.
    Modulo().ExecutarSQL("UPDATE", "CONFIGURACOES", {"VALORPARAMETRO"}, {"0"}, {{"NOPARAMETRO", "MODELOPOSPRINTER"}});
    // The printer port is "FILE:" followed by a path in the test folder, so everything printed
    // lands in a file that Impresso and LerArquivo read back.
    Modulo().ExecutarSQL("UPDATE", "CONFIGURACOES", {"VALORPARAMETRO"}, {"FILE:" + Impressora()},
                         {{"NOPARAMETRO", "PORTAPOSPRINTER"}});
  }
  std::string Impressora() const { return (Pasta() / "impressora.txt").string(); }
  // Matches whole lines only: the text must have a newline on both sides. A longer line that
  // merely starts with it does not count, and neither does a match on the very first line of the
  // file.
  bool Impresso(const std::string& linha) const { return LerArquivo(Impressora()).find("\n" + linha + "\n") != std::string::npos; }

  // A closed sale of `dia` with one item of product 1.
  void NovaVenda(int32_t nr, int32_t cliente, const std::string& dia, const std::string& total,
                 const std::string& situacao = "FECHADA") {
    // The item is inserted before its sale. It has one unit priced at the sale total, so the item
    // total and the sale total always agree. CancelamentoLocalSoMudaASituacao reads product 1's
    // stock to check that cancelling leaves it alone.
    Modulo().ExecutarSQL("INSERT", "ITENS_VENDA_MANUAL", {"CDVENDA", "CDPRODUTO", "QTDE", "VALORUNITARIO", "VALORTOTAL", "UN"},
                         {std::to_string(nr), "1", "1", total, total, "UN"}, {});
    // Dates are stored in dd.mm.yyyy form. `cliente` 0 is used in ListaOPeriodoComOTotalEASituacao
    // for a sale with no customer row.
    Modulo().ExecutarSQL("INSERT", "VENDAMANUAL", {"NRVENDA", "CDCLIENTE", "SITUACAO", "DATAVENDA"},
                         {std::to_string(nr), std::to_string(cliente), situacao, dia}, {});
  }
  int32_t NovaConta(int32_t cliente, int32_t venda, const std::string& devido, const std::string& compra) {
    Modulo().ExecutarSQL("INSERT", "CONTAS_RECEBER", {"CDCLIENTE", "CODVENDA", "VALOR_DEVEDOR", "DATA_COMPRA"},
                         {std::to_string(cliente), std::to_string(venda), devido, compra}, {});
    // The new row's CDCONTROLE is taken as the table's largest. This holds only while each insert
    // gets a higher key than every earlier one.
    return Modulo().ConsultaValor("SELECT MAX(CDCONTROLE) FROM CONTAS_RECEBER", {}).toInt();
  }
  // A NULL result becomes "", so an unmarked MARCADO compares equal to the empty string in
  // DuploCliqueMarcaEDesmarcaNaMesmaLinha.
  std::string Valor(const std::string& sql) {
    return Modulo().ConsultaValor(sql, {}).toString().toStdString();
  }
  double Numero(const std::string& sql) { return Modulo().ConsultaValor(sql, {}).toDouble(); }
  // Finds an account's grid row by its CDCONTROLE, because row order follows the form's sorting
  // rather than insertion order. Returns -1 when the account is not listed. Expects the grid's
  // model to be a QSqlQueryModel with a CDCONTROLE column.
  static int LinhaDe(QTableView& grade, int32_t cdcontrole) {
    auto* m = qobject_cast<QSqlQueryModel*>(grade.model());
    for (int i = 0; i < m->rowCount(); ++i)
      if (m->record(i).value("CDCONTROLE").toInt() == cdcontrole) return i;
    return -1;
  }
};

// Customer 7 owes 50.30 and 20 and has a paid 5, while customer 8 owes 99. The expected total is
// 50.30 + 20 = 70,30, so the paid account and the other customer's account stay out of it.
TEST_F(TelasContasTest, AbreAsContasDoClienteComOTotalEOsItens) {
  NovaVenda(41, 7, "01.12.2026", "50.30");
  NovaVenda(42, 7, "05.12.2026", "20");
  NovaConta(7, 41, "50.30", "01.12.2026");
  const int32_t recente = NovaConta(7, 42, "20", "05.12.2026");
  const int32_t paga = NovaConta(7, 41, "5", "02.12.2026");
  // The 5 account is settled in full, so it is listed but neither owed nor settleable.
  Modulo().QuitarConta(paga, 5);
  NovaConta(8, 42, "99", "05.12.2026");

  Tfrm_ListacontasReceber frm(Modulo());
  frm.Abrir(7, "ANA PRAZO");
  EXPECT_EQ(frm.pn_Cliente->text().toStdString(), "ANA PRAZO");
  EXPECT_EQ(frm.lbl_total_devedor->text().toStdString(), "70,30");
  // Three rows: customer 7's paid account is listed too, and customer 8's is not.
  ASSERT_EQ(frm.DBGrid1->model()->rowCount(), 3);
  EXPECT_EQ(LinhaDe(*frm.DBGrid1, recente), 0);  // newest purchase first
  EXPECT_EQ(frm.DBGrid1->model()->headerData(1, Qt::Horizontal).toString().toStdString(), "Código");
  // The second grid shows the items of the current account's sale. The first row is the newest
  // purchase (sale 42), so its single item shows 20 in column 5.
  EXPECT_EQ(frm.DBGrid2->model()->rowCount(), 1);
  EXPECT_DOUBLE_EQ(frm.DBGrid2->model()->index(0, 5).data().toDouble(), 20);
  EXPECT_FALSE(frm.btn_baixar->isHidden());

  // Moving to the paid account hides both settle buttons. It also reloads the item grid with sale
  // 41, whose item is 50.30.
  frm.DBGrid1->setCurrentIndex(frm.DBGrid1->model()->index(LinhaDe(*frm.DBGrid1, paga), 1));
  EXPECT_TRUE(frm.btn_baixar->isHidden());
  EXPECT_TRUE(frm.btn_baixar_parcial->isHidden());
  EXPECT_DOUBLE_EQ(frm.DBGrid2->model()->index(0, 5).data().toDouble(), 50.30);
}

// WCAG's contrast ratio of two colours (1 to 21).
double Contraste(const QColor& a, const QColor& b) {
  // Each channel is turned from sRGB to linear light and the three are weighted into relative
  // luminance. White gives 1 and black gives 0.
  auto luminancia = [](const QColor& c) {
    auto canal = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * canal(c.redF()) + 0.7152 * canal(c.greenF()) + 0.0722 * canal(c.blueF());
  };
  const double la = luminancia(a), lb = luminancia(b);
  // The lighter colour goes on top, so the ratio is never below 1. For white on black it is (1 +
  // 0.05) / (0 + 0.05) = 21.
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Each situation's colour stays readable on the selected row: the text as
// drawn against the background as drawn.
TEST_F(TelasContasTest, LinhaSelecionadaLegivelEmCadaSituacao) {
  // One account per situation. The third has VALOR_PAGO 5 and QUITADA 'S' set directly, which
  // matches how a partial settlement leaves the original row in the settlement tests.
  NovaVenda(41, 7, "01.12.2026", "10");
  const int32_t aberta = NovaConta(7, 41, "10", "01.12.2026");
  const int32_t paga = NovaConta(7, 41, "20", "02.12.2026");
  Modulo().QuitarConta(paga, 20);
  const int32_t parcial = NovaConta(7, 41, "30", "03.12.2026");
  Modulo().ExecutarSQL("UPDATE", "CONTAS_RECEBER", {"VALOR_PAGO", "QUITADA"}, {"5", "S"},
                       {{"CDCONTROLE", std::to_string(parcial)}});
  Tfrm_ListacontasReceber frm(Modulo());
  frm.Abrir(7, "ANA PRAZO");
  // The form must be shown so the viewport actually paints and grab returns drawn pixels.
  frm.show();
  for (const int32_t conta : {aberta, paga, parcial}) {
    const int linha = LinhaDe(*frm.DBGrid1, conta);
    SCOPED_TRACE(frm.DBGrid1->model()->index(linha, 12).data().toString().toStdString());
    frm.DBGrid1->setCurrentIndex(frm.DBGrid1->model()->index(linha, 1));
    // Lets the new selection repaint before the cell is grabbed.
    QApplication::processEvents();
    const QRect celula = frm.DBGrid1->visualRect(frm.DBGrid1->model()->index(linha, 4));  // "Valor devido"
    const QImage imagem = frm.DBGrid1->viewport()->grab(celula).toImage();
    // Pixel (2,2) sits just inside the cell's corner and is taken as the background.
    const QColor fundo = imagem.pixelColor(2, 2);
    double maior = 0;  // the text's own colour: the pixel farthest from the background
    for (int y = 0; y < imagem.height(); ++y)
      for (int x = 0; x < imagem.width(); ++x) maior = std::max(maior, Contraste(fundo, imagem.pixelColor(x, y)));
    // The brightest contrast in the cell, against the background, must reach 3:1.
    EXPECT_GE(maior, 3.0);
  }
}

// Runs twice on the same account: the first double click sets MARCADO to 'S' and the second clears
// it. Each time the current row must still be that account after the grid refreshes.
TEST_F(TelasContasTest, DuploCliqueMarcaEDesmarcaNaMesmaLinha) {
  NovaConta(7, 41, "10", "01.12.2026");
  const int32_t b = NovaConta(7, 41, "20", "02.12.2026");
  NovaConta(7, 41, "30", "03.12.2026");
  Tfrm_ListacontasReceber frm(Modulo());
  frm.Abrir(7, "ANA PRAZO");
  const std::string marcado = "SELECT MARCADO FROM CONTAS_RECEBER WHERE CDCONTROLE = " + std::to_string(b);
  for (const std::string esperado : {"S", ""}) {
    frm.DBGrid1->setCurrentIndex(frm.DBGrid1->model()->index(LinhaDe(*frm.DBGrid1, b), 1));
    frm.DBGrid1DblClick();
    EXPECT_EQ(Valor(marcado), esperado);
    EXPECT_EQ(frm.DBGrid1->currentIndex().row(), LinhaDe(*frm.DBGrid1, b));
  }
}

// Settling requires the current row itself to be marked. Marking another row of the same customer
// is not enough, and nothing is settled.
TEST_F(TelasContasTest, BaixaTotalExigeALinhaMarcadaEFechaLimpandoAsMarcas) {
  const int32_t a = NovaConta(7, 41, "50.30", "01.12.2026");
  const int32_t b = NovaConta(7, 41, "20", "02.12.2026");
  const int32_t outro = NovaConta(8, 42, "99", "02.12.2026");
  Modulo().ExecutarSQL("UPDATE", "CONTAS_RECEBER", {"MARCADO"}, {"S"}, {{"CDCONTROLE", std::to_string(outro)}});
  Tfrm_ListacontasReceber frm(Modulo());
  frm.Abrir(7, "ANA PRAZO");
  frm.DBGrid1->setCurrentIndex(frm.DBGrid1->model()->index(LinhaDe(*frm.DBGrid1, a), 1));
  frm.DBGrid1DblClick();  // marks A
  frm.DBGrid1->setCurrentIndex(frm.DBGrid1->model()->index(LinhaDe(*frm.DBGrid1, b), 1));
  // The scripted operator expects exactly this message box when the button is clicked on unmarked
  // b.
  OperadorDoTeste().Roteiro(
      {Mensagem("Atenção", "Marque a linha para poder dar baixa, clique 2x no campo Selecionado")});
  frm.btn_baixar->click();
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM CONTAS_RECEBER WHERE QUITADA = 'S'"), "0");

  frm.DBGrid1->setCurrentIndex(frm.DBGrid1->model()->index(LinhaDe(*frm.DBGrid1, a), 1));
  // The form is shown so that isVisible being false afterwards proves the settlement closed it.
  frm.show();
  frm.btn_baixar->click();
  // One receipt of the amount owed, for the sale's customer.
  EXPECT_TRUE(Impresso("Cliente : ANA PRAZO")) << LerArquivo(Impressora());
  EXPECT_TRUE(Impresso("Declaramos que recebemos o valor de 50,30"));
  // A second "Declaramos" searched after the first must not exist, so exactly one receipt was
  // printed.
  EXPECT_EQ(LerArquivo(Impressora()).find("Declaramos", LerArquivo(Impressora()).find("Declaramos") + 1), std::string::npos);
  EXPECT_FALSE(frm.isVisible());
  EXPECT_DOUBLE_EQ(Numero("SELECT VALOR_PAGO FROM CONTAS_RECEBER WHERE CDCONTROLE = " + std::to_string(a)), 50.3);
  EXPECT_EQ(Valor("SELECT QUITADA FROM CONTAS_RECEBER WHERE CDCONTROLE = " + std::to_string(b)), "N");
  // No row is left marked anywhere, including customer 8's mark set before the form opened.
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM CONTAS_RECEBER WHERE MARCADO = 'S'"), "0");
}

// Printing from the menu uses the account's paid value, 50,30, in the declaration.
TEST_F(TelasContasTest, ReciboDaContaPeloMenuComOValorPago) {
  const int32_t a = NovaConta(7, 41, "50.30", "01.12.2026");
  Modulo().QuitarConta(a, 50.3);
  Tfrm_ListacontasReceber frm(Modulo());
  frm.Abrir(7, "ANA PRAZO");
  frm.DBGrid1->setCurrentIndex(frm.DBGrid1->model()->index(LinhaDe(*frm.DBGrid1, a), 1));
  frm.Imprimirrecibodestaconta1Click();
  EXPECT_TRUE(Impresso("Cliente : ANA PRAZO")) << LerArquivo(Impressora());
  EXPECT_TRUE(Impresso("Declaramos que recebemos o valor de 50,30"));
}

// 50.30 owed minus 20,10 typed leaves 30,20. The form asks for confirmation, then stores that rest
// as a new open account and closes.
TEST_F(TelasContasTest, BaixaParcialPelaTelaGuardaOResto) {
  const int32_t a = NovaConta(7, 41, "50.30", "01.12.2026");
  Tfrm_ListacontasReceber frm(Modulo());
  frm.Abrir(7, "ANA PRAZO");
  frm.show();
  OperadorDoTeste().Roteiro(
      {Digitar("Digite o valor pago", "Valor pago pelo cliente", "20,10"),
       SimNao("", "Isso irá gerar uma diferença de \n30,20\nSerá gerado outro valor em aberto ! confirma ?", true)});
  frm.btn_baixar_parcial->click();
  EXPECT_FALSE(frm.isVisible());
  EXPECT_DOUBLE_EQ(Numero("SELECT VALOR_PAGO FROM CONTAS_RECEBER WHERE CDCONTROLE = " + std::to_string(a)), 20.1);
  // Only the rest, 30.2, is still open for customer 7, so the original row no longer counts as
  // owed.
  EXPECT_DOUBLE_EQ(Numero("SELECT SUM(VALOR_DEVIDO) FROM CONTAS_RECEBER WHERE QUITADA = 'N' AND CDCLIENTE = 7"), 30.2);
}

class ListaVendasTest : public TelasContasTest {
 protected:
  // Dates are typed as dd/mm/yyyy. An empty situation lists every situation, as the first case of
  // ListaOPeriodoComOTotalEASituacao shows with its cancelled sale.
  void Listar(Tfrm_lista_vendas& frm, const std::string& de, const std::string& ate, const std::string& situacao) {
    frm.edt_dtinicial->setText(QString::fromStdString(de));
    frm.edt_dtfinal->setText(QString::fromStdString(ate));
    frm.cb_situacao->setEditText(QString::fromStdString(situacao));
    frm.FiltrarVendas();
  }
  // -1 means the grid has no model yet, which is kept apart from an empty result of 0.
  int Linhas(Tfrm_lista_vendas& frm) { return frm.DBGrid1->model() ? frm.DBGrid1->model()->rowCount() : -1; }
};

// From 01 to 03 December the three sales sum to 50.30 + 20.15 + 9.99 = 80,44. FECHADA drops the
// cancelled 9.99, giving 70,45. Sale 44 on the 4th is always outside the range.
TEST_F(ListaVendasTest, ListaOPeriodoComOTotalEASituacao) {
  NovaVenda(41, 7, "01.12.2026", "50.30");
  NovaVenda(42, 0, "03.12.2026", "20.15");
  NovaVenda(43, 8, "03.12.2026", "9.99", "CANCELADA");
  NovaVenda(44, 8, "04.12.2026", "1000");
  Tfrm_lista_vendas frm(Modulo());
  struct Caso { std::string de, ate, situacao; int linhas; std::string total; };
  for (const Caso& c : {Caso{"01/12/2026", "03/12/2026", "", 3, "80,44"},
                        Caso{"01/12/2026", "03/12/2026", "FECHADA", 2, "70,45"},
                        Caso{"01/12/2026", "31/12/2026", "CANCELADA", 1, "9,99"},
                        Caso{"02/12/2026", "02/12/2026", "", 0, "0,00"}}) {
    SCOPED_TRACE(c.de + " " + c.ate + " " + c.situacao);
    Listar(frm, c.de, c.ate, c.situacao);
    EXPECT_EQ(Linhas(frm), c.linhas);
    EXPECT_EQ(frm.lbl_total->text().toStdString(), c.total);
  }
}

// A start date after the end date, or an impossible date, shows a message and leaves the last list
// and total in place.
TEST_F(ListaVendasTest, DatasErradasNaoListam) {
  NovaVenda(41, 7, "01.12.2026", "50.30");
  Tfrm_lista_vendas frm(Modulo());
  Listar(frm, "01/12/2026", "01/12/2026", "");
  ASSERT_EQ(Linhas(frm), 1);
  struct Caso { std::string de, ate, mensagem; };
  for (const Caso& c : {Caso{"02/12/2026", "01/12/2026", "A data inicial não pode ser maior que a data final"},
                        Caso{"31/02/2026", "01/12/2026", "'31/02/2026' não é uma data válida"}}) {
    // The operator lives for one iteration and expects just this message box.
    TOperadorRoteirizado operador({Caixa(c.mensagem)});
    frm.edt_dtinicial->setText(QString::fromStdString(c.de));
    frm.edt_dtfinal->setText(QString::fromStdString(c.ate));
    // Pressing Return in the end-date field triggers the filter.
    QTest::keyClick(frm.edt_dtfinal, Qt::Key_Return);
    EXPECT_EQ(frm.lbl_total->text().toStdString(), "50,30");
  }
  // A blank date lists nothing and shows the last total again.
  frm.edt_dtinicial->clear();
  frm.FiltrarVendas();
  EXPECT_EQ(frm.lbl_total->text().toStdString(), "50,30");
}

// Answering no keeps the sale FECHADA. Answering yes only rewrites the situation: the product's
// stock and the open receivable are left as they were.
TEST_F(ListaVendasTest, CancelamentoLocalSoMudaASituacao) {
  NovaVenda(41, 7, "01.12.2026", "50.30");
  NovaConta(7, 41, "50.30", "01.12.2026");
  const std::string estoque = Valor("SELECT QTESTOQUE FROM PRODUTO WHERE CDPRODUTO = 1");
  Tfrm_lista_vendas frm(Modulo());
  Listar(frm, "01/12/2026", "01/12/2026", "");
  OperadorDoTeste().Roteiro({Pergunta("Atenção", "Deseja cancelar essa venda?", false)});
  frm.btn_cancelar_venda->click();
  EXPECT_EQ(Valor("SELECT SITUACAO FROM VENDAMANUAL WHERE NRVENDA = 41"), "FECHADA");
  OperadorDoTeste().Roteiro({Pergunta("Atenção", "Deseja cancelar essa venda?", true)});
  frm.btn_cancelar_venda->click();
  EXPECT_EQ(Valor("SELECT SITUACAO FROM VENDAMANUAL WHERE NRVENDA = 41"), "CANCELADA");
  EXPECT_EQ(frm.DBGrid1->model()->index(0, 3).data().toString().toStdString(), "CANCELADA");
  // The unfiltered total still includes the cancelled sale, as the 80,44 case of
  // ListaOPeriodoComOTotalEASituacao also shows.
  EXPECT_EQ(frm.lbl_total->text().toStdString(), "50,30");
  EXPECT_EQ(Valor("SELECT QTESTOQUE FROM PRODUTO WHERE CDPRODUTO = 1"), estoque);
  EXPECT_DOUBLE_EQ(Numero("SELECT SUM(VALOR_DEVIDO) FROM CONTAS_RECEBER WHERE QUITADA = 'N'"), 50.3);
}

// Asking for the DAV of a cancelled sale only shows the warning.
TEST_F(ListaVendasTest, DavDeVendaCanceladaAvisa) {
  NovaVenda(41, 7, "01.12.2026", "50.30", "CANCELADA");
  Tfrm_lista_vendas frm(Modulo());
  Listar(frm, "01/12/2026", "01/12/2026", "");
  OperadorDoTeste().Roteiro({Mensagem("Atenção", "Venda cancelada")});
  frm.btn_imprimir_dav->click();
}

// Tried first with nothing listed, then with a period that has no sales. Conferir checks the
// script after each click. No printer file may be created.
TEST_F(ListaVendasTest, DavSemVendaSelecionadaPedeUma) {
  NovaVenda(41, 7, "01.12.2026", "50.30");
  Tfrm_lista_vendas frm(Modulo());
  // Nothing listed yet, then a period without sales.
  for (const char* dia : {"", "02/12/2026"}) {
    SCOPED_TRACE(dia);
    if (*dia) Listar(frm, dia, dia, "");
    OperadorDoTeste().Roteiro({Mensagem("Atenção", "Selecione uma venda")});
    frm.btn_imprimir_dav->click();
    OperadorDoTeste().Conferir();
  }
  EXPECT_FALSE(std::filesystem::exists(Impressora()));
}

TEST_F(ListaVendasTest, DavDaVendaFechadaImpresso) {
  NovaVenda(41, 7, "01.12.2026", "50.30");
  Tfrm_lista_vendas frm(Modulo());
  Listar(frm, "01/12/2026", "01/12/2026", "");
  frm.btn_imprimir_dav->click();
  EXPECT_TRUE(Impresso("Venda Nro : 00001")) << LerArquivo(Impressora());
  EXPECT_TRUE(Impresso("Cliente : ANA PRAZO"));
}

// Three cases: a day without sales shows only a message. A day with a sale shows the summary
// report and then asks about the product list. Answering yes expects a second report with the same
// title.
TEST_F(ListaVendasTest, ExtratoDoPeriodo) {
  NovaVenda(41, 7, "01.12.2026", "50.30");
  Tfrm_lista_vendas frm(Modulo());
  struct Caso {
    std::string de;
    std::vector<TPasso> roteiro;
  };
  const auto produtos = [](bool sim) {
    return Pergunta("Atenção", "Deseja obter a lista de produtos vendidos ?", sim);
  };
  const TPasso resumo = Relatorio("Fechamento de Vendas");
  for (const Caso& c : {Caso{"02/12/2026", {Mensagem("Atenção", "Não existe vendas no periodo informado!")}},
                        Caso{"01/12/2026", {resumo, produtos(false)}},
                        Caso{"01/12/2026", {resumo, produtos(true), resumo}}}) {
    // The summary needs payments: the sale's one, in cash.
    if (c.de == "01/12/2026")
      Modulo().ExecutarSQL("INSERT", "FORMA_PAGAMENTO_NA_VENDA", {"NRVENDA", "FORMAPAGAMENTO", "VALOR"},
                           {"41", "DINHEIRO", "50.30"}, {});
    frm.edt_dtinicial->setText(QString::fromStdString(c.de));
    frm.edt_dtfinal->setText(QString::fromStdString(c.de));
    TOperadorRoteirizado operador(c.roteiro);
    frm.btn_extrato->click();
    // The payment row is removed after each case so the next case's insert does not double it.
    Modulo().ExecutarSQL("DELETE", "FORMA_PAGAMENTO_NA_VENDA", {}, {}, {{"NRVENDA", "41"}});
  }
}

}  // namespace
}  // namespace pdv::teste
