// foundation/conversions/conversion.cpp
#include "foundation/conversions/conversion.h"

#include <algorithm>

#include "foundation/util/text_utils.h"

namespace orv::detail {

// Letter by letter, without upper-cased copies: every code read is compared
// with each code of its enumeration.
bool CodigosIguais(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return MaiusculaAscii(x) == MaiusculaAscii(y);
         });
}

}  // namespace orv::detail
