// foundation/base/currency.h - fixed-point money with four decimals.
#pragma once
#include <compare>
#include <cstdint>
#include <string>

namespace orv {

class Currency {
 public:
  constexpr Currency() = default;
  // Multiplies by 10000 in double arithmetic, then rounds to nearest with
  // ties to even (0.00005 -> 0, 0.00015 -> 0.0001, 2.675 -> 2.6750).
  // Raises EConvertError for a value outside the type's range (about
  // +-922337203685477.58) or not a number.
  static Currency FromDouble(double v);
  static constexpr Currency FromRaw(int64_t tenThousandths) {
    Currency c;
    c.FValue = tenThousandths;
    return c;
  }
  constexpr int64_t Raw() const { return FValue; }
  double ToDouble() const { return static_cast<double>(FValue) / 10000.0; }

  // The value with `decimais` places (0..4) and `separador`, rounded half
  // away from zero from the integer, never through a double.
  std::string ToString(int decimais = 4, char separador = '.') const;

  Currency& operator+=(Currency o) { FValue += o.FValue; return *this; }
  Currency& operator-=(Currency o) { FValue -= o.FValue; return *this; }
  friend Currency operator+(Currency a, Currency b) { return a += b; }
  friend Currency operator-(Currency a, Currency b) { return a -= b; }
  friend Currency operator-(Currency a) { return FromRaw(-a.FValue); }
  friend constexpr auto operator<=>(Currency, Currency) = default;

 private:
  int64_t FValue = 0;
};

}  // namespace orv
