// nfe/services/webservice/service_lookup.h - the look-up of a service for a
// document of its own model and state (the services that do not follow the
// configured state): the authoriser, then the address, namespace, action
// and version found.
#pragma once
#include <cstdint>
#include <string>

#include "foundation/conversions/general_enums.h"
#include "foundation/conversions/nfe_layouts.h"

namespace orv {

class TNFeWebService;

// The state's two letters, or the virtual authoriser in SVC contingency.
std::string AutorizadorDoEstado(TpcnTipoEmissao FormaEmissao, int32_t cUF);

// Fills URL, Servico, SoapAction and VersaoServico ("0.00") of the service.
void LocalizarServicoDoDocumento(TNFeWebService& Servico, TpcnModeloDF Modelo,
                                 const std::string& Autorizador, TpcnTipoAmbiente Ambiente,
                                 TLayOut Layout, double Versao);

// With a fiscal integrator linked: "versaoDados" = the configured layout
// version and the method's name (its homologation form in homologation).
void DefinirMetodoIntegrador(TNFeWebService& Servico, const std::string& Metodo);

}  // namespace orv
