// posprinter/qrcode/byte_matrix.h - the module matrix while a symbol is built.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace orv::qrcode {

// Width x height cells, row-major: the cell (x, y) is column x of row y.
// 0 light, 1 dark, kEmpty not yet set (read back as -1).
class TByteMatrix {
 public:
  static constexpr uint8_t kEmpty = 255;

  TByteMatrix(int32_t width, int32_t height)
      : FWidth(width), FHeight(height), FCells(static_cast<size_t>(width) * height, kEmpty) {}

  int32_t Width() const { return FWidth; }
  int32_t Height() const { return FHeight; }
  int32_t Get(int32_t x, int32_t y) const {
    const uint8_t v = FCells[Indice(x, y)];
    return v == kEmpty ? -1 : v;
  }
  bool IsEmpty(int32_t x, int32_t y) const { return FCells[Indice(x, y)] == kEmpty; }
  void Set(int32_t x, int32_t y, uint8_t value) { FCells[Indice(x, y)] = value; }
  void Set(int32_t x, int32_t y, bool dark) { FCells[Indice(x, y)] = dark ? 1 : 0; }
  void Clear(uint8_t value) { FCells.assign(FCells.size(), value); }
  // The cells of row y, FWidth of them.
  const uint8_t* Row(int32_t y) const { return FCells.data() + Indice(0, y); }

 private:
  size_t Indice(int32_t x, int32_t y) const { return static_cast<size_t>(y) * FWidth + x; }

  int32_t FWidth;
  int32_t FHeight;
  std::vector<uint8_t> FCells;
};

}  // namespace orv::qrcode
