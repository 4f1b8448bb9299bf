// nfe/danfe/danfce_class.h - TOrvNFeDANFCEClass, the common base of the
// DANFCe printers: roll and layout options, the change and copy the caller
// sets, and the text of a payment line.
#pragma once
#include <bitset>
#include <cstdint>
#include <functional>

#include "foundation/base/currency.h"
#include "nfe/danfe/danfe_report.h"

namespace orv {

class TpagCollectionItem;

enum TInformacoesCartao : uint8_t { icaTipo, icaBandeira, icaAutorizacao };
using TDescricaoPagamentos = std::bitset<3>;

class TOrvNFeDANFCEClass : public TOrvDFeDANFeReport {
 public:
  explicit TOrvNFeDANFCEClass(TComponent* AOwner = nullptr);

  int32_t LarguraBobina = 302;  // roll width in pixels at 96 per inch
  bool ImprimeDescAcrescItem = true;
  bool ImprimeItens = true;
  bool ImprimeQRCodeLateral = false;
  bool ImprimeLogoLateral = false;
  int32_t EspacoFinal = 38;  // blank pixels after the last line
  TDescricaoPagamentos DescricaoPagamentos;  // tipo and bandeira
  bool FormatarNumeroDocumento = true;

  // At most one of the two is true; both false: the layout's own arrangement.
  bool ImprimeEmUmaLinha() const { return FImprimeEmUmaLinha; }
  void SetImprimeEmUmaLinha(bool AValue);
  bool ImprimeEmDuasLinhas() const { return FImprimeEmDuasLinhas; }
  void SetImprimeEmDuasLinhas(bool AValue);

  // Set by the caller before printing.
  bool ViaConsumidor = false;
  Currency vTroco;

  virtual std::string TextoFormaPagamento(const TpagCollectionItem& APag);

  // The QR-code text and consultation address of the note: its own, or the
  // ones the linked component builds ("Componente OrvNFe não atribuído"
  // without one).
  std::string TextoQRCode(const TNFe& ANFe) const;
  std::string URLConsulta(const TNFe& ANFe) const;

  std::string NomeClasse() const override { return "TOrvNFeDANFCEClass"; }

 protected:
  // The note a run prints: the given one, else the first note loaded in the
  // linked component ("Componente OrvNFe não atribuído" without one).
  TNFe& EscolherNota(TNFe* NFE) const;
  // Runs AImprimir on every loaded note in turn with IndiceNota on its index;
  // IndiceNota goes back to 0 afterwards, also when a run fails.
  void ParaCadaNotaCarregada(const std::function<void(TNFe&)>& AImprimir);
  // The PDF operations' rule: a PDF of the given note, else one of each
  // loaded note; ArquivoPDF names the last one written.
  void ImprimirPDFDeCadaNota(TNFe* NFE, const std::function<void(TNFe&)>& AImprimir);

 private:
  bool FImprimeEmUmaLinha = false;
  bool FImprimeEmDuasLinhas = false;
};

}  // namespace orv
