// posprinter/qrcode/mask_util.cpp
#include "posprinter/qrcode/mask_util.h"

#include <cstdlib>
#include <stdexcept>
#include <vector>

namespace orv::qrcode {
namespace {

// Rules 1 and 3 along one line of n modules.
struct TPenalidadesDaLinha {
  int32_t Corridas = 0;
  int32_t Localizadores = 0;
};

bool QuatroClaros(const uint8_t* l) { return (l[0] | l[1] | l[2] | l[3]) == 0; }

void SomarLinha(const uint8_t* l, int32_t n, TPenalidadesDaLinha& p) {
  // A run of r >= 5 modules costs r - 2: one for each of its r - 4 windows
  // of five equal modules, plus two on the first such window. Counted
  // without branches over a window of the last modules (newest in bit 0).
  uint32_t janela = 0;
  for (int32_t i = 0; i < n; ++i) {
    janela = ((janela << 1) | l[i]) & 0xFF;
    if (i < 4) continue;
    const uint32_t cinco = janela & 0x1F;
    const int32_t iguais = (cinco == 0) | (cinco == 0x1F);
    const int32_t primeira = (i == 4) | (((janela >> 5) ^ (janela >> 4)) & 1);
    p.Corridas += iguais * (1 + 2 * primeira);
    if ((janela & 0x7F) == 0x5D && i >= 6) {  // 1011101 starting at x
      const int32_t x = i - 6;
      if ((x + 10 < n && QuatroClaros(l + x + 7)) || (x >= 4 && QuatroClaros(l + x - 4))) p.Localizadores += 40;
    }
  }
}

// Rules 1 and 3 over every row and every column.
TPenalidadesDaLinha SomarLinhasEColunas(const TByteMatrix& m) {
  TPenalidadesDaLinha p;
  const int32_t w = m.Width(), h = m.Height();
  std::vector<uint8_t> coluna(static_cast<size_t>(h));
  for (int32_t y = 0; y < h; ++y) SomarLinha(m.Row(y), w, p);
  for (int32_t x = 0; x < w; ++x) {
    for (int32_t y = 0; y < h; ++y) coluna[static_cast<size_t>(y)] = m.Row(y)[x];
    SomarLinha(coluna.data(), h, p);
  }
  return p;
}

}  // namespace

bool TMaskUtil::GetDataMaskBit(int32_t maskPattern, int32_t x, int32_t y) {
  switch (maskPattern) {
    case 0: return DataMaskBit<0>(x, y);
    case 1: return DataMaskBit<1>(x, y);
    case 2: return DataMaskBit<2>(x, y);
    case 3: return DataMaskBit<3>(x, y);
    case 4: return DataMaskBit<4>(x, y);
    case 5: return DataMaskBit<5>(x, y);
    case 6: return DataMaskBit<6>(x, y);
    case 7: return DataMaskBit<7>(x, y);
    default: throw std::invalid_argument("máscara de QR Code inválida");
  }
}

int32_t TMaskUtil::CalculateMaskPenalty(const TByteMatrix& matrix) {
  const TPenalidadesDaLinha p = SomarLinhasEColunas(matrix);
  return p.Corridas + ApplyMaskPenaltyRule2(matrix) + p.Localizadores + ApplyMaskPenaltyRule4(matrix);
}

int32_t TMaskUtil::ApplyMaskPenaltyRule1(const TByteMatrix& matrix) { return SomarLinhasEColunas(matrix).Corridas; }

int32_t TMaskUtil::ApplyMaskPenaltyRule2(const TByteMatrix& matrix) {
  int32_t blocos = 0;
  for (int32_t y = 0; y + 1 < matrix.Height(); ++y) {
    const uint8_t* a = matrix.Row(y);
    const uint8_t* b = matrix.Row(y + 1);
    for (int32_t x = 0; x + 1 < matrix.Width(); ++x)
      blocos += (a[x] == a[x + 1]) & (a[x] == b[x]) & (b[x] == b[x + 1]);
  }
  return 3 * blocos;
}

int32_t TMaskUtil::ApplyMaskPenaltyRule3(const TByteMatrix& matrix) {
  return SomarLinhasEColunas(matrix).Localizadores;
}

int32_t TMaskUtil::ApplyMaskPenaltyRule4(const TByteMatrix& matrix) {
  int32_t escuros = 0;
  for (int32_t y = 0; y < matrix.Height(); ++y) {
    const uint8_t* r = matrix.Row(y);
    for (int32_t x = 0; x < matrix.Width(); ++x) escuros += r[x];
  }
  const int32_t total = matrix.Width() * matrix.Height();
  // |P - 50| / 5 with P = 100 * escuros / total, kept in integers.
  return std::abs(escuros * 2 - total) * 10 / total * 10;
}

}  // namespace orv::qrcode
