// posprinter/bmp_format.cpp
#include "posprinter/bmp_format.h"

#include <istream>
#include <iterator>

namespace orv::bmp {

// Builds the value low byte first, so bytes 0x36 0x00 give 54; fails and leaves `v` untouched when
// fewer than 2 bytes remain at `pos`.
bool LerU16(const std::string& b, size_t pos, uint16_t& v) {
  if (pos + 2 > b.size()) return false;
  v = static_cast<uint16_t>(static_cast<uint8_t>(b[pos]) | static_cast<uint8_t>(b[pos + 1]) << 8);
  return true;
}

// Byte i goes to bits 8*i, so 0x36 0x00 0x00 0x00 gives 54; `v` is zeroed only after the length
// check passes.
bool LerU32(const std::string& b, size_t pos, uint32_t& v) {
  if (pos + 4 > b.size()) return false;
  v = 0;
  for (size_t i = 0; i < 4; ++i) v |= static_cast<uint32_t>(static_cast<uint8_t>(b[pos + i])) << (8 * i);
  return true;
}

void EscreverU16(std::string& b, uint16_t v) {
  b.push_back(static_cast<char>(v & 0xFF));
  b.push_back(static_cast<char>(v >> 8));
}

void EscreverU32(std::string& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// Clears the state first so a stream already at end can still report and seek. Clears it again
// because reading to the end sets eofbit, which would make the seek back fail.
std::string LerStream(std::istream& stream, std::streamoff inicio) {
  stream.clear();
  const std::streampos posicao = stream.tellg();
  stream.seekg(inicio);
  std::string bytes((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
  stream.clear();
  stream.seekg(posicao);
  return bytes;
}

}  // namespace orv::bmp
