#include "foundation/util/rounding.h"

#include <cmath>
#include <limits>

namespace orv {
namespace {

long double PotenciaDeDez(int n) {
  long double p = 1;
  for (int i = 0; i < n; ++i) p *= 10;
  return p;
}

}  // namespace

double ArredondarAfastandoDeZero(int8_t n, double AValue) {
  if (!std::isfinite(AValue)) return AValue;
  // For negative n, multiply by the exact power 10^-n instead of dividing by
  // an inexact 10^n, so that no new residue is brought in.
  const long double potencia = PotenciaDeDez(n < 0 ? -n : n);
  const long double v = AValue;
  const long double escalado = n < 0 ? v * potencia : v / potencia;
  const long double inteiro = std::trunc(escalado < 0 ? escalado - 0.5L : escalado + 0.5L);
  return static_cast<double>(n < 0 ? inteiro / potencia : inteiro * potencia);
}

int64_t TruncarAposArredondar(double AValue) {
  if (std::isnan(AValue)) return 0;
  const double r = std::trunc(ArredondarAfastandoDeZero(-9, AValue));
  if (r >= 9223372036854775807.0) return std::numeric_limits<int64_t>::max();
  if (r <= -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(r);
}

int32_t CompararComTolerancia(double ValorA, double ValorB, double Tolerancia) {
  const double diferenca = std::fabs(ValorA - ValorB);
  const double arredondada = std::trunc(diferenca * 1e9 + 0.5) / 1e9;
  if (arredondada <= Tolerancia) return 0;
  return ValorA < ValorB ? -1 : 1;
}

}  // namespace orv
