// nfe/document/rules/business_rules.h - the tax authority's rejection rules,
// checked on a note before it is sent so that a note that would be rejected
// is never transmitted.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "foundation/conversions/general_enums.h"
#include "foundation/util/date_time.h"

namespace orv {

class TNFe;

// What the rules read besides the model: three settings of the component,
// whether the note's key matches its fields, and the clock.
struct TContextoRegrasNegocio {
  int32_t UFCodigo = 0;                     // state code of the authorising state
  TpcnTipoAmbiente Ambiente = taProducao;   // environment of the web services
  TpcnTipoEmissao FormaEmissao = teNormal;  // configured emission type
  bool ChaveConfere = false;                // the key's fields match the note
  std::function<TDateTime()> Agora;         // now, in the component's time zone;
                                            // empty: the machine's local time
};

// Runs every rule on the model, whatever failed before, and returns "" when
// none failed. Otherwise "Erro(s) nas Regras de negócios da nota: " + nNF +
// CR LF, then one line per failed rule (its message + CR LF) in the order
// they failed; item rules end their message with " [nItem: N]". The
// authority's reception time is taken as Agora() plus five minutes. Changes
// nothing and raises only what a validator raises.
std::string VerificarRegrasNegocio(const TNFe& NFe, const TContextoRegrasNegocio& Contexto);

}  // namespace orv
