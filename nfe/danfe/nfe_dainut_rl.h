// nfe/danfe/nfe_dainut_rl.h - TfrmNFeDAInutRL, the A4 page of a number
// voiding answered by the tax authority: preview, printer, PDF file or
// stream. Each call builds its own layout and frees it.
#pragma once
#include <iosfwd>
#include <string>

#include "report/report.h"

namespace orv {

class TNFe;
class TOrvNFeDANFeRL;
class TinutNFe;

class TfrmNFeDAInutRL {
 public:
  static void Imprimir(TOrvNFeDANFeRL& ADANFe, TinutNFe& AInutNFe, TNFe* ANFe = nullptr);
  static void SalvarPDF(TOrvNFeDANFeRL& ADANFe, TinutNFe& AInutNFe, TNFe* ANFe, const std::string& AFile);
  static void SalvarPDF(TOrvNFeDANFeRL& ADANFe, TinutNFe& AInutNFe, TNFe* ANFe, std::ostream& AStream);

  // The pages as every call lays them out.
  static bool PrepararPaginas(TOrvNFeDANFeRL& ADANFe, TinutNFe& AInutNFe, TNFe* ANFe, TPreparedReport& APaginas);

  TfrmNFeDAInutRL(TOrvNFeDANFeRL& ADANFe, TinutNFe& AInutNFe, TNFe* ANFe);
  TfrmNFeDAInutRL(const TfrmNFeDAInutRL&) = delete;
  TfrmNFeDAInutRL& operator=(const TfrmNFeDAInutRL&) = delete;

  TReport RLNFeInut;

 private:
  void Montar();
  void ConfigurarLayout();
  void InicializarDados();
  void InformacoesDoDocumento();
  // The PDF of the page, with the note's document information; false when
  // the layout cancelled.
  static bool PdfDoDocumento(TOrvNFeDANFeRL& ADANFe, TinutNFe& AInutNFe, TNFe* ANFe, std::string& APdf);

  TOrvNFeDANFeRL& FDANFe;
  TinutNFe& FInutNFe;
  TNFe* FNFe;
};

}  // namespace orv
