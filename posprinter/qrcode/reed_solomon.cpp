// posprinter/qrcode/reed_solomon.cpp
#include "posprinter/qrcode/reed_solomon.h"

#include <array>
#include <stdexcept>

namespace orv::qrcode {
namespace {

// Exp holds 2^0..2^254, and Log is indexed by a nonzero field element; Log[0] is never written.
struct TTabelas {
  std::array<uint8_t, 255> Exp{};
  std::array<int32_t, 256> Log{};
};

// constexpr, so both tables are fixed at compile time. x doubles each step and is reduced by 0x11D
// once it reaches 256. Example: 2^7 = 128 doubles to 256, and 256 XOR 0x11D = 29, so Exp[8] = 29
// and Log[29] = 8.
constexpr TTabelas MontarTabelas() {
  TTabelas t;
  int32_t x = 1;
  for (int32_t i = 0; i < 255; ++i) {
    t.Exp[i] = static_cast<uint8_t>(x);
    t.Log[x] = i;
    x <<= 1;
    if (x >= TGenericGF::kSize) x ^= TGenericGF::kPrimitive;
  }
  return t;
}

constexpr TTabelas kTabelas = MontarTabelas();

// Drops leading zeros but keeps at least one coefficient: {0, 0, 5, 1} becomes {5, 1}, while {0,
// 0} and an empty vector both become {0}, the zero polynomial that IsZero expects.
std::vector<uint8_t> SemZerosAEsquerda(std::vector<uint8_t> c) {
  size_t primeiro = 0;
  while (primeiro + 1 < c.size() && c[primeiro] == 0) ++primeiro;
  if (c.empty()) return {0};
  c.erase(c.begin(), c.begin() + static_cast<std::ptrdiff_t>(primeiro));
  return c;
}

}  // namespace

// The modulo lets callers pass a sum of two logs, for example 254 + 3 = 257, which reads Exp[2].
uint8_t TGenericGF::Exp(int32_t a) { return kTabelas.Exp[a % 255]; }

// Log(0) does not exist, so it raises instead of reading the unset Log[0].
int32_t TGenericGF::Log(uint8_t a) {
  if (a == 0) throw std::invalid_argument("log(0) em GF(256)");
  return kTabelas.Log[a];
}

// Multiplication adds logs modulo 255. Example: 2 x 128 is Exp[(1 + 7) % 255] = Exp[8] = 29.
uint8_t TGenericGF::Multiply(uint8_t a, uint8_t b) {
  if (a == 0 || b == 0) return 0;
  return kTabelas.Exp[(kTabelas.Log[a] + kTabelas.Log[b]) % 255];
}

TGenericGFPoly::TGenericGFPoly(std::vector<uint8_t> coefficients)
    : FCoefficients(SemZerosAEsquerda(std::move(coefficients))) {}

TGenericGFPoly TGenericGFPoly::Multiply(const TGenericGFPoly& other) const {
  if (IsZero() || other.IsZero()) return TGenericGFPoly({0});
  const auto& a = FCoefficients;
  const auto& b = other.FCoefficients;
  // A product of degrees p and q has p + q + 1 coefficients; terms landing on the same power are
  // added by XOR.
  std::vector<uint8_t> produto(a.size() + b.size() - 1, 0);
  for (size_t i = 0; i < a.size(); ++i)
    for (size_t j = 0; j < b.size(); ++j)
      produto[i + j] ^= TGenericGF::Multiply(a[i], b[j]);
  return TGenericGFPoly(std::move(produto));
}

TGenericGFPoly TGenericGFPoly::MultiplyByMonomial(int32_t degree, uint8_t coefficient) const {
  if (coefficient == 0) return TGenericGFPoly({0});
  // Multiplying by x^degree appends `degree` zero coefficients after the scaled ones.
  std::vector<uint8_t> produto(FCoefficients.size() + static_cast<size_t>(degree), 0);
  for (size_t i = 0; i < FCoefficients.size(); ++i)
    produto[i] = TGenericGF::Multiply(FCoefficients[i], coefficient);
  return TGenericGFPoly(std::move(produto));
}

TGenericGFPoly TGenericGFPoly::Remainder(const TGenericGFPoly& divisor) const {
  if (divisor.IsZero()) throw std::invalid_argument("divisão por zero em GF(256)");
  const int32_t n = Degree();
  const int32_t m = divisor.Degree();
  if (n < m) return *this;
  // Synthetic division in place: each step cancels the leading term.
  std::vector<uint8_t> resto = FCoefficients;
  const auto& d = divisor.FCoefficients;
  // Log of the inverse of the divisor's leading coefficient; for a monic divisor it is 255, which
  // the modulo below turns back into 0.
  const int32_t inversoLider = 255 - TGenericGF::Log(d[0]);
  for (int32_t i = 0; i <= n - m; ++i) {
    if (resto[i] == 0) continue;
    // Log of the quotient term resto[i] / d[0], which scales the divisor so that its leading term
    // cancels resto[i].
    const int32_t logFator = (TGenericGF::Log(resto[i]) + inversoLider) % 255;
    for (int32_t j = 1; j <= m; ++j)
      if (d[j] != 0) resto[i + j] ^= TGenericGF::Exp(TGenericGF::Log(d[j]) + logFator);
    resto[i] = 0;
  }
  // After n - m + 1 steps the leading n - m + 1 coefficients are all zero, so the last m
  // coefficients form the remainder, whose degree is below m.
  return TGenericGFPoly(std::vector<uint8_t>(resto.begin() + (n - m + 1), resto.end()));
}

// The cache starts with the degree-0 generator, the constant 1, so index d always holds the
// generator of degree d.
TReedSolomonEncoder::TReedSolomonEncoder() { FCachedGenerators.emplace_back(std::vector<uint8_t>{1}); }

// Each missing degree d is the degree d - 1 generator times (x + 2^(d - 1)), so a request reuses
// every lower degree already built. Example for degree 2: (x + 1)(x + 2) = x^2 + 3x + 2.
const TGenericGFPoly& TReedSolomonEncoder::BuildGenerator(int32_t degree) {
  while (static_cast<int32_t>(FCachedGenerators.size()) <= degree) {
    const int32_t d = static_cast<int32_t>(FCachedGenerators.size());
    // x - a^(d-1); minus is plus in GF(256).
    const TGenericGFPoly fator({1, TGenericGF::Exp(d - 1)});
    FCachedGenerators.push_back(FCachedGenerators.back().Multiply(fator));
  }
  return FCachedGenerators[static_cast<size_t>(degree)];
}

std::vector<uint8_t> TReedSolomonEncoder::Encode(const std::vector<uint8_t>& data, int32_t ecBytes) {
  // Zero or negative counts give no EC codewords and build no generator.
  if (ecBytes <= 0) return {};
  const TGenericGFPoly& gerador = BuildGenerator(ecBytes);
  const TGenericGFPoly resto = TGenericGFPoly(data).MultiplyByMonomial(ecBytes, 1).Remainder(gerador);
  std::vector<uint8_t> ec(static_cast<size_t>(ecBytes), 0);
  const auto& c = resto.Coefficients();
  // The remainder loses its leading zero coefficients, so it is right-aligned into the `ecBytes`
  // slots; a zero remainder leaves every EC codeword 0.
  if (!resto.IsZero()) std::copy(c.begin(), c.end(), ec.end() - static_cast<std::ptrdiff_t>(c.size()));
  return ec;
}

}  // namespace orv::qrcode
