#include "pos/nfce/nfce_cancellation.h"

#include <cstdint>
#include <exception>

#include "dfe/dfe_component.h"
#include "foundation/dfe/access_key.h"
#include "foundation/util/date_time.h"
#include "foundation/util/files.h"
#include "foundation/util/text_utils.h"
#include "foundation/util/xml_html_text.h"
#include "nfe/document/notes/nota_fiscal.h"
#include "nfe/document/notes/notes_owner.h"
#include "nfe/services/aggregate/web_services.h"
#include "nfe/services/authorisation/note_protocol.h"
#include "nfe/services/component/orv_nfe.h"
#include "nfe/services/events/evento_nfe.h"
#include "nfe/services/events/nfe_env_evento.h"
#include "nfe/services/events/ret_evento_nfe.h"
#include "nfe/services/query/nfe_consulta.h"
#include "nfe/services/query/ret_cons_sit.h"
#include "pos/data/abort.h"
#include "pos/data/data_module.h"
#include "pos/data/operator.h"
#include "pos/nfce/component_saves_off.h"
#include "pos/nfce/nfce_issuer.h"
#include "pos/nfce/nfce_messages.h"

namespace pdv {

std::string GravarArquivoDoEvento(const TRetornoCancelamento& retorno) {
  if (retorno.procEvento.empty() || retorno.arquivo.empty()) return "";
  try {
    orv::SubstituirArquivo(retorno.arquivo, orv::TextoDoArquivoXml(retorno.procEvento, true), true);
  } catch (const std::exception& e) {
    return e.what();
  }
  return "";
}

std::string PastaDosEventos(orv::TOrvNFe& nfe, const std::string& cnpj) {
  return orv::PathWithDelim(nfe.Servicos().ServicoEventos().GerarPathEvento(cnpj, ""));
}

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
  orv::TNFeEnvEvento& servico = nfe.Servicos().ServicoEventos();
  emissor.AntesDoPedido(servico);
  {
    // Its file is written once the sale holds the answer.
    const TSemArquivosDoComponente semArquivos(nfe);
    nfe.TransmitirEventos(lote);
  }

  TRetornoCancelamento retorno;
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

bool CancelamentoJaRegistrado(int32_t cStatEvento) {
  return cStatEvento == 573 || cStatEvento == 218 || cStatEvento == 420;
}

bool CancelamentoDaConsulta(const orv::TRetEventoNFeCollection& eventos, const std::string& chave,
                            const std::string& pastaEventos, TRetornoCancelamento& retorno) {
  for (int32_t i = 0; i < eventos.Count(); ++i) {
    const orv::TRetEventoNFe& evento = eventos[i].RetEventoNFe;
    if (!evento.ErroLeitura.empty() || evento.InfEvento.tpEvento != orv::teCancelamento ||
        evento.InfEvento.chNFe != chave || evento.retEvento.Count() == 0)
      continue;
    const orv::TRetInfEvento& resposta = evento.retEvento[0].RetInfEvento;
    if (!resposta.EventoRegistrado() || resposta.chNFe != chave || resposta.nProt.empty()) continue;
    retorno.cStatEvento = resposta.cStat;
    retorno.xMotivo = resposta.xMotivo;
    retorno.nProt = resposta.nProt;
    // As the answer holds it, with the namespaces it took from there.
    retorno.procEvento = orv::CUTF8DeclaracaoXML + evento.XML;
    retorno.arquivo = pastaEventos + orv::OnlyNumber(evento.InfEvento.Id) + "-procEventoNFe.xml";
    return true;
  }
  return false;
}

TCancelamentoNaSefaz ConsultarCancelamento(TEmissorNFCe& emissor, int32_t NrVenda, const std::string& chave,
                                           const std::string& pastaEventos) {
  orv::TOrvNFe& nfe = emissor.OrvNFe1();
  orv::TNFeConsulta& consulta = nfe.Servicos().ServicoConsultaProtocolo();
  TCancelamentoNaSefaz r;
  try {
    emissor.AntesDoPedido(consulta);
    const TSemArquivosDoComponente semArquivos(nfe);
    nfe.ConsultarNotas(chave);
  } catch (const EAbort&) {
    throw;
  } catch (const std::exception& e) {
    r.Tipo = TCancelamentoNaSefaz::SemResposta;
    r.Causa = emissor.CausaSemResposta(consulta, e.what());
    r.Detalhe = e.what();
    return r;
  }
  orv::TRetConsSitNFe resposta;
  resposta.XmlRetorno = consulta.RetWS;
  resposta.InterpretarResposta();
  r.cStat = resposta.cStat;
  r.xMotivo = resposta.xMotivo;
  const orv::TProcDFe& prot = resposta.protNFe;
  emissor.CarregarNotaDaVenda(NrVenda);  // the query leaves the list empty
  if (!prot.nProt.empty() && !orv::ProtocoloDaNota(nfe.ListaNotas().NotaPorIndice(0), prot)) {
    r.Tipo = TCancelamentoNaSefaz::DeOutraNota;
    r.Protocolo = prot.nProt;
    r.ChaveRespondida = orv::OnlyNumber(prot.chDFe);
    r.DigVal = prot.digVal;
  } else if (CancelamentoDaConsulta(*resposta.procEventoNFe, chave, pastaEventos, r.Evento)) {
    r.Tipo = TCancelamentoNaSefaz::Registrado;
    r.Evento.cStatLote = resposta.cStat;  // the answer that brought it
  } else if (orv::TDonoNotasFiscais::CStatIndicaConfirmacao(resposta.cStat) && !prot.nProt.empty()) {
    r.Tipo = TCancelamentoNaSefaz::NaoCancelada;
  }
  return r;
}

bool RegistrarCancelamento(TModuloDadosVendas& m, int32_t NrVenda, const std::string& chave,
                           const std::string& protocolo, const TRetornoCancelamento& retorno, bool jaRegistrado) {
  const int32_t numero = orv::NumeroDaChaveAcesso(chave);
  if (retorno.nProt.empty()) {
    // Refused: this event is not registered, and the note was not cancelled before it.
    m.LimparCancelamentoEnviado(NrVenda, chave);
    m.GravarEvento(chave, protocolo, std::to_string(retorno.cStatLote));
    m.MostrarMensagem("Atenção", "A SEFAZ não registrou o cancelamento da NFC-e: " +
                                     std::to_string(retorno.cStatEvento) + " - " + retorno.xMotivo);
    return false;
  }
  try {
    m.GravarCancelamentoNFCe(
        NrVenda, {chave, protocolo, std::to_string(retorno.cStatLote), retorno.nProt, retorno.procEvento});
  } catch (const EAbort&) {
    throw;
  } catch (const std::exception& e) {
    // The authority holds it: the file keeps it meanwhile, and the next try
    // finds it there (573) and stores it.
    m.MostrarMensagem("Atenção", MensagemCancelamentoNaoGravado(numero, retorno.nProt, retorno.arquivo,
                                                                GravarArquivoDoEvento(retorno), e.what()));
    return false;
  }
  if (jaRegistrado)
    m.MostrarMensagem("Atenção", MensagemCancelamentoJaRegistrado(numero, retorno.nProt));
  else
    ShowMessage("NFC-e cancelada com sucesso!");
  if (const std::string erro = GravarArquivoDoEvento(retorno); !erro.empty())
    m.MostrarMensagem("Atenção", MensagemEventoNaoGravado(numero, retorno.arquivo, erro));
  return true;
}

namespace {

// What became of a query about the sale's note's cancellation.
enum class TAposConsulta : uint8_t { Cancelada, NaoCancelada, Dita };

// What the authority's query shows of the sale's note's cancellation, acted
// on: a registered event stored, the mark cleared for a note authorised
// and not cancelled (a cancellation may go), else the operator told.
// `recusa`: the event's answer that sent the road to ask (573, 218, 420),
// or null when the sale's cancellation outcome was not known before
// anything was sent.
TAposConsulta AgirSobreAConsulta(TEmissorNFCe& emissor, TModuloDadosVendas& m, int32_t NrVenda,
                                 const TVendaManual& venda, const std::string& cnpj,
                                 const TRetornoCancelamento* recusa) {
  const int32_t numero = orv::NumeroDaChaveAcesso(venda.CHAVENFCE);
  TCancelamentoNaSefaz c =
      ConsultarCancelamento(emissor, NrVenda, venda.CHAVENFCE, PastaDosEventos(emissor.OrvNFe1(), cnpj));
  switch (c.Tipo) {
    case TCancelamentoNaSefaz::Registrado:
      if (recusa) c.Evento.cStatLote = recusa->cStatLote;
      return RegistrarCancelamento(m, NrVenda, venda.CHAVENFCE, venda.PROTOCOLO, c.Evento, true)
                 ? TAposConsulta::Cancelada
                 : TAposConsulta::Dita;
    case TCancelamentoNaSefaz::NaoCancelada:
      if (recusa) break;  // the event's answer says otherwise
      m.LimparCancelamentoEnviado(NrVenda, venda.CHAVENFCE);
      return TAposConsulta::NaoCancelada;
    case TCancelamentoNaSefaz::SemResposta:
      m.MostrarMensagem("Atenção", recusa ? MensagemCancelamentoNaoConsultado(numero, recusa->cStatEvento,
                                                                             recusa->xMotivo, c.Causa, c.Detalhe)
                                          : MensagemCancelamentoSemResposta(numero, c.Causa, c.Detalhe));
      return TAposConsulta::Dita;
    case TCancelamentoNaSefaz::DeOutraNota:
      m.MostrarMensagem("Atenção", MensagemCancelamentoDeOutraNota(numero, venda.CHAVENFCE, c.Protocolo,
                                                                   c.ChaveRespondida, c.DigVal));
      return TAposConsulta::Dita;
    case TCancelamentoNaSefaz::SemDecisao:
      break;
  }
  m.MostrarMensagem("Atenção", recusa ? MensagemCancelamentoNaoConfirmado(numero, recusa->cStatEvento,
                                                                         recusa->xMotivo, c.cStat, c.xMotivo)
                                      : MensagemCancelamentoSemDesfecho(numero, c.cStat, c.xMotivo));
  return TAposConsulta::Dita;
}

}  // namespace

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
  orv::TOrvNFe& nfe = emissor.OrvNFe1();
  const int32_t numero = orv::NumeroDaChaveAcesso(venda.CHAVENFCE);
  // An event sent before may be registered: the authority is asked first.
  if (m.CancelamentoSemDesfecho(NrVenda)) {
    const TAposConsulta antes = AgirSobreAConsulta(emissor, m, NrVenda, venda, emitente.CNPJ, nullptr);
    if (antes != TAposConsulta::NaoCancelada) return antes == TAposConsulta::Cancelada;
  }
  // Known before the event goes, as the issue keeps its key: a stop from
  // here on leaves the sale marked, never taken for a valid note.
  try {
    m.GravarCancelamentoEnviado(NrVenda, venda.CHAVENFCE, venda.PROTOCOLO);
  } catch (const EAbort&) {
    throw;
  } catch (const std::exception& e) {
    m.MostrarMensagem("Atenção", MensagemCancelamentoNaoMarcado(numero, e.what()));
    return false;
  }
  TRetornoCancelamento retorno;
  try {
    retorno = EnviarCancelamentoNFCe(emissor, venda.CHAVENFCE, venda.PROTOCOLO, emitente.CNPJ, 1, justificativa);
  } catch (const EAbort&) {
    throw;
  } catch (const std::exception& e) {
    // The authority may have registered it all the same.
    m.MostrarMensagem("Atenção", MensagemCancelamentoSemResposta(
                                     numero, emissor.CausaSemResposta(nfe.Servicos().ServicoEventos(), e.what()),
                                     e.what()));
    return false;
  }
  if (!retorno.nProt.empty() || !CancelamentoJaRegistrado(retorno.cStatEvento))
    return RegistrarCancelamento(m, NrVenda, venda.CHAVENFCE, venda.PROTOCOLO, retorno);
  // The authority holds the note cancelled: its query returns the event.
  return AgirSobreAConsulta(emissor, m, NrVenda, venda, emitente.CNPJ, &retorno) == TAposConsulta::Cancelada;
}

}  // namespace pdv
