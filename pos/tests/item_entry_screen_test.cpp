// The product entry typed into the real sales screen: what the box, the
// grid and the total show after an entry, and the product list's road.
// The rules themselves are tested in pos/sale/tests.
#include <gtest/gtest.h>

#include "pos/tests/dialog_catcher.h"
#include "pos/tests/sales_screen_fixture.h"

namespace pdv::teste {
namespace {

// One case of the table: `nome` names the test, `entrada` is typed into the box, `carrinho` is the
// cart expected after it, `mensagem` the warning expected (empty when none) and `caixaDepois` what
// the box keeps.
struct CasoTela {
  const char* nome;
  std::string entrada;
  std::vector<TLinhaCarrinho> carrinho;
  std::string mensagem, caixaDepois;
};
// Cart lines read as product, quantity, unit price, line total. For example, "3*2" is 3 of product
// 2 at 3, giving 9, and "0,5*ARROZ" takes a comma decimal, so 0.5 × 27.9 = 13.95.
const CasoTela kCasosTela[] = {
    {"CodigoLimpaACaixa", "3*2", {{2, 3, 3, 9}}, "", ""},
    {"DescricaoAdicionadaLimpaACaixa", "0,5*ARROZ", {{7, 0.5, 27.9, 13.95}}, "", ""},
    {"DescricaoDeDoisProdutosFicaNaCaixa", "A", {}, "", "A"},
    {"QuantidadeInvalidaDeixaACaixa", "X*1", {}, "Quantidade informada está inválida", "X*1"},
};
class EntradaNaTelaTest : public TelaDeVendasTest, public ::testing::WithParamInterface<CasoTela> {};
TEST_P(EntradaNaTelaTest, CaixaGradeETotal) {
  const CasoTela& caso = GetParam();
  // The warning dialog is scripted only for the case that expects one, so the other cases run with
  // no dialog answered.
  if (!caso.mensagem.empty()) OperadorDoTeste().Roteiro({Mensagem("Atenção", caso.mensagem)});
  Digitar(caso.entrada);
  EXPECT_EQ(Carrinho(), caso.carrinho);
  EXPECT_EQ(Entrada(), caso.caixaDepois);
  // The expected total is the sum of the line totals, formatted as the screen shows it; 6.5 + 9
  // shows "15,50" as below.
  double total = 0;
  for (const auto& l : caso.carrinho) total += l.VALORTOTAL;
  EXPECT_EQ(Total(), FormatarValorParaTeste(total));
  EXPECT_EQ(Tela().DBGVendas->model()->rowCount(), static_cast<int>(caso.carrinho.size()));
}
// Each instance is named by `nome`, so a failure points at its case.
INSTANTIATE_TEST_SUITE_P(Casos, EntradaNaTelaTest, ::testing::ValuesIn(kCasosTela),
                         [](const auto& i) { return std::string(i.param.nome); });

class EntradaPelaTelaTest : public TelaDeVendasTest {};

TEST_F(EntradaPelaTelaTest, ItensSeSomamNoTotal) {
  Digitar("1");
  Digitar("3*2");
  // A bare code adds quantity 1, so "1" adds 6.5 and "3*2" adds 9, which makes 15.50.
  EXPECT_EQ(Carrinho(), (std::vector<TLinhaCarrinho>{{1, 1, 6.5, 6.5}, {2, 3, 3, 9}}));
  EXPECT_EQ(Total(), "15,50");
  EXPECT_EQ(Tela().pn_ncm->text().toStdString(), "NCM : 22011000");
}

TEST_F(EntradaPelaTelaTest, ComandaCarregaSeusItens) {
  Sql("INSERT INTO COMANDA (NRCOMANDA, APELIDO) VALUES ('C12', 'MESA 12')");
  Sql("INSERT INTO ITEM_COMANDA (CDCOMANDA, CDPRODUTO, QTDE) VALUES ('C12', 6, 2)");
  Sql("INSERT INTO ITEM_COMANDA (CDCOMANDA, CDPRODUTO, QTDE) VALUES ('C12', 4, 1)");
  // Typing the comanda's number puts its items in the cart in the order they were inserted, and
  // the box keeps "C12".
  Digitar("C12");
  EXPECT_EQ(Carrinho(), (std::vector<TLinhaCarrinho>{{6, 2, 5, 10}, {4, 1, 18.9, 18.9}}));
  EXPECT_EQ(Entrada(), "C12");
  EXPECT_EQ(Tela().DBGVendas->model()->rowCount(), 2);
}

// Acts on the product list: types `texto`, Enter, then Enter in the grid.
TCapturaDialogos::Passo EscolherNaLista(const std::string& texto) {
  // The step receives the open list. It fills the description filter, searches with Enter, then
  // picks the grid's current row with Enter.
  return [texto](QWidget* lista) {
    auto* edt = lista->findChild<QLineEdit*>("edt_DescricaoProduto");
    edt->setText(QString::fromStdString(texto));
    QTest::keyClick(edt, Qt::Key_Return);
    QTest::keyClick(lista->findChild<QWidget*>("dbg_produtos"), Qt::Key_Return);
  };
}

TEST_F(EntradaPelaTelaTest, EntradaVaziaEscolheNaListaPelaDescricao) {
  TCapturaDialogos dialogos(std::vector<TCapturaDialogos::Passo>{EscolherNaLista("ARR")});
  // An empty entry opens the list. The chosen product is added with quantity 1 and becomes the
  // current product.
  Digitar("");
  EXPECT_EQ(Carrinho(), (std::vector<TLinhaCarrinho>{{7, 1, 27.9, 27.9}}));
  EXPECT_EQ(Modulo().Estado.CodigoProdutoAtual, 7);
  EXPECT_EQ(Entrada(), "");
  EXPECT_EQ(Total(), "27,90");
}

TEST_F(EntradaPelaTelaTest, ListaPeloCodigoDeBarras) {
  TCapturaDialogos dialogos(std::vector<TCapturaDialogos::Passo>{EscolherNaLista("7896004400013")});
  Digitar("");
  EXPECT_EQ(Carrinho(), (std::vector<TLinhaCarrinho>{{2, 1, 3, 3}}));
}

TEST_F(EntradaPelaTelaTest, ListaFechadaSemEscolhaNaoAdiciona) {
  // Escape closes the list with no choice, so the earlier current product stays and nothing is
  // added.
  Modulo().Estado.CodigoProdutoAtual = 7;  // chosen in an earlier opening
  TCapturaDialogos dialogos(std::vector<TCapturaDialogos::Passo>{
      [](QWidget* lista) { QTest::keyClick(lista, Qt::Key_Escape); }});
  Digitar("");
  EXPECT_TRUE(Carrinho().empty());
  EXPECT_EQ(Modulo().Estado.CodigoProdutoAtual, 7);
}

}  // namespace
}  // namespace pdv::teste
