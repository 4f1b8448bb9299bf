// foundation/xml/field_dates.h - a date or time field of a fiscal document
// read from its text, by the positions of its kind.
#pragma once
#include <string>

#include "foundation/util/date_time.h"
#include "foundation/xml/field_format.h"

namespace orv {

// The text of a field of a date or time kind (fcData, fcDataHora, fcHora and
// the compact and Brazilian forms) as a date-time; 0 for an empty text or
// another kind. Raises EConvertError for a part that is not a number or a
// date out of range.
TDateTime DataHoraDoCampo(TpcnFormatoCampo Tipo, const std::string& Conteudo);

}  // namespace orv
