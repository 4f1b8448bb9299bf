// posprinter/qrcode/matrix_util.h - places the function patterns, the format
// and version information and the data bits of a symbol.
#pragma once
#include <cstdint>
#include <vector>

#include "posprinter/qrcode/bit_array.h"
#include "posprinter/qrcode/byte_matrix.h"
#include "posprinter/qrcode/qr_version.h"

namespace orv::qrcode {

class TMatrixUtil {
 public:
  // The complete symbol on a square matrix of side 17 + 4 x version.
  static void BuildMatrix(const TBitArray& dataBits, const TErrorCorrectionLevel& level, int32_t version,
                          int32_t maskPattern, TByteMatrix& matrix);

  // The steps of BuildMatrix, in its order.
  static void ClearMatrix(TByteMatrix& matrix);
  // Finders with separators, the dark module, alignment and timing patterns.
  static void EmbedBasicPatterns(int32_t version, TByteMatrix& matrix);
  // Both copies of the 15 format bits.
  static void EmbedTypeInfo(const TErrorCorrectionLevel& level, int32_t maskPattern, TByteMatrix& matrix);
  // Both 6 x 3 blocks of version information, from version 7 on.
  static void MaybeEmbedVersionInfo(int32_t version, TByteMatrix& matrix);
  // The data bits in the two-column zigzag from the lower right corner, over
  // every empty cell; cells after the last bit take 0; all masked.
  static void EmbedDataBits(const TBitArray& dataBits, int32_t maskPattern, TByteMatrix& matrix);

  // The 15 format bits: level code, mask, BCH remainder, XOR 0x5412.
  static int32_t MakeTypeInfoBits(const TErrorCorrectionLevel& level, int32_t maskPattern);
  // The 18 version bits: version, BCH remainder.
  static int32_t MakeVersionInfoBits(int32_t version);
  // A cell of the matrix (sides are at most 177).
  struct TCelula {
    uint8_t x, y;
  };
  // The cells of the data bits in placement order: the two-column zigzag
  // from the lower right over every empty cell, skipping column 6.
  static std::vector<TCelula> DataCells(const TByteMatrix& matrix);
  // Data bit i (0 after the last bit) into cell i, masked.
  static void PlaceDataBits(const std::vector<TCelula>& cells, const TBitArray& dataBits, int32_t maskPattern,
                            TByteMatrix& matrix);

  // Remainder of `value` x 2^(bit length of poly - 1) divided by `poly`.
  static int32_t CalculateBCHCode(int32_t value, int32_t poly);
};

}  // namespace orv::qrcode
