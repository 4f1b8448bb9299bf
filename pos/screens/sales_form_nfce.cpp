// The sales screen's NFC-e: the closing's step and a stored sale's note.
#include "pos/data/data_module.h"
#include "pos/nfce/nfce_issuer.h"
#include "pos/screens/sales_form.h"

namespace pdv {

TEmissorNFCe& Tfrm_CadVendas::EmissorNFCe() {
  if (!FEmissorNFCe) FEmissorNFCe = std::make_unique<TEmissorNFCe>(*ModuloDadosVendas);
  return *FEmissorNFCe;
}

void Tfrm_CadVendas::ImprimirNFCe(int32_t NrVenda) { EmissorNFCe().ImprimirNFCe(NrVenda, NumeroNFCe); }

void Tfrm_CadVendas::EmitirNFCe(int32_t NrVenda) { EmissorNFCe().EmitirNFCe(NrVenda); }

}  // namespace pdv
