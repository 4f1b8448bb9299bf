// nfe/services/webservice/service_lookup.cpp
#include "nfe/services/webservice/service_lookup.h"

#include "dfe/configuration/web_services_conf.h"
#include "foundation/util/uf_codes.h"
#include "nfe/services/component/orv_nfe.h"
#include "nfe/services/webservice/integrator_parameters.h"
#include "nfe/services/webservice/nfe_web_service.h"

namespace orv {

// SVC-AN and SVC-RS contingency take the place of the state; any other emission form gives the
// state of cUF.
std::string AutorizadorDoEstado(TpcnTipoEmissao FormaEmissao, int32_t cUF) {
  if (FormaEmissao == teSVCAN) return "SVC-AN";
  if (FormaEmissao == teSVCRS) return "SVC-RS";
  return CodigoUFparaUF(cUF);
}

void LocalizarServicoDoDocumento(TNFeWebService& Servico, TpcnModeloDF Modelo,
                                 const std::string& Autorizador, TpcnTipoAmbiente Ambiente,
                                 TLayOut Layout, double Versao) {
  // Cleared first, so a look-up that finds nothing leaves no URL or version from an earlier call.
  Servico.VersaoServico.clear();
  Servico.URL.clear();
  // The model, authoriser and environment are passed explicitly here, rather than taken from the
  // configuration as in DefinirURL.
  Servico.OrvNFe()->LocalizarServico(ModeloDFParaSigla(Modelo), Autorizador, Ambiente,
                                     LayOutParaServico(Layout), Versao, Servico.URL,
                                     Servico.Servico, Servico.SoapAction);
  Servico.VersaoServico = Servico.OrvNFe()->FormatarVersao(Versao);
}

void DefinirMetodoIntegrador(TNFeWebService& Servico, const std::string& Metodo) {
  TOrvIntegrador* integrador = Servico.OrvNFe()->Integrador();
  // Without a linked integrator nothing is set, and the call is left as plain SOAP.
  if (!integrador) return;
  const TConfiguracoesNFe& conf = *Servico.ConfiguracoesNFe();
  DefinirParametroIntegrador(*integrador, "versaoDados", VersaoDFParaCodigo(conf.Geral().VersaoDF));
  // Environment code 2 is the flag for the method's homologation form.
  integrador->DefinirNomeMetodo(Metodo, conf.WebServices().AmbienteCodigo() == 2);
}

}  // namespace orv
