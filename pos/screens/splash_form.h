// pos/screens/splash_form.h - Tfrm_splash, the window shown while the
// program opens; after its one timer it hands over to the sales screen.
#pragma once
#include <QWidget>

class QLabel;
class QTimer;

namespace pdv {

class TProgressoCircular;

class Tfrm_splash : public QWidget {
 public:
  explicit Tfrm_splash(QWidget* parent = nullptr);

  QLabel* Image1 = nullptr;
  TProgressoCircular* progresso = nullptr;
  QLabel* RxLabel1 = nullptr;
  QLabel* BCLeaEngrave1 = nullptr;
  QTimer* Timer1 = nullptr;

  void FormCreate();
  void Timer1Timer();  // hides the splash and shows frm_CadVendas
  // Called as the message loop starts: the hand-over never runs before, so
  // never inside a message shown while the program opens.
  void LacoPrincipalIniciado();

 private:
  bool FLacoIniciado = false;
  bool FEntregaPendente = false;
};

extern Tfrm_splash* frm_splash;

}  // namespace pdv
