#include "pos/nfce/nfce_cancellation.h"

#include "foundation/util/date_time.h"
#include "foundation/util/text_utils.h"
#include "nfe/services/aggregate/web_services.h"
#include "nfe/services/component/orv_nfe.h"
#include "nfe/services/events/evento_nfe.h"
#include "nfe/services/events/nfe_env_evento.h"
#include "pos/data/data_module.h"
#include "pos/data/operator.h"
#include "pos/nfce/nfce_issuer.h"
#include "pos/nfce/nfce_messages.h"

namespace pdv {

TRetornoCancelamento EnviarCancelamentoNFCe(TEmissorNFCe& emissor, const std::string& arquivoXml,
                                            const std::string& chave, const std::string& protocolo,
                                            const std::string& cnpj, int64_t lote,
                                            const std::string& justificativa) {
  emissor.ConfigurarNFCe();
  orv::TOrvNFe& nfe = emissor.OrvNFe1();
  nfe.ListaNotas().Clear();
  nfe.ListaNotas().CarregarDeArquivo(arquivoXml, false);

  orv::TEventoNFe& eventos = nfe.Eventos();
  eventos.Evento.Clear();
  eventos.idLote = lote;
  orv::TInfEvento& evento = eventos.Evento.IncluirItem().InfEvento;
  evento.chNFe = chave;
  evento.CNPJ = cnpj;
  evento.dhEvento = orv::Now();
  evento.tpEvento = orv::teCancelamento;
  evento.detEvento.xJust = orv::Trim(justificativa);
  evento.detEvento.nProt = protocolo;
  nfe.TransmitirEventos(lote);

  TRetornoCancelamento retorno;
  retorno.cStatLote = nfe.Servicos().ServicoEventos().cStat;
  const orv::TRetInfEvento& resposta = eventos.Evento[0].RetInfEvento;
  retorno.cStatEvento = resposta.cStat;
  retorno.xMotivo = resposta.xMotivo;
  if (resposta.EventoRegistrado()) retorno.nProt = resposta.nProt;
  return retorno;
}

bool RegistrarCancelamento(TModuloDadosVendas& m, int32_t NrVenda, const std::string& chave,
                           const std::string& protocolo, const TRetornoCancelamento& retorno) {
  m.GravarEvento(chave, protocolo, std::to_string(retorno.cStatLote));
  if (retorno.nProt.empty()) {
    m.MostrarMensagem("Atenção", "A SEFAZ não registrou o cancelamento da NFC-e: " +
                                     std::to_string(retorno.cStatEvento) + " - " + retorno.xMotivo);
    return false;
  }
  m.GravarRetornoCancelamento(chave, protocolo, retorno.nProt);
  m.CancelarVenda(NrVenda);
  ShowMessage("NFC-e cancelada com sucesso!");
  return true;
}

bool CancelarNFCeDaVenda(TEmissorNFCe& emissor, TModuloDadosVendas& m, int32_t NrVenda,
                         const std::string& justificativa) {
  // Said in Portuguese here, not by the schema's check of the event.
  if (const std::string problema = ProblemaDaJustificativa(justificativa); !problema.empty()) {
    m.MostrarMensagem("Atenção", problema);
    return false;
  }
  TVendaManual venda;
  m.LerVendaManual(NrVenda, venda);
  TEmitente emitente;
  m.LerEmitentePadrao(emitente);
  emissor.CarregarNotaDaVenda(NrVenda);  // its file written again when missing
  const TRetornoCancelamento retorno = EnviarCancelamentoNFCe(emissor, venda.ARQUIVOXML, venda.CHAVENFCE,
                                                              venda.PROTOCOLO, emitente.CNPJ, 1, justificativa);
  return RegistrarCancelamento(m, NrVenda, venda.CHAVENFCE, venda.PROTOCOLO, retorno);
}

}  // namespace pdv
