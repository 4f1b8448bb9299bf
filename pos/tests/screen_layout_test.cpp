// Every form at its start-up size on a 1024 x 768 screen, holding the widest
// values it shows (amounts of 99.999,99, the longest payment name, a unit of
// six characters, a 40-character product): nothing outside the window, no
// header or value cut. Each window is also saved as a PNG under
// build/pos/telas/ to be looked at.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QLineEdit>
#include <QStyle>
#include <QScrollBar>
#include <QSqlQueryModel>
#include <QTableWidget>
#include <QTest>

#include "pos/data/cart_model.h"
#include "pos/data/data_module.h"
#include "pos/screens/customer_search_form.h"
#include "pos/screens/form_helpers.h"
#include "pos/screens/operator_dialogs.h"
#include "pos/screens/payment_form.h"
#include "pos/screens/product_list_form.h"
#include "pos/screens/quick_customer_form.h"
#include "pos/screens/receivables_form.h"
#include "pos/screens/sales_form.h"
#include "pos/screens/sales_list_form.h"
#include "pos/screens/splash_form.h"
#include "pos/screens/ticket_board.h"
#include "pos/screens/ticket_items.h"
#include "pos/tests/dialog_catcher.h"
#include "pos/tests/layout_check.h"
#include "pos/tests/sale_fixture.h"
#include "test_support/build_paths.h"

namespace pdv::teste {
namespace {

// A 40-character product name, placed in the product row and in both cart items, so that every
// grid showing a product name is measured with the widest name it can hold.
constexpr const char* kProdutoLongo = "REFRIGERANTE DE GUARANA LATA 350ML GELAD";  // 40 characters
// A six-letter unit, used for the product, for each sale item's UN and for the cart items, so that
// every unit column is measured at its widest.
constexpr const char* kUnidadeLonga = "PCTCXA";

// Builds on VendaTest, using its database and Modulo(). SetUp seeds one product, one customer and
// two sales. TearDown fails the test for each dialog that a window opened by itself.
class LayoutDasTelasTest : public VendaTest {
 protected:
  void SetUp() override {
    VendaTest::SetUp();
    // If the base SetUp failed, the database cannot be used, so nothing is inserted.
    if (HasFatalFailure()) return;
    // The catcher is installed before any window is shown. A dialog that a window raises on its
    // own is then answered and recorded for TearDown instead of stopping the test.
    FDialogos = std::make_unique<TCapturaDialogos>();
    // Every size check assumes a 1024 x 768 screen, so the test stops at once if the platform's
    // primary screen is any other size.
    ASSERT_EQ(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, kLarguraTela, kAlturaTela));
    // Product 10 is in group 1. QuadroEItensDaComanda later lists the products of group 1, and
    // every sale and cart item here refers to product 10.
    Modulo().ExecutarSQL("INSERT", "PRODUTO",
                         {"CDPRODUTO", "PRODUTO", "UNIDADE", "CODBARRAS", "NCM", "VLPRECOVENDA", "QTESTOQUE",
                          "ATIVO", "CDGRUPO"},
                         {"10", kProdutoLongo, kUnidadeLonga, "7891234567895", "22021000", "99999.99", "99999",
                          "S", "1"},
                         {});
    // Customer 7 is named by both sales and by the receivables of ContasAReceberEListaDeVendas.
    Modulo().ExecutarSQL("INSERT", "CLIENTES", {"CDCLIENTE", "NOME"}, {"7", "ANA PRAZO"}, {});
    // Sales 41 and 42 have different SITUACAO values, and the sales list is expected to show
    // exactly these two rows.
    Venda(41, "FECHADA");
    Venda(42, "CANCELADA");
    // A sale with its NFC-e: number, file, protocol and key.
    Modulo().ExecutarSQL("UPDATE", "VENDAMANUAL", {"NRO_NFCE", "ARQUIVOXML", "PROTOCOLO", "CHAVENFCE", "EVENTO"},
                         {"999999999", "/var/lib/orvelin/NFE/NFCE/11222333000181/202605/35260511222333000181650010000000421000000428-nfe.xml",
                          "135260000000042", "35260511222333000181650010000000421000000428",
                          "Autorizado o uso da NF-e"},
                         {{"NRVENDA", "41"}});
  }

  // Adds one item of product 10 at the widest price, then the sale header for customer 7. `nr` is
  // used both as the item's CDVENDA and as the header's NRVENDA.
  void Venda(int32_t nr, const std::string& situacao) {
    Modulo().ExecutarSQL("INSERT", "ITENS_VENDA_MANUAL",
                         {"CDVENDA", "CDPRODUTO", "QTDE", "VALORUNITARIO", "VALORTOTAL", "UN"},
                         {std::to_string(nr), "10", "1", "99999.99", "99999.99", kUnidadeLonga}, {});
    Modulo().ExecutarSQL("INSERT", "VENDAMANUAL", {"NRVENDA", "CDCLIENTE", "SITUACAO"},
                         {std::to_string(nr), "7", situacao}, {});
  }

  void TearDown() override {
    // FDialogos is null when SetUp returned early, so the check is skipped then.
    if (FDialogos)
      for (const auto& d : FDialogos->Vistos()) ADD_FAILURE() << "diálogo inesperado: " << d.texto;
    // The catcher is destroyed before the base fixture is torn down.
    FDialogos.reset();
    VendaTest::TearDown();
  }

  // Answers (and reports) any dialog a window opens by itself.
  std::unique_ptr<TCapturaDialogos> FDialogos;

  // The PNG is saved before the check, so it exists even when the layout fails. Each problem
  // becomes a non-fatal failure, so all problems of a window are listed. Widgets named in
  // `rolamParaOLado` may scroll sideways.
  void Verificar(QWidget& janela, const std::string& nome, const std::set<QString>& rolamParaOLado = {}) {
    SalvarTela(janela, nome);
    for (const auto& p : ProblemasDeLayout(janela, rolamParaOLado)) ADD_FAILURE() << nome << ": " << p;
  }
};

TEST_F(LayoutDasTelasTest, TelaDeVendasMaximizadaComOCarrinho) {
  Tfrm_CadVendas tela;
  // The global points at this stack window while the test runs and is cleared at the end, before
  // `tela` is destroyed.
  frm_CadVendas = &tela;
  Maximizar(tela);
  tela.show();
  // The widest unit price and total, then the widest quantity.
  Modulo().InserirItemTemporario(10, kProdutoLongo, kUnidadeLonga, 1, 99999.99);
  // 999 x 100,1 = 99.999,90, so the quantity is at its widest while the total still fits in five
  // integer digits.
  Modulo().InserirItemTemporario(10, kProdutoLongo, kUnidadeLonga, 999, 100.1);
  Modulo().AbrirVendaTemporaria();
  // A maximized window must take the whole 1024-pixel width.
  EXPECT_EQ(tela.geometry().width(), kLarguraTela);
  Verificar(tela, "vendas");
  // The 40-character name is read whole, wrapped in its row; the unit column
  // is no wider than a six-letter unit needs, leaving the rest to the name.
  QTableView& grade = *tela.DBGVendas;
  // Two sides, each of focus-frame margin plus one pixel, are taken from the column width to get
  // the room the text has.
  const int margens = 2 * (grade.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &grade) + 1);
  const QFontMetrics medidas(grade.font());
  // The wrapped name is measured in a box as wide as the text room and 10000 pixels high, so only
  // the height tells how many lines it needs.
  const QRect nome = medidas.boundingRect(
      QRect(0, 0, grade.columnWidth(TCarrinhoModelo::colPRODUTO) - margens, 10000), Qt::TextWordWrap,
      kProdutoLongo);
  EXPECT_LE(nome.width(), grade.columnWidth(TCarrinhoModelo::colPRODUTO) - margens);
  // Lines = (height + leading) / lineSpacing. For example, with a height of 15 and a leading of 1,
  // two lines measure 31 pixels, and (31 + 1) / 16 = 2.
  const int linhas = (nome.height() + medidas.leading()) / medidas.lineSpacing();
  // At least two lines shows the product column wraps the name instead of growing to fit it on one
  // line.
  EXPECT_GE(linhas, 2);
  // Rows 0 and 1 are the two cart items, and each must be tall enough for every wrapped line.
  for (int linha = 0; linha < 2; ++linha) EXPECT_GE(grade.rowHeight(linha), linhas * medidas.height()) << linha;
  // The unit column may be as wide as its header's hint, or as the unit text plus margins and two
  // pixels of slack, whichever is larger, and no wider.
  EXPECT_LE(grade.columnWidth(TCarrinhoModelo::colUN),
            std::max(grade.horizontalHeader()->sectionSizeHint(TCarrinhoModelo::colUN),
                     medidas.horizontalAdvance(kUnidadeLonga) + margens + 2));
  // What "Enviar XML" says while it works, whole in the status bar.
  for (const char* situacao : {"Compactando as NFC-e...", "Enviando ao contador...", "Pasta compactada com sucesso!",
                               "Compactados: 1000000 arquivos"}) {
    // Panel 2 of the status bar carries these messages. Each text is set and checked in turn,
    // ending with the longest counter.
    tela.StatusBar1Painel[2]->setText(QString::fromUtf8(situacao));
    Verificar(tela, "vendas_enviar_xml");
  }
  frm_CadVendas = nullptr;
}

TEST_F(LayoutDasTelasTest, FormaDePagamentoComTodosOsValores) {
  Tfrm_cadforma_pagamento forma;
  forma.ValorTotal = 99999.99;
  forma.NrVenda = 12345;
  forma.show();
  // Column 1 holds each method's amount, filled after show() so that it overwrites whatever the
  // form put there.
  for (int i = 0; i < forma.ListaFormasdePagamento->rowCount(); ++i)
    forma.ListaFormasdePagamento->item(i, 1)->setText("99.999,99");
  Verificar(forma, "forma_pagamento");
}

// Methods a shop added: eight are all whole at 1024 x 768; forty scroll in
// a list that still leaves the window inside the screen.
TEST_F(LayoutDasTelasTest, FormaDePagamentoComAsFormasDaLoja) {
  // With eight methods every row must be whole; with forty the grid must scroll while the window
  // stays on screen.
  for (const int quantas : {8, 40}) {
    SCOPED_TRACE(quantas);
    std::string arquivo = kFormasPadrao;
    // Entries 7 through `quantas` are appended as "n=name" lines ended by \r\n. For 8, entries 7
    // and 8 are added, and the grid is then expected to hold 8 rows.
    for (int i = 7; i <= quantas; ++i) arquivo += std::to_string(i) + "=VALE DA LOJA " + std::to_string(i) + "\r\n";
    GravarArquivo(Pasta() / "FormasPagamento.ini", arquivo);
    // The form is built inside the loop, after the file is written, so each pass reads the file
    // just written.
    Tfrm_cadforma_pagamento forma;
    forma.ValorTotal = 99999.99;
    forma.NrVenda = 12345;
    forma.show();
    QTableWidget& grade = *forma.ListaFormasdePagamento;
    ASSERT_EQ(grade.rowCount(), quantas);
    Verificar(forma, "forma_pagamento_" + std::to_string(quantas));
    // The vertical scroll bar must appear only with forty methods.
    EXPECT_EQ(grade.verticalScrollBar()->isVisible(), quantas > 8);
    EXPECT_LE(forma.frameGeometry().bottom(), kAlturaTela);
    int inteiras = 0;
    // Counts the rows whose amount cell lies wholly inside the viewport. All eight must be whole,
    // and with forty at least eight must be.
    for (int i = 0; i < quantas; ++i)
      if (grade.viewport()->rect().contains(grade.visualRect(grade.model()->index(i, 1)))) ++inteiras;
    if (quantas == 8) EXPECT_EQ(inteiras, 8);
    else EXPECT_GE(inteiras, 8);
    // The last one is reached by scrolling, whole.
    grade.scrollToBottom();
    // Lets the scroll take effect before the last row's rectangle is measured.
    QApplication::processEvents();
    EXPECT_TRUE(grade.viewport()->rect().contains(grade.visualRect(grade.model()->index(quantas - 1, 1))));
  }
}

TEST_F(LayoutDasTelasTest, ListaDeProdutosEBuscaDeClientes) {
  Tfrm_ListaProdutos produtos;
  produtos.show();
  // Enter with an empty description lists every product, so the grid has more than nine rows to
  // lay out.
  QTest::keyClick(produtos.edt_DescricaoProduto, Qt::Key_Return);  // every product
  ASSERT_GT(Modulo().Qry_Produtos->rowCount(), 9);
  Verificar(produtos, "lista_produtos");

  Tfrm_buscar_cliente clientes;
  clientes.show();
  // Typing "A" fills the customer grid before it is checked.
  clientes.edt_NomeCliente->setText("A");
  Verificar(clientes, "busca_clientes");

  Tfrm_cad_cliente cadastro;
  cadastro.show();
  Verificar(cadastro, "cadastro_cliente");
}

TEST_F(LayoutDasTelasTest, ContasAReceberEListaDeVendas) {
  Modulo().ExecutarSQL("INSERT", "CONTAS_RECEBER", {"CDCLIENTE", "CODVENDA", "VALOR_DEVEDOR", "DATA_COMPRA"},
                       {"7", "41", "99999.99", "01.12.2026"}, {});
  Modulo().ExecutarSQL("INSERT", "CONTAS_RECEBER", {"CDCLIENTE", "CODVENDA", "VALOR_DEVEDOR", "DATA_COMPRA"},
                       {"7", "42", "99999.99", "02.12.2026"}, {});
  // The most recent account, the one for sale 42, is paid in full, so the list shows one open
  // account and one paid account.
  Modulo().QuitarConta(Modulo().ConsultaValor("SELECT MAX(CDCONTROLE) FROM CONTAS_RECEBER", {}).toInt(),
                       99999.99);
  Tfrm_ListacontasReceber contas(Modulo());
  // Customer 7's accounts are loaded before the window is shown.
  contas.Abrir(7, "ANA PRAZO");
  contas.show();
  Verificar(contas, "contas_receber");

  Tfrm_lista_vendas vendas(Modulo());
  vendas.show();
  vendas.FiltrarVendas();
  // Sales 41 and 42 from SetUp, one closed and one cancelled.
  ASSERT_EQ(vendas.DBGrid1->model()->rowCount(), 2);
  Verificar(vendas, "lista_vendas", {"DBGrid1"});  // eleven columns, over 2.000 pixels
}

TEST_F(LayoutDasTelasTest, QuadroEItensDaComanda) {
  std::filesystem::create_directories(Pasta() / "Imagens");
  // The board loads its image from the test folder's Imagens, so the file is copied there first.
  std::filesystem::copy_file(orv::teste::PastaBuild() + "/bin/Imagens/img_comanda.png", Pasta() / "Imagens" / "img_comanda.png");
  Modulo().AbrirComanda("C1", "MESA DA JANELA");
  // Ticket C1, with a long table name, gets 99 of product 10.
  Modulo().LancarItemComanda("C1", 10, 99);
  Tfrm_cadcomanda quadro(Modulo());
  // Both windows live on the stack, so they must not be deleted when closed.
  quadro.setAttribute(Qt::WA_DeleteOnClose, false);
  Maximizar(quadro);
  quadro.show();
  Verificar(quadro, "quadro_comandas");

  // The current ticket is set before the items window is built from it.
  Modulo().Estado.ComandaAtual = "C1";
  Tfrm_cadpedidocomanda itens(Modulo(), &quadro);
  itens.setAttribute(Qt::WA_DeleteOnClose, false);
  ASSERT_TRUE(itens.MontarGrupos());
  itens.show();
  // Group 1 is the seeded product's CDGRUPO, so the 40-character name is shown.
  itens.MostrarProdutosDoGrupo(1);
  Verificar(itens, "itens_comanda");
}

TEST_F(LayoutDasTelasTest, Abertura) {
  Tfrm_splash splash;
  splash.show();
  Verificar(splash, "abertura");
}

TEST_F(LayoutDasTelasTest, DialogosDeMensagemEDePreco) {
  std::vector<std::string> problemas;
  // Checks the message box, then presses OK to close it.
  auto verificarEFechar = [&](QWidget* dialogo) {
    Verificar(*dialogo, "mensagem");
    TCapturaDialogos::Clicar("OK")(dialogo);
  };
  // The fixture's catcher is removed while the scoped catchers below answer the two messages, and
  // it is installed again before the price dialog.
  FDialogos.reset();
  {
    // The catcher lives only for this block, and its single step handles the dialog shown inside
    // it.
    TCapturaDialogos dialogos(std::vector<TCapturaDialogos::Passo>{verificarEFechar});
    TOperadorQt().MostrarMensagem("Atenção", "Não existe nenhum ítem informado nesta  venda");
  }
  {
    // A failure of the NFC-e road: what happened, what to do, then the detail.
    TCapturaDialogos dialogos(std::vector<TCapturaDialogos::Passo>{[&](QWidget* dialogo) {
      Verificar(*dialogo, "mensagem_longa");
      TCapturaDialogos::Clicar("OK")(dialogo);
    }});
    TOperadorQt().MostrarMensagem(
        "Erro: ",
        "Não foi possível falar com a SEFAZ (conexão recusada). A venda foi gravada; emita a NFC-e depois pela "
        "lista de vendas, em \"Gerar NFC-e da venda\".\n\nDetalhe técnico: Erro Interno: 7\nErro HTTP: 0\nURL: "
        "https://homologacao.nfce.fazenda.sp.gov.br/ws/NFeAutorizacao4.asmx\nChave: "
        "35260511222333000181650010000000421000000428");
  }
  FDialogos = std::make_unique<TCapturaDialogos>();
  // The price dialog starts holding "49,90".
  TFormCorrigirPreco preco("49,90", nullptr);
  preco.show();
  Verificar(preco, "corrigir_preco");
}

}  // namespace
}  // namespace pdv::teste
