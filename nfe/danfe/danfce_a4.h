// nfe/danfe/danfce_a4.h - TOrvNFeDANFCeFortesA4, the DANFCe on an A4 page:
// preview, printer, PDF file or stream. The same data as the roll receipt on
// a page-sized layout (danfce_a4_form.h), built and freed by each run.
#pragma once
#include <iosfwd>
#include <string>

#include "nfe/danfe/danfce_class.h"
#include "nfe/danfe/danfce_fortes.h"
#include "report/report_prepared.h"
#include "report/report_progress.h"

namespace orv {

class TNFe;

class TOrvNFeDANFCeFortesA4 : public TOrvNFeDANFCEClass {
 public:
  explicit TOrvNFeDANFCeFortesA4(TComponent* AOwner = nullptr);

  // Without a note: the first note loaded in the linked component. The page
  // has no short form: the short operations print the full page.
  void ImprimirDANFE(TNFe* NFE = nullptr) override;
  void ImprimirDANFEResumido(TNFe* NFE = nullptr) override;
  // Needs the linked component even with a note; without a note, one file
  // per loaded note and ArquivoPDF names the last.
  void ImprimirDANFEPDF(TNFe* NFE = nullptr) override;
  void ImprimirDANFEPDF(std::ostream& AStream, TNFe* NFE = nullptr) override;
  void ImprimirDANFEResumidoPDF(TNFe* NFE = nullptr) override;
  void ImprimirDANFEResumidoPDF(std::ostream& AStream, TNFe* NFE = nullptr) override;

  std::string NomeClasse() const override { return "TOrvNFeDANFCeFortesA4"; }

  // The note of the run in progress.
  const TNFe& Nota() const { return *FpNFe; }

  // Lays the note out on A4 pages as every run does before its output. False
  // when the layout cancelled.
  bool PrepararPaginas(TNFe& ANFe, TPreparedReport& APaginas, const TReportProgress& AProgresso = {});

 private:
  void DefinirNota(TNFe* NFE);
  void ImprimirRelatorio(bool AResumido, TFiltroDANFCe AFiltro, std::ostream* AStream);
  bool Preparar(bool AResumido, TPreparedReport& APaginas, const TReportProgress& AProgresso);

  TNFe* FpNFe = nullptr;
};

}  // namespace orv
