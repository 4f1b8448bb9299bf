// nfe/services/query/nfe_consulta.cpp
#include "nfe/services/query/nfe_consulta.h"

#include "dfe/configuration/web_services_conf.h"
#include "dfe/integrator/orv_integrador.h"
#include "foundation/dfe/access_key.h"
#include "foundation/util/date_text.h"
#include "foundation/util/fast_replace.h"
#include "foundation/util/files.h"
#include "foundation/util/text_splitting.h"
#include "foundation/util/text_utils.h"
#include "foundation/util/uf_codes.h"
#include "foundation/util/xml_html_text.h"
#include "nfe/document/nfe_exception.h"
#include "nfe/document/notes/notas_fiscais.h"
#include "nfe/services/authorisation/note_protocol.h"
#include "nfe/services/component/orv_nfe.h"
#include "nfe/services/webservice/integrator_parameters.h"
#include "nfe/services/webservice/service_lookup.h"

namespace orv {

// The notes are held by reference, so they must outlive this object; the qualified call runs this
// class's Limpar.
TNFeConsulta::TNFeConsulta(TOrvNFe* AOwner, TNotasFiscais& ANotas)
    : TNFeWebService(AOwner), FNotas(ANotas) {
  TNFeConsulta::Limpar();
}

// Setting the same text again returns before any check; otherwise the key is validated on its
// digits only, and an invalid key throws and leaves the previous key in place.
void TNFeConsulta::SetNFeChave(const std::string& Valor) {
  if (Valor == FNFeChave) return;
  const std::string digitos = OnlyNumber(Valor);
  if (!ChaveAcessoValida(digitos))
    throw EOrvNFeException("Chave \"" + Valor + "\" inválida.");
  FNFeChave = digitos;
}

// Resets every answer field, so that nothing from a previous query survives into the next one.
void TNFeConsulta::Limpar() {
  TNFeWebService::Limpar();
  CodigoStatus = 4;
  Layout = LayNfeConsulta;
  ArqEnv = "ped-sit";
  ArqResp = "sit";
  verAplic.clear();
  XMotivo.clear();
  Protocolo.clear();
  versao.clear();
  RetNFeDFe.clear();
  cStat = 0;
  DhRecbto = 0;
  // Without configurations, TpAmb and cUF keep the values the base Limpar left.
  if (ConfiguracoesNFe()) {
    TpAmb = ConfiguracoesNFe()->WebServices().Ambiente;
    cUF = ConfiguracoesNFe()->WebServices().UFCodigo();
  }
  // New objects, not cleared ones, so any pointer to the previous answer's data stays with that
  // data.
  protNFe = std::make_unique<TProcNFe>();
  protNFeVersao.clear();
  retCancNFe = std::make_unique<TRetCancNFe>();
  procEventoNFe = std::make_unique<TRetEventoNFeCollection>();
}

void TNFeConsulta::DefinirURL() {
  const TConfiguracoesNFe& conf = *ConfiguracoesNFe();
  // The state and the model both come from the key, so the key must be set before this runs; the
  // environment is the first loaded note's, or else the configured one.
  cUF = UFDaChaveAcesso(FNFeChave);
  TpAmb = FNotas.Count() > 0 ? FNotas[0].NFe.ide.tpAmb : conf.WebServices().Ambiente;
  LocalizarServicoDoDocumento(*this, ModeloDaChave(FNFeChave),
                              AutorizadorDoEstado(conf.Geral().FormaEmissao, cUF), TpAmb,
                              LayNfeConsulta, VersaoDFParaNumero(conf.Geral().VersaoDF));
}

void TNFeConsulta::DefinirServicoEAction() {
  const TConfiguracoesNFe& conf = *ConfiguracoesNFe();
  const TGeralConfNFe& geral = conf.Geral();
  // For layout 4.00, values preset by the caller are kept; for other layouts both are always
  // overwritten.
  if (geral.VersaoDF == ve400) {
    if (Servico.empty()) Servico = EnderecoWsdl() + "NFeConsultaProtocolo4";
    if (SoapAction.empty()) SoapAction = Servico + "/nfeConsultaNF";
    return;
  }
  // The service name is NfeConsulta only for UF code 29 with model NFe, layout 3.10 and normal
  // emission; otherwise it is NfeConsulta2.
  const bool bahia = conf.WebServices().UFCodigo() == 29 && geral.ModeloDF() == moNFe &&
                     geral.VersaoDF == ve310 && geral.FormaEmissao == teNormal;
  Servico = EnderecoWsdl() + (bahia ? "NfeConsulta" : "NfeConsulta2");
  SoapAction = Servico;
}

void TNFeConsulta::DefinirDadosMsg() {
  TConsSitNFe pedido;
  pedido.tpAmb = TpAmb;
  pedido.chNFe = FNFeChave;
  pedido.Versao = VersaoServico;
  // The request carries the environment and key already held here, in the service's version.
  DadosMsg = pedido.MontarXml(OrvNFe()->NameSpaceDFe());
}

void TNFeConsulta::MontarParametrosIntegrador() {
  TNFeWebService::MontarParametrosIntegrador();
  DefinirMetodoIntegrador(*this, "NfeConsulta2Soap12");
}

std::string TNFeConsulta::CabecalhoUFSoap() { return "<cUF>" + std::to_string(cUF) + "</cUF>"; }

std::string TNFeConsulta::PrefixoArquivo() { return Trim(FNFeChave); }

bool TNFeConsulta::TratarResposta() {
  TRetConsSitNFe resposta;
  // Takes the first of these result elements found in the raw answer.
  RetWS = SeparaDadosArray({"NfeConsultaNF2Result", "NfeConsultaNFResult", "nfeResultMsg"},
                           RetornoWS);
  ChecarRespostaVazia();
  resposta.XmlRetorno = RetWS;
  resposta.InterpretarResposta();
  ExigirRespostaLida(resposta.ErroLeitura.empty(), resposta.ErroLeitura);

  versao = resposta.versao;
  TpAmb = resposta.tpAmb;
  verAplic = resposta.verAplic;
  cStat = resposta.cStat;
  XMotivo = resposta.xMotivo;
  cUF = resposta.cUF;
  Msg = XMotivo;
  bool cancelada = false;

  // A cancellation group with a positive cStat marks the note cancelled and supplies the protocol
  // and date.
  if (resposta.retCancNFe.cStat > 0) {
    *retCancNFe = resposta.retCancNFe;
    cancelada = true;
    Protocolo = resposta.retCancNFe.nProt;
    DhRecbto = resposta.retCancNFe.dhRecbto;
    Msg = resposta.xMotivo;
  }

  const TProcDFe& prot = resposta.protNFe;
  // The authorisation protocol is copied even when the answer has none, so protNFe is always
  // replaced.
  CopiarProtocolo(prot, *protNFe);
  protNFeVersao = versao;

  if (resposta.procEventoNFe->Count() > 0) {
    // The answer's readers go with this call; the list keeps them.
    procEventoNFe = std::move(resposta.procEventoNFe);
    resposta.procEventoNFe = std::make_unique<TRetEventoNFeCollection>();
    // Events of type 110111 or 110112 mark the note cancelled; the last such event read supplies
    // Protocolo, DhRecbto and Msg, overriding any cancellation group.
    for (int32_t i = 0; i < procEventoNFe->Count(); ++i) {
      const TRetEventoNFe& evento = (*procEventoNFe)[i].RetEventoNFe;
      for (int32_t j = 0; j < evento.retEvento.Count(); ++j) {
        const TRetInfEvento& ret = evento.retEvento[j].RetInfEvento;
        const std::string codigo = TipoEventoDFeParaCodigo(ret.tpEvento);
        if (codigo != "110111" && codigo != "110112") continue;
        cancelada = true;
        Protocolo = ret.nProt;
        DhRecbto = ret.dhRegEvento;
        Msg = ret.xMotivo;
      }
    }
  }

  // The authorisation protocol is used only when nothing marked the note cancelled and it carries
  // a number.
  if (!cancelada && !prot.nProt.empty()) {
    Protocolo = prot.nProt;
    DhRecbto = prot.dhRecbto;
    Msg = prot.xMotivo;
  }

  if (!OrvNFe()) return true;
  // Without the component, the result is true; otherwise a cStat that shows neither processing nor
  // cancellation yields false, before any note or file is touched.
  if (!TDonoNotasFiscais::CStatIndicaProcessamento(cStat) &&
      !TOrvNFe::CStatIndicaCancelamento(cStat))
    return false;

  const TConfiguracoesNFe& conf = *ConfiguracoesNFe();
  // Events are saved only when extraction and saving are both on and the answer holds a
  // procEventoNFe.
  const bool salvarEventos = ExtrairEventos && conf.Arquivos().Salvar &&
                             !SeparaDados(RetWS, "procEventoNFe").empty();
  if (FNotas.Count() == 0) {
    if (salvarEventos) GravarEventos(RetWS);
    return true;
  }
  // Only the first loaded note whose key digits equal the queried key is updated.
  for (int32_t i = 0; i < FNotas.Count(); ++i) {
    if (FNotas[i].ChaveSomenteDigitos() != FNFeChave) continue;
    AtualizarNota(FNotas[i], resposta);
    break;
  }
  return true;
}

void TNFeConsulta::AtualizarNota(NotaFiscal& Nota, const TRetConsSitNFe& Resposta) {
  const TConfiguracoesNFe& conf = *ConfiguracoesNFe();
  const bool atualizarCancelado = conf.Geral().AtualizarXMLCancelado;
  const bool cancelamento = TOrvNFe::CStatIndicaCancelamento(cStat);
  // For example, a cancellation answer with a protocol, while updating cancelled notes is off,
  // first turns updating off; a processing cStat in protNFe turns it back on, and the else-if
  // branch then rebuilds nfeProc.
  bool atualizar = !Resposta.XMLprotNFe.empty();
  if (cancelamento && !atualizarCancelado) atualizar = false;
  if (!atualizar && TDonoNotasFiscais::CStatIndicaProcessamento(Resposta.protNFe.cStat))
    atualizar = true;

  if (conf.Geral().ValidarDigest) ConferirDigestValue(Nota, Resposta.protNFe.digVal, false);

  TProcNFe& proc = Nota.NFe.procNFe;
  // cStat is stored even when nothing else is updated.
  proc.cStat = cStat;
  // A cancelled note takes the answer's header fields and the protocol and date chosen in
  // TratarResposta, then regenerates its XML.
  if (atualizar && cancelamento && atualizarCancelado) {
    proc.tpAmb = Resposta.tpAmb;
    proc.verAplic = Resposta.verAplic;
    proc.chNFe = Resposta.chNFe;
    proc.dhRecbto = DhRecbto;
    proc.nProt = Protocolo;
    proc.digVal = Resposta.protNFe.digVal;
    proc.xMotivo = Resposta.xMotivo;
    Nota.RegerarXml();
  } else if (atualizar) {
    CopiarProtocolo(Resposta.protNFe, proc);
    // Single quotes become double quotes before the protocol is joined to the note; the answer's
    // version is used, or the service's version when the answer has none.
    const std::string protocolo = FastStringReplace(Resposta.XMLprotNFe, "'", "\"", {rfReplaceAll});
    Nota.AtribuirXmlOriginal(MontarNFeProc(*this, Nota.XmlOriginal, protocolo,
                                           versao.empty() ? VersaoServico : versao));
  }

  // Built before the early return, so RetNFeDFe is set even when nothing is saved.
  RetNFeDFe = MontarRetNFeDFe(Nota);
  if (!conf.Arquivos().Salvar || !atualizar) return;

  const TNFe& nfe = Nota.NFe;
  TArquivosConfNFe& arquivos = ConfiguracoesNFe()->Arquivos();
  // The folder follows the emission date when EmissaoPathNFe is set, otherwise the current time.
  const std::string pasta = PathWithDelim(arquivos.CaminhoNFe(
      arquivos.EmissaoPathNFe ? nfe.ide.dhEmi : Now(), nfe.emit.CNPJCPF, nfe.emit.IE, nfe.ide.mod));
  if (!RetNFeDFe.empty()) OrvNFe()->SalvarArquivoXml(FNFeChave + "-NFeDFe.xml", RetNFeDFe, pasta);
  GravarNotaProcessada(*this, Nota);
  if (ExtrairEventos) GravarEventos(RetWS);
}

std::string TNFeConsulta::MontarRetNFeDFe(const NotaFiscal& Nota) const {
  // Empty when the answer has no procEventoNFe.
  if (SeparaDados(RetWS, "procEventoNFe").empty()) return "";
  const size_t inicio = RetWS.find("<procEventoNFe");
  const size_t fim = RetWS.find("</retConsSitNFe");
  const std::string eventos =
      inicio == std::string::npos ? "" : RetWS.substr(inicio, fim == std::string::npos ? fim : fim - inicio);
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><NFeDFe><procNFe versao=\"" + versao + "\">" +
         SeparaDados(Nota.XmlOriginal, "nfeProc") + "</procNFe><procEventoNFe versao=\"" +
         versao + "\">" + eventos + "</procEventoNFe></NFeDFe>";
}

void TNFeConsulta::GravarEventos(const std::string& Texto) {
  TArquivosConfNFe& arquivos = ConfiguracoesNFe()->Arquivos();
  size_t posicao = 0;
  for (;;) {
    const size_t inicio = Texto.find("<procEventoNFe", posicao);
    if (inicio == std::string::npos) break;
    const size_t fim = Texto.find("</procEventoNFe>", inicio);
    if (fim == std::string::npos) break;
    // 16 is the length of "</procEventoNFe>", so the search resumes after this event.
    posicao = fim + 16;
    const std::string peca = Texto.substr(inicio, posicao - inicio);
    // Each event is rewrapped with the answer's version and the NF-e namespace, keeping only its
    // inner content.
    const std::string documento = "<procEventoNFe versao=\"" + versao + "\" xmlns=\"" +
                                  OrvNFe()->NameSpaceDFe() + "\">" +
                                  SeparaDados(peca, "procEventoNFe") + "</procEventoNFe>";
    const size_t id = documento.find("Id=");
    // Skips six characters after "Id=" and keeps the digits among the next 52; an event without an
    // Id is named from the current date and time.
    const std::string nome = id == std::string::npos
                                 ? DTtoS(Now())
                                 : OnlyNumber(documento.substr(id + 6, 52));
    bool ok = false;
    const TTipoEventoDFe tipo =
        CodigoParaTipoEventoNFe(ok, RetornarConteudoEntre(documento, "<tpEvento>", "</tpEvento>"));
    // The first CNPJ in the event picks the folder, together with the event type.
    const std::string cnpj = OnlyNumber(RetornarConteudoEntre(documento, "<CNPJ>", "</CNPJ>"));
    const std::string pasta = PathWithDelim(arquivos.CaminhoEvento(tipo, cnpj, "", Now()));
    OrvNFe()->SalvarArquivoXml(nome + "-procEventoNFe.xml", documento, pasta);
  }
}

std::string TNFeConsulta::TextoLogRetorno() {
  // A zero receipt time prints as empty.
  return "Versão Layout: " + versao + " \r\n" + "Identificador: " + FNFeChave + " \r\n" +
         "Ambiente: " + TipoAmbienteParaCodigo(TpAmb) + " \r\n" +
         "Versão Aplicativo: " + verAplic + " \r\n" +
         "Status Código: " + std::to_string(cStat) + " \r\n" +
         "Status Descrição: " + XMotivo + " \r\n" + "UF: " + CodigoUFparaUF(cUF) + " \r\n" +
         "Chave Acesso: " + FNFeChave + " \r\n" +
         "Recebimento: " + (DhRecbto == 0 ? "" : FormatDateTimeBr(DhRecbto)) + " \r\n" +
         "Protocolo: " + Protocolo + " \r\n" + "Digest Value: " + protNFe->digVal + " \r\n";
}

}  // namespace orv
