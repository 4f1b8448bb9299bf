// pos/nfce/nfce_reprint.h - an authorised sale's DANFCe printed again.
#pragma once
#include <cstdint>

namespace pdv {

class TEmissorNFCe;
class TModuloDadosVendas;

// The component set afresh, the sale's note loaded as the database holds it
// (its file written again when missing or changed), printed once. A note
// whose cancellation outcome is not known is not printed: the operator is
// told to settle it with "Cancelar NFC-e".
void ReimprimirNFCe(TEmissorNFCe& emissor, TModuloDadosVendas& m, int32_t NrVenda);

}  // namespace pdv
