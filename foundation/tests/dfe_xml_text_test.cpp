// Text helpers of the fiscal XML: the generator's filter, the reader's
// entity decoding, the search from a position and the fixed-width number.
#include <gtest/gtest.h>

#include <string>

#include "foundation/dfe/dfe_xml_text.h"

namespace orv {
namespace {

// One row of the filter table; the call below passes the fields in the order colapsar, entrada,
// acentos, quebra, substituicao, which is not their declaration order.
struct CasoLimpar {
  const char* nome;
  // The rows show that line breaks are touched only when quebra is true: "QuebraMantida" keeps
  // "\n" even with ";" as the replacement, while "QuebraTrocada" swaps each of "\n" and "\r" for
  // ";".
  bool colapsar, acentos, quebra;
  std::string substituicao, entrada, esperado;
};
// With every flag off, the five XML special characters are still encoded ("CodificaEntidades"),
// and with every flag on, surrounding blanks are trimmed ("Apara").
const CasoLimpar kCasosLimpar[] = {
    {"ColapsaCincoEspacos", true, false, false, "", "a     b", "a b"},
    {"SemColapsar", false, false, false, "", "a   b", "a   b"},
    {"RetiraAcentos", false, true, false, "", "Ação é útil", "Acao e util"},
    {"MantemAcentos", false, false, false, "", "Ação", "Ação"},
    {"CodificaEntidades", false, false, false, "", "a<b>&\"c'", "a&lt;b&gt;&amp;&quot;c&#39;"},
    {"QuebraVazia", false, false, true, "", "linha1\r\nlinha2", "linha1linha2"},
    {"QuebraTrocada", false, false, true, ";", "a\nb\rc", "a;b;c"},
    {"QuebraMantida", false, false, false, ";", "a\nb", "a\nb"},
    {"Apara", true, true, true, "", "  x  ", "x"},
    {"Vazio", true, true, true, "", "", ""},
};
class LimparTextoParaXMLTest : public ::testing::TestWithParam<CasoLimpar> {};
TEST_P(LimparTextoParaXMLTest, Filtra) {
  const CasoLimpar& c = GetParam();
  EXPECT_EQ(LimparTextoParaXML(c.colapsar, c.entrada, c.acentos, c.quebra, c.substituicao),
            c.esperado);
}
// The name generator turns each row's nome into the test name, so every nome must be unique and
// made only of letters, digits and underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Casos, LimparTextoParaXMLTest, ::testing::ValuesIn(kCasosLimpar),
                         [](const auto& i) { return std::string(i.param.nome); });

struct CasoDecodificar {
  const char* nome;
  std::string entrada, esperado;
};
// Decoding is a single pass: "&amp;amp;" becomes "&amp;", not "&". Hexadecimal references are
// decoded, even without the closing semicolon ("&#x4142" gives "AB"). Bad hex drops "&#x" but
// keeps the text after it, decimal references stay as written, and CDATA loses only its markers.
const CasoDecodificar kCasosDecodificar[] = {
    {"UmaPassagemPorEntidade", "a &amp;amp; b", "a &amp; b"},
    {"EscapadoDuasVezesDecodificaUmaVez", "&amp;lt;total&amp;gt;", "&lt;total&gt;"},
    {"AmpAntesDeHexadecimal", "&amp;#x41;", "&#x41;"},
    {"Basicas", "&lt;a&gt; &quot;b&quot; &#39;c&#39;", "<a> \"b\" 'c'"},
    {"Hexadecimal", "x&#x41;y", "xAy"},
    {"HexadecimalRepetido", "&#x41;&#x41;&#x42;", "AAB"},
    {"HexadecimalAcentuado", "&#xE9;", "é"},
    {"HexadecimalSemPontoEVirgula", "a&#x4142", "aAB"},
    {"HexadecimalInvalidoFicaComOsDigitos", "a&#xZZ;b", "aZZb"},
    {"DecimalMantido", "&#65;", "&#65;"},
    {"CDATASoRemoveMarcas", "<![CDATA[a&amp;b]]>", "a&amp;b"},
    {"Apara", "  a  ", "a"},
    {"Vazio", "", ""},
};
class DecodificarEntidadesXMLTest : public ::testing::TestWithParam<CasoDecodificar> {};
TEST_P(DecodificarEntidadesXMLTest, Decodifica) {
  EXPECT_EQ(DecodificarEntidadesXML(GetParam().entrada), GetParam().esperado);
}
INSTANTIATE_TEST_SUITE_P(Casos, DecodificarEntidadesXMLTest, ::testing::ValuesIn(kCasosDecodificar),
                         [](const auto& i) { return std::string(i.param.nome); });

// Each loop turn adds two references: i = 0 gives "&#x41;&#x43;" for "AC", and i = 1 gives
// "&#x41;&#x42;" for "AB", so 50000 turns make 100000 references in one text.
TEST(DecodificarEntidadesXMLTest, TextoGrandeComMuitasReferencias) {
  std::string entrada, esperado;
  for (int i = 0; i < 50000; ++i) {
    entrada += "&#x41;&#x" + std::string(i % 2 ? "42" : "43") + ";";
    esperado += i % 2 ? "AB" : "AC";
  }
  EXPECT_EQ(DecodificarEntidadesXML(entrada), esperado);
}

// Positions are 1-based and 0 means not found. From 2 in "abcab", the first "ab" is at 4. A start
// of 0 or below acts as 1. Start 5 leaves only "b", so it gives 0, and an empty needle also gives
// 0.
TEST(PosicaoAPartirDeTest, ContaDoInicioDado) {
  EXPECT_EQ(PosicaoAPartirDe("ab", "abcab", 1), 1);
  EXPECT_EQ(PosicaoAPartirDe("ab", "abcab", 2), 4);
  EXPECT_EQ(PosicaoAPartirDe("ab", "abcab", 4), 4);
  EXPECT_EQ(PosicaoAPartirDe("ab", "abcab", 5), 0);
  EXPECT_EQ(PosicaoAPartirDe("ab", "abcab", 0), 1);
  EXPECT_EQ(PosicaoAPartirDe("ab", "abcab", -3), 1);
  EXPECT_EQ(PosicaoAPartirDe("ab", "abcab", 99), 0);
  EXPECT_EQ(PosicaoAPartirDe("", "abcab", 1), 0);
}

// The number is zero-padded on the left to the width and, when longer, keeps its rightmost digits:
// 123456 at width 4 gives "3456", and width 0 gives "".
TEST(NumeroComZerosFixosTest, PreencheECortaPelaDireita) {
  EXPECT_EQ(NumeroComZerosFixos(7, 3), "007");
  EXPECT_EQ(NumeroComZerosFixos(123456, 4), "3456");
  EXPECT_EQ(NumeroComZerosFixos(1234, 4), "1234");
  EXPECT_EQ(NumeroComZerosFixos(0, 2), "00");
  EXPECT_EQ(NumeroComZerosFixos(5, 0), "");
}

}  // namespace
}  // namespace orv
