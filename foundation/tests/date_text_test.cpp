/*
 * Tests the date and time text utilities: formatting with mask patterns, the compact
 * yyyymmddhhnnss form, ParseDataHora (which normalizes loose text into a fixed text form), and
 * TextoParaDataHora (which reads text into a TDateTime, optionally guided by a format). Each
 * parameterized case table names its cases so that failures show the name. The tests pin how
 * ambiguous tokens, time zones, fractions, blanks and invalid input are handled.
 */
#include <gtest/gtest.h>

#include "foundation/base/exceptions.h"
#include "foundation/util/date_text.h"

using namespace orv;

namespace {

// Short helper so that the expected values read as calendar fields. Unset parts of the time
// default to zero.
TDateTime DH(uint16_t a, uint16_t m, uint16_t d, uint16_t h = 0, uint16_t n = 0,
             uint16_t s = 0, uint16_t ms = 0) {
  return EncodeDateTime(a, m, d, h, n, s, ms);
}

struct CasoFormato {
  const char* nome;
  const char* formato;
  const char* esperado;
};

// 2024-03-05 23:59:07.045
const CasoFormato kCasosFormato[] = {
    {"Padrao", "", "05/03/2024 23:59:07"},
    {"HoraMinuto", "hh:nn", "23:59"},
    {"MesDepoisDeHoraEhMinuto", "hh:mm", "23:59"},
    {"MesDepoisDeDiaEhMes", "hh dd/mm", "23 05/03"},
    {"SemZeros", "d/m/yy h:n:s", "5/3/24 23:59:7"},
    {"Milissegundos", "ss.zzz", "07.045"},
    {"MilissegundosSemZeros", "s.z", "7.45"},
    {"Maiusculas", "YYYY-MM-DD HH:NN:SS", "2024-03-05 23:59:07"},
    {"TextoEntreAspas", "dd 'de' mm \"h\" hh", "05 de 03 h 23"},
    {"AspaSemFim", "dd 'hh", "05 hh"},
    {"Compacto", "yyyymmddhhnnss", "20240305235907"},
};

// Every case formats the same instant, 2024-03-05 23:59:07.045. An empty format expects
// "dd/mm/yyyy hh:nn:ss". "mm" right after an hour token means minutes, otherwise it means month. A
// single "z" drops the padding of the milliseconds, so 045 prints as "45". Text in quotes is
// copied as is, and an unclosed quote copies the rest.
class FormatDateTimeBrTest : public ::testing::TestWithParam<CasoFormato> {};

TEST_P(FormatDateTimeBrTest, Formata) {
  EXPECT_EQ(FormatDateTimeBr(DH(2024, 3, 5, 23, 59, 7, 45), GetParam().formato),
            GetParam().esperado);
}

INSTANTIATE_TEST_SUITE_P(Casos, FormatDateTimeBrTest, ::testing::ValuesIn(kCasosFormato),
                         [](const auto& i) { return std::string(i.param.nome); });

TEST(FormatDateBr, SoAData) {
  EXPECT_EQ(FormatDateBr(DH(2024, 3, 5, 23, 59)), "05/03/2024");
  EXPECT_EQ(FormatDateTimeBr(DH(2024, 3, 5, 23, 59)), "05/03/2024 23:59:00");
  // FormatDateBr drops the time before formatting, so even a format with hours prints 00:00.
  EXPECT_EQ(FormatDateBr(DH(2024, 3, 5, 23, 59), "dd/mm/yyyy hh:nn"), "05/03/2024 00:00");
}

TEST(DTtoS, Compacto) {
  EXPECT_EQ(DTtoS(DH(2024, 3, 5, 14, 7, 9)), "20240305140709");
  // The compact form stops at seconds, so 999 ms is dropped, not rounded up.
  EXPECT_EQ(DTtoS(DH(2024, 3, 5, 14, 7, 9, 999)), "20240305140709");
}

// The input is trimmed, and a trailing "Z" is ignored. Eight digits give midnight. An out-of-range
// month (13) or hour (25), empty text or non-digit text gives 0.
TEST(TextoCompactoParaDataHora, Le) {
  EXPECT_EQ(TextoCompactoParaDataHora("20240305140709Z"), DH(2024, 3, 5, 14, 7, 9));
  EXPECT_EQ(TextoCompactoParaDataHora("  20240305140709  "), DH(2024, 3, 5, 14, 7, 9));
  EXPECT_EQ(TextoCompactoParaDataHora("20240305"), DH(2024, 3, 5));
  // Non-digit hour characters read as hour 0 while the minutes and seconds are still read.
  EXPECT_EQ(TextoCompactoParaDataHora("20240305xx0709"), DH(2024, 3, 5, 0, 7, 9));
  EXPECT_EQ(TextoCompactoParaDataHora("20241305000000"), 0);
  EXPECT_EQ(TextoCompactoParaDataHora("20240305250000"), 0);
  EXPECT_EQ(TextoCompactoParaDataHora(""), 0);
  EXPECT_EQ(TextoCompactoParaDataHora("abc"), 0);
}

struct CasoParse {
  const char* nome;
  const char* entrada;
  const char* esperado;
};

// Year-first input comes out with slashes. Fractions and "Z" are dropped, but an explicit offset
// is kept. A missing day becomes 01. Month names are read in Portuguese or English ("MAR", "dec").
// A two-digit year expands to 2024. The compact form and empty text pass through unchanged.
const CasoParse kCasosParse[] = {
    {"ISOComFracaoEFuso", "2024-03-05T14:07:09.123-03:00", "2024/03/05 14:07:09-03:00"},
    {"ISOComZ", "2024-03-05T14:07:09Z", "2024/03/05 14:07:09"},
    {"SemSegundos", "2024-03-05 14:07", "2024/03/05 14:07"},
    {"FusoPositivo", "2024-03-05T14:07:09+01:00", "2024/03/05 14:07:09+01:00"},
    {"SoData", "2024-03-05", "2024/03/05"},
    {"AnoMes", "2024-03", "2024/03/01"},
    {"MesAno", "03/2024", "01/03/2024"},
    {"DiaPrimeiroCurto", "5/3/24", "05/03/2024"},
    {"MesPorNome", "5-MAR-2024", "05/03/2024"},
    {"MesPorNomeIngles", "05-dec-2024", "05/12/2024"},
    {"Compacto", "20240305", "20240305"},
    {"Brancos", "  2024-03-05  ", "2024/03/05"},
    {"Vazio", "", ""},
};

class ParseDataHoraTest : public ::testing::TestWithParam<CasoParse> {};

TEST_P(ParseDataHoraTest, Normaliza) {
  EXPECT_EQ(ParseDataHora(GetParam().entrada), GetParam().esperado);
}

INSTANTIATE_TEST_SUITE_P(Casos, ParseDataHoraTest, ::testing::ValuesIn(kCasosParse),
                         [](const auto& i) { return std::string(i.param.nome); });

struct CasoLeitura {
  const char* nome;
  const char* entrada;
  const char* formato;
  TDateTime esperado;
};

// Offsets are ignored, not applied: 14:07:09-03:00 reads as 14:07:09. The fraction .999 is cut
// off. "0000-00-00", empty text and blank text give 0. A date-only format still takes a time that
// follows in the text ("05.03.24 10:00"), and a two-digit year expands to 2024.
const CasoLeitura kCasosLeitura[] = {
    {"ISOComFuso", "2024-03-05T14:07:09-03:00", "", DH(2024, 3, 5, 14, 7, 9)},
    {"ISOComZ", "2024-03-05T14:07:09Z", "", DH(2024, 3, 5, 14, 7, 9)},
    {"ISOComFracao", "2024-03-05T14:07:09.999+01:00", "", DH(2024, 3, 5, 14, 7, 9)},
    {"SemSegundos", "2024-03-05 14:07", "", DH(2024, 3, 5, 14, 7)},
    {"SoData", "2024-03-05", "", DH(2024, 3, 5)},
    {"AnoMesCompacto", "202403", "", DH(2024, 3, 1)},
    {"DataCompacta", "20240305", "", DH(2024, 3, 5)},
    {"AnoMesBarra", "2024/03", "", DH(2024, 3, 1)},
    {"AnoMesZero", "0000-00-00", "", 0},
    {"Vazio", "", "", 0},
    {"Brancos", "   ", "", 0},
    {"DiaPrimeiro", "05/03/24", "DD/MM/YYYY", DH(2024, 3, 5)},
    {"DiaPrimeiroComHora", "05/03/2024 10:11:12", "DD/MM/YYYY hh:nn:ss", DH(2024, 3, 5, 10, 11, 12)},
    {"MesPorNome", "5-MAR-2024", "DD/MM/YYYY", DH(2024, 3, 5)},
    {"MesAnoDiaPrimeiro", "03/2024", "DD/MM/YYYY", DH(2024, 3, 1)},
    {"FormatoComHifen", "2024-03-05", "YYYY-MM-DD", DH(2024, 3, 5)},
    {"FormatoComPonto", "05.03.2024", "DD.MM.YYYY", DH(2024, 3, 5)},
    {"AnoComDoisDigitosNoLeitor", "05.03.24 10:00", "DD.MM.YYYY", DH(2024, 3, 5, 10)},
};

class TextoParaDataHoraTest : public ::testing::TestWithParam<CasoLeitura> {};

TEST_P(TextoParaDataHoraTest, Le) {
  EXPECT_DOUBLE_EQ(TextoParaDataHora(GetParam().entrada, GetParam().formato),
                   GetParam().esperado);
}

INSTANTIATE_TEST_SUITE_P(Casos, TextoParaDataHoraTest, ::testing::ValuesIn(kCasosLeitura),
                         [](const auto& i) { return std::string(i.param.nome); });

// Invalid calendar dates (Feb 30), non-numeric fields, hour 25 and unreadable text all throw
// EConvertError rather than returning 0 as the compact reader does.
TEST(TextoParaDataHora, ErrosDeConversao) {
  // Day-first text read with the default year-first format.
  EXPECT_THROW(TextoParaDataHora("05/03/2024"), EConvertError);
  EXPECT_THROW(TextoParaDataHora("2024-02-30"), EConvertError);
  EXPECT_THROW(TextoParaDataHora("2024-xx-05"), EConvertError);
  EXPECT_THROW(TextoParaDataHora("2024-03-05T25:00:00"), EConvertError);
  EXPECT_THROW(TextoParaDataHora("lixo"), EConvertError);
}

}  // namespace
