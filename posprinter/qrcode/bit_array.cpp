// posprinter/qrcode/bit_array.cpp
#include "posprinter/qrcode/bit_array.h"

#include <stdexcept>

namespace orv::qrcode {

// Bits go out from bit numBits-1 down to bit 0, so the most significant comes first; numBits 0
// appends nothing, and 32 is allowed because the shift never exceeds 31.
void TBitArray::AppendBits(uint32_t value, int32_t numBits) {
  if (numBits < 0 || numBits > 32) throw std::invalid_argument("número de bits inválido");
  for (int32_t i = numBits - 1; i >= 0; --i) AppendBit((value >> i) & 1U);
}

void TBitArray::AppendBitArray(const TBitArray& other) {
  for (int32_t i = 0; i < other.FSize; ++i) AppendBit(other.Get(i));
}

// Set bit i goes into byte i/8 at mask 0x80 >> (i%8); ten set bits give the bytes FF then C0, with
// the last six bits left zero.
std::vector<uint8_t> TBitArray::ToBytes() const {
  std::vector<uint8_t> bytes(static_cast<size_t>(SizeInBytes()), 0);
  for (int32_t i = 0; i < FSize; ++i)
    if (Get(i)) bytes[static_cast<size_t>(i / 8)] |= static_cast<uint8_t>(0x80 >> (i % 8));
  return bytes;
}

}  // namespace orv::qrcode
