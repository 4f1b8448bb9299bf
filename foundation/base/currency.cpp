#include "foundation/base/currency.h"

#include <cfenv>
#include <cmath>
#include <cstdlib>

namespace orv {

Currency Currency::FromDouble(double v) {
  const int old = std::fegetround();
  std::fesetround(FE_TONEAREST);
  const double r = std::nearbyint(v * 10000.0);
  std::fesetround(old);
  return FromRaw(static_cast<int64_t>(r));
}

std::string Currency::ToString(int decimais, char separador) const {
  if (decimais < 0) decimais = 0;
  if (decimais > 4) decimais = 4;
  const bool negativo = FValue < 0;
  uint64_t abs = negativo ? static_cast<uint64_t>(-(FValue + 1)) + 1 : static_cast<uint64_t>(FValue);
  uint64_t div = 1;
  for (int i = decimais; i < 4; ++i) div *= 10;
  abs = (abs + div / 2) / div;  // half away from zero
  uint64_t escala = 1;
  for (int i = 0; i < decimais; ++i) escala *= 10;
  std::string out = std::to_string(abs / escala);
  if (decimais > 0) {
    std::string frac = std::to_string(abs % escala);
    out += separador;
    out += std::string(static_cast<size_t>(decimais) - frac.size(), '0') + frac;
  }
  if (negativo && abs != 0) out.insert(out.begin(), '-');
  return out;
}

}  // namespace orv
