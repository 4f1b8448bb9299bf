// nfe/services/webservice/integrator_note.cpp
#include "nfe/services/webservice/integrator_note.h"

#include "foundation/util/date_text.h"
#include "foundation/util/number_format.h"
#include "foundation/util/text_utils.h"
#include "nfe/document/nfe.h"
#include "nfe/services/webservice/integrator_parameters.h"

namespace orv {

// Each of the four parameters goes through DefinirParametroIntegrador, so calling this again for
// another note replaces the existing "name=value" lines instead of adding duplicates.
void DefinirParametrosDaNota(TOrvIntegrador& Integrador, const TNFe& NFe) {
  DefinirParametroIntegrador(Integrador, "versaoDados", FloatToString(NFe.infNFe.versao, '.', "0.00"));
  DefinirParametroIntegrador(Integrador, "NumeroNFCe", OnlyNumber(NFe.infNFe.Id));
  // The emission time is sent as fourteen digits run together (year, month, day, hour, minute,
  // second), with no separators.
  DefinirParametroIntegrador(Integrador, "DataHoraNFCeGerado",
                             FormatDateTimeBr(NFe.ide.dhEmi, "yyyymmddhhnnss"));
  // The note's total is converted from its own numeric type to double and sent with '.' and the
  // mask "0.00".
  DefinirParametroIntegrador(Integrador, "ValorNFCe",
                             FloatToString(NFe.total.ICMSTot.vNF.ToDouble(), '.', "0.00"));
}

}  // namespace orv
