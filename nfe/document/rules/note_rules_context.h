// nfe/document/rules/note_rules_context.h - what the rejection rules read of
// the NF-e component, taken from the settings its notes see.
#pragma once
#include "nfe/document/rules/business_rules.h"

namespace orv {

struct TConfiguracoesNotas;

// UFCodigo, Ambiente and FormaEmissao as set; Agora gives the current time
// in the zone the web-service settings choose (their time-zone mode, or the
// zone of the state UFCodigo names).
TContextoRegrasNegocio ContextoRegrasDasNotas(const TConfiguracoesNotas& Conf, bool ChaveConfere);

}  // namespace orv
