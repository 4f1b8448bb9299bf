// pos/screens/receivables_form.h - Tfrm_ListacontasReceber, one customer's
// receivables with the items of the selected one's sale; settles it in full
// (marked rows only) or in part. Closing clears every mark in the table.
#pragma once
#include <QDialog>
#include <QVariant>
#include <cstdint>
#include <string>

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QTableView;

namespace pdv {

class TModuloDadosVendas;

class Tfrm_ListacontasReceber : public QDialog {
 public:
  explicit Tfrm_ListacontasReceber(TModuloDadosVendas& modulo, QWidget* parent = nullptr);

  QLabel* pn_Cliente = nullptr;
  QTableView* DBGrid1 = nullptr;  // receivables
  QTableView* DBGrid2 = nullptr;  // "O que foi comprado"
  QLabel* lbl_total_devedor = nullptr;
  QPushButton* btn_baixar_parcial = nullptr;
  QPushButton* btn_baixar = nullptr;
  QMenu* PopupMenu1 = nullptr;
  QAction* Imprimirrecibodestaconta1 = nullptr;

  // Lists the customer's receivables and their open total.
  void Abrir(int32_t CDCLIENTE, const std::string& NOME);
  void DBGrid1DblClick();
  void btn_baixarClick();
  void btn_baixar_parcialClick();
  void Imprimirrecibodestaconta1Click();
  void done(int resultado) override;

 private:
  void ContaSelecionada();
  void Reabrir(int32_t CDCONTROLE);
  QVariant Campo(const char* coluna) const;  // of the selected receivable
  template <class F> void Executar(F&& acao);

  TModuloDadosVendas& FModulo;
};

// "Verificar contas" of the customer search: shows the form modally.
void AbrirContasReceber(TModuloDadosVendas& modulo, int32_t CDCLIENTE, const std::string& NOME);

}  // namespace pdv
