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

// Lines are at most 177 modules long.
constexpr int32_t kMaxLinha = 177;

void SomarLinha(const uint8_t* l, int32_t n, TPenalidadesDaLinha& p) {
  // Where each run of one colour starts, recorded without branches (colours
  // change unpredictably inside the data).
  int32_t inicio[kMaxLinha + 1];
  int32_t corridas = 1;
  inicio[0] = 0;
  for (int32_t i = 1; i < n; ++i) {
    inicio[corridas] = i;
    corridas += l[i] != l[i - 1];
  }
  inicio[corridas] = n;
  const auto tamanho = [&inicio](int32_t k) { return inicio[k + 1] - inicio[k]; };

  for (int32_t k = 0; k < corridas; ++k)
    if (tamanho(k) >= 5) p.Corridas += 3 + (tamanho(k) - 5);

  // Dark-light-dark-dark-dark-light-dark: runs light 1, dark 3, light 1
  // between two dark runs. Four light modules after it need the closing dark
  // run to be one module long and followed by a light run of four or more;
  // before it, the same on the opening side.
  for (int32_t k = 1; k + 3 < corridas; ++k) {
    if (l[inicio[k]] != 0 || tamanho(k) != 1 || tamanho(k + 1) != 3 || tamanho(k + 2) != 1) continue;
    const bool depois = tamanho(k + 3) == 1 && k + 4 < corridas && tamanho(k + 4) >= 4;
    const bool antes = tamanho(k - 1) == 1 && k >= 2 && tamanho(k - 2) >= 4;
    if (depois || antes) p.Localizadores += 40;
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
