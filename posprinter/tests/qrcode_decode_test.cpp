// Round trip: symbols drawn as images and read back by zbarimg give exactly
// the bytes that went in, byte-order mark included.
#include <gtest/gtest.h>

#include <string>

#include "posprinter/bitmap.h"
#include "posprinter/images.h"
#include "posprinter/qrcode/encoder.h"
#include "posprinter/qrcode/qrcode.h"
#include "posprinter/qrcode/utf16.h"
#include "posprinter/tests/qr_test_support.h"

namespace orv {
namespace {

using teste::DecodificarComZbar;
using teste::GravarPGM;
using teste::TModulos;

TModulos ModulosDoBitmap(const TOrvBitmap& bmp) {
  TModulos m(static_cast<size_t>(bmp.Height()), std::vector<bool>(static_cast<size_t>(bmp.Width())));
  for (int32_t y = 0; y < bmp.Height(); ++y)
    for (int32_t x = 0; x < bmp.Width(); ++x) m[static_cast<size_t>(y)][static_cast<size_t>(x)] = bmp.Pixel(x, y) == 0;
  return m;
}

TModulos ModulosDoSimbolo(const TOrvQRCode& qr) {
  TModulos m(static_cast<size_t>(qr.Rows()), std::vector<bool>(static_cast<size_t>(qr.Columns())));
  for (int32_t r = 0; r < qr.Rows(); ++r)
    for (int32_t c = 0; c < qr.Columns(); ++c) m[static_cast<size_t>(r)][static_cast<size_t>(c)] = qr.IsDark(r, c);
  return m;
}

std::string Bytes(const std::u16string& texto, TQRTextEncoding codificacao) {
  int32_t opcoes = codificacao;
  const qrcode::TMode modo = qrcode::TEncoder::ChooseMode(texto, opcoes);
  const std::u16string filtrado = qrcode::TEncoder::FilterContent(texto, modo, opcoes);
  return modo == qrcode::mdByte ? qrcode::TEncoder::ContentBytes(filtrado, opcoes) : Utf16ParaUtf8(filtrado);
}

// --- the DANFCe drawing: one pixel a module, quiet zone 1 -------------------

struct CasoDesenho {
  const char* nome;
  std::string texto;  // UTF-8
  TQRTextEncoding codificacao;
};

std::string UrlNFCe(size_t tamanho) {
  std::string url = "https://www.sefaz.rs.gov.br/NFCE/NFCE-COM.aspx?p=43201012345678000190650010000012341000012345|2|1|1|";
  while (url.size() < tamanho) url += "0123456789ABCDEF"[url.size() % 16];
  return url;
}

const CasoDesenho kDesenhos[] = {
    {"UrlNFCeComBOM", UrlNFCe(150), qteUTF8WithBOM},
    {"UrlNFCeLongaComBOM", UrlNFCe(400), qteUTF8WithBOM},
    {"Numerico", "0123456789012345678901234567890123456789", qteNumeric},
    {"Alfanumerico", "NFC-E 35201012345678 $ 12.50 / PAGO", qteAlphanumeric},
    {"Latin1", "Pão de queijo e café", qteISO88591},
    {"Utf8SemBOM", "Preço R$ 10,00 — obrigado", qteUTF8},
    {"AutoNumerico", "12345678", qteAuto},
    {"AutoComEuro", "Total: 5 €", qteAuto},
};

class DesenhoTest : public ::testing::TestWithParam<CasoDesenho> {};

TEST_P(DesenhoTest, ZbarLeOsMesmosBytes) {
  const CasoDesenho& c = GetParam();
  TOrvBitmap bmp;
  DesenharQRCodeNoBitmap(c.texto, bmp, c.codificacao);
  const std::string caminho = GravarPGM(ModulosDoBitmap(bmp), 1, 0, std::string("desenho_") + c.nome);
  EXPECT_EQ(DecodificarComZbar(caminho), Bytes(Utf8ParaUtf16(c.texto), c.codificacao));
}

INSTANTIATE_TEST_SUITE_P(Casos, DesenhoTest, ::testing::ValuesIn(kDesenhos),
                         [](const auto& i) { return std::string(i.param.nome); });

// --- every version, near its capacity ---------------------------------------

struct TModoDeTeste {
  TQRTextEncoding codificacao;
  std::u16string unidade;  // repeated to fill the symbol
};

const TModoDeTeste kModos[] = {
    {qteNumeric, u"3141592653"},   {qteAlphanumeric, u"NFC-E $12.50 /*+%:"},
    {qteISO88591, u"ação café "},  {qteUTF8WithBOM, u"preço € 10,00 "},
    {qteUTF8, u"R$ 5 — ok "},      {qteAuto, u"https://nfce.fazenda.gov.br/?p=1|2|"},
};

std::u16string Repetir(const std::u16string& s, size_t n) {
  std::u16string r;
  while (r.size() < n) r += s;
  return r.substr(0, n);
}

// The longest repetition of the unit that still gives `versao`.
std::u16string TextoNaCapacidade(const TModoDeTeste& modo, int versao, int nivel) {
  auto versaoDe = [&](size_t n) {
    qrcode::TQRCode qr;
    try {
      qrcode::TEncoder::EncodeCodewords(Repetir(modo.unidade, n), modo.codificacao, qr, teste::Nivel(nivel));
    } catch (const EOrvQRCode&) {
      return 41;
    }
    return qr.Version;
  };
  size_t baixo = 1, alto = 8000;  // versaoDe(alto) > 40
  while (alto - baixo > 1) {
    const size_t meio = (baixo + alto) / 2;
    (versaoDe(meio) <= versao ? baixo : alto) = meio;
  }
  return Repetir(modo.unidade, baixo);
}

class CapacidadeTest : public ::testing::TestWithParam<int> {};

TEST_P(CapacidadeTest, ZbarLeCadaModo) {
  const int versao = GetParam();
  // Two modes a version, each at a level of its own, so that all modes and
  // levels meet many versions.
  for (int k = 0; k < 2; ++k) {
    const TModoDeTeste& modo = kModos[(2 * versao + k) % 6];
    const int nivel = (versao + k) % 4;
    const std::u16string texto = TextoNaCapacidade(modo, versao, nivel);
    const std::string esperado = Bytes(texto, modo.codificacao);
    // The DANFCe form (one pixel a module, quiet zone 1) and a larger one.
    // zbar misses some of the largest symbols at one pixel a module, so from
    // version 31 on (far beyond any NFC-e URL) the first form takes two.
    struct TForma {
      int zona, escala;
    };
    for (const TForma f : {TForma{1, versao <= 30 ? 1 : 2}, TForma{4, 3}}) {
      TOrvQRCode qr;
      qr.SetEncoding(modo.codificacao);
      qr.ErrorCorrectionLevel = static_cast<uint8_t>(nivel);
      qr.SetQuietZone(f.zona);
      qr.SetData(texto);
      ASSERT_EQ(qr.Rows(), 17 + 4 * versao + 2 * f.zona);
      const std::string nome = "versao" + std::to_string(versao) + "_" + std::to_string(k) + "_" +
                               std::to_string(f.zona) + "x" + std::to_string(f.escala);
      EXPECT_EQ(DecodificarComZbar(GravarPGM(ModulosDoSimbolo(qr), f.escala, 0, nome)), esperado)
          << nome << ", modo " << int(modo.codificacao) << ", nível " << nivel;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Versoes, CapacidadeTest, ::testing::Range(1, 41));

}  // namespace
}  // namespace orv
