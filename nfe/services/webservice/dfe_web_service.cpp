// nfe/services/webservice/dfe_web_service.cpp
#include "nfe/services/webservice/dfe_web_service.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "dfe/configuration/certificados_conf.h"
#include "dfe/configuration/configuracoes.h"
#include "dfe/configuration/geral_conf.h"
#include "dfe/configuration/web_services_conf.h"
#include "dfe/dfe_component.h"
#include "dfe/integrator/orv_integrador.h"
#include "foundation/dfe/base64.h"
#include "foundation/util/date_text.h"
#include "foundation/util/text_utils.h"
#include "foundation/util/time_zone.h"
#include "foundation/util/xml_html_text.h"
#include "foundation/xml/xml_generator.h"
#include "foundation/xml/xml_writer.h"
#include "nfe/services/webservice/integrator_parameters.h"

namespace orv {

namespace {

// Only the text is lowercased, so trecho must be given in lowercase: "<signature" matches
// "<Signature" but "<Signature" would match nothing.
bool Contem(const std::string& texto, const std::string& trecho) {
  return LowerCase(texto).find(trecho) != std::string::npos;
}

}  // namespace

TDFeWebService::TDFeWebService(TOrvDFe* AOwner) : FComponenteDFe(AOwner) {
  // Without an owner FConfiguracoes stays null, and the methods that read configuration need an
  // owner.
  if (AOwner) FConfiguracoes = &AOwner->Configuracoes();
  PrefixoSoap = "soap12";
  ElementoCabecalho = "nfeCabecMsg";
  ElementoCorpo = "nfeDadosMsg";
  AtributosEnvelope =
      "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
      "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
      "xmlns:soap12=\"http://www.w3.org/2003/05/soap-envelope\"";
  ValidarStatusHttp = true;
  // Qualified call: the constructor runs this class's reset only.
  TDFeWebService::Limpar();
}

std::string TDFeWebService::NomeClasse() const {
  // Uses the dynamic type, so a subclass reports its own name. When demangling fails, the raw type
  // name is used, and unique_ptr frees the demangled buffer with free.
  const char* nome = typeid(*this).name();
  int estado = 0;
  std::unique_ptr<char, void (*)(void*)> legivel(abi::__cxa_demangle(nome, nullptr, nullptr, &estado),
                                                 std::free);
  std::string texto = estado == 0 && legivel ? legivel.get() : nome;
  // Without the namespace: the class's own name.
  const size_t fim = texto.rfind("::");
  // For example, "orv::TNFeInutilizacao" becomes "TNFeInutilizacao".
  return fim == std::string::npos ? texto : texto.substr(fim + 2);
}

void TDFeWebService::NaoImplementado(const std::string& Operacao) {
  LevantarErro(Operacao + " não implementado para: " + NomeClasse());
}

bool TDFeWebService::TemIntegrador() const {
  return FComponenteDFe && FComponenteDFe->Integrador();
}

void TDFeWebService::Limpar() {
  // Clears only the message and the answers. URL, Servico and SoapAction are set again by
  // PrepararServico.
  DadosMsg.clear();
  RetornoWS.clear();
  RetWS.clear();
  Msg.clear();
  if (TemIntegrador()) FComponenteDFe->Integrador()->ReiniciarComando();
}

void TDFeWebService::AplicarOpcoesGerador(TGeradorOpcoes& Opcoes) {
  const TGeralConf& geral = FConfiguracoes->Geral();
  Opcoes.FormatoAlerta = geral.FormatoAlerta();
  Opcoes.RetirarAcentos = geral.RetirarAcentos;
  Opcoes.RetirarEspacos = geral.RetirarEspacos;
  Opcoes.IdentarXML = geral.IdentarXML;
  Opcoes.QuebraLinha = FConfiguracoes->WebServices().QuebradeLinha;
  // Besides filling Opcoes, this copies the configured time zone into the shared time-zone
  // settings used by every writer.
  TimeZoneConfCompartilhado().Assign(&FConfiguracoes->WebServices().TimeZoneConf);
}

void TDFeWebService::AplicarOpcoesEscritor(TOrvXmlWriterOptions& Opcoes) {
  const TGeralConf& geral = FConfiguracoes->Geral();
  Opcoes.FormatoAlerta = geral.FormatoAlerta();
  Opcoes.RetirarAcentos = geral.RetirarAcentos;
  Opcoes.RetirarEspacos = geral.RetirarEspacos;
  Opcoes.QuebraLinha = FConfiguracoes->WebServices().QuebradeLinha;
}

void TDFeWebService::RegistrarLog(const std::string& Texto, bool /*Exibir*/) {
  // Exibir is ignored and the handled flag is not read, so every non-empty line only goes to the
  // owner's log event.
  if (Texto.empty() || !FComponenteDFe) return;
  // This layer has no screens: the line goes to the log only.
  bool tratado = false;
  FComponenteDFe->ChamarOnGerarLog(Texto, tratado);
}

void TDFeWebService::LevantarErro(const std::string& Mensagem, const std::exception* E) {
  std::string texto = Mensagem;
  // The cause's text follows the message after a line break. With an owner, the owner's
  // LevantarErro gets the text; without one, an EOrvDFeException is thrown.
  if (E) texto += std::string("\r\n") + E->what();
  if (FComponenteDFe)
    FComponenteDFe->LevantarErro(texto);
  else
    throw EOrvDFeException(texto);
}

// The order matters: Limpar first, then URL, then service and action, each checked before the next
// step.
void TDFeWebService::PrepararServico() {
  Limpar();
  DefinirURL();
  if (URL.empty()) LevantarErro("URL não definida para: " + NomeClasse());
  DefinirServicoEAction();
  if (Servico.empty()) LevantarErro("Servico não definido para: " + NomeClasse());
  if (SoapAction.empty()) LevantarErro("SoapAction não definido para: " + NomeClasse());
  // "*": the service takes no SOAP action.
  if (SoapAction == "*") SoapAction.clear();
}

void TDFeWebService::DefinirServicoEAction() {
  Servico.clear();
  SoapAction.clear();
  // Subclasses must override this and DefinirURL; the base versions only report the missing
  // override.
  NaoImplementado("DefinirServicoEAction");
}

void TDFeWebService::DefinirURL() { NaoImplementado("DefinirURL"); }

void TDFeWebService::DefinirDadosMsg() {
  DadosMsg.clear();
  NaoImplementado("DefinirDadosMsg");
}

void TDFeWebService::MontarParametrosIntegrador() {
  if (!TemIntegrador()) return;
  TOrvIntegrador& integrador = *FComponenteDFe->Integrador();
  // The command is reset before the shared versaoDados and cUF parameters are added; subclasses
  // add their own after calling this.
  integrador.ReiniciarComando();
  DefinirParametroIntegrador(integrador, "versaoDados", VersaoServico);
  DefinirParametroIntegrador(integrador, "cUF",
                             std::to_string(FConfiguracoes->WebServices().UFCodigo()));
}

void TDFeWebService::MontarEnvelopeSoap() {
  const std::string& p = PrefixoSoap;
  const std::string xmlns = " xmlns=\"" + Servico + "\"";
  std::string envelope = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
  envelope += "<" + p + ":Envelope " + AtributosEnvelope + ">";
  // Both the header and body elements get xmlns set to Servico. With the defaults this gives
  // <soap12:Header><nfeCabecMsg xmlns="..."> and <soap12:Body><nfeDadosMsg xmlns="...">. DadosMsg
  // is inserted as it is, without escaping.
  if (!ElementoCabecalho.empty())
    envelope += "<" + p + ":Header><" + ElementoCabecalho + xmlns + ">" + MontarDadosCabecalho() +
                "</" + ElementoCabecalho + "></" + p + ":Header>";
  envelope += "<" + p + ":Body><" + ElementoCorpo + xmlns + ">" + DadosMsg + "</" +
              ElementoCorpo + "></" + p + ":Body>";
  envelope += "</" + p + ":Envelope>";
  EnvelopeSoap = envelope;
}

void TDFeWebService::GravarArquivos(const std::string& Sufixo, const std::string& Mensagem,
                                    const std::string& Envelope, bool MensagemAssinada) {
  const std::string prefixo = PrefixoArquivo();
  // Two separate switches: the general one saves the message as prefix-suffix.xml, and the
  // web-service one saves the envelope as prefix-suffix-soap.xml.
  if (FConfiguracoes->Geral().Salvar)
    FComponenteDFe->SalvarArquivoXml(prefixo + "-" + Sufixo + ".xml", TextoParaArquivo(Mensagem),
                                     "", MensagemAssinada);
  if (FConfiguracoes->WebServices().Salvar)
    FComponenteDFe->SalvarArquivoXml(prefixo + "-" + Sufixo + "-soap.xml",
                                     TextoParaArquivo(Envelope), "", MensagemAssinada);
}

void TDFeWebService::GravarArquivoEnvio() {
  if (ArqEnv.empty()) return;
  // The message counts as signed when it holds "<signature" in any letter case.
  GravarArquivos(ArqEnv, DadosMsg, EnvelopeSoap, Contem(DadosMsg, "<signature"));
}

void TDFeWebService::GravarArquivoResposta() {
  if (ArqResp.empty()) return;
  // The answer is always saved with the signed flag set.
  GravarArquivos(ArqResp, RetWS, RetornoWS, true);
}

bool TDFeWebService::TratarResposta() {
  NaoImplementado("TratarResposta");
  return false;
}

void TDFeWebService::ChecarRespostaVazia() {
  if (!RetWS.empty()) return;
  std::string texto = "Erro ao obter resposta do webservice.";
  if (!RetornoWS.empty()) texto += "\r\n" + RetornoWS;
  throw EOrvDFeException(texto);
}

std::string TDFeWebService::EnderecoWsdl() { return FComponenteDFe->NameSpaceDFe() + "/wsdl/"; }

void TDFeWebService::AssinarMensagem(const std::string& Mensagem, const std::string& docElement,
                                     const std::string& infElement) {
  DadosMsg = FComponenteDFe->Seguranca().AssinarXml(Mensagem, docElement, infElement);
}

std::string TDFeWebService::MontarDadosCabecalho() {
  // The base GerarVersaoDadosSoap reports a missing override, so any service that keeps a SOAP
  // header must supply it.
  return CabecalhoUFSoap() + GerarVersaoDadosSoap();
}

std::string TDFeWebService::GerarVersaoDadosSoap() {
  NaoImplementado("GerarVersaoDadosSoap");
  return "";
}

std::string TDFeWebService::CabecalhoUFSoap() {
  return "<cUF>" + std::to_string(FConfiguracoes->WebServices().UFCodigo()) + "</cUF>";
}

// By default, file names start with the current date and time as text.
std::string TDFeWebService::PrefixoArquivo() { return DTtoS(Now()); }

void TDFeWebService::TentarTransmissao(int32_t& CodigoHttp, int32_t& CodigoInterno) {
  TOrvDFe& dfe = *FComponenteDFe;
  // There are three paths, tried in order: the OnTransmit hook, the fiscal integrator, and the
  // HTTPS transport. A non-zero internal code from the hook throws.
  if (dfe.OnTransmit) {
    dfe.OnTransmit(EnvelopeSoap, URL, SoapAction, TipoMime, RetornoWS, CodigoHttp, CodigoInterno);
    if (CodigoInterno != 0) throw EOrvDFeException("Erro ao Transmitir");
    return;
  }
  if (TOrvIntegrador* integrador = dfe.Integrador()) {
    DefinirParametroIntegrador(*integrador, "dados", CodificarBase64(EnvelopeSoap));
    integrador->Enviar();
    const TStringList& campos = integrador->RespostaCampos;
    // The answer must have at least seven fields, with the envelope in field 6, which is decoded
    // when it looks like Base64. With three to six fields, field 2 becomes the error message.
    if (campos.Count() < 7)
      throw EOrvDFeException(campos.Count() >= 3 ? campos[2] : "Resposta do Integrador inválida");
    const std::string& resposta = campos[6];
    RetornoWS = TextoEhBase64(resposta) ? DecodificarBase64(resposta) : resposta;
    return;
  }
  TDFeSSL& ssl = dfe.Seguranca();
  try {
    RetornoWS = ssl.EnviarRequisicao(EnvelopeSoap, URL, SoapAction, TipoMime,
                                     CabecalhoAutorizacao, ValidarStatusHttp);
  } catch (...) {
    // The codes are copied out before rethrowing, so OnTransmitError sees the HTTP and internal
    // codes of the failed attempt.
    CodigoHttp = ssl.CodigoRespostaHttp();
    CodigoInterno = ssl.CodigoErroInterno();
    throw;
  }
  CodigoHttp = ssl.CodigoRespostaHttp();
  CodigoInterno = ssl.CodigoErroInterno();
}

void TDFeWebService::TransmitirEnvelope() {
  RetWS.clear();
  RetornoWS.clear();

  const TCertificadosConf& certificados = FConfiguracoes->Certificados();
  const bool temCertificado = !certificados.NumeroSerie().empty() ||
                              !certificados.DadosPFX().empty() ||
                              !certificados.ArquivoPFX().empty();
  // Expiry is checked only when a certificate is configured and VerificarValidade is on.
  if (temCertificado && certificados.VerificarValidade) {
    const TDateTime vencimento = FComponenteDFe->Seguranca().DataVencimentoCertificado();
    if (vencimento < Now())
      throw EOrvDFeException("Data de Validade do Certificado já expirou: " +
                             FormatDateBr(vencimento));
  }

  // Conversion to UTF-8 applies only to an XML or unset MIME type and a non-empty envelope. An
  // envelope containing a signature is left unchanged.
  if ((TipoMime.empty() || Contem(TipoMime, "xml")) && !EnvelopeSoap.empty() &&
      !Contem(EnvelopeSoap, "<signature"))
    EnvelopeSoap = ConverteXMLtoUTF8(EnvelopeSoap);

  // As many attempts as OnTransmitError asks for.
  while (true) {
    // The codes and answers are reset on each attempt, so a retry never sees the previous
    // failure's values.
    int32_t codigoHttp = 0, codigoInterno = 0;
    RetWS.clear();
    RetornoWS.clear();
    try {
      TentarTransmissao(codigoHttp, codigoInterno);
      return;
    } catch (const std::exception&) {
      if (!FComponenteDFe->OnTransmitError) throw;
      bool retentar = false, tratado = false;
      FComponenteDFe->OnTransmitError(codigoHttp, codigoInterno, URL, EnvelopeSoap, SoapAction,
                                      retentar, tratado);
      if (retentar) continue;
      if (!tratado) throw;
      // A handled failure returns normally with an empty answer, so the caller goes on to read an
      // empty RetornoWS.
      RetornoWS.clear();
      return;
    }
  }
}

bool TDFeWebService::ExecutarChamada() {
  RegistrarLog("Inicio " + NomeClasse());
  // PrepararServico is outside the try, so if it fails, EncerrarServico is not called.
  PrepararServico();
  bool resultado = false;
  try {
    DefinirDadosMsg();
    if (TemIntegrador()) MontarParametrosIntegrador();
    MontarEnvelopeSoap();
    GravarArquivoEnvio();
    try {
      TransmitirEnvelope();
      try {
        // If reading the answer fails, the log line and the saved answer are still written before
        // the failure goes on to the outer handler.
        resultado = TratarResposta();
      } catch (...) {
        RegistrarLog(TextoLogRetorno(), true);
        GravarArquivoResposta();
        throw;
      }
      RegistrarLog(TextoLogRetorno(), true);
      GravarArquivoResposta();
    } catch (const std::exception& E) {
      resultado = false;
      // A failure from sending or reading is passed to LevantarErro with the service's own text in
      // front. If that call returns, the result stays false.
      LevantarErro(TextoErroServico(E), &E);
    }
  } catch (...) {
    // EncerrarServico runs on both the failure path and the success path once PrepararServico has
    // succeeded.
    EncerrarServico();
    throw;
  }
  EncerrarServico();
  return resultado;
}

}  // namespace orv
