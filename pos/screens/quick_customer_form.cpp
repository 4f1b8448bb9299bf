/*
 * A frameless dialog that stores a new customer, from a name and a mobile number, through the data
 * module. Focus starts in the name field, and Enter there moves it on to the mobile field. Salvar
 * asks for confirmation; only a yes stores the customer and accepts the dialog.
 */
#include "pos/screens/quick_customer_form.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

#include "pos/data/data_module.h"
#include "pos/screens/form_helpers.h"

namespace pdv {

Tfrm_cad_cliente* frm_cad_cliente = nullptr;

Tfrm_cad_cliente::Tfrm_cad_cliente(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
  setObjectName("frm_cad_cliente");
  setWindowTitle(QString::fromUtf8("Cadastro rápido de cliente"));
  setFixedSize(420, 230);
  setStyleSheet("Tfrm_cad_cliente, QDialog#frm_cad_cliente { border: 2px solid #1f4e79; }");
  auto* coluna = new QVBoxLayout(this);
  GroupBox1 = Criar<QGroupBox>(this, "GroupBox1", QString("Nome"));
  auto* nome = new QVBoxLayout(GroupBox1);
  edt_Nome = Criar<QLineEdit>(GroupBox1, "edt_Nome");
  edt_Nome->setMaxLength(80);
  UsarMaiusculas(edt_Nome);
  nome->addWidget(edt_Nome);
  coluna->addWidget(GroupBox1);
  GroupBox2 = Criar<QGroupBox>(this, "GroupBox2", QString("Celular"));
  auto* celular = new QVBoxLayout(GroupBox2);
  edt_Celular = Criar<QLineEdit>(GroupBox2, "edt_Celular");
  edt_Celular->setMaxLength(30);
  celular->addWidget(edt_Celular);
  coluna->addWidget(GroupBox2);
  BCButton1 = Criar<QPushButton>(this, "BCButton1", QString("Salvar"));
  // Not auto-default, so the button does not become the dialog's default button when it takes
  // focus.
  BCButton1->setAutoDefault(false);
  BCButton1->setMinimumHeight(34);
  coluna->addWidget(BCButton1);
  StatusBar1 = Criar<QStatusBar>(this, "StatusBar1");
  StatusBar1->setSizeGripEnabled(false);
  StatusBar1->addWidget(new QLabel("ESC - Fecha esta janela", StatusBar1));
  coluna->addWidget(StatusBar1);
  // The click runs through ExecutarHandler rather than calling BCButton1Click directly.
  connect(BCButton1, &QPushButton::clicked, this, [this] { ExecutarHandler([this] { BCButton1Click(); }); });
  edt_Nome->installEventFilter(this);
}

void Tfrm_cad_cliente::showEvent(QShowEvent* ev) {
  QDialog::showEvent(ev);
  // The focus is set after the base show, so each showing of the dialog starts in the name field.
  edt_Nome->setFocus();
}

bool Tfrm_cad_cliente::eventFilter(QObject* obj, QEvent* ev) {
  // Only key presses on the name field are handled here; every other event passes on untouched.
  if (obj == edt_Nome && ev->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(ev)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      edt_Celular->setFocus();
      // Returning true consumes the Enter, so neither the line edit nor the dialog acts on it.
      return true;
    }
  }
  return false;
}

void Tfrm_cad_cliente::BCButton1Click() {
  TModuloDadosVendas& m = *ModuloDadosVendas;
  // A "no" returns with both fields kept and the dialog still open.
  if (!m.Pergunta("Atenção", "Confirma o cadastro do cliente?")) return;
  m.IncluirCliente(edt_Nome->text().toStdString(), edt_Celular->text().toStdString());
  // accept runs only after IncluirCliente returns, so the dialog closes with Accepted only once
  // the customer has been stored.
  accept();
}

}  // namespace pdv
