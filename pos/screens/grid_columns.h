// pos/screens/grid_columns.h - what the grids share: columns at least as
// wide as their title, their widest value and the widest value they may be
// given; amounts shown with the money mask and dates as dd/mm/yyyy.
#pragma once
#include <QString>
#include <QStyledItemDelegate>
#include <set>
#include <vector>

class QTableView;

namespace pdv {

struct TLarguraColuna {
  int coluna;
  int minima;          // the designed width, kept as the least
  QString amostra{};   // the widest value the column may be given, if any
};

// Widens each listed column to its title, its values and its sample, measured
// in bold unless the grid's painter draws its values in the grid's own font;
// a column in Stretch mode (a description) keeps taking the rest of the width.
void AjustarLarguras(QTableView& grade, const std::vector<TLarguraColuna>& colunas,
                     bool valoresEmNegrito = true);

// Samples of the widest values the screens show.
inline const QString kAmostraValor = QStringLiteral("99.999,99");
inline const QString kAmostraUnidade = QStringLiteral("OOOOOO");

// Amounts of the listed columns with "#,#0.00", dates as dd/mm/yyyy. The
// grids' own painters derive from it, so their widths are measured on the
// texts they draw.
class TDesenhoGrade : public QStyledItemDelegate {
 public:
  explicit TDesenhoGrade(QObject* parent, std::set<int> colunasValor = {})
      : QStyledItemDelegate(parent), FColunasValor(std::move(colunasValor)) {}

 protected:
  void initStyleOption(QStyleOptionViewItem* opcao, const QModelIndex& indice) const override;

 private:
  std::set<int> FColunasValor;
};

}  // namespace pdv
