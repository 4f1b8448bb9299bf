// nfe/danfe/danfe_evento_rl.cpp - the runs of the event page: preview or
// printer, PDF file, PDF stream.
#include "nfe/danfe/danfe_evento_rl.h"

#include <ostream>

#include "foundation/util/text_utils.h"
#include "nfe/danfe/a4_form_kit.h"
#include "nfe/danfe/danfe_evento_rl_retrato.h"
#include "nfe/danfe/danfe_rl.h"
#include "nfe/danfe/report_settings.h"
#include "nfe/document/nfe.h"
#include "report/report_output.h"
#include "report/report_preview.h"

namespace orv {

// Keeps references to the printer and the event and a pointer to the note, so the caller must keep
// all three alive for the form's life. The A4 page with 7-unit margins is the design default;
// ConfigurarLayout later applies the printer's margins through AjustarMargem before layout.
TfrlDANFeEventoRL::TfrlDANFeEventoRL(TOrvNFeDANFeRL& ADANFe, TInfEventoCollectionItem& AEventoNFe, TNFe* ANFe)
    : FNFe(ANFe), FDANFe(ADANFe), FEventoNFe(AEventoNFe) {
  RLEvento.Name = "RLEvento";
  RLEvento.SetA4();
  RLEvento.Margins = {7, 7, 7, 7};
  RLEvento.Title = "Danfe Retrato ";
  RLEvento.Author = "Orvelin";
  RLEvento.Creator = "Orvelin";
}

std::unique_ptr<TfrlDANFeEventoRL> TfrlDANFeEventoRL::Criar(TOrvNFeDANFeRL& ADANFe,
                                                            TInfEventoCollectionItem& AEventoNFe, TNFe* ANFe) {
  // The portrait subclass's constructor builds every band and hooks BeforePrint, so the returned
  // form is ready for Prepare.
  return std::make_unique<TfrlDANFeEventoRLRetrato>(ADANFe, AEventoNFe, ANFe);
}

bool TfrlDANFeEventoRL::PrepararPaginas(TOrvNFeDANFeRL& ADANFe, TInfEventoCollectionItem& AEventoNFe, TNFe* ANFe,
                                        TPreparedReport& APaginas) {
  // The form is destroyed at the end of this statement, once Prepare has filled APaginas.
  return Criar(ADANFe, AEventoNFe, ANFe)->RLEvento.Prepare(APaginas);
}

void TfrlDANFeEventoRL::Imprimir(TOrvNFeDANFeRL& ADANFe, TInfEventoCollectionItem& AEventoNFe, TNFe* ANFe) {
  std::unique_ptr<TfrlDANFeEventoRL> form = Criar(ADANFe, AEventoNFe, ANFe);
  // One progress callback is shared by the print options and the report, so preparation and output
  // report to the same window, which lives until this function returns.
  TPrintOptions opcoes = TDFeReportFortes::AjustarReport(ADANFe);
  std::unique_ptr<TReportProgressWindow> janela;
  opcoes.OnProgress = a4::Progresso(ADANFe, janela, "DANFe");
  form->RLEvento.OnProgress = opcoes.OnProgress;
  TPreparedReport paginas;
  // When preparation fails nothing is printed or previewed.
  if (!form->RLEvento.Prepare(paginas)) return;
  if (!ADANFe.MostraPreview) {
    Print(paginas, opcoes);
    return;
  }
  // The preview saves under the note's key.
  if (ANFe) paginas.Title = OnlyNumber(ANFe->infNFe.Id);
  ShowPreview(paginas, opcoes, "DANFe");
}

void TfrlDANFeEventoRL::SalvarPDF(TOrvNFeDANFeRL& ADANFe, TInfEventoCollectionItem& AEventoNFe, TNFe* ANFe,
                                  const std::string& AFile) {
  const std::string arquivo = TDFeReportFortes::AjustarFiltroPDF(AFile);
  std::unique_ptr<TReportProgressWindow> janela;
  const TReportProgress progresso = a4::Progresso(ADANFe, janela, "DANFe");
  TPreparedReport paginas;
  // The PDF is written only when the pages were prepared; otherwise no file is created.
  if (PaginasDoPdf(ADANFe, AEventoNFe, ANFe, progresso, paginas)) SavePdf(paginas, arquivo, progresso);
}

void TfrlDANFeEventoRL::SalvarPDF(TOrvNFeDANFeRL& ADANFe, TInfEventoCollectionItem& AEventoNFe, TNFe* ANFe,
                                  std::ostream& AStream) {
  std::unique_ptr<TReportProgressWindow> janela;
  const TReportProgress progresso = a4::Progresso(ADANFe, janela, "DANFe");
  TPreparedReport paginas;
  // Same path as the file overload, but the PDF goes to the caller's stream.
  if (PaginasDoPdf(ADANFe, AEventoNFe, ANFe, progresso, paginas)) WritePdf(paginas, AStream, progresso);
}

bool TfrlDANFeEventoRL::PaginasDoPdf(TOrvNFeDANFeRL& ADANFe, TInfEventoCollectionItem& AEventoNFe, TNFe* ANFe,
                                     const TReportProgress& AProgresso, TPreparedReport& APaginas) {
  std::unique_ptr<TfrlDANFeEventoRL> form = Criar(ADANFe, AEventoNFe, ANFe);
  form->RLEvento.OnProgress = AProgresso;
  if (!form->RLEvento.Prepare(APaginas)) return false;
  // Without a note the document carries no information of its own.
  APaginas.Title.clear();
  APaginas.Keywords.clear();
  // With a note, the PDF's document information is filled from it under the "Evento" label. The
  // note number is formatted when the printer asks for it.
  if (ANFe) a4::InformacoesPdfDaNota(APaginas, *ANFe, ADANFe.FormatarNumeroDocumento, "Evento");
  return true;
}

}  // namespace orv
