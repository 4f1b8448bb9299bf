#include "pos/nfce/stored_sale_nfce.h"

#include "pos/data/data_module.h"
#include "pos/nfce/nfce_issuer.h"

namespace pdv {

bool NFCeAutorizada(TEmissorNFCe& emissor, TModuloDadosVendas& m, int32_t NrVenda, const std::string& semChave) {
  TVendaManual venda;
  m.LerVendaManual(NrVenda, venda);
  if (venda.CHAVENFCE.empty()) {
    m.MostrarMensagem("Atenção", semChave);
    return false;
  }
  if (!venda.PROTOCOLO.empty()) return true;
  emissor.EmitirNFCe(NrVenda);
  return false;
}

void GerarNFCeDaVenda(TEmissorNFCe& emissor, TModuloDadosVendas& m, int32_t NrVenda) {
  TVendaManual venda;
  m.LerVendaManual(NrVenda, venda);
  if (venda.SITUACAO != "FECHADA") {
    m.MostrarMensagem("Atenção", "Venda cancelada");
    return;
  }
  // A note that was authorised, or may have been, is never issued again.
  if (!venda.PROTOCOLO.empty()) {
    m.MostrarMensagem("Atenção", "Esta venda já tem NFC-e autorizada.");
    return;
  }
  // A pending sale is recovered by its key, never issued with a new number.
  emissor.EmitirNFCe(NrVenda);
}

}  // namespace pdv
