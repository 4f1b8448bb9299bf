// foundation/util/rounding.h - rounding and comparison that remove binary
// residue.
#pragma once
#include <cstdint>

namespace orv {

// AValue rounded to a multiple of 10^n, a half going away from zero, on its
// binary value: with n = -2, 0.125 gives 0.13 but 2.675 (stored just below)
// gives 2.67; with n = 2, 250 gives 300 and -250 gives -300. Worked in long
// double. NaN and the infinities come back unchanged.
double ArredondarAfastandoDeZero(int8_t n, double AValue);

// AValue rounded at 10^-9, then truncated toward zero: 2.9999999999 gives 3,
// 2.99999 gives 2. NaN gives 0; values beyond the int64_t range give its
// limits.
int64_t TruncarAposArredondar(double AValue);

// 0 when |ValorA - ValorB|, rounded at 10^-9, is not above Tolerancia; -1 when
// ValorA is below ValorB; 1 otherwise.
int32_t CompararComTolerancia(double ValorA, double ValorB, double Tolerancia = 0);

}  // namespace orv
