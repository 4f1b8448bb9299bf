// posprinter/printer/printer_numbers.h - numbers and booleans written in the
// tag language and in the printer's information lines.
#pragma once
#include <cstdint>
#include <string>

namespace orv {

// The decimal integer the text writes (blanks around it and a sign
// allowed); ADefault when it writes none or one out of range.
int32_t StrToIntDef(const std::string& AValue, int32_t ADefault);
// A number (0 false, any other true) or "true"/"false" in any case;
// ADefault for anything else.
bool StrToBoolDef(const std::string& AValue, bool ADefault);

}  // namespace orv
