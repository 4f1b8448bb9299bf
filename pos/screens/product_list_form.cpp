/*
 * A product search dialog over the data module's shared Qry_Produtos model. Enter in the
 * description box runs BuscarProdutos, by barcode for a 13-digit text and by description
 * otherwise, then selects the first row. Down moves to the grid, and Enter on a row stores that
 * row's CDPRODUTO in the module's state and accepts. The kColunas table drives both
 * ArrumarColunas, which shows, titles, orders and sizes the query's columns after every model
 * reset, and the delegate, which formats price and stock and paints the selected row. The
 * destructor clears the shared query.
 */
#include "pos/screens/product_list_form.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

#include "pos/data/data_module.h"
#include "pos/screens/form_helpers.h"

namespace pdv {

// Exactly 13 ASCII digits: "7891234567890" is true, while 12 digits or any letter make it false.
bool PareceCodigoDeBarras(const std::string& texto) {
  if (texto.size() != 13) return false;
  for (char c : texto)
    if (c < '0' || c > '9') return false;
  return true;
}

namespace {

struct TColunaLista {
  const char* campo;
  const char* titulo;
  int largura;
};
// Listed in the order the grid shows them, each with its query field, caption and width in pixels.
const TColunaLista kColunas[] = {{"CDPRODUTO", "Código", 85},
                                 {"PRODUTO", "Descrição", 108},
                                 {"CODBARRAS", "Código de barras", 179},
                                 {"VLPRECOVENDA", "Preço de Venda", 165},
                                 {"QTESTOQUE", "Qtd estoque", 129}};
// An index into kColunas. The stock column follows it at kColunaPreco + 1.
constexpr int kColunaPreco = 3;

// The list's column of a column of the product query; -1 when not shown.
int Coluna(const QModelIndex& index) {
  // The column is matched by the query's field name, so it is found wherever the query places that
  // field.
  const auto* consulta = static_cast<const QSqlQueryModel*>(index.model());
  const QString campo = consulta->record().fieldName(index.column());
  for (int c = 0; c < 5; ++c)
    if (campo == QLatin1String(kColunas[c].campo)) return c;
  return -1;
}

// The selected row on cyan in the window text colour; its price in bold red.
class TDesenhoLista : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void initStyleOption(QStyleOptionViewItem* o, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(o, index);
    const int c = Coluna(index);
    // The code, price and stock columns are right-aligned.
    if (c == 0 || c >= kColunaPreco) o->displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
    if (c == kColunaPreco) o->text = QString::fromStdString(FormatarValor(index.data().toDouble()));
    if (c == kColunaPreco + 1) o->text = QString::fromStdString(FormatarNumero(index.data().toDouble()));
  }
  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyleOptionViewItem o = option;
    initStyleOption(&o, index);
    // A selected cell is drawn by hand: a cyan fill, then the text inset 4 pixels on each side.
    if (o.state & QStyle::State_Selected) {
      p->fillRect(o.rect, QColor(0, 255, 255));
      QFont f = o.font;
      QColor cor = o.palette.color(QPalette::WindowText);
      if (Coluna(index) == kColunaPreco) {
        f.setBold(true);
        cor = QColor(255, 0, 0);
      }
      p->setFont(f);
      p->setPen(cor);
      p->drawText(o.rect.adjusted(4, 0, -4, 0), static_cast<int>(o.displayAlignment), o.text);
      return;
    }
    QStyledItemDelegate::paint(p, option, index);
  }
};

}  // namespace

Tfrm_ListaProdutos::Tfrm_ListaProdutos(QWidget* parent) : QDialog(parent) {
  setObjectName("frm_ListaProdutos");
  setWindowTitle("Produtos");
  resize(1000, 520);
  auto* coluna = new QVBoxLayout(this);
  auto* dica = new QLabel("Digite a descrição do produto e aperte ENTER para selecionar", this);
  coluna->addWidget(dica);
  edt_DescricaoProduto = Criar<QLineEdit>(this, "edt_DescricaoProduto");
  edt_DescricaoProduto->setToolTip(dica->text());
  UsarMaiusculas(edt_DescricaoProduto);
  QFont entrada = edt_DescricaoProduto->font();
  entrada.setPixelSize(20);
  edt_DescricaoProduto->setFont(entrada);
  coluna->addWidget(edt_DescricaoProduto);

  dbg_produtos = Criar<QTableView>(this, "dbg_produtos");
  dbg_produtos->setModel(ModuloDadosVendas->Qry_Produtos);
  dbg_produtos->setItemDelegate(new TDesenhoLista(dbg_produtos));
  dbg_produtos->setSelectionBehavior(QAbstractItemView::SelectRows);
  dbg_produtos->setSelectionMode(QAbstractItemView::SingleSelection);
  dbg_produtos->setEditTriggers(QAbstractItemView::NoEditTriggers);
  dbg_produtos->verticalHeader()->hide();
  QFont fonte("Century Gothic");
  fonte.setBold(true);
  dbg_produtos->setFont(fonte);
  QPalette cor = dbg_produtos->palette();
  cor.setColor(QPalette::Base, QColor(0xA6, 0xCA, 0xF0));
  cor.setColor(QPalette::AlternateBase, QColor(0xA6, 0xCA, 0xF0));
  dbg_produtos->setPalette(cor);
  connect(ModuloDadosVendas->Qry_Produtos, &QAbstractItemModel::modelReset, this,
          [this] { ArrumarColunas(); });
  ArrumarColunas();
  coluna->addWidget(dbg_produtos, 1);

  edt_DescricaoProduto->installEventFilter(this);
  dbg_produtos->installEventFilter(this);
}

// Leaves the shared query empty after the dialog closes. This is skipped once the data module is
// gone.
Tfrm_ListaProdutos::~Tfrm_ListaProdutos() {
  if (ModuloDadosVendas) ModuloDadosVendas->Qry_Produtos->clear();
}

void Tfrm_ListaProdutos::ArrumarColunas() {
  QSqlQueryModel& produtos = *ModuloDadosVendas->Qry_Produtos;
  QHeaderView* cabecalho = dbg_produtos->horizontalHeader();
  const QSqlRecord registro = produtos.record();
  // Every query column is hidden first, and only the five found in kColunas are shown again.
  for (int c = 0; c < registro.count(); ++c) dbg_produtos->setColumnHidden(c, true);
  for (int c = 0; c < 5; ++c) {
    const int origem = registro.indexOf(kColunas[c].campo);
    if (origem < 0) continue;
    dbg_produtos->setColumnHidden(origem, false);
    produtos.setHeaderData(origem, Qt::Horizontal, QString::fromUtf8(kColunas[c].titulo));
    // Moves the query column's section to position c. For example, a CODBARRAS that the query
    // returns seventh is shown third. A missing field is skipped.
    cabecalho->moveSection(cabecalho->visualIndex(origem), c);
    dbg_produtos->setColumnWidth(origem, kColunas[c].largura);
  }
  const int descricao = registro.indexOf("PRODUTO");
  // The description column takes the width left over by the others.
  if (descricao >= 0) cabecalho->setSectionResizeMode(descricao, QHeaderView::Stretch);
}

void Tfrm_ListaProdutos::showEvent(QShowEvent* ev) {
  QDialog::showEvent(ev);
  edt_DescricaoProduto->setFocus();
}

bool Tfrm_ListaProdutos::eventFilter(QObject* obj, QEvent* ev) {
  if (ev->type() != QEvent::KeyPress && ev->type() != QEvent::KeyRelease) return false;
  auto* tecla = static_cast<QKeyEvent*>(ev);
  int key = tecla->key();
  // Down is acted on when it is released, taking the focus to the grid and consuming the release.
  if (obj == edt_DescricaoProduto && ev->type() == QEvent::KeyRelease && key == Qt::Key_Down) {
    dbg_produtos->setFocus();
    // A grid with rows but no current cell gets its first row, so Enter can pick it at once.
    if (!dbg_produtos->currentIndex().isValid() && ModuloDadosVendas->Qry_Produtos->rowCount() > 0)
      dbg_produtos->setCurrentIndex(ModuloDadosVendas->Qry_Produtos->index(0, 0));
    return true;
  }
  if (ev->type() != QEvent::KeyPress) return false;
  // Both handlers take the key by reference and set it to 0 once handled. The press is consumed
  // only then, and every other key reaches its widget.
  if (obj == edt_DescricaoProduto) ExecutarHandler([&] { edt_DescricaoProdutoKeyDown(key); });
  else if (obj == dbg_produtos) ExecutarHandler([&] { dbg_produtosKeyDown(key); });
  return key == 0;
}

void Tfrm_ListaProdutos::edt_DescricaoProdutoKeyDown(int& Key) {
  if (Key != Qt::Key_Return && Key != Qt::Key_Enter) return;
  Key = 0;
  const std::string texto = edt_DescricaoProduto->text().toStdString();
  // An empty text matches every description ("%" is LIKE's any text).
  if (PareceCodigoDeBarras(texto)) ModuloDadosVendas->BuscarProdutos("", texto, 0);
  else ModuloDadosVendas->BuscarProdutos(texto.empty() ? "%" : texto, "", 0);
  // The first match is made current, ready for Down and then Enter.
  if (ModuloDadosVendas->Qry_Produtos->rowCount() > 0) dbg_produtos->setCurrentIndex(ModuloDadosVendas->Qry_Produtos->index(0, 0));
}

void Tfrm_ListaProdutos::dbg_produtosKeyDown(int& Key) {
  if (Key != Qt::Key_Return && Key != Qt::Key_Enter) return;
  Key = 0;
  const QModelIndex atual = dbg_produtos->currentIndex();
  // With no current row, Enter does nothing and the dialog stays open.
  if (!atual.isValid()) return;
  QSqlQueryModel& produtos = *ModuloDadosVendas->Qry_Produtos;
  ModuloDadosVendas->Estado.CodigoProdutoAtual =
      produtos.record(atual.row()).value("CDPRODUTO").toInt();
  accept();
}

}  // namespace pdv
