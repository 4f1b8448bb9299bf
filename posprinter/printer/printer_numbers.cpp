// posprinter/printer/printer_numbers.cpp
#include "posprinter/printer/printer_numbers.h"

#include "foundation/util/integer_text.h"
#include "foundation/util/text_utils.h"

namespace orv {

// Numbers are tried first, so "0" gives false and "5" gives true; otherwise the text is trimmed
// and lower-cased, so " TRUE " is true.
bool StrToBoolDef(const std::string& AValue, bool ADefault) {
  int32_t n = 0;
  if (TentarStrToInt(AValue, n)) return n != 0;
  const std::string t = LowerCase(Trim(AValue));
  if (t == "true") return true;
  if (t == "false") return false;
  return ADefault;
}

}  // namespace orv
