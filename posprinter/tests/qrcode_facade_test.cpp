// TOrvQRCode: settings, re-encoding rules, quiet zone and module access.
#include <gtest/gtest.h>

#include "posprinter/qrcode/matrix_util.h"
#include "posprinter/qrcode/qrcode.h"

namespace orv {
namespace {

// The level code (L 01, M 00, Q 11, H 10) read back from the first copy of
// the format information.
int32_t NivelDoFormato(const TOrvQRCode& qr) {
  static constexpr int32_t kCelulas[15][2] = {{8, 0}, {8, 1}, {8, 2}, {8, 3}, {8, 4}, {8, 5}, {8, 7}, {8, 8},
                                              {7, 8}, {5, 8}, {4, 8}, {3, 8}, {2, 8}, {1, 8}, {0, 8}};
  int32_t bits = 0;
  for (int i = 0; i < 15; ++i)
    if (qr.Elements()[static_cast<size_t>(kCelulas[i][0])][static_cast<size_t>(kCelulas[i][1])]) bits |= 1 << i;
  return (bits ^ 0x5412) >> 13;
}

TEST(TOrvQRCodeTest, PadroesAposCriacao) {
  TOrvQRCode qr;
  EXPECT_TRUE(qr.Data().empty());
  EXPECT_EQ(qr.Rows(), 0);
  EXPECT_EQ(qr.Columns(), 0);
  EXPECT_EQ(qr.Encoding(), qteAuto);
  EXPECT_EQ(qr.QuietZone(), 4);
  EXPECT_EQ(qr.ErrorCorrectionLevel, 0);
  EXPECT_TRUE(qr.Elements().empty());
}

TEST(TOrvQRCodeTest, DadosCodificamNaHora) {
  TOrvQRCode qr;
  qr.SetData(u"01234567");
  EXPECT_EQ(qr.Rows(), 21 + 8);
  EXPECT_EQ(qr.Columns(), qr.Rows());
  ASSERT_EQ(qr.Elements().size(), 21u);
  EXPECT_EQ(qr.Elements()[0].size(), 21u);
}

TEST(TOrvQRCodeTest, VazioDepoisDeTextoDaSimboloVersao1) {
  TOrvQRCode qr;
  qr.SetData(u"X");
  qr.SetData(u"");
  EXPECT_EQ(qr.Rows(), 21 + 8);
}

TEST(TOrvQRCodeTest, MesmoTextoNaoRecodificaEMudarNivelSoValeNaProxima) {
  TOrvQRCode qr;
  qr.SetQuietZone(0);
  const std::u16string texto = u"HELLO WORLD 123";  // fits 1-L, not 1-H
  qr.SetData(texto);
  EXPECT_EQ(qr.Rows(), 21);
  qr.ErrorCorrectionLevel = 3;
  qr.SetData(texto);
  EXPECT_EQ(qr.Rows(), 21);
  // Changing the encoding clears everything; the same text then encodes again.
  qr.SetEncoding(qteAlphanumeric);
  EXPECT_TRUE(qr.Data().empty());
  EXPECT_EQ(qr.Rows(), 0);
  EXPECT_TRUE(qr.Elements().empty());
  qr.SetData(texto);
  EXPECT_EQ(qr.Rows(), 25);
  EXPECT_EQ(NivelDoFormato(qr), 0b10);
}

TEST(TOrvQRCodeTest, FormatoDeclaraONivelUsado) {
  const int32_t codigos[] = {0b01, 0b00, 0b11, 0b10};
  for (uint8_t nivel = 0; nivel < 4; ++nivel) {
    TOrvQRCode qr;
    qr.ErrorCorrectionLevel = nivel;
    qr.SetData(u"https://example.com/nfce?p=1");
    EXPECT_EQ(NivelDoFormato(qr), codigos[nivel]) << int(nivel);
  }
  TOrvQRCode fora;
  fora.ErrorCorrectionLevel = 9;  // reads as L
  fora.SetData(u"X");
  EXPECT_EQ(NivelDoFormato(fora), 0b01);
}

TEST(TOrvQRCodeTest, ZonaDeSilencio) {
  TOrvQRCode qr;
  qr.SetData(u"A");
  qr.SetQuietZone(101);
  qr.SetQuietZone(-1);
  EXPECT_EQ(qr.QuietZone(), 4);
  EXPECT_EQ(qr.Data(), u"A");  // ignored values clear nothing
  qr.SetQuietZone(4);
  EXPECT_EQ(qr.Data(), u"A");  // nor does the current value
  qr.SetQuietZone(0);
  EXPECT_TRUE(qr.Data().empty());
  qr.SetData(u"A");
  EXPECT_EQ(qr.Rows(), 21);
  qr.SetQuietZone(100);
  qr.SetData(u"A");
  EXPECT_EQ(qr.Rows(), 221);
}

TEST(TOrvQRCodeTest, IsDarkFalsoNaZonaEForaDaMatriz) {
  TOrvQRCode qr;
  qr.SetQuietZone(2);
  qr.SetData(u"A");
  const int32_t n = qr.Rows();
  for (int32_t i = -1; i <= n; ++i)
    for (int32_t k : {-5, -1, 0, 1, n - 2, n - 1, n, n + 3}) {
      EXPECT_FALSE(qr.IsDark(i, k)) << i << "," << k;
      EXPECT_FALSE(qr.IsDark(k, i)) << k << "," << i;
    }
  // The finder's corner sits right inside the quiet zone, at every corner
  // but the lower right.
  EXPECT_TRUE(qr.IsDark(2, 2));
  EXPECT_TRUE(qr.IsDark(2, n - 3));
  EXPECT_TRUE(qr.IsDark(n - 3, 2));
  // IsDark takes the row first, Elements the column.
  EXPECT_EQ(qr.IsDark(2 + 6, 2 + 8), qr.Elements()[8][6]);
}

TEST(TOrvQRCodeTest, TextoGrandeDemaisLimpaEFalha) {
  TOrvQRCode qr;
  qr.SetData(u"A");
  EXPECT_THROW(qr.SetData(std::u16string(4297, u'A')), EOrvQRCode);
  EXPECT_EQ(qr.Rows(), 0);
  EXPECT_TRUE(qr.Data().empty());
  qr.SetData(std::u16string(4296, u'A'));  // the alphanumeric capacity of 40-L
  EXPECT_EQ(qr.Rows(), 177 + 8);
}

}  // namespace
}  // namespace orv
