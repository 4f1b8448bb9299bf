// pos/tests/layout_check.h - what a window may get wrong at its start-up
// size: a widget lying outside the window, a label or button narrower than
// its text, a grid column narrower than its header or its widest value, a
// grid with a horizontal scroll bar. Also saves the window as a PNG.
#pragma once
#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <set>
#include <string>
#include <vector>
#include "test_support/build_paths.h"

namespace pdv::teste {

// The screen the tests run on: offscreen, 1024 x 768 at 96 dpi.
inline constexpr int kLarguraTela = 1024, kAlturaTela = 768;

namespace detalhe {

inline std::string Nome(const QWidget* w) {
  std::string nome = w->metaObject()->className();
  if (!w->objectName().isEmpty()) nome += " " + w->objectName().toStdString();
  if (auto* l = qobject_cast<const QLabel*>(w)) nome += " \"" + l->text().toStdString() + "\"";
  if (auto* b = qobject_cast<const QAbstractButton*>(w)) nome += " \"" + b->text().toStdString() + "\"";
  return nome;
}

// Inside the content of a scroll area, where lying beyond the view is normal.
inline bool DentroDeRolagem(const QWidget* w, const QWidget* janela) {
  for (const QWidget* p = w->parentWidget(); p && p != janela; p = p->parentWidget())
    if (auto* area = qobject_cast<const QAbstractScrollArea*>(p->parentWidget()); area && area->viewport() == p)
      return true;
  return false;
}

inline void VerificarGrade(const QTableView& grade, bool rolaParaOLado, std::vector<std::string>& problemas) {
  if (grade.horizontalScrollBar()->isVisible() && !rolaParaOLado)
    problemas.push_back(Nome(&grade) + ": barra de rolagem horizontal");
  const QHeaderView* cabecalho = grade.horizontalHeader();
  const QAbstractItemModel* modelo = grade.model();
  if (!modelo) return;
  for (int c = 0; c < modelo->columnCount(); ++c) {
    if (grade.isColumnHidden(c)) continue;
    const int largura = grade.columnWidth(c);
    const std::string titulo = modelo->headerData(c, Qt::Horizontal).toString().toStdString();
    if (cabecalho->isVisible() && largura < cabecalho->sectionSizeHint(c))
      problemas.push_back(Nome(&grade) + ": título \"" + titulo + "\" cortado (" + std::to_string(largura) +
                          " < " + std::to_string(cabecalho->sectionSizeHint(c)) + ")");
    // A column that takes the rest of the width (a description) may cut a long value.
    if (cabecalho->sectionResizeMode(c) == QHeaderView::Stretch) continue;
    for (int r = 0; r < modelo->rowCount(); ++r) {
      const QModelIndex i = modelo->index(r, c);
      const int precisa = grade.sizeHintForIndex(i).width() + (grade.showGrid() ? 1 : 0);  // the grid line
      if (largura < precisa)
        problemas.push_back(Nome(&grade) + ": coluna \"" + titulo + "\" corta \"" +
                            i.data().toString().toStdString() + "\" (" + std::to_string(largura) + " < " +
                            std::to_string(precisa) + ")");
    }
  }
}

}  // namespace detalhe

// `rolamParaOLado`: the grids whose designed columns are wider than any
// screen, which scroll sideways.
inline std::vector<std::string> ProblemasDeLayout(QWidget& janela, const std::set<QString>& rolamParaOLado = {}) {
  std::vector<std::string> problemas;
  QApplication::processEvents();
  const QRect area = janela.rect();
  if (janela.width() > kLarguraTela || janela.height() > kAlturaTela)
    problemas.push_back("janela maior que a tela: " + std::to_string(janela.width()) + "x" +
                        std::to_string(janela.height()));
  for (QWidget* w : janela.findChildren<QWidget*>()) {
    if (w->isWindow() || !w->isVisibleTo(&janela)) continue;
    const QRect r(w->mapTo(&janela, QPoint(0, 0)), w->size());
    if (!detalhe::DentroDeRolagem(w, &janela) && !area.contains(r))
      problemas.push_back(detalhe::Nome(w) + " fora da janela");
    if (auto* l = qobject_cast<QLabel*>(w);
        l && !l->wordWrap() && !l->text().isEmpty() && l->width() < l->sizeHint().width())
      problemas.push_back(detalhe::Nome(w) + " cortado (" + std::to_string(l->width()) + " < " +
                          std::to_string(l->sizeHint().width()) + ")");
    if (auto* b = qobject_cast<QAbstractButton*>(w); b && !b->text().isEmpty() && b->width() < b->sizeHint().width())
      problemas.push_back(detalhe::Nome(w) + " cortado");
    if (auto* g = qobject_cast<QTableView*>(w)) detalhe::VerificarGrade(*g, rolamParaOLado.count(g->objectName()) > 0, problemas);
  }
  return problemas;
}

// Saves the window as <build>/pos/telas/<nome>.png, to be looked at.
inline void SalvarTela(QWidget& janela, const std::string& nome) {
  QApplication::processEvents();
  const QString pasta = QString::fromStdString(orv::teste::PastaBuild() + "/pos/telas");
  QDir().mkpath(pasta);
  janela.grab().save(pasta + "/" + QString::fromStdString(nome) + ".png");
}

}  // namespace pdv::teste
