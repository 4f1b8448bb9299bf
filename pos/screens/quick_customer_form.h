// pos/screens/quick_customer_form.h - Tfrm_cad_cliente ("Cadastro rápido de
// cliente"): a new customer with only a name and a mobile number.
#pragma once
#include <QDialog>

class QGroupBox;
class QLineEdit;
class QPushButton;
class QStatusBar;

namespace pdv {

class Tfrm_cad_cliente : public QDialog {
 public:
  explicit Tfrm_cad_cliente(QWidget* parent = nullptr);

  QGroupBox* GroupBox1 = nullptr;
  QLineEdit* edt_Nome = nullptr;
  QGroupBox* GroupBox2 = nullptr;
  QLineEdit* edt_Celular = nullptr;
  QPushButton* BCButton1 = nullptr;
  QStatusBar* StatusBar1 = nullptr;

  void BCButton1Click();  // asks, then stores the customer and closes

 protected:
  bool eventFilter(QObject* obj, QEvent* ev) override;
  void showEvent(QShowEvent* ev) override;
};

// The instance created at start-up (not shown by itself).
extern Tfrm_cad_cliente* frm_cad_cliente;

}  // namespace pdv
