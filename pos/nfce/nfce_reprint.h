// pos/nfce/nfce_reprint.h - an authorised sale's DANFCe printed again.
#pragma once
#include <cstdint>

namespace pdv {

class TEmissorNFCe;
class TModuloDadosVendas;

// The component set afresh, the sale's note loaded from its stored XML file
// without generating it again, printed once.
void ReimprimirNFCe(TEmissorNFCe& emissor, TModuloDadosVendas& m, int32_t NrVenda);

}  // namespace pdv
