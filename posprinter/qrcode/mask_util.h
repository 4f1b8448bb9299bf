// posprinter/qrcode/mask_util.h - the eight data masks and the penalty that
// chooses between them.
#pragma once
#include <cstdint>

#include "posprinter/qrcode/byte_matrix.h"

namespace orv::qrcode {

// The standard's data-mask conditions for column x, row y; a template so
// that a loop over many cells picks its formula once.
template <int32_t M>
inline bool DataMaskBit(int32_t x, int32_t y) {
  static_assert(M >= 0 && M < 8);
  if constexpr (M == 0) return (y + x) % 2 == 0;
  if constexpr (M == 1) return y % 2 == 0;
  if constexpr (M == 2) return x % 3 == 0;
  if constexpr (M == 3) return (y + x) % 3 == 0;
  if constexpr (M == 4) return (y / 2 + x / 3) % 2 == 0;
  if constexpr (M == 5) return (y * x) % 2 + (y * x) % 3 == 0;
  if constexpr (M == 6) return ((y * x) % 2 + (y * x) % 3) % 2 == 0;
  if constexpr (M == 7) return ((y * x) % 3 + (y + x) % 2) % 2 == 0;
}

class TMaskUtil {
 public:
  // True where mask `maskPattern` (0..7) inverts the module at column x, row y.
  static bool GetDataMaskBit(int32_t maskPattern, int32_t x, int32_t y);

  // Sum of the four rules below over a finished matrix (no empty cells).
  static int32_t CalculateMaskPenalty(const TByteMatrix& matrix);

  // Runs along rows, then columns: 3 for a run of five modules of one
  // colour, plus 1 for every further module of that run.
  static int32_t ApplyMaskPenaltyRule1(const TByteMatrix& matrix);
  // 3 for every 2 x 2 square of one colour, overlapping squares included.
  static int32_t ApplyMaskPenaltyRule2(const TByteMatrix& matrix);
  // 40 for every dark-light-dark-dark-dark-light-dark in a row or a column
  // that has four light modules after it, or else before it, inside the
  // matrix.
  static int32_t ApplyMaskPenaltyRule3(const TByteMatrix& matrix);
  // 10 for every whole 5 % step by which the dark share differs from 50 %.
  static int32_t ApplyMaskPenaltyRule4(const TByteMatrix& matrix);
};

}  // namespace orv::qrcode
