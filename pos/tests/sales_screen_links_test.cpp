// The forms the sales screen opens: the sales list (F3 and its button), the
// order-ticket board (the ticket picture) and, through the customer search,
// the customer's receivables.
#include <gtest/gtest.h>

#include <QImage>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

#include "pos/screens/customer_search_form.h"
#include "pos/screens/receivables_form.h"
#include "pos/screens/sales_list_form.h"
#include "pos/screens/ticket_board.h"
#include "pos/tests/dialog_catcher.h"
#include "pos/tests/sales_screen_fixture.h"

namespace pdv::teste {
namespace {

// The form a step met (which one, and whether maximised) before closing it.
struct TFormaVista {
  // The class name TipoDaForma reported for the form, and whether the form was maximised when the
  // step met it.
  std::string tipo;
  bool maximizada;
  // Defaulted equality lets EXPECT_EQ compare whole vectors of seen forms, so a missing form, an
  // extra form or a different form fails in one check.
  bool operator==(const TFormaVista&) const = default;
};
// Lets gtest print a differing TFormaVista: the type name, with " maximizada" appended only when
// the form was maximised, e.g. "Tfrm_cadcomanda maximizada".
std::ostream& operator<<(std::ostream& s, const TFormaVista& f) {
  return s << f.tipo << (f.maximizada ? " maximizada" : "");
}

// Tests the three expected forms with dynamic_cast, so a subclass of one still reports that form's
// name. Any other widget reports its meta-object class name, so an unexpected dialog shows up by
// name in a failing comparison.
std::string TipoDaForma(QWidget* w) {
  if (dynamic_cast<Tfrm_lista_vendas*>(w)) return "Tfrm_lista_vendas";
  if (dynamic_cast<Tfrm_cadcomanda*>(w)) return "Tfrm_cadcomanda";
  if (dynamic_cast<Tfrm_ListacontasReceber*>(w)) return "Tfrm_ListacontasReceber";
  return w->metaObject()->className();
}

// The lambda captures the vector by reference, so the vector must outlive the TCapturaDialogos
// that holds the step.
TCapturaDialogos::Passo AnotarEFechar(std::vector<TFormaVista>& vistas) {
  return [&vistas](QWidget* w) {
    vistas.push_back({TipoDaForma(w), w->isMaximized()});
    TCapturaDialogos::Fechar(w);
  };
}

class LigacoesDaTelaTest : public TelaDeVendasTest {
 protected:
  void SetUp() override {
    TelaDeVendasTest::SetUp();
    // If the base SetUp failed fatally, nothing is written into the test folder.
    if (HasFatalFailure()) return;
    // The board draws its tiles from the program's picture.
    std::filesystem::create_directories(Pasta() / "Imagens");
    // A plain white square; the tests check only which form opens, not what the tiles show.
    QImage figura(16, 16, QImage::Format_RGB32);
    figura.fill(Qt::white);
    ASSERT_TRUE(figura.save(QString::fromStdString((Pasta() / "Imagens" / "img_comanda.png").string())));
  }
};

// One case per trigger: nome becomes the test instance's name, acionar fires the trigger on the
// sales screen, and forma is the only form expected to open.
struct CasoLigacao {
  const char* nome;
  void (*acionar)(Tfrm_CadVendas&);
  TFormaVista forma;
};
const CasoLigacao kLigacoes[] = {
    {"F3ListaAsVendas", [](Tfrm_CadVendas& t) { QTest::keyClick(t.edt_Produto, Qt::Key_F3); },
     {"Tfrm_lista_vendas", false}},
    {"BotaoVendasListaAsVendas", [](Tfrm_CadVendas& t) { t.btn_listarvendas->click(); },
     {"Tfrm_lista_vendas", false}},
    {"FiguraAbreOQuadroDeComandas", [](Tfrm_CadVendas& t) { t.img_comandas->click(); },
     {"Tfrm_cadcomanda", true}},
};

class LigacaoTest : public LigacoesDaTelaTest, public ::testing::WithParamInterface<CasoLigacao> {};

// An item is put in the cart first, so the test can check that opening the form leaves the sale
// being typed intact.
TEST_P(LigacaoTest, AbreAFormaModal) {
  Digitar("1");
  std::vector<TFormaVista> vistas;
  {
    // The catcher sits in its own block, so it is gone before the results are checked. With a
    // single step, a second dialog is not noted and closed by this step.
    TCapturaDialogos dialogos(std::vector<TCapturaDialogos::Passo>{AnotarEFechar(vistas)});
    GetParam().acionar(Tela());
  }
  EXPECT_EQ(vistas, std::vector<TFormaVista>{GetParam().forma});
  EXPECT_EQ(Carrinho().size(), 1u);  // the sale being typed stays
}
// Instances are named after the case, e.g. Casos/LigacaoTest.AbreAFormaModal/F3ListaAsVendas.
INSTANTIATE_TEST_SUITE_P(Casos, LigacaoTest, ::testing::ValuesIn(kLigacoes),
                         [](const auto& i) { return std::string(i.param.nome); });

TEST_F(LigacoesDaTelaTest, VerificarContasAbreAsContasDoCliente) {
  // Customer 7 owes one receivable, so the search has a row whose accounts can be opened.
  Modulo().ExecutarSQL("INSERT", "CLIENTES", {"CDCLIENTE", "NOME"}, {"7", "ANA PRAZO"}, {});
  Modulo().ExecutarSQL("INSERT", "CONTAS_RECEBER", {"CDCLIENTE", "CODVENDA", "VALOR_DEVIDO", "DATA_COMPRA"},
                       {"7", "1", "50.30", "01.12.2026"}, {});
  bool contasVisivel = false;
  std::string cabecalho;
  std::vector<TFormaVista> vistas;
  // The steps run in the order the dialogs appear: the search, then the receivables it opens, then
  // the search again, which is closed with Esc.
  TCapturaDialogos dialogos(std::vector<TCapturaDialogos::Passo>{
      [&contasVisivel](QWidget* w) {
        auto& busca = dynamic_cast<Tfrm_buscar_cliente&>(*w);
        busca.edt_NomeCliente->setText("ANA");
        busca.dbg_Clientes->setCurrentIndex(busca.dbg_Clientes->model()->index(0, 0));
        // Records whether "Verificar contas" is shown once a row is current. BuscaClienteTest
        // checks that the button is hidden when no row has been chosen.
        contasVisivel = !busca.btn_contas->isHidden();
        TCapturaDialogos::Clicar("Verificar contas")(w);
      },
      [&](QWidget* w) {
        // Only the receivables form has a header to read. Any other form is still noted, which
        // makes the vistas comparison fail.
        if (auto* contas = dynamic_cast<Tfrm_ListacontasReceber*>(w))
          cabecalho = contas->pn_Cliente->text().toStdString();
        AnotarEFechar(vistas)(w);
      },
      [](QWidget* busca) { QTest::keyClick(busca, Qt::Key_Escape); }});
  Tecla(Tela().edt_Produto, Qt::Key_F8);
  EXPECT_TRUE(contasVisivel);
  EXPECT_EQ(vistas, (std::vector<TFormaVista>{{"Tfrm_ListacontasReceber", false}}));
  EXPECT_EQ(cabecalho, "ANA PRAZO");
  // Esc after the receivables keeps their customer as the chosen one.
  EXPECT_EQ(Modulo().Estado.CodigoCliente, 7);
  EXPECT_EQ(Tela().edt_Cliente->text().toStdString(), "ANA PRAZO");
}

}  // namespace
}  // namespace pdv::teste
