// posprinter/bitmap.cpp
#include "posprinter/bitmap.h"

#include <cstdlib>
#include <fstream>
#include <ostream>
#include <utility>

#include "posprinter/bmp_format.h"
#include "posprinter/images.h"

namespace orv {
namespace {

// Weighted grey level 0..255 of a 00RRGGBB colour, using 30, 59 and 11 percent of red, green and
// blue. For example, 0xFF0000 gives 30*255/100 = 76.
int32_t Luminosidade(uint32_t c) {
  return static_cast<int32_t>((30 * ((c >> 16) & 0xFF) + 59 * ((c >> 8) & 0xFF) + 11 * (c & 0xFF)) / 100);
}

[[noreturn]] void BitmapInvalido() { throw EOrvImage("Arquivo de imagem não é um Bitmap válido"); }

// Joins three bytes stored blue, green, red at pos into 00RRGGBB. Callers check that pos+2 lies
// inside b.
uint32_t CorBGR(const std::string& b, size_t pos) {
  return static_cast<uint32_t>(static_cast<uint8_t>(b[pos + 2])) << 16 |
         static_cast<uint32_t>(static_cast<uint8_t>(b[pos + 1])) << 8 | static_cast<uint8_t>(b[pos]);
}

}  // namespace

// Negative sizes become zero, and every pixel starts white (0xFFFFFF).
TOrvBitmap::TOrvBitmap(int32_t width, int32_t height, TPixelFormat format)
    : FWidth(width < 0 ? 0 : width),
      FHeight(height < 0 ? 0 : height),
      FPixelFormat(format),
      FPixels(static_cast<size_t>(FWidth) * static_cast<size_t>(FHeight), 0xFFFFFF) {}

uint32_t TOrvBitmap::CorDaPaleta(uint32_t color) const {
  // Picks the palette entry closer in luminosity, with ties going to FPalette[0]. With FPalette[0]
  // black and FPalette[1] white, 0x808080 has luma 128: it is 127 from white and 128 from black,
  // so it becomes white.
  const int32_t l = Luminosidade(color);
  return std::abs(l - Luminosidade(FPalette[1])) < std::abs(l - Luminosidade(FPalette[0])) ? FPalette[1]
                                                                                              : FPalette[0];
}

void TOrvBitmap::SetPixel(int32_t x, int32_t y, uint32_t color) {
  color &= 0xFFFFFF;
  // The top byte is dropped. In 1-bit format every stored pixel is a palette entry, which
  // SaveToStream relies on when it compares against FPalette[1].
  FPixels[Indice(x, y)] = FPixelFormat == pf1bit ? CorDaPaleta(color) : color;
}

void TOrvBitmap::LoadFromStream(std::istream& stream) {
  using namespace bmp;
  const std::string b = LerStream(stream, stream.tellg());
  uint16_t planos = 0, bpp = 0;
  uint32_t inicio = 0, tamanhoInfo = 0, largura = 0, alturaBruta = 0, compressao = 0, cores = 0;
  if (b.size() < kTamanhoCabecalhos || b.compare(0, 2, "BM") != 0 || !LerU32(b, kInicioDosPixels, inicio) ||
      !LerU32(b, kTamanhoInfo, tamanhoInfo) || !LerU32(b, kLargura, largura) || !LerU32(b, kAltura, alturaBruta) ||
      !LerU16(b, kPlanos, planos) || !LerU16(b, kBitsPorPixel, bpp) || !LerU32(b, kCompressao, compressao) ||
      !LerU32(b, kCoresUsadas, cores))
    BitmapInvalido();
  const int32_t w = static_cast<int32_t>(largura);
  const int32_t hAssinada = static_cast<int32_t>(alturaBruta);
  // INT32_MIN is refused because std::abs of it would overflow.
  if (tamanhoInfo < 40 || planos != 1 || w < 1 || hAssinada == 0 || hAssinada == INT32_MIN) BitmapInvalido();
  if (compressao != 0 || (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32))
    throw EOrvImage("Formato de Bitmap não suportado: " + std::to_string(bpp) + " bits por pixel, compressão " +
                    std::to_string(compressao));
  // A positive height means rows are stored bottom-up; a negative one means top-down.
  const bool deCimaParaBaixo = hAssinada < 0;
  const int32_t h = std::abs(hAssinada);
  const int64_t stride = BytesPorLinha(w, bpp);
  // Computed in 64 bits so stride*h cannot wrap before it is compared with the data size.
  if (static_cast<int64_t>(inicio) + stride * h > static_cast<int64_t>(b.size())) BitmapInvalido();

  std::vector<uint32_t> paleta;
  if (bpp <= 8) {
    // A colour count of 0, or one above 2^bpp, means the full 2^bpp entries. For example, bpp 4
    // with cores 0 gives 16 entries, 64 bytes right after the info header.
    const size_t n = cores != 0 && cores <= (1U << bpp) ? cores : (1U << bpp);
    const size_t posPaleta = kTamanhoInfo + tamanhoInfo;
    if (posPaleta + 4 * n > inicio) BitmapInvalido();
    for (size_t i = 0; i < n; ++i) paleta.push_back(CorBGR(b, posPaleta + 4 * i));
  }

  // 1-bit images keep their format and palette; every other depth becomes 24-bit with its colours
  // resolved.
  TOrvBitmap novo(w, h, bpp == 1 ? pf1bit : pf24bit);
  if (bpp == 1) {
    novo.FPalette[0] = paleta[0];
    novo.FPalette[1] = paleta.size() > 1 ? paleta[1] : paleta[0];
  }
  for (int32_t y = 0; y < h; ++y) {
    const size_t linha = inicio + static_cast<size_t>(stride) * static_cast<size_t>(deCimaParaBaixo ? y : h - 1 - y);
    for (int32_t x = 0; x < w; ++x) {
      uint32_t cor;
      if (bpp <= 8) {
        const size_t bit = static_cast<size_t>(x) * bpp;
        const auto byte = static_cast<uint8_t>(b[linha + bit / 8]);
        // Indices are packed from the most significant bit. For example, with bpp 4 and x 3: bit
        // 12, byte 1, shift 8-4-4 = 0, so the low nibble.
        const uint32_t indice = (byte >> (8 - bpp - bit % 8)) & ((1U << bpp) - 1);
        // An index past the palette reads as black.
        cor = indice < paleta.size() ? paleta[indice] : 0;
      } else {
        cor = CorBGR(b, linha + static_cast<size_t>(x) * (bpp / 8));
      }
      novo.FPixels[novo.Indice(x, y)] = cor;
    }
  }
  *this = std::move(novo);
}

void TOrvBitmap::LoadFromFile(const std::string& fileName) {
  std::ifstream f(fileName, std::ios::binary);
  if (!f) throw EOrvImage("Não foi possível abrir o arquivo de imagem: " + fileName);
  LoadFromStream(f);
}

void TOrvBitmap::SaveToStream(std::ostream& stream) const {
  using namespace bmp;
  // The output is always 1-bit with a two-entry palette, or 24-bit, uncompressed, with a positive
  // height, so rows are written bottom-up.
  const int32_t bpp = FPixelFormat == pf1bit ? 1 : 24;
  const uint32_t tamanhoPaleta = FPixelFormat == pf1bit ? 8 : 0;
  const auto stride = static_cast<uint32_t>(BytesPorLinha(FWidth, bpp));
  const uint32_t inicio = kTamanhoCabecalhos + tamanhoPaleta;
  const uint32_t tamanhoPixels = stride * static_cast<uint32_t>(FHeight);

  std::string b = "BM";
  EscreverU32(b, inicio + tamanhoPixels);
  EscreverU32(b, 0);
  EscreverU32(b, inicio);
  EscreverU32(b, 40);
  EscreverU32(b, static_cast<uint32_t>(FWidth));
  EscreverU32(b, static_cast<uint32_t>(FHeight));
  EscreverU16(b, 1);
  EscreverU16(b, static_cast<uint16_t>(bpp));
  EscreverU32(b, 0);
  EscreverU32(b, tamanhoPixels);
  EscreverU32(b, 2835);  // 72 dpi
  EscreverU32(b, 2835);
  EscreverU32(b, FPixelFormat == pf1bit ? 2 : 0);
  EscreverU32(b, 0);
  // Writes the two palette entries, four bytes each.
  for (uint32_t i = 0; i < tamanhoPaleta / 4; ++i) EscreverU32(b, FPalette[i]);  // 00RRGGBB is B G R 0 on disk

  for (int32_t y = FHeight - 1; y >= 0; --y) {
    // Each row is zero-padded to stride. Its last bytes stay zero, which also makes 1-bit pixels
    // default to index 0.
    std::string linha(stride, '\0');
    for (int32_t x = 0; x < FWidth; ++x) {
      const uint32_t cor = Pixel(x, y);
      if (FPixelFormat == pf1bit) {
        // Only pixels equal to FPalette[1] set their bit, high bit first. If both entries are
        // equal, every bit stays 0.
        if (cor == FPalette[1] && FPalette[1] != FPalette[0]) linha[static_cast<size_t>(x / 8)] |= static_cast<char>(0x80 >> (x % 8));
      } else {
        linha[static_cast<size_t>(3 * x)] = static_cast<char>(cor & 0xFF);
        linha[static_cast<size_t>(3 * x + 1)] = static_cast<char>((cor >> 8) & 0xFF);
        linha[static_cast<size_t>(3 * x + 2)] = static_cast<char>((cor >> 16) & 0xFF);
      }
    }
    b += linha;
  }
  stream.write(b.data(), static_cast<std::streamsize>(b.size()));
}

}  // namespace orv
