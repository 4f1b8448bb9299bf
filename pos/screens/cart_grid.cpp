/*
 * Gives the sales grid its look and its cell editor. TColunasCarrinho sits over the cart model as
 * an identity proxy, so rows and columns pass through unchanged while display text, edit text,
 * alignment and titles are rewritten per column. TEditorNumerico opens a right-aligned line edit
 * and remembers it in FEditor, so the screen can post or cancel the edit from outside the view
 * through Postar and Cancelar. After a refused setData it keeps the cart's message for TomarRecusa
 * to hand over once.
 */
#include "pos/screens/cart_grid.h"

#include <QLineEdit>

#include "pos/data/cart_model.h"
#include "pos/screens/form_helpers.h"

namespace pdv {

namespace {

// The two money columns; with the code and the quantity they make the numeric set that is
// right-aligned.
bool EhValor(int coluna) {
  return coluna == TCarrinhoModelo::colVALORUNITARIO || coluna == TCarrinhoModelo::colVALORTOTAL;
}
bool EhNumerica(int coluna) {
  return coluna == TCarrinhoModelo::colCDPRODUTO || coluna == TCarrinhoModelo::colQTDE ||
         EhValor(coluna);
}

}  // namespace

QVariant TColunasCarrinho::data(const QModelIndex& index, int role) const {
  const int coluna = index.column();
  // Numeric cells are right-aligned; the description and the unit keep the default alignment.
  if (role == Qt::TextAlignmentRole && EhNumerica(coluna))
    return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
  if (role == Qt::DisplayRole || role == Qt::EditRole) {
    const QVariant v = QIdentityProxyModel::data(index, role);
    // Shown with the mask; edited as typed back, without thousands separator.
    if (EhValor(coluna) && role == Qt::DisplayRole)
      return QString::fromStdString(FormatarValor(v.toDouble()));
    // The edit text of an amount, and both roles of the quantity, come as plain decimal with ',':
    // a quantity of 2.5 shows and edits as "2,5", with no mask.
    if (EhValor(coluna) || coluna == TCarrinhoModelo::colQTDE)
      return QString::fromStdString(FormatarNumero(v.toDouble()));
    return v;
  }
  return QIdentityProxyModel::data(index, role);
}

QVariant TColunasCarrinho::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal) return QIdentityProxyModel::headerData(section, orientation, role);
  // Every section at or after colQTDE gets a right-aligned title.
  if (role == Qt::TextAlignmentRole && section >= TCarrinhoModelo::colQTDE)
    return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
  if (role != Qt::DisplayRole) return QIdentityProxyModel::headerData(section, orientation, role);
  switch (section) {
    case TCarrinhoModelo::colCDPRODUTO: return QString::fromUtf8("Código");
    case TCarrinhoModelo::colPRODUTO: return QString::fromUtf8("Descrição");
    case TCarrinhoModelo::colUN: return QString("UN");
    case TCarrinhoModelo::colQTDE: return QString("Qtde");
    case TCarrinhoModelo::colVALORUNITARIO: return QString::fromUtf8("R$ Unitário");
    case TCarrinhoModelo::colVALORTOTAL: return QString("R$ Total");
    default: return QIdentityProxyModel::headerData(section, orientation, role);
  }
}

QWidget* TEditorNumerico::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                       const QModelIndex& index) const {
  auto* editor = new QLineEdit(parent);
  editor->setObjectName("edt_Celula");
  editor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  editor->setFont(parent->font());
  Q_UNUSED(index);
  // Kept so that Postar and Cancelar can reach the editor the view opened; being a QPointer, it
  // turns null if the view deletes the editor.
  FEditor = editor;
  return editor;
}

void TEditorNumerico::setEditorData(QWidget* editor, const QModelIndex& index) const {
  auto* linha = static_cast<QLineEdit*>(editor);
  // Starts from the edit text, which has no thousands separator, all selected so that typing
  // replaces it.
  linha->setText(index.data(Qt::EditRole).toString());
  linha->selectAll();
}

void TEditorNumerico::setModelData(QWidget* editor, QAbstractItemModel* model,
                                   const QModelIndex& index) const {
  // The cart reads the text and keeps its rule: this only shows a refusal.
  if (model->setData(index, static_cast<QLineEdit*>(editor)->text().trimmed(), Qt::EditRole)) return;
  // The model passed in may be the proxy, so the cart's last error is read from its source model;
  // anything that is not a TCarrinhoModelo gets a fixed message.
  auto* proxy = qobject_cast<QAbstractProxyModel*>(model);
  auto* carrinho = dynamic_cast<TCarrinhoModelo*>(proxy ? proxy->sourceModel() : model);
  FRecusa = carrinho ? carrinho->UltimoErro() : "Não foi possível alterar o ítem";
}

void TEditorNumerico::destroyEditor(QWidget* editor, const QModelIndex& index) const {
  // Forgets the editor only if it is the one remembered, so a newer editor is not cleared.
  if (FEditor == editor) FEditor = nullptr;
  QStyledItemDelegate::destroyEditor(editor, index);
}

void TEditorNumerico::Postar() {
  QWidget* editor = FEditor;
  if (!editor) return;
  // commitData makes the view call setModelData before closeEditor destroys the editor.
  Q_EMIT commitData(editor);
  Q_EMIT closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void TEditorNumerico::Cancelar() {
  // RevertModelCache closes the editor without committing its text.
  if (QWidget* editor = FEditor) Q_EMIT closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
}

std::string TEditorNumerico::TomarRecusa() {
  std::string recusa;
  // The swap leaves FRecusa empty, so each refusal is handed over only once.
  recusa.swap(FRecusa);
  return recusa;
}

}  // namespace pdv
