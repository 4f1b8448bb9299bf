/*
 * Checks the number helpers: formatting doubles with Brazilian separators through masks, reading
 * text back into doubles (loosely, strictly, or with an implied decimal), rounding half away from
 * zero, and the binary, hex and bit helpers. Most groups are table-driven. A case array feeds a
 * parameterized suite, and each case's nome becomes both the instance name and, through PrintTo,
 * its printed form.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <system_error>
#include <utility>

#include "foundation/base/exceptions.h"
#include "foundation/util/binary_hex.h"
#include "foundation/util/number_format.h"
#include "foundation/util/rounding.h"

using namespace orv;
using ::testing::StrEq;
using ::testing::ThrowsMessage;

namespace {

// Cases print as their names in test listings.
template <typename T>
  requires requires(const T& t) { t.nome; }
// The constraint matches every case struct that has a nome, so failures print that name instead of
// raw bytes.
void PrintTo(const T& caso, std::ostream* os) {
  *os << caso.nome;
}

struct CasoFormato {
  const char* nome;
  double valor;
  std::string mascara, esperado;
};

// Output uses '.' for thousands and ',' for decimals, and an empty mask means two decimals with
// grouping. Halves round away from zero (0.125 gives 0,13), but 2.675 is stored just under the
// half and gives 2,67. A result that rounds to zero drops its minus sign. The "%" mask does not
// multiply by 100, so 5 prints 05%. Past eighteen significant digits the output is padded with
// zeros.
const CasoFormato kCasosFormato[] = {
    {"MascaraVazia", 1234.5, "", "1.234,50"},
    {"Negativo", -0.5, "", "-0,50"},
    {"MeioAfastaDeZero", 0.125, "", "0,13"},
    {"MeioNegativo", -0.125, "", "-0,13"},
    {"BinarioAbaixoDoMeio", 2.675, "", "2,67"},
    {"NegativoQueVaiAZero", -0.004, "", "0,00"},
    {"Zero", 0, "", "0,00"},
    {"VaiAoMilhar", 999.999, "", "1.000,00"},
    {"Milhoes", 1234567.891, ",0.000", "1.234.567,891"},
    {"Grande", 123456789012345.0, "#,##0.00", "123.456.789.012.345,00"},
    {"SemMilhar", 1234567.5, "0.00", "1234567,50"},
    {"SemDecimais", 2.5, "0", "3"},
    {"Percentual", 5, "#00%", "05%"},
    {"PercentualArredonda", 99.5, "#00%", "100%"},
    {"CerquilhaSemZeros", 0, "#", ""},
    {"DecimaisOpcionais", 1.5, "0.0##", "1,5"},
    {"DecimaisOpcionaisUsados", 1.2346, "0.0##", "1,235"},
    {"Prefixo", 3, "R$ 0.00", "R$ 3,00"},
    {"Pequeno", 1e-20, "0.00", "0,00"},
    {"DezoitoDigitos", 0.1, "0.000000000000000000000", "0,100000000000000006000"},
    {"NaN", std::numeric_limits<double>::quiet_NaN(), "", "NAN"},
    {"Infinito", -std::numeric_limits<double>::infinity(), "", "-INF"},
};

class FormatFloatBrTest : public ::testing::TestWithParam<CasoFormato> {};
TEST_P(FormatFloatBrTest, EscreveComAMascara) {
  EXPECT_EQ(FormatFloatBr(GetParam().valor, GetParam().mascara), GetParam().esperado);
}
INSTANTIATE_TEST_SUITE_P(Casos, FormatFloatBrTest, ::testing::ValuesIn(kCasosFormato),
                         [](const auto& i) { return std::string(i.param.nome); });

TEST(NumberFormat, MascarasDoConjunto) {
  EXPECT_EQ(FormatFloatBr(fmInteiro4Dec2, 0.004), "0,00");
  EXPECT_EQ(FormatFloatBr(fmDec3, 1234567.891), "1.234.567,891");
  EXPECT_EQ(FormatFloatBr(fmPercentual, 5), "05%");
  EXPECT_EQ(FormatFloatBr(fmDec4, 0.12345), "0,1235");
  // Every two-decimal mask writes the same text for the same value.
  for (TFormatMask m : {fmInteiro4Dec2, fmInteiro7Dec2, fmInteiro9Dec2, fmInteiro10Dec2,
                        fmInteiro13Dec2, fmInteiro15Dec2}) {
    // These masks differ only in how many integer places they list. A larger value still prints in
    // full, and .125 rounds up to ,13.
    EXPECT_EQ(FormatFloatBr(m, 1234567890.125), "1.234.567.890,13") << MascaraDoFormato(m);
  }
  EXPECT_EQ(MascaraDoFormato(fmInteiro15Dec2), "###,###,###,###,##0.00");
  // An unknown enum value maps to an empty mask, which then formats like the default: 1234.5 gives
  // 1.234,50.
  EXPECT_EQ(MascaraDoFormato(static_cast<TFormatMask>(42)), "");
  EXPECT_EQ(FormatFloatBr(static_cast<TFormatMask>(42), 1234.5), "1.234,50");
}

TEST(NumberFormat, FloatMask) {
  // The leading comma asks for grouping. With zero decimals the result is plain "0" even with
  // grouping requested, and a negative count is treated as zero.
  EXPECT_EQ(FloatMask(), ",0.00");
  EXPECT_EQ(FloatMask(0), "0");
  EXPECT_EQ(FloatMask(-3), "0");
  EXPECT_EQ(FloatMask(3, false), "0.000");
  EXPECT_EQ(FloatMask(10), ",0.0000000000");
}

struct CasoFloatToString {
  const char* nome;
  double valor;
  char separador;
  std::string mascara, esperado;
};

// An empty mask uses a general form of up to fifteen significant digits, so 0.1+0.2 prints 0.3.
// Large values switch to E notation (1E20), as do very small ones (1.5E-7), while 0.00001 stays
// fixed. A grouping comma in the mask is dropped from the output.
const CasoFloatToString kCasosFloatToString[] = {
    {"Geral", 1234.5, '.', "", "1234.5"},
    {"GeralVirgula", 1234.5, ',', "", "1234,5"},
    {"GeralInteiro", 100, '.', "", "100"},
    {"GeralZero", 0, '.', "", "0"},
    {"GeralNegativo", -0.25, '.', "", "-0.25"},
    {"GeralQuinzeDigitos", 0.1 + 0.2, '.', "", "0.3"},
    {"GeralGrande", 1e20, '.', "", "1E20"},
    {"GeralLimite", 999999999999999.0, '.', "", "999999999999999"},
    {"GeralPequeno", 1.5e-7, '.', "", "1.5E-7"},
    {"GeralPequenoFixo", 0.00001, '.', "", "0.00001"},
    {"Mascara", 1234.5, '.', "0.00", "1234.50"},
    {"MascaraComMilharRemoveSeparador", 1234567.5, '.', ",0.00", "1234567.50"},
    {"MascaraSemDecimais", 2.5, '.', "0", "3"},
    {"MascaraDaFloatMask", 0.1234567, '.', FloatMask(6, false), "0.123457"},
};

class FloatToStringTest : public ::testing::TestWithParam<CasoFloatToString> {};
TEST_P(FloatToStringTest, EscreveComOSeparadorPedido) {
  const auto& c = GetParam();
  EXPECT_EQ(FloatToString(c.valor, c.separador, c.mascara), c.esperado);
}
INSTANTIATE_TEST_SUITE_P(Casos, FloatToStringTest, ::testing::ValuesIn(kCasosFloatToString),
                         [](const auto& i) { return std::string(i.param.nome); });

struct CasoLeitura {
  const char* nome;
  std::string texto;
  double esperado;
};

// Blanks around the number are ignored. When both separators appear, the last one is the decimal.
// With only dots, as in "1.234.567", the last dot is the decimal, giving 1234.567.
const CasoLeitura kCasosLeitura[] = {
    {"Virgula", " 2,5 ", 2.5},
    {"Ponto", "2.5", 2.5},
    {"MilharBrasileiro", "1.234,56", 1234.56},
    {"MilharIngles", "1,234.56", 1234.56},
    {"SoPontos", "1.234.567", 1234.567},
    {"Negativo", "-3", -3},
    {"Positivo", "+3,5", 3.5},
    {"Expoente", "1,5E3", 1500},
    {"SemInteiros", ",5", 0.5},
    {"SemDecimais", "7,", 7},
};

class TextoParaFloatTest : public ::testing::TestWithParam<CasoLeitura> {};
TEST_P(TextoParaFloatTest, LeONumero) {
  EXPECT_DOUBLE_EQ(TextoParaFloat(GetParam().texto), GetParam().esperado);
}
INSTANTIATE_TEST_SUITE_P(Casos, TextoParaFloatTest, ::testing::ValuesIn(kCasosLeitura),
                         [](const auto& i) { return std::string(i.param.nome); });

TEST(NumberFormat, TextoQueNaoENumeroLevantaErro) {
  EXPECT_THAT([] { TextoParaFloat("abc"); },
              ThrowsMessage<EConvertError>(StrEq("\"abc\" não é um valor numérico válido")));
  // Empty text, internal blanks, a lone sign, inf, nan, hex, and overflowing exponents are all
  // rejected.
  for (const char* ruim : {"", "  ", "-", "1e", "1,5x", "inf", "nan", "0x10", "1e999", "1 2"}) {
    EXPECT_THROW(TextoParaFloat(ruim), EConvertError) << ruim;
  }
  // The default is returned for any text that fails to parse. Without a default argument it is 0.
  EXPECT_DOUBLE_EQ(TextoParaFloatPadrao("abc", 7), 7);
  EXPECT_DOUBLE_EQ(TextoParaFloatPadrao("", 7), 7);
  EXPECT_DOUBLE_EQ(TextoParaFloatPadrao(" 2,5 ", 7), 2.5);
  EXPECT_DOUBLE_EQ(TextoParaFloatPadrao("abc"), 0);
}

// A layout field's number: one separator, no blanks, no thousands, and a
// value a double holds.
TEST(NumberFormat, TextoParaFloatEstrito) {
  // Accepts either separator once, including a leading or trailing one, and subnormals such as
  // 4.9e-324. The error codes follow std::errc. v is written only on success, which is why every
  // failing case checks it is still -1.
  const std::pair<const char*, double> bons[] = {
      {"2.5", 2.5}, {"2,5", 2.5}, {"-3", -3}, {"+3.5", 3.5}, {"1.5E3", 1500},
      {".5", 0.5},  {"7.", 7},    {"0", 0},   {"4.9e-324", 4.9e-324}};
  for (const auto& [texto, esperado] : bons) {
    double v = -1;
    EXPECT_EQ(TextoParaFloatEstrito(texto, v), std::errc()) << texto;
    EXPECT_DOUBLE_EQ(v, esperado) << texto;
  }
  for (const char* ruim : {"", " 2", "2 ", "1 2", "-", "+-5", ".", "1e", "1.0.0", "1,234.56",
                           "12.34abc", "inf", "NaN", "0x10", "1e5.5"}) {
    double v = -1;
    EXPECT_EQ(TextoParaFloatEstrito(ruim, v), std::errc::invalid_argument) << ruim;
    EXPECT_EQ(v, -1) << ruim;
  }
  // Overflow and underflow past the subnormal range both report result_out_of_range, as 1e-400
  // does.
  for (const char* fora : {"1e309", "-1e400", "1e-400"}) {
    double v = -1;
    EXPECT_EQ(TextoParaFloatEstrito(fora, v), std::errc::result_out_of_range) << fora;
    EXPECT_EQ(v, -1) << fora;
  }
}

TEST(NumberFormat, DecimalImplicito) {
  // The digits are scaled by 10 to the minus n: "12345" with 2 gives 123.45, and "5" with 2 gives
  // 0.05. Empty text reads as 0 only when n is above zero. Anything other than digits throws.
  EXPECT_DOUBLE_EQ(TextoDecimalImplicitoParaFloat("12345", 2), 123.45);
  EXPECT_DOUBLE_EQ(TextoDecimalImplicitoParaFloat("5", 2), 0.05);
  EXPECT_DOUBLE_EQ(TextoDecimalImplicitoParaFloat("12345", 0), 12345);
  EXPECT_DOUBLE_EQ(TextoDecimalImplicitoParaFloat("", 2), 0);
  EXPECT_THROW(TextoDecimalImplicitoParaFloat("", 0), EConvertError);
  EXPECT_THROW(TextoDecimalImplicitoParaFloat("1a5", 1), EConvertError);
  EXPECT_THROW(TextoDecimalImplicitoParaFloat("1,5", 1), EConvertError);
}

TEST(NumberFormat, ValorZero) {
  // Only an exact zero counts: 1e-300 is not zero.
  EXPECT_TRUE(ValorZero(0.0));
  EXPECT_FALSE(ValorZero(1e-300));
  EXPECT_TRUE(ValorNaoZero(-1e-300));
  EXPECT_TRUE(ValorZero(0));
  EXPECT_TRUE(ValorNaoZero(-1));
}

struct CasoArredondar {
  const char* nome;
  int8_t n;
  double valor, esperado;
};

// n is the power of ten to round to. With n=2, 250 becomes 300. With n=-2 the value is rounded to
// cents, and 1.015 gives 1.01 because its stored value is below the half.
const CasoArredondar kCasosArredondar[] = {
    {"MeioPositivo", 0, 0.5, 1},
    {"MeioNegativo", 0, -0.5, -1},
    {"Centenas", 2, 250, 300},
    {"CentenasNegativo", 2, -250, -300},
    {"CentenasAbaixo", 2, 249.99, 200},
    {"Centavos", -2, 0.125, 0.13},
    {"CentavosNegativo", -2, -0.125, -0.13},
    {"CentavosBinarioAbaixo", -2, 2.675, 2.67},
    {"CentavosUmCentavoEmeio", -2, 1.015, 1.01},  // 1.015 is stored below the half
    {"QuatroCasas", -4, 0.00005, 0.0001},
    {"Inteiro", 0, 2.4999, 2},
};

class ArredondarTest : public ::testing::TestWithParam<CasoArredondar> {};
TEST_P(ArredondarTest, AfastaDeZero) {
  const auto& c = GetParam();
  EXPECT_DOUBLE_EQ(ArredondarAfastandoDeZero(c.n, c.valor), c.esperado);
}
INSTANTIATE_TEST_SUITE_P(Casos, ArredondarTest, ::testing::ValuesIn(kCasosArredondar),
                         [](const auto& i) { return std::string(i.param.nome); });

TEST(Rounding, TruncarEComparar) {
  // Values within a tiny distance of an integer are snapped first: 2.9999999999 gives 3, but
  // 2.99999 truncates to 2. -2.5 truncates toward zero to -2. NaN gives 0, and out-of-range values
  // saturate at the int64 limits.
  EXPECT_EQ(TruncarAposArredondar(2.9999999999), 3);
  EXPECT_EQ(TruncarAposArredondar(2.99999), 2);
  EXPECT_EQ(TruncarAposArredondar(-2.9999999999), -3);
  EXPECT_EQ(TruncarAposArredondar(-2.5), -2);
  EXPECT_EQ(TruncarAposArredondar(std::numeric_limits<double>::quiet_NaN()), 0);
  EXPECT_EQ(TruncarAposArredondar(1e30), std::numeric_limits<int64_t>::max());
  EXPECT_EQ(TruncarAposArredondar(-1e30), std::numeric_limits<int64_t>::min());
  EXPECT_TRUE(std::isnan(ArredondarAfastandoDeZero(-2, std::nan(""))));

  // The result is -1, 0 or 1. Even with a tolerance of 0, a 1e-10 gap and 0.1+0.2 against 0.3
  // compare equal. A tolerance of 0.1 also covers a gap of 0.05.
  EXPECT_EQ(CompararComTolerancia(1.0, 1.0000000001, 0), 0);
  EXPECT_EQ(CompararComTolerancia(1.0, 1.1, 0), -1);
  EXPECT_EQ(CompararComTolerancia(1.1, 1.0, 0), 1);
  EXPECT_EQ(CompararComTolerancia(1.0, 1.05, 0.1), 0);
  EXPECT_EQ(CompararComTolerancia(0.1 + 0.2, 0.3, 0), 0);
}

TEST(BinaryHex, Binario) {
  // Writes the low n bits: 300 is 100101100 in binary, and its low eight bits are 00101100.
  // Negative values give all zeros, and n of zero or less gives an empty string.
  EXPECT_EQ(IntToBin(5, 8), "00000101");
  EXPECT_EQ(IntToBin(300, 8), "00101100");
  EXPECT_EQ(IntToBin(0, 4), "0000");
  EXPECT_EQ(IntToBin(-5, 4), "0000");
  EXPECT_EQ(IntToBin(5, 0), "");
  EXPECT_EQ(IntToBin(5, -1), "");
  EXPECT_EQ(BinarioParaInteiro("000101"), 5);
  // Any character other than '1' counts as a zero digit, so "1x1" reads 101, which is 5. Forty
  // ones keep their low 32 bits, which read as -1 in an int32.
  EXPECT_EQ(BinarioParaInteiro("1x1"), 5);
  EXPECT_EQ(BinarioParaInteiro(""), 0);
  EXPECT_EQ(BinarioParaInteiro(std::string(40, '1')), -1);  // low 32 bits
}

TEST(BinaryHex, IntToLEStr) {
  // Bytes come out low first: 258 is 0x0102, giving 02 01. Widths above four are padded with zero
  // bytes, and widths of zero or less give an empty string.
  EXPECT_EQ(IntToLEStr(258), std::string("\x02\x01", 2));
  EXPECT_EQ(IntToLEStr(1, 4), std::string("\x01\x00\x00\x00", 4));
  EXPECT_EQ(IntToLEStr(70000, 2), std::string("\x70\x11", 2));  // 0x11170: top byte dropped
  EXPECT_EQ(IntToLEStr(-1, 2), std::string("\xFF\xFF", 2));
  EXPECT_EQ(IntToLEStr(1, 6), std::string("\x01\x00\x00\x00\x00\x00", 6));
  EXPECT_EQ(IntToLEStr(1, 0), "");
  EXPECT_EQ(IntToLEStr(1, -2), "");
}

TEST(BinaryHex, Hexadecimal) {
  // Surrounding blanks are trimmed, digits may be either case, and an unpaired last digit is
  // dropped ("414" gives "A").
  EXPECT_EQ(HexToAscii(" 414243 "), "ABC");
  EXPECT_EQ(HexToAscii("414"), "A");
  EXPECT_EQ(HexToAscii("E9"), "é");
  EXPECT_EQ(HexToAscii("e9"), "é");
  EXPECT_EQ(HexToAscii("80"), "€");
  EXPECT_EQ(HexToAscii(""), "");
  EXPECT_THAT([] { HexToAscii("4G"); },
              ThrowsMessage<EConvertError>(StrEq("\"4G\" não é um valor hexadecimal válido")));
  std::string r = "x";
  // A blank inside the text makes the Tentar form return false and empty r, where HexToAscii would
  // throw.
  EXPECT_FALSE(TentarHexToAscii("41 42", r));
  EXPECT_EQ(r, "");
  EXPECT_TRUE(TentarHexToAscii("4142", r));
  EXPECT_EQ(r, "AB");
  // Two uppercase digits per byte, NUL included.
  EXPECT_EQ(AsciiToHex(std::string("\x00\xFF\x41", 3)), "00FF41");
  EXPECT_EQ(AsciiToHex(""), "");
}

TEST(BinaryHex, Bits) {
  // The bit index is taken modulo 32: 34 selects bit 2, which is set in 5 (binary 101). Bit 31 is
  // the sign bit.
  EXPECT_TRUE(BitLigado(5, 0));
  EXPECT_FALSE(BitLigado(5, 1));
  EXPECT_TRUE(BitLigado(5, 34));  // 34 mod 32 = 2
  EXPECT_TRUE(BitLigado(INT32_MIN, 31));
  int32_t v = 0;
  LigarBit(v, 3);
  EXPECT_EQ(v, 8);
  LigarBit(v, 31);
  EXPECT_EQ(v, static_cast<int32_t>(0x80000008u));
  // 35 selects bit 3, which is already set, so v is unchanged.
  LigarBit(v, 35);
  EXPECT_EQ(v, static_cast<int32_t>(0x80000008u));
}

}  // namespace
