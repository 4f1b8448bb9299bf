// Whole sales through the real screens against a real database: items typed
// on the sales screen, F5, amounts typed in the payment form, its F10, the
// confirmation; and a sale of an order ticket from the board to the closing.
#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include "pos/screens/payment_form.h"
#include "pos/screens/ticket_board.h"
#include "pos/screens/ticket_items.h"
#include "pos/tests/dialog_catcher.h"
#include "pos/tests/sale_fixture.h"
#include "pos/tests/sale_screens_fixture.h"
#include "pos/tests/sales_screen_fixture.h"

namespace pdv::teste {
namespace {

TEST_F(VendaPelasTelasTest, VendaComDuasFormasETroco) {
  DigitarItens();
  const double estoque = Numero("SELECT SUM(QTESTOQUE) FROM PRODUTO");
  const auto vistos = Fechar({Pagar({{fDinheiro, "20"}, {fPix, "5"}}), Responder("&Sim"), SemCupom()});
  ASSERT_GE(vistos.size(), 2u);
  EXPECT_EQ(std::vector<std::string>(vistos.begin(), vistos.begin() + 2),
            (std::vector<std::string>{"Forma de Pagamento", "Confirma essa venda ?"}));
  for (const auto& v : vistos) EXPECT_EQ(v.find("falha"), std::string::npos) << v;

  // sales/items/payments/receivables/cart/tickets/reservations, then the stock
  const std::string retrato = Retrato();
  EXPECT_EQ(retrato.substr(0, retrato.rfind('/')), "1/2/2/0/0/0/0");
  EXPECT_DOUBLE_EQ(Numero("SELECT SUM(QTESTOQUE) FROM PRODUTO"), estoque - 3);
  EXPECT_EQ(Texto("SELECT NRVENDA || ':' || SITUACAO || ':' || CDCLIENTE || ':' || TROCO || ':' || TOTALDAVENDA"
                  " FROM VENDAMANUAL"),
            "1:FECHADA:0:7.00:18.0000");
  EXPECT_EQ(Texto("SELECT LIST(CDVENDA || '|' || CDPRODUTO || '|' || QTDE || '|' || VALORUNITARIO || '|' ||"
                  " VALORTOTAL, ';') FROM (SELECT * FROM ITENS_VENDA_MANUAL ORDER BY CDCONTROLE)"),
            "1|1|2.0000|6.5000|13.0000;1|6|1.0000|5.0000|5.0000");
  EXPECT_EQ(Texto("SELECT LIST(NRVENDA || '|' || FORMAPAGAMENTO || '|' || VALOR, ';') FROM"
                  " (SELECT * FROM FORMA_PAGAMENTO_NA_VENDA ORDER BY CDCONTROLE)"),
            "1|DINHEIRO|20.00;1|PIX|5.00");
  EXPECT_EQ(ContarLinhas(Modulo(), "ESTOQUE_ATUALIZADO", "NRVENDA = 1"), 1);
  EXPECT_DOUBLE_EQ(Numero("SELECT QTESTOQUE FROM PRODUTO WHERE CDPRODUTO = 1"), 118);
  EXPECT_DOUBLE_EQ(Numero("SELECT QTESTOQUE FROM PRODUTO WHERE CDPRODUTO = 6"), 499);

  // The screen is ready for the next sale.
  EXPECT_EQ(Tela().NrVenda, 1);
  EXPECT_EQ(Total(), "0,00");
  EXPECT_EQ(Tela().edt_Cliente->text().toStdString(), "CONSUMIDOR FINAL");
  EXPECT_EQ(Tela().DBGVendas->model()->rowCount(), 0);
}

TEST_F(VendaPelasTelasTest, NaoNaConfirmacaoNaoDeixaNada) {
  DigitarItens();
  const std::string antes = Retrato();
  const auto vistos = Fechar({Pagar({{fDinheiro, "20"}}), Responder("Não")});
  EXPECT_EQ(vistos, (std::vector<std::string>{"Forma de Pagamento", "Confirma essa venda ?"}));
  // Only the cart goes, as the new-sale reset of F10 does.
  std::string esperado = antes;
  esperado.replace(esperado.find("/2/0/0/"), 7, "/0/0/0/");
  EXPECT_EQ(Retrato(), esperado);
  EXPECT_EQ(Total(), "0,00");
}

TEST_F(VendaPelasTelasTest, EscNoPagamentoEDepoisNaoNaoDeixaNada) {
  DigitarItens();
  auto esc = [](QWidget* w) { QMetaObject::invokeMethod(w, "reject", Qt::QueuedConnection); };
  const auto vistos = Fechar({esc, TCapturaDialogos::Clicar("Não")});
  EXPECT_EQ(vistos, (std::vector<std::string>{"Forma de Pagamento", "Confirma essa venda ?"}));
  EXPECT_EQ(ContarLinhas(Modulo(), "VENDAMANUAL") + ContarLinhas(Modulo(), "FORMA_PAGAMENTO_NA_VENDA") +
                ContarLinhas(Modulo(), "NUMERO_VENDA_RESERVADO"),
            0);
}

TEST_F(VendaPelasTelasTest, FalhaNoMeioDoFechamentoNaoDeixaNadaEOCarrinhoFica) {
  DigitarItens();
  ExecutarNoBanco(Modulo(), kEstoqueQuebrado);
  const std::string antes = Retrato();
  const auto carrinho = Carrinho();
  const auto vistos = Fechar({Pagar({{fDinheiro, "20"}}), Responder("&Sim")});
  ASSERT_EQ(vistos.size(), 3u);
  EXPECT_EQ(vistos[2].rfind("Ocorreu uma falha : ", 0), 0u) << vistos[2];
  EXPECT_EQ(Retrato(), antes);
  EXPECT_EQ(Carrinho(), carrinho);
  EXPECT_EQ(Total(), "18,00");
  EXPECT_EQ(Tela().DBGVendas->model()->rowCount(), 2);
  // Mended, the same cart closes.
  ExecutarNoBanco(Modulo(), "ALTER PROCEDURE ATUALIZAR_ESTOQUE (CDVENDA INTEGER) AS BEGIN END");
  Fechar({Pagar({{fDinheiro, "20"}}), Responder("&Sim")});
  EXPECT_EQ(ContarLinhas(Modulo(), "ITENS_VENDA_MANUAL", "CDVENDA = 1"), 2);
}

TEST_F(VendaPelasTelasTest, TeclaSoltaSemTerSidoPressionadaNaTelaNaoAge) {
  DigitarItens();
  QTest::keyRelease(Tela().edt_Produto, Qt::Key_F10);
  EXPECT_EQ(Carrinho().size(), 2u);
  Tecla(Tela().edt_Produto, Qt::Key_F10);  // pressed and released here: a new sale
  EXPECT_TRUE(Carrinho().empty());
}

// Items added to a ticket on the board, the ticket loaded into the sale by
// its "C" and number, sold through the closing, and gone from the board.
TEST_F(VendaPelasTelasTest, ComandaDoQuadroAteOFechamento) {
  std::filesystem::create_directories(Pasta() / "Imagens");
  QImage figura(16, 16, QImage::Format_RGB32);
  figura.fill(Qt::white);
  ASSERT_TRUE(figura.save(QString::fromStdString((Pasta() / "Imagens" / "img_comanda.png").string())));

  // The board as the ticket picture opens it, shown here without its modal loop.
  auto quadro = std::make_unique<Tfrm_cadcomanda>(Modulo());
  quadro->setAttribute(Qt::WA_DeleteOnClose, false);
  quadro->show();
  auto* imagem = quadro->findChild<QLabel*>("C5");
  ASSERT_NE(imagem, nullptr);
  OperadorDoTeste().Roteiro({Pergunta("Atenção", "Deseja abrir a comanda?", true),
                             teste::Digitar("Digite o Apelido", "Informe o apelido para a comanda:", "mesa 5")});
  quadro->ClicarComanda(imagem);  // opens the ticket
  quadro->ClicarComanda(imagem);  // opens its items window
  auto* itens = quadro->findChild<Tfrm_cadpedidocomanda*>();
  ASSERT_NE(itens, nullptr);
  for (const auto& [produto, quantidade] : std::vector<std::pair<int32_t, std::string>>{{1, "2"}, {6, "1"}}) {
    OperadorDoTeste().Roteiro({teste::Digitar("Quantidade", "Informe a quantidade", quantidade)});
    itens->LancarItem(produto);
  }
  quadro.reset();
  ASSERT_EQ(Texto("SELECT LIST(CDCOMANDA || '|' || CDPRODUTO || '|' || QTDE, ';') FROM"
                  " (SELECT * FROM ITEM_COMANDA ORDER BY CDCONTROLE)"),
            "C5|1|2.0000;C5|6|1.0000");

  Digitar("C5");
  EXPECT_EQ(Carrinho().size(), 2u);
  EXPECT_EQ(Total(), "18,00");
  Fechar({Pagar({{fDinheiro, "18"}}), Responder("&Sim"), SemCupom()});
  EXPECT_EQ(Texto("SELECT LIST(CDPRODUTO || '|' || QTDE, ';') FROM"
                  " (SELECT * FROM ITENS_VENDA_MANUAL WHERE CDVENDA = 1 ORDER BY CDCONTROLE)"),
            "1|2.0000;6|1.0000");
  EXPECT_EQ(ContarLinhas(Modulo(), "COMANDA"), 0);
  EXPECT_EQ(ContarLinhas(Modulo(), "ITEM_COMANDA"), 0);

  // The board shows the ticket closed again.
  quadro = std::make_unique<Tfrm_cadcomanda>(Modulo());
  quadro->setAttribute(Qt::WA_DeleteOnClose, false);
  quadro->show();
  auto* rotulo = quadro->findChild<QLabel*>("L5");
  ASSERT_NE(rotulo, nullptr);
  const bool rotuloVisivel = !rotulo->isHidden();
  EXPECT_FALSE(rotuloVisivel);
}

}  // namespace
}  // namespace pdv::teste
