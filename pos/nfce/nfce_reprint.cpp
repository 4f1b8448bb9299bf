#include "pos/nfce/nfce_reprint.h"

#include "pos/nfce/nfce_issuer.h"

namespace pdv {

void ReimprimirNFCe(TEmissorNFCe& emissor, TModuloDadosVendas& /*m*/, int32_t NrVenda) {
  emissor.ConfigurarNFCe();
  emissor.CarregarNotaDaVenda(NrVenda);
  emissor.ImprimirNotaCarregada();
}

}  // namespace pdv
