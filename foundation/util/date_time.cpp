/*
 * Converts between calendar fields and TDateTime, a count of days from 1899-12-30 whose fraction
 * is the time of day. Encoding counts days from 0001-01-01 and subtracts the count for 1899-12-30.
 * Decoding splits the whole days from the rounded milliseconds of the fraction and turns the days
 * back into a civil date. The Encode functions raise where the Try forms return false.
 */
#include "foundation/util/date_time.h"

#include <chrono>
#include <cmath>
#include <ctime>

#include "foundation/base/exceptions.h"

namespace orv {
namespace {

// Worked from the same day count: 1970-01-01 is 719162 days after year one, and 719162 - 693593 =
// 25569.
constexpr int64_t kUnixEpochDays = 25569;  // 1970-01-01 as TDateTime

// Days from 0001-01-01 to the given date, proleptic Gregorian.
int64_t DiasDesdeAnoUm(int64_t y, int64_t m, int64_t d) {
  static const int kAcum[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
  int64_t dias = (y - 1) * 365 + (y - 1) / 4 - (y - 1) / 100 + (y - 1) / 400;
  dias += kAcum[m - 1] + d - 1;
  if (m > 2 && IsLeapYear(static_cast<uint16_t>(y))) ++dias;
  return dias;
}

// Worked: (1898*365 + 474 - 18 + 4) + 334 + 29 = 693593, so EncodeDate(1899, 12, 30) is 0.
constexpr int64_t kDiasAte1899 = 693593;  // DiasDesdeAnoUm(1899, 12, 30)

// Milliseconds of the time part, rounded as the run-time library does.
int64_t MsDoDia(TDateTime dt) {
  // fabs makes the time part positive for dates before 1899-12-30 too: -1.25 gives 0.25, six
  // hours.
  const double frac = std::fabs(dt - std::trunc(dt));
  return static_cast<int64_t>(std::llround(frac * kMSecsPerDay));
}

}  // namespace

bool IsLeapYear(uint16_t y) { return (y % 4 == 0) && (y % 100 != 0 || y % 400 == 0); }

int32_t DaysInAMonth(uint16_t y, uint16_t m) {
  static const int kDias[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (m < 1 || m > 12) return 0;
  return kDias[m - 1] + ((m == 2 && IsLeapYear(y)) ? 1 : 0);
}

bool IsValidDate(uint16_t y, uint16_t m, uint16_t d) {
  return y >= 1 && y <= 9999 && m >= 1 && m <= 12 && d >= 1 && d <= DaysInAMonth(y, m);
}

bool TryEncodeDate(uint16_t y, uint16_t m, uint16_t d, TDateTime& out) {
  if (!IsValidDate(y, m, d)) return false;
  out = static_cast<double>(DiasDesdeAnoUm(y, m, d) - kDiasAte1899);
  return true;
}

bool TryEncodeTime(uint16_t h, uint16_t mi, uint16_t s, uint16_t ms, TDateTime& out) {
  if (h >= 24 || mi >= 60 || s >= 60 || ms >= 1000) return false;
  // The time's milliseconds over those of a day: 12:00:00.000 gives 43200000 / 86400000 = 0.5.
  out = (h * 3600000.0 + mi * 60000.0 + s * 1000.0 + ms) / kMSecsPerDay;
  return true;
}

TDateTime EncodeDate(uint16_t y, uint16_t m, uint16_t d) {
  TDateTime r;
  if (!TryEncodeDate(y, m, d, r)) throw EConvertError("Data inválida");
  return r;
}

TDateTime EncodeTime(uint16_t h, uint16_t mi, uint16_t s, uint16_t ms) {
  TDateTime r;
  if (!TryEncodeTime(h, mi, s, ms, r)) throw EConvertError("Hora inválida");
  return r;
}

TDateTime EncodeDateTime(uint16_t y, uint16_t m, uint16_t d, uint16_t h, uint16_t mi,
                         uint16_t s, uint16_t ms) {
  const TDateTime data = EncodeDate(y, m, d);
  const TDateTime hora = EncodeTime(h, mi, s, ms);
  // Before 1899-12-30 the time is subtracted, because the fraction counts away from zero:
  // 1899-12-29 06:00 is -1 - 0.25 = -1.25, and DecodeDateTime reads it back through trunc and
  // fabs.
  return data >= 0 ? data + hora : data - hora;
}

void DecodeDateTime(TDateTime dt, uint16_t& y, uint16_t& m, uint16_t& d, uint16_t& h,
                    uint16_t& mi, uint16_t& s, uint16_t& ms) {
  int64_t dias = static_cast<int64_t>(std::trunc(dt));
  int64_t msDia = MsDoDia(dt);
  if (msDia >= static_cast<int64_t>(kMSecsPerDay)) {  // 23:59:59.9995 rounds up
    msDia -= static_cast<int64_t>(kMSecsPerDay);
    // The day moves away from zero, following the same sign rule as EncodeDateTime.
    dias += dt >= 0 ? 1 : -1;
  }
  // Civil-from-days (H. Hinnant), on days since 1970-01-01.
  int64_t z = dias - kUnixEpochDays + 719468;
  // The shift by 719468 counts days from 0000-03-01; an era is 400 years of 146097 days, and the
  // subtraction makes the division round down for negative z.
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // Months are counted from March so that February, with its leap day, falls last; mm and the year
  // are mapped back below.
  const int64_t mp = (5 * doy + 2) / 153;
  const int64_t dd = doy - (153 * mp + 2) / 5 + 1;
  const int64_t mm = mp < 10 ? mp + 3 : mp - 9;
  const int64_t yy = yoe + era * 400 + (mm <= 2 ? 1 : 0);
  y = static_cast<uint16_t>(yy);
  m = static_cast<uint16_t>(mm);
  d = static_cast<uint16_t>(dd);
  h = static_cast<uint16_t>(msDia / 3600000);
  mi = static_cast<uint16_t>(msDia / 60000 % 60);
  s = static_cast<uint16_t>(msDia / 1000 % 60);
  ms = static_cast<uint16_t>(msDia % 1000);
}

void DecodeDate(TDateTime dt, uint16_t& y, uint16_t& m, uint16_t& d) {
  uint16_t h, mi, s, ms;
  DecodeDateTime(dt, y, m, d, h, mi, s, ms);
}

void DecodeTime(TDateTime dt, uint16_t& h, uint16_t& mi, uint16_t& s, uint16_t& ms) {
  uint16_t y, m, d;
  DecodeDateTime(dt, y, m, d, h, mi, s, ms);
}

int32_t DayOfWeek(TDateTime dt) {
  // floor, not trunc, so a negative value with a fraction counts as the earlier day; the added 7
  // keeps the remainder non-negative: -1 gives (-1 + 7 + 6) % 7 + 1 = 6, Friday.
  const int64_t dias = static_cast<int64_t>(std::floor(dt));
  // 1899-12-30 was a Saturday (7).
  return static_cast<int32_t>(((dias % 7) + 7 + 6) % 7) + 1;
}

TDateTime DateOf(TDateTime dt) { return std::trunc(dt); }
TDateTime TimeOf(TDateTime dt) { return std::fabs(dt - std::trunc(dt)); }

TDateTime Now() {
  using namespace std::chrono;
  // The seconds and the milliseconds both come from this one instant, so they stay consistent.
  const auto agora = system_clock::now();
  const auto ms = duration_cast<milliseconds>(agora.time_since_epoch()).count();
  const std::time_t t = static_cast<std::time_t>(ms / 1000);
  std::tm local{};
  localtime_r(&t, &local);
  // tm_sec can be 60 at a leap second, which EncodeTime rejects, so it is held at 59.
  return EncodeDateTime(static_cast<uint16_t>(local.tm_year + 1900),
                        static_cast<uint16_t>(local.tm_mon + 1),
                        static_cast<uint16_t>(local.tm_mday), static_cast<uint16_t>(local.tm_hour),
                        static_cast<uint16_t>(local.tm_min),
                        static_cast<uint16_t>(local.tm_sec > 59 ? 59 : local.tm_sec),
                        static_cast<uint16_t>(ms % 1000));
}

TDateTime Date() { return DateOf(Now()); }
TDateTime Time() { return TimeOf(Now()); }

TDateTime UnixToDateTime(int64_t secs) {
  // 86400 seconds gives 25570, 1970-01-02 00:00; no time zone is applied.
  return static_cast<double>(kUnixEpochDays) + static_cast<double>(secs) / kSecsPerDay;
}

int64_t DateTimeToUnix(TDateTime dt) {
  return static_cast<int64_t>(std::llround((dt - kUnixEpochDays) * kSecsPerDay));
}

}  // namespace orv
