// pos/screens/focus_keeper.h - after a dialog closes, the keyboard goes back
// to the field the operator was in, also where no window manager hands the
// focus back to the window below (a bare X server).
#pragma once
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <vector>

class QApplication;

namespace pdv {

class TGuardiaoDeFoco : public QObject {
 public:
  explicit TGuardiaoDeFoco(QApplication& app);

 protected:
  bool eventFilter(QObject* obj, QEvent* ev) override;

 private:
  struct TDialogoAberto {
    QPointer<QWidget> dialogo, foco;
  };
  std::vector<TDialogoAberto> FAbertos;
};

}  // namespace pdv
