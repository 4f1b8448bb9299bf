// foundation/dfe/base64.cpp
#include "foundation/dfe/base64.h"

#include <cstdint>

#include "foundation/base/exceptions.h"

namespace orv {
namespace {

constexpr char kAlfabeto[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Gives a character's 6-bit value in kAlfabeto's order; -1 marks a character outside the alphabet,
// which DecodificarBase64 rejects.
int ValorDoCaractere(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

[[noreturn]] void Invalido() { throw EOrvDFeException("Conteúdo Base64 inválido"); }

}  // namespace

std::string CodificarBase64(const std::string& Bytes) {
  std::string out;
  // Each started group of three bytes writes four characters, so 4 bytes reserve (4 + 2) / 3 * 4 =
  // 8.
  out.reserve((Bytes.size() + 2) / 3 * 4);
  for (size_t i = 0; i < Bytes.size(); i += 3) {
    // n is how many real bytes this group holds, 1 to 3; only the last group can hold fewer than
    // 3.
    const size_t n = Bytes.size() - i < 3 ? Bytes.size() - i : 3;
    // The group is packed into 24 bits with the first byte highest, and missing bytes stay zero:
    // the single byte "M" (77) gives symbols 19 and 16, written "TQ==".
    uint32_t bloco = static_cast<uint8_t>(Bytes[i]) << 16;
    if (n > 1) bloco |= static_cast<uint8_t>(Bytes[i + 1]) << 8;
    if (n > 2) bloco |= static_cast<uint8_t>(Bytes[i + 2]);
    out += kAlfabeto[(bloco >> 18) & 63];
    out += kAlfabeto[(bloco >> 12) & 63];
    // A group of n bytes writes n + 1 symbols and pads the rest with "=".
    out += n > 1 ? kAlfabeto[(bloco >> 6) & 63] : '=';
    out += n > 2 ? kAlfabeto[bloco & 63] : '=';
  }
  return out;
}

std::string DecodificarBase64(const std::string& Texto) {
  std::string out;
  out.reserve(Texto.size() / 4 * 3);
  uint32_t acumulado = 0;
  int bits = 0;
  size_t simbolos = 0;
  size_t preenchimento = 0;
  for (char c : Texto) {
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
    if (c == '=') {
      ++preenchimento;
      continue;
    }
    const int v = ValorDoCaractere(c);
    // A symbol after any "=" is data after the padding.
    if (v < 0 || preenchimento > 0) Invalido();
    // Each symbol adds 6 bits. A byte is emitted as soon as 8 are pending, and only the 8 bits
    // just above the leftover ones are read, so older bits still held in acumulado do no harm.
    acumulado = (acumulado << 6) | static_cast<uint32_t>(v);
    bits += 6;
    ++simbolos;
    if (bits >= 8) {
      bits -= 8;
      out += static_cast<char>((acumulado >> bits) & 0xFF);
    }
  }
  // A final group of one symbol carries no whole byte; padding, when
  // present, completes the last group of four.
  if (simbolos % 4 == 1 || preenchimento > 2 ||
      (preenchimento > 0 && (simbolos + preenchimento) % 4 != 0))
    Invalido();
  // Bits left over at the end, fewer than 8, are dropped: "TQ" holds 12 bits and gives only "M".
  return out;
}

}  // namespace orv
