// nfe/services/register/consulta_cadastro.cpp
#include "nfe/services/register/consulta_cadastro.h"

#include "dfe/configuration/web_services_conf.h"
#include "dfe/integrator/orv_integrador.h"
#include "foundation/util/date_text.h"
#include "foundation/util/text_utils.h"
#include "foundation/util/uf_codes.h"
#include "foundation/util/xml_html_text.h"
#include "nfe/services/component/orv_nfe.h"
#include "nfe/services/webservice/integrator_parameters.h"

namespace orv {

// The qualified call runs this class's Limpar, which first runs the base's.
TNFeConsultaCadastro::TNFeConsultaCadastro(TOrvNFe* AOwner) : TNFeWebService(AOwner) {
  TNFeConsultaCadastro::Limpar();
}

// Resets the answer fields but never UF, IE, CNPJ or CPF. cUF is set only when a configuration
// exists. The reader is replaced, so a reference taken earlier from RetConsCad() no longer points
// at the live one.
void TNFeConsultaCadastro::Limpar() {
  TNFeWebService::Limpar();
  CodigoStatus = 8;
  Layout = LayNfeCadastro;
  ArqEnv = "ped-cad";
  ArqResp = "cad";
  versao.clear();
  verAplic.clear();
  xMotivo.clear();
  cStat = 0;
  dhCons = 0;
  if (ConfiguracoesNFe()) cUF = ConfiguracoesNFe()->WebServices().UFCodigo();
  FRetConsCad = std::make_unique<TRetConsCad>();
}

// The UF comparison ignores letter case, so "mt" also counts.
bool TNFeConsultaCadastro::CorpoMatoGrosso() const {
  return ConfiguracoesNFe()->Geral().VersaoDF >= ve400 && UpperCase(UF) == "MT";
}

void TNFeConsultaCadastro::PrepararServico() {
  TNFeWebService::PrepararServico();
  // The body element is saved here so that EncerrarServico can put it back; the two calls must
  // come in pairs, or the Mato Grosso element stays for later services.
  FElementoCorpoAnterior = ElementoCorpo;
  if (CorpoMatoGrosso()) ElementoCorpo = "consultaCadastro";
}

void TNFeConsultaCadastro::EncerrarServico() {
  TNFeWebService::EncerrarServico();
  ElementoCorpo = FElementoCorpoAnterior;
}

void TNFeConsultaCadastro::DefinirURL() {
  URL.clear();
  VersaoServico.clear();
  const TConfiguracoesNFe& conf = *ConfiguracoesNFe();
  // An empty UF is filled from the configuration and stays filled afterwards.
  if (UF.empty()) UF = conf.WebServices().UF();
  double versao = VersaoDFParaNumero(conf.Geral().VersaoDF);
  // LocalizarServico fills URL, Servico and SoapAction for the register layout at the configured
  // version; VersaoServico is then that version, formatted.
  OrvNFe()->LocalizarServico(OrvNFe()->NomeModeloDFe(), UF, conf.WebServices().Ambiente,
                             LayOutParaServico(LayNfeCadastro), versao, URL, Servico,
                             SoapAction);
  VersaoServico = OrvNFe()->FormatarVersao(versao);
}

void TNFeConsultaCadastro::DefinirServicoEAction() {
  // Before layout 4.00, both values are always overwritten. From 4.00 on, only empty ones are
  // filled, so values the lookup in DefinirURL already set are kept.
  if (ConfiguracoesNFe()->Geral().VersaoDF < ve400) {
    Servico = EnderecoWsdl() + "CadConsultaCadastro2";
    SoapAction = Servico;
    return;
  }
  if (Servico.empty()) Servico = EnderecoWsdl() + "CadConsultaCadastro4";
  if (SoapAction.empty()) SoapAction = Servico + "/consultaCadastro";
}

void TNFeConsultaCadastro::DefinirDadosMsg() {
  TConsCad pedido;
  pedido.UF = UF;
  pedido.IE = IE;
  pedido.CNPJ = CNPJ;
  pedido.CPF = CPF;
  pedido.Versao = VersaoServico;
  DadosMsg = pedido.MontarXml();
  // For Mato Grosso, the message is wrapped in nfeDadosMsg, to match the body element set in
  // PrepararServico.
  if (CorpoMatoGrosso()) DadosMsg = "<nfeDadosMsg>" + DadosMsg + "</nfeDadosMsg>";
}

void TNFeConsultaCadastro::MontarParametrosIntegrador() {
  TNFeWebService::MontarParametrosIntegrador();
  TOrvIntegrador* integrador = OrvNFe()->Integrador();
  if (!integrador) return;
  // The layout version code is sent as versaoDados; the method name is set with a flag that is
  // true only when the environment code is 2.
  DefinirParametroIntegrador(*integrador, "versaoDados",
                             VersaoDFParaCodigo(ConfiguracoesNFe()->Geral().VersaoDF));
  integrador->DefinirNomeMetodo("CadConsultaCadastro2Soap12",
                                ConfiguracoesNFe()->WebServices().AmbienteCodigo() == 2);
}

bool TNFeConsultaCadastro::TratarResposta() {
  RetWS = SeparaDadosArray({"consultaCadastroResult", "consultaCadastro2Result",
                            "nfeResultMsg", "consultaCadastro4Result"},
                           RetornoWS);
  // The body is taken from whichever of the four result elements the answer uses.
  ChecarRespostaVazia();

  TRetConsCad& resposta = *FRetConsCad;
  resposta.XmlRetorno = RetWS;
  // ExigirRespostaLida gets both the reader's result and its reason, so an unreadable answer does
  // not go on to the field copies below.
  ExigirRespostaLida(resposta.InterpretarResposta(), resposta.ErroLeitura);
  versao = resposta.versao;
  verAplic = resposta.verAplic;
  cStat = resposta.cStat;
  xMotivo = resposta.xMotivo;
  dhCons = resposta.dhCons;
  cUF = resposta.cUF;
  Msg = xMotivo;
  // Only statuses 111 and 112 count as success; any other status returns false, with xMotivo in
  // Msg.
  return cStat == 111 || cStat == 112;
}

// The log is built from the reader's fields, which TratarResposta has copied into this object.
std::string TNFeConsultaCadastro::TextoLogRetorno() {
  const TRetConsCad& r = *FRetConsCad;
  return "Versão Layout: " + r.versao + " \r\n" +
         "Versão Aplicativo: " + r.verAplic + " \r\n" +
         "Status Código: " + std::to_string(r.cStat) + " \r\n" +
         "Status Descrição: " + r.xMotivo + " \r\n" +
         "UF: " + CodigoUFparaUF(r.cUF) + " \r\n" +
         "Consulta: " + FormatDateTimeBr(r.dhCons) + " \r\n";
}

std::string TNFeConsultaCadastro::CabecalhoUFSoap() {
  // The cUF header is the code of the consulted UF, uppercased first, not the configured UF.
  return "<cUF>" + std::to_string(CodigoIBGEdaUF(UpperCase(UF))) + "</cUF>";
}

}  // namespace orv
