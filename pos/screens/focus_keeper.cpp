/*
 * An application-wide event filter. For each modal window that is shown, it remembers the widget
 * that had focus. When that window hides, it activates that widget's window and gives the widget
 * the focus again.
 */
#include "pos/screens/focus_keeper.h"

#include <QApplication>
#include <QEvent>
#include <algorithm>

namespace pdv {

TGuardiaoDeFoco::TGuardiaoDeFoco(QApplication& app) : QObject(&app) { app.installEventFilter(this); }

bool TGuardiaoDeFoco::eventFilter(QObject* obj, QEvent* ev) {
  if ((ev->type() != QEvent::Show && ev->type() != QEvent::Hide) || !obj->isWidgetType()) return false;
  auto* janela = static_cast<QWidget*>(obj);
  if (!janela->isWindow() || !janela->isModal()) return false;
  if (ev->type() == QEvent::Show) {
    // The field in use as the dialog opens (not one of the dialog's own).
    QWidget* foco = QApplication::focusWidget();
    // Skipped when nothing has focus or when the focus is already inside the dialog.
    if (foco && foco->window() != janela) FAbertos.push_back({janela, foco});
    return false;
  }
  const auto aberto = std::find_if(FAbertos.begin(), FAbertos.end(),
                                   [janela](const TDialogoAberto& a) { return a.dialogo == janela; });
  if (aberto == FAbertos.end()) return false;
  // Copied before erase, which invalidates the entry; it is null if the field was deleted while
  // the dialog was open.
  const QPointer<QWidget> foco = aberto->foco;
  FAbertos.erase(aberto);
  if (foco && foco->isVisible()) {
    foco->window()->activateWindow();
    foco->setFocus(Qt::ActiveWindowFocusReason);
  }
  // Always false: the filter only watches, and every event still reaches its target.
  return false;
}

}  // namespace pdv
