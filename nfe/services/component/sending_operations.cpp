// nfe/services/component/sending_operations.cpp - the NF-e component's
// sending operations: a batch of notes, the protocol queries and the events.
#include "dfe/configuration/web_services_conf.h"
#include "foundation/util/text_utils.h"
#include "nfe/services/aggregate/web_services.h"
#include "nfe/services/authorisation/nfe_recepcao.h"
#include "nfe/services/authorisation/receipt_query.h"
#include "nfe/services/component/orv_nfe.h"
#include "nfe/services/events/nfe_env_evento.h"
#include "nfe/services/query/nfe_consulta.h"

namespace orv {

bool TOrvNFe::TransmitirLote(int64_t ALote, bool AImprimir, bool ASincrono, bool AZipado) {
  // The batch number is sent as its decimal text.
  return TransmitirLoteTexto(std::to_string(ALote), AImprimir, ASincrono, AZipado);
}

bool TOrvNFe::TransmitirLoteTexto(const std::string& ALote, bool AImprimir, bool ASincrono,
                                  bool AZipado) {
  TWebServices& servicos = Servicos();
  // Both authorisation services are cleared before the checks, so a refused or failed batch leaves
  // no results from an earlier one.
  servicos.ServicoAutorizacao().Limpar();
  servicos.ServicoRetornoAutorizacao().Limpar();
  TNotasFiscais& notas = ListaNotas();
  // An empty list, or one over 50 notes, is refused with LevantarErro before any note is signed.
  if (notas.Count() == 0) LevantarErro("ERRO: Nenhuma NF-e adicionada ao Lote");
  if (notas.Count() > 50)
    LevantarErro("ERRO: Conjunto de NF-e transmitidas (máximo de 50 NF-e) excedido. "
                 "Quantidade atual: " + std::to_string(notas.Count()));
  notas.AssinarTodas();
  notas.ValidarTodas();
  const bool resultado = servicos.AutorizarLote(ALote, ASincrono, AZipado);
  // Printing needs both the flag and a bound DANFe, and covers only the notes whose protocol
  // status CStatIndicaConfirmacao accepts; the result is the authorisation's either way.
  if (AImprimir && DANFE())
    for (int32_t i = 0; i < notas.Count(); ++i)
      if (CStatIndicaConfirmacao(notas[i].StatusProtocolo())) notas[i].ImprimirNota();
  return resultado;
}

bool TOrvNFe::ConsultarNotas(const std::string& AChave, bool AExtrairEventos) {
  TNotasFiscais& notas = ListaNotas();
  if (notas.Count() == 0 && AChave.empty())
    LevantarErro("ERRO: Nenhuma Nota Fiscal Eletrônica ou Chave Informada!");
  TNFeConsulta& consulta = Servicos().ServicoConsultaProtocolo();
  // A given key clears the loaded notes and queries only that key.
  if (!AChave.empty()) {
    notas.Clear();
    consulta.SetNFeChave(AChave);
    consulta.ExtrairEventos = AExtrairEventos;
    consulta.ExecutarChamada();
    return true;
  }
  // Without a key, the consultation service is called once per loaded note, with its key as digits
  // only.
  for (int32_t i = 0; i < notas.Count(); ++i) {
    consulta.SetNFeChave(notas[i].ChaveSomenteDigitos());
    consulta.ExtrairEventos = AExtrairEventos;
    consulta.ExecutarChamada();
  }
  return true;
}

bool TOrvNFe::TransmitirEventos(int64_t AidLote) {
  TEventoNFe& eventos = Eventos();
  TNotasFiscais& notas = ListaNotas();
  if (eventos.Evento.Count() == 0) LevantarErro("ERRO: Nenhum Evento adicionado ao Lote");
  if (eventos.Evento.Count() > TEventoNFe::kMaximoEventos)
    LevantarErro("ERRO: Conjunto de Eventos transmitidos (máximo de 20) excedido. "
                 "Quantidade atual: " + std::to_string(eventos.Evento.Count()));
  TNFeEnvEvento& envio = Servicos().ServicoEventos();
  envio.idLote = AidLote;

  for (int32_t i = 0; i < eventos.Evento.Count(); ++i) {
    TInfEvento& evento = eventos.Evento[i].InfEvento;
    // A sequence number of 0 is sent as 1.
    if (evento.nSeqEvento == 0) evento.nSeqEvento = 1;
    // The environment always comes from the configuration and replaces what the event held.
    evento.tpAmb = Configuracoes().WebServices().Ambiente;
    // With no loaded notes an event gets no author, key or protocol filled in.
    if (notas.Count() == 0) continue;

    // An event with no key is matched to the first loaded note; one with a key is matched by its
    // digits to a loaded note.
    NotaFiscal* nota = &notas[0];
    const std::string chave = OnlyNumber(evento.chNFe);
    if (!chave.empty()) {
      nota = nullptr;
      for (int32_t n = 0; n < notas.Count() && !nota; ++n)
        if (notas[n].ChaveSomenteDigitos() == chave) nota = &notas[n];
      if (!nota) {
        LevantarErro("Não existe NFe com a chave [" + chave + "] carregada");
        continue;
      }
    }
    // A blank author is filled with the issuer's CNPJ/CPF of the matched note.
    if (Trim(evento.CNPJ).empty()) evento.CNPJ = nota->NFe.emit.CNPJCPF;
    if (chave.empty()) evento.chNFe = nota->ChaveSomenteDigitos();
    // A cancellation without a protocol takes the note's; if the note has none either, the
    // protocol is queried by key and a failed query raises its message.
    if (evento.tpEvento == teCancelamento && Trim(evento.detEvento.nProt).empty()) {
      evento.detEvento.nProt = nota->NFe.procNFe.nProt;
      if (Trim(evento.detEvento.nProt).empty()) {
        TNFeConsulta& consulta = Servicos().ServicoConsultaProtocolo();
        consulta.SetNFeChave(evento.chNFe);
        if (!consulta.ExecutarChamada()) LevantarErro(consulta.Msg);
        evento.detEvento.nProt = consulta.Protocolo;
      }
    }
  }

  // All events go in one call under idLote, and a failure raises the service's message.
  const bool resultado = envio.ExecutarChamada();
  if (!resultado) LevantarErro(envio.Msg);
  return resultado;
}

}  // namespace orv
