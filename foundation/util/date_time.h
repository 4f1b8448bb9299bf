// foundation/util/date_time.h - TDateTime: days since 1899-12-30 as a
// double, the fraction being the time of day; 0 means "no date" where that
// is the defined meaning.
#pragma once
#include <cstdint>

namespace orv {

using TDateTime = double;
using TDate = double;
using TTime = double;

constexpr double kMSecsPerDay = 86400000.0;
constexpr double kSecsPerDay = 86400.0;

bool IsLeapYear(uint16_t year);
int32_t DaysInAMonth(uint16_t year, uint16_t month);
bool IsValidDate(uint16_t year, uint16_t month, uint16_t day);

// Raise EConvertError on a date or time out of range.
TDateTime EncodeDate(uint16_t year, uint16_t month, uint16_t day);
TDateTime EncodeTime(uint16_t hour, uint16_t min, uint16_t sec, uint16_t msec);
TDateTime EncodeDateTime(uint16_t year, uint16_t month, uint16_t day, uint16_t hour,
                         uint16_t min, uint16_t sec, uint16_t msec);
// False (and nothing written) when out of range.
bool TryEncodeDate(uint16_t year, uint16_t month, uint16_t day, TDateTime& out);
bool TryEncodeTime(uint16_t hour, uint16_t min, uint16_t sec, uint16_t msec, TDateTime& out);

void DecodeDate(TDateTime dt, uint16_t& year, uint16_t& month, uint16_t& day);
void DecodeTime(TDateTime dt, uint16_t& hour, uint16_t& min, uint16_t& sec, uint16_t& msec);
void DecodeDateTime(TDateTime dt, uint16_t& year, uint16_t& month, uint16_t& day,
                    uint16_t& hour, uint16_t& min, uint16_t& sec, uint16_t& msec);
// 1 = Sunday .. 7 = Saturday.
int32_t DayOfWeek(TDateTime dt);

// The date part (whole days) and the time part.
TDateTime DateOf(TDateTime dt);
TDateTime TimeOf(TDateTime dt);

// Local wall-clock time of the machine.
TDateTime Now();
TDateTime Date();
TDateTime Time();

// Seconds since the Unix epoch (UTC) <-> TDateTime read as UTC.
TDateTime UnixToDateTime(int64_t secs);
int64_t DateTimeToUnix(TDateTime dt);

}  // namespace orv
