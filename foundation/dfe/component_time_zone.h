// foundation/dfe/component_time_zone.h - the current time in the time zone a
// fiscal-document component is configured for.
#pragma once
#include <string>

#include "foundation/util/date_time.h"
#include "foundation/util/time_zone.h"

namespace orv {

// What the foundation reads of a fiscal-document component (TOrvDFe of dfe/
// implements it): the time-zone settings and the UF of its web-service
// configuration.
class TOrvDFeFusoHorario {
 public:
  virtual ~TOrvDFeFusoHorario() = default;
  virtual const TTimeZoneConf& TimeZoneConfDoComponente() const = 0;
  virtual std::string UFDoComponente() const = 0;
};

// Now() when the component uses the system's zone (tzSistema). Otherwise its
// settings are copied into the shared TTimeZoneConf and the current time is
// moved from the system's offset to GetUTC of its UF: the wall-clock time of
// the issuer's zone.
TDateTime AgoraNoFusoDoComponente(const TOrvDFeFusoHorario& AComponente);

}  // namespace orv
