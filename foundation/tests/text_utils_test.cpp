/*
 * Pins down the text helpers: padding by UTF-8 characters versus bytes, zero filling, filters,
 * accent removal, text and character predicates, trimming and case, state codes, and conversion
 * between Windows-1252, UTF-8 and other code pages. Most groups are a table of case structs fed to
 * one TEST_P through INSTANTIATE_TEST_SUITE_P, whose name generator turns each case's nome into
 * the test name. The functions under test are held as std::function so one table can mix variants
 * such as PadRight and PadRightA. The PrintTo template makes gtest print a failing case by that
 * same name.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "foundation/util/code_pages.h"
#include "foundation/util/text_utils.h"
#include "foundation/util/uf_codes.h"
#include "foundation/util/windows1252.h"

using namespace orv;

namespace {

// Cases print as their names in test listings.
template <typename T>
  requires requires(const T& t) { t.nome; }
// The requires clause limits this overload to types with a nome member. Because it shares the
// unnamed namespace with the case structs, gtest finds it by argument-dependent lookup and uses it
// instead of dumping the struct's bytes.
void PrintTo(const T& caso, std::ostream* os) {
  *os << caso.nome;
}

// --- Padding -------------------------------------------------------------------

using FuncPad = std::function<std::string(const std::string&, int32_t, char)>;

// One padding case: f is the padding variant under test, largura the target width, caracter the
// fill and esperado the exact result.
struct CasoPad {
  const char* nome;
  FuncPad f;
  std::string entrada;
  int32_t largura;
  char caracter;
  std::string esperado;
};

// Variants without the A suffix count UTF-8 characters and the A variants count bytes: cutting
// "São Paulo" to 5 keeps "São P" (5 characters, 6 bytes), but PadRightA keeps "São " (S, two-byte
// ã, o and a space, 5 bytes). A negative width returns the input unchanged from the plain variants
// but empty from the A variants. PadCenter puts the odd fill on the right: "ab" at width 5 has 3
// to add, 1 on the left and 2 on the right.
const CasoPad kCasosPad[] = {
    {"RightCortaEmCaracteres", PadRight, "São Paulo", 5, ' ', "São P"},
    {"RightACortaEmBytes", PadRightA, "São Paulo", 5, ' ', "São "},
    {"RightPreenche", PadRight, "ção", 5, '*', "ção**"},
    {"RightAPreencheContandoBytes", PadRightA, "ção", 7, '*', "ção**"},
    {"RightNegativoDevolveTudo", PadRight, "abc", -1, ' ', "abc"},
    {"RightANegativoDevolveVazio", PadRightA, "abc", -1, ' ', ""},
    {"RightZero", PadRight, "abc", 0, ' ', ""},
    {"RightVazio", PadRight, "", 3, '-', "---"},
    {"LeftPreenche", PadLeft, "ção", 5, '0', "00ção"},
    {"LeftCortaOFim", PadLeft, "12345", 3, '0', "123"},
    {"LeftNegativo", PadLeft, "abc", -4, ' ', "abc"},
    {"LeftANegativo", PadLeftA, "abc", -4, ' ', ""},
    {"LeftAPreencheBytes", PadLeftA, "é", 4, '.', "..é"},
    {"CenterSobraADireita", PadCenter, "ab", 5, ' ', " ab  "},
    {"CenterPar", PadCenter, "abc", 8, ' ', "  abc   "},
    {"CenterCorta", PadCenter, "abcdefghij", 8, ' ', "abcdefgh"},
    {"CenterMultibyte", PadCenter, "ção", 6, '*', "*ção**"},
    {"CenterABytes", PadCenterA, "ção", 6, '*', "ção*"},
    {"CenterANegativo", PadCenterA, "abc", -2, ' ', ""},
    // Invalid UTF-8: every stray byte is one character.
    {"RightUtf8Invalido", PadRight, "a\xC3", 4, '.', "a\xC3.."},
    {"RightCortaUtf8Invalido", PadRight, "\xE9\xE9\xE9", 2, ' ', "\xE9\xE9"},
    {"RightSequenciaIncompleta", PadRight, "\xE2\x82", 3, '.', "\xE2\x82."},
};

class PadTest : public ::testing::TestWithParam<CasoPad> {};
// The stored function gets the case's input, width and fill and must return esperado byte for
// byte.
TEST_P(PadTest, DevolveOTextoEsperado) {
  const auto& c = GetParam();
  EXPECT_EQ(c.f(c.entrada, c.largura, c.caracter), c.esperado);
}
INSTANTIATE_TEST_SUITE_P(Casos, PadTest, ::testing::ValuesIn(kCasosPad),
                         [](const auto& i) { return std::string(i.param.nome); });

// One PadSpace case: separador marks the gaps that receive the fill, and removerEspacos asks for
// the outer blanks to be trimmed first.
struct CasoPadSpace {
  const char* nome;
  std::string entrada;
  int32_t largura;
  std::string separador;
  char caracter;
  bool removerEspacos;
  std::string esperado;
};

// The text is split at the separator and the fill is spread over the gaps, with any surplus going
// to the last gaps: "a|b|c" at width 6 has 3 letters, so 3 fill characters go 1 and 2. Text
// without a separator is padded on the right, and text already too long is cut to the width before
// anything is spread. Widths count characters, as in "Ação|1".
const CasoPadSpace kCasosPadSpace[] = {
    {"UmSeparador", "Total|9,90", 12, "|", ' ', true, "Total   9,90"},
    {"SobraNasUltimasLacunas", "a|b|c", 6, "|", ' ', true, "a b  c"},
    {"SemSeparadorPreencheADireita", "Total", 8, "|", '.', true, "Total..."},
    {"SeparadorIgualAoPreenchimento", "Qtd 2", 8, " ", ' ', true, "Qtd    2"},
    {"Multibyte", "Ação|1", 8, "|", '.', true, "Ação...1"},
    {"CortaAntesDeEspalhar", "abcdef|gh", 6, "|", ' ', true, "abcdef"},
    {"RemoveEspacosDasPontas", " a|b ", 5, "|", '-', true, "a---b"},
    {"MantemEspacosDasPontas", " a|b ", 5, "|", '-', false, " a-b "},
    {"LarguraZero", "a|b", 0, "|", ' ', true, ""},
    {"LarguraNegativa", "a|b", -3, "|", ' ', true, ""},
    {"SeparadorVazio", "ab", 4, "", ' ', true, "ab  "},
    {"Vazio", "", 3, "|", ' ', true, "   "},
};

class PadSpaceTest : public ::testing::TestWithParam<CasoPadSpace> {};
TEST_P(PadSpaceTest, EspalhaOsSeparadores) {
  const auto& c = GetParam();
  // The removerEspacos pair shows the trim happens before the fill is measured: " a|b " trimmed is
  // 2 characters and gets 3 fill, untrimmed it is 4 and gets 1.
  EXPECT_EQ(PadSpace(c.entrada, c.largura, c.separador, c.caracter, c.removerEspacos),
            c.esperado);
}
INSTANTIATE_TEST_SUITE_P(Casos, PadSpaceTest, ::testing::ValuesIn(kCasosPadSpace),
                         [](const auto& i) { return std::string(i.param.nome); });

// Characters are counted as UTF-8 sequences, and each malformed byte counts as one: two lone
// continuation bytes give 2, and a three-byte truncated sequence gives 3. LeftStrNativeString
// treats a negative count like PadRight does, returning the whole string.
TEST(TextUtils, ContaCaracteresUtf8) {
  EXPECT_EQ(TamanhoNativeString(""), 0);
  EXPECT_EQ(TamanhoNativeString("São"), 3);
  EXPECT_EQ(TamanhoNativeString("€1"), 2);
  EXPECT_EQ(TamanhoNativeString("\xF0\x9F\x98\x80"), 1);
  EXPECT_EQ(TamanhoNativeString("\x80\xBF"), 2);        // lone continuation bytes
  EXPECT_EQ(TamanhoNativeString("\xC3" "a"), 2);        // lead without continuation
  EXPECT_EQ(TamanhoNativeString("\xF0\x9F\x98"), 3);    // incomplete at the end
  EXPECT_EQ(LeftStrNativeString("São Paulo", 2), "Sã");
  EXPECT_EQ(LeftStrNativeString("São", 0), "");
  EXPECT_EQ(LeftStrNativeString("São", -1), "São");
  EXPECT_EQ(LeftStrNativeString("São", 10), "São");
}

// Poem_Zeros trims blanks, left-fills with zeros and cuts longer text from the right, keeping its
// first digits ("123456" to 4 gives "1234"); IntToStrZero behaves the same. A negative number
// keeps its sign among the digits, so -5 at width 4 becomes "00-5". The value just past 2^53 comes
// back exactly, so no precision is lost. RemoveZerosEsquerda keeps one zero for "000" but removes
// the zero before a letter.
TEST(TextUtils, ZerosEEspacos) {
  EXPECT_EQ(Poem_Zeros(" 42 ", 5), "00042");
  EXPECT_EQ(Poem_Zeros("123456", 4), "1234");
  EXPECT_EQ(Poem_Zeros("", 3), "000");
  EXPECT_EQ(Poem_Zeros("7", 0), "");
  EXPECT_EQ(IntToStrZero(123456, 4), "1234");
  EXPECT_EQ(IntToStrZero(42, 6), "000042");
  EXPECT_EQ(Poem_Zeros(int64_t{-5}, 4), "00-5");
  EXPECT_EQ(IntToStrZero(9007199254740993LL, 16), "9007199254740993");
  EXPECT_EQ(Space(3), "   ");
  EXPECT_EQ(Space(0), "");
  EXPECT_EQ(Space(-2), "");
  EXPECT_EQ(RemoveZerosEsquerda("000"), "0");
  EXPECT_EQ(RemoveZerosEsquerda("00120"), "120");
  EXPECT_EQ(RemoveZerosEsquerda(""), "");
  EXPECT_EQ(RemoveZerosEsquerda("0a"), "a");
}

// OnlyNumber and OnlyAlphaNum keep ASCII only, so "Ação 1" loses both accented letters.
// OnlyCharsInSet tests each byte against the set, not each UTF-8 character.
TEST(TextUtils, Filtros) {
  EXPECT_EQ(OnlyNumber("12.345-678/0001"), "123456780001");
  EXPECT_EQ(OnlyNumber(""), "");
  EXPECT_EQ(OnlyAlphaNum("Ação 1"), "Ao1");
  EXPECT_EQ(OnlyCharsInSet("a1-b2", ConjuntoDeCaracteres("ab-")), "a-b");
  // "é" is C3 A9: it survives only when both bytes are members.
  EXPECT_EQ(OnlyCharsInSet("é!", ConjuntoDeCaracteres("\xC3\xA9")), "é");
  // Neither byte of "é" is in the set, so only "!" remains.
  EXPECT_EQ(OnlyCharsInSet("é!", ConjuntoDeCaracteres("!")), "!");
}

// One accent-removal case: the UTF-8 input and the exact expected output.
struct CasoTiraAcentos {
  const char* nome;
  std::string entrada, esperado;
};

// Accented letters become their base letter, and the odd ones get fixed substitutes (× to x, ÷ to
// /, Ø and ø to 0, Þ and þ to b, ß to B); the en dash and º become spaces. Tab and DEL become
// spaces while backspace, CR and LF are kept. A character outside Windows-1252 vanishes, and a
// malformed byte is read as its Windows-1252 character, so a lone 0xE9 becomes "e" and 0x80 a
// space.
const CasoTiraAcentos kCasosTiraAcentos[] = {
    {"Exemplo", "Ação – Nº 1", "Acao   N  1"},
    {"Maiusculas", "ÀÁÂÃÄÅÆÇÈÉÊËÌÍÎÏÐÑÒÓÔÕÖ×ØÙÚÛÜÝÞß", "AAAAAAACEEEEIIIIDNOOOOOx0UUUUYbB"},
    {"Minusculas", "àáâãäåæçèéêëìíîïðñòóôõö÷øùúûüýþÿ", "aaaaaaaceeeeiiiionooooo/0uuuuyby"},
    {"Controles", "a\tb\bc\r\nd\x7F", "a b\bc\r\nd "},
    {"ForaDoWindows1252Some", "a\xE2\x82\xB9z", "az"},  // U+20B9 has no byte
    {"Utf8InvalidoLidoComoWindows1252", "caf\xE9", "cafe"},
    {"Utf8InvalidoSimbolo", "a\x80" "b", "a b"},
    {"Vazio", "", ""},
};

class TiraAcentosTest : public ::testing::TestWithParam<CasoTiraAcentos> {};
// Each table entry runs through TiraAcentos alone, so one failure names the single rule that
// broke.
TEST_P(TiraAcentosTest, TrocaPorLetrasSimples) {
  EXPECT_EQ(TiraAcentos(GetParam().entrada), GetParam().esperado);
}
INSTANTIATE_TEST_SUITE_P(Casos, TiraAcentosTest, ::testing::ValuesIn(kCasosTiraAcentos),
                         [](const auto& i) { return std::string(i.param.nome); });

// One predicate case: f is the text predicate under test, entrada its argument and esperado the
// required answer.
struct CasoTeste {
  const char* nome;
  std::function<bool(const std::string&)> f;
  std::string entrada;
  bool esperado;
};

// TextoVazio is true only for zero bytes, so blanks are not empty. The TextoSo predicates accept
// the empty string, while TextoDigitosNaoVazio and TextoEhBase64 reject it. Digits are ASCII only.
// Base64 text needs a length that is a multiple of 4, at most two trailing "=", no "=" in the
// middle and no spaces.
const CasoTeste kCasosTeste[] = {
    {"VazioSemBytes", TextoVazio, "", true},
    {"VazioBrancosNao", TextoVazio, "  ", false},
    {"NaoVazio", TextoNaoVazio, " ", true},
    {"DigitosNaoVazio", TextoDigitosNaoVazio, "0123", true},
    {"DigitosNaoVazioVazio", TextoDigitosNaoVazio, "", false},
    {"DigitosNaoVazioLetra", TextoDigitosNaoVazio, "12a", false},
    {"SoDigitosVazio", TextoSoDigitos, "", true},
    {"SoDigitos", TextoSoDigitos, "987", true},
    {"SoDigitosEspaco", TextoSoDigitos, "9 8", false},
    {"SoDigitosArabicoIndico", TextoSoDigitos, "\xD9\xA1", false},
    {"LetrasEDigitos", TextoSoLetrasEDigitos, "aZ09", true},
    {"LetrasEDigitosAcento", TextoSoLetrasEDigitos, "é", false},
    {"LetrasEDigitosVazio", TextoSoLetrasEDigitos, "", true},
    {"HexVazio", TextoSoHexadecimal, "", true},
    {"Hex", TextoSoHexadecimal, "09afAF", true},
    {"HexG", TextoSoHexadecimal, "0g", false},
    {"Binario", TextoSoBinario, "0101", true},
    {"Binario2", TextoSoBinario, "012", false},
    {"BinarioVazio", TextoSoBinario, "", true},
    {"Base64", TextoEhBase64, "QUJD", true},
    {"Base64UmIgual", TextoEhBase64, "QUJ=", true},
    {"Base64DoisIguais", TextoEhBase64, "QU==", true},
    {"Base64TresIguais", TextoEhBase64, "Q===", false},
    {"Base64Vazio", TextoEhBase64, "", false},
    {"Base64Tamanho", TextoEhBase64, "QUJDR", false},
    {"Base64IgualNoMeio", TextoEhBase64, "QU=A", false},
    {"Base64MaisBarra", TextoEhBase64, "ab+/", true},
    {"Base64Espaco", TextoEhBase64, "ab c", false},
};

class TesteDeTextoTest : public ::testing::TestWithParam<CasoTeste> {};
TEST_P(TesteDeTextoTest, Responde) {
  EXPECT_EQ(GetParam().f(GetParam().entrada), GetParam().esperado);
}
INSTANTIATE_TEST_SUITE_P(Casos, TesteDeTextoTest, ::testing::ValuesIn(kCasosTeste),
                         [](const auto& i) { return std::string(i.param.nome); });

// These predicates look at a single byte, so a UTF-8 lead byte is not a letter. "=" is not a
// Base64 character here even though TextoEhBase64 accepts it as trailing padding.
TEST(TextUtils, TestesDeCaractere) {
  EXPECT_TRUE(CaractereEhLetra('q'));
  EXPECT_FALSE(CaractereEhLetra('1'));
  EXPECT_FALSE(CaractereEhLetra('\xC3'));
  EXPECT_TRUE(CaractereEhDigito('0'));
  EXPECT_TRUE(CaractereEhLetraOuDigito('Z'));
  EXPECT_FALSE(CaractereEhLetraOuDigito('_'));
  EXPECT_TRUE(CaractereEhHexadecimal('f'));
  EXPECT_FALSE(CaractereEhHexadecimal('g'));
  EXPECT_TRUE(CaractereEhBinario('1'));
  EXPECT_FALSE(CaractereEhBinario('2'));
  EXPECT_TRUE(CaractereEhBase64('/'));
  EXPECT_FALSE(CaractereEhBase64('='));
}

// The default third argument trims before testing, so blanks take the fallback; with false only a
// zero-length string does.
TEST(TextUtils, IfEmptyThen) {
  EXPECT_EQ(IfEmptyThen("  ", "x"), "x");
  EXPECT_EQ(IfEmptyThen("  ", "x", false), "  ");
  EXPECT_EQ(IfEmptyThen(" a ", "x"), " a ");
  EXPECT_EQ(IfEmptyThen("", "x", false), "x");
}

// ContarOcorrencias counts overlapping matches: "aa" starts at 3 places in "aaaa", and an empty
// pattern counts 0. PosicaoUltimaOcorrencia takes the needle first and returns the 1-based start
// of the last match, 0 when absent or empty: in "aaaa" the last "aa" starts at index 2, giving 3.
TEST(TextUtils, Ocorrencias) {
  EXPECT_EQ(ContarOcorrencias("aaaa", "aa"), 3);
  EXPECT_EQ(ContarOcorrencias("aaa", "aa"), 2);
  EXPECT_EQ(ContarOcorrencias("abc", ""), 0);
  EXPECT_EQ(ContarOcorrencias("", "a"), 0);
  EXPECT_EQ(PosicaoUltimaOcorrencia("aa", "aaaa"), 3);
  EXPECT_EQ(PosicaoUltimaOcorrencia("x", "aaaa"), 0);
  EXPECT_EQ(PosicaoUltimaOcorrencia("", "aaaa"), 0);
  EXPECT_EQ(PosicaoUltimaOcorrencia("b", "abcb"), 4);
}

// Trim also removes tabs, CR and LF. UpperCase and LowerCase change ASCII letters only, while the
// Ansi variants also change the accented letters that Windows-1252 pairs (ÿ and Ÿ) and leave ÷, ×
// and € alone. A malformed byte passes through unchanged. ByteComoCaractere(0) gives one NUL
// character, not an empty string.
TEST(TextUtils, TrimECaixa) {
  EXPECT_EQ(Trim("\t a b \r\n"), "a b");
  EXPECT_EQ(TrimLeft("  a "), "a ");
  EXPECT_EQ(TrimRight("  a "), "  a");
  EXPECT_EQ(Trim("   "), "");
  EXPECT_EQ(UpperCase("ação"), "AçãO");
  EXPECT_EQ(LowerCase("AÇÃO"), "aÇÃo");
  EXPECT_EQ(AnsiUpperCase("ação ÿ ÷ € x"), "AÇÃO Ÿ ÷ € X");
  EXPECT_EQ(AnsiLowerCase("AÇÃO Ÿ × X"), "ação ÿ × x");
  EXPECT_EQ(AnsiUpperCase("a\xC3"), "A\xC3");
  EXPECT_EQ(ByteComoCaractere(0x1B), "\x1B");
  EXPECT_EQ(ByteComoCaractere(0).size(), 1u);
}

// Codes 90, 91 and 53 all map to DF; unknown, zero and negative codes give an empty string. The
// reverse lookup needs exact upper case and exactly two letters.
TEST(TextUtils, CodigosUF) {
  EXPECT_EQ(CodigoUFparaUF(35), "SP");
  EXPECT_EQ(CodigoUFparaUF(91), "DF");
  EXPECT_EQ(CodigoUFparaUF(90), "DF");
  EXPECT_EQ(CodigoUFparaUF(53), "DF");
  EXPECT_EQ(CodigoUFparaUF(99), "");
  EXPECT_EQ(CodigoUFparaUF(0), "");
  EXPECT_EQ(CodigoUFparaUF(-35), "");
  EXPECT_EQ(CodigoIBGEdaUF("SP"), 35);
  EXPECT_EQ(CodigoIBGEdaUF("sp"), 0);
  EXPECT_EQ(CodigoIBGEdaUF("TO"), 17);
  EXPECT_EQ(CodigoIBGEdaUF(""), 0);
  EXPECT_EQ(CodigoIBGEdaUF("SPX"), 0);
  // Every state goes both ways.
  for (int32_t c = 0; c < 100; ++c) {
    const std::string uf = CodigoUFparaUF(c);
    // Codes 90 and 91 are skipped because DF maps back to 53 only.
    if (!uf.empty() && c != 90 && c != 91) {
      EXPECT_EQ(CodigoIBGEdaUF(uf), c) << uf;
    }
  }
}

// --- Encodings -----------------------------------------------------------------

TEST(Encodings, OrvStrDeBytesAltos) {
  // The input is read as Windows-1252: 0x80 becomes €, unassigned bytes such as 0x81 become the
  // matching two-byte C1 code point, and text that is already UTF-8 is converted again.
  EXPECT_EQ(OrvStr("\x80"), "€");
  EXPECT_EQ(OrvStr("\x81"), "\xC2\x81");
  EXPECT_EQ(OrvStr("\x8D\x8F\x90\x9D"), "\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D");
  EXPECT_EQ(OrvStr("Ol\xE1"), "Olá");
  EXPECT_EQ(OrvStr("é"), "Ã©");  // UTF-8 is encoded a second time
  EXPECT_EQ(OrvStr(""), "");
}

// Each of the 256 bytes maps to its own character, so OrvStrToAnsi undoes OrvStr exactly, and so
// do the Native pair. DecodeToString converts with false and returns the bytes untouched with
// true.
TEST(Encodings, Windows1252IdaEVoltaDosDuzentosECinquentaESeisBytes) {
  std::string todos;
  for (int b = 0; b < 256; ++b) todos += static_cast<char>(b);
  const std::string utf8 = OrvStr(todos);
  EXPECT_EQ(TamanhoNativeString(utf8), 256);
  EXPECT_EQ(OrvStrToAnsi(utf8), todos);
  EXPECT_EQ(NativeStringToAnsi(AnsiToNativeString(todos)), todos);
  EXPECT_EQ(DecodeToString(todos, false), utf8);
  EXPECT_EQ(DecodeToString(todos, true), todos);
}

TEST(Encodings, OrvStrToAnsiDescartaOQueFalta) {
  // Characters missing from Windows-1252 are dropped, but a byte that is not valid UTF-8 is kept
  // as it is. The NativeString and UTF-8 conversions leave UTF-8 text unchanged, and the system
  // ANSI encoding name is fixed.
  EXPECT_EQ(OrvStrToAnsi("a€b"), "a\x80" "b");
  EXPECT_EQ(OrvStrToAnsi("a\xE2\x82\xB9" "b"), "ab");   // ₹ is not in the page
  EXPECT_EQ(OrvStrToAnsi("caf\xE9"), "caf\xE9");         // malformed byte kept as is
  EXPECT_EQ(OrvStrToAnsi("\x80\x9F\xC3"), "\x80\x9F\xC3");
  EXPECT_EQ(NativeStringToUTF8("é"), "é");
  EXPECT_EQ(UTF8ToNativeString("é"), "é");
  EXPECT_EQ(GetSysANSIencoding(), "cp1252");
}

// One code-page case: TranslateString takes the target page before the source page, so destino
// comes before origem here.
struct CasoPagina {
  const char* nome;
  std::string entrada;
  uint32_t destino, origem;
  std::string esperado;
};

// A source page of 0 behaves like Windows-1252 in these cases. A character the target page lacks
// becomes "?", conversion stops at the first zero byte, and an unknown page on either side returns
// the input unchanged. A malformed byte in a UTF-8 source is read as Windows-1252, as OrvStrToAnsi
// does.
const CasoPagina kCasosPagina[] = {
    {"Ansi850", "\xE7\xE3o", 850, 0, "\x87\xC6o"},          // ção
    {"Ansi437SemTilLevaInterrogacao", "\xE7\xE3o", 437, 0, "\x87?o"},
    {"Ansi860TemTil", "\xE3\xF5\xC3", 860, 1252, "\x84\x94\x8E"},
    {"Ansi852", "\xE1\x8A", 852, 1252, "\xA0\xE6"},          // á Š
    {"AnsiParaUtf8", "\x80", 65001, 0, "€"},
    {"Utf8ParaAnsi", "Pão €", 1252, 65001, "P\xE3o \x80"},
    {"Utf8Para850", "Pão", 850, 65001, "P\xC6o"},
    {"Utf8ParaUtf8", "Pão", 65001, 65001, "Pão"},
    {"EuroNao850", "\x80", 850, 1252, "?"},
    {"ParaNoZero", std::string("ab\0cd", 5), 850, 1252, "ab"},
    {"Vazio", "", 850, 1252, ""},
    {"PaginaDesconhecidaMantem", "\xE7", 999, 1252, "\xE7"},
    {"OrigemDesconhecidaMantem", "\xE7", 850, 12345, "\xE7"},
    {"Utf8InvalidoNaOrigem", "a\xE7", 850, 65001, "a\x87"},
    {"DeOemParaOem", "\x87", 860, 437, "\x87"},
    {"QuadroPara1252", "\xC9", 1252, 437, "?"},  // ╔ has no Windows-1252 byte
};

class TranslateStringTest : public ::testing::TestWithParam<CasoPagina> {};
TEST_P(TranslateStringTest, ConverteEntrePaginas) {
  const auto& c = GetParam();
  // TranslateString receives the target page before the source page, matching the field order of
  // the case struct.
  EXPECT_EQ(TranslateString(c.entrada, c.destino, c.origem), c.esperado);
}
INSTANTIATE_TEST_SUITE_P(Casos, TranslateStringTest, ::testing::ValuesIn(kCasosPagina),
                         [](const auto& i) { return std::string(i.param.nome); });

// The zero byte is left out because conversion stops there. For each page, every other byte
// survives a trip to UTF-8 and back and becomes exactly one character, so the page's 255 non-zero
// bytes map to distinct characters.
TEST(Encodings, PaginasOemVoltamByteAByte) {
  std::string todos;
  for (int b = 1; b < 256; ++b) todos += static_cast<char>(b);
  for (uint32_t cp : {437u, 850u, 852u, 860u, 1252u}) {
    EXPECT_EQ(TranslateString(TranslateString(todos, 65001, cp), cp, 65001), todos) << cp;
    EXPECT_EQ(TamanhoNativeString(TranslateString(todos, 65001, cp)), 255) << cp;
  }
}

}  // namespace
