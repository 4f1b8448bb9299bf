// pos/screens/sales_list_form.h - Tfrm_lista_vendas, the sales of a period
// with their total, and the actions on the selected sale.
#pragma once
#include <QDialog>
#include <QVariant>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace pdv {

class TModuloDadosVendas;

class Tfrm_lista_vendas : public QDialog {
 public:
  explicit Tfrm_lista_vendas(TModuloDadosVendas& modulo, QWidget* parent = nullptr);
  ~Tfrm_lista_vendas() override;

  QLineEdit* edt_dtinicial = nullptr;
  QLineEdit* edt_dtfinal = nullptr;
  QComboBox* cb_situacao = nullptr;
  QTableView* DBGrid1 = nullptr;
  QLabel* lbl_total = nullptr;
  QPushButton* btn_imprimir_nfce = nullptr;
  QPushButton* btn_cancelar_nfce = nullptr;
  QPushButton* btn_imprimir_dav = nullptr;
  QPushButton* btn_cancelar_venda = nullptr;
  QPushButton* btn_gerar_nfce = nullptr;
  QPushButton* btn_extrato = nullptr;

  // Lists the period (when neither date is blank) and shows TotalVenda.
  void FiltrarVendas();
  void btn_imprimir_davClick();
  void btn_cancelar_vendaClick();
  void btn_extratoClick();

 protected:
  void showEvent(QShowEvent* evento) override;
  bool eventFilter(QObject* objeto, QEvent* evento) override;

 private:
  QVariant Campo(const char* coluna) const;  // of the selected sale
  void Indisponivel(const char* funcao);
  template <class F> void Executar(F&& acao);

  TModuloDadosVendas& FModulo;
};

// The sales screen's F3 and "F3 - Vendas": shows the form modally.
void AbrirListaVendas(TModuloDadosVendas& modulo);

}  // namespace pdv
