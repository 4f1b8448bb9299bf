// posprinter/qrcode/bit_array.h - a growable bit sequence, written most
// significant bit first.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace orv::qrcode {

class TBitArray {
 public:
  int32_t Size() const { return FSize; }
  int32_t SizeInBytes() const { return (FSize + 7) / 8; }
  bool Get(int32_t i) const { return (FBits[static_cast<size_t>(i) / 32] >> (i % 32)) & 1U; }

  void AppendBit(bool bit) {
    if (FSize % 32 == 0) FBits.push_back(0);
    if (bit) FBits.back() |= 1U << (FSize % 32);
    ++FSize;
  }
  // The `numBits` low bits of `value`, most significant first (0..32 bits).
  void AppendBits(uint32_t value, int32_t numBits);
  void AppendBitArray(const TBitArray& other);
  // Every 8 bits make one byte, the first bit the most significant; a last
  // incomplete byte is filled with zero bits.
  std::vector<uint8_t> ToBytes() const;

 private:
  std::vector<uint32_t> FBits;  // bit i in word i div 32, at bit i mod 32
  int32_t FSize = 0;
};

}  // namespace orv::qrcode
