#include "pos/nfce/nfce_cancellation.h"

#include <exception>

#include "dfe/dfe_component.h"
#include "foundation/dfe/access_key.h"
#include "foundation/util/date_time.h"
#include "foundation/util/files.h"
#include "foundation/util/text_utils.h"
#include "foundation/util/xml_html_text.h"
#include "nfe/services/aggregate/web_services.h"
#include "nfe/services/component/orv_nfe.h"
#include "nfe/services/events/evento_nfe.h"
#include "nfe/services/events/nfe_env_evento.h"
#include "nfe/services/events/ret_evento_nfe.h"
#include "nfe/services/query/nfe_consulta.h"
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

bool CancelamentoDaConsulta(const std::string& retornoWS, const std::string& chave, const std::string& pastaEventos,
                            TRetornoCancelamento& retorno) {
  // Each procEventoNFe as the authority wrote it, its signature untouched.
  for (size_t inicio = retornoWS.find("<procEventoNFe"); inicio != std::string::npos;
       inicio = retornoWS.find("<procEventoNFe", inicio + 1)) {
    const size_t fim = retornoWS.find("</procEventoNFe>", inicio);
    if (fim == std::string::npos) break;
    std::string proc = retornoWS.substr(inicio, fim + 16 - inicio);
    orv::TRetEventoNFe evento;
    evento.XmlRetorno = proc;
    if (!evento.InterpretarResposta() || evento.InfEvento.tpEvento != orv::teCancelamento ||
        evento.InfEvento.chNFe != chave || evento.retEvento.Count() == 0)
      continue;
    const orv::TRetInfEvento& resposta = evento.retEvento[0].RetInfEvento;
    if (!resposta.EventoRegistrado() || resposta.chNFe != chave || resposta.nProt.empty()) continue;
    // Inside the answer it may take the NF-e namespace from the answer's
    // root; alone, as the file and the archive keep it, it must carry it.
    const size_t fimDaTag = proc.find('>');
    if (proc.substr(0, fimDaTag).find("xmlns=") == std::string::npos)
      proc.insert(fimDaTag, " xmlns=\"http://www.portalfiscal.inf.br/nfe\"");
    retorno.cStatEvento = resposta.cStat;
    retorno.xMotivo = resposta.xMotivo;
    retorno.nProt = resposta.nProt;
    retorno.procEvento = orv::CUTF8DeclaracaoXML + proc;
    retorno.arquivo = pastaEventos + orv::OnlyNumber(evento.InfEvento.Id) + "-procEventoNFe.xml";
    return true;
  }
  return false;
}

bool RegistrarCancelamento(TModuloDadosVendas& m, int32_t NrVenda, const std::string& chave,
                           const std::string& protocolo, const TRetornoCancelamento& retorno, bool jaRegistrado) {
  const int32_t numero = orv::NumeroDaChaveAcesso(chave);
  if (retorno.nProt.empty()) {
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
  orv::TNFeConsulta& consulta = nfe.Servicos().ServicoConsultaProtocolo();
  try {
    emissor.AntesDoPedido(consulta);
    const TSemArquivosDoComponente semArquivos(nfe);
    nfe.ConsultarNotas(venda.CHAVENFCE);
  } catch (const EAbort&) {
    throw;
  } catch (const std::exception& e) {
    m.MostrarMensagem("Atenção", MensagemCancelamentoNaoConsultado(numero, retorno.cStatEvento, retorno.xMotivo,
                                                                   emissor.CausaSemResposta(consulta, e.what()),
                                                                   e.what()));
    return false;
  }
  if (!CancelamentoDaConsulta(consulta.RetWS, venda.CHAVENFCE, PastaDosEventos(nfe, emitente.CNPJ), retorno)) {
    m.MostrarMensagem("Atenção", MensagemCancelamentoNaoConfirmado(numero, retorno.cStatEvento, retorno.xMotivo,
                                                                   consulta.cStat, consulta.XMotivo));
    return false;
  }
  return RegistrarCancelamento(m, NrVenda, venda.CHAVENFCE, venda.PROTOCOLO, retorno, true);
}

}  // namespace pdv
