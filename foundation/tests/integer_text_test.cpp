/*
 * Checks that TentarStrToInt, StrToInt and StrToIntDef agree on one table. An optional sign,
 * surrounding blanks, leading zeros and the full int32 range are accepted; overflow, inner blanks,
 * letters, hex and commas are refused.
 */
#include <gtest/gtest.h>

#include "foundation/base/exceptions.h"
#include "foundation/util/integer_text.h"

namespace orv {
namespace {

TEST(IntegerTextTest, ReadsWholeNumbersAndRefusesTheRest) {
  struct Caso {
    const char* texto;
    bool valido;
    int32_t valor;
  };
  const Caso casos[] = {
      {"0", true, 0},           {"42", true, 42},          {"+7", true, 7},
      {"-15", true, -15},       {" 12 ", true, 12},        {"007", true, 7},
      {"2147483647", true, INT32_MAX}, {"-2147483648", true, INT32_MIN},
      {"2147483648", false, 0}, {"", false, 0},            {"  ", false, 0},
      {"+", false, 0},          {"+-5", false, 0},         {"--5", false, 0},
      {"1 2", false, 0},        {"12a", false, 0},         {"1,5", false, 0},
      {"0x10", false, 0},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.texto);
    // Starting at -1 shows that a refused text leaves the value untouched.
    int32_t valor = -1;
    EXPECT_EQ(TentarStrToInt(c.texto, valor), c.valido);
    if (c.valido) {
      EXPECT_EQ(valor, c.valor);
      EXPECT_EQ(StrToInt(c.texto), c.valor);
    } else {
      EXPECT_EQ(valor, -1) << "a refused text leaves the value alone";
      EXPECT_EQ(StrToIntDef(c.texto, 99), 99);
    }
  }
}

TEST(IntegerTextTest, StrToIntNamesTheTextInItsError) {
  try {
    StrToInt("12x");
    FAIL();
  } catch (const EConvertError& e) {
    EXPECT_STREQ(e.what(), "'12x' não é um valor inteiro válido");
  }
}

}  // namespace
}  // namespace orv
