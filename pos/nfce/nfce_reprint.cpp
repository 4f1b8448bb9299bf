#include "pos/nfce/nfce_reprint.h"

#include "pos/data/data_module.h"
#include "pos/nfce/nfce_issuer.h"
#include "pos/nfce/nfce_messages.h"

namespace pdv {

void ReimprimirNFCe(TEmissorNFCe& emissor, TModuloDadosVendas& m, int32_t NrVenda) {
  // A note the authority may hold cancelled is not handed out as valid.
  if (m.CancelamentoSemDesfecho(NrVenda)) {
    TVendaManual venda;
    m.LerVendaManual(NrVenda, venda);
    m.MostrarMensagem("Atenção", MensagemCancelamentoSemDesfechoNaImpressao(venda.NRO_NFCE));
    return;
  }
  emissor.ConfigurarNFCe();
  emissor.CarregarNotaDaVenda(NrVenda);
  emissor.ImprimirNotaCarregada();
}

}  // namespace pdv
