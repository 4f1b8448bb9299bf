// Text measurement, fonts and units.
#include "report/report_text.h"

#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontMetricsF>

#include "report/internal/qt_font.h"

namespace orv {
namespace {

TEST(ReportUnits, MilimetrosEPontosViramPixelsDoRelatorio) {
  // At 96 px per inch: 80 mm = 80 / 25.4 * 96 ≈ 302.36 px, and 302 px ≈ 79.90 mm. 7 pt = 7 * 96 /
  // 72 ≈ 9.333 px, while Px keeps its size as given.
  EXPECT_NEAR(MMToReportPixels(80), 302.36, 0.01);
  EXPECT_NEAR(ReportPixelsToMM(302), 79.90, 0.01);
  EXPECT_NEAR(TReportFont::Pt("Lucida Console", 7).Size, 9.333, 0.001);
  EXPECT_DOUBLE_EQ(TReportFont::Px("Arial", 9).Size, 9.0);
}

struct CasoFamilia {
  const char* nome;
  std::string fonte, familia;
  bool monoespacada;
};
// Each requested family, the face expected to be resolved for it, and whether that face has fixed
// pitch.
const CasoFamilia kFamilias[] = {
    {"Arial", "Arial", "Liberation Sans", false},
    {"Times", "Times New Roman", "Liberation Serif", false},
    {"Courier", "Courier New", "Liberation Mono", true},
    {"LucidaConsole", "Lucida Console", "Liberation Mono", true},
};
class FamiliaTest : public ::testing::TestWithParam<CasoFamilia> {};
// The name ResolvedFontFamily reports must match the face Qt actually selects for the QFont built
// from the report font.
TEST_P(FamiliaTest, UsaAFaceInstaladaEquivalente) {
  const auto& c = GetParam();
  EXPECT_EQ(ResolvedFontFamily(c.fonte), c.familia);
  const QFontInfo info(report_internal::MakeQFont(TReportFont::Px(c.fonte, 9)));
  EXPECT_EQ(info.family().toStdString(), c.familia);
  EXPECT_EQ(info.fixedPitch(), c.monoespacada);
}
INSTANTIATE_TEST_SUITE_P(Casos, FamiliaTest, ::testing::ValuesIn(kFamilias),
                         [](const auto& i) { return std::string(i.param.nome); });

TEST(ReportText, LarguraEhProporcionalAoTamanhoSemArredondamento) {
  // Unhinted metrics scale linearly; hinted ones would round each advance.
  const std::string t = "DOCUMENTO AUXILIAR DA NOTA FISCAL";
  const double w9 = TextWidth(TReportFont::Px("Arial", 9), t);
  const double w18 = TextWidth(TReportFont::Px("Arial", 18), t);
  // Doubling the size must double the width to within 0.2%. The 100 to 250 px bounds catch a wrong
  // unit scale at 9 px.
  EXPECT_NEAR(w18, 2 * w9, 0.002 * w18);
  EXPECT_GT(w9, 100);
  EXPECT_LT(w9, 250);
}

TEST(ReportText, LucidaConsoleTemLarguraFixa) {
  const TReportFont f = TReportFont::Pt("Lucida Console", 7);
  // Ten narrow and ten wide letters must measure the same in a fixed-pitch face.
  EXPECT_NEAR(TextWidth(f, "iiiiiiiiii"), TextWidth(f, "WWWWWWWWWW"), 1e-6);
}

TEST(ReportText, NegritoEhMaisLargo) {
  EXPECT_GT(TextWidth(TReportFont::Px("Arial", 9, true), "Valor Pago"),
            TextWidth(TReportFont::Px("Arial", 9), "Valor Pago"));
}

// A line measured as Qt lays it out whole, in report pixels.
double LarguraDaLinhaInteira(const TReportFont& f, const std::string& texto) {
  // Qt measures the QFont in its own units. Dividing by kFontScale converts the result to report
  // pixels.
  return QFontMetricsF(report_internal::MakeQFont(f)).horizontalAdvance(QString::fromStdString(texto)) /
         report_internal::kFontScale;
}

TEST(ReportText, LinhaTemALarguraQueOQtLheDaInteira) {
  // Letters are measured once each and added up; that must give the width of
  // the whole line, also for fonts with ligatures and for characters that are
  // measured only in their line (dashes, combining accents, tabs).
  std::string todos;
  // Every printable ASCII character from 0x20 to 0x7E.
  for (char32_t c = 0x20; c < 0x7F; ++c) todos += static_cast<char>(c);
  const std::string textos[] = {
      todos,
      "ÀÁÂÃÄÅÆÇÈÉÊËÌÍÎÏÐÑÒÓÔÕÖ×ØÙÚÛÜÝÞßàáâãäåæçèéêëìíîïðñòóôõö÷øùúûüýþÿ ºª°§¹²³½",
      "Tributos Totais Incidentes(Lei Federal 12.741/12): R$ 1.234,56",
      "office fluffy ffi ffl fi fl",
      "SUCO DE MAÇA\u0303 – 1 L — “NATURAL” € 5,00\tUN",
      "",
  };
  // Five families, each with and without bold and italic, give 20 fonts, each measured against all
  // six texts, the empty one included.
  for (const char* familia : {"Arial", "Times New Roman", "Courier New", "Lucida Console", "DejaVu Sans"})
    for (const bool negrito : {false, true})
      for (const bool italico : {false, true}) {
        const TReportFont f = TReportFont::Pt(familia, 7, negrito, italico);
        for (const std::string& t : textos) {
          SCOPED_TRACE(std::string(familia) + (negrito ? " negrito" : "") + (italico ? " itálico" : "") + ": " + t);
          const double inteira = LarguraDaLinhaInteira(f, t);
          // EXPECT_DOUBLE_EQ allows only 4 ULPs of difference, so the sum of the per-letter
          // advances must equal Qt's whole-line width almost exactly.
          EXPECT_DOUBLE_EQ(TextWidth(f, t), inteira);
          EXPECT_DOUBLE_EQ(TextWidth(f, t), inteira);  // measured again from the kept advances
        }
      }
}

struct CasoQuebra {
  const char* nome;
  std::string texto;
  double largura;  // in characters of Liberation Mono at 10 px (6 px each)
  std::vector<std::string> linhas;
};
// Covers breaks between words, spaces dropped at a break, a word split by character, the \r\n, \r
// and \n line ends, a kept blank line, empty input, and accented letters counted as one character
// each.
const CasoQuebra kQuebras[] = {
    {"Cabe", "abc def", 10, {"abc def"}},
    {"QuebraEntrePalavras", "abc def ghi", 7, {"abc def", "ghi"}},
    {"EspacosNaQuebraSomem", "abc    def", 5, {"abc", "def"}},
    {"PalavraLongaQuebraPorCaractere", "abcdefghij", 4, {"abcd", "efgh", "ij"}},
    {"QuebrasDeLinha", "a\r\nb\rc\nd", 10, {"a", "b", "c", "d"}},
    {"LinhaVaziaMantida", "a\n\nb", 10, {"a", "", "b"}},
    {"Vazio", "", 10, {""}},
    {"Acentos", "ação é só", 5, {"ação", "é só"}},
};
class QuebraTest : public ::testing::TestWithParam<CasoQuebra> {};
TEST_P(QuebraTest, QuebraComoUmMemo) {
  const auto& c = GetParam();
  const TReportFont f = TReportFont::Px("Courier New", 10);
  const double ch = TextWidth(f, "x");
  EXPECT_NEAR(ch, 6.0, 0.01);
  // The width is the case's character count times about 6 px, plus 0.001 so a line of exactly that
  // length still fits. "abc def ghi" at 7 characters (42.001 px) keeps "abc def" and moves "ghi"
  // to the next line.
  EXPECT_EQ(WrapText(f, c.texto, c.largura * ch + 0.001), c.linhas);
}
INSTANTIATE_TEST_SUITE_P(Casos, QuebraTest, ::testing::ValuesIn(kQuebras),
                         [](const auto& i) { return std::string(i.param.nome); });

}  // namespace
}  // namespace orv
