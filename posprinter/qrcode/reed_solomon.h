// posprinter/qrcode/reed_solomon.h - Reed-Solomon error correction over
// GF(256) as QR Code symbols use it.
#pragma once
#include <cstdint>
#include <vector>

namespace orv::qrcode {

// GF(256) with the primitive polynomial x^8 + x^4 + x^3 + x^2 + 1 (0x11D),
// generator base 0. The tables are fixed, so every user shares them.
class TGenericGF {
 public:
  static constexpr int32_t kPrimitive = 0x11D;
  static constexpr int32_t kSize = 256;

  static uint8_t Exp(int32_t a);   // 2^a, a in 0..254
  static int32_t Log(uint8_t a);   // a must not be 0
  static uint8_t Multiply(uint8_t a, uint8_t b);
  // Addition and subtraction are both XOR.
  static uint8_t AddOrSubtract(uint8_t a, uint8_t b) { return a ^ b; }
};

// A polynomial over TGenericGF; coefficients from the highest degree down,
// leading zeros removed (the zero polynomial is the single coefficient 0).
class TGenericGFPoly {
 public:
  explicit TGenericGFPoly(std::vector<uint8_t> coefficients);

  const std::vector<uint8_t>& Coefficients() const { return FCoefficients; }
  int32_t Degree() const { return static_cast<int32_t>(FCoefficients.size()) - 1; }
  bool IsZero() const { return FCoefficients[0] == 0; }

  TGenericGFPoly Multiply(const TGenericGFPoly& other) const;
  TGenericGFPoly MultiplyByMonomial(int32_t degree, uint8_t coefficient) const;
  // Remainder of the division by `divisor` (which must not be zero).
  TGenericGFPoly Remainder(const TGenericGFPoly& divisor) const;

 private:
  std::vector<uint8_t> FCoefficients;
};

// Builds generator polynomials on demand, caching them by degree.
class TReedSolomonEncoder {
 public:
  TReedSolomonEncoder();
  // The `ecBytes` error-correction codewords of `data`: the remainder of
  // data(x) * x^ecBytes divided by the generator of that degree, padded with
  // leading zeros to `ecBytes` codewords.
  std::vector<uint8_t> Encode(const std::vector<uint8_t>& data, int32_t ecBytes);

 private:
  // Product of (x - 2^i) for i = 0 .. degree - 1.
  const TGenericGFPoly& BuildGenerator(int32_t degree);

  std::vector<TGenericGFPoly> FCachedGenerators;
};

}  // namespace orv::qrcode
