#include "pos/nfce/nfce_reprint.h"

#include "nfe/services/component/orv_nfe.h"
#include "pos/data/data_module.h"
#include "pos/nfce/nfce_issuer.h"

namespace pdv {

void ReimprimirNFCe(TEmissorNFCe& emissor, TModuloDadosVendas& m, int32_t NrVenda) {
  emissor.ConfigurarNFCe();
  orv::TNotasFiscais& notas = emissor.OrvNFe1().ListaNotas();
  notas.Clear();
  TVendaManual venda;
  m.LerVendaManual(NrVenda, venda);
  notas.CarregarDeArquivo(venda.ARQUIVOXML, false);
  emissor.ImprimirNotaCarregada();
}

}  // namespace pdv
