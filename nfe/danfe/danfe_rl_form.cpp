// nfe/danfe/danfe_rl_form.cpp
#include "nfe/danfe/danfe_rl_form.h"

#include <memory>

#include "nfe/danfe/a4_form_kit.h"
#include "nfe/danfe/danfe_rl.h"
#include "nfe/danfe/report_settings.h"
#include "nfe/document/nfe.h"
#include "report/report_output.h"
#include "report/report_preview.h"

namespace orv {

namespace {

constexpr const char* kAutorPDF = "Orvelin";
constexpr const char* kCriadorPDF = "Orvelin - DANFe";

}  // namespace

TfrlDANFeRL::TfrlDANFeRL() {
  // Each form starts as an A4 report whose default font is 13-pixel Arial.
  RLNFe.SetA4();
  RLNFe.Font = TReportFont::Px("Arial", 13);
}

// Stores the note and settings as pointers it does not own, so both must outlive the form. It then
// builds the bands once through Montar.
void TfrlDANFeRL::Iniciar(TNFe& ANFe, TOrvNFeDANFeRL& ADANFe, int AAjusteLarguraPDF) {
  FNFe = &ANFe;
  FDANFe = &ADANFe;
  FAjusteLarguraPDF = AAjusteLarguraPDF;
  Montar();
}

TPreparedReport TfrlDANFeRL::Preparar() {
  TPreparedReport paginas;
  // Author and creator are set after Prepare, on the prepared pages.
  RLNFe.Prepare(paginas);
  paginas.Author = kAutorPDF;
  paginas.Creator = kCriadorPDF;
  return paginas;
}

TPreparedReport TfrlDANFeRL::PrepararPDF() {
  TPreparedReport paginas = Preparar();
  SetPdfDocumentInfo(paginas);
  return paginas;
}

void TfrlDANFeRL::SetPdfDocumentInfo(TPreparedReport& APaginas) const {
  a4::InformacoesPdfDaNota(APaginas, *FNFe, FDANFe->FormatarNumeroDocumento, "DANFE");
}

// The first note's pages are moved into the job and later notes are appended. An empty list
// returns an empty prepared report.
TPreparedReport TfrlDANFeRL::PrepararNotas(const TFabrica& AFabrica, TOrvNFeDANFeRL& ADANFe,
                                           const std::vector<TNFe*>& ANotas) {
  TPreparedReport trabalho;
  for (size_t i = 0; i < ANotas.size(); ++i) {
    // Each note is prepared alone, so its pages count from 1.
    std::unique_ptr<TfrlDANFeRL> form = AFabrica();
    form->Iniciar(*ANotas[i], ADANFe, 0);
    TPreparedReport paginas = form->Preparar();
    if (i == 0)
      trabalho = std::move(paginas);
    else
      trabalho.Append(paginas);
  }
  return trabalho;
}

void TfrlDANFeRL::Imprimir(const TFabrica& AFabrica, TOrvNFeDANFeRL& ADANFe,
                           const std::vector<TNFe*>& ANotas) {
  if (ANotas.empty()) return;
  TPreparedReport trabalho = PrepararNotas(AFabrica, ADANFe, ANotas);
  TPrintOptions opcoes = TDFeReportFortes::AjustarReport(ADANFe);
  // The progress window, if Progresso creates one, lives until printing or preview returns.
  std::unique_ptr<TReportProgressWindow> janela;
  opcoes.OnProgress = a4::Progresso(ADANFe, janela, "DANFe");
  if (ADANFe.MostraPreview)
    ShowPreview(trabalho, opcoes, "DANFe");
  else
    Print(trabalho, opcoes);
}

void TfrlDANFeRL::SalvarPDF(const TFabrica& AFabrica, TOrvNFeDANFeRL& ADANFe, TNFe& ANFe,
                            const std::string& AFile) {
  // The file name passes through AjustarFiltroPDF before saving. PDF runs start the form with a
  // width adjustment of 10, where printing uses 0.
  const std::string arquivo = TDFeReportFortes::AjustarFiltroPDF(AFile);
  std::unique_ptr<TfrlDANFeRL> form = AFabrica();
  form->Iniciar(ANFe, ADANFe, 10);
  std::unique_ptr<TReportProgressWindow> janela;
  SavePdf(form->PrepararPDF(), arquivo, a4::Progresso(ADANFe, janela, "DANFe"));
}

// The same PDF preparation as the file variant, written to the caller's stream instead of a file.
void TfrlDANFeRL::SalvarPDF(const TFabrica& AFabrica, TOrvNFeDANFeRL& ADANFe, TNFe& ANFe,
                            std::ostream& AStream) {
  std::unique_ptr<TfrlDANFeRL> form = AFabrica();
  form->Iniciar(ANFe, ADANFe, 10);
  std::unique_ptr<TReportProgressWindow> janela;
  WritePdf(form->PrepararPDF(), AStream, a4::Progresso(ADANFe, janela, "DANFe"));
}

}  // namespace orv
