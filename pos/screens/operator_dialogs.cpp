#include "pos/screens/operator_dialogs.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextDocument>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "pos/data/abort.h"
#include "report/report_preview.h"

namespace pdv {

namespace {

void Centralizar(QWidget& janela) {
  if (const QScreen* tela = QGuiApplication::primaryScreen()) {
    QRect area = janela.frameGeometry();
    area.moveCenter(tela->availableGeometry().center());
    janela.move(area.topLeft());
  }
}

// A label whose text wraps at word boundaries and, inside a word longer than
// a line (an access key, an address), anywhere; its height follows the text.
class TRotuloQuebrado : public QLabel {
 public:
  TRotuloQuebrado(const QString& texto, QWidget* pai) : QLabel(texto, pai) {
    setTextFormat(Qt::PlainText);  // texts may come from outside (the vendor notice)
    setWordWrap(true);
  }
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int largura) const override {
    QTextDocument documento;
    Diagramar(documento, largura);
    return static_cast<int>(std::ceil(documento.size().height()));
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QTextDocument documento;
    Diagramar(documento, width());
    QPainter pintor(this);
    QAbstractTextDocumentLayout::PaintContext contexto;
    contexto.palette.setColor(QPalette::Text, palette().color(QPalette::WindowText));
    documento.documentLayout()->draw(&pintor, contexto);
  }

 private:
  void Diagramar(QTextDocument& documento, int largura) const {
    QTextOption opcao(alignment());
    opcao.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    documento.setDefaultTextOption(opcao);
    documento.setDefaultFont(font());
    documento.setDocumentMargin(0);
    documento.setPlainText(text());
    documento.setTextWidth(largura);
  }
};

// The common look: a white window 400 wide, system menu only, the text bold
// in 12 points at (20, 20), 360 wide, the buttons 20 below it. A text of up
// to 80 pixels keeps the window at 200 high; a longer one makes it taller,
// up to the screen, and scrolls beyond that: nothing of it is cut.
class TDialogoMensagem : public QDialog {
 public:
  TDialogoMensagem(const std::string& titulo, const std::string& texto) {
    setWindowTitle(QString::fromStdString(titulo));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setAutoFillBackground(true);
    QPalette fundo = palette();
    fundo.setColor(QPalette::Window, Qt::white);
    setPalette(fundo);
    setFont(QFont("Segoe UI", 10));
    auto* rotulo = new TRotuloQuebrado(QString::fromStdString(texto), this);
    rotulo->setObjectName("lbl_Mensagem");
    rotulo->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    QFont negrito("Segoe UI", 12);
    negrito.setBold(true);
    rotulo->setFont(negrito);
    auto* area = new QScrollArea(this);
    area->setObjectName("area_Mensagem");
    area->setFrameShape(QFrame::NoFrame);
    // Tab and the arrows go from button to button only: a text holding the
    // focus shows nothing, and Enter would answer the default button.
    area->setFocusPolicy(Qt::NoFocus);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->viewport()->setAutoFillBackground(false);
    area->setWidget(rotulo);

    // 400 x 200 around a text of up to 80 pixels: 120 of margins and buttons.
    constexpr int kLargura = 400, kMargem = 20, kAlturaTexto = 80, kAlturaBotao = 30, kRodape = 50;
    constexpr int kForaDoTexto = 2 * kMargem + kAlturaBotao + kRodape, kBarraDeTitulo = 40;
    const int largura = kLargura - 2 * kMargem;
    int altura = std::max(kAlturaTexto, rotulo->heightForWidth(largura));
    int maxima = altura;
    if (const QScreen* tela = QGuiApplication::primaryScreen())
      maxima = std::max(kAlturaTexto, tela->availableGeometry().height() - kBarraDeTitulo - kForaDoTexto);
    if (altura > maxima) {
      const int semBarra = largura - area->verticalScrollBar()->sizeHint().width();
      rotulo->resize(semBarra, rotulo->heightForWidth(semBarra));
      altura = maxima;
    } else {
      rotulo->resize(largura, altura);
    }
    area->setGeometry(kMargem, kMargem, largura, altura);
    FTopoBotoes = kMargem + altura + kMargem;
    setFixedSize(kLargura, altura + kForaDoTexto);
    Centralizar(*this);
  }

  QPushButton* Botao(const char* texto, int esquerda, int resultado) {
    auto* botao = new QPushButton(QString::fromUtf8(texto), this);
    botao->setGeometry(esquerda, FTopoBotoes, 100, 30);
    connect(botao, &QPushButton::clicked, this, [this, resultado] { done(resultado); });
    return botao;
  }

 private:
  int FTopoBotoes = 120;
};

constexpr int kSim = 6, kNao = 7, kOk = 1;  // the toolkit's modal results

}  // namespace

void TOperadorQt::MostrarMensagem(const std::string& titulo, const std::string& mensagem) {
  TDialogoMensagem dialogo(titulo, mensagem);
  dialogo.Botao("OK", dialogo.width() / 2 - 50, kOk)->setDefault(true);
  dialogo.exec();
}

bool TOperadorQt::Pergunta(const std::string& titulo, const std::string& pergunta) {
  TDialogoMensagem dialogo(titulo, pergunta);
  QPushButton* sim = dialogo.Botao("&Sim", dialogo.width() / 2 - 120, kSim);
  dialogo.Botao("Não", dialogo.width() / 2 + 20, kNao);
  // Enter answers the button with the focus (each one is the default while
  // it has it); Esc rejects, which is "Não".
  sim->setDefault(true);
  sim->setFocus();
  // The focus frame from the start, not only after the first Tab: at the
  // counter the keyboard answers.
  dialogo.setAttribute(Qt::WA_KeyboardFocusChange);
  return dialogo.exec() == kSim;
}

void TOperadorQt::ShowMessage(const std::string& mensagem) {
  QMessageBox caixa;
  caixa.setWindowTitle(QApplication::applicationDisplayName());
  caixa.setText(QString::fromStdString(mensagem));
  caixa.setStandardButtons(QMessageBox::Ok);
  caixa.exec();
}

bool TOperadorQt::PerguntaSimNao(const std::string& titulo, const std::string& pergunta) {
  return QMessageBox::question(QApplication::activeWindow(), QString::fromStdString(titulo),
                               QString::fromStdString(pergunta),
                               QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

void TOperadorQt::MostrarErro(const std::string& mensagem) {
  QMessageBox caixa(QMessageBox::Critical, QApplication::applicationDisplayName(),
                    QString::fromStdString(mensagem), QMessageBox::Ok);
  caixa.exec();
}

std::string TOperadorQt::InputBox(const std::string& titulo, const std::string& prompt,
                                  const std::string& padrao) {
  bool ok = false;
  const QString texto =
      QInputDialog::getText(QApplication::activeWindow(), QString::fromStdString(titulo),
                            QString::fromStdString(prompt), QLineEdit::Normal,
                            QString::fromStdString(padrao), &ok);
  return ok ? texto.toStdString() : padrao;
}

void TOperadorQt::CorrigirPreco(const std::string& precoAtual,
                                const std::function<void(double)>& confirmar) {
  TFormCorrigirPreco dialogo(precoAtual, confirmar);
  dialogo.exec();
}

void TOperadorQt::VisualizarRelatorio(const orv::TPreparedReport& relatorio,
                                      const std::string& titulo) {
  orv::ShowPreview(relatorio, {}, titulo);
}

void TOperadorQt::CursorOcupado(bool ocupado) {
  if (ocupado) QApplication::setOverrideCursor(Qt::WaitCursor);
  else QApplication::restoreOverrideCursor();
}

TFormCorrigirPreco::TFormCorrigirPreco(const std::string& precoAtual,
                                       std::function<void(double)> confirmar)
    : FConfirmar(std::move(confirmar)) {
  setWindowTitle("Informe o Valor");
  setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  // 300 x 150 at least, and wide enough for its texts in the fonts at hand.
  setMinimumSize(300, 150);
  auto* coluna = new QVBoxLayout(this);
  coluna->setContentsMargins(0, 0, 0, 0);
  auto* rotulo = new QLabel("Digite o novo valor do produto:", this);
  QFont titulo("Segoe UI", 14);
  titulo.setBold(true);
  rotulo->setFont(titulo);
  rotulo->setAlignment(Qt::AlignCenter);
  coluna->addWidget(rotulo);
  edt_Valor = new QLineEdit(QString::fromStdString(precoAtual), this);
  edt_Valor->setObjectName("edt_Valor");
  edt_Valor->setAlignment(Qt::AlignCenter);
  edt_Valor->setFont(QFont("Segoe UI", 14));
  edt_Valor->selectAll();  // what the operator types replaces the old price
  auto* margemValor = new QVBoxLayout;
  margemValor->setContentsMargins(48, 8, 48, 8);
  margemValor->addWidget(edt_Valor);
  coluna->addLayout(margemValor);
  btn_Confirmar = new QPushButton("Confirmar", this);
  btn_Confirmar->setObjectName("btn_Confirmar");
  auto* margemBotao = new QVBoxLayout;
  margemBotao->setContentsMargins(50, 0, 50, 0);
  margemBotao->addWidget(btn_Confirmar);
  coluna->addLayout(margemBotao);
  coluna->addStretch();
  resize(sizeHint().expandedTo(minimumSize()));
  connect(btn_Confirmar, &QPushButton::clicked, this, [this] {
    // A database error leaves the dialog open, shown as the application shows errors.
    try {
      ConfirmarNovoPreco();
    } catch (const EAbort&) {
    } catch (const std::exception& e) {
      pdv::ShowMessage(e.what());
    }
  });
  Centralizar(*this);
}

void TFormCorrigirPreco::ConfirmarNovoPreco() {
  bool ok = false;
  const double valor = QLocale().toDouble(edt_Valor->text().trimmed(), &ok);
  if (!ok) {
    pdv::ShowMessage("Valor inválido! Por favor, insira um valor numérico válido.");
    return;
  }
  if (FConfirmar) FConfirmar(valor);
  close();
}

}  // namespace pdv
