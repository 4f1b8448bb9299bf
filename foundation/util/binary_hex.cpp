/*
 * Converts integers to fixed-width base-2 text and to little-endian byte text and back,
 * hexadecimal text to bytes and back, and tests or sets single bits of a 32-bit value. HexToAscii
 * throws on a bad pair, and TentarHexToAscii wraps it to return a flag instead.
 */
#include "foundation/util/binary_hex.h"

#include "foundation/base/exceptions.h"
#include "foundation/util/text_utils.h"
#include "foundation/util/windows1252.h"

namespace orv {
namespace {

// -1 marks a character that is not hexadecimal, which is what lets HexToAscii reject a pair.
int ValorHex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Only the low five bits of NumBit are used, so the shift stays below 32: 33 selects bit 1, and -1
// selects bit 31.
uint32_t Mascara(int32_t NumBit) { return 1u << (static_cast<uint32_t>(NumBit) & 31u); }

}  // namespace

std::string IntToBin(int32_t value, int32_t digits) {
  if (digits <= 0) return {};
  std::string out(static_cast<size_t>(digits), '0');
  // Bits are filled from the right until the value reaches 0 or the digits run out; a negative
  // value skips the loop. For example, 5 in 4 digits gives "0101".
  for (size_t i = out.size(); value > 0 && i > 0; --i, value >>= 1) {
    if (value & 1) out[i - 1] = '1';
  }
  return out;
}

int32_t BinarioParaInteiro(const std::string& AValue) {
  uint32_t v = 0;
  // Shifting a uint32_t discards the bits beyond 32.
  for (char c : AValue) v = (v << 1) | (c == '1' ? 1u : 0u);
  return static_cast<int32_t>(v);
}

std::string IntToLEStr(int32_t AInteger, int32_t BytesStr) {
  std::string out;
  auto v = static_cast<uint32_t>(AInteger);
  for (int32_t i = 0; i < BytesStr; ++i) {
    // From the fifth byte on, a 0 is written instead of shifting by 32 or more.
    out += static_cast<char>(i < 4 ? (v >> (8 * i)) & 0xFF : 0);
  }
  return out;
}

std::string HexToAscii(const std::string& HexStr) {
  const std::string hex = Trim(HexStr);
  std::string bytes;
  // i + 1 < size stops before an unpaired last character.
  for (size_t i = 0; i + 1 < hex.size(); i += 2) {
    const int alto = ValorHex(hex[i]);
    const int baixo = ValorHex(hex[i + 1]);
    if (alto < 0 || baixo < 0) {
      throw EConvertError("\"" + hex.substr(i, 2) + "\" não é um valor hexadecimal válido");
    }
    bytes += static_cast<char>(alto * 16 + baixo);
  }
  return OrvStr(bytes);
}

bool TentarHexToAscii(const std::string& HexStr, std::string& Resultado) {
  try {
    Resultado = HexToAscii(HexStr);
    return true;
  } catch (const EConvertError&) {
    Resultado.clear();
    return false;
  }
}

std::string AsciiToHex(const std::string& ABinaryString) {
  static constexpr char kDigitos[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(ABinaryString.size() * 2);
  for (unsigned char c : ABinaryString) {
    // The high nibble is written first, so 0x3A becomes "3A".
    out += kDigitos[c >> 4];
    out += kDigitos[c & 15];
  }
  return out;
}

bool BitLigado(int32_t AValue, int32_t NumBit) {
  return (static_cast<uint32_t>(AValue) & Mascara(NumBit)) != 0;
}

void LigarBit(int32_t& AValue, int32_t NumBit) {
  AValue = static_cast<int32_t>(static_cast<uint32_t>(AValue) | Mascara(NumBit));
}

}  // namespace orv
