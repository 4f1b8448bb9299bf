/*
 * Checks the text helpers used around XML handling against fixed expectations: pattern
 * replacement, entity decoding and encoding, XML declaration and BOM handling, cutting an element
 * out by tag name, HTML tag scanning and stripping, fitting and wrapping lines, and delimited
 * splitting. Most groups are tables of cases that gtest runs one at a time, each named by its nome
 * field, which both the suite name generators and PrintTo read. FastStringReplace is also compared
 * with a plain find-and-replace loop on long inputs. The tables hold the edge cases: empty input,
 * missing delimiters, zero or negative widths, malformed UTF-8, and unclosed quotes or tags.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "foundation/base/string_list.h"
#include "foundation/util/fast_replace.h"
#include "foundation/util/line_breaking.h"
#include "foundation/util/text_splitting.h"
#include "foundation/util/xml_html_text.h"

using namespace orv;

namespace {

// Cases print as their names in test listings.
template <typename T>
  requires requires(const T& t) { t.nome; }
// Gtest looks for PrintTo in the namespace of the printed type; the case structs share this
// anonymous namespace, so failures print the case name instead of raw bytes. The requires clause
// limits it to types with a nome member.
void PrintTo(const T& caso, std::ostream* os) {
  *os << caso.nome;
}

// --- FastStringReplace ---------------------------------------------------------

std::string TrocaIngenua(std::string s, const std::string& de, const std::string& para) {
  // The search resumes after the inserted text, so a replacement holding the pattern is not
  // matched again. In "x&x&" with "&" to "&amp;", the first hit at 1 gives "x&amp;x&" and the next
  // search starts at 6, finding the & at 7.
  for (size_t p = s.find(de); p != std::string::npos; p = s.find(de, p + para.size())) {
    s.replace(p, de.size(), para);
  }
  return s;
}

struct CasoTroca {
  const char* nome;
  std::string texto, de, para;
  TReplaceFlags flags;
  std::string esperado;
};

// Matches run left to right without overlap ("aaa" gives "ba"); without rfReplaceAll only the
// first is changed; rfIgnoreCase also folds accented letters, so "ção" matches "ÇÃO"; an empty
// pattern leaves the text as is; and invalid UTF-8 bytes are matched byte by byte.
const CasoTroca kCasosTroca[] = {
    {"SemSobreposicao", "aaa", "aa", "b", {rfReplaceAll}, "ba"},
    {"SoAPrimeira", "a-a-a", "-", "+", {}, "a+a-a"},
    {"Todas", "a-a-a", "-", "+", {rfReplaceAll}, "a+a+a"},
    {"IgnoraCaixaMantemOResto", "xAbyaB", "ab", "-", {rfReplaceAll, rfIgnoreCase}, "x-y-"},
    {"IgnoraCaixaAcentos", "AÇÃO ação", "ção", "c", {rfReplaceAll, rfIgnoreCase}, "Ac ac"},
    {"CaixaImportaSemFlag", "xAby", "ab", "-", {rfReplaceAll}, "xAby"},
    {"PadraoAusente", "abc", "x", "y", {rfReplaceAll}, "abc"},
    {"PadraoVazio", "abc", "", "y", {rfReplaceAll}, "abc"},
    {"NovoVazioApaga", "a&b&c", "&", "", {rfReplaceAll}, "abc"},
    {"MesmoTamanho", "a&b&c", "&", "+", {rfReplaceAll}, "a+b+c"},
    {"TextoVazio", "", "a", "b", {rfReplaceAll}, ""},
    {"Cresce", "&x&", "&", "&amp;", {rfReplaceAll}, "&amp;x&amp;"},
    {"Utf8Invalido", "a\xC3\xC3" "b", "\xC3", "?", {rfReplaceAll}, "a??b"},
};

class FastStringReplaceTest : public ::testing::TestWithParam<CasoTroca> {};
TEST_P(FastStringReplaceTest, Troca) {
  const auto& c = GetParam();
  EXPECT_EQ(FastStringReplace(c.texto, c.de, c.para, c.flags), c.esperado);
}
// The generator turns nome into the test name, so each nome must be unique and made of letters,
// digits or underscores, as gtest requires.
INSTANTIATE_TEST_SUITE_P(Casos, FastStringReplaceTest, ::testing::ValuesIn(kCasosTroca),
                         [](const auto& i) { return std::string(i.param.nome); });

TEST(FastStringReplace, IgualATrocaIngenuaComMuitasOcorrencias) {
  // The counts sit on and around 32 and 64 occurrences and go up to 1000; each result must equal
  // the plain loop's.
  for (int n : {1, 31, 32, 33, 64, 65, 1000}) {
    std::string texto;
    for (int i = 0; i < n; ++i) texto += "x&";
    EXPECT_EQ(FastStringReplace(texto, "&", "&amp;", {rfReplaceAll}),
              TrocaIngenua(texto, "&", "&amp;"))
        << n;
    // Removing "x&" everywhere covers every character, so nothing must remain.
    EXPECT_EQ(FastStringReplace(texto, "x&", "", {rfReplaceAll}), "") << n;
  }
}

// --- XML and HTML text ------------------------------------------------------------

struct CasoParse {
  const char* nome;
  std::string entrada;
  bool decodificar;
  std::string esperado;
};

// Decoding is a single pass: "&amp;lt;" becomes "&lt;", not "<". Named entities decode to UTF-8
// and a bare & is kept. "&#233;" stays as it is, while "&#39;" and "&#45;" are decoded. Encoding
// escapes <, >, & (once), double quotes and apostrophes (as "&#39;"), and leaves accented letters
// and tabs untouched.
const CasoParse kCasosParse[] = {
    {"DuasVezesEscapadoSaiUmaVez", "&amp;lt;", true, "&lt;"},
    {"AmpersandSolto", "a & b &amp &", true, "a & b &amp &"},
    {"Acentuada", "&Eacute;&ccedil;&atilde;o", true, "Éção"},
    {"NumericaNaoDecodificada", "&#233;", true, "&#233;"},
    {"Apostrofos", "&#39;&apos;&#45;", true, "''-"},
    {"Basicas", "&lt;a href=&quot;x&quot;&gt;", true, "<a href=\"x\">"},
    {"ApostrofoComAmp", "&amp;apos;", true, "&apos;"},
    {"AcentoEscapadoDuasVezes", "&amp;eacute;&eacute;", true, "&eacute;é"},
    {"CodificaTag", "<a href='x'>", false, "&lt;a href=&#39;x&#39;&gt;"},
    {"CodificaAmpUmaVez", "a&b", false, "a&amp;b"},
    {"CodificaAspas", "\"", false, "&quot;"},
    {"CodificaNaoMexeEmAcentos", "ação\t", false, "ação\t"},
    {"Vazio", "", true, ""},
};

class ParseTextTest : public ::testing::TestWithParam<CasoParse> {};
TEST_P(ParseTextTest, TrocaEntidades) {
  EXPECT_EQ(ParseText(GetParam().entrada, GetParam().decodificar), GetParam().esperado);
}
INSTANTIATE_TEST_SUITE_P(Casos, ParseTextTest, ::testing::ValuesIn(kCasosParse),
                         [](const auto& i) { return std::string(i.param.nome); });

TEST(XmlText, ParseTextDeWindows1252) {
  // With false as the third argument the byte \xE9 comes out as "é" in UTF-8, and the entity is
  // still decoded.
  EXPECT_EQ(ParseText("\xE9&amp;", true, false), "é&");
}

TEST(XmlText, Declaracoes) {
  // The default declaration's length is pinned at 38 characters.
  EXPECT_EQ(CUTF8DeclaracaoXML.size(), 38u);
  EXPECT_TRUE(DeclaracaoXMLemUTF8("<?xml version=\"1.0\" encoding=\"utf-8\"?><a/>"));
  EXPECT_TRUE(DeclaracaoXMLemUTF8(CUTF8DeclaracaoXML));
  EXPECT_FALSE(DeclaracaoXMLemUTF8("<a>utf-8 encoding</a>"));
  // A declaration after 50 leading spaces is not found, so the check does not scan that far into
  // the text.
  EXPECT_FALSE(DeclaracaoXMLemUTF8(std::string(50, ' ') + CUTF8DeclaracaoXML));
  EXPECT_FALSE(DeclaracaoXMLemUTF8("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"));
  EXPECT_FALSE(DeclaracaoXMLemUTF8(""));

  // All three BOM bytes must be present; two are not enough.
  EXPECT_TRUE(ComecaComBOMUTF8("\xEF\xBB\xBF<a/>"));
  EXPECT_FALSE(ComecaComBOMUTF8("\xEF\xBB"));
  EXPECT_FALSE(ComecaComBOMUTF8(""));

  // The UTF-8 declaration is prepended unless one is already present; a Latin-1 declaration is
  // kept and gets the UTF-8 one in front of it.
  EXPECT_EQ(ConverteXMLtoUTF8("<a/>"), CUTF8DeclaracaoXML + "<a/>");
  EXPECT_EQ(ConverteXMLtoUTF8(CUTF8DeclaracaoXML + "<a/>"), CUTF8DeclaracaoXML + "<a/>");
  const std::string latin = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a/>";
  EXPECT_EQ(ConverteXMLtoUTF8(latin), CUTF8DeclaracaoXML + latin);
  EXPECT_EQ(ConverteXMLtoNativeString(latin), latin);

  // The declaration may start anywhere and runs to the first "?>"; an unclosed one gives "", and
  // so does "<?>".
  EXPECT_EQ(ObtemDeclaracaoXML("x<?xml a?><b/>"), "<?xml a?>");
  EXPECT_EQ(ObtemDeclaracaoXML("<a/>"), "");
  EXPECT_EQ(ObtemDeclaracaoXML("<?xml sem fim"), "");
  EXPECT_EQ(ObtemDeclaracaoXML("<?>"), "");

  // By default only the first declaration is removed; passing true removes them all.
  const std::string duas = "<?xml a?><r><?xml a?></r>";
  EXPECT_EQ(RemoverDeclaracaoXML(duas), "<r><?xml a?></r>");
  EXPECT_EQ(RemoverDeclaracaoXML(duas, true), "<r></r>");
  EXPECT_EQ(RemoverDeclaracaoXML("<r/>"), "<r/>");

  // The default is added only when no declaration exists; a custom one is used when it looks like
  // "<?...?>", while "<xml>" adds nothing.
  EXPECT_EQ(InserirDeclaracaoXMLSeNecessario("<r/>"), CUTF8DeclaracaoXML + "<r/>");
  EXPECT_EQ(InserirDeclaracaoXMLSeNecessario("<?xml a?><r/>"), "<?xml a?><r/>");
  EXPECT_EQ(InserirDeclaracaoXMLSeNecessario("<r/>", "<xml>"), "<r/>");
  EXPECT_EQ(InserirDeclaracaoXMLSeNecessario("<r/>", "<?x?>"), "<?x?><r/>");
}

struct CasoSepara {
  const char* nome;
  std::string xml, chave;
  bool mantem, prefixo, ignoraCaixa;
  std::string esperado;
};

const std::string kRet = "<retEnviNFe><cStat>104</cStat></retEnviNFe>";
const std::string kNs = "<ns2:retConsReciNFe><ns2:cStat>100</ns2:cStat></ns2:retConsReciNFe>";

// A longer tag name such as cStatX does not match cStat. An unclosed or self-closing element gives
// "", even when the tags are kept. Attributes in the opening tag are allowed. A closing tag before
// the opening one is not used. With case ignored, an upper-case key still returns the original
// accented content unchanged.
const CasoSepara kCasosSepara[] = {
    {"Simples", kRet, "cStat", false, true, true, "104"},
    {"IgnoraCaixa", kRet, "cstat", false, true, true, "104"},
    {"SemIgnorarCaixa", kRet, "cstat", false, true, false, ""},
    {"MantemChave", kRet, "cStat", true, true, true, "<cStat>104</cStat>"},
    {"Prefixo", kNs, "cStat", false, true, true, "100"},
    {"PrefixoMantemChave", kNs, "cStat", true, true, true, "<ns2:cStat>100</ns2:cStat>"},
    {"SemPrefixo", kNs, "cStat", false, false, true, ""},
    {"NomeMaisLongoNaoCasa", "<cStatX>1</cStatX><cStat>2</cStat>", "cStat", false, true, true, "2"},
    {"SemFechamento", "<a>x", "a", false, true, true, ""},
    {"SemFechamentoMantem", "<a>x", "a", true, true, true, ""},
    {"ElementoVazioCurto", "<r><a/></r>", "a", false, true, true, ""},
    {"ComAtributos", "<a id=\"1\">x</a>", "a", false, true, true, "x"},
    {"ComAtributosMantem", "<a id=\"1\">x</a>", "a", true, true, true, "<a id=\"1\">x</a>"},
    {"ConteudoVazio", "<a></a>", "a", false, true, true, ""},
    {"CorteNoOriginal", "<xMotivo>Rejeição: ação</xMotivo>", "XMOTIVO", false, true, true,
     "Rejeição: ação"},
    {"Ausente", kRet, "nProt", false, true, true, ""},
    {"ChaveVazia", kRet, "", false, true, true, ""},
    {"TextoVazio", "", "a", false, true, true, ""},
    {"FechamentoAntes", "</a><a>x", "a", false, true, true, ""},
};

class SeparaDadosTest : public ::testing::TestWithParam<CasoSepara> {};
TEST_P(SeparaDadosTest, CortaOElemento) {
  const auto& c = GetParam();
  EXPECT_EQ(SeparaDados(c.xml, c.chave, c.mantem, c.prefixo, c.ignoraCaixa), c.esperado);
}
INSTANTIATE_TEST_SUITE_P(Casos, SeparaDadosTest, ::testing::ValuesIn(kCasosSepara),
                         [](const auto& i) { return std::string(i.param.nome); });

TEST(XmlText, SeparaDadosArray) {
  // The first key with non-blank content wins: "a" holds only a space and is skipped, and "b"
  // yields "2" without its spaces.
  const std::string xml = "<r><a> </a><b> 2 </b><c>3</c></r>";
  EXPECT_EQ(SeparaDadosArray({"x", "a", "b", "c"}, xml), "2");
  EXPECT_EQ(SeparaDadosArray({"x", "y"}, xml), "");
  EXPECT_EQ(SeparaDadosArray({}, xml), "");
}

// Positions are 1-based and mark the "<"; the tag comes back lower-cased. From 1 in "ab<B>c" the
// tag is at 3; from 4 in "ab<B>c<i>" it is at 7. A "<" followed by another "<" is passed over (4
// in "x <<b>y"). With no closing ">" the tag is "" and pos 0. A start past the end gives 0, a
// negative start is searched from 1, and empty text gives 0.
TEST(XmlText, ProximaTagHTML) {
  std::string tag = "lixo";
  int32_t pos = -1;
  LocalizarProximaTagHTML("ab<B>c", 1, tag, pos);
  EXPECT_EQ(tag, "<b>");
  EXPECT_EQ(pos, 3);
  LocalizarProximaTagHTML("ab<B>c<i>", 4, tag, pos);
  EXPECT_EQ(tag, "<i>");
  EXPECT_EQ(pos, 7);
  LocalizarProximaTagHTML("x <<b>y", 1, tag, pos);
  EXPECT_EQ(tag, "<b>");
  EXPECT_EQ(pos, 4);
  LocalizarProximaTagHTML("a < b", 1, tag, pos);
  EXPECT_EQ(tag, "");
  EXPECT_EQ(pos, 0);
  LocalizarProximaTagHTML("<a>", 10, tag, pos);
  EXPECT_EQ(pos, 0);
  LocalizarProximaTagHTML("<a>", -5, tag, pos);
  EXPECT_EQ(pos, 1);
  LocalizarProximaTagHTML("", 1, tag, pos);
  EXPECT_EQ(pos, 0);
}

TEST(XmlText, StripHTML) {
  // Tags are removed and everything else stays, including a "<" with no closing ">" ("a<b>c<d"
  // gives "ac<d") and newlines between tags.
  EXPECT_EQ(StripHTML("<p>Olá <b>mundo</b></p>"), "Olá mundo");
  EXPECT_EQ(StripHTML("a < b"), "a < b");
  EXPECT_EQ(StripHTML("x <<b>y"), "x <y");
  EXPECT_EQ(StripHTML("<a><b>"), "");
  EXPECT_EQ(StripHTML("a<b>c<d"), "ac<d");
  EXPECT_EQ(StripHTML(""), "");
  // The search goes on where the removed tag stood, never back before it.
  EXPECT_EQ(StripHTML("<<b>>"), "<>");
  EXPECT_EQ(StripHTML("<a<b>c>"), "<ac>");
  EXPECT_EQ(StripHTML("a>b<c>d"), "a>bd");
  EXPECT_EQ(StripHTML("<p>a</p>\n<br/>b<"), "a\nb<");
}

// --- Line breaking -------------------------------------------------------------------

struct CasoAjusta {
  const char* nome;
  std::string texto;
  int32_t colunas, maxLinhas;
  bool pad;
  std::string esperado;
};

// Every line ends in "\n", the last included; maxLinhas above 0 caps the count, and pad fills with
// spaces up to the width. A tag that would cross the width stays whole at the end of the line. A
// UTF-8 character is never split: "aç" in 2 columns moves ç to the next line, and "€" wider than 1
// column takes a line alone. Padding counts characters, so "ç" in 3 columns gets two spaces. CRLF
// in the text becomes "\n", and zero or negative widths only normalise the breaks, with no
// padding.
const CasoAjusta kCasosAjusta[] = {
    {"Corta", "abcdefgh", 3, 0, false, "abc\ndef\ngh\n"},
    {"MaximoDeLinhas", "abcdefgh", 3, 2, false, "abc\ndef\n"},
    {"Preenche", "abcdefgh", 3, 0, true, "abc\ndef\ngh \n"},
    {"TagFechamento", "ab</b>cd", 4, 0, false, "ab</b>\ncd\n"},
    {"TagAbertura", "abc<b>d", 4, 0, false, "abc<b>\nd\n"},
    {"VazioPreenchido", "", 5, 0, true, "     \n"},
    {"Vazio", "", 5, 0, false, "\n"},
    {"QuebrasDoTexto", "ab\r\ncd\nef", 10, 0, false, "ab\ncd\nef\n"},
    {"LinhaVazia", "a\n\nb", 10, 0, false, "a\n\nb\n"},
    {"NaoPartirCaractere", "aç", 2, 0, false, "a\nç\n"},
    {"CaractereMaiorQueALinha", "€x", 1, 0, false, "€\nx\n"},
    {"PreencheContaCaracteres", "ç", 3, 0, true, "ç  \n"},
    {"ColunasZero", "abc\ndef", 0, 0, false, "abc\ndef\n"},
    {"ColunasNegativas", "abc", -2, 0, true, "abc\n"},
    {"ColunasZeroVazio", "", 0, 0, true, "\n"},
};

class AjustaLinhasTest : public ::testing::TestWithParam<CasoAjusta> {};
TEST_P(AjustaLinhasTest, CortaEmLinhas) {
  const auto& c = GetParam();
  EXPECT_EQ(AjustaLinhas(c.texto, c.colunas, c.maxLinhas, c.pad), c.esperado);
}
INSTANTIATE_TEST_SUITE_P(Casos, AjustaLinhasTest, ::testing::ValuesIn(kCasosAjusta),
                         [](const auto& i) { return std::string(i.param.nome); });

struct CasoQuebra {
  const char* nome;
  std::string texto;
  int32_t colunas;
  char quebra;
  std::string esperado;
};

// Lines break after the break character, which stays at the end of its line, and are joined with
// CRLF with none added at the end. A word longer than the width is cut at the width. Accented
// letters take one column each, so "ação " fills 5. In one column the break character still
// follows its word ("b "). Zero or negative widths only turn the text's own breaks into CRLF, and
// a character outside Windows-1252 is dropped.
const CasoQuebra kCasosQuebra[] = {
    {"GuardaOBranco", "uma frase curta", 10, ' ', "uma frase \r\ncurta"},
    {"CortaPalavraLonga", "uma frase curta", 3, ' ', "uma \r\nfra\r\nse \r\ncur\r\nta"},
    {"LinhaVazia", "a\n\nb", 10, ' ', "a\r\n\r\nb"},
    {"CrLfDoTexto", "a\r\nb", 10, ' ', "a\r\nb"},
    {"TerminaComQuebra", "abc\n", 10, ' ', "abc\r\n"},
    {"Cabe", "abc", 3, ' ', "abc"},
    {"Acentos", "ação é boa", 5, ' ', "ação \r\né boa"},
    {"OutroCaractere", "a;bb;cc", 3, ';', "a;\r\nbb;\r\ncc"},
    {"ColunasZero", "a b\nc", 0, ' ', "a b\r\nc"},
    {"ColunasNegativas", "abc", -1, ' ', "abc"},
    {"UmaColuna", "ab c", 1, ' ', "a\r\nb \r\nc"},
    {"Vazio", "", 5, ' ', ""},
    {"ForaDoWindows1252", "a\xE2\x82\xB9" "b", 5, ' ', "ab"},
};

class QuebraLinhasTest : public ::testing::TestWithParam<CasoQuebra> {};
TEST_P(QuebraLinhasTest, Quebra) {
  const auto& c = GetParam();
  EXPECT_EQ(QuebraLinhas(c.texto, c.colunas, c.quebra), c.esperado);
}
INSTANTIATE_TEST_SUITE_P(Casos, QuebraLinhasTest, ::testing::ValuesIn(kCasosQuebra),
                         [](const auto& i) { return std::string(i.param.nome); });

TEST(LineBreaking, QuebrasDeLinha) {
  // One trailing break is removed per call, CRLF by default or the given one; text without it is
  // returned unchanged.
  EXPECT_EQ(RemoverQuebraLinhaFinal("x\r\n\r\n"), "x\r\n");
  EXPECT_EQ(RemoverQuebraLinhaFinal("x\n", "\n"), "x");
  EXPECT_EQ(RemoverQuebraLinhaFinal("x", "\n"), "x");
  EXPECT_EQ(RemoverQuebraLinhaFinal(""), "");

  // CRLF, CR and LF each count as a single break and become ";" by default or the given text; text
  // made only of blanks and breaks is returned unchanged.
  EXPECT_EQ(ChangeLineBreak("a\r\nb\rc\nd"), "a;b;c;d");
  EXPECT_EQ(ChangeLineBreak("a\r\nb", ""), "ab");
  EXPECT_EQ(ChangeLineBreak("a\r\nb\rc", "\n"), "a\nb\nc");
  EXPECT_EQ(ChangeLineBreak("a\nb", "<br>"), "a<br>b");
  EXPECT_EQ(ChangeLineBreak("  "), "  ");
  EXPECT_EQ(ChangeLineBreak(" \r\n "), " \r\n ");
  EXPECT_EQ(ChangeLineBreak(""), "");
}

// --- Searching and splitting --------------------------------------------------------

TEST(TextSplitting, ConteudoEntre) {
  // The content runs from the first start delimiter to the next end after it; true keeps the
  // delimiters. An end that appears before the start is ignored, a missing end gives "", and an
  // empty delimiter gives "".
  EXPECT_EQ(RetornarConteudoEntre("<a><b>1</b></a>", "<b>", "</b>"), "1");
  EXPECT_EQ(RetornarConteudoEntre("<a><b>1</b></a>", "<b>", "</b>", true), "<b>1</b>");
  EXPECT_EQ(RetornarConteudoEntre("<a><b>1</b></a>", "<b>", "</c>"), "");
  EXPECT_EQ(RetornarConteudoEntre("<a><b>1</b></a>", "<b>", "</c>", true), "");
  EXPECT_EQ(RetornarConteudoEntre("</b><b>2</b>", "<b>", "</b>"), "2");
  EXPECT_EQ(RetornarConteudoEntre("xx", "x", "x"), "");
  EXPECT_EQ(RetornarConteudoEntre("abc", "", "c"), "");
  EXPECT_EQ(RetornarConteudoEntre("abc", "a", ""), "");
}

TEST(TextSplitting, Delimitador) {
  // The candidate order decides, not the order in the text: ";" beats "|" in "a|b;c". With no
  // candidate present the result is a space.
  EXPECT_EQ(LocalizarDelimitadorNoTexto("a|b;c"), ';');
  EXPECT_EQ(LocalizarDelimitadorNoTexto("a|b"), '|');
  EXPECT_EQ(LocalizarDelimitadorNoTexto("ab"), ' ');
  EXPECT_EQ(LocalizarDelimitadorNoTexto("a-b|c", "-|"), '-');
  EXPECT_EQ(LocalizarDelimitadorNoTexto(""), ' ');
}

struct CasoDivide {
  const char* nome;
  std::string texto;
  char delimitador, aspas;
  std::vector<std::string> esperado;
};

// A quoted part may hold the delimiter, a doubled quote stands for one quote, text after the
// closing quote is appended, and an unclosed quote runs to the end. A quote character of '\0'
// turns quoting off, and a quote inside an unquoted part is literal. Blanks are kept, a trailing
// delimiter adds an empty last part, and empty text adds nothing.
const CasoDivide kCasosDivide[] = {
    {"ComAspas", "a,|b,c|,,d,", ',', '|', {"a", "b,c", "", "d", ""}},
    {"Estrito", " a ; b ", ';', '\0', {" a ", " b "}},
    {"ComecaComDelimitador", ";a", ';', '\0', {"", "a"}},
    {"SoDelimitador", ";", ';', '\0', {"", ""}},
    {"AspasDobradas", "\"a\"\"b\",c", ',', '"', {"a\"b", "c"}},
    {"DepoisDasAspas", "\"a\"x,c", ',', '"', {"ax", "c"}},
    {"AspasSemFim", "\"a,b", ',', '"', {"a,b"}},
    {"AspasDesligadas", "\"a\",b", ',', '\0', {"\"a\"", "b"}},
    {"AspasNoMeio", "a\"b,c", ',', '"', {"a\"b", "c"}},
    {"Vazio", "", ',', '"', {}},
};

class DividirTest : public ::testing::TestWithParam<CasoDivide> {};
// Parts are appended after what the list holds, and the return value counts only the parts added.
TEST_P(DividirTest, AcrescentaAsPartes) {
  const auto& c = GetParam();
  TStringList lista;
  lista.Add("antes");
  EXPECT_EQ(AcrescentarTextoDelimitado(c.texto, c.delimitador, lista, c.aspas),
            static_cast<int32_t>(c.esperado.size()));
  ASSERT_EQ(lista.Count(), static_cast<int32_t>(c.esperado.size()) + 1);
  EXPECT_EQ(lista[0], "antes");
  for (size_t i = 0; i < c.esperado.size(); ++i) {
    EXPECT_EQ(lista[static_cast<int32_t>(i) + 1], c.esperado[i]) << i;
  }
}
INSTANTIATE_TEST_SUITE_P(Casos, DividirTest, ::testing::ValuesIn(kCasosDivide),
                         [](const auto& i) { return std::string(i.param.nome); });

TEST(TextSplitting, DividirTextoPorDelimitador) {
  // The result is replaced, not appended to: "velho" is gone after the first call, and an empty
  // text leaves it empty with a count of 0.
  TSplitResult r = {"velho"};
  EXPECT_EQ(DividirTextoPorDelimitador(',', "\"a,b\",c,", r), 3);
  EXPECT_EQ(r, (TSplitResult{"a,b", "c", ""}));
  EXPECT_EQ(DividirTextoPorDelimitador(',', "", r), 0);
  EXPECT_TRUE(r.empty());
}

TEST(TextSplitting, ItemDaLista) {
  // The cases pin the match rules exactly: "xdet" fails, while "prod|x" and "a|prodX" pass; lists
  // "||" and "" match nothing, and a bare "det" list still matches "det".
  EXPECT_TRUE(ItemDaListaNoTexto("det", "|det|prod|"));
  EXPECT_FALSE(ItemDaListaNoTexto("xdet", "|det|prod|"));
  EXPECT_TRUE(ItemDaListaNoTexto("prod|x", "|det|prod|"));
  EXPECT_TRUE(ItemDaListaNoTexto("a|prodX", "|det|prod|"));
  EXPECT_FALSE(ItemDaListaNoTexto("det", "||"));
  EXPECT_FALSE(ItemDaListaNoTexto("det", ""));
  EXPECT_TRUE(ItemDaListaNoTexto("det", "det"));
}

}  // namespace
