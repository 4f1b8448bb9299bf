/*
 * Builds and runs the order-ticket board: a grid of tiles, twelve per row, one for each ticket
 * from 1 to the configured count. Each tile is a TImagemComanda picture over a TRotuloApelido
 * nickname label. The pictures forward their paint, mouse and drop events to the board, which
 * keeps the shared drag state in PosicaoMouse and Arrastando. A press records the point, a move of
 * more than 5 pixels starts a drag, and a release without a drag is a click. Clicks and typed
 * numbers open a ticket's items window through AbrirItens; drops move an item or a whole ticket
 * through the data module.
 */
#include "pos/screens/ticket_board.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QFile>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QScrollArea>
#include <QStatusBar>
#include <QVBoxLayout>
#include <algorithm>
#include <charconv>
#include <cstdlib>

#include "pos/data/data_module.h"
#include "pos/data/operator.h"
#include "pos/screens/error_dialog.h"
#include "pos/screens/form_helpers.h"
#include "pos/screens/ticket_items.h"

namespace pdv {

namespace {

constexpr const char* kAtencao = "Atenção";
// MIME type of tile drags; the payload is the source's object name, while drops read the name from
// the source object itself.
constexpr const char* kTipoArrasto = "application/x-orvelin-comanda";

// Raises only a to z, so bytes outside ASCII keep their value; for example "c7" becomes "C7".
std::string MaiusculasAscii(std::string s) {
  for (auto& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

// The integer of "Config.INI"'s QUANTIDADE, as StrToIntDef would refuse it.
bool LerInteiro(const std::string& texto, int32_t& valor) {
  const char* fim = texto.data() + texto.size();
  const char* inicio = texto.data();
  // A single leading plus is skipped because std::from_chars rejects it; a minus is still parsed,
  // so "-3" reads as -3 and builds no tiles.
  if (inicio != fim && *inicio == '+') ++inicio;
  auto [p, erro] = std::from_chars(inicio, fim, valor);
  // Accepts only when the whole text is consumed: "12" and "+12" pass, while "", "+", "12a" and "
  // 12" fail, and so does a value outside int32_t, which from_chars reports as out of range.
  return !texto.empty() && erro == std::errc() && p == fim;
}

// The nickname under a tile: a tile is a twelfth of the screen, so a long
// nickname is drawn cut with "…" and shown whole in its tip.
class TRotuloApelido : public QLabel {
 public:
  using QLabel::QLabel;
  // A zero width hint keeps a long nickname from asking for more width than the tile gives the
  // label.
  QSize sizeHint() const override { return {0, QLabel::sizeHint().height()}; }
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter pintor(this);
    pintor.setPen(palette().color(QPalette::WindowText));
    // Replaces QLabel's own painting: the text is cut to the contents width with an ellipsis at
    // the right, in the label's alignment and text colour.
    pintor.drawText(contentsRect(), static_cast<int>(alignment()),
                    fontMetrics().elidedText(text(), Qt::ElideRight, contentsRect().width()));
  }
};

// exec runs the drag to its end before returning, offering only a move action.
void IniciarArrasto(QWidget* fonte) {
  auto* drag = new QDrag(fonte);
  auto* dados = new QMimeData;
  dados->setData(kTipoArrasto, fonte->objectName().toUtf8());
  drag->setMimeData(dados);
  drag->exec(Qt::MoveAction);
}

}  // namespace

// ---------------------------------------------------------------- tile picture

TImagemComanda::TImagemComanda(Tfrm_cadcomanda& quadro, QWidget* parent)
    : QLabel(parent), FQuadro(quadro) {
  setAcceptDrops(true);
  setScaledContents(true);
}

void TImagemComanda::paintEvent(QPaintEvent* e) {
  QLabel::paintEvent(e);
  // The ticket's number is painted over the scaled picture after the label has drawn it.
  FQuadro.DesenharNumeroComanda(this);
}

void TImagemComanda::mousePressEvent(QMouseEvent* e) {
  // Only the left button records a press point; mouseMoveEvent then asks the board whether the
  // move begins a drag.
  if (e->button() == Qt::LeftButton) FQuadro.ImagemMouseDown(e->position().toPoint());
}

void TImagemComanda::mouseMoveEvent(QMouseEvent* e) {
  if (FQuadro.ImagemMouseMove(e->position().toPoint(), e->buttons() & Qt::LeftButton))
    IniciarArrasto(this);
}

void TImagemComanda::mouseReleaseEvent(QMouseEvent* e) {
  // A press that started no drag is a click.
  if (e->button() == Qt::LeftButton && !FQuadro.Arrastando && rect().contains(e->position().toPoint()))
    TratarErros([&] { FQuadro.ClicarComanda(this); });
}

void TImagemComanda::dragEnterEvent(QDragEnterEvent* e) {
  // Only item panels and tile pictures are accepted as sources; a drag from another application
  // has no source object and is refused.
  if (Tfrm_cadcomanda::AceitaArrasto(e->source())) e->acceptProposedAction();
}

void TImagemComanda::dragMoveEvent(QDragMoveEvent* e) {
  if (Tfrm_cadcomanda::AceitaArrasto(e->source())) e->acceptProposedAction();
}

void TImagemComanda::dropEvent(QDropEvent* e) {
  QObject* fonte = e->source();
  // The action is accepted before SoltarSobreComanda runs, whether or not it transfers anything.
  e->acceptProposedAction();
  TratarErros([&] { FQuadro.SoltarSobreComanda(this, fonte); });
}

// ---------------------------------------------------------------------- board

Tfrm_cadcomanda::Tfrm_cadcomanda(TModuloDadosVendas& modulo, QWidget* parent)
    : QDialog(parent), FModulo(modulo) {
  setObjectName("frm_cadcomanda");
  setWindowTitle("Registrar pedido em Comanda");
  // Deleted on close, so AbrirQuadroComandas must not use the dialog after exec returns.
  setAttribute(Qt::WA_DeleteOnClose);
  auto* layout = new QVBoxLayout(this);

  pn_titulo = new QFrame(this);
  pn_titulo->setObjectName("pn_titulo");
  auto* titulo = new QHBoxLayout(pn_titulo);
  auto* rotulo = new QLabel("Buscar comanda", pn_titulo);
  edt_nrcomanda = new QLineEdit(pn_titulo);
  edt_nrcomanda->setObjectName("edt_nrcomanda");
  edt_nrcomanda->setAlignment(Qt::AlignCenter);
  titulo->addStretch();
  titulo->addWidget(rotulo);
  titulo->addWidget(edt_nrcomanda);
  titulo->addStretch();
  // Upper case only, so a typed "c7" matches the stored "C7".
  connect(edt_nrcomanda, &QLineEdit::textEdited, this, [this](const QString& texto) {
    // The cursor is saved and restored because setText moves it to the end; ASCII upper-casing
    // keeps the length, so the old position stays valid.
    const int cursor = edt_nrcomanda->cursorPosition();
    edt_nrcomanda->setText(QString::fromStdString(MaiusculasAscii(texto.toStdString())));
    edt_nrcomanda->setCursorPosition(cursor);
  });
  connect(edt_nrcomanda, &QLineEdit::returnPressed, this,
          [this] { TratarErros([this] { AbrirComandaDigitada(); }); });
  layout->addWidget(pn_titulo);

  sb_comandas = new QScrollArea(this);
  sb_comandas->setObjectName("sb_comandas");
  sb_comandas->setWidgetResizable(true);
  fp_comandas = new QWidget;
  fp_comandas->setObjectName("fp_comandas");
  FGrade = new QGridLayout(fp_comandas);
  FGrade->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
  sb_comandas->setWidget(fp_comandas);
  layout->addWidget(sb_comandas, 1);

  pn_rodape = new QFrame(this);
  pn_rodape->setObjectName("pn_rodape");
  pn_rodape->setMinimumHeight(30);
  layout->addWidget(pn_rodape);
  StatusBar1 = new QStatusBar(this);
  StatusBar1->setObjectName("StatusBar1");
  layout->addWidget(StatusBar1);
}

std::string Tfrm_cadcomanda::ArquivoImagem() const {
  return FModulo.ArquivoDoPrograma("Imagens/img_comanda.png");
}

void Tfrm_cadcomanda::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // The tiles are rebuilt on every show, reading the ticket count and each ticket's state again; a
  // failure goes to TratarErros and focus still moves to the number field.
  TratarErros([this] { MontarQuadroComandas(); });
  edt_nrcomanda->setFocus();
}

void Tfrm_cadcomanda::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape) {
    close();
    return;
  }
  QDialog::keyPressEvent(e);
}

void Tfrm_cadcomanda::MontarQuadroComandas() {
  std::string texto;
  // The count comes from the COMANDAS section's QUANTIDADE key; an invalid value shows a message
  // and leaves the existing tiles in place.
  FModulo.LerConfigIni("COMANDAS", "QUANTIDADE", texto);
  int32_t quantidade = 0;
  if (!LerInteiro(texto, quantidade)) {
    FModulo.MostrarMensagem(kAtencao,
                            "Quantidade de comandas informada no arquivo de configuração é inválida!");
    return;
  }
  // Old tiles are deleted before new ones are built; deleting a child widget also takes it out of
  // FGrade.
  for (QWidget* w : fp_comandas->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) delete w;

  // Twelve tiles share the viewport width after 110 pixels are set aside. For example, a
  // 1310-pixel viewport gives (1310 - 110) / 12 = 100-pixel tiles, each 100 by 130 with its label
  // row. The floor of 1 keeps a narrow viewport from giving a zero or negative size.
  const int largura = std::max(1, (sb_comandas->viewport()->width() - 110) / 12);
  const QString arquivo = QString::fromStdString(ArquivoImagem());
  for (int32_t n = 1; n <= quantidade; ++n) {
    const std::string indice = std::to_string(n);
    const std::string numero = "C" + indice;
    auto* painel = new QFrame(fp_comandas);
    painel->setObjectName(QString::fromStdString("P" + indice));
    painel->setFrameShape(QFrame::Panel);
    painel->setFrameShadow(QFrame::Raised);
    painel->setFixedSize(largura, largura + 30);
    auto* caixa = new QVBoxLayout(painel);
    caixa->setContentsMargins(0, 0, 0, 10);
    caixa->setSpacing(0);

    QPixmap figura;
    // The picture is loaded again for each tile. On failure the half-built panel is deleted and
    // the exception ends the loop, so tiles added before it stay in the grid.
    if (!QFile::exists(arquivo) || !figura.load(arquivo)) {
      delete painel;
      throw orv::Exception("Não foi possível abrir a imagem " + arquivo.toStdString());
    }
    auto* imagem = new TImagemComanda(*this, painel);
    // The names link the parts of tile n: panel "Pn", picture "Cn" (the ticket number) and label
    // "Ln". ClicarComanda and DesenharNumeroComanda derive one name from another.
    imagem->setObjectName(QString::fromStdString(numero));
    imagem->setPixmap(figura);
    imagem->setFixedSize(largura, largura);
    caixa->addWidget(imagem);

    auto* rotulo = new TRotuloApelido(painel);
    rotulo->setObjectName(QString::fromStdString("L" + indice));
    rotulo->setAlignment(Qt::AlignCenter);
    rotulo->setFixedHeight(20);
    rotulo->setFont(QFont("Segoe UI", 8));
    rotulo->setStyleSheet("color: rgb(128,128,128);");
    caixa->addStretch();
    caixa->addWidget(rotulo);
    // Only an open ticket shows its nickname label; a closed one keeps an empty hidden label,
    // which ClicarComanda takes as ready to open.
    if (FModulo.ComandaAberta(numero)) {
      std::string apelido;
      FModulo.ApelidoComanda(numero, apelido);
      rotulo->setText(QString::fromStdString(apelido));
      rotulo->setToolTip(rotulo->text());
      rotulo->setVisible(true);
    } else {
      rotulo->setVisible(false);
    }
    // Tile n goes to row (n-1)/12, column (n-1)%12; for example, tile 13 lands in row 1, column 0.
    FGrade->addWidget(painel, (n - 1) / 12, (n - 1) % 12);
  }
}

void Tfrm_cadcomanda::DesenharNumeroComanda(QLabel* imagem) {
  // Drops the leading "C", so "C7" shows as "7", centred horizontally and drawn 28 pixels below
  // the picture's middle.
  const QString texto = imagem->objectName().mid(1);
  QPainter pintor(imagem);
  QFont fonte("Arial", 14);
  fonte.setBold(true);
  pintor.setFont(fonte);
  pintor.setPen(QColor(0, 128, 0));
  const QFontMetrics medidas(fonte);
  pintor.drawText(imagem->width() / 2 - medidas.horizontalAdvance(texto) / 2,
                  imagem->height() / 2 + 28, texto);
}

Tfrm_cadpedidocomanda* Tfrm_cadcomanda::AbrirItens(const std::string& comanda,
                                                   const std::string& apelido) {
  // The current ticket is stored before the items window is created.
  FModulo.Estado.ComandaAtual = comanda;
  // A window of the modal board, so it takes input while the board is up.
  auto* itens = new Tfrm_cadpedidocomanda(FModulo, this);
  itens->DefinirApelido(apelido);
  // The window is shown only when MontarGrupos returns true, but it is returned either way,
  // parented to the board.
  if (itens->MontarGrupos()) itens->show();
  return itens;
}

void Tfrm_cadcomanda::ClicarComanda(QLabel* imagem) {
  const std::string numero = imagem->objectName().toStdString();
  // The label is found by swapping the picture's "C" for "L"; if it is not found, a message ends
  // the click.
  auto* rotulo = findChild<QLabel*>("L" + imagem->objectName().mid(1));
  if (!rotulo) {
    FModulo.MostrarMensagem(kAtencao, "Rótulo correspondente não encontrado!");
    return;
  }
  if (FModulo.ComandaAberta(numero)) {
    AbrirItens(numero, rotulo->text().toStdString());
  } else if (rotulo->text().isEmpty() && FModulo.Pergunta(kAtencao, "Deseja abrir a comanda?")) {
    const std::string apelido =
        MaiusculasAscii(InputBox("Digite o Apelido", "Informe o apelido para a comanda:", ""));
    FModulo.AbrirComanda(numero, apelido);
    rotulo->setText(QString::fromStdString(apelido));
    rotulo->setToolTip(rotulo->text());
    rotulo->setVisible(true);
  }
}

void Tfrm_cadcomanda::AbrirComandaDigitada() {
  const std::string numero = edt_nrcomanda->text().toStdString();
  // The field is cleared and Estado.ComandaAtual set even when the ticket turns out not to be
  // open.
  edt_nrcomanda->clear();
  FModulo.Estado.ComandaAtual = numero;
  if (FModulo.ComandaAberta(numero)) {
    std::string apelido;
    FModulo.ApelidoComanda(numero, apelido);
    AbrirItens(numero, apelido);
  } else {
    FModulo.MostrarMensagem(kAtencao, "Esta comanda não foi aberta");
  }
}

void Tfrm_cadcomanda::ImagemMouseDown(const QPoint& posicao) {
  PosicaoMouse = posicao;
  Arrastando = false;
}

bool Tfrm_cadcomanda::ImagemMouseMove(const QPoint& posicao, bool botaoEsquerdo) {
  if (!botaoEsquerdo || Arrastando) return false;
  // A drag begins once the pointer moves more than 5 pixels on either axis from the press point;
  // Arrastando then stays true, so later moves start no second drag.
  if (std::abs(posicao.x() - PosicaoMouse.x()) > 5 || std::abs(posicao.y() - PosicaoMouse.y()) > 5) {
    Arrastando = true;
    return true;
  }
  return false;
}

bool Tfrm_cadcomanda::AceitaArrasto(const QObject* fonte) {
  // A null source gives false, since dynamic_cast of a null pointer yields null.
  return dynamic_cast<const TPainelItemComanda*>(fonte) != nullptr ||
         dynamic_cast<const TImagemComanda*>(fonte) != nullptr;
}

void Tfrm_cadcomanda::SoltarSobreComanda(QObject* alvo, QObject* fonte) {
  // A drop counts only on a tile picture; destino is that picture's ticket name, for example "C3".
  if (!dynamic_cast<TImagemComanda*>(alvo)) return;
  const std::string destino = alvo->objectName().toStdString();
  if (auto* item = dynamic_cast<TPainelItemComanda*>(fonte)) {
    const std::string codigo = std::to_string(item->CDCONTROLE);
    if (FModulo.Pergunta(kAtencao, "Confirma transferir esse ítem para a comanda ?"))
      FModulo.TransferirItemComanda(item->CDCONTROLE, destino);
    FModulo.MostrarMensagem(kAtencao, "Item da Comanda " + codigo + " para a comanda " + destino);
  } else if (dynamic_cast<TImagemComanda*>(fonte) && Arrastando) {
    Arrastando = false;
    const std::string origem = fonte->objectName().toStdString();
    // A ticket dropped on its own tile is no transfer.
    if (origem == destino) return;
    if (FModulo.Pergunta(kAtencao, "Deseja transferir toda a comanda " + origem + " para a comanda " +
                                       destino + "?"))
      FModulo.TransferirComanda(origem, destino);
  }
}

void AbrirQuadroComandas(TModuloDadosVendas& modulo) {
  auto* quadro = new Tfrm_cadcomanda(modulo);  // frees itself when closed
  Maximizar(*quadro);
  // exec blocks until the board closes; WA_DeleteOnClose then frees the dialog, so quadro is not
  // used after this call.
  quadro->exec();
}

}  // namespace pdv
