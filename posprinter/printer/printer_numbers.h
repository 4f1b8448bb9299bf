// posprinter/printer/printer_numbers.h - numbers and booleans written in the
// tag language and in the printer's information lines.
#pragma once
#include <cstdint>
#include <string>

#include "foundation/util/integer_text.h"

namespace orv {

// A number (0 false, any other true) or "true"/"false" in any case;
// ADefault for anything else.
bool StrToBoolDef(const std::string& AValue, bool ADefault);

}  // namespace orv
