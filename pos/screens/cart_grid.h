// pos/screens/cart_grid.h - how the sales screen's grid shows and edits the
// cart: the columns' titles and masks over the cart query, and the editor of
// the quantity and unit price cells.
#pragma once
#include <QIdentityProxyModel>
#include <QPointer>
#include <QStyledItemDelegate>
#include <string>

namespace pdv {

// The cart query with the grid's titles ("Código", "Descrição", "UN", "Qtde",
// "R$ Unitário", "R$ Total"), amounts as "#,#0.00" and numbers to the right.
class TColunasCarrinho : public QIdentityProxyModel {
 public:
  using QIdentityProxyModel::QIdentityProxyModel;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;
};

// Edits "Qtde" and "R$ Unitário" as typed text ("2,5", "1.234,50"), which
// the cart reads and checks; a refused text leaves the row as it was and
// the cart's message in TomarRecusa().
class TEditorNumerico : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model,
                    const QModelIndex& index) const override;
  void destroyEditor(QWidget* editor, const QModelIndex& index) const override;

  // The editor now open, or null.
  QWidget* EditorAberto() const { return FEditor; }
  // Writes the open editor's text into the cart and closes it.
  void Postar();
  // Closes the open editor without writing.
  void Cancelar();
  // The message of the last refused edit (cleared by reading it).
  std::string TomarRecusa();

 private:
  mutable QPointer<QWidget> FEditor;
  mutable std::string FRecusa;
};

}  // namespace pdv
