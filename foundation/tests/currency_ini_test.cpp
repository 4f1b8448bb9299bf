/*
 * Tests three utilities: Currency, the date encoding, and TMemIniFile. Currency stores a 64-bit
 * count of ten-thousandths. The tests cover its rounding from double, its range checks and its
 * text formatting. The dates are day counts from 1899-12-30 with a fraction for the time. For the
 * INI class the tests cover reading a file with a BOM and CRLF, writing it back and reading it
 * again, and parsing numbers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "foundation/base/currency.h"
#include "foundation/base/exceptions.h"
#include "foundation/util/date_time.h"
#include "foundation/util/ini_file.h"

using namespace orv;

struct CasoCurrency {
  double valor;
  int64_t bruto;
};

// A raw value is the amount times 10000. For example, 1.23456 rounds to 12346, and -1.23456 rounds
// symmetrically to -12346.
TEST(Currency, ArredondaAoParMaisProximo) {
  const CasoCurrency casos[] = {{0.00005, 0}, {0.00015, 1}, {0.00025, 2}, {2.675, 26750},
                                {-0.00005, 0}, {1.23456, 12346}, {-1.23456, -12346}, {0, 0}};
  for (const auto& c : casos) EXPECT_EQ(Currency::FromDouble(c.valor).Raw(), c.bruto) << c.valor;
}

// A double that does not fit the 64-bit ten-thousandths is refused, never
// converted (that conversion is undefined).
TEST(Currency, ForaDoIntervaloLevantaErro) {
  // 9e14 times 10000 is 9e18, which is still below the int64 maximum of about 9.223e18.
  // 922337203685478 times 10000 goes just past that maximum, so it throws.
  EXPECT_EQ(Currency::FromDouble(900000000000000.0).Raw(), 9000000000000000000);
  EXPECT_EQ(Currency::FromDouble(-900000000000000.0).Raw(), -9000000000000000000);
  for (double v : {922337203685478.0, -922337203685478.0, 1e20, -1e300, HUGE_VAL, -HUGE_VAL,
                   std::nan("")})
    EXPECT_THROW(Currency::FromDouble(v), EConvertError) << v;
  // The message shows the value in short general notation, so the huge literal prints as 1e+20.
  try {
    Currency::FromDouble(99999999999999999999.99);
    FAIL();
  } catch (const EConvertError& e) {
    EXPECT_STREQ(e.what(), "O valor 1e+20 está fora do intervalo de um valor monetário");
  }
}

// ToString rounds ties away from zero. Raw 5000 (0.5) gives "1", and -26750 gives "-2,68". Raw -49
// (-0.0049) rounds to zero and prints without a sign.
TEST(Currency, FormataDoInteiro) {
  EXPECT_EQ(Currency::FromDouble(2.675).ToString(), "2.6750");
  EXPECT_EQ(Currency::FromRaw(26750).ToString(2), "2.68");
  EXPECT_EQ(Currency::FromRaw(-26750).ToString(2, ','), "-2,68");
  EXPECT_EQ(Currency::FromRaw(-49).ToString(2), "0.00");
  EXPECT_EQ(Currency::FromRaw(123456789012345678).ToString(4), "12345678901234.5678");
  EXPECT_EQ(Currency::FromRaw(5).ToString(0), "0");
  EXPECT_EQ(Currency::FromRaw(5000).ToString(0), "1");
}

// Day 0 is 1899-12-30, so 1900-01-01 is day 2. The day of the week for 2026-12-14, a Monday, is 2.
TEST(DataHora, CodificaEDecodifica) {
  EXPECT_EQ(EncodeDate(1899, 12, 30), 0.0);
  EXPECT_EQ(EncodeDate(2026, 12, 14), 46370.0);
  EXPECT_EQ(EncodeDate(1900, 1, 1), 2.0);
  uint16_t y, m, d, h, mi, s, ms;
  DecodeDateTime(EncodeDateTime(2024, 2, 29, 23, 59, 59, 999), y, m, d, h, mi, s, ms);
  EXPECT_EQ((std::vector<int>{y, m, d, h, mi, s, ms}),
            (std::vector<int>{2024, 2, 29, 23, 59, 59, 999}));
  // The whole-day part of -1.25 is -1, so the date is one day before day 0. 2023-02-29 does not
  // exist, so EncodeDate throws.
  DecodeDate(-1.25, y, m, d);
  EXPECT_EQ((std::vector<int>{y, m, d}), (std::vector<int>{1899, 12, 29}));
  EXPECT_THROW(EncodeDate(2023, 2, 29), EConvertError);
  EXPECT_EQ(DayOfWeek(EncodeDate(2026, 12, 14)), 2);  // a Monday
}

// Section and key lookups ignore case. The BOM and the CR of each line must not end up in names or
// values.
TEST(Ini, LeCaminhoComBarrasCrlfEBom) {
  const auto arq = std::filesystem::temp_directory_path() / "orv_ini_test.ini";
  {
    std::ofstream out(arq, std::ios::binary);
    // "PIX" has no '=', "; nota" is a comment line, and " 2 = CHEQUE " has spaces around the key
    // and value.
    out << "\xEF\xBB\xBF[BANCO]\r\nLOCAL=C:\\NFE\\BANCO.FDB\r\n\r\n"
           "[FormasDePagamento]\r\n1=DINHEIRO\r\nPIX\r\n; nota\r\n2 = CHEQUE \r\n";
  }
  TMemIniFile ini(arq.string());
  EXPECT_EQ(ini.ReadString("banco", "local", ""), "C:\\NFE\\BANCO.FDB");
  EXPECT_EQ(ini.ReadString("BANCO", "FALTA", "padrao"), "padrao");
  // The line without '=' is kept whole, the comment is dropped and the spaces are trimmed.
  // ReadSection gives only the part before '=', or the whole line when there is none.
  EXPECT_EQ(ini.ReadSectionValues("FormasDePagamento"),
            (std::vector<std::string>{"1=DINHEIRO", "PIX", "2=CHEQUE"}));
  EXPECT_EQ(ini.ReadSection("FormasDePagamento"),
            (std::vector<std::string>{"1", "PIX", "2"}));

  ini.WriteInteger("COMANDAS", "QUANTIDADE", 30);
  ini.WriteString("banco", "LOCAL", "/srv/nfe/BANCO.FDB");
  // The writes reach the file only through UpdateFile. A new TMemIniFile then reads them back and
  // shows that the section and line count survived the rewrite.
  ini.UpdateFile();
  TMemIniFile relido(arq.string());
  EXPECT_EQ(relido.ReadInteger("comandas", "quantidade", 0), 30);
  EXPECT_EQ(relido.ReadString("BANCO", "LOCAL", ""), "/srv/nfe/BANCO.FDB");
  EXPECT_EQ(relido.ReadSectionValues("FormasDePagamento").size(), 3u);
  std::filesystem::remove(arq);
}

// An integer with trailing text ("12x") or an empty value gives the default. A float accepts a
// decimal comma ("1,5" gives 1.5).
TEST(Ini, NumerosInvalidosDaoOPadrao) {
  TMemIniFile ini;
  ini.SetText("[S]\nA=12x\nB=1,5\nC=\n");
  EXPECT_EQ(ini.ReadInteger("S", "A", 7), 7);
  EXPECT_DOUBLE_EQ(ini.ReadFloat("S", "B", 0), 1.5);
  EXPECT_EQ(ini.ReadInteger("S", "C", 3), 3);
  EXPECT_FALSE(ini.SectionExists("T"));
}
