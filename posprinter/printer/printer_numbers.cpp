// posprinter/printer/printer_numbers.cpp
#include "posprinter/printer/printer_numbers.h"

#include <charconv>

#include "foundation/util/text_utils.h"

namespace orv {

namespace {
bool LerInteiro(const std::string& AValue, int32_t& AResult) {
  std::string t = Trim(AValue);
  if (!t.empty() && t.front() == '+') {
    t.erase(0, 1);
    if (!t.empty() && t.front() == '-') return false;
  }
  if (t.empty()) return false;
  const char* fim = t.data() + t.size();
  const auto [p, erro] = std::from_chars(t.data(), fim, AResult);
  return erro == std::errc() && p == fim;
}
}  // namespace

int32_t StrToIntDef(const std::string& AValue, int32_t ADefault) {
  int32_t r = 0;
  return LerInteiro(AValue, r) ? r : ADefault;
}

bool StrToBoolDef(const std::string& AValue, bool ADefault) {
  int32_t n = 0;
  if (LerInteiro(AValue, n)) return n != 0;
  const std::string t = LowerCase(Trim(AValue));
  if (t == "true") return true;
  if (t == "false") return false;
  return ADefault;
}

}  // namespace orv
