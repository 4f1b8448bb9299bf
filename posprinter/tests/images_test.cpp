// Monochrome images: BMP streams, bitmaps and text drawings to rasters and
// column slices, checked against bytes worked out by hand.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

#include "foundation/dfe/base64.h"
#include "foundation/util/text_utils.h"
#include "posprinter/bitmap.h"
#include "posprinter/images.h"

namespace orv {
namespace {

using ::testing::StrEq;
using ::testing::ThrowsMessage;

// Built as a one-byte string holding NUL, because a "\0" literal would give an empty std::string.
const std::string kZero(1, '\0');

// These are the header fields MontarBMP writes, in the order tests give them: {width, height,
// bits, planes, data size}.
struct TCamposBMP {
  int32_t largura;
  int32_t altura;          // as written in the header
  uint16_t bitsPorPixel = 1;
  uint16_t planos = 1;
  int64_t tamanhoDados = -1;  // -1: the real size
};

// A 1-bit BMP; `linhas` holds each row's bytes from the top, and every row is
// padded to its 4-byte stride with 55 (which must never show).
std::string MontarBMP(const TCamposBMP& c, const std::vector<std::string>& linhas) {
  // The rows are written from the last one back, which is the bottom-up order of a BMP with a
  // positive height.
  std::string dados;
  for (auto l = linhas.rbegin(); l != linhas.rend(); ++l) {
    std::string linha = *l;
    while (linha.size() % 4 != 0) linha.push_back('\x55');
    dados += linha;
  }
  // Both helpers write little-endian, low byte first.
  auto u16 = [](std::string& b, uint32_t v) { b += static_cast<char>(v & 0xFF), b += static_cast<char>(v >> 8); };
  auto u32 = [&u16](std::string& b, uint32_t v) { u16(b, v & 0xFFFF), u16(b, v >> 16); };
  // The pixel data starts at offset 62: a 14-byte file header, then a 40-byte info header, then
  // two 4-byte palette entries.
  std::string b = "BM";
  u32(b, static_cast<uint32_t>(62 + dados.size()));
  // This field is the reserved word. The 62 that follows is the offset to the pixel data.
  u32(b, 0);
  u32(b, 62);
  u32(b, 40);
  u32(b, static_cast<uint32_t>(c.largura));
  u32(b, static_cast<uint32_t>(c.altura));
  u16(b, c.planos);
  u16(b, c.bitsPorPixel);
  // A compression value of 0 means uncompressed rows.
  u32(b, 0);
  u32(b, static_cast<uint32_t>(c.tamanhoDados < 0 ? static_cast<int64_t>(dados.size()) : c.tamanhoDados));
  // The fields are horizontal and vertical resolution (2835 each), 2 colours used, and 0 important
  // colours.
  u32(b, 2835), u32(b, 2835), u32(b, 2), u32(b, 0);
  u32(b, 0x000000), u32(b, 0xFFFFFF);  // index 0 black, 1 white
  return b + dados;
}

// With invert on, the input has a 1 bit for white and the output has a 1 bit for a printed dot.
// The expected width is rounded up to whole bytes.
struct CasoBMP {
  const char* nome;
  int32_t largura;
  std::vector<std::string> linhas;  // from the top; a 1 bit is white
  int32_t larguraEsperada;
  std::string rasterInvertido;      // a 1 bit is a printed dot
};

// Worked example for 10x2. The top row AA 40 gets its six dots past column 10 set to white (mask
// 3F), giving AA 7F, which inverts to 55 80. The row FF C0 becomes FF FF, which inverts to 00 00.
// In 1x1, 00 becomes 7F, which inverts to 80.
const CasoBMP kCasosBMP[] = {
    // One black dot: the 7 padding dots are set, then everything inverts.
    {"1x1", 1, {std::string(1, '\0')}, 8, "\x80"},
    // 10 dots: pad mask 3F; the stride's filler bytes are dropped.
    {"10x2", 10, {"\xAA\x40", "\xFF\xC0"}, 16, std::string("\x55\x80\x00\x00", 4)},
    {"8x2", 8, {"\x0F", "\xF0"}, 8, "\xF0\x0F"},
    {"8x3", 8, {std::string(1, '\0'), "\xFF", "\x81"}, 8, std::string("\xFF\x00\x7E", 3)},
    {"8x8", 8, {"\xFE", "\xFD", "\xFB", "\xF7", "\xEF", "\xDF", "\xBF", "\x7F"}, 8,
     "\x01\x02\x04\x08\x10\x20\x40\x80"},
    {"8x9", 8, {"\xFE", "\xFD", "\xFB", "\xF7", "\xEF", "\xDF", "\xBF", "\x7F", std::string(1, '\0')}, 8,
     "\x01\x02\x04\x08\x10\x20\x40\x80\xFF"},
    {"32x1", 32, {std::string("\x00\xFF\x0F\xF0", 4)}, 32, std::string("\xFF\x00\xF0\x0F", 4)},
};

class BMPTest : public ::testing::TestWithParam<CasoBMP> {};

TEST_P(BMPTest, RasterInvertidoESemInverter) {
  const CasoBMP& c = GetParam();
  // The height written to the header is the number of rows, and the other header fields keep their
  // defaults.
  std::istringstream bmp(MontarBMP({c.largura, static_cast<int32_t>(c.linhas.size())}, c.linhas));
  int32_t largura = 0, altura = 0;
  std::string raster;
  BMPMonocromaticoParaRasterStr(bmp, true, largura, altura, raster);
  EXPECT_EQ(largura, c.larguraEsperada);
  EXPECT_EQ(altura, static_cast<int32_t>(c.linhas.size()));
  EXPECT_EQ(raster, c.rasterInvertido);

  // The same stream is passed again without rewinding. The check below expects the full raster
  // once more.
  BMPMonocromaticoParaRasterStr(bmp, false, largura, altura, raster);
  // Without inversion the result is the bytewise complement, padding included: for 1x1 it is 7F.
  std::string semInverter = c.rasterInvertido;
  for (char& b : semInverter) b = static_cast<char>(~b);
  EXPECT_EQ(raster, semInverter);
}

INSTANTIATE_TEST_SUITE_P(Casos, BMPTest, ::testing::ValuesIn(kCasosBMP),
                         [](const auto& i) { return std::string(i.param.nome); });

// The header's data-size field is 0 here. The result must match the 10x2 case, so the size is
// taken from the stream instead.
TEST(BMPMonocromatico, TamanhoDeDadosZeroVemDoStream) {
  std::istringstream bmp(MontarBMP({10, 2, 1, 1, 0}, {"\xAA\x40", "\xFF\xC0"}));
  int32_t largura = 0, altura = 0;
  std::string raster;
  BMPMonocromaticoParaRasterStr(bmp, true, largura, altura, raster);
  EXPECT_EQ(raster, std::string("\x55\x80\x00\x00", 4));
}

TEST(BMPMonocromatico, Base64DeUmBMP) {
  // The "<bmp>" tag may carry the file in Base64.
  const std::string base64 = CodificarBase64(MontarBMP({8, 2}, {"\x0F", "\xF0"}));
  // The encoded text must pass TextoEhBase64 before it is decoded and converted.
  ASSERT_TRUE(TextoEhBase64(base64));
  const std::string decodificado = DecodificarBase64(base64);
  std::istringstream bmp(decodificado);
  int32_t largura = 0, altura = 0;
  std::string raster;
  BMPMonocromaticoParaRasterStr(bmp, true, largura, altura, raster);
  EXPECT_EQ(raster, "\xF0\x0F");
}

TEST(BMPMonocromatico, DadosCortadosDaoSoAsLinhasInteiras) {
  std::string arquivo = MontarBMP({8, 3}, {std::string(1, '\0'), "\xFF", "\x81"});
  // The data was 12 bytes (3 rows with a 4-byte stride). Cutting 6 leaves the stored bottom row
  // and 2 stray bytes.
  arquivo.resize(arquivo.size() - 6);  // the top row and half of the next are gone
  std::istringstream bmp(arquivo);
  int32_t largura = 0, altura = 0;
  std::string raster;
  BMPMonocromaticoParaRasterStr(bmp, true, largura, altura, raster);
  // Rows are taken 4 bytes apart from the end of what is there; none is
  // read from the headers, and the height says how many rows came.
  EXPECT_EQ(altura, 1);
  EXPECT_EQ(raster.size(), 1u);
}

struct CasoErro {
  const char* nome;
  std::string bmp;
  std::string mensagem;
};

// Signature, bit-depth and plane errors, and an empty stream, all share one message. The size
// checks quote the value they rejected, such as -8 or the data size 4.
const CasoErro kErrosBMP[] = {
    {"NaoBM", "XX" + MontarBMP({8, 1}, {kZero}).substr(2), "Imagem não é BMP Monocromática"},
    {"VinteEQuatroBits", MontarBMP({8, 1, 24}, {kZero}), "Imagem não é BMP Monocromática"},
    {"DoisPlanos", MontarBMP({8, 1, 1, 2}, {kZero}), "Imagem não é BMP Monocromática"},
    {"Vazio", "", "Imagem não é BMP Monocromática"},
    {"AlturaNegativa", MontarBMP({8, -8}, std::vector<std::string>(8, kZero)), "Altura do Bitmap [-8] inválida"},
    {"AlturaZero", MontarBMP({8, 0}, {}), "Altura do Bitmap [0] inválida"},
    {"LarguraZero", MontarBMP({0, 1}, {""}), "Largura do Bitmap [0] inválida"},
    // A height far beyond the data would give rows of no bytes.
    {"AlturaAlemDosDados", MontarBMP({32, 1000}, {std::string(4, '\0')}), "Tamanho dos dados do Bitmap [4] inválido"},
};

class ErroBMPTest : public ::testing::TestWithParam<CasoErro> {};

// Each case must throw EOrvImage with exactly the message given.
TEST_P(ErroBMPTest, LevantaEOrvImage) {
  std::istringstream bmp(GetParam().bmp);
  int32_t largura = 0, altura = 0;
  std::string raster;
  EXPECT_THAT([&] { BMPMonocromaticoParaRasterStr(bmp, true, largura, altura, raster); },
              ThrowsMessage<EOrvImage>(StrEq(GetParam().mensagem)));
}

INSTANTIATE_TEST_SUITE_P(Casos, ErroBMPTest, ::testing::ValuesIn(kErrosBMP),
                         [](const auto& i) { return std::string(i.param.nome); });

TEST(BMPMonocromatico, StreamCurtoDemaisLevantaErroDeLeitura) {
  // The stream stops 32 bytes in, inside the 62-byte header.
  std::istringstream bmp(MontarBMP({8, 1}, {kZero}).substr(0, 32));
  int32_t largura = 0, altura = 0;
  std::string raster;
  // Handlers are tried in order, so an EOrvImage fails the test before the general Exception
  // handler can accept it.
  try {
    BMPMonocromaticoParaRasterStr(bmp, true, largura, altura, raster);
    FAIL() << "não levantou";
  } catch (const EOrvImage&) {
    FAIL() << "o erro é o do stream, não o da imagem";
  } catch (const Exception&) {
  }
}

// Starting at position 5, the check still sees a valid header and then puts the read position back
// at 5.
TEST(StreamBMPMonocromatico, VerificaERestauraAPosicao) {
  std::istringstream mono(MontarBMP({8, 1}, {kZero}));
  mono.seekg(5);
  EXPECT_TRUE(StreamBMPMonocromatico(mono));
  EXPECT_EQ(mono.tellg(), 5);
  std::istringstream colorido(MontarBMP({8, 1, 24}, {kZero}));
  EXPECT_FALSE(StreamBMPMonocromatico(colorido));
  // With false, a 24-bit file and a bare "BM" both pass, so in these cases that mode looks only at
  // the signature.
  EXPECT_TRUE(StreamBMPMonocromatico(colorido, false));
  std::istringstream curto("BM");
  EXPECT_FALSE(StreamBMPMonocromatico(curto));
  EXPECT_TRUE(StreamBMPMonocromatico(curto, false));
}

// --- text drawings ----------------------------------------------------------

TStringList Linhas(std::initializer_list<const char*> linhas) {
  TStringList l;
  for (const char* s : linhas) l.Add(s);
  return l;
}

struct CasoAscii {
  const char* nome;
  TStringList desenho;
  int32_t largura;
  std::string raster;
};

// Each row takes ceil(width/8) bytes, and the first dot is the high bit. "0101" gives 50, and "1"
// padded to 4 dots gives 80. "1x1 1" reads as 10101, which gives A8.
const CasoAscii kCasosAscii[] = {
    {"QuatroPontos", Linhas({"0101", "1"}), 4, std::string("\x50\x80", 2)},
    {"OutrosCaracteresEmBranco", Linhas({"1x1 1"}), 5, "\xA8"},
    // Lines of another length than the first are padded or cut to its width.
    {"LinhasDesiguais", Linhas({"11111111", "1", "1111111111"}), 8, "\xFF\x80\xFF"},
    {"DezPontos", Linhas({"1000000001", "0000000000"}), 10, std::string("\x80\x40\x00\x00", 4)},
    {"Vazio", Linhas({}), 0, ""},
};

class AsciiTest : public ::testing::TestWithParam<CasoAscii> {};

TEST_P(AsciiTest, ParaRaster) {
  // The outputs start as -1 and "lixo", so each case shows that every output is overwritten, even
  // for the empty drawing.
  int32_t largura = -1, altura = -1;
  std::string raster = "lixo";
  AscIIParaRasterStr(GetParam().desenho, largura, altura, raster);
  EXPECT_EQ(largura, GetParam().largura);
  EXPECT_EQ(altura, GetParam().desenho.Count());
  EXPECT_EQ(raster, GetParam().raster);
}

INSTANTIATE_TEST_SUITE_P(Casos, AsciiTest, ::testing::ValuesIn(kCasosAscii),
                         [](const auto& i) { return std::string(i.param.nome); });

TEST(RasterStrToAscII, LinhasCompletasApenas) {
  TStringList l = Linhas({"antiga"});
  // Width 16 takes 2 bytes per row, so the trailing FF is an incomplete row and is dropped. The
  // old "antiga" is replaced.
  RasterStrToAscII("\xA5\xC0\xFF", 16, false, l);
  EXPECT_THAT(l.Strings, ::testing::ElementsAre("1010010111000000"));
  // Width 10 still writes all 16 bits of its 2 bytes. Inversion flips A5 C0 into the line shown.
  RasterStrToAscII("\xA5\xC0", 10, true, l);
  EXPECT_THAT(l.Strings, ::testing::ElementsAre("0101101000111111"));
  EXPECT_THAT([&] { RasterStrToAscII("\xFF", 0, false, l); },
              ThrowsMessage<EOrvImage>(StrEq("RasterStrToAscII: AWidth é obrigatório")));
}

// Each slice gives bytesPorFatia bytes per column, top row in the high bit, with columns padded up
// to 8.
struct CasoColunas {
  const char* nome;
  TStringList desenho;
  int32_t bytesPorFatia;
  std::vector<std::string> fatias;
};

// Builds bytes from ints, so that NUL and bytes above 7F need no escaped literals.
std::string Bytes(std::initializer_list<int> b) {
  std::string s;
  for (int v : b) s.push_back(static_cast<char>(v));
  return s;
}

// Rows 0..7 "100" and row 8 "110": column 0 dark all the way, column 1 on
// the last row only.
TStringList NoveLinhas() {
  TStringList l;
  for (int i = 0; i < 8; ++i) l.Add("100");
  l.Add("110");
  return l;
}

// "101" with 3 bytes per slice gives column 0 = 80 00 00, column 2 = 80 00 00, and 15 zero bytes
// for columns 3 to 7. A value of 0 fits all rows in one slice, using 2 bytes per column for nine
// rows. A value of 1 splits nine rows into two slices.
const CasoColunas kCasosColunas[] = {
    {"UmaLinhaFatia3", Linhas({"101"}), 3, {Bytes({0x80, 0, 0, 0, 0, 0, 0x80, 0, 0}) + std::string(15, '\0')}},
    {"UmaLinhaFatia0", Linhas({"101"}), 0, {Bytes({0x80, 0, 0x80, 0, 0, 0, 0, 0})}},
    {"DuasLinhasFatia3", Linhas({"101", "011"}), 3,
     {Bytes({0x80, 0, 0, 0x40, 0, 0, 0xC0, 0, 0}) + std::string(15, '\0')}},
    {"DuasLinhasFatia0", Linhas({"101", "011"}), 0, {Bytes({0x80, 0x40, 0xC0, 0, 0, 0, 0, 0})}},
    {"TresLinhasFatia3", Linhas({"1", "1", "1"}), 3, {Bytes({0xE0, 0, 0}) + std::string(21, '\0')}},
    {"OitoLinhasFatia1", Linhas({"11", "01", "00", "00", "00", "00", "00", "10"}), 1,
     {Bytes({0x81, 0xC0, 0, 0, 0, 0, 0, 0})}},
    {"NoveLinhasFatia0", NoveLinhas(), 0, {Bytes({0xFF, 0x80, 0x00, 0x80}) + std::string(12, '\0')}},
    {"NoveLinhasFatia3", NoveLinhas(), 3, {Bytes({0xFF, 0x80, 0, 0x00, 0x80, 0}) + std::string(18, '\0')}},
    {"NoveLinhasFatia1", NoveLinhas(), 1, {Bytes({0xFF, 0, 0, 0, 0, 0, 0, 0}), Bytes({0x80, 0x80, 0, 0, 0, 0, 0, 0})}},
    {"Vazio", Linhas({}), 3, {}},
};

class ColunasTest : public ::testing::TestWithParam<CasoColunas> {};

TEST_P(ColunasTest, FatiasDeColunas) {
  TAnsiStringList fatias;
  // The list starts with "antiga", so the count check shows the slices replace earlier content.
  fatias.Add("antiga");
  int32_t largura = -1, altura = -1;
  AscIIParaColunas(GetParam().desenho, largura, altura, GetParam().bytesPorFatia, fatias);
  EXPECT_EQ(altura, GetParam().desenho.Count());
  ASSERT_EQ(fatias.ItemCount(), static_cast<int32_t>(GetParam().fatias.size()));
  // Streaming i names the slice that differs.
  for (int32_t i = 0; i < fatias.ItemCount(); ++i) EXPECT_EQ(fatias.GetItem(i), GetParam().fatias[static_cast<size_t>(i)]) << i;
}

INSTANTIATE_TEST_SUITE_P(Casos, ColunasTest, ::testing::ValuesIn(kCasosColunas),
                         [](const auto& i) { return std::string(i.param.nome); });

TEST(AscIIParaColunas, TrintaLinhasEmDuasFatiasDe24Bytes) {
  TStringList desenho;
  for (int i = 0; i < 30; ++i) desenho.Add("11111111");
  TAnsiStringList fatias;
  int32_t largura = 0, altura = 0;
  // Thirty rows need two slices of 24 rows at 3 bytes per column.
  AscIIParaColunas(desenho, largura, altura, 3, fatias);
  EXPECT_EQ(largura, 8);
  ASSERT_EQ(fatias.ItemCount(), 2);
  EXPECT_EQ(fatias.GetItem(0), std::string(24, '\xFF'));
  // Rows 25 to 30 are dark, 31 to 48 blank.
  std::string segunda;
  for (int c = 0; c < 8; ++c) segunda += Bytes({0xFC, 0, 0});
  EXPECT_EQ(fatias.GetItem(1), segunda);
}

TEST(RasterStrParaColunas, DoRasterDeUmBMP) {
  std::istringstream bmp(MontarBMP({8, 2}, {"\x0F", "\xF0"}));
  int32_t largura = 0, altura = 0;
  std::string raster;
  BMPMonocromaticoParaRasterStr(bmp, true, largura, altura, raster);  // F0 0F
  TAnsiStringList fatias;
  // The raster F0 0F darkens columns 0 to 3 on row 0 (80) and columns 4 to 7 on row 1 (40). Each
  // column is followed by two zero bytes of the 3-byte slice.
  RasterStrParaColunas(raster, largura, fatias, 3);
  ASSERT_EQ(fatias.ItemCount(), 1);
  EXPECT_EQ(fatias.GetItem(0), Bytes({0x80, 0, 0, 0x80, 0, 0, 0x80, 0, 0, 0x80, 0, 0,
                                      0x40, 0, 0, 0x40, 0, 0, 0x40, 0, 0, 0x40, 0, 0}));
}

// --- bitmaps ----------------------------------------------------------------

TEST(BitmapParaRasterStr, LimiarDeLuminosidade) {
  const uint32_t cores[] = {0x7F7F7F, 0x808080, 0xFFFFFF, 0x000000, 0xFF0000, 0x00FF00, 0x0000FF, 0x000000, 0x000000};
  TOrvBitmap bmp(9, 1);
  for (int32_t x = 0; x < 9; ++x) bmp.SetPixel(x, 0, cores[x]);
  int32_t largura = 0, altura = 0;
  std::string raster;
  // Luminosities 127, 128, 255, 0, 76, 150, 28, 0, 0: at most 127 prints.
  BitmapParaRasterStr(bmp, true, largura, altura, raster, 127);
  EXPECT_EQ(largura, 9);
  EXPECT_EQ(altura, 1);
  // The dots print as 1,0,0,1,1,0,1,1 then 1, which gives 9B 80.
  EXPECT_EQ(raster, Bytes({0b10011011, 0b10000000}));
  BitmapParaRasterStr(bmp, false, largura, altura, raster, 127);
  // Without inversion only the nine real dots flip, so the unused bits of the last byte stay 0.
  EXPECT_EQ(raster, Bytes({0b01100100, 0b00000000}));
}

TEST(BitmapParaRasterStr, UmBitPassaPeloBMP) {
  // In this pixel format the width is padded to 16. Pixel (0,0) gives 80 on the first row, and the
  // dark pixel (9,1) gives 40 in the last byte.
  TOrvBitmap bmp(10, 2, pf1bit);
  bmp.SetPixel(0, 0, 0x000000);
  bmp.SetPixel(9, 1, 0x202020);  // nearer to black
  int32_t largura = 0, altura = 0;
  std::string raster;
  BitmapParaRasterStr(bmp, false, largura, altura, raster, 127);  // 1-bit always inverts
  EXPECT_EQ(largura, 16);
  EXPECT_EQ(altura, 2);
  EXPECT_EQ(raster, Bytes({0x80, 0x00, 0x00, 0x40}));
}

TEST(TOrvBitmap, GravaELeBMP) {
  TOrvBitmap original(5, 3);
  for (int32_t y = 0; y < 3; ++y)
    for (int32_t x = 0; x < 5; ++x) original.SetPixel(x, y, static_cast<uint32_t>(0x102030 * (x + 1) + 0x010101 * y));
  std::stringstream s;
  original.SaveToStream(s);
  TOrvBitmap lido;
  lido.LoadFromStream(s);
  ASSERT_EQ(lido.Width(), 5);
  ASSERT_EQ(lido.Height(), 3);
  EXPECT_EQ(lido.PixelFormat(), pf24bit);
  for (int32_t y = 0; y < 3; ++y)
    for (int32_t x = 0; x < 5; ++x) EXPECT_EQ(lido.Pixel(x, y), original.Pixel(x, y));

  TOrvBitmap mono(9, 2, pf1bit);
  mono.SetPixel(8, 1, 0);
  std::stringstream m;
  mono.SaveToStream(m);
  // The 1-bit bitmap must save as a stream that the monochrome check accepts. On reading back,
  // column 8 stays dark and its neighbour stays white.
  EXPECT_TRUE(StreamBMPMonocromatico(m));
  TOrvBitmap monoLido;
  monoLido.LoadFromStream(m);
  EXPECT_EQ(monoLido.PixelFormat(), pf1bit);
  EXPECT_EQ(monoLido.Pixel(8, 1), 0u);
  EXPECT_EQ(monoLido.Pixel(7, 1), 0xFFFFFFu);
}

// An 8-bit BMP with a palette, rows top-down (negative height).
TEST(TOrvBitmap, LePaletaDe8BitsDeCimaParaBaixo) {
  auto u32 = [](std::string& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b += static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  std::string b = "BM";
  // Offset 62 equals 14+40+8. The height is written as -2, so the first stored row is y = 0.
  u32(b, 0), u32(b, 0), u32(b, 14 + 40 + 8), u32(b, 40), u32(b, 2), u32(b, static_cast<uint32_t>(-2));
  // Planes 1 and 8 bits per pixel, each as a 16-bit field.
  b += Bytes({1, 0, 8, 0});  // planes, bits per pixel
  // These are compression 0, image size 8, two zero resolutions, 2 colours used, and 0 important.
  u32(b, 0), u32(b, 8), u32(b, 0), u32(b, 0), u32(b, 2), u32(b, 0);
  u32(b, 0x00112233), u32(b, 0x00AABBCC);  // palette
  // Row 0 holds indices 0,1 and row 1 holds 1,1, each row followed by 2 padding bytes.
  b += Bytes({0, 1, 0, 0, 1, 1, 0, 0});      // rows of 2 pixels, stride 4
  std::istringstream s(b);
  TOrvBitmap bmp;
  bmp.LoadFromStream(s);
  ASSERT_EQ(bmp.Width(), 2);
  ASSERT_EQ(bmp.Height(), 2);
  EXPECT_EQ(bmp.Pixel(0, 0), 0x112233u);
  EXPECT_EQ(bmp.Pixel(1, 0), 0xAABBCCu);
  EXPECT_EQ(bmp.Pixel(0, 1), 0xAABBCCu);
}

TEST(TOrvBitmap, RecusaOQueNaoLe) {
  TOrvBitmap bmp(3, 3);
  std::string comprimido = MontarBMP({8, 1}, {kZero});
  // Byte 30 is the low byte of the compression field (14 + 16), set here to 1.
  comprimido[30] = 1;  // RLE
  std::istringstream s(comprimido);
  EXPECT_THAT([&] { bmp.LoadFromStream(s); },
              ThrowsMessage<EOrvImage>(StrEq("Formato de Bitmap não suportado: 1 bits por pixel, compressão 1")));
  // The header claims eight 8-byte rows, but the stream is cut to 80 bytes, 18 past the 62-byte
  // header.
  std::istringstream cortado(MontarBMP({64, 8}, std::vector<std::string>(8, std::string(8, '\0'))).substr(0, 80));
  EXPECT_THAT([&] { bmp.LoadFromStream(cortado); },
              ThrowsMessage<EOrvImage>(StrEq("Arquivo de imagem não é um Bitmap válido")));
  // The failed loads must leave the earlier 3x3 bitmap as it was.
  EXPECT_EQ(bmp.Width(), 3);  // unchanged
  EXPECT_THROW(bmp.LoadFromFile("/nao/existe.bmp"), EOrvImage);
}

// --- QR code into a bitmap ----------------------------------------------------

TEST(DesenharQRCodeNoBitmap, UmPixelPorModuloComBordaBranca) {
  TOrvBitmap bmp;
  DesenharQRCodeNoBitmap("HELLO", bmp, qteAuto);  // version 1
  // Version 1 has 21 modules, plus a one-module white border on each side, which makes 23.
  ASSERT_EQ(bmp.Width(), 23);
  ASSERT_EQ(bmp.Height(), 23);
  for (int32_t i = 0; i < 23; ++i) {
    EXPECT_EQ(bmp.Pixel(i, 0), 0xFFFFFFu);
    EXPECT_EQ(bmp.Pixel(0, i), 0xFFFFFFu);
    EXPECT_EQ(bmp.Pixel(i, 22), 0xFFFFFFu);
    EXPECT_EQ(bmp.Pixel(22, i), 0xFFFFFFu);
  }
  TOrvQRCode qr;
  qr.SetQuietZone(1);
  qr.SetData(u"HELLO");
  for (int32_t y = 0; y < 23; ++y)
    for (int32_t x = 0; x < 23; ++x) EXPECT_EQ(bmp.Pixel(x, y), qr.IsDark(y, x) ? 0u : 0xFFFFFFu) << x << "," << y;
  EXPECT_EQ(bmp.Pixel(1, 1), 0u);  // the finder's corner
}

TEST(DesenharQRCodeNoBitmap, TextoGrandeDemaisLevantaEOrvImage) {
  TOrvBitmap bmp;
  // The test expects 3000 bytes plus a BOM to exceed what a QR code holds, which must surface as
  // EOrvImage.
  EXPECT_THROW(DesenharQRCodeNoBitmap(std::string(3000, 'x'), bmp, qteUTF8WithBOM), EOrvImage);
}

}  // namespace
}  // namespace orv
