// nfe/services/authorisation/receipt_query.cpp
#include "nfe/services/authorisation/receipt_query.h"

#include <chrono>
#include <thread>

#include "dfe/configuration/web_services_conf.h"
#include "dfe/integrator/orv_integrador.h"
#include "foundation/util/text_utils.h"
#include "foundation/util/uf_codes.h"
#include "foundation/util/xml_html_text.h"
#include "nfe/document/nfe_exception.h"
#include "nfe/document/notes/notas_fiscais.h"
#include "nfe/services/authorisation/batch_origin.h"
#include "nfe/services/authorisation/note_protocol.h"
#include "nfe/services/component/orv_nfe.h"
#include "nfe/services/webservice/integrator_parameters.h"
#include "nfe/services/webservice/service_lookup.h"

namespace orv {

// Does not call Limpar; each subclass calls it in its own constructor.
TNFeConsultaRecibo::TNFeConsultaRecibo(TOrvNFe* AOwner, TNotasFiscais& ANotas)
    : TNFeWebService(AOwner), FNotas(ANotas) {}

void TNFeConsultaRecibo::Limpar() {
  TNFeWebService::Limpar();
  // Defaults to the older receipt layout with "ped-rec" and "pro-rec" files; DefinirURL may switch
  // the layout.
  Layout = LayNfeRetRecepcao;
  ArqEnv = "ped-rec";
  ArqResp = "pro-rec";
  versao.clear();
  verAplic.clear();
  xMotivo.clear();
  xMsg.clear();
  cStat = 0;
  cMsg = 0;
  if (ConfiguracoesNFe()) {
    TpAmb = ConfiguracoesNFe()->WebServices().Ambiente;
    cUF = ConfiguracoesNFe()->WebServices().UFCodigo();
  }
}

void TNFeConsultaRecibo::PrepararServico() {
  // The version comes from the first note and is set before the inherited preparation, as in the
  // batch send.
  VersaoDF = VersaoDoLote(*ConfiguracoesNFe(), FNotas);
  TNFeWebService::PrepararServico();
  // Only version 4.00 sends no header element; every other version restores the saved one.
  if (VersaoDF == ve400)
    ElementoCabecalho.clear();
  else
    ElementoCabecalho = ElementoCabecalhoAnterior;
}

void TNFeConsultaRecibo::DefinirURL() {
  const TConfiguracoesNFe& conf = *ConfiguracoesNFe();
  // Raises on an environment mismatch. The first note's state becomes cUF, or the configured state
  // when there are no notes.
  const TOrigemLote origem = OrigemDoLote(conf, FNotas);
  cUF = origem.cUF;
  TpAmb = conf.WebServices().Ambiente;
  Layout = TDonoNotasFiscais::UsaLayoutAutorizacao(VersaoDF, origem.Modelo, origem.cUF)
               ? LayNfeRetAutorizacao
               : LayNfeRetRecepcao;
  LocalizarServicoDoDocumento(*this, origem.Modelo,
                              AutorizadorDoEstado(conf.Geral().FormaEmissao, origem.cUF), TpAmb,
                              Layout, VersaoDFParaNumero(VersaoDF));
}

void TNFeConsultaRecibo::DefinirServicoEAction() {
  // For 4.00 authorisation a service or action that is already set is kept. The other layouts
  // always get fixed names, with the action equal to the service.
  if (Layout == LayNfeRetAutorizacao && VersaoDF == ve400) {
    if (Servico.empty()) Servico = EnderecoWsdl() + "NFeRetAutorizacao4";
    if (SoapAction.empty()) SoapAction = Servico + "/nfeRetAutorizacaoLote";
    return;
  }
  Servico = EnderecoWsdl() +
            (Layout == LayNfeRetAutorizacao ? "NfeRetAutorizacao" : "NfeRetRecepcao2");
  SoapAction = Servico;
}

void TNFeConsultaRecibo::DefinirDadosMsg() {
  // The type "NFe" makes the root consReciNFe, carrying the namespace attribute and the receipt
  // set by the caller.
  TConsReciDFe pedido("xmlns=\"" + OrvNFe()->NameSpaceDFe() + "\"", "NFe");
  pedido.tpAmb = TpAmb;
  pedido.nRec = Recibo;
  pedido.Versao = VersaoServico;
  AplicarOpcoesGerador(pedido.Gerador.Opcoes);
  pedido.MontarXml();
  DadosMsg = pedido.Gerador.ArquivoFormatoXML;
}

void TNFeConsultaRecibo::MontarParametrosIntegrador() {
  TNFeWebService::MontarParametrosIntegrador();
  // Adds the integrator method name used for this query.
  DefinirMetodoIntegrador(*this, "NfeRetAutorizacaoLote12");
}

bool TNFeConsultaRecibo::TratarResposta() {
  RetWS = SeparaDadosArray({"nfeRetAutorizacaoResult", "nfeRetAutorizacaoLoteResult",
                            "nfeResultMsg", "nfeRetRecepcao2Result"},
                           RetornoWS);
  ChecarRespostaVazia();
  // The parser decodes the entities itself: decoding them first would break
  // an answer whose texts hold "&" or "<".
  NFeRetorno->XmlRetorno = RetWS;
  ExigirRespostaLida(NFeRetorno->InterpretarResposta(), NFeRetorno->ErroLeitura);
  versao = NFeRetorno->versao;
  TpAmb = NFeRetorno->tpAmb;
  verAplic = NFeRetorno->verAplic;
  cStat = NFeRetorno->cStat;
  cUF = NFeRetorno->cUF;
  xMotivo = NFeRetorno->xMotivo;
  cMsg = NFeRetorno->cMsg;
  xMsg = NFeRetorno->xMsg;
  Msg = xMotivo;
  // CStatEsperado is 105 for the polling service, where true means another query follows, and 104
  // for TNFeRecibo, where true means the batch was processed.
  return cStat == CStatEsperado();
}

std::string TNFeConsultaRecibo::TextoLogRetorno() {
  const TRetConsReciDFe& r = *NFeRetorno;
  std::string texto = "Versão Layout: " + r.versao + " \r\n" +
                      "Ambiente: " + TipoAmbienteParaCodigo(r.tpAmb) + " \r\n" +
                      "Versão Aplicativo: " + r.verAplic + " \r\n" +
                      "Recibo: " + r.nRec + " \r\n" +
                      "Status Código: " + std::to_string(r.cStat) + " \r\n" +
                      "Status Descrição: " + r.xMotivo + " \r\n" +
                      "UF: " + CodigoUFparaUF(r.cUF) + " \r\n";
  // Only the polling service logs cMsg and xMsg.
  if (LogComMensagem())
    texto += "cMsg: " + std::to_string(r.cMsg) + " \r\n" + "xMsg: " + r.xMsg + " \r\n";
  return texto;
}

// --- TNFeRetRecepcao -----------------------------------------------------------

TNFeRetRecepcao::TNFeRetRecepcao(TOrvNFe* AOwner, TNotasFiscais& ANotas)
    : TNFeConsultaRecibo(AOwner, ANotas) {
  // The default wait blocks the calling thread.
  Aguardar = [](uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); };
  TNFeRetRecepcao::Limpar();
}

void TNFeRetRecepcao::Limpar() {
  TNFeConsultaRecibo::Limpar();
  // Status code 3 marks receipt polling.
  CodigoStatus = 3;
  // The notes named by the previous answer lose that answer's protocol.
  for (int32_t p = 0; p < NFeRetorno->ProtDFe.Count(); ++p) {
    const std::string chave = OnlyNumber(NFeRetorno->ProtDFe[p].chDFe);
    for (int32_t i = 0; i < FNotas.Count(); ++i) {
      if (FNotas[i].ChaveSomenteDigitos() != chave) continue;
      TProcNFe& proc = FNotas[i].NFe.procNFe;
      const TProcNFe vazio;
      const TpcnTipoAmbiente amb = proc.tpAmb;
      proc = vazio;
      proc.tpAmb = amb;
    }
  }
  // A fresh answer also starts an empty protocol list, since reading appends to it.
  NFeRetorno = std::make_unique<TRetConsReciDFe>("NFe");
}

void TNFeRetRecepcao::EncerrarServico() {
  // The status stays at the receipt query for the whole polling.
  OrvNFe()->Seguranca().SSLType = TipoSSLAnterior;
  ElementoCabecalho = ElementoCabecalhoAnterior;
}

// Files of the polling are named after the trimmed receipt.
std::string TNFeRetRecepcao::PrefixoArquivo() { return Trim(Recibo); }

bool TNFeRetRecepcao::ExecutarChamada() {
  TWebServicesConf& ws = ConfiguracoesNFe()->WebServices();
  // The status stays 3 for the whole polling and returns to 0 both on success and on an exception,
  // which is then rethrown.
  OrvNFe()->DefinirStatus(3);
  try {
    // An optional first wait of AguardarConsultaRet milliseconds comes before the first query.
    if (ws.AguardarConsultaRet > 0) Aguardar(ws.AguardarConsultaRet);
    // Intervals below one second are raised to 1000 ms; a configured 200 waits 1000.
    const uint32_t intervalo = std::max<uint32_t>(ws.IntervaloTentativas(), 1000);
    for (int32_t tentativa = 0;; ++tentativa) {
      // Queries again while the inherited call returns true and the retry count is not reached;
      // with Tentativas 3 that is at most 4 queries and 3 waits. A false result stops at once.
      if (!TNFeConsultaRecibo::ExecutarChamada() || tentativa >= ws.Tentativas()) break;
      Aguardar(intervalo);
    }
  } catch (...) {
    OrvNFe()->DefinirStatus(0);
    throw;
  }
  OrvNFe()->DefinirStatus(0);
  // Protocols are applied only when the last answer is 104; otherwise the result is false and the
  // notes are not touched.
  return NFeRetorno->cStat == 104 && ConferirProtocolos();
}

bool TNFeRetRecepcao::ConferirProtocolos() {
  const TConfiguracoesNFe& conf = *ConfiguracoesNFe();
  const TProtDFeCollection& prots = NFeRetorno->ProtDFe;
  // The first protocol's reason replaces the batch's in Msg and xMotivo.
  if (prots.Count() > 0) Msg = xMotivo = prots[0].xMotivo;

  for (int32_t p = 0; p < prots.Count(); ++p) {
    const TProtDFeCollectionItem& prot = prots[p];
    const std::string chave = OnlyNumber(prot.chDFe);
    // Each protocol completes only the first note whose key digits match; protocols for keys not
    // in the list are ignored.
    for (int32_t i = 0; i < FNotas.Count(); ++i) {
      NotaFiscal& nota = FNotas[i];
      if (nota.ChaveSomenteDigitos() != chave) continue;
      // A digest mismatch raises, leaving the notes handled so far completed.
      if (conf.Geral().ValidarDigest) ConferirDigestValue(nota, prot.digVal, true);
      CopiarProtocolo(prot, nota.NFe.procNFe);
      // The protocol is always copied, but nfeProc is built and saved only for a processing
      // status, so a rejected note keeps its signed text.
      if (TDonoNotasFiscais::CStatIndicaProcessamento(prot.cStat)) {
        nota.AtribuirXmlOriginal(
            MontarNFeProc(*this, nota.LerXmlAssinado(), prot.XMLprotDFe, VersaoServico));
        if (conf.Arquivos().Salvar &&
            (!conf.Arquivos().SalvarApenasNFeProcessadas || nota.EstaProcessada()))
          GravarNotaProcessada(*this, nota);
      }
      break;
    }
  }

  bool algumaConfirmada = false;
  std::string naoConfirmadas;
  for (int32_t i = 0; i < FNotas.Count(); ++i) {
    const NotaFiscal& nota = FNotas[i];
    // Any confirmed note in the list makes the result true, including one that was confirmed
    // before this call.
    if (nota.EstaConfirmada()) {
      algumaConfirmada = true;
      continue;
    }
    // Each unconfirmed note adds a line with its number, status and reason; note 15 with status
    // 204 gives "15->204-" followed by its reason.
    naoConfirmadas += std::to_string(nota.NFe.ide.nNF) + "->" +
                      std::to_string(nota.StatusProtocolo()) + "-" + nota.MotivoProtocolo() +
                      "\r\n";
  }
  if (!naoConfirmadas.empty()) Msg = "Nota(s) não confirmadas:\r\n" + naoConfirmadas;
  // Key, protocol and cStat follow the first protocol, so cStat then holds a note's status, not
  // the batch's 104.
  if (prots.Count() > 0) {
    ChaveNFe = prots[0].chDFe;
    Protocolo = prots[0].nProt;
    cStat = prots[0].cStat;
  }
  return algumaConfirmada;
}

// --- TNFeRecibo ----------------------------------------------------------------

TNFeRecibo::TNFeRecibo(TOrvNFe* AOwner, TNotasFiscais& ANotas)
    : TNFeConsultaRecibo(AOwner, ANotas) {
  TNFeRecibo::Limpar();
}

void TNFeRecibo::Limpar() {
  TNFeConsultaRecibo::Limpar();
  // Status code 7. The fresh answer drops earlier protocols without resetting any note, unlike the
  // polling service.
  CodigoStatus = 7;
  NFeRetorno = std::make_unique<TRetConsReciDFe>("NFe");
}

}  // namespace orv
