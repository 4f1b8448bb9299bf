// Whole symbols against libqrencode, and the mask choice against penalties
// computed here from the four rules.
#include <gtest/gtest.h>

#include <string>

#include "posprinter/qrcode/encoder.h"
#include "posprinter/qrcode/mask_util.h"
#include "posprinter/qrcode/matrix_util.h"
#include "posprinter/tests/qr_test_support.h"

namespace orv::qrcode {
namespace {

using teste::Nivel;
using teste::NivelQrencode;
using teste::SimboloLibqrencode;
using teste::TModulos;

// A 150-byte NFC-e consultation URL.
std::u16string UrlNFCe() {
  // Starts from a fixed consultation URL and appends one character at a time until it is 150
  // UTF-16 units long. Each character is picked from the 16-character cycle by the current length
  // mod 16, so the filler is the same on every run.
  std::u16string url =
      u"https://www.fazenda.pr.gov.br/nfce/qrcode?p=41201012345678000190650010000012341000012345|2|1|1|";
  while (url.size() < 150) url += u"0123456789ABCDEF"[url.size() % 16];
  return url;
}

// Copies the matrix row by row into TModulos, so the outer index is the row. Get takes x first,
// and any value other than 1 reads as light.
TModulos Modulos(const TByteMatrix& m) {
  TModulos r(static_cast<size_t>(m.Height()), std::vector<bool>(static_cast<size_t>(m.Width())));
  for (int32_t y = 0; y < m.Height(); ++y)
    for (int32_t x = 0; x < m.Width(); ++x) r[static_cast<size_t>(y)][static_cast<size_t>(x)] = m.Get(x, y) == 1;
  return r;
}

// Our symbol with a forced mask, and libqrencode's for the same segment,
// libqrencode choosing the version itself.
void CompararComMascara(const std::u16string& texto, int32_t opcoes, int nivel, int mascara) {
  TQRCode qr;
  // Our encoder picks the version and mode and stores them in qr. It returns the final bit stream,
  // so the symbol below can be built without any mask search.
  const TBitArray bits = TEncoder::EncodeCodewords(texto, opcoes, qr, Nivel(nivel));
  // The side grows by 4 modules per version: version 1 gives 21, version 40 gives 177.
  const int32_t lado = 17 + 4 * qr.Version;
  TByteMatrix nosso(lado, lado);
  // BuildMatrix places the bits with the mask given by the caller, so every mask can be compared,
  // not only the one the encoder would choose.
  TMatrixUtil::BuildMatrix(bits, Nivel(nivel), qr.Version, mascara, nosso);

  int32_t opcoesEfetivas = opcoes;
  // ChooseMode takes the options by reference, and the content is filtered with what it leaves
  // there. This way libqrencode receives the same data our encoder encoded.
  TEncoder::ChooseMode(texto, opcoesEfetivas);
  const std::u16string filtrado = TEncoder::FilterContent(texto, qr.Mode, opcoesEfetivas);
  std::string dados;
  QRencodeMode modo = QR_MODE_8;
  // In byte mode libqrencode gets the bytes ContentBytes produces. In numeric and alphanumeric
  // modes each filtered unit is narrowed to a char, because those modes only hold ASCII
  // characters.
  if (qr.Mode == mdByte) {
    dados = TEncoder::ContentBytes(filtrado, opcoesEfetivas);
  } else {
    modo = qr.Mode == mdNumeric ? QR_MODE_NUM : QR_MODE_AN;
    dados.assign(filtrado.begin(), filtrado.end());
  }
  // Version 0 lets libqrencode choose the smallest version that fits. The ASSERT on the side
  // length therefore checks that both encoders agreed on the version.
  const TModulos referencia = SimboloLibqrencode(dados, modo, 0, NivelQrencode(nivel), mascara);
  ASSERT_EQ(referencia.size(), static_cast<size_t>(lado)) << "versão diferente";
  EXPECT_EQ(Modulos(nosso), referencia) << "máscara " << mascara;
}

// One whole-symbol case: its name becomes the test-name suffix, opcoes goes straight to the
// encoder, and nivel is an index from 0 to 3 that Nivel and NivelQrencode convert.
struct CasoSimbolo {
  const char* nome;
  std::u16string texto;
  int32_t opcoes;
  int nivel;
};

// Concatenates s until the result is at least n units long, then cuts it to exactly n. For
// example, Repetir(u"31415926535", 41) gives three full copies (33 units) plus the first 8 digits.
std::u16string Repetir(const std::u16string& s, size_t n) {
  std::u16string r;
  while (r.size() < n) r += s;
  return r.substr(0, n);
}

const CasoSimbolo kSimbolos[] = {
    {"Numerico1M", u"01234567", 0, 1},
    {"NumericoCapacidade1L", Repetir(u"31415926535", 41), 1, 0},
    {"Numerico300Q", Repetir(u"2718281828", 300), 0, 2},
    {"Numerico1000H", Repetir(u"1414213562", 1000), 1, 3},
    {"Alfanumerico1Q", u"HELLO WORLD", 0, 2},
    {"AlfanumericoCurtoH", u"AC-42", 2, 3},
    {"Alfanumerico500M", Repetir(u"NFC-E $ 12.50 * 3 / 4 % OK: ", 500), 0, 1},
    {"UrlNFCeComBOM_L", UrlNFCe(), 4, 0},
    {"UrlNFCeComBOM_M", UrlNFCe(), 4, 1},
    {"UrlNFCeComBOM_Q", UrlNFCe(), 4, 2},
    {"UrlNFCeComBOM_H", UrlNFCe(), 4, 3},
    {"Latin1M", u"Pão de queijo, café e açúcar", 0, 1},
    {"Utf8SemBOMQ", u"Preço: R$ 10,00 — obrigado!", 5, 2},
};

class SimboloTest : public ::testing::TestWithParam<CasoSimbolo> {};

TEST_P(SimboloTest, IgualAoDaLibqrencodeEmCadaMascara) {
  const CasoSimbolo& c = GetParam();
  // Each case is compared under all eight mask patterns, 0 through 7.
  for (int mascara = 0; mascara < 8; ++mascara) CompararComMascara(c.texto, c.opcoes, c.nivel, mascara);
}

// The case's nome is the generated test name, so every nome in the table must be unique.
INSTANTIATE_TEST_SUITE_P(Casos, SimboloTest, ::testing::ValuesIn(kSimbolos),
                         [](const auto& i) { return std::string(i.param.nome); });

// Every version and level, filled to its byte capacity.
class VersaoTest : public ::testing::TestWithParam<int> {};

TEST_P(VersaoTest, CapacidadeEmBytesIgualALibqrencode) {
  const int v = GetParam();
  for (int nivel = 0; nivel < 4; ++nivel) {
    // In byte mode the header takes 4 mode bits plus an 8-bit count below version 10, and 4 plus
    // 16 from version 10 on. So 8n+12 ≤ 8·DC gives n = DC−2, and 8n+20 ≤ 8·DC gives n = DC−3: the
    // largest payload that still fits.
    const int32_t n = TVersion::GetVersionForNumber(v).DataCodewords(Nivel(nivel)) - (v < 10 ? 2 : 3);
    std::u16string texto;
    // Every value falls in 0..255 and the pattern shifts with version and level; for example, i=0,
    // v=1 at index 0 gives 11.
    for (int32_t i = 0; i < n; ++i) texto.push_back(static_cast<char16_t>((i * 37 + v * 11 + nivel) % 256));
    TQRCode qr;
    TEncoder::EncodeCodewords(texto, 3, qr, Nivel(nivel));
    // A full payload must land exactly on version v: one byte too many would move it up, and too
    // few could let a smaller version fit.
    EXPECT_EQ(qr.Version, v) << "nível " << nivel;
    // (v + nivel) % 8 rotates the forced mask, so across the 40 versions every mask is exercised
    // at every level.
    CompararComMascara(texto, 3, nivel, (v + nivel) % 8);
  }
}

// Range excludes its end, so this covers versions 1 through 40.
INSTANTIATE_TEST_SUITE_P(Versoes, VersaoTest, ::testing::Range(1, 41));

// --- the mask choice -------------------------------------------------------

// The four penalty rules, read independently over rows of modules.
int PenalidadeIndependente(const TModulos& m) {
  const int n = static_cast<int>(m.size());
  // Each row is followed by its matching column, so rules 1 and 3 scan both directions with the
  // same code.
  std::vector<std::string> linhas;  // rows, then columns, as "0"/"1" texts
  for (int i = 0; i < n; ++i) {
    std::string linha, coluna;
    for (int k = 0; k < n; ++k) {
      linha += m[static_cast<size_t>(i)][static_cast<size_t>(k)] ? '1' : '0';
      coluna += m[static_cast<size_t>(k)][static_cast<size_t>(i)] ? '1' : '0';
    }
    linhas.push_back(linha);
    linhas.push_back(coluna);
  }
  int p = 0;
  for (const std::string& l : linhas) {
    size_t i = 0;
    // A run of 5 or more same-coloured modules scores 3, plus 1 for each module beyond 5; a run of
    // 7 scores 5.
    while (i < l.size()) {  // rule 1
      const size_t fim = l.find_first_not_of(l[i], i);
      const size_t corrida = (fim == std::string::npos ? l.size() : fim) - i;
      if (corrida >= 5) p += 3 + static_cast<int>(corrida - 5);
      i += corrida;
    }
    // Searching again from pos + 1 counts overlapping finder-like patterns. A pattern with four
    // light modules on both sides still adds 40 only once.
    for (size_t pos = l.find("1011101"); pos != std::string::npos; pos = l.find("1011101", pos + 1)) {  // rule 3
      const bool depois = pos + 11 <= l.size() && l.compare(pos + 7, 4, "0000") == 0;
      const bool antes = pos >= 4 && l.compare(pos - 4, 4, "0000") == 0;
      if (depois || antes) p += 40;
    }
  }
  // Every 2×2 block of one colour adds 3, and overlapping blocks each count, so a 3×3 solid area
  // scores 12.
  for (int y = 0; y + 1 < n; ++y)  // rule 2
    for (int x = 0; x + 1 < n; ++x) {
      const bool c = m[y][x];
      if (m[y][x + 1] == c && m[y + 1][x] == c && m[y + 1][x + 1] == c) p += 3;
    }
  long escuros = 0;  // rule 4: largest k with 5k % <= |P - 50|
  for (const auto& linha : m)
    for (bool b : linha) escuros += b;
  const long total = static_cast<long>(n) * n;
  // Integer arithmetic with no rounding: with 441 modules and 250 dark, desvio = |25000 − 22050| =
  // 2950. The loop then accepts k = 1 (2205 ≤ 2950) and stops before 4410, adding 10.
  const long desvio = std::labs(100 * escuros - 50 * total);  // |P - 50| x total
  int k = 0;
  while (5L * (k + 1) * total <= desvio) ++k;
  return p + 10 * k;
}

struct CasoMascara {
  const char* nome;
  std::u16string texto;
  int nivel;
  // Index of the mask the encoder must choose for this case.
  int esperada;  // -1: only compared with the independent reading
};

const CasoMascara kMascaras[] = {
    {"Exemplo1M", u"01234567", 1, 0},
    {"HelloWorld1Q", u"HELLO WORLD", 2, 6},
    {"Empate0e3", u"31", 0, 0},
    {"Empate3e4", u"66", 1, 3},
    {"Empate1e3", u"119", 0, 1},
    {"Empate2e4", u"176", 1, 2},
    {"UrlNFCe", UrlNFCe(), 0, -1},
    {"Versao7", Repetir(u"ABC123", 150), 3, -1},
};

class MascaraTest : public ::testing::TestWithParam<CasoMascara> {};

TEST_P(MascaraTest, MenorPenalidadeEAMenorMascaraNoEmpate) {
  const CasoMascara& c = GetParam();
  TQRCode qr;
  // Encode runs the whole pipeline, including its own mask choice, which the test checks against
  // the independent penalties.
  TEncoder::Encode(c.texto, 0, qr, Nivel(c.nivel));
  ASSERT_TRUE(qr.Matrix.has_value());
  int32_t opcoes = 0;
  const TMode modo = TEncoder::ChooseMode(c.texto, opcoes);
  std::string dados = modo == mdByte ? TEncoder::ContentBytes(c.texto, opcoes) : std::string(c.texto.begin(), c.texto.end());
  const QRencodeMode modoRef = modo == mdNumeric ? QR_MODE_NUM : modo == mdAlphanumeric ? QR_MODE_AN : QR_MODE_8;

  // A second encoding gives the raw bit stream, so each of the eight masks can be built by hand at
  // the encoder's version.
  TQRCode semMatriz;
  const TBitArray bits = TEncoder::EncodeCodewords(c.texto, 0, semMatriz, Nivel(c.nivel));
  // The strict < below keeps the first minimum, so on a tie the lowest mask number wins.
  int melhor = -1, menor = 0;
  for (int mascara = 0; mascara < 8; ++mascara) {
    const int p = PenalidadeIndependente(SimboloLibqrencode(dados, modoRef, qr.Version, NivelQrencode(c.nivel), mascara));
    // The matrix is sized from the encoded symbol, so its dimensions match the version Encode
    // chose.
    TByteMatrix nosso(qr.Matrix->Width(), qr.Matrix->Height());
    TMatrixUtil::BuildMatrix(bits, Nivel(c.nivel), qr.Version, mascara, nosso);
    // Our penalty on our own symbol must equal the independent count on libqrencode's symbol, mask
    // by mask.
    EXPECT_EQ(TMaskUtil::CalculateMaskPenalty(nosso), p) << "máscara " << mascara;
    if (melhor < 0 || p < menor) {
      melhor = mascara;
      menor = p;
    }
  }
  EXPECT_EQ(qr.MaskPattern, melhor);
  if (c.esperada >= 0) {
    EXPECT_EQ(qr.MaskPattern, c.esperada);
  }
  // The matrix Encode produced must match libqrencode's symbol at the winning mask, module for
  // module.
  EXPECT_EQ(Modulos(*qr.Matrix), SimboloLibqrencode(dados, modoRef, qr.Version, NivelQrencode(c.nivel), melhor));
}

INSTANTIATE_TEST_SUITE_P(Casos, MascaraTest, ::testing::ValuesIn(kMascaras),
                         [](const auto& i) { return std::string(i.param.nome); });

}  // namespace
}  // namespace orv::qrcode
