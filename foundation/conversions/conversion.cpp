// foundation/conversions/conversion.cpp
#include "foundation/conversions/conversion.h"

#include "foundation/util/text_utils.h"

namespace orv::detail {

bool CodigosIguais(std::string_view a, std::string_view b) {
  return a.size() == b.size() && UpperCase(std::string(a)) == UpperCase(std::string(b));
}

}  // namespace orv::detail
