// foundation/dfe/component_time_zone.cpp
#include "foundation/dfe/component_time_zone.h"

namespace orv {

TDateTime AgoraNoFusoDoComponente(const TOrvDFeFusoHorario& AComponente) {
  const TDateTime agora = Now();
  const TTimeZoneConf& conf = AComponente.TimeZoneConfDoComponente();
  if (conf.ModoDeteccao() == tzSistema) return agora;

  TimeZoneConfCompartilhado().Assign(&conf);
  const std::string fuso = GetUTC(AComponente.UFDoComponente(), agora);
  // MinutosDoFusoHorario gives what takes that zone's time to UTC.
  return DataHoraLocalParaUTC("", agora) - MinutosDoFusoHorario(fuso) / (24.0 * 60.0);
}

}  // namespace orv
