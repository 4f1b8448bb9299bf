/*
 * Column widths and cell texts shared by the grids. AjustarLarguras takes the largest of a
 * column's designed minimum, its content hint, its title hint and the width of a sample text.
 * TDesenhoGrade rewrites listed amount columns with the money mask and dates as dd/MM/yyyy before
 * painting, so the view's content hint measures the texts actually drawn.
 */
#include "pos/screens/grid_columns.h"

#include <QDate>
#include <QHeaderView>
#include <QTableView>
#include <algorithm>

#include "pos/screens/form_helpers.h"

namespace pdv {

namespace {

// The width a cell needs for `texto` in the grid's font, with the painter's margins.
int LarguraDoTexto(const QTableView& grade, const QString& texto, bool negrito) {
  // Around the text's advance go the focus-frame margin plus one on each side, and two more
  // pixels.
  const int margem = grade.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &grade) + 1;
  QFont fonte = grade.font();
  fonte.setBold(negrito);
  return QFontMetrics(fonte).horizontalAdvance(texto) + 2 * margem + 2;
}

}  // namespace

void AjustarLarguras(QTableView& grade, const std::vector<TLarguraColuna>& colunas, bool valoresEmNegrito) {
  QHeaderView* cabecalho = grade.horizontalHeader();
  for (const TLarguraColuna& c : colunas) {
    // The cast reaches the public sizeHintForColumn of QAbstractItemView, which QTableView
    // declares protected.
    int largura = std::max(c.minima, static_cast<const QAbstractItemView&>(grade).sizeHintForColumn(c.coluna));
    if (!cabecalho->isHidden())
      largura = std::max(largura, cabecalho->sectionSizeHint(c.coluna));
    if (!c.amostra.isEmpty()) largura = std::max(largura, LarguraDoTexto(grade, c.amostra, valoresEmNegrito));
    // A Stretch column is measured but not set, so it keeps filling the rest of the width.
    if (cabecalho->sectionResizeMode(c.coluna) != QHeaderView::Stretch) grade.setColumnWidth(c.coluna, largura);
  }
}

void TDesenhoGrade::initStyleOption(QStyleOptionViewItem* opcao, const QModelIndex& indice) const {
  QStyledItemDelegate::initStyleOption(opcao, indice);
  const QVariant valor = indice.data();
  // Null or empty values stay blank rather than being formatted as zero.
  if (FColunasValor.count(indice.column()) && !valor.isNull() && !valor.toString().isEmpty()) {
    opcao->text = QString::fromStdString(FormatarValor(valor.toDouble()));
    opcao->displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
  } else if (valor.metaType().id() == QMetaType::QDate) {
    opcao->text = valor.toDate().toString("dd/MM/yyyy");
  }
}

}  // namespace pdv
