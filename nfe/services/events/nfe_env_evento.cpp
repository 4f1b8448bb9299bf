// nfe/services/events/nfe_env_evento.cpp
#include "nfe/services/events/nfe_env_evento.h"

#include "dfe/configuration/web_services_conf.h"
#include "dfe/dfe_ssl.h"
#include "dfe/integrator/orv_integrador.h"
#include "foundation/dfe/access_key.h"
#include "foundation/util/date_text.h"
#include "foundation/util/files.h"
#include "foundation/util/number_format.h"
#include "foundation/util/text_utils.h"
#include "foundation/util/uf_codes.h"
#include "foundation/util/xml_html_text.h"
#include "nfe/document/nfe_exception.h"
#include "nfe/document/notes/notas_fiscais.h"
#include "nfe/services/component/orv_nfe.h"
#include "nfe/services/webservice/integrator_note.h"
#include "nfe/services/webservice/service_lookup.h"

namespace orv {

namespace {

const char* const kNamespaceDSig = "http://www.w3.org/2000/09/xmldsig#";

// The detail schema of each kind the sender knows.
TSchemaNFe SchemaDoTipo(TTipoEventoDFe Tipo) {
  // The switch covers only the listed kinds; any other kind, teNaoMapeado included, falls to
  // schErro. DefinirDadosMsg then keeps the batch's earlier schema, and ValidarMensagem refuses a
  // batch in which no event had a listed kind.
  switch (Tipo) {
    case teCCe: return schEnvCCe;
    case teCancelamento: return schcancNFe;
    case teManifDestConfirmacao: return schManifDestConfirmacao;
    case teManifDestCiencia: return schManifDestCiencia;
    case teManifDestDesconhecimento: return schManifDestDesconhecimento;
    case teManifDestOperNaoRealizada: return schManifDestOperNaoRealizada;
    case teEPECNFe: return schEnvEPEC;
    case tePedProrrog1: return schPedProrrog1;
    case tePedProrrog2: return schPedProrrog2;
    case teCanPedProrrog1: return schCanPedProrrog1;
    case teCanPedProrrog2: return schCanPedProrrog2;
    case teCancelamentoPorSubstituicao: return schCancSubst;
    case teComprEntregaNFe: return schCompEntrega;
    case teCancComprEntregaNFe: return schCancCompEntrega;
    case teAtorInteressadoNFe: return schAtorInteressadoNFe;
    case teEvento110192: return schInsucessoEntregaNFe;
    case teEvento110193: return schCancInsucessoEntregaNFe;
    case teConcFinanceira: return schConcFinanceira;
    case teCancConcFinanceira: return schCancConcFinanceira;
    default: return schErro;
  }
}


}  // namespace

// FEventos refers to the caller's batch, which must outlive this service because TratarResposta
// and DefinirDadosMsg write back into it. The qualified call runs this class's reset of the base
// state and its own fields.
TNFeEnvEvento::TNFeEnvEvento(TOrvNFe* AOwner, TEventoNFe& AEventos)
    : TNFeWebService(AOwner), FEventos(AEventos) {
  TNFeEnvEvento::Limpar();
}

void TNFeEnvEvento::Limpar() {
  TNFeWebService::Limpar();
  // TpAmb takes the configured environment only when a configuration exists; DefinirURL later
  // replaces it with the first event's environment.
  CodigoStatus = 11;
  Layout = LayNFeEvento;
  ArqEnv = "ped-eve";
  ArqResp = "eve";
  cStat = 0;
  xMotivo.clear();
  CNPJ.clear();
  if (ConfiguracoesNFe()) TpAmb = ConfiguracoesNFe()->WebServices().Ambiente;
  // A fresh reader is needed because InterpretarResposta appends to retEvento, so answers from an
  // earlier send would otherwise pile up.
  EventoRetorno = std::make_unique<TRetEventoNFe>();
}

// The batch id serves as the prefix of this service's saved files; for example, idLote 42 gives
// "42".
std::string TNFeEnvEvento::PrefixoArquivo() { return std::to_string(idLote); }

std::string TNFeEnvEvento::GerarPathEvento(const std::string& ACNPJ, const std::string& AIE) {
  // An empty batch still gets a folder, built for teNaoMapeado. Now() dates the folder at the
  // moment of the call, not at the event's dhEvento.
  const TTipoEventoDFe tipo =
      FEventos.Evento.Count() > 0 ? FEventos.Evento[0].InfEvento.tpEvento : teNaoMapeado;
  return ConfiguracoesNFe()->Arquivos().CaminhoEvento(tipo, ACNPJ, AIE, Now());
}

void TNFeEnvEvento::DefinirURL() {
  const TConfiguracoesNFe& conf = *ConfiguracoesNFe();
  Layout = LayNFeEvento;
  // This indexes the first event without a check, so the batch must hold at least one event.
  // Routing, CNPJ, IE and TpAmb all come from that first event, so a batch mixing keys or kinds
  // goes wherever the first one leads.
  const TInfEvento& primeiro = FEventos.Evento[0].InfEvento;
  CNPJ = primeiro.CNPJ;
  TpAmb = primeiro.tpAmb;
  IE = primeiro.detEvento.IE;
  const std::string codigo = primeiro.CodigoTipoEvento();
  std::string autorizador =
      AutorizadorDoEstado(conf.Geral().FormaEmissao, UFDaChaveAcesso(primeiro.chNFe));

  // An EPEC for NFCe, when the configured UF code is 35, gets its own layout and skips the routing
  // below.
  if (primeiro.tpEvento == teEPECNFe && conf.WebServices().UFCodigo() == 35 &&
      conf.Geral().ModeloDF() == moNFCe) {
    Layout = LayNFCeEPEC;
  } else {
    // Only the issuer's own events go to the state; the others to the
    // national environment, and deliveries and reconciliations to SVRS.
    const bool doEstado = codigo == "110110" || codigo == "110111" || codigo == "111500" ||
                          codigo == "111501" || codigo == "111502" || codigo == "111503" ||
                          primeiro.tpEvento == teCancelamentoPorSubstituicao;
    // Any code outside the list sends the batch to LayNFeEventoAN with the authorizer "AN".
    if (!doEstado) {
      Layout = LayNFeEventoAN;
      autorizador = "AN";
    }
    // This test runs after the one above, so it overrides it. For example, code 110192 fails the
    // state list, becomes "AN", and then ends as LayNFeEvento at "SVRS".
    if (codigo == "110192" || codigo == "110193" || codigo == "110750" || codigo == "110751") {
      Layout = LayNFeEvento;
      autorizador = "SVRS";
    }
  }
  // The model comes from the first event's access key, and the layout version comes from the
  // configured document version.
  LocalizarServicoDoDocumento(*this, ModeloDaChave(primeiro.chNFe), autorizador, TpAmb, Layout,
                              VersaoDFParaNumero(conf.Geral().VersaoDF));
}

void TNFeEnvEvento::DefinirServicoEAction() {
  // Before ve400, the service and action are rebuilt on every call. From ve400 on, each is set
  // only while empty, so a value already present is kept, and the action follows whatever service
  // is in place.
  if (ConfiguracoesNFe()->Geral().VersaoDF < ve400) {
    Servico = EnderecoWsdl() + "RecepcaoEvento";
    SoapAction = Servico;
    return;
  }
  if (Servico.empty()) Servico = EnderecoWsdl() + "NFeRecepcaoEvento4";
  if (SoapAction.empty()) SoapAction = Servico + "/nfeRecepcaoEvento";
}

void TNFeEnvEvento::DefinirDadosMsg() {
  // The batch is written through a separate writer holding copies, so the caller's events are left
  // alone until their Ids are copied back at the end.
  TEventoNFe escritor;
  escritor.idLote = idLote;
  TSchemaNFe schema = schErro;
  for (int32_t i = 0; i < FEventos.Evento.Count(); ++i) {
    const TInfEvento& evento = FEventos.Evento[i].InfEvento;
    TInfEvento& copia = escritor.Evento.IncluirItem().InfEvento;
    copia.tpAmb = TpAmb;
    CopiarEvento(evento, copia);
    // The last event with a listed kind decides the schema. For example, a batch holding a CCe
    // followed by a cancellation validates its details as schcancNFe.
    if (const TSchemaNFe doTipo = SchemaDoTipo(evento.tpEvento); doTipo != schErro) schema = doTipo;
  }
  escritor.Versao = VersaoServico;
  AplicarOpcoesEscritor(escritor.Opcoes());
  escritor.MontarXml();

  const std::string& xml = escritor.Xml;
  // The header is everything before the first evento, including envEvento's opening tag. The
  // closing tag is then cut off so that resto holds only the evento elements.
  const size_t primeiro = xml.find("<evento ");
  const std::string cabecalho = xml.substr(0, primeiro);
  std::string resto = primeiro == std::string::npos ? "" : xml.substr(primeiro);
  resto = resto.substr(0, resto.rfind("</envEvento>"));

  std::string assinados;
  FEventosAssinados.clear();
  // Each evento, cut through its 9-character closing tag, is signed on its own; AssinarMensagem
  // leaves the result in DadosMsg. Its signed form, without declaration, is stored at the event's
  // own index, which MontarProcEvento relies on.
  for (size_t fim; (fim = resto.find("</evento>")) != std::string::npos;) {
    const std::string evento = resto.substr(0, fim + 9);
    resto.erase(0, fim + 9);
    AssinarMensagem(evento, "evento", "infEvento");
    FEventosAssinados.push_back(RemoverDeclaracaoXML(DadosMsg));
    assinados += DadosMsg;
  }
  // When the signed text starts with a declaration, the header goes right after its "?>". This
  // keeps the declaration first and puts envEvento around all the signed events.
  const size_t declaracao = assinados.find("?>");
  if (declaracao != std::string::npos)
    DadosMsg = assinados.substr(0, declaracao + 2) + cabecalho + assinados.substr(declaracao + 2) +
               "</envEvento>";
  else
    DadosMsg = cabecalho + assinados + "</envEvento>";

  // The signed message is checked as a whole, but each detail is checked from the unsigned writer
  // text.
  ValidarMensagem(schema, xml);
  // Ids generated by the writer are copied back so that TratarResposta can name the procEventoNFe
  // files; the loop is bounded by both counts.
  for (int32_t i = 0; i < FEventos.Evento.Count() && i < escritor.Evento.Count(); ++i)
    FEventos.Evento[i].InfEvento.Id = escritor.Evento[i].InfEvento.Id;
}

void TNFeEnvEvento::ValidarMensagem(TSchemaNFe Schema, const std::string& XmlEscritor) {
  TOrvNFe& nfe = *OrvNFe();
  // The version text becomes the number used to pick schema files, or 0 when it cannot be parsed.
  const double versao = TextoParaFloatPadrao(VersaoServico, 0);
  Msg.clear();
  const bool valida =
      nfe.Seguranca().ValidarXmlComSchema(DadosMsg, nfe.ArquivoSchemaDoLayout(Layout, versao), Msg);
  // A schErro batch is refused even when the message itself passed, with its own text when the
  // validator gave none.
  if (!valida || Schema == schErro) {
    if (Schema == schErro && Msg.empty()) Msg = "Schema do Evento não foi definido";
    throw EOrvNFeException("Falha na validação da Mensagem do Evento: " + Msg);
  }
  // Each event's detail against the schema of the batch's kind.
  size_t posicao = 0;
  // Every evento's detEvento is rewrapped as a standalone element carrying the version and
  // namespace, so it can be validated alone. All details are checked against the one batch schema,
  // and posicao moves on to the end of the event just read.
  for (size_t inicio; (inicio = XmlEscritor.find("<evento ", posicao)) != std::string::npos;) {
    const size_t fim = XmlEscritor.find("</evento>", inicio);
    const std::string evento = XmlEscritor.substr(inicio, fim - inicio);
    posicao = fim;
    const std::string detalhe = "<detEvento versao=\"" + VersaoServico + "\" xmlns=\"" +
                                nfe.NameSpaceDFe() + "\">" + SeparaDados(evento, "detEvento") +
                                "</detEvento>";
    Msg.clear();
    if (!nfe.Seguranca().ValidarXmlComSchema(detalhe, nfe.ArquivoSchemaEvento(Schema, versao), Msg))
      throw EOrvNFeException("Falha na validação dos dados do Evento: " + Msg);
  }
}

void TNFeEnvEvento::MontarParametrosIntegrador() {
  TNFeWebService::MontarParametrosIntegrador();
  TOrvIntegrador* integrador = OrvNFe()->Integrador();
  if (!integrador) return;
  TNotasFiscais* notas = &OrvNFe()->ListaNotas();
  // Only a cancellation passes note parameters, and then only from the first loaded note. The
  // method name's flag is true when the environment code is 2.
  if (FEventos.Evento.Count() > 0 && FEventos.Evento[0].InfEvento.tpEvento == teCancelamento &&
      notas && notas->Count() > 0)
    DefinirParametrosDaNota(*integrador, (*notas)[0].NFe);
  integrador->DefinirNomeMetodo("RecepcaoEvento",
                                ConfiguracoesNFe()->WebServices().AmbienteCodigo() == 2);
}

bool TNFeEnvEvento::TratarResposta() {
  FEventos.idLote = idLote;
  // The result body is taken from among the three element names, since different authorizers name
  // their result element differently.
  RetWS = SeparaDadosArray(
      {"nfeRecepcaoEventoResult", "nfeRecepcaoEventoNFResult", "nfeResultMsg"}, RetornoWS);
  ChecarRespostaVazia();
  EventoRetorno->XmlRetorno = RetWS;
  ExigirRespostaLida(EventoRetorno->InterpretarResposta(), EventoRetorno->ErroLeitura);
  // The batch fields are copied before the status test, so a rejected batch still reports cStat
  // and xMotivo; any cStat other than 128 returns false.
  cStat = EventoRetorno->cStat;
  xMotivo = EventoRetorno->xMotivo;
  Msg = xMotivo;
  TpAmb = EventoRetorno->tpAmb;
  if (cStat != 128) return false;

  const TConfiguracoesNFe& conf = *ConfiguracoesNFe();
  for (int32_t i = 0; i < FEventos.Evento.Count(); ++i) {
    TInfEventoCollectionItem& item = FEventos.Evento[i];
    for (int32_t j = 0; j < EventoRetorno->retEvento.Count(); ++j) {
      TRetInfEvento& resposta = EventoRetorno->retEvento[j].RetInfEvento;
      // Each event takes the first answer with the same access key; an event with no matching
      // answer keeps its previous RetInfEvento.
      if (resposta.chNFe != item.InfEvento.chNFe) continue;
      TRetInfEvento& ret = item.RetInfEvento;
      ret.tpAmb = resposta.tpAmb;
      ret.nProt = resposta.nProt;
      ret.dhRegEvento = resposta.dhRegEvento;
      ret.cStat = resposta.cStat;
      ret.xMotivo = resposta.xMotivo;
      // Only a registered event that has a signed copy at the same index gets a procEventoNFe.
      if (resposta.EventoRegistrado() && static_cast<size_t>(i) < FEventosAssinados.size()) {
        const std::string proc = MontarProcEvento(i, resposta.XML);
        if (conf.Arquivos().Salvar) {
          // The file name is the digits of the Id followed by "-procEventoNFe.xml". The folder
          // uses this event's CNPJ and IE but the first event's kind.
          const std::string nome = OnlyNumber(item.InfEvento.Id) + "-procEventoNFe.xml";
          const std::string pasta = PathWithDelim(
              GerarPathEvento(item.InfEvento.CNPJ, item.InfEvento.detEvento.IE));
          OrvNFe()->SalvarArquivoXml(nome, proc, pasta);
          resposta.NomeArquivo = ret.NomeArquivo = pasta + nome;
        }
        // Kept as written to the file: decoding the entities would break
        // a justification holding "&" or "<".
        resposta.XML = ret.XML = CUTF8DeclaracaoXML + proc;
      }
      break;
    }
  }
  return true;
}

// The procEventoNFe is rebuilt from the signed event: infEvento is sliced through its 12-character
// closing tag, or left empty when either tag is missing. The signature's inner content is
// rewrapped with the xmldsig namespace, and the answer's infEvento goes into retEvento. The
// version comes from LayNFeEvento, not from VersaoServico.
std::string TNFeEnvEvento::MontarProcEvento(size_t Indice, const std::string& RespostaInfEvento) {
  const std::string versao = OrvNFe()->VersaoServicoTexto(LayNFeEvento);
  const std::string& evento = FEventosAssinados[Indice];
  const size_t inicio = evento.find("<infEvento");
  const size_t fim = evento.find("</infEvento>");
  const std::string infEvento =
      inicio == std::string::npos || fim == std::string::npos ? "" : evento.substr(inicio, fim + 12 - inicio);
  return "<procEventoNFe versao=\"" + versao + "\" xmlns=\"" + OrvNFe()->NameSpaceDFe() +
         "\"><evento versao=\"" + versao + "\">" + infEvento + "<Signature xmlns=\"" +
         kNamespaceDSig + "\">" + SeparaDados(evento, "Signature") + "</Signature></evento>" +
         "<retEvento versao=\"" + versao + "\">" + RespostaInfEvento + "</retEvento>" +
         "</procEventoNFe>";
}

std::string TNFeEnvEvento::TextoLogRetorno() {
  const TRetEventoNFe& r = *EventoRetorno;
  std::string texto = "Versão Layout: " + r.versao + " \r\n" +
                      "Ambiente: " + TipoAmbienteParaCodigo(r.tpAmb) + " \r\n" +
                      "Versão Aplicativo: " + r.verAplic + " \r\n" +
                      "Status Código: " + std::to_string(r.cStat) + " \r\n" +
                      "Status Descrição: " + r.xMotivo + " \r\n";
  if (r.retEvento.Count() > 0) {
    // Only the first answer's registration time is logged; a zero time prints as empty.
    const TDateTime dh = r.retEvento[0].RetInfEvento.dhRegEvento;
    texto += "Recebimento: " + (dh == 0 ? std::string() : FormatDateTimeBr(dh)) + " \r\n";
  }
  return texto;
}

}  // namespace orv
