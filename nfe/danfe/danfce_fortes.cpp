// nfe/danfe/danfce_fortes.cpp
#include "nfe/danfe/danfce_fortes.h"

#include <cmath>
#include <memory>

#include "foundation/base/exceptions.h"
#include "foundation/util/files.h"
#include "foundation/util/text_utils.h"
#include "nfe/danfe/danfce_fortes_form.h"
#include "nfe/danfe/report_settings.h"
#include "nfe/document/nfe.h"
#include "nfe/services/component/orv_nfe.h"
#include "report/report_error.h"
#include "report/report_output.h"
#include "report/report_preview.h"

namespace orv {

namespace {

// The length of a page of the designed roll, used when a continuous receipt
// would pass the longest page a PDF can hold.
constexpr double kComprimentoPaginaMM = 400;

// Prepares the receipt as one continuous page when asked; a receipt too long
// for one page continues on pages of the designed length.
bool PrepararRolo(TReport& AReport, bool AContinuo, TPreparedReport& APrepared) {
  // Both fields are set before either attempt, so the paged retry after a failed continuous
  // attempt already has the 400 mm page length.
  AReport.UnlimitedHeight = AContinuo;
  AReport.PageHeightMM = kComprimentoPaginaMM;
  if (AContinuo) {
    try {
      // A continuous run tries one unlimited page first. Any EOrvReportException from it switches
      // to paged preparation instead of reaching the caller.
      return AReport.Prepare(APrepared);
    } catch (const EOrvReportException&) {
      // Only the page length can fail on an unlimited page; paged, the
      // report either fits or raises its own fault.
      AReport.UnlimitedHeight = false;
    }
  }
  // Reached when paging was asked for, or when the continuous attempt threw. An exception raised
  // here propagates to the caller.
  return AReport.Prepare(APrepared);
}

}  // namespace

TOrvNFeDANFCeFortes::TOrvNFeDANFCeFortes(TComponent* AOwner) : TOrvNFeDANFCEClass(AOwner) {}

// The note is held by address in FpNFe. Nota(), TextoQRCode() and URLConsulta() all dereference
// it, so it must be set before any preparation.
void TOrvNFeDANFCeFortes::DefinirNota(TNFe* NFE) { FpNFe = &EscolherNota(NFE); }

std::string TOrvNFeDANFCeFortes::TextoQRCode() const { return TOrvNFeDANFCEClass::TextoQRCode(Nota()); }

std::string TOrvNFeDANFCeFortes::URLConsulta() const { return TOrvNFeDANFCEClass::URLConsulta(Nota()); }

// Every print entry point sets the note first and then picks the report (sale or cancellation),
// the summary flag and the output (printer or PDF, file or stream).
void TOrvNFeDANFCeFortes::ImprimirDANFE(TNFe* NFE) {
  DefinirNota(NFE);
  ImprimirVenda(false, fdNenhum, nullptr);
}

// The cancellation receipt is always requested with the summary flag on.
void TOrvNFeDANFCeFortes::ImprimirNotaCancelada(TNFe* NFE) {
  DefinirNota(NFE);
  ImprimirCancelamento(true, fdNenhum, nullptr);
}

void TOrvNFeDANFCeFortes::ImprimirDANFEResumido(TNFe* NFE) {
  DefinirNota(NFE);
  ImprimirVenda(true, fdNenhum, nullptr);
}

void TOrvNFeDANFCeFortes::ImprimirDANFEPDF(TNFe* NFE) {
  // FpNFe is set straight to each note the helper hands over. Each pass saves its own file and
  // overwrites FArquivoPDF, so the last note's file is the one left there.
  ImprimirPDFDeCadaNota(NFE, [this](TNFe& ANFe) {
    FpNFe = &ANFe;
    ImprimirVenda(false, fdPDF, nullptr);
  });
}

// With a stream the PDF goes only to the stream, and FArquivoPDF keeps its previous value.
void TOrvNFeDANFCeFortes::ImprimirDANFEPDF(std::ostream& AStream, TNFe* NFE) {
  DefinirNota(NFE);
  ImprimirVenda(false, fdPDF, &AStream);
}

void TOrvNFeDANFCeFortes::ImprimirDANFEResumidoPDF(TNFe* NFE) {
  DefinirNota(NFE);
  ImprimirVenda(true, fdPDF, nullptr);
}

void TOrvNFeDANFCeFortes::ImprimirDANFEResumidoPDF(std::ostream& AStream, TNFe* NFE) {
  DefinirNota(NFE);
  ImprimirVenda(true, fdPDF, &AStream);
}

void TOrvNFeDANFCeFortes::ImprimirEVENTO(TNFe* NFE) { ImprimirNotaCancelada(NFE); }

void TOrvNFeDANFCeFortes::ImprimirEVENTOPDF(TNFe* NFE) {
  DefinirNota(NFE);
  ImprimirCancelamento(true, fdPDF, nullptr);
}

void TOrvNFeDANFCeFortes::ImprimirEVENTOPDF(std::ostream& AStream, TNFe* NFE) {
  DefinirNota(NFE);
  ImprimirCancelamento(true, fdPDF, &AStream);
}

void TOrvNFeDANFCeFortes::ImprimirVenda(bool AResumido, TFiltroDANFCe AFiltro, std::ostream* AStream) {
  ImprimirRelatorio(false, AResumido, AStream, AFiltro);
}

void TOrvNFeDANFCeFortes::ImprimirCancelamento(bool AResumido, TFiltroDANFCe AFiltro, std::ostream* AStream) {
  ImprimirRelatorio(true, AResumido, AStream, AFiltro);
}

// Lays out pages without printing them. FpNFe still points at ANFe after the call returns.
bool TOrvNFeDANFCeFortes::PrepararPaginas(TNFe& ANFe, bool ACancelado, bool AResumido,
                                          TPreparedReport& APaginas, const TReportProgress& AProgresso) {
  DefinirNota(&ANFe);
  return Preparar(ACancelado, AResumido, APaginas, AProgresso);
}

bool TOrvNFeDANFCeFortes::Preparar(bool ACancelado, bool AResumido, TPreparedReport& APaginas,
                                   const TReportProgress& AProgresso) {
  // The form builds both receipts in its constructor and lives only for this call.
  TOrvNFeDANFCeFortesFr form(*this);
  TReport& relatorio = ACancelado ? form.rlCancelamento : form.rlVenda;
  // Items are left out when a summary is asked for or when ImprimeItens is off.
  form.Resumido = AResumido || !ImprimeItens;
  relatorio.OnProgress = AProgresso;
  relatorio.Title = NomeDocumento();
  // Without a document name, the title comes from the digits of the note's Id. An Id whose digits
  // are D gives "D-nfe.xml", or "D-cancelado-nfe.xml" for a cancellation.
  if (relatorio.Title.empty())
    relatorio.Title = OnlyNumber(Nota().infNFe.Id) + (ACancelado ? "-cancelado" : "") + "-nfe.xml";
  // Half a millimetre goes to the even neighbour, as 302 pixels give 80 mm.
  relatorio.PageWidthMM = std::nearbyint(LarguraBobina / kReportPixelsPerMM);
  TDFeReportFortes::AjustarMargem(relatorio, *this);
  return PrepararRolo(relatorio, FormularioContinuo, APaginas);
}

void TOrvNFeDANFCeFortes::ImprimirRelatorio(bool ACancelado, bool AResumido, std::ostream* AStream,
                                            TFiltroDANFCe AFiltro) {
  TPrintOptions opcoes = TDFeReportFortes::AjustarReport(*this);
  opcoes.ShowDialog = false;
  std::unique_ptr<TReportProgressWindow> progresso;
  // The progress window exists only with MostraStatus. Its hook stays in opcoes.OnProgress, and
  // the window lives until this method returns.
  if (MostraStatus) {
    progresso = std::make_unique<TReportProgressWindow>("DANFCe");
    opcoes.OnProgress = progresso->Hook();
  }
  TPreparedReport paginas;
  // A layout cancelled during preparation produces no output at all.
  if (!Preparar(ACancelado, AResumido, paginas, opcoes.OnProgress)) return;
  // With no filter, the pages go to the preview or to the printer, and any stream given is
  // ignored.
  if (AFiltro == fdNenhum) {
    if (MostraPreview)
      ShowPreview(paginas, opcoes, paginas.Title);
    else
      Print(paginas, opcoes);
    return;
  }
  if (AStream) {
    WritePdf(paginas, *AStream, opcoes.OnProgress);
    return;
  }
  // The default file name carries no "-cancelado" part, so a cancellation PDF has the same default
  // name as the sale's.
  const std::string arquivo = TDFeReportFortes::AjustarFiltroPDF(
      DefinirNomeArquivo(PathPDF(), OnlyNumber(Nota().infNFe.Id) + "-nfe.pdf", NomeDocumento(), "pdf"));
  SavePdf(paginas, arquivo, opcoes.OnProgress);
  // This is recorded only after SavePdf returns, so a failed save leaves the previous name in
  // place.
  FArquivoPDF = arquivo;
}

}  // namespace orv
