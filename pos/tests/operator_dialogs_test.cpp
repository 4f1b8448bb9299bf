// The operator in windows: the "Atenção" dialogs, the toolkit's boxes and the
// price dialog; and the price correction through the data module.
#include <gtest/gtest.h>

#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QLocale>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSqlQuery>
#include <QTextDocument>

#include "pos/data/amount_rules.h"
#include "pos/screens/operator_dialogs.h"
#include "pos/tests/dialog_catcher.h"
#include "pos/tests/scripted_operator.h"
#include "pos/tests/test_database.h"

namespace pdv::teste {
namespace {

TEST(DialogosTest, MensagemTemOTamanhoEOBotaoDados) {
  AplicacaoDeTeste();
  QSize tamanho;
  QRect rotulo, botao;
  TCapturaDialogos dialogos({[&](QWidget* w) {
    tamanho = w->size();
    const QLabel* texto = w->findChild<QLabel*>();
    rotulo = QRect(texto->mapTo(w, QPoint(0, 0)), texto->size());
    botao = w->findChild<QPushButton*>()->geometry();
    TCapturaDialogos::Clicar("OK")(w);
  }});
  TOperadorQt().MostrarMensagem("Atenção", "Produto sem estoque");
  ASSERT_EQ(dialogos.Vistos().size(), 1u);
  EXPECT_EQ(dialogos.Vistos()[0].titulo, "Atenção");
  EXPECT_EQ(dialogos.Vistos()[0].texto, "Produto sem estoque");
  EXPECT_EQ(tamanho, QSize(400, 200));
  EXPECT_EQ(rotulo, QRect(20, 20, 360, 80));
  EXPECT_EQ(botao, QRect(150, 120, 100, 30));
}

// The ink of a text (the sum of how dark each pixel is), which does not
// depend on where its lines break.
double Tinta(const QImage& imagem, const QRect& area) {
  double tinta = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) tinta += 255 - qGray(imagem.pixel(x, y));
  return tinta;
}

double TintaSemCorte(const QString& texto, const QFont& fonte) {
  QTextDocument documento;
  documento.setDefaultFont(fonte);
  documento.setDocumentMargin(10);
  documento.setPlainText(texto);
  QImage imagem(documento.size().toSize(), QImage::Format_RGB32);
  imagem.fill(Qt::white);
  QPainter pintor(&imagem);
  documento.drawContents(&pintor);
  pintor.end();
  return Tinta(imagem, imagem.rect());
}

// A text longer than the label, or with a word longer than a line (an
// access key), is shown whole: the window keeps its width, and all of the
// text's ink is inside it above the buttons, none cut at an edge.
TEST(DialogosTest, TextoLongoAparecePorInteiro) {
  AplicacaoDeTeste();
  const std::string chave = "35260511222333000181650010000000421000000428";
  const std::string textos[] = {
      "Rejeição: Duplicidade de NF-e com diferença na Chave de Acesso [chNFe: " + chave + "][nRec: 351000000012345]",
      "Não foi possível falar com a SEFAZ (conexão recusada). A venda foi gravada; emita a NFC-e depois pela "
      "lista de vendas, em \"Gerar NFC-e da venda\".\n\nDetalhe técnico:\nErro Interno: 7\nErro HTTP: 0\n"
      "URL: https://homologacao.nfce.fazenda.sp.gov.br/ws/NFeAutorizacao4.asmx\nFailed to connect to "
      "homologacao.nfce.fazenda.sp.gov.br port 443: Connection refused",
  };
  for (const std::string& texto : textos) {
    SCOPED_TRACE(texto);
    QImage tela;
    QRect acimaDosBotoes;
    QFont fonte;
    TCapturaDialogos dialogos({[&](QWidget* w) {
      tela = w->grab().toImage();
      fonte = w->findChild<QLabel*>()->font();
      acimaDosBotoes = QRect(0, 0, w->width(), w->findChild<QPushButton*>()->y());
      TCapturaDialogos::Clicar("OK")(w);
    }});
    TOperadorQt().MostrarMensagem("Atenção", texto);
    ASSERT_FALSE(tela.isNull());
    EXPECT_EQ(tela.width(), 400);
    EXPECT_GE(tela.height(), 200);
    const double esperada = TintaSemCorte(QString::fromStdString(texto), fonte);
    EXPECT_NEAR(Tinta(tela, acimaDosBotoes), esperada, esperada * 0.03);
  }
}

// A text taller than the screen: the window stays on it, OK included, and
// the text scrolls.
TEST(DialogosTest, TextoMaiorQueATelaRola) {
  AplicacaoDeTeste();
  std::string texto;
  for (int i = 1; i <= 80; ++i) texto += "Falha no item " + std::to_string(i) + " da NFC-e\n";
  QSize tamanho;
  QRect botao;
  bool rola = false;
  TCapturaDialogos dialogos({[&](QWidget* w) {
    tamanho = w->size();
    botao = w->findChild<QPushButton*>()->geometry();
    rola = w->findChild<QScrollArea*>()->verticalScrollBar()->isVisible();
    TCapturaDialogos::Clicar("OK")(w);
  }});
  TOperadorQt().MostrarMensagem("Atenção", texto);
  EXPECT_EQ(tamanho.width(), 400);
  EXPECT_LE(tamanho.height(), QGuiApplication::primaryScreen()->availableGeometry().height());
  EXPECT_LE(botao.bottom(), tamanho.height());
  EXPECT_TRUE(rola);
}

TEST(DialogosTest, PerguntaVerdadeiraSoNoSim) {
  AplicacaoDeTeste();
  {
    TCapturaDialogos dialogos({"&Sim"});
    EXPECT_TRUE(TOperadorQt().Pergunta("Atenção", "Confirma?"));
  }
  {
    TCapturaDialogos dialogos({"Não"});
    EXPECT_FALSE(TOperadorQt().Pergunta("Atenção", "Confirma?"));
  }
  {
    TCapturaDialogos dialogos({[](QWidget* w) { TCapturaDialogos::Fechar(w); }});
    EXPECT_FALSE(TOperadorQt().Pergunta("Atenção", "Confirma?"));
  }
}

// A question answered from the keyboard, as the operator sees it: Tab and
// the arrows move the focus between the two buttons only, Enter answers the
// one that has it, Esc is "Não".
TEST(DialogosTest, PerguntaPeloTeclado) {
  AplicacaoDeTeste();
  struct TCaso {
    const char* nome;
    std::vector<Qt::Key> teclas;  // each but the last moves the focus
    std::vector<std::string> focos;  // the button with the focus before each key
    bool sim;
  };
  const TCaso casos[] = {
      {"Enter", {Qt::Key_Return}, {"&Sim"}, true},
      {"TabEnter", {Qt::Key_Tab, Qt::Key_Return}, {"&Sim", "Não"}, false},
      {"TabTabEnter", {Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Return}, {"&Sim", "Não", "&Sim"}, true},
      {"ShiftTabEnter", {Qt::Key_Backtab, Qt::Key_Enter}, {"&Sim", "Não"}, false},
      {"DireitaEnter", {Qt::Key_Right, Qt::Key_Return}, {"&Sim", "Não"}, false},
      {"DireitaEsquerdaEnter", {Qt::Key_Right, Qt::Key_Left, Qt::Key_Return}, {"&Sim", "Não", "&Sim"}, true},
      {"Esc", {Qt::Key_Escape}, {"&Sim"}, false},
  };
  for (const TCaso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    std::vector<std::string> focos;
    TCapturaDialogos dialogos({[&](QWidget* w) {
      w->activateWindow();
      ASSERT_TRUE(QTest::qWaitForWindowActive(w, 3000));
      for (Qt::Key tecla : caso.teclas) {
        QWidget* foco = QApplication::focusWidget();
        auto* botao = qobject_cast<QPushButton*>(foco);
        focos.push_back(botao ? botao->text().toStdString() : foco ? foco->metaObject()->className() : "nada");
        QTest::keyClick(foco ? foco : w, tecla);
      }
    }});
    EXPECT_EQ(TOperadorQt().Pergunta("Atenção", "Deseja gerar NFC-e ?"), caso.sim);
    EXPECT_EQ(focos, caso.focos);
  }
}

// The focus shows from the start and moves with Tab: both buttons look
// different afterwards.
TEST(DialogosTest, FocoDaPerguntaVisivel) {
  AplicacaoDeTeste();
  QImage simAntes, naoAntes, simDepois, naoDepois;
  TCapturaDialogos dialogos({[&](QWidget* w) {
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w, 3000));
    QPushButton* sim = nullptr;
    QPushButton* nao = nullptr;
    for (QPushButton* b : w->findChildren<QPushButton*>()) (b->text() == "&Sim" ? sim : nao) = b;
    ASSERT_TRUE(sim && nao);
    simAntes = sim->grab().toImage();
    naoAntes = nao->grab().toImage();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    simDepois = sim->grab().toImage();
    naoDepois = nao->grab().toImage();
    TCapturaDialogos::Fechar(w);
  }});
  TOperadorQt().Pergunta("Atenção", "Deseja gerar NFC-e ?");
  ASSERT_FALSE(simAntes.isNull());
  EXPECT_NE(simAntes, simDepois);
  EXPECT_NE(naoAntes, naoDepois);
  EXPECT_EQ(simAntes.size(), naoDepois.size());
}

// The toolkit's boxes: what was typed or the default on Cancel; true only on Yes.
TEST(DialogosTest, CaixasDoToolkit) {
  AplicacaoDeTeste();
  const auto digitar = [](const char* texto) -> TCapturaDialogos::Passo {
    return [texto](QWidget* w) {
      auto* caixa = qobject_cast<QInputDialog*>(w);
      ASSERT_NE(caixa, nullptr);
      caixa->setTextValue(texto);
      QMetaObject::invokeMethod(caixa, "accept", Qt::QueuedConnection);
    };
  };
  const auto responder = [](QMessageBox::StandardButton botao) -> TCapturaDialogos::Passo {
    return [botao](QWidget* w) {
      auto* caixa = qobject_cast<QMessageBox*>(w);
      ASSERT_NE(caixa, nullptr);
      QMetaObject::invokeMethod(caixa->button(botao), "click", Qt::QueuedConnection);
    };
  };
  TOperadorQt operador;
  {
    TCapturaDialogos dialogos({digitar("12,50")});
    EXPECT_EQ(operador.InputBox("Digite o valor pago", "Valor pago pelo cliente", "0"), "12,50");
    ASSERT_EQ(dialogos.Vistos().size(), 1u);
    EXPECT_EQ(dialogos.Vistos()[0].titulo, "Digite o valor pago");
    EXPECT_EQ(dialogos.Vistos()[0].texto, "Valor pago pelo cliente");
  }
  {
    TCapturaDialogos dialogos({[](QWidget* w) { QMetaObject::invokeMethod(w, "reject", Qt::QueuedConnection); }});
    EXPECT_EQ(operador.InputBox("Quantidade", "Informe a quantidade", "1"), "1");
  }
  for (const auto& [botao, sim] : {std::pair{QMessageBox::Yes, true}, std::pair{QMessageBox::No, false}}) {
    TCapturaDialogos dialogos({responder(botao)});
    EXPECT_EQ(operador.PerguntaSimNao("Atenção", "Imprime mais uma via para o cliente ?"), sim);
  }
  {
    TCapturaDialogos dialogos({responder(QMessageBox::Ok), responder(QMessageBox::Ok)});
    operador.ShowMessage("Não existe Config.INI");
    operador.MostrarErro("Erro ao executar SQL: falhou");
    ASSERT_EQ(dialogos.Vistos().size(), 2u);
    EXPECT_EQ(dialogos.Vistos()[0].titulo, QApplication::applicationDisplayName().toStdString());
    EXPECT_EQ(dialogos.Vistos()[1].texto, "Erro ao executar SQL: falhou");
  }
}

class PrecoTest : public BancoDeTesteTest {
 protected:
  double Preco() {
    return Modulo().ConsultaValor("SELECT VLPRECOVENDA FROM PRODUTO WHERE CDPRODUTO = 1", {}).toDouble();
  }
};

TEST_F(PrecoTest, SimGravaOPrecoNaoDeixaComoEstava) {
  {
    TOperadorRoteirizado operador({teste::Preco("6,50", 99), Pergunta("Atenção", "Deseja alterar o valor do produto ?", false)});
    Modulo().CorrigirPreco(1, "6,50");
  }
  EXPECT_DOUBLE_EQ(Preco(), 6.5);
  {
    TOperadorRoteirizado operador({teste::Preco("6,50", 12.5), Pergunta("Atenção", "Deseja alterar o valor do produto ?", true)});
    Modulo().CorrigirPreco(1, "6,50");
  }
  EXPECT_DOUBLE_EQ(Preco(), 12.5);
  EXPECT_EQ(Modulo().Estado.CodigoProdutoPreco, 1);
  TOperadorRoteirizado fechado({teste::Preco("12,50", std::nullopt)});
  Modulo().CorrigirPreco(1, "12,50");
  EXPECT_DOUBLE_EQ(Preco(), 12.5);
}

// A price that could not be sold (negative, or above what a cart row keeps)
// is told without the question, the dialog staying open for another; the
// update itself refuses it too. The price stays as it was.
TEST_F(PrecoTest, PrecoQueNaoSeVendeERecusado) {
  const std::string negativo = "O preço não pode ser negativo.";
  const std::string grande = "O preço informado é maior que o máximo, R$ 9.999.999.999,99.";
  {
    TOperadorRoteirizado operador({teste::Preco("6,50", -5), Caixa(negativo), teste::Preco("6,50", 1e20),
                                   Caixa(grande), teste::Preco("6,50", std::nullopt)});
    Modulo().CorrigirPreco(1, "6,50");
  }
  for (const auto& [preco, mensagem] : {std::pair{-5.0, negativo}, std::pair{1e20, grande}}) {
    SCOPED_TRACE(preco);
    EXPECT_THAT([&] { Modulo().AlterarPrecoVenda(1, preco); },
                testing::ThrowsMessage<EValorRecusado>(testing::StrEq(mensagem)));
  }
  EXPECT_DOUBLE_EQ(Preco(), 6.5);
}

// A failure of the database is shown and the dialog waits for another price.
TEST_F(PrecoTest, FalhaDoBancoMostraOErroEODialogoFicaAberto) {
  QSqlQuery regra(Modulo().Conexao.Banco());
  ASSERT_TRUE(regra.exec("ALTER TABLE PRODUTO ADD CONSTRAINT PRECO_ATE_CEM CHECK (VLPRECOVENDA < 100)"));
  const std::string pergunta = "Deseja alterar o valor do produto ?";
  TOperadorRoteirizado operador({teste::Preco("6,50", 150), Pergunta("Atenção", pergunta, true),
                                 Caixa(testing::StartsWith("Erro ao executar SQL: ")),
                                 teste::Preco("6,50", 7), Pergunta("Atenção", pergunta, true)});
  Modulo().CorrigirPreco(1, "6,50");
  EXPECT_DOUBLE_EQ(Preco(), 7);
}

// The dialog itself: the price typed is read with the system's separator; a
// text that is no number is refused and the dialog stays open.
class DialogoDePrecoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AplicacaoDeTeste();
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
  }
  void TearDown() override { QLocale::setDefault(QLocale::c()); }
};

TEST_F(DialogoDePrecoTest, VirgulaEConfirmadaPontoERecusado) {
  std::vector<double> confirmados;
  TOperadorRoteirizado operador({Caixa("Valor inválido! Por favor, insira um valor numérico válido.")});
  TFormCorrigirPreco dialogo("6,50", [&](double valor) { confirmados.push_back(valor); });
  dialogo.show();
  dialogo.edt_Valor->setText("12.50");
  dialogo.btn_Confirmar->click();
  EXPECT_TRUE(dialogo.isVisible());
  EXPECT_TRUE(confirmados.empty());
  dialogo.edt_Valor->setText("12,50");
  dialogo.btn_Confirmar->click();
  EXPECT_FALSE(dialogo.isVisible());
  EXPECT_EQ(confirmados, std::vector<double>{12.5});
}

// The old price is selected as the dialog opens: typed keys replace it.
TEST_F(DialogoDePrecoTest, DigitarSubstituiOPrecoAntigo) {
  double confirmado = 0;
  TFormCorrigirPreco dialogo("49,91", [&](double valor) { confirmado = valor; });
  dialogo.show();
  QTest::keyClicks(dialogo.edt_Valor, "10,5");
  dialogo.btn_Confirmar->click();
  EXPECT_DOUBLE_EQ(confirmado, 10.5);
}

TEST_F(DialogoDePrecoTest, ErroDaGravacaoMostradoEDialogoAberto) {
  TOperadorRoteirizado operador({Caixa("Erro ao executar SQL: falhou")});
  TFormCorrigirPreco dialogo("6,50", [](double) { throw std::runtime_error("Erro ao executar SQL: falhou"); });
  dialogo.show();
  dialogo.btn_Confirmar->click();
  EXPECT_TRUE(dialogo.isVisible());
}

}  // namespace
}  // namespace pdv::teste
