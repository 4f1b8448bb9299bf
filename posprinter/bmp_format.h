// posprinter/bmp_format.h - field offsets of the Windows BMP headers and
// little-endian access to them.
#pragma once
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>

namespace orv::bmp {

// BITMAPFILEHEADER (14 bytes) followed by BITMAPINFOHEADER (40 bytes).
constexpr size_t kAssinatura = 0;        // "BM"
constexpr size_t kInicioDosPixels = 10;  // offset of the pixel data
constexpr size_t kTamanhoInfo = 14;      // size of the info header
constexpr size_t kLargura = 18;
constexpr size_t kAltura = 22;           // positive: rows bottom-up
constexpr size_t kPlanos = 26;
constexpr size_t kBitsPorPixel = 28;
constexpr size_t kCompressao = 30;       // 0 = uncompressed
constexpr size_t kTamanhoDosPixels = 34;
constexpr size_t kCoresUsadas = 46;
constexpr size_t kTamanhoCabecalhos = 54;

// Bytes of a row of `largura` pixels, padded to 4 bytes.
inline int64_t BytesPorLinha(int64_t largura, int32_t bitsPorPixel) {
  return (largura * bitsPorPixel + 31) / 32 * 4;
}

// False when the text has fewer than 2 or 4 bytes at `pos`.
bool LerU16(const std::string& b, size_t pos, uint16_t& v);
bool LerU32(const std::string& b, size_t pos, uint32_t& v);

void EscreverU16(std::string& b, uint16_t v);
void EscreverU32(std::string& b, uint32_t v);

// The stream's bytes from `inicio` to its end; the position is put back.
std::string LerStream(std::istream& stream, std::streamoff inicio);

}  // namespace orv::bmp
