// pos/app/nfce_issuer.h - the NFC-e of a sale: the NF-e component set afresh
// from the settings before each note, the note built from the stored sale,
// signed, saved beside its key in the sale's row and loaded back.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/conversions/general_enums.h"

namespace orv {
class TOrvNFe;
class TNFe;
}  // namespace orv

namespace pdv {

class TModuloDadosVendas;
struct TEmitente;

// The DANFCe margins of "Config.INI", in millimetres.
struct TMargensDANFCe {
  double Direita = 0.51, Esquerda = 0.6, Inferior = 0.8, Superior = 0.8;
};

// The environment of CONFIGURACOES' AMBIENTE_NFCE: "1" production, "2"
// homologation; any other value is refused with a message that says so.
orv::TpcnTipoAmbiente AmbienteNFCe(TModuloDadosVendas& m);

class TEmissorNFCe {
 public:
  explicit TEmissorNFCe(TModuloDadosVendas& m);
  ~TEmissorNFCe();

  // The component with the design-time values until ConfigurarNFCe.
  orv::TOrvNFe& OrvNFe1() const { return *FNFe; }
  TMargensDANFCe Margens;
  // The DANFCe opens as a preview first; kept while PREVIEW_IMPRESSAO_DA_NFCE is empty.
  bool MostraPreview = true;

  // Sets the component (and the margins) from CONFIGURACOES, the issuer of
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

 private:
  void MontarEmitente(orv::TNFe& nfe, const TEmitente& e);
  TModuloDadosVendas& FModulo;
  std::unique_ptr<orv::TOrvNFe> FNFe;
};

}  // namespace pdv
