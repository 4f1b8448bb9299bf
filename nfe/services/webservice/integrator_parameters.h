// nfe/services/webservice/integrator_parameters.h - the fiscal integrator's
// "name=value" parameters set by name.
#pragma once
#include <string>

#include "dfe/integrator/orv_integrador.h"

namespace orv {

// Replaces the line of that name, or adds one.
inline void DefinirParametroIntegrador(TOrvIntegrador& Integrador, const std::string& Nome,
                                       const std::string& Valor) {
  for (std::string& linha : Integrador.Parametros.Strings)
    if (linha.rfind(Nome + "=", 0) == 0) {
      linha = Nome + "=" + Valor;
      return;
    }
  Integrador.Parametros.Add(Nome + "=" + Valor);
}

}  // namespace orv
