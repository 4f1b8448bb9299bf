// nfe/danfe/danfce_a4.cpp
#include "nfe/danfe/danfce_a4.h"

#include <filesystem>
#include <memory>

#include "foundation/base/exceptions.h"
#include "foundation/util/files.h"
#include "foundation/util/text_utils.h"
#include "nfe/danfe/danfce_a4_form.h"
#include "nfe/danfe/report_settings.h"
#include "nfe/document/nfe.h"
#include "report/report_output.h"
#include "report/report_preview.h"

namespace orv {

TOrvNFeDANFCeFortesA4::TOrvNFeDANFCeFortesA4(TComponent* AOwner) : TOrvNFeDANFCEClass(AOwner) {}

// EscolherNota gives the note passed in or, without one, the first loaded note. Only a pointer to
// it is kept, so the note must outlive the run.
void TOrvNFeDANFCeFortesA4::DefinirNota(TNFe* NFE) { FpNFe = &EscolherNota(NFE); }

void TOrvNFeDANFCeFortesA4::ImprimirDANFE(TNFe* NFE) {
  DefinirNota(NFE);
  // The flag passed here only sets the form's Resumido; the same Preparar path serves every
  // output.
  ImprimirRelatorio(false, fdNenhum, nullptr);
}

void TOrvNFeDANFCeFortesA4::ImprimirDANFEResumido(TNFe* NFE) {
  DefinirNota(NFE);
  ImprimirRelatorio(true, fdNenhum, nullptr);
}

void TOrvNFeDANFCeFortesA4::ImprimirDANFEPDF(TNFe* NFE) {
  // Checked before any note is chosen, even when NFE is given.
  if (!OrvNFe()) throw Exception("Componente OrvNFe não atribuído");
  ImprimirPDFDeCadaNota(NFE, [this](TNFe& ANFe) {
    // The note of each call goes straight into FpNFe. Each run overwrites FArquivoPDF, so it ends
    // with the last file saved.
    FpNFe = &ANFe;
    ImprimirRelatorio(false, fdPDF, nullptr);
  });
}

void TOrvNFeDANFCeFortesA4::ImprimirDANFEPDF(std::ostream& AStream, TNFe* NFE) {
  DefinirNota(NFE);
  ImprimirRelatorio(false, fdPDF, &AStream);
}

void TOrvNFeDANFCeFortesA4::ImprimirDANFEResumidoPDF(TNFe* NFE) {
  DefinirNota(NFE);
  ImprimirRelatorio(true, fdPDF, nullptr);
}

void TOrvNFeDANFCeFortesA4::ImprimirDANFEResumidoPDF(std::ostream& AStream, TNFe* NFE) {
  DefinirNota(NFE);
  ImprimirRelatorio(true, fdPDF, &AStream);
}

bool TOrvNFeDANFCeFortesA4::PrepararPaginas(TNFe& ANFe, TPreparedReport& APaginas,
                                            const TReportProgress& AProgresso) {
  DefinirNota(&ANFe);
  return Preparar(false, APaginas, AProgresso);
}

bool TOrvNFeDANFCeFortesA4::Preparar(bool AResumido, TPreparedReport& APaginas, const TReportProgress& AProgresso) {
  // A new form is built for each call and destroyed on return; it reads the note through *this.
  TOrvNFeDANFCeFortesFrA4 form(*this);
  form.Resumido = AResumido;
  TDFeReportFortes::AjustarMargem(form.rlReportA4, *this);
  form.rlReportA4.OnProgress = AProgresso;
  // Margins and the progress hook are set before Prepare. Prepare gives false when the layout is
  // cancelled.
  return form.rlReportA4.Prepare(APaginas);
}

void TOrvNFeDANFCeFortesA4::ImprimirRelatorio(bool AResumido, TFiltroDANFCe AFiltro, std::ostream* AStream) {
  TPrintOptions opcoes = TDFeReportFortes::AjustarReport(*this);
  std::unique_ptr<TReportProgressWindow> janela;
  // The window lives only for this call, and its hook serves both the layout and the output.
  if (MostraStatus) {
    janela = std::make_unique<TReportProgressWindow>("DANFCe");
    opcoes.OnProgress = janela->Hook();
  }
  TPreparedReport paginas;
  // A cancelled layout prints and saves nothing, and FArquivoPDF keeps its previous value.
  if (!Preparar(AResumido, paginas, opcoes.OnProgress)) return;
  if (AFiltro == fdNenhum) {
    if (MostraPreview)
      ShowPreview(paginas, opcoes, paginas.Title);
    else
      Print(paginas, opcoes);
    return;
  }
  paginas.Title = NomeDocumento();
  if (paginas.Title.empty())
    paginas.Title = OnlyNumber(Nota().infNFe.Id) + (Cancelada ? "-cancelado" : "") + "-nfe.xml";
  if (AStream) {
    // A stream receives the PDF and no file is saved, so FArquivoPDF is left unchanged.
    WritePdf(paginas, *AStream, opcoes.OnProgress);
    return;
  }
  // replace_extension swaps ".xml" for ".pdf", giving "123-nfe.pdf"; a title without an extension
  // simply gains ".pdf".
  const std::string nome = std::filesystem::path(paginas.Title).replace_extension(".pdf").string();
  const std::string arquivo = TDFeReportFortes::AjustarFiltroPDF(PathWithDelim(PathPDF()) + nome);
  SavePdf(paginas, arquivo, opcoes.OnProgress);
  // Recorded only after SavePdf returns, so it names the file just written.
  FArquivoPDF = arquivo;
}

}  // namespace orv
