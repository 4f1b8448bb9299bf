// pos/screens/sales_list_form.h - Tfrm_lista_vendas, the sales of a period
// with their total, and the actions on the selected sale.
#pragma once
#include <QDialog>
#include <QVariant>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace pdv {

class TModuloDadosVendas;

class TEmissorNFCe;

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
  // The justification of an NFC-e cancellation, hidden until one starts.
  QGroupBox* gb_Justificativa = nullptr;
  QComboBox* cb_justificativa = nullptr;
  QPushButton* btn_Ok = nullptr;

  // Lists the period (when neither date is blank) and shows Estado.TotalVenda.
  void FiltrarVendas();
  void btn_imprimir_davClick();
  void btn_extratoClick();
  // The NFC-e actions (pos/screens/sales_list_nfce.cpp).
  void btn_imprimir_nfceClick();
  void btn_cancelar_nfceClick();  // first step: the justification box
  void btn_OkClick();             // second step: the event
  void btn_gerar_nfceClick();
  void btn_cancelar_vendaClick();  // "Cancelar Venda DAV": no event, a pending note asked about
  // The sales screen's NF-e side (a list of its own when opened without
  // it), set afresh from the settings before each use.
  TEmissorNFCe& Emissor();

 protected:
  void showEvent(QShowEvent* evento) override;
  bool eventFilter(QObject* objeto, QEvent* evento) override;

 private:
  QVariant Campo(const char* coluna) const;  // of the selected sale
  void MontarJustificativa();
  // The period again, every situation.
  void ListarSemFiltro();
  // The period again, the sale `NrVenda` selected: what the NFC-e road stored
  // shows in its row.
  void MostrarVendaAtualizada(int32_t NrVenda);
  // Runs the NFC-e road on the sale `NrVenda`, then shows its row again,
  // even when the road failed after storing something.
  void NaVenda(int32_t NrVenda, const std::function<void()>& acao);
  // The road's check that the sale's NFC-e is authorised (a pending one is
  // recovered instead), the sale's row shown again after it.
  bool NFCeAutorizada(int32_t NrVenda, const std::string& semChave);
  template <class F> void Executar(F&& acao);

  TModuloDadosVendas& FModulo;
  std::unique_ptr<TEmissorNFCe> FEmissor;
};

// The sales screen's F3 and "F3 - Vendas": shows the form modally.
void AbrirListaVendas(TModuloDadosVendas& modulo);

}  // namespace pdv
