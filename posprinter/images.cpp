// posprinter/images.cpp
#include "posprinter/images.h"

#include <algorithm>
#include <istream>
#include <sstream>

#include "foundation/util/binary_hex.h"  // IntToBin, BinarioParaInteiro
#include "posprinter/bitmap.h"
#include "posprinter/bmp_format.h"
#include "posprinter/qrcode/utf16.h"

namespace orv {
namespace {

// Bytes in one raster row, rounded up: a width of 10 gives (10+7)/8 = 2.
int32_t BytesPorLinha(int32_t largura) { return (largura + 7) / 8; }

// A field past the end of the data raises an error instead of reading as zero.
uint32_t CampoObrigatorio(const std::string& b, size_t pos) {
  uint32_t v = 0;
  if (!bmp::LerU32(b, pos, v)) throw Exception("Erro de leitura do stream: fim dos dados");
  return v;
}

}  // namespace

bool StreamBMPMonocromatico(std::istream& AStream, bool CheckIsMono) {
  const std::string b = bmp::LerStream(AStream, 0);
  uint16_t planos = 0, bpp = 0;
  if (b.compare(0, 2, "BM") != 0) return false;
  if (!CheckIsMono) return true;
  // Needs the "BM" signature; with CheckIsMono it also needs one plane at 1 bit per pixel, and a
  // header too short to hold those fields fails.
  return bmp::LerU16(b, bmp::kPlanos, planos) && bmp::LerU16(b, bmp::kBitsPorPixel, bpp) && planos == 1 && bpp == 1;
}

void BMPMonocromaticoParaRasterStr(std::istream& ABMPStream, bool InvertImg, int32_t& AWidth, int32_t& AHeight,
                                   std::string& ARasterStr) {
  if (!StreamBMPMonocromatico(ABMPStream, true)) throw EOrvImage("Imagem não é BMP Monocromática");
  const std::string b = bmp::LerStream(ABMPStream, 0);
  const int64_t inicio = CampoObrigatorio(b, bmp::kInicioDosPixels);
  int64_t tamanho = CampoObrigatorio(b, bmp::kTamanhoDosPixels);
  const auto largura = static_cast<int32_t>(CampoObrigatorio(b, bmp::kLargura));
  const auto altura = static_cast<int32_t>(CampoObrigatorio(b, bmp::kAltura));
  AHeight = altura;
  ARasterStr.clear();
  if (altura < 1) throw EOrvImage("Altura do Bitmap [" + std::to_string(altura) + "] inválida");
  if (largura < 1) throw EOrvImage("Largura do Bitmap [" + std::to_string(largura) + "] inválida");

  const int32_t bw = BytesPorLinha(largura);
  AWidth = 8 * bw;
  // Ones for the bits of the last byte beyond the picture: largura 10 gives AWidth 16 and a mask
  // of (1<<6)-1 = 0x3F.
  const auto mascaraPreenchimento = static_cast<uint8_t>((1U << (AWidth - largura)) - 1);

  const auto total = static_cast<int64_t>(b.size());
  // A size field of 0 means everything from the pixel offset to the end of the data.
  if (tamanho == 0) tamanho = total - inicio;
  const int64_t tamanhoInformado = tamanho;
  // The row stride comes from the data size, so padded rows of any width work.
  const int64_t bitsPorLinha = tamanho * 8 / altura;
  const int64_t passo = (bitsPorLinha + 7) / 8;
  if (tamanho * 8 % altura != 0) tamanho = altura * passo;
  // Rows narrower than the width would be read over each other (or, at
  // stride 0, forever).
  if (passo < bw) throw EOrvImage("Tamanho dos dados do Bitmap [" + std::to_string(tamanhoInformado) + "] inválido");

  // Rows run from the end of the pixel data backwards, i.e. from the top of
  // the picture down; a row that would start inside the headers is not read.
  int32_t linhas = 0;
  // p is the last byte of a row and starts at the data's end, or at the last byte present when the
  // size runs past it. Example: inicio 62, tamanho 40 and stride 4 read rows starting at 98, 94
  // and so on down to 62.
  for (int64_t p = std::min(inicio + tamanho, total) - 1; p - passo + 1 >= inicio; p -= passo) {
    std::string linha = b.substr(static_cast<size_t>(p - passo + 1), static_cast<size_t>(bw));
    // The padding bits are set to 1 before any inversion, so with InvertImg they end up 0.
    linha.back() = static_cast<char>(static_cast<uint8_t>(linha.back()) | mascaraPreenchimento);
    if (InvertImg)
      for (char& c : linha) c = static_cast<char>(~c);
    ARasterStr += linha;
    ++linhas;
  }
  // The rows actually read, fewer than the header's height when the data is short.
  AHeight = linhas;
}

void BitmapParaRasterStr(const TOrvBitmap& ABitmap, bool InvertImg, int32_t& AWidth, int32_t& AHeight,
                         std::string& ARasterStr, int32_t LuminosityThreshold) {
  // A 1-bit bitmap goes through its own BMP encoding, with inversion on.
  if (ABitmap.PixelFormat() == pf1bit) {
    std::stringstream bmpStream;
    ABitmap.SaveToStream(bmpStream);
    BMPMonocromaticoParaRasterStr(bmpStream, true, AWidth, AHeight, ARasterStr);
    return;
  }
  AWidth = ABitmap.Width();
  AHeight = ABitmap.Height();
  ARasterStr.clear();
  ARasterStr.reserve(static_cast<size_t>(BytesPorLinha(AWidth)) * static_cast<size_t>(AHeight));
  for (int32_t y = 0; y < AHeight; ++y) {
    uint8_t byte = 0;
    for (int32_t x = 0; x < AWidth; ++x) {
      const uint32_t c = ABitmap.Pixel(x, y);
      // In integers, so that trunc() of the weighted sum is exact.
      const uint32_t luminosidade = (30 * ((c >> 16) & 0xFF) + 59 * ((c >> 8) & 0xFF) + 11 * (c & 0xFF)) / 100;
      // A dot where luminosity is above the threshold, or at or below it when InvertImg is set.
      const bool ponto = (static_cast<int32_t>(luminosidade) > LuminosityThreshold) != InvertImg;
      if (ponto) byte |= static_cast<uint8_t>(0x80 >> (x % 8));
      // A byte is written every 8 pixels and at the row's end, so a width of 10 gives 2 bytes a
      // row, with the unused low bits 0.
      if (x % 8 == 7 || x == AWidth - 1) {
        ARasterStr.push_back(static_cast<char>(byte));
        byte = 0;
      }
    }
  }
}

void RasterStrToAscII(const std::string& ARasterStr, int32_t AWidth, bool InvertImg, TStringList& AList) {
  if (AWidth < 1) throw EOrvImage("RasterStrToAscII: AWidth é obrigatório");
  AList.Clear();
  // Each row has 8 characters per byte, padding included; trailing bytes that do not fill a row
  // are dropped.
  const size_t tamanhoLinha = 8 * static_cast<size_t>(BytesPorLinha(AWidth));
  std::string linha;
  for (char c : ARasterStr) {
    const uint8_t byte = InvertImg ? static_cast<uint8_t>(~c) : static_cast<uint8_t>(c);
    linha += IntToBin(byte, 8);
    if (linha.size() == tamanhoLinha) {
      AList.Add(linha);
      linha.clear();
    }
  }
}

void AscIIParaRasterStr(const TStringList& AList, int32_t& AWidth, int32_t& AHeight, std::string& ARasterStr) {
  AHeight = AList.Count();
  AWidth = 0;
  ARasterStr.clear();
  if (AHeight == 0) return;
  // The first line's length sets the width for every row; longer lines are cut and shorter ones
  // padded with '0'.
  AWidth = static_cast<int32_t>(AList[0].size());
  const size_t bitsLinha = 8 * static_cast<size_t>(BytesPorLinha(AWidth));
  for (const std::string& original : AList.Strings) {
    // Every line to the same width, so that each row has the same bytes.
    std::string linha = original.substr(0, bitsLinha);
    linha.resize(bitsLinha, '0');
    for (size_t i = 0; i < bitsLinha; i += 8)
      ARasterStr.push_back(static_cast<char>(BinarioParaInteiro(linha.substr(i, 8))));
  }
}

void RasterStrParaColunas(const std::string& ARasterStr, int32_t AWidth, TAnsiStringList& AColumns,
                          int32_t BytesPerSlice) {
  TStringList desenho;
  // Goes through the '0'/'1' text, so the padding bits of each row's last byte become columns too.
  RasterStrToAscII(ARasterStr, AWidth, false, desenho);
  int32_t largura = 0, altura = 0;
  AscIIParaColunas(desenho, largura, altura, BytesPerSlice, AColumns);
}

void AscIIParaColunas(const TStringList& AList, int32_t& AWidth, int32_t& AHeight, int32_t BytesPerSlice,
                      TAnsiStringList& AColumns) {
  AColumns.Clear();
  AHeight = AList.Count();
  AWidth = 0;
  if (AHeight == 0) return;
  AWidth = static_cast<int32_t>(AList[0].size());
  const int32_t colunas = 8 * BytesPorLinha(AWidth);
  // A given slice height is kept even for an image shorter than one band:
  // a bit-image command announces that many bytes a column.
  const int32_t bytesFatia = BytesPerSlice > 0 ? BytesPerSlice : BytesPorLinha(AHeight);
  // Example: BytesPerSlice 3 makes 24-dot bands; a 50-row image gives bands at rows 0, 24 and 48,
  // the last one mostly blank.
  const int32_t alturaFaixa = 8 * bytesFatia;
  const auto ponto = [&AList](int32_t linha, int32_t coluna) {
    // Rows below the image and columns past a line's end count as blank, which fills out the last
    // band.
    if (linha >= AList.Count()) return false;
    const std::string& s = AList[linha];
    return static_cast<size_t>(coluna) < s.size() && s[static_cast<size_t>(coluna)] == '1';
  };
  for (int32_t topo = 0; topo < AHeight; topo += alturaFaixa) {
    std::string fatia;
    fatia.reserve(static_cast<size_t>(colunas) * static_cast<size_t>(bytesFatia));
    for (int32_t coluna = 0; coluna < colunas; ++coluna)
      for (int32_t k = 0; k < bytesFatia; ++k) {
        uint8_t byte = 0;
        for (int32_t bit = 0; bit < 8; ++bit)
          if (ponto(topo + 8 * k + bit, coluna)) byte |= static_cast<uint8_t>(0x80 >> bit);
        fatia.push_back(static_cast<char>(byte));
      }
    AColumns.Add(fatia);
  }
}

void DesenharQRCodeNoBitmap(const std::string& AText, TOrvBitmap& ATarget, TQRTextEncoding AEncoding) {
  TOrvQRCode qr;
  qr.SetEncoding(AEncoding);
  // Each module becomes one pixel, so the bitmap is Columns by Rows pixels, quiet zone included.
  qr.SetQuietZone(1);
  try {
    qr.SetData(Utf8ParaUtf16(AText));
  } catch (const EOrvQRCode& e) {
    // QR errors reach the caller as image errors with the same message.
    throw EOrvImage(e.what());
  }
  TOrvBitmap bitmap(qr.Columns(), qr.Rows());
  for (int32_t r = 0; r < qr.Rows(); ++r)
    for (int32_t c = 0; c < qr.Columns(); ++c) bitmap.SetPixel(c, r, qr.IsDark(r, c) ? 0x000000 : 0xFFFFFF);
  ATarget = std::move(bitmap);
}

}  // namespace orv
