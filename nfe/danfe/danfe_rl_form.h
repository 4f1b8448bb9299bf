// nfe/danfe/danfe_rl_form.h - TfrlDANFeRL, the base of the A4 DANFe layouts:
// the report of one note, and the runs that print several notes as one job
// or write one note as a PDF. A form lives for one note of one run.
#pragma once
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "report/report.h"

namespace orv {

class TNFe;
class TOrvNFeDANFeRL;

class TfrlDANFeRL {
 public:
  // Creates a form of the layout the printer chose.
  using TFabrica = std::function<std::unique_ptr<TfrlDANFeRL>()>;

  TfrlDANFeRL();
  virtual ~TfrlDANFeRL() = default;
  TfrlDANFeRL(const TfrlDANFeRL&) = delete;
  TfrlDANFeRL& operator=(const TfrlDANFeRL&) = delete;

  TReport RLNFe;

  // Prints the notes as one job (or previews it), each numbered from page 1.
  // Nothing happens for an empty list.
  static void Imprimir(const TFabrica& AFabrica, TOrvNFeDANFeRL& ADANFe,
                       const std::vector<TNFe*>& ANotas);
  static void SalvarPDF(const TFabrica& AFabrica, TOrvNFeDANFeRL& ADANFe, TNFe& ANFe,
                        const std::string& AFile);
  static void SalvarPDF(const TFabrica& AFabrica, TOrvNFeDANFeRL& ADANFe, TNFe& ANFe,
                        std::ostream& AStream);
  // The pages of the notes one after the other, as Imprimir sends them.
  static TPreparedReport PrepararNotas(const TFabrica& AFabrica, TOrvNFeDANFeRL& ADANFe,
                                       const std::vector<TNFe*>& ANotas);

 protected:
  // Builds the bands for FNFe and FDANFe; run once before preparing.
  virtual void Montar() = 0;

  TNFe* FNFe = nullptr;
  TOrvNFeDANFeRL* FDANFe = nullptr;
  TReportColor FCorFundoItem = 0xE5E5E5;
  int FAjusteLarguraPDF = 0;  // pixels taken off left-aligned values in PDF output
  int FQuantidadeItens = 0;

 private:
  void Iniciar(TNFe& ANFe, TOrvNFeDANFeRL& ADANFe, int AAjusteLarguraPDF);
  TPreparedReport Preparar();
  TPreparedReport PrepararPDF();
  void SetPdfDocumentInfo(TPreparedReport& APaginas) const;
};

}  // namespace orv
