// foundation/util/time_zone.h - UTC offsets of the fiscal documents: the
// system's, a fixed one, or the issuer's state with the Brazilian
// daylight-saving rules up to 2019; date-time texts with offset.
#pragma once
#include <cstdint>
#include <string>

#include "foundation/util/date_time.h"

namespace orv {

enum TTimeZoneModoDeteccao : uint8_t { tzSistema, tzPCN, tzManual };

// How GetUTC finds the offset. `TimeZoneStr` is "-03:00"-like in tzManual and
// always empty in the other modes.
class TTimeZoneConf {
 public:
  TTimeZoneConf() = default;
  virtual ~TTimeZoneConf() = default;

  // Copies both fields as they are (no setter checks); nullptr does nothing.
  virtual void Assign(const TTimeZoneConf* Source);

  TTimeZoneModoDeteccao ModoDeteccao() const { return FModoDeteccao; }
  // Leaving tzManual empties TimeZoneStr; entering it with an empty
  // TimeZoneStr fills in the system's offset.
  void SetModoDeteccao(TTimeZoneModoDeteccao AValue);

  const std::string& TimeZoneStr() const { return FTimeZoneStr; }
  // Outside tzManual the value is ignored (stays empty). In tzManual a blank
  // value takes the system's offset; anything else must be a valid offset or
  // orv::Exception is raised and the previous value kept.
  void SetTimeZoneStr(const std::string& AValue);

 private:
  TTimeZoneModoDeteccao FModoDeteccao = tzSistema;
  std::string FTimeZoneStr;
};

// The process-wide instance that GetUTC reads; created on first use.
TTimeZoneConf& TimeZoneConfCompartilhado();

// "YYYY-MM-DDThh:nn:ss", milliseconds dropped, no offset.
std::string DateTimeTodh(TDateTime DataHora);
// DateTimeTodh followed directly by TZD.
std::string DateTimeTodhUTC(TDateTime DataHora, const std::string& TZD);
// DateTimeTodhUTC with GetUTC of the state at DataHora.
std::string DateTimeWithTimeZone(TDateTime DataHora, const std::string& UF);
// The same for an IBGE state code (CodigoUFparaUF).
std::string DateTimeWithTimeZone(TDateTime DataHora, int32_t cUF);
// DataHora unchanged: the issuer's date-time is taken as the system's.
TDateTime DataHoraDoCodigoUF(int32_t cUF, TDateTime DataHora);

// The offset for a state at a moment, by the shared instance's mode.
std::string GetUTC(const std::string& UF, TDateTime dataHora);
// The state's offset by its own rules; "90", "91" and "" count as DF, an
// unknown or lower-case UF gives "-03:00".
std::string GetUTCUF(const std::string& UF, TDateTime dataHora);
// The system's offset in force now ("+00:00" for UTC), from the tz database.
std::string GetUTCSistema();
// True when dataHora lies in the daylight-saving season of its year and UF
// is one of the states that kept it (MT MS GO MG ES RJ SP PR SC RS DF).
bool DataEmHorarioVeraoUF(const std::string& UF, TDateTime dataHora);

// Start of the season that begins in `Ano` (0 from 2019 on, no start) and
// end of the one that ends in `Ano` (0 from 2020 on, no season).
TDateTime InicioHorarioVerao(uint16_t Ano);
TDateTime FimHorarioVerao(uint16_t Ano);
// Easter Sunday by Gauss's rule (constants 24 and 5).
TDateTime DomingoDePascoa(uint16_t Ano);

// "Z" (either case) or "+hh:mm"/"-hh:mm" by shape only.
bool TextoEhFusoHorario(const std::string& Texto);
// The last character or the last six pass TextoEhFusoHorario.
bool TerminaComFusoHorario(const std::string& Texto);
// Minutes to add to the local time written in the text to reach UTC
// (210 for "-03:30", -120 for "+02:00", 0 for "Z"); -1 without an offset.
int32_t MinutosDoFusoHorario(const std::string& DataHoraComFuso);
// DataHora (Now() when 0) moved to UTC by TZ, or by the system's offset when
// TZ is empty; 0 when TZ is not a valid offset.
TDateTime DataHoraLocalParaUTC(const std::string& TZ, TDateTime DataHora = 0);

}  // namespace orv
