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
  // Only a sale that never had a number, a note or a key is manual.
  const bool fiscal = !venda.CHAVENFCE.empty() || venda.NRO_NFCE > 0 || !venda.ARQUIVOXML.empty();
  if (!fiscal) {
    m.MostrarMensagem("Atenção", semChave);
    return false;
  }
  if (!venda.PROTOCOLO.empty()) return !DizSeDenegada(m, NrVenda, venda);
  if (venda.SITUACAO == "FECHADA") {
    // A number or a note without a key: refused, or never sent, and not
    // built again yet. A pending one is recovered, which may send it and
    // prints what it finds authorised.
    if (venda.CHAVENFCE.empty())
      m.MostrarMensagem("Atenção", MensagemAindaNaoEmitida(venda.EVENTO));
    else
      emissor.EmitirNFCe(NrVenda);
    return false;
  }
  // A cancelled sale gets no note, but one it sent may have been authorised.
  switch (emissor.ConsultarSemEmitir(NrVenda)) {
    case TEmissorNFCe::TConsultaSemEmissao::Autorizada:
      return true;
    case TEmissorNFCe::TConsultaSemEmissao::NadaPorConsultar:
      m.MostrarMensagem("Atenção", MensagemCanceladaSemNFCe());
      return false;
    case TEmissorNFCe::TConsultaSemEmissao::Dita:
      break;
  }
  return false;
}

void CancelarVendaDAV(TEmissorNFCe& emissor, TModuloDadosVendas& m, int32_t NrVenda) {
  m.CancelarVenda(NrVenda);
  if (emissor.ConsultarSemEmitir(NrVenda) != TEmissorNFCe::TConsultaSemEmissao::Autorizada) return;
  TVendaManual venda;
  m.LerVendaManual(NrVenda, venda);
  m.MostrarMensagem("Atenção", MensagemVendaCanceladaComNFCe(venda.NRO_NFCE, venda.PROTOCOLO));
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
