// pos/screens/customer_search_form.h - Tfrm_buscar_cliente ("Buscar clientes
// cadastrados"): finds a customer by the start of the name; a choice sets
// the data module's Estado.CodigoCliente. It also opens the quick registration and
// the customer's receivables.
#pragma once
#include <QDialog>
#include <cstdint>

class QLineEdit;
class QPushButton;
class QTableView;

namespace pdv {

class Tfrm_buscar_cliente : public QDialog {
 public:
  explicit Tfrm_buscar_cliente(QWidget* parent = nullptr);
  ~Tfrm_buscar_cliente() override;

  QLineEdit* edt_NomeCliente = nullptr;
  QTableView* dbg_Clientes = nullptr;
  QPushButton* btn_cadastrar_cliente = nullptr;
  QPushButton* btn_contas = nullptr;

  void edt_NomeClienteChange();
  void edt_NomeClienteKeyDown(int& Key);
  void dbg_ClientesKeyDown(int& Key);
  void dbg_ClientesDblClick();
  void ClienteSelecionadoMudou();
  void btn_contasClick();
  void btn_cadastrar_clienteClick();

 protected:
  bool eventFilter(QObject* obj, QEvent* ev) override;
  void showEvent(QShowEvent* ev) override;

 private:
  int32_t ClienteSelecionado() const;  // 0 when no row is selected
};

}  // namespace pdv
