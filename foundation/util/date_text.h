// foundation/util/date_text.h - dates as text: the Brazilian print form, the
// compact "yyyymmddhhnnss" form, and reading the many shapes in which fiscal
// documents and the tax authority write dates. Independent of the locale.
#pragma once
#include <string>

#include "foundation/util/date_time.h"

namespace orv {

// ADate written with AFormat (empty means "DD/MM/YYYY hh:nn:ss"). Tokens,
// case-insensitive: d dd, m mm (minutes right after an hour token), yy yyyy,
// h hh, n nn, s ss, z zzz; '/' and ':' are always written as themselves; text
// in double or single quotes is copied; anything else is copied as it is.
std::string FormatDateTimeBr(TDateTime ADate, const std::string& AFormat = "");
// The date part only, with AFormat (empty means "DD/MM/YYYY").
std::string FormatDateBr(TDateTime ADateTime, const std::string& AFormat = "");

// "yyyymmddhhnnss".
std::string DTtoS(TDateTime ADateTime);
// Reads the first 14 characters of the trimmed text as "yyyymmddhhnnss" (a
// part that is not a number counts as 0; what follows is ignored); 0 when the
// parts do not make a valid date-time. Never raises.
TDateTime TextoCompactoParaDataHora(const std::string& Texto);

// The normalised form of a date text: date with '/' ("YYYY/MM/DD" or
// "DD/MM/YYYY"), a blank, the time without fraction, the offset:
// "2024-03-05T14:07:09.123-03:00" gives "2024/03/05 14:07:09-03:00".
// Raises EConvertError when a part of the date is not a whole number.
std::string ParseDataHora(const std::string& DataStr);

// The date-time that DataStr writes, read with DateFormat (empty means
// "YYYY/MM/DD"; a part after a blank is the time format). Year-and-month
// texts ("202403", "2024/03", "03/2024") mean the first day. 0 for an empty
// text or a year "0000". A trailing offset is dropped, not applied. Raises
// EConvertError when the text does not fit the format.
TDateTime TextoParaDataHora(const std::string& DataStr, const std::string& DateFormat = "");

}  // namespace orv
