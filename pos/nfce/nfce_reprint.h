// pos/nfce/nfce_reprint.h - an authorised sale's DANFCe printed again.
#pragma once
#include <cstdint>

namespace pdv {

class TEmissorNFCe;
class TModuloDadosVendas;

// The component set afresh, the sale's note loaded as the database holds it
// (its file written again when missing or changed), printed once.
void ReimprimirNFCe(TEmissorNFCe& emissor, TModuloDadosVendas& m, int32_t NrVenda);

}  // namespace pdv
