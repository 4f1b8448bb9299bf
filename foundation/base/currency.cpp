/*
 * Converts between a double, the raw count of ten-thousandths held by Currency, and decimal text.
 */
#include "foundation/base/currency.h"

#include <cfenv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "foundation/base/exceptions.h"

namespace orv {

Currency Currency::FromDouble(double v) {
  // The rounding mode is process-wide, so the caller's mode is saved and then put back. For
  // example, 1.23456 gives 12345.6, which rounds to 12346.
  const int old = std::fegetround();
  std::fesetround(FE_TONEAREST);
  const double r = std::nearbyint(v * 10000.0);
  std::fesetround(old);
  // -2^63 and 2^63 are exact doubles; NaN fails both tests.
  if (!(r >= -9223372036854775808.0 && r < 9223372036854775808.0)) {
    char texto[32];
    std::snprintf(texto, sizeof texto, "%.17g", v);
    throw EConvertError("O valor " + std::string(texto) + " está fora do intervalo de um valor monetário");
  }
  return FromRaw(static_cast<int64_t>(r));
}

std::string Currency::ToString(int decimais, char separador) const {
  if (decimais < 0) decimais = 0;
  if (decimais > 4) decimais = 4;
  const bool negativo = FValue < 0;
  // Negating FValue + 1 first stops the most negative int64 from overflowing; its magnitude still
  // fits in a uint64.
  uint64_t abs = negativo ? static_cast<uint64_t>(-(FValue + 1)) + 1 : static_cast<uint64_t>(FValue);
  uint64_t div = 1;
  for (int i = decimais; i < 4; ++i) div *= 10;
  // Example: raw 26750 with 2 places gives div 100 and (26750 + 50) / 100 = 268, printed as 2.68.
  abs = (abs + div / 2) / div;  // half away from zero
  uint64_t escala = 1;
  for (int i = 0; i < decimais; ++i) escala *= 10;
  std::string out = std::to_string(abs / escala);
  if (decimais > 0) {
    std::string frac = std::to_string(abs % escala);
    out += separador;
    // The fraction is zero-padded on the left, so a remainder of 5 with 2 places prints as 05.
    out += std::string(static_cast<size_t>(decimais) - frac.size(), '0') + frac;
  }
  // A value that rounds to zero, such as raw -5 with 2 places, prints as 0.00 with no sign.
  if (negativo && abs != 0) out.insert(out.begin(), '-');
  return out;
}

}  // namespace orv
