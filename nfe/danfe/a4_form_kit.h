// nfe/danfe/a4_form_kit.h - what the A4 layouts of the DANFe printer share:
// the font family of their controls, the width of their bands, the lookup of
// their controls, the PDF document information of a note and the progress
// window of a run.
#pragma once
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "nfe/danfe/danfe_rl.h"
#include "report/report.h"
#include "report/report_preview.h"

namespace orv {

class TNFe;
class TenderEmit;

namespace a4 {

// Every control inside every band of the report and of its sub-reports,
// those inside panels included, in design order.
void ParaCadaControle(const TReport& AReport, const std::function<void(TReportControl&)>& AFazer);

// Every control inside every band (and its panels) takes the family of
// ANome; Courier New is one point smaller. Bold is left as it is.
void TrocarFamiliaFonte(const TReport& AReport, TNomeFonte ANome);

// The bands become ALargura pixels wide from the left margin: the right
// margin takes the rest of the page.
void LarguraDasBandas(TReport& AReport, double ALargura);

// The control of that name and kind; std::logic_error when the layout has none.
template <class T>
T& Controle(const TReport& AReport, const std::string& ANome) {
  if (auto* c = dynamic_cast<T*>(AReport.FindControl(ANome))) return *c;
  throw std::logic_error("Layout sem o controle " + ANome);
}

// Street + ", " + number, then " " + complement when there is one; empty
// for a party without street and number (a consumer known by document only).
std::string EnderecoImpresso(const TenderEmit& AEndereco);
// The CEP as "99999-999"; empty for 0, which means none.
std::string CEPImpresso(int32_t ACEP);

// Title "<ADocumento> - Nota fiscal nº <número>" and the keywords (number,
// issue date, recipient, recipient's document, total) of the note. The number
// is masked "000.001.234" when AFormatarNumero is on, else plain.
void InformacoesPdfDaNota(TPreparedReport& APaginas, const TNFe& ANFe, bool AFormatarNumero,
                          const std::string& ADocumento);

// The progress hook of a run: a window with that caption while it lives,
// when the printer shows its status; empty otherwise.
TReportProgress Progresso(const TOrvDFeReport& ADFeReport, std::unique_ptr<TReportProgressWindow>& AJanela,
                          const std::string& ACaption);

}  // namespace a4
}  // namespace orv
