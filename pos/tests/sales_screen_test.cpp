// The sales screen itself: its show handler, the new-sale resets, the
// function keys, the grid's edits and deletions, the customer search, the
// quick customer registration, the splash and the shutdown.
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QLabel>
#include <QSqlQueryModel>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <functional>

#include "pos/data/cart_model.h"
#include "pos/screens/customer_search_form.h"
#include "pos/screens/product_list_form.h"
#include "pos/screens/quick_customer_form.h"
#include "pos/screens/splash_form.h"
#include "pos/tests/dialog_catcher.h"
#include "pos/tests/sales_screen_fixture.h"

namespace pdv::teste {
namespace {

// Adds to the sales screen fixture the helpers these tests use to reopen the screen and to edit
// the cart grid's cells.
class TelaTest : public TelaDeVendasTest {
 protected:
  // Reopens the screen so that its show handler reads the parameters again.
  void Reabrir() {
    // Hiding and then showing runs the show handler again, so a value changed with Parametro is
    // read anew.
    Tela().hide();
    Tela().show();
  }
  QModelIndex Celula(int linha, int coluna) { return Tela().DBGVendas->model()->index(linha, coluna); }
  // Types `texto` into the grid's cell and presses Enter in the editor.
  void EditarCelula(int linha, int coluna, const std::string& texto) {
    // Focus, then current index, then edit: this opens the cell's editor. The editor is found by
    // its object name among the grid's children. A failed ASSERT only returns from this helper,
    // and the test then goes on.
    Tela().DBGVendas->setFocus();
    Tela().DBGVendas->setCurrentIndex(Celula(linha, coluna));
    Tela().DBGVendas->edit(Celula(linha, coluna));
    auto* editor = Tela().DBGVendas->findChild<QLineEdit*>("edt_Celula");
    ASSERT_NE(editor, nullptr);
    editor->setText(QString::fromStdString(texto));
    QTest::keyClick(editor, Qt::Key_Return);
  }
  // Opens the editor and types into it without pressing Enter, leaving the edit pending. It
  // returns nullptr when no editor appears, for the caller to assert.
  QLineEdit* AbrirEditor(int linha, int coluna, const std::string& texto) {
    Tela().DBGVendas->setCurrentIndex(Celula(linha, coluna));
    Tela().DBGVendas->edit(Celula(linha, coluna));
    auto* editor = Tela().DBGVendas->findChild<QLineEdit*>("edt_Celula");
    if (editor) editor->setText(QString::fromStdString(texto));
    return editor;
  }
};

// With AMBIENTE_NFCE as the test database holds it, the status bar shows the homologation
// environment.
TEST_F(TelaTest, MostraOEmitenteOAmbienteEOBanco) {
  EXPECT_EQ(Tela().lbl_empresa->text().toStdString(), "LANCHONETE DEMONSTRACAO LTDA");
  EXPECT_EQ(Tela().lbl_endereco->text().toStdString(), "PRACA DA SE, 100");
  EXPECT_EQ(Tela().StatusBar1Painel[0]->text().toStdString(), Modulo().Conexao.DatabaseName);
  EXPECT_EQ(Tela().StatusBar1Painel[1]->text().toStdString(), "Ambiente de Homologação");
  EXPECT_EQ(Total(), "0,00");
  EXPECT_EQ(Tela().edt_Cliente->text().toStdString(), "CONSUMIDOR FINAL");
}

struct CasoAmbiente { const char* nome; std::string valor, texto; };
// Only "1" gives production. "2", empty and any other value all show homologation.
const CasoAmbiente kCasosAmbiente[] = {{"Producao", "1", "Ambiente de Produção"},
                                       {"Homologacao", "2", "Ambiente de Homologação"},
                                       {"Vazio", "", "Ambiente de Homologação"},
                                       {"Outro", "X", "Ambiente de Homologação"}};
class AmbienteTest : public TelaTest, public ::testing::WithParamInterface<CasoAmbiente> {};
TEST_P(AmbienteTest, BarraDeStatus) {
  Parametro("AMBIENTE_NFCE", GetParam().valor);
  Reabrir();
  EXPECT_EQ(Tela().StatusBar1Painel[1]->text().toStdString(), GetParam().texto);
}
INSTANTIATE_TEST_SUITE_P(Casos, AmbienteTest, ::testing::ValuesIn(kCasosAmbiente),
                         [](const auto& i) { return std::string(i.param.nome); });

// porcento is the expected grid width, as a percentage of the screen width.
struct CasoComandas { const char* nome; std::string valor; bool mostra; int porcento; };
const CasoComandas kCasosComandas[] = {{"Sim", "S", true, 75}, {"Nao", "N", false, 100},
                                       {"Vazio", "", false, 100}};
class UsaComandaTest : public TelaTest, public ::testing::WithParamInterface<CasoComandas> {};
TEST_P(UsaComandaTest, LarguraDaGradeEFiguraDasComandas) {
  Parametro("USACOMANDA", GetParam().valor);
  Reabrir();
  EXPECT_EQ(!Tela().pn_opcoes->isHidden(), GetParam().mostra);
  const int tela = Tela().screen()->geometry().width();
  // Divides before multiplying, as integers. For example, a screen 1920 wide gives 1920/100 = 19,
  // then 19*75 = 1425, not 1440.
  EXPECT_EQ(Tela().gb_da_Grid->width(), tela / 100 * GetParam().porcento);
}
INSTANTIATE_TEST_SUITE_P(Casos, UsaComandaTest, ::testing::ValuesIn(kCasosComandas),
                         [](const auto& i) { return std::string(i.param.nome); });

// Both resets forget the last sale's customer, consumer name and CPF; only
// F10 forgets the loaded ticket. A search closed by Esc afterwards shows the
// final consumer, not the last sale's customer.
TEST_F(TelaTest, NovaVendaEsqueceClienteEConsumidor) {
  // reset starts a new sale. comanda is the loaded ticket expected afterwards: F10 clears it to
  // "", while the button keeps "C12".
  struct Caso {
    const char* nome;
    std::function<void()> reset;
    std::string comanda;
  };
  for (const Caso& c : {Caso{"F10", [this] { Tecla(Tela().edt_Produto, Qt::Key_F10); }, ""},
                        Caso{"botao", [this] { Tela().btn_fechar->click(); }, "C12"}}) {
    SCOPED_TRACE(c.nome);
    Digitar("1");
    // The customer and ticket are set straight in the module state, as a finished search or a
    // loaded ticket would leave them.
    Modulo().Estado.CodigoCliente = 1;
    Tela().edt_Cliente->setText("MARIA DA SILVA");
    Tela().edt_Nome_do_consumidor->setText("JOAO");
    Tela().edt_cpf->setText("52998224725");
    Modulo().Estado.ComandaCarregada = "C12";
    c.reset();
    EXPECT_TRUE(Carrinho().empty());
    EXPECT_EQ(Total(), "0,00");
    EXPECT_EQ(Tela().pn_ncm->text(), "");
    EXPECT_EQ(Modulo().Estado.CodigoCliente, 0);
    EXPECT_EQ(Tela().edt_Cliente->text().toStdString(), "CONSUMIDOR FINAL");
    EXPECT_EQ(Tela().edt_Nome_do_consumidor->text(), "");
    EXPECT_EQ(Tela().edt_cpf->text(), "");
    EXPECT_EQ(Modulo().Estado.ComandaCarregada, c.comanda);
    // A new catcher for each case closes that case's search with Esc. The check after it shows
    // that Esc falls back to the final consumer.
    TCapturaDialogos dialogos(std::vector<TCapturaDialogos::Passo>{
        [](QWidget* busca) { QTest::keyClick(busca, Qt::Key_Escape); }});
    Tecla(Tela().edt_Produto, Qt::Key_F8);
    EXPECT_EQ(Tela().edt_Cliente->text().toStdString(), "CONSUMIDOR FINAL");
  }
}

TEST_F(TelaTest, FinalizarSemItens) {
  // F5 and then the button each show their own message, in that order. The first text has two
  // spaces, exactly as the screen shows it.
  OperadorDoTeste().Roteiro({Mensagem("Atenção", "Não existe nenhum ítem informado nesta  venda"),
                             Mensagem("Atenção", "Você não informou nenhum ítem nessa venda!")});
  Tecla(Tela().edt_Produto, Qt::Key_F5);
  Tela().btn_finalizar->click();
}

// The CPF goes into the NFC-e: F5 refuses a wrong one as the button does,
// before the payment form opens.
TEST_F(TelaTest, F5EBotaoFinalizarRecusamCPFInvalido) {
  Digitar("1");
  Tela().edt_cpf->setText("52998224724");
  // Every window closed as it opens: the messages, or the payment form had it opened.
  const TCapturaDialogos::Passo fechar = [](QWidget* w) {
    QMetaObject::invokeMethod(w, "reject", Qt::QueuedConnection);
  };
  // Eight steps leave room to spare. Only four windows are expected here: two refusal messages for
  // F5 and two for the button.
  TCapturaDialogos janelas(std::vector<TCapturaDialogos::Passo>(8, fechar));
  Tecla(Tela().edt_Produto, Qt::Key_F5);
  Tela().btn_finalizar->click();
  const std::vector<std::string> recusa = {"C.P.F Inválido, corrija no cadastro do cliente!",
                                           "CPF informado não é válido!"};
  std::vector<std::string> duasVezes = recusa;
  duasVezes.insert(duasVezes.end(), recusa.begin(), recusa.end());
  // The same two texts, in the same order, for F5 and for the button.
  EXPECT_EQ(janelas.Textos(), duasVezes);
  EXPECT_EQ(Carrinho().size(), 1u);
  // Neither a reserved number nor a saved sale: the refusal comes before anything is written.
  EXPECT_EQ(ContarLinhas(Modulo(), "NUMERO_VENDA_RESERVADO") + ContarLinhas(Modulo(), "VENDAMANUAL"), 0);
}

TEST_F(TelaTest, EnviarXmlSemNotasNaoMexeNaVenda) {
  Digitar("1");
  // An empty period, and no notes under the issuer yet.
  OperadorDoTeste().Roteiro({teste::Digitar("Informe o ano e mes: AAAAMM", "Ano", "")});
  Tela().btn_enviar_xml->click();
  EXPECT_EQ(Carrinho().size(), 1u);
}

TEST_F(TelaTest, CorrigirAQuantidadeNaGrade) {
  Digitar("1");
  EditarCelula(0, TCarrinhoModelo::colQTDE, "3");
  // Quantity 3 at 6,50 gives 19,50 for the row and the total.
  EXPECT_EQ(Carrinho(), (std::vector<TLinhaCarrinho>{{1, 3, 6.5, 19.5}}));
  EXPECT_EQ(Total(), "19,50");
  // After the quantity, the current cell moves to the unit price. After the price, it moves to the
  // product code, as the next test shows.
  EXPECT_EQ(Tela().DBGVendas->currentIndex().column(), TCarrinhoModelo::colVALORUNITARIO);
  EXPECT_EQ(Celula(0, TCarrinhoModelo::colVALORTOTAL).data().toString().toStdString(), "19,50");
}

TEST_F(TelaTest, CorrigirOPrecoNaGrade) {
  Digitar("1");
  // Brazilian format, with a dot for thousands and a comma for decimals: "1.234,5" is read as
  // 1234.5.
  EditarCelula(0, TCarrinhoModelo::colVALORUNITARIO, "1.234,5");
  EXPECT_EQ(Carrinho(), (std::vector<TLinhaCarrinho>{{1, 1, 1234.5, 1234.5}}));
  EXPECT_EQ(Total(), "1.234,50");
  EXPECT_EQ(Tela().DBGVendas->currentIndex().column(), TCarrinhoModelo::colCDPRODUTO);
}

struct CasoEdicaoRecusada { const char* nome; int coluna; std::string texto, mensagem; };
const CasoEdicaoRecusada kCasosEdicao[] = {
    {"QuantidadeComLetras", TCarrinhoModelo::colQTDE, "ABC", "Quantidade informada está inválida"},
    {"QuantidadeZero", TCarrinhoModelo::colQTDE, "0", "Quantidade informada está inválida"},
    {"QuantidadeNegativa", TCarrinhoModelo::colQTDE, "-1", "Quantidade informada está inválida"},
    {"QuantidadeQueArredondaAZero", TCarrinhoModelo::colQTDE, "0,00001",
     "A quantidade informada é menor que a mínima do carrinho, 0,0001."},
    {"QuantidadeGrande", TCarrinhoModelo::colQTDE, "20000000000",
     "A quantidade informada é maior que a máxima do carrinho, 9.999.999.999,9999."},
    {"QuantidadeComTresNumeros", TCarrinhoModelo::colQTDE, "1,2,3", "Quantidade informada está inválida"},
    {"QuantidadeComVirgulasJuntas", TCarrinhoModelo::colQTDE, "1,,2", "Quantidade informada está inválida"},
    {"PrecoComTresNumeros", TCarrinhoModelo::colVALORUNITARIO, "1,2,3",
     "Valor inválido! Por favor, insira um valor numérico válido."},
    {"PrecoComVirgulaAntesDoPonto", TCarrinhoModelo::colVALORUNITARIO, "1,5.2",
     "Valor inválido! Por favor, insira um valor numérico válido."},
    {"PrecoNegativo", TCarrinhoModelo::colVALORUNITARIO, "-1", "O preço não pode ser negativo."},
    {"PrecoComLetras", TCarrinhoModelo::colVALORUNITARIO, "X",
     "Valor inválido! Por favor, insira um valor numérico válido."},
    {"TotalGrande", TCarrinhoModelo::colVALORUNITARIO, "1000000000000000",
     "O total do item, R$ 2.000.000.000.000.000,00, é maior que o máximo do carrinho, R$ 9.999.999.999,99: "
     "confira a quantidade e o preço."},
};
class EdicaoRecusadaTest : public TelaTest, public ::testing::WithParamInterface<CasoEdicaoRecusada> {};
TEST_P(EdicaoRecusadaTest, NadaMuda) {
  // "2*1" enters quantity 2 of item 1: 2 × 6,50 = 13,00. This is the row every refused edit must
  // leave as it was.
  Digitar("2*1");
  OperadorDoTeste().Roteiro({Mensagem("Atenção", GetParam().mensagem)});
  EditarCelula(0, GetParam().coluna, GetParam().texto);
  EXPECT_EQ(Carrinho(), (std::vector<TLinhaCarrinho>{{1, 2, 6.5, 13}}));
  EXPECT_EQ(Total(), "13,00");
}
INSTANTIATE_TEST_SUITE_P(Casos, EdicaoRecusadaTest, ::testing::ValuesIn(kCasosEdicao),
                         [](const auto& i) { return std::string(i.param.nome); });

// The open editor's 4 is committed before the next entry reads the cart: 4 × 6,50 = 26, plus 3,00
// for the new item gives 29,00.
TEST_F(TelaTest, QuantidadeEmEdicaoEPostadaAntesDeLerOCarrinho) {
  Digitar("1");
  ASSERT_NE(AbrirEditor(0, TCarrinhoModelo::colQTDE, "4"), nullptr);
  Digitar("2");  // the next entry reads the cart
  EXPECT_EQ(Carrinho(), (std::vector<TLinhaCarrinho>{{1, 4, 6.5, 26}, {2, 1, 3, 3}}));
  EXPECT_EQ(Total(), "29,00");
}

TEST_F(TelaTest, QuantidadeRecusadaEmEdicaoParaAEntrada) {
  Digitar("1");
  // A pending value that is refused stops the next entry. The message is shown, the cart keeps
  // quantity 1, and "2" is not added.
  ASSERT_NE(AbrirEditor(0, TCarrinhoModelo::colQTDE, "X"), nullptr);
  OperadorDoTeste().Roteiro({Mensagem("Atenção", "Quantidade informada está inválida")});
  Digitar("2");
  EXPECT_EQ(Carrinho(), (std::vector<TLinhaCarrinho>{{1, 1, 6.5, 6.5}}));
  EXPECT_EQ(Entrada(), "2");  // nothing typed is lost
}

struct CasoEstoqueGrade { const char* nome; std::string quantidade; size_t linhas; bool avisa; };
// With negative stock refused, 120 keeps the row and 121 removes it after the warning, so 120 is
// the most this item can have.
const CasoEstoqueGrade kCasosEstoque[] = {{"IgualAoEstoqueFica", "120", 1, false},
                                          {"AcimaDoEstoqueSai", "121", 0, true}};
class EstoqueNaGradeTest : public TelaTest, public ::testing::WithParamInterface<CasoEstoqueGrade> {};
TEST_P(EstoqueNaGradeTest, EnterNaQuantidade) {
  Parametro("VENDECOMESTOQUENEGATIVO", "N");
  Digitar("1");
  if (GetParam().avisa)
    OperadorDoTeste().Roteiro(
        {Mensagem("Atenção", "Você informou uma quantidade deste produto que NÃO tem disponível no estoque")});
  EditarCelula(0, TCarrinhoModelo::colQTDE, GetParam().quantidade);
  EXPECT_EQ(Carrinho().size(), GetParam().linhas);
}
INSTANTIATE_TEST_SUITE_P(Casos, EstoqueNaGradeTest, ::testing::ValuesIn(kCasosEstoque),
                         [](const auto& i) { return std::string(i.param.nome); });

TEST_F(TelaTest, DeleteExcluiALinhaAtual) {
  Digitar("1");
  Digitar("2");
  Tela().DBGVendas->setFocus();
  // The current row is the one deleted: item 1 goes and item 2 stays.
  Tela().DBGVendas->setCurrentIndex(Celula(0, TCarrinhoModelo::colPRODUTO));
  Tecla(Tela().DBGVendas, Qt::Key_Delete);
  EXPECT_EQ(Carrinho(), (std::vector<TLinhaCarrinho>{{2, 1, 3, 3}}));
  EXPECT_EQ(Total(), "3,00");
  EXPECT_EQ(Tela().DBGVendas->model()->rowCount(), 1);
}

TEST_F(TelaTest, DeleteNaGradeVazia) {
  // The total label is rewritten even when there is nothing to delete, so the stale "antigo"
  // becomes "0,00".
  Tela().lbl_total_da_venda->setText("antigo");
  Tecla(Tela().DBGVendas, Qt::Key_Delete);
  EXPECT_TRUE(Carrinho().empty());
  EXPECT_EQ(Total(), "0,00");
}

// ---- customer search and quick registration

TCapturaDialogos::Passo EscolherCliente(const std::string& nome) {
  // Captures the name by value because the step runs later, inside the catcher. Down moves from
  // the name field into the list, and Return in dbg_Clientes picks the current row.
  return [nome](QWidget* busca) {
    auto* edt = busca->findChild<QLineEdit*>("edt_NomeCliente");
    edt->setText(QString::fromStdString(nome));
    QTest::keyClick(edt, Qt::Key_Down);
    QTest::keyClick(busca->findChild<QWidget*>("dbg_Clientes"), Qt::Key_Return);
  };
}

TEST_F(TelaTest, F8EscolheOCliente) {
  TCapturaDialogos dialogos(std::vector<TCapturaDialogos::Passo>{EscolherCliente("MA")});
  Tecla(Tela().edt_Produto, Qt::Key_F8);
  EXPECT_EQ(Tela().edt_Cliente->text().toStdString(), "MARIA DA SILVA");
  EXPECT_NE(Modulo().Estado.CodigoCliente, 0);
}

TEST_F(TelaTest, EscNaBuscaMantemOCliente) {
  TCapturaDialogos dialogos(std::vector<TCapturaDialogos::Passo>{
      [](QWidget* busca) { QTest::keyClick(busca, Qt::Key_Escape); }});
  Tecla(Tela().edt_Produto, Qt::Key_F8);
  EXPECT_EQ(Modulo().Estado.CodigoCliente, 0);
  EXPECT_EQ(Tela().edt_Cliente->text().toStdString(), "CONSUMIDOR FINAL");
}

// Uses only the database fixture: the search and registration forms are built on their own,
// without the sales screen.
class BuscaClienteTest : public BancoDeTesteTest {};

TEST_F(BuscaClienteTest, ListaPeloInicioDoNomeEmOrdem) {
  Modulo().ExecutarSQL("INSERT", "CLIENTES", {"NOME"}, {"MARCOS PAULO"}, {});
  Tfrm_buscar_cliente busca;
  EXPECT_EQ(Modulo().qry_Clientes->rowCount(), 0);  // empty until something is typed
  busca.edt_NomeCliente->setText("MA");
  // Typed text filters by the start of the name and sorts by name: MARCOS PAULO comes before MARIA
  // DA SILVA.
  ASSERT_EQ(Modulo().qry_Clientes->rowCount(), 2);
  EXPECT_EQ(Modulo().qry_Clientes->index(0, 1).data().toString(), "MARCOS PAULO");
  EXPECT_EQ(Modulo().qry_Clientes->index(1, 1).data().toString(), "MARIA DA SILVA");
  // Empty text lists every customer, here the three in the database.
  busca.edt_NomeCliente->setText("");
  EXPECT_EQ(Modulo().qry_Clientes->rowCount(), 3);
  EXPECT_TRUE(busca.btn_contas->isHidden());
}

TEST_F(BuscaClienteTest, CadastroRapidoGravaAoConfirmar) {
  Tfrm_cad_cliente cadastro;
  cadastro.edt_Nome->setText("");
  // Typed key by key, so the field's input handling runs. The stored name ends up upper case, with
  // the apostrophe kept.
  QTest::keyClicks(cadastro.edt_Nome, "ana d'arc");
  cadastro.edt_Celular->setText("(11) 91234-5678");
  // Answering No writes nothing, which the search right after confirms. The typed name stays in
  // the form.
  OperadorDoTeste().Roteiro({Pergunta("Atenção", "Confirma o cadastro do cliente?", false)});
  cadastro.BCButton1->click();
  Modulo().BuscarClientes("ANA");
  EXPECT_EQ(Modulo().qry_Clientes->rowCount(), 0);
  EXPECT_EQ(cadastro.edt_Nome->text().toStdString(), "ANA D'ARC");
  OperadorDoTeste().Roteiro({Pergunta("Atenção", "Confirma o cadastro do cliente?", true)});
  cadastro.BCButton1->click();
  EXPECT_EQ(cadastro.result(), QDialog::Accepted);
  Modulo().BuscarClientes("ANA");
  ASSERT_EQ(Modulo().qry_Clientes->rowCount(), 1);
  EXPECT_EQ(Modulo().qry_Clientes->index(0, 1).data().toString().toStdString(), "ANA D'ARC");
  // Column 1 holds the name and column 4 the mobile number.
  EXPECT_EQ(Modulo().qry_Clientes->index(0, 4).data().toString().toStdString(), "(11) 91234-5678");
}

struct CasoBarras { const char* nome; std::string texto; bool barras; };
// Recognised only with exactly 13 characters, all of them digits.
const CasoBarras kCasosBarras[] = {{"TrezeDigitos", "7894900011517", true},
                                   {"DozeDigitos", "789490001151", false},
                                   {"TrezeComLetra", "789490001151A", false},
                                   {"TrezeTerminandoEmDigito", "A789490001151", false},
                                   {"Vazio", "", false}};
class PareceCodigoDeBarrasTest : public ::testing::TestWithParam<CasoBarras> {};
TEST_P(PareceCodigoDeBarrasTest, Reconhece) {
  EXPECT_EQ(PareceCodigoDeBarras(GetParam().texto), GetParam().barras);
}
INSTANTIATE_TEST_SUITE_P(Casos, PareceCodigoDeBarrasTest, ::testing::ValuesIn(kCasosBarras),
                         [](const auto& i) { return std::string(i.param.nome); });

// ---- splash and shutdown

TEST_F(TelaTest, SplashMostraATelaDeVendasAposOTimer) {
  Tela().hide();
  Tfrm_splash splash;
  // Points the global frm_splash at this local splash, for the code that reaches it through the
  // global. It is cleared at the end, before the splash goes out of scope.
  frm_splash = &splash;
  EXPECT_TRUE(splash.Timer1->isActive());
  EXPECT_EQ(splash.Timer1->interval(), 5000);
  EXPECT_EQ(splash.BCLeaEngrave1->text().toStdString(), "Aguarde... abrindo PDV");
  splash.show();
  // Calls the main-loop hook and then the timer handler directly, instead of waiting the 5000 ms
  // interval.
  splash.LacoPrincipalIniciado();
  splash.Timer1Timer();
  EXPECT_FALSE(splash.Timer1->isActive());
  EXPECT_FALSE(splash.isVisible());
  EXPECT_TRUE(Tela().isVisible());
  frm_splash = nullptr;
}

TEST_F(TelaTest, FecharATelaTerminaOLacoComCodigoZero) {
  Digitar("1");
  QPointer<QWidget> tela = &Tela();
  // Once the screen closes it frees itself. Releasing it here keeps TearDown from deleting it a
  // second time.
  SoltarTela();
  // The queued close uses tela as its context, so it is skipped if the screen is already gone.
  QTimer::singleShot(0, tela, [tela] { tela->close(); });
  // Ends the loop only if the close did not; it must not outlive the test: an
  // exit() outside the main loop makes every later dialog return at once.
  QTimer guarda;
  guarda.setSingleShot(true);
  QObject::connect(&guarda, &QTimer::timeout, [] { QCoreApplication::exit(1); });
  guarda.start(10000);
  // 0 means the close ended the loop. 1 would mean the guard timer fired instead.
  EXPECT_EQ(QApplication::exec(), 0);
  guarda.stop();
  // Runs the pending deferred deletions, so the screen's deletion happens now and the QPointer
  // becomes null.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(tela.isNull());
  // The screen clears the global pointer to itself as it goes.
  EXPECT_EQ(frm_CadVendas, nullptr);
  EXPECT_EQ(Carrinho().size(), 1u);  // the cart rows stay for the next start to clear
}

}  // namespace
}  // namespace pdv::teste
