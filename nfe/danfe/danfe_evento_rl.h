// nfe/danfe/danfe_evento_rl.h - TfrlDANFeEventoRL, the A4 page of one NF-e
// event (correction letter, cancellation, manifestation, EPEC...) with its
// answer: preview, printer, PDF file or stream. Each call builds its own
// layout and frees it; the caller keeps the printer, the event and the note.
#pragma once
#include <iosfwd>
#include <memory>
#include <string>

#include "report/report.h"

namespace orv {

class TNFe;
class TOrvNFeDANFeRL;
class TInfEventoCollectionItem;

class TfrlDANFeEventoRL {
 public:
  virtual ~TfrlDANFeEventoRL() = default;
  TfrlDANFeEventoRL(const TfrlDANFeEventoRL&) = delete;
  TfrlDANFeEventoRL& operator=(const TfrlDANFeEventoRL&) = delete;

  // A note, when given, adds its issuer and recipient and the PDF's
  // document information.
  static void Imprimir(TOrvNFeDANFeRL& ADANFe, TInfEventoCollectionItem& AEventoNFe, TNFe* ANFe = nullptr);
  static void SalvarPDF(TOrvNFeDANFeRL& ADANFe, TInfEventoCollectionItem& AEventoNFe, TNFe* ANFe,
                        const std::string& AFile);
  static void SalvarPDF(TOrvNFeDANFeRL& ADANFe, TInfEventoCollectionItem& AEventoNFe, TNFe* ANFe,
                        std::ostream& AStream);

  // The pages as every call lays them out.
  static bool PrepararPaginas(TOrvNFeDANFeRL& ADANFe, TInfEventoCollectionItem& AEventoNFe, TNFe* ANFe,
                              TPreparedReport& APaginas);

  TReport RLEvento;

 protected:
  TfrlDANFeEventoRL(TOrvNFeDANFeRL& ADANFe, TInfEventoCollectionItem& AEventoNFe, TNFe* ANFe);

  TNFe* FNFe;
  TOrvNFeDANFeRL& FDANFe;
  TInfEventoCollectionItem& FEventoNFe;

 private:
  // Events always print on the portrait layout.
  static std::unique_ptr<TfrlDANFeEventoRL> Criar(TOrvNFeDANFeRL& ADANFe, TInfEventoCollectionItem& AEventoNFe,
                                                  TNFe* ANFe);
  // The pages of the PDF, with the note's document information; false
  // when the layout cancelled.
  static bool PaginasDoPdf(TOrvNFeDANFeRL& ADANFe, TInfEventoCollectionItem& AEventoNFe, TNFe* ANFe,
                           const TReportProgress& AProgresso, TPreparedReport& APaginas);
};

}  // namespace orv
