// nfe/danfe/danfce_fortes.h - TOrvNFeDANFCeFortes, the DANFCe on an 80 mm
// paper roll: preview, printer, PDF file or stream, for a sale or a cancelled
// sale. Each run builds its layout (danfce_fortes_form.h) and frees it.
#pragma once
#include <cstdint>
#include <iosfwd>
#include <string>

#include "nfe/danfe/danfce_class.h"
#include "report/report_prepared.h"
#include "report/report_progress.h"
#include "report/report_types.h"

namespace orv {

class TNFe;

enum TFiltroDANFCe : uint8_t { fdNenhum, fdPDF };

class TOrvNFeDANFCeFortes : public TOrvNFeDANFCEClass {
 public:
  explicit TOrvNFeDANFCeFortes(TComponent* AOwner = nullptr);

  int32_t TamanhoLogoHeight = 50;
  int32_t TamanhoLogoWidth = 77;
  TReportFont FonteLinhaItem = TReportFont::Pt("Lucida Console", 7);

  // Without a note: the first note loaded in the linked component.
  void ImprimirDANFE(TNFe* NFE = nullptr) override;
  // The cancellation receipt; unlike the base, Cancelada is left as it is.
  void ImprimirNotaCancelada(TNFe* NFE = nullptr) override;
  void ImprimirDANFEResumido(TNFe* NFE = nullptr) override;
  // Without a note: one file per loaded note; ArquivoPDF names the last.
  void ImprimirDANFEPDF(TNFe* NFE = nullptr) override;
  void ImprimirDANFEPDF(std::ostream& AStream, TNFe* NFE = nullptr) override;
  void ImprimirDANFEResumidoPDF(TNFe* NFE = nullptr) override;
  void ImprimirDANFEResumidoPDF(std::ostream& AStream, TNFe* NFE = nullptr) override;
  void ImprimirEVENTO(TNFe* NFE = nullptr) override;
  void ImprimirEVENTOPDF(TNFe* NFE = nullptr) override;
  void ImprimirEVENTOPDF(std::ostream& AStream, TNFe* NFE = nullptr) override;

  std::string NomeClasse() const override { return "TOrvNFeDANFCeFortes"; }

  // The note of the run in progress.
  const TNFe& Nota() const { return *FpNFe; }
  // The QR-code text and consultation address of the note: its own, or the
  // ones the linked component builds.
  std::string TextoQRCode() const;
  std::string URLConsulta() const;

  // Lays out the receipt of the note on pages as every run does before its
  // output: page width from LarguraBobina, the margins, one continuous page
  // with FormularioContinuo. False when the layout cancelled.
  bool PrepararPaginas(TNFe& ANFe, bool ACancelado, bool AResumido, TPreparedReport& APaginas,
                       const TReportProgress& AProgresso = {});

 private:
  void DefinirNota(TNFe* NFE);
  void ImprimirVenda(bool AResumido, TFiltroDANFCe AFiltro, std::ostream* AStream);
  void ImprimirCancelamento(bool AResumido, TFiltroDANFCe AFiltro, std::ostream* AStream);
  void ImprimirRelatorio(bool ACancelado, bool AResumido, std::ostream* AStream, TFiltroDANFCe AFiltro);
  bool Preparar(bool ACancelado, bool AResumido, TPreparedReport& APaginas, const TReportProgress& AProgresso);

  TNFe* FpNFe = nullptr;
};

}  // namespace orv
