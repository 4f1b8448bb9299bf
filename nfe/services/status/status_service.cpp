// nfe/services/status/status_service.cpp
#include "nfe/services/status/status_service.h"

#include <cmath>

#include "dfe/configuration/web_services_conf.h"
#include "dfe/integrator/orv_integrador.h"
#include "foundation/util/date_text.h"
#include "foundation/util/time_zone.h"
#include "foundation/util/uf_codes.h"
#include "foundation/util/xml_html_text.h"
#include "nfe/services/component/orv_nfe.h"
#include "nfe/services/messages/cons_stat_serv.h"
#include "nfe/services/webservice/integrator_parameters.h"

namespace orv {

namespace {

// A zero date shows as empty text in the log instead of a formatted zero date.
std::string DataHoraOuVazio(TDateTime valor) { return valor == 0 ? "" : FormatDateTimeBr(valor); }

}  // namespace

TNFeStatusServico::TNFeStatusServico(TOrvNFe* AOwner) : TNFeWebService(AOwner) {
  TNFeStatusServico::Limpar();
}

// CodigoStatus 1 and the ped-sta and sta file names mark this service. Without a configuration,
// tpAmb falls back to homologation and cUF to 0.
void TNFeStatusServico::Limpar() {
  TNFeWebService::Limpar();
  CodigoStatus = 1;
  Layout = LayNfeStatusServico;
  ArqEnv = "ped-sta";
  ArqResp = "sta";
  versao.clear();
  verAplic.clear();
  cStat = 0;
  xMotivo.clear();
  dhRecbto = 0;
  TMed = 0;
  dhRetorno = 0;
  xObs.clear();
  tpAmb = taHomologacao;
  cUF = 0;
  if (ConfiguracoesNFe()) {
    tpAmb = ConfiguracoesNFe()->WebServices().Ambiente;
    cUF = ConfiguracoesNFe()->WebServices().UFCodigo();
  }
}

void TNFeStatusServico::DefinirServicoEAction() {
  const TConfiguracoesNFe& conf = *ConfiguracoesNFe();
  const TGeralConfNFe& geral = conf.Geral();
  // Three cases are handled. At 4.00 only empty values are filled. UF code 29 with NF-e, 3.10 and
  // normal emission uses NfeStatusServico with its own action name. Every other combination uses
  // NfeStatusServico2, with the action equal to the service.
  if (geral.VersaoDF == ve400) {
    if (Servico.empty()) Servico = EnderecoWsdl() + "NFeStatusServico4";
    if (SoapAction.empty()) SoapAction = Servico + "/nfeStatusServicoNF";
  } else if (conf.WebServices().UFCodigo() == 29 && geral.ModeloDF() == moNFe &&
             geral.VersaoDF == ve310 && geral.FormaEmissao == teNormal) {
    Servico = EnderecoWsdl() + "NfeStatusServico";
    SoapAction = Servico + "/NfeStatusServicoNF";
  } else {
    Servico = EnderecoWsdl() + "NfeStatusServico2";
    SoapAction = Servico;
  }
}

void TNFeStatusServico::MontarParametrosIntegrador() {
  TNFeWebService::MontarParametrosIntegrador();
  TOrvIntegrador* integrador = OrvNFe()->Integrador();
  if (!integrador) return;
  DefinirParametroIntegrador(*integrador, "versaoDados",
                             VersaoDFParaCodigo(ConfiguracoesNFe()->Geral().VersaoDF));
  integrador->DefinirNomeMetodo("NfeStatusServico2Soap12",
                                ConfiguracoesNFe()->WebServices().AmbienteCodigo() == 2);
}

void TNFeStatusServico::DefinirDadosMsg() {
  // tpAmb and cUF come from the configuration, not from this object's fields, which hold the last
  // answer.
  TConsStatServ pedido(VersaoServico, "xmlns=\"" + OrvNFe()->NameSpaceDFe() + "\"", "", true);
  pedido.tpAmb = ConfiguracoesNFe()->WebServices().Ambiente;
  pedido.cUF = ConfiguracoesNFe()->WebServices().UFCodigo();
  DadosMsg = pedido.MontarXml();
}

bool TNFeStatusServico::TratarResposta() {
  RetWS = SeparaDadosArray({"nfeStatusServicoNF2Result", "NfeStatusServicoNFResult", "nfeResultMsg"},
                           RetornoWS);
  ChecarRespostaVazia();

  TRetConsStatServ resposta;
  resposta.XmlRetorno = RetWS;
  ExigirRespostaLida(resposta.InterpretarResposta(), resposta.ErroLeitura);
  versao = resposta.versao;
  tpAmb = resposta.tpAmb;
  verAplic = resposta.verAplic;
  cStat = resposta.cStat;
  xMotivo = resposta.xMotivo;
  cUF = resposta.cUF;

  // The SVRS clock ignores the end of daylight saving: an answer an hour or
  // so off, outside daylight saving, is an hour ahead.
  dhRecbto = resposta.dhRecbto;
  // Now() minus dhRecbto is in days, so multiplying by 24 and by 60 gives minutes, truncated. A
  // gap of 1/24 day gives 60; a gap of 0.03 day gives 43.2, which truncates to 43.
  const double minutos = std::trunc(std::fabs(Now() - resposta.dhRecbto) * 24 * 60);
  // The correction needs all three conditions: an SVRS URL, more than 50 minutes of gap, and no
  // daylight saving in the answer's UF on that date. It then takes one hour (1/24 day) off the
  // receipt time.
  if (URL.find(FragmentoHostSVRS) != std::string::npos && minutos > 50 &&
      !DataEmHorarioVeraoUF(CodigoUFparaUF(resposta.cUF), resposta.dhRecbto))
    dhRecbto = resposta.dhRecbto - 1.0 / 24;

  TMed = resposta.tMed;
  dhRetorno = resposta.dhRetorno;
  xObs = resposta.xObs;
  // Msg always joins both texts with a line break, even when xObs is empty.
  Msg = xMotivo + "\r\n" + xObs;

  TWebServicesConf& ws = ConfiguracoesNFe()->WebServices();
  // TMed is in seconds and the wait is in milliseconds: a TMed of 3 gives 3000. The wait is
  // changed only when AjustaAguardaConsultaRet is set.
  if (ws.AjustaAguardaConsultaRet) ws.AguardarConsultaRet = static_cast<uint32_t>(TMed) * 1000;
  // Only status 107 counts as the service being in operation.
  return cStat == 107;
}

std::string TNFeStatusServico::TextoLogRetorno() {
  return "Versão Layout: " + versao + " \r\n" +
         "Ambiente: " + TipoAmbienteParaCodigo(tpAmb) + "\r\n" +
         "Versão Aplicativo: " + verAplic + " \r\n" +
         "Status Código: " + std::to_string(cStat) + "\r\n" +
         "Status Descrição: " + xMotivo + "\r\n" +
         "UF: " + CodigoUFparaUF(cUF) + "\r\n" +
         "Recebimento: " + DataHoraOuVazio(dhRecbto) + "\r\n" +
         "Tempo Médio: " + std::to_string(TMed) + "\r\n" +
         "Retorno: " + DataHoraOuVazio(dhRetorno) + "\r\n" +
         "Observação: " + xObs + "\r\n";
}

// The text is the same whatever exception reached here.
std::string TNFeStatusServico::TextoErroServico(const std::exception&) {
  return "WebService Consulta Status serviço:\r\n- Inativo ou Inoperante tente novamente.";
}

}  // namespace orv
