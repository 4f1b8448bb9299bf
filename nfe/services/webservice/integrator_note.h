// nfe/services/webservice/integrator_note.h - the fiscal integrator's
// parameters that describe the note a call is about.
#pragma once

namespace orv {

class TOrvIntegrador;
class TNFe;

// "versaoDados", "NumeroNFCe", "DataHoraNFCeGerado" and "ValorNFCe" of the note.
void DefinirParametrosDaNota(TOrvIntegrador& Integrador, const TNFe& NFe);

}  // namespace orv
