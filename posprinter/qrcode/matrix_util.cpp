// posprinter/qrcode/matrix_util.cpp
#include "posprinter/qrcode/matrix_util.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <stdexcept>

#include "posprinter/qrcode/mask_util.h"

namespace orv::qrcode {
namespace {

// Generator polynomials for CalculateBCHCode, and the value XORed onto the finished format bits.
constexpr int32_t kFormatoPoly = 0x537;
constexpr int32_t kFormatoMascara = 0x5412;
constexpr int32_t kVersaoPoly = 0x1F25;

// Cells of the first format copy, bit 0 first, as (column, row).
constexpr int32_t kCoordenadasFormato[15][2] = {{8, 0}, {8, 1}, {8, 2}, {8, 3}, {8, 4}, {8, 5}, {8, 7}, {8, 8},
                                                {7, 8}, {5, 8}, {4, 8}, {3, 8}, {2, 8}, {1, 8}, {0, 8}};

// Position of the highest set bit plus one, and 0 for 0; CalculateBCHCode uses it as the
// polynomial degree plus one.
int32_t TamanhoEmBits(uint32_t v) { return static_cast<int32_t>(std::bit_width(v)); }

// A 7 x 7 finder: dark outer ring, light ring at offsets 1 and 5, dark 3 x 3 centre.
void Localizador(int32_t x0, int32_t y0, TByteMatrix& m) {
  for (int32_t y = 0; y < 7; ++y)
    for (int32_t x = 0; x < 7; ++x) {
      const bool borda = x == 0 || x == 6 || y == 0 || y == 6;
      const bool centro = x >= 2 && x <= 4 && y >= 2 && y <= 4;
      m.Set(x0 + x, y0 + y, borda || centro);
    }
}

// Sets a light rectangle of largura x altura whose top-left cell is (x0, y0).
void Separador(int32_t x0, int32_t y0, int32_t largura, int32_t altura, TByteMatrix& m) {
  for (int32_t y = y0; y < y0 + altura; ++y)
    for (int32_t x = x0; x < x0 + largura; ++x) m.Set(x, y, false);
}

// A 5 x 5 pattern centred at (cx, cy): cells at Chebyshev distance 0 or 2 are dark, and the ring
// at distance 1 is light.
void Alinhamento(int32_t cx, int32_t cy, TByteMatrix& m) {
  for (int32_t dy = -2; dy <= 2; ++dy)
    for (int32_t dx = -2; dx <= 2; ++dx) {
      const int32_t d = std::max(std::abs(dx), std::abs(dy));
      m.Set(cx + dx, cy + dy, d != 1);
    }
}

}  // namespace

// Clearing comes first because every later step relies on empty cells; data bits come last since
// they fill only the cells still empty.
void TMatrixUtil::BuildMatrix(const TBitArray& dataBits, const TErrorCorrectionLevel& level, int32_t version,
                              int32_t maskPattern, TByteMatrix& matrix) {
  ClearMatrix(matrix);
  EmbedBasicPatterns(version, matrix);
  EmbedTypeInfo(level, maskPattern, matrix);
  MaybeEmbedVersionInfo(version, matrix);
  EmbedDataBits(dataBits, maskPattern, matrix);
}

void TMatrixUtil::ClearMatrix(TByteMatrix& matrix) { matrix.Clear(TByteMatrix::kEmpty); }

// The finders and their light separators go on three corners; for n = 21 the upper-right
// horizontal separator covers row 7, columns 13 to 20.
void TMatrixUtil::EmbedBasicPatterns(int32_t version, TByteMatrix& matrix) {
  const int32_t n = matrix.Width();
  Localizador(0, 0, matrix);
  Localizador(n - 7, 0, matrix);
  Localizador(0, n - 7, matrix);
  Separador(0, 7, 8, 1, matrix);
  Separador(7, 0, 1, 7, matrix);
  Separador(n - 8, 7, 8, 1, matrix);
  Separador(n - 8, 0, 1, 7, matrix);
  Separador(0, n - 8, 8, 1, matrix);
  Separador(7, n - 7, 1, 7, matrix);

  matrix.Set(8, n - 8, true);  // the dark module

  const TIntegerArray& centros = TVersion::GetVersionForNumber(version).AlignmentPatternCenters();
  // Every pair of listed centres is tried, and any centre already set, such as one inside a
  // finder, is skipped. Finders must be laid before this check.
  for (int32_t cy : centros)
    for (int32_t cx : centros)
      if (matrix.IsEmpty(cx, cy)) Alinhamento(cx, cy, matrix);

  // Timing runs along row 6 and column 6 between the finders, dark on even indices, and skips
  // cells the alignment patterns already took.
  for (int32_t i = 8; i < n - 8; ++i) {
    if (matrix.IsEmpty(i, 6)) matrix.Set(i, 6, i % 2 == 0);
    if (matrix.IsEmpty(6, i)) matrix.Set(6, i, i % 2 == 0);
  }
}

// The second copy puts bits 0 to 7 along row 8 from column n-1 leftward, and bits 8 to 14 down
// column 8 from row n-7 to n-1.
void TMatrixUtil::EmbedTypeInfo(const TErrorCorrectionLevel& level, int32_t maskPattern, TByteMatrix& matrix) {
  const int32_t bits = MakeTypeInfoBits(level, maskPattern);
  const int32_t n = matrix.Width();
  for (int32_t i = 0; i < 15; ++i) {
    const bool bit = (bits >> i) & 1;
    matrix.Set(kCoordenadasFormato[i][0], kCoordenadasFormato[i][1], bit);
    if (i < 8)
      matrix.Set(n - 1 - i, 8, bit);
    else
      matrix.Set(8, n - 15 + i, bit);
  }
}

// Versions below 7 carry no version block. Bit i goes to column n-11+i%3, row i/3, and the
// transposed cell; for n = 45, bits 0 to 2 land on columns 34 to 36 of row 0.
void TMatrixUtil::MaybeEmbedVersionInfo(int32_t version, TByteMatrix& matrix) {
  if (version < 7) return;
  const int32_t bits = MakeVersionInfoBits(version);
  const int32_t n = matrix.Width();
  for (int32_t i = 0; i < 18; ++i) {
    const bool bit = (bits >> i) & 1;
    const int32_t a = n - 11 + i % 3;
    const int32_t b = i / 3;
    matrix.Set(a, b, bit);  // upper right, beside the finder
    matrix.Set(b, a, bit);  // lower left
  }
}

// Cells still empty after all fixed patterns are exactly the data cells.
void TMatrixUtil::EmbedDataBits(const TBitArray& dataBits, int32_t maskPattern, TByteMatrix& matrix) {
  PlaceDataBits(DataCells(matrix), dataBits, maskPattern, matrix);
}

// Walks column pairs from the right edge, alternating upward and downward, right column before
// left in each row; for n = 21 the pairs start at 20, 18, …, 8, then 5, 3, 1. Coordinates are
// stored as uint8_t, which holds sides up to 255.
std::vector<TMatrixUtil::TCelula> TMatrixUtil::DataCells(const TByteMatrix& matrix) {
  const int32_t n = matrix.Width();
  std::vector<TCelula> celulas;
  celulas.reserve(static_cast<size_t>(n) * static_cast<size_t>(n));
  int32_t direcao = -1;
  int32_t y = n - 1;
  for (int32_t x = n - 1; x > 0; x -= 2) {
    if (x == 6) --x;  // the vertical timing pattern is no part of any pair
    for (; y >= 0 && y < n; y += direcao)
      for (int32_t xx = x; xx > x - 2; --xx)
        if (matrix.IsEmpty(xx, y)) celulas.push_back({static_cast<uint8_t>(xx), static_cast<uint8_t>(y)});
    direcao = -direcao;
    // The inner loop leaves y at -1 or n, so one step back brings it to the edge row where the
    // next pair starts.
    y += direcao;
  }
  return celulas;
}

namespace {

// Every listed cell is written; cells past the last bit get a 0 that is still masked. This leaves
// no empty cell for the penalty.
template <int32_t M>
void Colocar(const std::vector<TMatrixUtil::TCelula>& celulas, const TBitArray& bits, TByteMatrix& matrix) {
  const size_t n = std::min(celulas.size(), static_cast<size_t>(bits.Size()));
  for (size_t i = 0; i < celulas.size(); ++i) {
    const auto c = celulas[i];
    const bool bit = i < n && bits.Get(static_cast<int32_t>(i));
    matrix.Set(c.x, c.y, bit != DataMaskBit<M>(c.x, c.y));
  }
}

}  // namespace

// Turns the runtime mask number into a template argument, so each loop uses one fixed formula;
// numbers outside 0..7 throw.
void TMatrixUtil::PlaceDataBits(const std::vector<TCelula>& cells, const TBitArray& dataBits, int32_t maskPattern,
                                TByteMatrix& matrix) {
  switch (maskPattern) {
    case 0: Colocar<0>(cells, dataBits, matrix); break;
    case 1: Colocar<1>(cells, dataBits, matrix); break;
    case 2: Colocar<2>(cells, dataBits, matrix); break;
    case 3: Colocar<3>(cells, dataBits, matrix); break;
    case 4: Colocar<4>(cells, dataBits, matrix); break;
    case 5: Colocar<5>(cells, dataBits, matrix); break;
    case 6: Colocar<6>(cells, dataBits, matrix); break;
    case 7: Colocar<7>(cells, dataBits, matrix); break;
    default: throw std::invalid_argument("máscara de QR Code inválida");
  }
}

// level.Bits() sits above the three mask bits; the result is these data bits followed by the
// 10-bit BCH remainder, then XORed with kFormatoMascara, making 15 bits.
int32_t TMatrixUtil::MakeTypeInfoBits(const TErrorCorrectionLevel& level, int32_t maskPattern) {
  const int32_t dados = (level.Bits() << 3) | maskPattern;
  return ((dados << 10) | CalculateBCHCode(dados, kFormatoPoly)) ^ kFormatoMascara;
}

// The version sits above its 12-bit BCH remainder, making the 18 bits MaybeEmbedVersionInfo
// spreads out.
int32_t TMatrixUtil::MakeVersionInfoBits(int32_t version) {
  return (version << 12) | CalculateBCHCode(version, kVersaoPoly);
}

// Does polynomial division over GF(2): the value is shifted up by the polynomial's degree. The
// polynomial, aligned under the highest set bit, is XORed away until fewer bits than the
// polynomial remain, so the result is the remainder and 0 stays 0.
int32_t TMatrixUtil::CalculateBCHCode(int32_t value, int32_t poly) {
  const int32_t bitsPoly = TamanhoEmBits(static_cast<uint32_t>(poly));
  value <<= bitsPoly - 1;
  while (TamanhoEmBits(static_cast<uint32_t>(value)) >= bitsPoly)
    value ^= poly << (TamanhoEmBits(static_cast<uint32_t>(value)) - bitsPoly);
  return value;
}

}  // namespace orv::qrcode
