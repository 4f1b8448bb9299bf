// nfe/services/authorisation/nfe_recepcao.cpp
#include "nfe/services/authorisation/nfe_recepcao.h"

#include "dfe/configuration/web_services_conf.h"
#include "dfe/integrator/orv_integrador.h"
#include "foundation/compression/compression.h"
#include "foundation/dfe/base64.h"
#include "foundation/util/date_text.h"
#include "foundation/util/fast_replace.h"
#include "foundation/util/number_format.h"
#include "foundation/util/text_utils.h"
#include "foundation/util/uf_codes.h"
#include "foundation/util/xml_html_text.h"
#include "nfe/document/nfe_exception.h"
#include "nfe/document/notes/notas_fiscais.h"
#include "nfe/services/authorisation/batch_origin.h"
#include "nfe/services/authorisation/note_protocol.h"
#include "nfe/services/component/orv_nfe.h"
#include "nfe/services/webservice/integrator_note.h"
#include "nfe/services/webservice/service_lookup.h"

namespace orv {

namespace {

// A zero date, the value Limpar leaves, prints as an empty text instead of a formatted date.
std::string DataHoraOuVazio(TDateTime valor) { return valor == 0 ? "" : FormatDateTimeBr(valor); }

}  // namespace

TNFeRecepcao::TNFeRecepcao(TOrvNFe* AOwner, TNotasFiscais& ANotas)
    : TNFeWebService(AOwner), FNotas(ANotas) {
  // Fills the defaults at once so the service can be used before its first call.
  TNFeRecepcao::Limpar();
}

std::string TNFeRecepcao::Lote() const { return Trim(FLote); }
std::string TNFeRecepcao::Recibo() const { return Trim(FRecibo); }

// Resets for a new send: status code 2, the older reception layout, the "env-lot" and "rec" file
// suffixes, and fresh answer objects so nothing of a previous answer is read again.
void TNFeRecepcao::Limpar() {
  TNFeWebService::Limpar();
  CodigoStatus = 2;
  Layout = LayNfeRecepcao;
  ArqEnv = "env-lot";
  ArqResp = "rec";
  versao.clear();
  verAplic.clear();
  xMotivo.clear();
  FRecibo.clear();
  Protocolo.clear();
  cStat = 0;
  TMed = 0;
  dhRecbto = 0;
  // Environment and state come from the configuration only when one is attached; otherwise the
  // previous values stay.
  if (ConfiguracoesNFe()) {
    tpAmb = ConfiguracoesNFe()->WebServices().Ambiente;
    cUF = ConfiguracoesNFe()->WebServices().UFCodigo();
  }
  RetornoSincrono = std::make_unique<TRetConsSitNFe>();
  RetornoAssincrono = std::make_unique<TretEnvDFe>();
}

void TNFeRecepcao::PrepararServico() {
  const TGeralConfNFe& geral = ConfiguracoesNFe()->Geral();
  const int32_t quantidade = FNotas.Count();
  // NFC-e is always sent synchronously and one note at a time, while an NF-e batch may hold up to
  // 50 notes; 51 notes raise with "Quantidade atual: 51".
  if (geral.ModeloDF() == moNFCe) {
    Sincrono = true;
    if (quantidade > 1)
      LevantarErro("ERRO: Conjunto de NFC-e transmitidas (máximo de 1 NFC-e) excedido. "
                   "Quantidade atual: " + std::to_string(quantidade));
  } else if (quantidade > 50) {
    LevantarErro("ERRO: Conjunto de NF-e transmitidas (máximo de 50 NF-e) excedido. "
                 "Quantidade atual: " + std::to_string(quantidade));
  }
  // The version is taken from the first note before the inherited preparation runs, and the later
  // steps of this class read it.
  VersaoDF = VersaoDoLote(*ConfiguracoesNFe(), FNotas);
  TNFeWebService::PrepararServico();
  // Layouts before 4.00 restore the saved header element, while 4.00 sends none.
  if (VersaoDF < ve400)
    ElementoCabecalho = ElementoCabecalhoAnterior;
  else
    ElementoCabecalho.clear();
}

void TNFeRecepcao::DefinirURL() {
  const TConfiguracoesNFe& conf = *ConfiguracoesNFe();
  // Raises when the first note's tpAmb differs from the configured environment, before any address
  // is looked up.
  const TOrigemLote origem = OrigemDoLote(conf, FNotas);
  tpAmb = conf.WebServices().Ambiente;
  // Version, model and state decide between the newer authorisation layout and the older reception
  // layout, and the lookup uses the layout chosen.
  Layout = TDonoNotasFiscais::UsaLayoutAutorizacao(VersaoDF, origem.Modelo, origem.cUF)
               ? LayNfeAutorizacao
               : LayNfeRecepcao;
  LocalizarServicoDoDocumento(*this, origem.Modelo,
                              AutorizadorDoEstado(conf.Geral().FormaEmissao, origem.cUF), tpAmb,
                              Layout, VersaoDFParaNumero(VersaoDF));
}

void TNFeRecepcao::DefinirServicoEAction() {
  // Names the service by layout: older reception, pre-4.00 authorisation, or 4.00. Only for 4.00
  // is a service or action that is already set kept, with just the empty ones filled.
  if (Layout != LayNfeAutorizacao) {
    Servico = EnderecoWsdl() + "NfeRecepcao2";
    SoapAction = Servico;
  } else if (VersaoDF < ve400) {
    Servico = EnderecoWsdl() + "NfeAutorizacao";
    SoapAction = Servico;
  } else {
    if (Servico.empty()) Servico = EnderecoWsdl() + "NFeAutorizacao4";
    if (SoapAction.empty()) SoapAction = Servico + "/nfeAutorizacaoLote";
  }
  // Zipping changes both the action and the body element; a 4.00 action
  // ".../NFeAutorizacao4/nfeAutorizacaoLote" becomes ".../nfeAutorizacaoLoteZIP".
  if (Zipado) {
    SoapAction += VersaoDF < ve400 ? "LoteZip" : "ZIP";
    ElementoCorpo = "nfeDadosMsgZip";
  } else {
    ElementoCorpo = "nfeDadosMsg";
  }
}

void TNFeRecepcao::DefinirDadosMsg() {
  std::string sinc;
  // indSinc is written only for the authorisation layout, for NFC-e or from version 3.10 on; older
  // reception messages carry no such element.
  if (Layout == LayNfeAutorizacao || ConfiguracoesNFe()->Geral().ModeloDF() == moNFCe ||
      VersaoDF >= ve310)
    sinc = std::string("<indSinc>") + (Sincrono ? "1" : "0") + "</indSinc>";

  std::string notas;
  // Each signed note is cut from "<NFe" to the end of its "</NFe>" (6 characters), which drops any
  // declaration or wrapper around it; a note lacking either tag adds nothing.
  for (int32_t i = 0; i < FNotas.Count(); ++i) {
    const std::string assinado = FNotas[i].LerXmlAssinado();
    const size_t inicio = assinado.find("<NFe");
    const size_t fim = inicio == std::string::npos ? inicio : assinado.find("</NFe>", inicio);
    if (fim != std::string::npos) notas += assinado.substr(inicio, fim + 6 - inicio);
  }

  DadosMsg = "<enviNFe xmlns=\"" + OrvNFe()->NameSpaceDFe() + "\" versao=\"" + VersaoServico +
             "\"><idLote>" + Lote() + "</idLote>" + sinc + notas + "</enviNFe>";
  // The zipped form is the gzip of the message with an XML declaration in front, then Base64.
  if (Zipado)
    DadosMsg = CodificarBase64(
        GZipCompress("<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + DadosMsg));

  // The limit applies to what is sent, so a zipped message is measured after compression and
  // Base64; 600000 bytes are reported as 585 Kbytes.
  if (DadosMsg.size() > kTamanhoMaximoDados)
    LevantarErro("Tamanho do XML de Dados superior a 500 Kbytes. Tamanho atual: " +
                 std::to_string(DadosMsg.size() / 1024) + " Kbytes");
  // Clears the receipt so one from an earlier send cannot be taken for this batch's.
  FRecibo.clear();
}

void TNFeRecepcao::MontarParametrosIntegrador() {
  TNFeWebService::MontarParametrosIntegrador();
  TOrvIntegrador* integrador = OrvNFe()->Integrador();
  // Without an integrator or without notes only the inherited parameters are set. Otherwise the
  // first note's data and the method name are added, with the flag true for environment code 2.
  if (!integrador || FNotas.Count() == 0) return;
  DefinirParametrosDaNota(*integrador, FNotas[0].NFe);
  integrador->DefinirNomeMetodo("NfeAutorizacaoLote12",
                                ConfiguracoesNFe()->WebServices().AmbienteCodigo() == 2);
}

bool TNFeRecepcao::RespostaSincrona() const {
  // A synchronous request for an NF-e before 3.10 is still read as an asynchronous answer.
  return Sincrono && (ConfiguracoesNFe()->Geral().ModeloDF() == moNFCe || VersaoDF >= ve310);
}

bool TNFeRecepcao::TratarResposta() {
  // The answer body may come under any of these result elements, depending on layout and zipping.
  RetWS = SeparaDadosArray({"nfeAutorizacaoLoteResult", "nfeAutorizacaoResult",
                            "nfeAutorizacaoLoteZipResult", "nfeResultMsg", "nfeResultMsgZip",
                            "nfeRecepcaoLote2Result"},
                           RetornoWS);
  ChecarRespostaVazia();
  if (RespostaSincrona()) return TratarRespostaSincrona();

  // For an asynchronous answer the receipt and the average time are copied. Only 103 (batch
  // received) counts as success, which sends the caller on to poll the receipt.
  RetornoAssincrono->XmlRetorno = RetWS;
  ExigirRespostaLida(RetornoAssincrono->InterpretarResposta(), RetornoAssincrono->ErroLeitura);
  versao = RetornoAssincrono->versao;
  tpAmb = RetornoAssincrono->tpAmb;
  verAplic = RetornoAssincrono->verAplic;
  cStat = RetornoAssincrono->cStat;
  xMotivo = RetornoAssincrono->xMotivo;
  cUF = RetornoAssincrono->cUF;
  dhRecbto = RetornoAssincrono->infRec.dhRecbto;
  TMed = RetornoAssincrono->infRec.tMed;
  Msg = xMotivo;
  FRecibo = RetornoAssincrono->infRec.nRec;
  return cStat == 103;
}

bool TNFeRecepcao::TratarRespostaSincrona() {
  // The synchronous answer is read as a protocol query's answer.
  std::string texto = RetWS;
  // Roots are searched in lower case and replaced ignoring case, so a batch or receipt answer root
  // becomes retConsSitNFe and the query parser accepts it.
  const std::string minusculo = LowerCase(texto);
  const std::string raiz = minusculo.find("retenvinfe") != std::string::npos ? "retEnviNFe"
                           : minusculo.find("retconsrecinfe") != std::string::npos
                               ? "retConsReciNFe"
                               : "";
  if (!raiz.empty()) texto = FastStringReplace(texto, raiz, "retConsSitNFe", {rfReplaceAll, rfIgnoreCase});
  RetornoSincrono->XmlRetorno = texto;
  RetornoSincrono->InterpretarResposta();
  ExigirRespostaLida(RetornoSincrono->ErroLeitura.empty(), RetornoSincrono->ErroLeitura);

  const TRetConsSitNFe& r = *RetornoSincrono;
  versao = r.versao;
  tpAmb = r.tpAmb;
  verAplic = r.verAplic;
  dhRecbto = r.dhRecbto;
  cUF = r.cUF;
  FRecibo = r.nRec;
  // When present, the note protocol's status and reason take precedence over the batch's; a batch
  // answer 104 with protocol 100 reports 100.
  cStat = r.protNFe.cStat > 0 ? r.protNFe.cStat : r.cStat;
  xMotivo = !r.protNFe.xMotivo.empty() ? r.protNFe.xMotivo : r.xMotivo;
  Msg = xMotivo;

  // Success needs the batch processed (104) and a protocol status that counts as processing. Any
  // other answer returns false with cStat and Msg already set.
  const bool autorizada = r.cStat == 104 && TDonoNotasFiscais::CStatIndicaProcessamento(r.protNFe.cStat);
  if (!autorizada) return false;
  Protocolo = r.protNFe.nProt;
  const std::string chave = OnlyNumber(r.protNFe.chDFe);
  // Only the first note whose key digits match the protocol's is completed; with no match the
  // result is still true.
  for (int32_t i = 0; i < FNotas.Count(); ++i) {
    if (FNotas[i].ChaveSomenteDigitos() != chave) continue;
    CompletarNota(FNotas[i], r.protNFe);
    break;
  }
  return true;
}

void TNFeRecepcao::CompletarNota(NotaFiscal& Nota, const TProcDFe& Prot) {
  const TConfiguracoesNFe& conf = *ConfiguracoesNFe();
  // With ValidarDigest on, a differing digest raises before anything in the note is changed.
  if (conf.Geral().ValidarDigest) ConferirDigestValue(Nota, Prot.digVal, true);
  // Environment and application version as the answer gives them.
  CopiarProtocolo(Prot, Nota.NFe.procNFe);
  // Set after CopiarProtocolo so the note keeps the answer's environment and application version.
  Nota.NFe.procNFe.tpAmb = tpAmb;
  Nota.NFe.procNFe.verAplic = verAplic;
  // The note's XML becomes the nfeProc built from its signed text and the protocol element read
  // from the answer.
  Nota.AtribuirXmlOriginal(
      MontarNFeProc(*this, Nota.LerXmlAssinado(), RetornoSincrono->XMLprotNFe, VersaoServico));
  // The note is saved only when saving is on and, if saving is limited to processed notes, the
  // note is processed.
  if (conf.Arquivos().Salvar &&
      (!conf.Arquivos().SalvarApenasNFeProcessadas || Nota.EstaProcessada()))
    GravarNotaProcessada(*this, Nota);
}

std::string TNFeRecepcao::TextoLogRetorno() {
  // The synchronous log shows the protocol's status and the key; the asynchronous log shows the
  // receipt, the reception time and the average time.
  if (RespostaSincrona()) {
    const TRetConsSitNFe& r = *RetornoSincrono;
    return "Versão Layout: " + r.versao + " \r\n" +
           "Ambiente: " + TipoAmbienteParaCodigo(r.tpAmb) + " \r\n" +
           "Versão Aplicativo: " + r.verAplic + " \r\n" +
           "Status Código: " + std::to_string(r.protNFe.cStat) + " \r\n" +
           "Status Descrição: " + r.protNFe.xMotivo + " \r\n" +
           "UF: " + CodigoUFparaUF(r.cUF) + " \r\n" +
           "dhRecbto: " + DataHoraOuVazio(r.dhRecbto) + " \r\n" +
           "chNFe: " + r.chNFe + " \r\n";
  }
  const TretEnvDFe& r = *RetornoAssincrono;
  return "Versão Layout: " + r.versao + " \r\n" +
         "Ambiente: " + TipoAmbienteParaCodigo(r.tpAmb) + " \r\n" +
         "Versão Aplicativo: " + r.verAplic + " \r\n" +
         "Status Código: " + std::to_string(r.cStat) + " \r\n" +
         "Status Descrição: " + r.xMotivo + " \r\n" +
         "UF: " + CodigoUFparaUF(r.cUF) + " \r\n" +
         "Recibo: " + r.infRec.nRec + " \r\n" +
         "Recebimento: " + DataHoraOuVazio(r.infRec.dhRecbto) + " \r\n" +
         "Tempo Médio: " + std::to_string(r.infRec.tMed) + " \r\n";
}

std::string TNFeRecepcao::PrefixoArquivo() {
  // Asynchronous sends name files by batch number. Synchronous sends switch the answer suffix to
  // "pro-rec" with the receipt as prefix, or to "pro-lot" with the batch number when no receipt
  // came.
  if (!Sincrono) return Lote();
  if (!Recibo().empty()) {
    ArqResp = "pro-rec";
    return Recibo();
  }
  ArqResp = "pro-lot";
  return Lote();
}

}  // namespace orv
