// pos/nfce/nfce_issuer.h - the NFC-e of a sale, the sales screen's fiscal
// side: the NF-e component and the 80 mm DANFCe set afresh from the settings
// before each note; the note built from the stored sale, signed, saved
// beside its key in the sale's row, loaded back, sent, its protocol stored,
// printed; a pending sale recovered by its key.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "foundation/conversions/general_enums.h"

namespace orv {
class TOrvNFe;
class TNFe;
class TOrvNFeDANFCeFortes;
}  // namespace orv

namespace pdv {

class TModuloDadosVendas;
struct TEmitente;

// The environment of CONFIGURACOES' AMBIENTE_NFCE: "1" production, "2"
// homologation; any other value is refused with a message that says so.
orv::TpcnTipoAmbiente AmbienteNFCe(TModuloDadosVendas& m);

// Raises, naming it, when a payment of the sale cannot go in the note: a
// method the road does not know goes as "other" (99) under its own name,
// which must have 2 to 60 characters.
void ConferirFormasDePagamentoDaNFCe(TModuloDadosVendas& m, int32_t NrVenda);

class TEmissorNFCe {
 public:
  explicit TEmissorNFCe(TModuloDadosVendas& m);
  ~TEmissorNFCe();

  // The components with their design-time values until ConfigurarNFCe.
  orv::TOrvNFe& OrvNFe1() const { return *FNFe; }
  orv::TOrvNFeDANFCeFortes& OrvNFeDANFCeFortes1() const { return *FDANFCe; }
  // Prints the loaded note; empty: through the bound DANFCe (ImprimirTodas).
  std::function<void()> ImprimirDANFCe;
  // Prints the loaded note with the decimals its quantities have.
  void ImprimirNotaCarregada();

  // Sets the component and the DANFCe from CONFIGURACOES, the issuer of
  // EMITENTEPADRAONFCE and "Config.INI", read now.
  void ConfigurarNFCe();
  // Clears the note list and builds the sale's note in it (MontarNFCe).
  void GerarNFCe(int32_t NrVenda);
  // The note of the stored sale: its items, payments and consumer; the
  // number is the sale's NRO_NFCE, taken now (and stored) when it has none.
  void MontarNFCe(int32_t NrVenda);
  // Configures, builds, signs and saves the note; stores its file name and
  // key with the sale (before anything is sent, so a lost answer can be
  // recovered by the key); loads the note back from the file.
  void PrepararNFCe(int32_t NrVenda);

  // The closing's step: asks "Deseja gerar NFC-e ?", takes the number
  // (NumeroNFCe) and issues. Without NRULTIMANFCE it says so and stops the
  // caller silently (EAbort); any other failure is shown and the road goes on.
  void ImprimirNFCe(int32_t NrVenda, int32_t& NumeroNFCe);
  // Issues the stored sale's note: built and sent, or, for a pending sale
  // (key stored, no protocol), recovered. Failures before sending reach the
  // caller; those of sending, storing and printing are shown here.
  void EmitirNFCe(int32_t NrVenda);
  // The pending sale's note asked of the tax authority by its key: when
  // authorised its protocol is stored and it is printed; when unknown there
  // the same signed file is sent again. Failures are shown here.
  void RecuperarNFCe(int32_t NrVenda);

 private:
  void MontarEmitente(orv::TNFe& nfe, const TEmitente& e);
  // Sends the loaded note unless the tax authority already has it, stores
  // its protocol, key, XML and status, prints; a failure is shown and its
  // reason kept in EVENTO.
  void AutorizarNota(int32_t NrVenda, bool pendente);
  bool NotaAutorizada();
  TModuloDadosVendas& FModulo;
  std::unique_ptr<orv::TOrvNFe> FNFe;
  std::unique_ptr<orv::TOrvNFeDANFCeFortes> FDANFCe;
};

}  // namespace pdv
