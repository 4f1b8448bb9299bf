#include "pos/nfce/nfce_cancellation.h"

#include <exception>

#include "dfe/dfe_component.h"
#include "foundation/util/date_time.h"
#include "foundation/util/files.h"
#include "foundation/util/text_utils.h"
#include "nfe/services/aggregate/web_services.h"
#include "nfe/services/component/orv_nfe.h"
#include "nfe/services/events/evento_nfe.h"
#include "nfe/services/events/nfe_env_evento.h"
#include "pos/data/data_module.h"
#include "pos/data/operator.h"
#include "pos/nfce/component_saves_off.h"
#include "pos/nfce/nfce_issuer.h"
#include "pos/nfce/nfce_messages.h"

namespace pdv {

namespace {

// The registered event's file, for the shop's archive: the sale holds its
// protocol, so a file that cannot be written is said and stops nothing.
void GravarArquivoDoEvento(TModuloDadosVendas& m, int32_t numero, const TRetornoCancelamento& retorno) {
  if (retorno.procEvento.empty() || retorno.arquivo.empty()) return;
  try {
    orv::SubstituirArquivo(retorno.arquivo, orv::TextoDoArquivoXml(retorno.procEvento, true), true);
  } catch (const std::exception& e) {
    m.MostrarMensagem("Atenção", MensagemEventoNaoGravado(numero, retorno.arquivo, e.what()));
  }
}

}  // namespace

TRetornoCancelamento EnviarCancelamentoNFCe(TEmissorNFCe& emissor, const std::string& chave,
                                            const std::string& protocolo, const std::string& cnpj, int64_t lote,
                                            const std::string& justificativa) {
  orv::TOrvNFe& nfe = emissor.OrvNFe1();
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
  {
    // Its file is written once the sale holds the answer.
    const TSemArquivosDoComponente semArquivos(nfe);
    nfe.TransmitirEventos(lote);
  }

  TRetornoCancelamento retorno;
  orv::TNFeEnvEvento& servico = nfe.Servicos().ServicoEventos();
  retorno.cStatLote = servico.cStat;
  const orv::TRetInfEvento& resposta = eventos.Evento[0].RetInfEvento;
  retorno.cStatEvento = resposta.cStat;
  retorno.xMotivo = resposta.xMotivo;
  if (resposta.EventoRegistrado()) {
    retorno.nProt = resposta.nProt;
    retorno.procEvento = resposta.XML;
    retorno.arquivo = orv::PathWithDelim(servico.GerarPathEvento(evento.CNPJ, evento.detEvento.IE)) +
                      orv::OnlyNumber(evento.Id) + "-procEventoNFe.xml";
  }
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
  emissor.ConfigurarNFCe();
  emissor.CarregarNotaDaVenda(NrVenda);  // from the database; its file is a copy
  const TRetornoCancelamento retorno =
      EnviarCancelamentoNFCe(emissor, venda.CHAVENFCE, venda.PROTOCOLO, emitente.CNPJ, 1, justificativa);
  if (!RegistrarCancelamento(m, NrVenda, venda.CHAVENFCE, venda.PROTOCOLO, retorno)) return false;
  GravarArquivoDoEvento(m, venda.NRO_NFCE, retorno);
  return true;
}

}  // namespace pdv
