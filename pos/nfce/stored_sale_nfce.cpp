#include "pos/nfce/stored_sale_nfce.h"

#include "foundation/util/integer_text.h"
#include "foundation/util/xml_html_text.h"
#include "pos/data/data_module.h"
#include "pos/nfce/nfce_issuer.h"
#include "pos/nfce/nfce_messages.h"

namespace pdv {

namespace {

// A sale with the authority's protocol whose note was denied is said so: it
// has no note to print, cancel or issue again.
bool DizSeDenegada(TModuloDadosVendas& m, int32_t NrVenda, const TVendaManual& venda) {
  const std::string protocolo = orv::SeparaDados(m.NotaDaVenda(NrVenda), "protNFe");
  if (!UsoDenegado(orv::StrToIntDef(orv::SeparaDados(protocolo, "cStat"), 0))) return false;
  m.MostrarMensagem("Atenção", MensagemJaDenegada(venda.NRO_NFCE, venda.PROTOCOLO));
  return true;
}

}  // namespace

bool NFCeAutorizada(TEmissorNFCe& emissor, TModuloDadosVendas& m, int32_t NrVenda, const std::string& semChave) {
  TVendaManual venda;
  m.LerVendaManual(NrVenda, venda);
  const bool fechada = venda.SITUACAO == "FECHADA";
  if (venda.CHAVENFCE.empty()) {
    // A number or a note without a key: refused, or never sent, and not
    // built again yet; only a sale that never went that way is manual.
    const bool fiscal = venda.NRO_NFCE > 0 || !venda.ARQUIVOXML.empty();
    m.MostrarMensagem("Atenção", !fiscal ? semChave : fechada ? MensagemAindaNaoEmitida(venda.EVENTO)
                                                              : MensagemCanceladaSemNFCe());
    return false;
  }
  if (!venda.PROTOCOLO.empty()) return !DizSeDenegada(m, NrVenda, venda);
  // Pending: recovered, which may send it, only while the sale stands.
  if (!fechada) {
    m.MostrarMensagem("Atenção", MensagemCanceladaSemNFCe());
    return false;
  }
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
    if (!DizSeDenegada(m, NrVenda, venda)) m.MostrarMensagem("Atenção", "Esta venda já tem NFC-e autorizada.");
    return;
  }
  // A pending sale is recovered by its key, never issued with a new number.
  emissor.EmitirNFCe(NrVenda);
}

}  // namespace pdv
