// pos/screens/payment_form.h - Tfrm_cadforma_pagamento ("Forma de Pagamento"):
// the operator splits the sale total over the methods of
// "FormasPagamento.ini"; F10 hands the payments and the change to the data
// module, which stores them with the sale.
#pragma once
#include <QDialog>
#include <cstdint>
#include <string>
#include <vector>

#include "pos/data/shared_state.h"

class QLabel;
class QPushButton;
class QStatusBar;
class QTableWidget;

namespace pdv {

class Tfrm_cadforma_pagamento : public QDialog {
 public:
  explicit Tfrm_cadforma_pagamento(QWidget* parent = nullptr);
  ~Tfrm_cadforma_pagamento() override;

  // Set by the caller before showing.
  double ValorTotal = 0;
  int32_t NrVenda = 0;
  // The sum typed minus ValorTotal, as of the last Enter or F10.
  double Troco = 0;
  // True once the payments were handed to the data module; false after Esc.
  bool Gravado = false;
  // True when "FormasPagamento.ini" is missing: the program is ending.
  bool Encerrando = false;

  QTableWidget* ListaFormasdePagamento = nullptr;
  QLabel* lbl_NumeroVenda = nullptr;
  QLabel* lbl_valor = nullptr;
  QLabel* lbl_valor_digitado = nullptr;
  QLabel* lbl_troco = nullptr;
  QPushButton* btn_Finalizar = nullptr;
  QStatusBar* StatusBar1 = nullptr;

  void CarregarFormasPagamento();
  void ZerarValores();
  double SomaValores() const;
  static bool TemFormaInformada(const QTableWidget& grade, int coluna);
  // F10: stops at an amount refused as it was set (its message shown),
  // refuses nothing typed and less than the total, else GravarFormasPagamento.
  void FinalizarPagamento();
  void GravarFormasPagamento();
  // The rows with a name and an amount above zero, as they are handed over.
  std::vector<TPagamentoPendente> Pagamentos() const;
  // Enter in the grid: formats the amount, moves on, recomputes the totals.
  void ConfirmarValorDaLinha();

 protected:
  bool eventFilter(QObject* obj, QEvent* ev) override;
  void showEvent(QShowEvent* ev) override;

 private:
  void FormShow();
  void AjustarGrade();
  void ValidarCelula(int linha, int coluna);
  void AtualizarTotais();
  void FecharEditor();
  bool FAtualizando = false;
  // Set when a cell was refused as it was set, its message shown.
  bool FCelulaRecusada = false;
};

// The form's global instance while it is open.
extern Tfrm_cadforma_pagamento* frm_cadforma_pagamento;

// An amount as the operator types it: points removed, ',' for decimals; false
// when the text is not a number.
bool LerValorDigitado(const std::string& texto, double& valor);

}  // namespace pdv
