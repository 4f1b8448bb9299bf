#include <gtest/gtest.h>

#include "pos/app/facade.h"

// The screens reach these through pdv:: and get the foundation's behaviour.
TEST(Fachada, EncaminhaParaAFundacao) {
  EXPECT_EQ(pdv::FormatFloatBr(1234.5, "#,#0.00"), "1.234,50");
  EXPECT_EQ(pdv::FormatFloatBr(0.125, "#,#0.00"), "0,13");
  EXPECT_EQ(pdv::PadRight("ação", 6, '.'), "ação..");
  EXPECT_EQ(pdv::PadLeft("7", 3, '0'), "007");
  EXPECT_EQ(pdv::PadCenter("ab", 6, '*'), "**ab**");
}
