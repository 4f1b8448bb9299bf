// Encoder steps: codewords, mode choice, filtering, version table, capacity.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "posprinter/qrcode/encoder.h"
#include "posprinter/qrcode/matrix_util.h"
#include "posprinter/qrcode/qr_error.h"
#include "posprinter/tests/qr_test_support.h"

namespace orv::qrcode {
namespace {

using teste::Nivel;

std::vector<uint8_t> Codewords(const std::u16string& texto, int32_t opcoes, int nivel, TQRCode& qr) {
  return TEncoder::EncodeCodewords(texto, opcoes, qr, Nivel(nivel)).ToBytes();
}

// ISO/IEC 18004 worked example: "01234567", version 1, level M.
TEST(QRCodewords, ExemploDaNorma) {
  TQRCode qr;
  const std::vector<uint8_t> esperado = {0x10, 0x20, 0x0C, 0x56, 0x61, 0x80, 0xEC, 0x11, 0xEC, 0x11, 0xEC, 0x11, 0xEC,
                                         0x11, 0xEC, 0x11, 0xA5, 0x24, 0xD4, 0xC1, 0xED, 0x36, 0xC7, 0x87, 0x2C, 0x55};
  EXPECT_EQ(Codewords(u"01234567", 0, 1, qr), esperado);
  EXPECT_EQ(qr.Mode, mdNumeric);
  EXPECT_EQ(qr.Version, 1);
}

TEST(QRCodewords, TextoVazioEmAutoViraSoOBOM) {
  TQRCode qr;
  const std::vector<uint8_t> bytes = Codewords(u"", 0, 0, qr);
  EXPECT_EQ(qr.Mode, mdByte);
  EXPECT_EQ(qr.Version, 1);
  // 0100, count 00000011, EF BB BF, terminator 0000, then pad codewords.
  const std::vector<uint8_t> inicio = {0x40, 0x3E, 0xFB, 0xBB, 0xF0, 0xEC, 0x11};
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 7), inicio);
}

TEST(QRCodewords, BlocosDeTamanhosDiferentesSaoIntercalados) {
  // Version 5-Q: two blocks of 15 and two of 16 data codewords, 18 EC each.
  std::vector<uint8_t> dados(62);
  for (size_t i = 0; i < dados.size(); ++i) dados[i] = static_cast<uint8_t>(i);
  TBitArray bits;
  for (uint8_t b : dados) bits.AppendBits(b, 8);
  const std::vector<uint8_t> r = TEncoder::InterleaveWithECBytes(bits, 134, 62, 4).ToBytes();
  ASSERT_EQ(r.size(), 134u);
  const std::vector<uint8_t> inicio = {0, 15, 30, 46, 1, 16, 31, 47};
  EXPECT_EQ(std::vector<uint8_t>(r.begin(), r.begin() + 8), inicio);
  // The last data round holds only the two longer blocks.
  EXPECT_EQ(r[60], 45);
  EXPECT_EQ(r[61], 61);
}

struct CasoModo {
  const char* nome;
  std::u16string texto;
  int32_t opcoes;
  TMode modo;
  int32_t opcoesDepois;
  std::u16string filtrado;
};

const CasoModo kCasosModo[] = {
    {"OitoDigitos", u"01234567", 0, mdNumeric, 0, u"01234567"},
    {"MaiusculasComEspaco", u"HELLO WORLD", 0, mdAlphanumeric, 0, u"HELLO WORLD"},
    {"Minusculas", u"hello", 0, mdByte, 3, u"hello"},
    {"Latin1", u"ação", 0, mdByte, 3, u"ação"},
    {"UnidadeAcimaDe255", u"R$ 5 €", 0, mdByte, 4, u"R$ 5 €"},
    {"VazioAuto", u"", 0, mdByte, 4, u""},
    {"NumericoDescartaLetra", u"12a34", 1, mdNumeric, 1, u"1234"},
    {"AlfanumericoDescartaMinusculas", u"abc123", 2, mdAlphanumeric, 2, u"123"},
    {"Iso88591DescartaAcimaDe255", u"a€b", 3, mdByte, 3, u"ab"},
    {"Utf8ComBOMMantemTudo", u"a€b", 4, mdByte, 4, u"a€b"},
    {"Utf8MantemTudo", u"a€b", 5, mdByte, 5, u"a€b"},
    {"OpcaoDesconhecidaNadaMantem", u"abc", 9, mdByte, 9, u""},
};

class ModoTest : public ::testing::TestWithParam<CasoModo> {};

TEST_P(ModoTest, EscolheEFiltra) {
  const CasoModo& c = GetParam();
  int32_t opcoes = c.opcoes;
  EXPECT_EQ(TEncoder::ChooseMode(c.texto, opcoes), c.modo);
  EXPECT_EQ(opcoes, c.opcoesDepois);
  EXPECT_EQ(TEncoder::FilterContent(c.texto, c.modo, opcoes), c.filtrado);
}

INSTANTIATE_TEST_SUITE_P(Casos, ModoTest, ::testing::ValuesIn(kCasosModo),
                         [](const auto& i) { return std::string(i.param.nome); });

TEST(QRBytes, OpcoesDeBytes) {
  EXPECT_EQ(TEncoder::ContentBytes(u"ção", 3), "\xE7\xE3o");
  EXPECT_EQ(TEncoder::ContentBytes(u"ção", 5), "ção");
  EXPECT_EQ(TEncoder::ContentBytes(u"ção", 4), "\xEF\xBB\xBF" "ção");
  // A lone surrogate cannot be written in UTF-8.
  EXPECT_EQ(TEncoder::ContentBytes(std::u16string(1, u'\xD800') + u"x", 5), "\xEF\xBF\xBDx");
  EXPECT_EQ(TEncoder::ContentBytes(u"\U0001F600", 5), "\xF0\x9F\x98\x80");
}

TEST(QRVersao, TabelaConsistenteComAMatriz) {
  for (int v = 1; v <= 40; ++v) {
    const TVersion& versao = TVersion::GetVersionForNumber(v);
    for (int n = 0; n < 4; ++n) {
      const TECBlocks& b = versao.GetECBlocksForLevel(Nivel(n));
      int32_t total = 0;
      for (const TECB& g : b.ECBlocks) total += g.Count * (g.DataCodewords + b.ECCodewordsPerBlock);
      EXPECT_EQ(total, versao.TotalCodewords()) << "versão " << v << " nível " << n;
      // Blocks of a level differ by at most one data codeword, the longer last.
      if (b.ECBlocks.size() == 2) {
        EXPECT_EQ(b.ECBlocks[1].DataCodewords, b.ECBlocks[0].DataCodewords + 1);
      }
    }
    // The modules left for data after the function patterns hold exactly the
    // codewords, plus 0 to 7 remainder bits.
    TByteMatrix m(versao.DimensionForVersion(), versao.DimensionForVersion());
    TMatrixUtil::ClearMatrix(m);
    TMatrixUtil::EmbedBasicPatterns(v, m);
    TMatrixUtil::EmbedTypeInfo(Nivel(0), 0, m);
    TMatrixUtil::MaybeEmbedVersionInfo(v, m);
    int32_t livres = 0;
    for (int32_t y = 0; y < m.Height(); ++y)
      for (int32_t x = 0; x < m.Width(); ++x) livres += m.IsEmpty(x, y);
    EXPECT_EQ(livres / 8, versao.TotalCodewords()) << "versão " << v;
  }
}

TEST(QRVersao, ContagemDependeDaVersaoEscolhida) {
  TQRCode qr;
  // 2953 bytes fill version 40-L exactly (3 bytes of header and count).
  TEncoder::EncodeCodewords(std::u16string(2953, u'a'), 3, qr, Nivel(0));
  EXPECT_EQ(qr.Version, 40);
  // 232 - 2 bytes fill version 9-L with its 8-bit count; one more byte needs
  // version 10, whose count takes 16 bits.
  TEncoder::EncodeCodewords(std::u16string(230, u'a'), 3, qr, Nivel(0));
  EXPECT_EQ(qr.Version, 9);
  TEncoder::EncodeCodewords(std::u16string(231, u'a'), 3, qr, Nivel(0));
  EXPECT_EQ(qr.Version, 10);
}

TEST(QRVersao, AcimaDaVersao40FalhaComMensagem) {
  TQRCode qr;
  EXPECT_THAT([&] { TEncoder::EncodeCodewords(std::u16string(2954, u'a'), 3, qr, Nivel(0)); },
              ::testing::ThrowsMessage<EOrvQRCode>(::testing::StrEq(
                  "Texto grande demais para o QR Code: 2957 bytes de dados; a versão 40 com correção L comporta 2956")));
  // 1852 characters are the alphanumeric capacity of 40-H.
  EXPECT_NO_THROW(TEncoder::EncodeCodewords(std::u16string(1852, u'A'), 0, qr, Nivel(3)));
  EXPECT_THROW(TEncoder::EncodeCodewords(std::u16string(1853, u'A'), 0, qr, Nivel(3)), EOrvQRCode);
}

TEST(QRBCH, InformacaoDeFormatoEVersao) {
  // Known values: level M mask 0 is 101010000010010; version 7 is 000111110010010100.
  EXPECT_EQ(TMatrixUtil::MakeTypeInfoBits(Nivel(1), 0), 0b101010000010010);
  EXPECT_EQ(TMatrixUtil::MakeTypeInfoBits(Nivel(0), 0), 0b111011111000100);
  EXPECT_EQ(TMatrixUtil::MakeVersionInfoBits(7), 0b000111110010010100);
  EXPECT_EQ(TMatrixUtil::MakeVersionInfoBits(40), 0b101000110001101001);
}

}  // namespace
}  // namespace orv::qrcode
