// nfe/danfe/danfe_rl.h - TOrvNFeDANFeRL, the A4 DANFe printer of the NF-e on
// the report layer: it chooses the layout, hands it the notes and writes the
// PDF files; and TFonte, the fonts of its layouts.
#pragma once
#include <iosfwd>
#include <string>

#include "nfe/danfe/danfe_class.h"
#include "report/report_types.h"

namespace orv {

class TInfEventoCollectionItem;

enum TNomeFonte : uint8_t { nfTimesNewRoman, nfCourierNew, nfArial };

class TFonte : public TComponent {
 public:
  explicit TFonte(TComponent* AOwner) : TComponent(AOwner) {}

  TNomeFonte Nome = nfTimesNewRoman;
  bool Negrito = false;
  int32_t TamanhoFonteRazaoSocial = 8;
  int32_t TamanhoFonteEndereco = 0;  // 0 or less: the layout's own size
  int32_t TamanhoFonteInformacoesComplementares = 8;
  int32_t TamanhoFonteDemaisCampos = 8;
};

class TOrvNFeDANFeRL : public TOrvNFeDANFEClass {
 public:
  explicit TOrvNFeDANFeRL(TComponent* AOwner = nullptr);

  std::string MarcadAgua;  // picture file of the watermark, printed when it exists
  int32_t LarguraCodProd = 54;
  int32_t AltLinhaComun = 30;
  int32_t EspacoEntreProdutos = 7;
  bool AlternaCoresProdutos = false;
  TReportColor CorDestaqueProdutos = clWhite;
  int32_t TamanhoLogoHeight = 0;
  int32_t TamanhoLogoWidth = 0;
  int32_t RecuoEndereco = 0;
  int32_t RecuoEmpresa = 0;
  bool LogoemCima = false;
  int32_t RecuoLogo = 0;
  bool ImprimeContinuacaoDadosAdicionaisPrimeiraPagina = false;

  TFonte& Fonte() const { return *FFonte; }
  bool ExibeEAN() const { return FExibeEAN; }
  // Never on in the portrait layout, which has no GTIN column.
  virtual void SetExibeEAN(bool AValue);
  void SetTipoDANFE(TpcnTipoImpressao AValue) override;

  void ImprimirDANFE(TNFe* NFE = nullptr) override;
  void ImprimirNotaCancelada(TNFe* NFE = nullptr) override;
  void ImprimirDANFEPDF(TNFe* NFE = nullptr) override;
  void ImprimirDANFEPDF(std::ostream& AStream, TNFe* NFE = nullptr) override;
  // Every event of the component's event request, each with the given note,
  // or else with the first loaded note of its key (none when no note matches).
  void ImprimirEVENTO(TNFe* NFE = nullptr) override;
  // One file per event, named by the event's Id, "-procEventoNFe.pdf".
  void ImprimirEVENTOPDF(TNFe* NFE = nullptr) override;
  // With a note (or no loaded note) only the first event of that note, else
  // the first event; otherwise every event in turn. Each PDF replaces the
  // previous one, so the stream ends with the last.
  void ImprimirEVENTOPDF(std::ostream& AStream, TNFe* NFE = nullptr) override;
  // The component's number voiding, with the note when one is given.
  void ImprimirINUTILIZACAO(TNFe* NFE = nullptr) override;
  // Named by the voiding request's Id, "-procInutNFe.pdf".
  void ImprimirINUTILIZACAOPDF(TNFe* NFE = nullptr) override;
  void ImprimirINUTILIZACAOPDF(std::ostream& AStream, TNFe* NFE = nullptr) override;

  std::string NomeClasse() const override { return "TOrvNFeDANFeRL"; }

 private:
  void SalvarNotaPDF(TNFe& ANFe);
  TOrvNFe& ComponenteOrvNFe() const;  // raises without one
  // The note an event prints with: the given one, else (when notes are
  // loaded) the first loaded note of the event's key; nullptr when none.
  TNFe* NotaDoEvento(const TInfEventoCollectionItem& AEvento, TNFe* NFE) const;

  TFonte* FFonte;
  bool FExibeEAN = false;
};

}  // namespace orv
