// posprinter/printer/printer_config.cpp
#include "posprinter/printer/printer_config.h"

#include <algorithm>

namespace orv {

// Anything below 2, including 0 and negatives, selects model 1; 2 and above select 2.
void TOrvConfigQRCode::SetTipo(int32_t AValue) { FTipo = AValue < 2 ? 1 : 2; }

void TOrvConfigQRCode::SetLarguraModulo(int32_t AValue) {
  // 0 becomes 1, and 20 becomes 16.
  FLarguraModulo = AValue < 2 ? 1 : std::min(AValue, 16);
}

void TOrvConfigQRCode::SetErrorLevel(int32_t AValue) { FErrorLevel = std::clamp(AValue, 0, 3); }

}  // namespace orv
