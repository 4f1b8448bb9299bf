/*
 * Builds the window that shows and edits the items of one order ticket, along with the clickable
 * labels, product buttons and draggable item panels it is made of. The ticket is fixed when the
 * window is built. Each show lists that ticket's items through the data module. Clicking a group
 * fills the product grid, and clicking a product asks for a quantity, posts the item and lists
 * again. Every listing rebuilds the item panels from nothing, then widens the list from sample
 * text so the window keeps its size as items arrive.
 */
#include "pos/screens/ticket_items.h"

#include <QApplication>
#include <QDrag>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

#include "foundation/base/exceptions.h"
#include "foundation/util/integer_text.h"
#include "foundation/util/number_format.h"
#include "pos/data/amount_rules.h"
#include "pos/data/data_module.h"
#include "pos/data/operator.h"
#include "pos/screens/error_dialog.h"

namespace pdv {

namespace {

// Title used by every message and question this window shows.
constexpr const char* kAtencao = "Atenção";

// Money text for prices, item lines and the total, formatted by orv::FormatFloatBr with the
// pattern "#,#0.00".
std::string Moeda(double valor) { return orv::FormatFloatBr(valor, "#,#0.00"); }

// A label that acts on a click (the group buttons and the delete marks).
class TRotuloClicavel : public QLabel {
 public:
  // Keeps the callback, which fires when the left button is released over the label.
  TRotuloClicavel(const QString& texto, QWidget* parent, std::function<void()> clique)
      : QLabel(texto, parent), FClique(std::move(clique)) {}

 protected:
  void mouseReleaseEvent(QMouseEvent* e) override {
    // Only a left-button release triggers the callback, and it runs inside TratarErros, as the
    // window's other actions do.
    if (e->button() == Qt::LeftButton) TratarErros(FClique);
  }

 private:
  std::function<void()> FClique;
};

// A product button: a panel whose click launches the item.
class TBotaoProduto : public QFrame {
 public:
  // Same pattern as TRotuloClicavel, but on a frame. The labels inside the frame are transparent
  // to the mouse, so a click anywhere on it reaches this handler.
  TBotaoProduto(QWidget* parent, std::function<void()> clique)
      : QFrame(parent), FClique(std::move(clique)) {}

 protected:
  void mouseReleaseEvent(QMouseEvent* e) override {
    // Left-button release only; any other button does nothing.
    if (e->button() == Qt::LeftButton) TratarErros(FClique);
  }

 private:
  std::function<void()> FClique;
};

// Deletes only the direct child widgets; their own children go with them. The area's layout is not
// a widget, so it survives and the next fill reuses it. Deleting a widget also takes it out of
// that layout.
void Esvaziar(QWidget* area) {
  for (QWidget* w : area->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) delete w;
}

}  // namespace

// ------------------------------------------------------------------ item panel

TPainelItemComanda::TPainelItemComanda(int32_t cdcontrole, QWidget* parent)
    : QFrame(parent), CDCONTROLE(cdcontrole) {
  // Control code 15 gives "p_15". This name is the payload a drag carries.
  setObjectName(QString::fromStdString("p_" + std::to_string(cdcontrole)));
  // The control code is also kept as the "Tag" property.
  setProperty("Tag", cdcontrole);
}

void TPainelItemComanda::mousePressEvent(QMouseEvent* e) {
  // Records where the press happened, so that mouseMoveEvent can measure the distance for the drag
  // threshold.
  if (e->button() == Qt::LeftButton) FInicio = e->position().toPoint();
}

void TPainelItemComanda::mouseMoveEvent(QMouseEvent* e) {
  // A drag starts only while the left button is held and the pointer has moved at least the
  // platform drag distance, measured as a Manhattan length. For example, from (10,10) to (13,12)
  // the length is 3 + 2 = 5.
  if (!(e->buttons() & Qt::LeftButton) ||
      (e->position().toPoint() - FInicio).manhattanLength() < QApplication::startDragDistance())
    return;
  // The QDrag is parented to the panel, and exec blocks until the drop ends.
  auto* drag = new QDrag(this);
  auto* dados = new QMimeData;
  // The receiver gets the whole object name, such as "p_15", in UTF-8 under this MIME type, not
  // the bare control code.
  dados->setData("application/x-orvelin-item", objectName().toUtf8());
  drag->setMimeData(dados);
  drag->exec(Qt::MoveAction);
}

// ------------------------------------------------------------------ the window

Tfrm_cadpedidocomanda::Tfrm_cadpedidocomanda(TModuloDadosVendas& modulo, QWidget* parent)
    : QWidget(parent, Qt::Window), FModulo(modulo), FComanda(modulo.Estado.ComandaAtual) {
  setObjectName("frm_cadpedidocomanda");
  setWindowTitle("ítens da Comanda");
  // Every close, whether by Escape, after cancelling, or when there are no groups, destroys the
  // window.
  setAttribute(Qt::WA_DeleteOnClose);
  auto* layout = new QVBoxLayout(this);

  auto* titulo = new QHBoxLayout;
  titulo->addWidget(new QLabel("Comanda", this));
  // The title shows the ticket captured at construction, not whatever is current in the module
  // later.
  lbl_titulo = new QLabel(QString::fromStdString(FComanda), this);
  lbl_titulo->setObjectName("lbl_titulo");
  titulo->addWidget(lbl_titulo);
  titulo->addWidget(new QLabel("Apelido", this));
  lbl_apelido_comanda = new QLabel(this);
  lbl_apelido_comanda->setObjectName("lbl_apelido_comanda");
  // Stretch 1 lets the nickname take the remaining width. The label stays empty until
  // DefinirApelido is called.
  titulo->addWidget(lbl_apelido_comanda, 1);
  layout->addLayout(titulo);

  pn_grupos = new QWidget(this);
  pn_grupos->setObjectName("pn_grupos");
  pn_grupos->setStyleSheet("#pn_grupos { background: black; }");
  pn_grupos->setAttribute(Qt::WA_StyledBackground);
  // A layout built with the panel as parent installs itself. MontarGrupos reaches it with
  // static_cast, so it must stay a QGridLayout.
  new QGridLayout(pn_grupos);
  layout->addWidget(pn_grupos);

  auto* meio = new QHBoxLayout;
  pn_opcoes = new QWidget(this);
  pn_opcoes->setObjectName("pn_opcoes");
  // Same rule for the products panel: MostrarProdutosDoGrupo casts this layout back to
  // QGridLayout.
  auto* opcoes = new QGridLayout(pn_opcoes);
  opcoes->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
  meio->addWidget(pn_opcoes, 1);
  SB_Itens = new QScrollArea(this);
  SB_Itens->setObjectName("SB_Itens");
  SB_Itens->setWidgetResizable(true);
  // This widget has no parent until setWidget hands it to the scroll area. ListarItens empties and
  // refills it.
  auto* itens = new QWidget;
  FListaItens = new QVBoxLayout(itens);
  FListaItens->setAlignment(Qt::AlignTop);
  SB_Itens->setWidget(itens);
  SB_Itens->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Called before any item exists, so the list starts at its final width.
  AjustarLarguraDaLista();
  meio->addWidget(SB_Itens);
  layout->addLayout(meio, 1);

  auto* rodape = new QHBoxLayout;
  rodape->addWidget(new QLabel("Total da comanda", this));
  // Shows "0,00" until the first listing sets the real total.
  lbl_total_da_comanda = new QLabel("0,00", this);
  lbl_total_da_comanda->setObjectName("lbl_total_da_comanda");
  rodape->addWidget(lbl_total_da_comanda, 1);
  btn_Cancelar_Comanda = new QPushButton("Cancelar comanda", this);
  btn_Cancelar_Comanda->setObjectName("btn_Cancelar_Comanda");
  // The button's click also passes through TratarErros.
  connect(btn_Cancelar_Comanda, &QPushButton::clicked, this,
          [this] { TratarErros([this] { btn_Cancelar_ComandaClick(); }); });
  rodape->addWidget(btn_Cancelar_Comanda);
  layout->addLayout(rodape);
}

void Tfrm_cadpedidocomanda::DefinirApelido(const std::string& apelido) {
  lbl_apelido_comanda->setText(QString::fromStdString(apelido));
}

void Tfrm_cadpedidocomanda::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  // Each show event reloads the ticket's items from the module, rebuilding the list.
  TratarErros([this] { ListarItens(FComanda); });
}

void Tfrm_cadpedidocomanda::keyPressEvent(QKeyEvent* e) {
  // Escape closes the window, which also deletes it. Every other key goes to QWidget.
  if (e->key() == Qt::Key_Escape) {
    close();
    return;
  }
  QWidget::keyPressEvent(e);
}

// The constructor and showEvent never call this, so whoever opens the window calls it and checks
// the result.
bool Tfrm_cadpedidocomanda::MontarGrupos() {
  const auto grupos = FModulo.GruposDoBar();
  if (grupos.empty()) {
    FModulo.MostrarMensagem(kAtencao, "Voce não classificou nenhum produto ");
    close();
    return false;
  }
  // Buttons are appended to the grid as it stands, without clearing it first.
  auto* grade = static_cast<QGridLayout*>(pn_grupos->layout());
  int n = 0;
  for (const auto& g : grupos) {
    const QString codigo = QString::number(g.CDGRUPO);
    auto* botao = new QFrame(pn_grupos);
    botao->setObjectName("pn_" + codigo);
    botao->setProperty("Tag", g.CDGRUPO);
    botao->setFixedWidth(150);
    auto* caixa = new QVBoxLayout(botao);
    caixa->setContentsMargins(8, 8, 8, 8);
    // Copied so that each lambda captures its own group code rather than the loop variable.
    const int32_t cdgrupo = g.CDGRUPO;
    // Only the label is clickable; the frame around it is a plain QFrame.
    auto* rotulo = new TRotuloClicavel(QString::fromStdString(g.NOGRUPO), botao,
                                       [this, cdgrupo] { MostrarProdutosDoGrupo(cdgrupo); });
    rotulo->setObjectName("lbl_" + codigo);
    rotulo->setProperty("Tag", g.CDGRUPO);
    rotulo->setAlignment(Qt::AlignCenter);
    rotulo->setFont(QFont("Segoe UI", 9));
    rotulo->setStyleSheet("color: white;");
    caixa->addWidget(rotulo);
    // Six buttons per row, filled left to right. For example, n = 7 goes to row 1, column 1.
    grade->addWidget(botao, n / 6, n % 6);
    ++n;
  }
  return true;
}

void Tfrm_cadpedidocomanda::MostrarProdutosDoGrupo(int32_t cdgrupo) {
  // Removes the buttons of the previously chosen group before listing this one.
  Esvaziar(pn_opcoes);
  auto* grade = static_cast<QGridLayout*>(pn_opcoes->layout());
  int n = 0;
  for (const auto& p : FModulo.ProdutosDoGrupo(cdgrupo)) {
    const int32_t cdproduto = p.cdproduto;
    // Each button's callback captures its own product code.
    auto* botao = new TBotaoProduto(pn_opcoes, [this, cdproduto] { LancarItem(cdproduto); });
    botao->setProperty("Tag", p.cdproduto);
    botao->setFixedSize(120, 120);
    botao->setAttribute(Qt::WA_StyledBackground);
    botao->setStyleSheet("background: rgb(0,0,255);");
    auto* caixa = new QVBoxLayout(botao);
    caixa->setContentsMargins(5, 5, 5, 0);
    auto* nome = new QLabel(QString::fromStdString(p.produto), botao);
    nome->setWordWrap(true);
    nome->setAlignment(Qt::AlignCenter);
    nome->setFont(QFont("Segoe UI", 9));
    nome->setStyleSheet("color: rgb(255,255,0);");
    // Lets clicks on the name fall through to the product button underneath; the price label does
    // the same.
    nome->setAttribute(Qt::WA_TransparentForMouseEvents);
    caixa->addWidget(nome, 1);
    auto* preco = new QLabel(QString::fromStdString(Moeda(p.vlprecovenda)), botao);
    preco->setFixedHeight(25);
    preco->setAlignment(Qt::AlignCenter);
    QFont fonte = preco->font();
    fonte.setPointSize(8);
    fonte.setBold(true);
    preco->setFont(fonte);
    preco->setStyleSheet("background: black; color: white;");
    preco->setAttribute(Qt::WA_TransparentForMouseEvents);
    caixa->addWidget(preco);
    // Column-major order with four rows. For example, n = 4 lands at row 0, column 1, and n = 5 at
    // row 1, column 1.
    grade->addWidget(botao, n % 4, n / 4);
    ++n;
  }
}

void Tfrm_cadpedidocomanda::LancarItem(int32_t cdproduto) {
  // The box suggests "1". Only a result above zero posts the item, so zero or a negative number
  // posts nothing.
  const int32_t quantidade = orv::StrToInt(InputBox("Quantidade", "Informe a quantidade", "1"));
  try {
    if (quantidade > 0) FModulo.LancarItemComanda(FComanda, cdproduto, quantidade);
  } catch (const EValorRecusado& e) {  // said as the cart says it; the ticket as it was
    FModulo.MostrarMensagem(kAtencao, e.what());
  }
  // Lists again in every case, whether the item was posted, refused or skipped.
  ListarItens(FComanda);
}

void Tfrm_cadpedidocomanda::ExcluirItem(int32_t cdcontrole) {
  // If the answer is no, neither the item nor the list is touched.
  if (!FModulo.Pergunta(kAtencao, "Confirma excluir este ítem da COMANDA ?")) return;
  FModulo.ExcluirItemComanda(cdcontrole);
  ListarItens(FComanda);
}

void Tfrm_cadpedidocomanda::ListarItens(const std::string& comanda) {
  // The list is rebuilt from nothing on every call, never patched.
  Esvaziar(SB_Itens->widget());
  const auto itens = FModulo.ItensDaComanda(comanda);
  for (const auto& i : itens) {
    // Parented to the scroll area's inner widget, so the next call's Esvaziar removes it.
    auto* painel = new TPainelItemComanda(i.CDCONTROLE, SB_Itens->widget());
    painel->setFixedHeight(80);
    painel->setAttribute(Qt::WA_StyledBackground);
    painel->setStyleSheet("background: black;");
    auto* caixa = new QVBoxLayout(painel);
    caixa->setContentsMargins(5, 5, 5, 5);
    auto* topo = new QHBoxLayout;
    topo->addStretch();
    const int32_t cdcontrole = i.CDCONTROLE;
    // The red "X" deletes this panel's item, after the confirmation asked in ExcluirItem.
    auto* excluir = new TRotuloClicavel("X", painel, [this, cdcontrole] { ExcluirItem(cdcontrole); });
    excluir->setProperty("Tag", i.CDCONTROLE);
    QFont marca("Courier New", 8);
    marca.setBold(true);
    excluir->setFont(marca);
    excluir->setStyleSheet("color: rgb(255,0,0);");
    topo->addWidget(excluir);
    caixa->addLayout(topo);
    QFont negrito9("Segoe UI", 9), negrito8("Segoe UI", 8);
    negrito9.setBold(true);
    negrito8.setBold(true);
    auto* nome = new QLabel(QString::fromStdString(i.PRODUTO), painel);
    nome->setAlignment(Qt::AlignCenter);
    nome->setFont(negrito9);
    nome->setStyleSheet("color: yellow;");
    caixa->addWidget(nome);
    // The quantity is rounded to a whole number for display; for example, 2.6 shows as 3. The " X
    // " + " R$" join leaves two spaces, the same as the sample line AjustarLarguraDaLista
    // measures.
    const std::string detalhes = "Quantidade : " + std::to_string(static_cast<int64_t>(std::nearbyint(i.QTDE))) +
                                 " X " + " R$ Unitário : " + Moeda(i.VALORUNITARIO) +
                                 " R$ Total : " + Moeda(i.VALORTOTAL);
    auto* linha = new QLabel(QString::fromStdString(detalhes), painel);
    linha->setAlignment(Qt::AlignCenter);
    linha->setFont(negrito8);
    linha->setStyleSheet("color: yellow;");
    caixa->addWidget(linha);
    FListaItens->addWidget(painel);
  }
  // Measured again after the panels are in, because the inner widget's size hint may now be
  // larger.
  AjustarLarguraDaLista();
  // The total is asked of the module only when the ticket has items; otherwise the label shows
  // "0,00".
  AtualizarTotal(!itens.empty());
}

void Tfrm_cadpedidocomanda::AjustarLarguraDaLista() {
  // Wide enough for a 40-character product and the widest details line,
  // whatever the list holds now, so the window keeps its size as items come.
  QFont negrito9("Segoe UI", 9), negrito8("Segoe UI", 8);
  negrito9.setBold(true);
  negrito8.setBold(true);
  // The sample width is the larger of two texts: 40 bold 9-point 'X's, and a full bold 8-point
  // details line with four-digit quantity and five-digit amounts.
  const int amostra = std::max(
      QFontMetrics(negrito9).horizontalAdvance(QString(40, 'X')),
      QFontMetrics(negrito8).horizontalAdvance(
          QString::fromUtf8("Quantidade : 9999 X  R$ Unitário : 99.999,99 R$ Total : 99.999,99")));
  // Adds four 5-pixel margins to the sample width, and never goes below the inner widget's own
  // size hint.
  const int conteudo = std::max(amostra + 4 * 5, SB_Itens->widget()->sizeHint().width());
  // Also reserves the frame on both sides and the vertical scroll bar. Horizontal scrolling is
  // off, so anything wider would be clipped.
  SB_Itens->setMinimumWidth(conteudo + 2 * SB_Itens->frameWidth() +
                            SB_Itens->verticalScrollBar()->sizeHint().width());
}

void Tfrm_cadpedidocomanda::AtualizarTotal(bool temItens) {
  // Zero items shows "0,00" without asking the module.
  lbl_total_da_comanda->setText(
      QString::fromStdString(temItens ? Moeda(FModulo.TotalDaComanda(FComanda)) : "0,00"));
}

void Tfrm_cadpedidocomanda::btn_Cancelar_ComandaClick() {
  // If the answer is no, the ticket and the window stay as they are.
  if (!FModulo.Pergunta(kAtencao, "Deseja cancelar esta comanda ?")) return;
  // The ticket is cancelled first; closing afterwards destroys the window.
  FModulo.CancelarComanda(FComanda);
  close();
}

}  // namespace pdv
