// Boolean tests of the coded fields of a fiscal document.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "foundation/dfe/fiscal_code_validators.h"
#include "foundation/util/date_time.h"
#include "foundation/util/text_utils.h"
#include "foundation/validation/validator.h"

using namespace orv;

namespace {

// Takes the last two digits of the current year, adds delta and pads to two digits: a year ending
// in 07 with delta -1 gives "06". The result depends on the clock when the test runs.
std::string AnoAtualMais(int32_t delta) {
  uint16_t ano, mes, dia;
  DecodeDate(Date(), ano, mes, dia);
  return IntToStrZero((ano % 100) + delta, 2);
}

// A drawback act of the year given: six digits after it and the modulo-11
// digit, optionally spoilt.
std::string AtoDrawback(int32_t deltaAno, bool digitoCerto = true) {
  // Eight digits: the two-digit year, then "123456".
  const std::string base = AnoAtualMais(deltaAno) + "123456";
  std::string digito = Modulo11(base, 2, 9);
  // Adding 1 modulo 10 always gives a digit different from the right one.
  if (!digitoCerto) digito = std::to_string((std::stoi(digito) + 1) % 10);
  return base + digito;
}

}  // namespace

// Only seven digits pass (123456 and 35503080 fail), zero and negatives fail, and not every
// seven-digit value passes: 3550309 and 2201910 are refused.
TEST(CodigoMunicipioValido, Casos) {
  const struct {
    int32_t codigo;
    bool valido;
  } casos[] = {
      {3550308, true},  {5300108, true},  {3550309, false}, {9999999, true},
      {2201919, true},  {5203962, true},  {2201910, false}, {3500000, false},
      {123456, false},  {0, false},       {-3550308, false}, {1050308, false},
      {35503080, false},
  };
  for (const auto& c : casos) EXPECT_EQ(CodigoMunicipioValido(c.codigo), c.valido) << c.codigo;
}

TEST(DigitoCodigoPaisConfere, Casos) {
  const struct {
    int32_t codigo, resultado;
  } casos[] = {
      {1058, 1},   // listed (Brazil)
      {105, -1},   // read as "0105": 11 - 3 = 8, not 5
      {140, 0},    // "0140": rest 0 and last digit 0
      {141, -1},   // rest 0 needs a last digit 0
      {213, 0},    // 11 - 8 = 3
      {11058, 1},  // the last four digits count
      {8958, 1},   // last of the list
      {9946, 1},   // first of the list
      {-5, -1},
  };
  // The result has three states: 1 for a listed code, 0 when only its check digit holds, and -1
  // otherwise.
  for (const auto& c : casos) EXPECT_EQ(DigitoCodigoPaisConfere(c.codigo), c.resultado) << c.codigo;
}

TEST(SiglaUFValida, Casos) {
  // The two-letter check is exact: lowercase, a trailing blank or a longer text is refused, while
  // "EX" is accepted.
  for (const char* uf : {"EX", "SP", "AC", "TO", "DF"}) EXPECT_TRUE(SiglaUFValida(uf)) << uf;
  // "AC.AL" would slip through a search in the dotted list of abbreviations.
  for (const char* uf : {"XX", "sp", "", "S", "SPX", "AC.AL", ".", "EX "})
    EXPECT_FALSE(SiglaUFValida(uf)) << uf;
}

// Each boolean wrapper is true exactly when the matching validator gives no message, as the GTIN
// prefix line shows directly. A CPF of repeated digits is refused.
TEST(DocumentosPorValidador, SaoOsValidadoresSemMensagem) {
  EXPECT_TRUE(CNPJValido("12.345.678/0001-95"));
  EXPECT_FALSE(CNPJValido("12.345.678/0001-96"));
  EXPECT_FALSE(CNPJValido(""));
  EXPECT_TRUE(CPFValido("529.982.247-25"));
  EXPECT_FALSE(CPFValido("52998224724"));
  EXPECT_FALSE(CPFValido("11111111111"));
  EXPECT_TRUE(CNPJouCPFValido("52998224725"));
  EXPECT_TRUE(CNPJouCPFValido("12345678000195"));
  EXPECT_FALSE(CNPJouCPFValido("123"));
  EXPECT_TRUE(InscricaoEstadualValida("692015742119", "SP"));
  EXPECT_FALSE(InscricaoEstadualValida("692015742118", "SP"));
  EXPECT_FALSE(InscricaoEstadualValida("692015742119", "XX"));
  EXPECT_TRUE(GTINValido("00074887615305"));
  EXPECT_FALSE(GTINValido("00074887615306"));
  EXPECT_EQ(PrefixoGTINValido("7891000315507"), ValidarPrefixoGTIN("7891000315507").empty());
}

TEST(TextoSoDeDigitos, Casos) {
  EXPECT_TRUE(TextoSoDeDigitos("0123456789"));
  EXPECT_FALSE(TextoSoDeDigitos(""));
  EXPECT_FALSE(TextoSoDeDigitos("12a"));
  EXPECT_FALSE(TextoSoDeDigitos(" 12"));
  // Only ASCII digits count: full-width digits, an empty text and a leading blank are refused.
  EXPECT_FALSE(TextoSoDeDigitos("１２"));
}

// Punctuation is ignored and only the first nine digits are judged, so fewer than nine fail.
TEST(InscricaoSuframaValida, JulgaOsDigitos) {
  EXPECT_TRUE(InscricaoSuframaValida("10.1234.56-2"));
  EXPECT_TRUE(InscricaoSuframaValida("101234562"));
  EXPECT_TRUE(InscricaoSuframaValida("1012345629"));  // beyond the ninth digit nothing counts
  EXPECT_FALSE(InscricaoSuframaValida("10.1234.56-7"));
  EXPECT_FALSE(InscricaoSuframaValida("10123456"));
  EXPECT_FALSE(InscricaoSuframaValida(""));
}

TEST(RegistroExportacaoValido, Casos) {
  const struct {
    std::string nRE;
    bool valido;
  } casos[] = {
      {"", true},
      {"000000000000", true},
      {AnoAtualMais(0) + "0000000001", true},
      {AnoAtualMais(-1) + "1234567999", true},
      {AnoAtualMais(1) + "0000000100", true},
      {AnoAtualMais(-2) + "0000000001", false},
      {AnoAtualMais(2) + "0000000001", false},
      {AnoAtualMais(0) + "0000000000", false},
      {AnoAtualMais(0) + "000000001", false},
      {AnoAtualMais(0) + "00000000-1", false},
      {" " + AnoAtualMais(0) + "000000001", false},
  };
  for (const auto& c : casos) EXPECT_EQ(RegistroExportacaoValido(c.nRE), c.valido) << c.nRE;
}

TEST(AtoDrawbackValido, Casos) {
  const struct {
    std::string nDraw;
    bool valido;
  } casos[] = {
      {AtoDrawback(0), true},
      {AtoDrawback(2), true},
      {AtoDrawback(-2), true},
      {"20" + AtoDrawback(0), true},  // eleven digits: the first two are dropped
      {AtoDrawback(0).substr(0, 4) + "." + AtoDrawback(0).substr(4), true},
      {AtoDrawback(3), false},
      {AtoDrawback(-3), false},
      {AtoDrawback(0, false), false},
      {AtoDrawback(0).substr(1), false},
      {"0" + AtoDrawback(0), false},
      {"", false},
  };
  for (const auto& c : casos) EXPECT_EQ(AtoDrawbackValido(c.nDraw), c.valido) << c.nDraw;
}

// Twenty digits with dots ignored; changing the last or the next-to-last digit makes it fail, and
// nineteen digits fail.
TEST(NumeroRECOPIValido, Casos) {
  EXPECT_TRUE(NumeroRECOPIValido("20120000000000000155"));
  EXPECT_TRUE(NumeroRECOPIValido("2012.0000.0000.0000.0155"));
  EXPECT_FALSE(NumeroRECOPIValido("20120000000000000154"));
  EXPECT_FALSE(NumeroRECOPIValido("20120000000000000145"));
  EXPECT_FALSE(NumeroRECOPIValido("2012000000000000015"));
  EXPECT_FALSE(NumeroRECOPIValido(""));
}

TEST(CodigoNVEValido, Casos) {
  // Two ASCII letters of either case, then four digits; an accented letter or a wrong length
  // fails.
  for (const char* nve : {"AB1234", "ab1234", "Zz0000"}) EXPECT_TRUE(CodigoNVEValido(nve)) << nve;
  for (const char* nve : {"A11234", "AB123", "AB12345", "AB12a4", "", "ÁB123", "1B1234"})
    EXPECT_FALSE(CodigoNVEValido(nve)) << nve;
}

TEST(ItemListaServicoValido, Casos) {
  // Codes are read as a group with the item in the last two digits, and the list has gaps: 714 and
  // 715 are refused while 716 and 722 pass.
  for (int32_t c : {101, 108, 201, 302, 423, 716, 722, 1217, 1518, 1601, 1708, 1724, 2504, 4001})
    EXPECT_TRUE(ItemListaServicoValido(c)) << c;
  for (int32_t c : {0, 100, 109, 202, 301, 714, 715, 1301, 1707, 4002, -101})
    EXPECT_FALSE(ItemListaServicoValido(c)) << c;
}

TEST(ModeloNFReferenciadaValido, ModeloDoisSoDesdeQuatro) {
  EXPECT_TRUE(ModeloNFReferenciadaValido(1, 3.10));
  EXPECT_FALSE(ModeloNFReferenciadaValido(2, 3.10));
  EXPECT_TRUE(ModeloNFReferenciadaValido(1, 4.00));
  EXPECT_TRUE(ModeloNFReferenciadaValido(2, 4.00));
  EXPECT_FALSE(ModeloNFReferenciadaValido(3, 4.00));
  // A NaN layout version does not block model 2.
  EXPECT_TRUE(ModeloNFReferenciadaValido(2, std::nan("")));
}
