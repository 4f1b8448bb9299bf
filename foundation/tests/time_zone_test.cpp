/*
 * Tests the time-zone helpers: the offset of each state (UF) with its summer-time seasons, the
 * season boundaries and Easter, ISO date formatting, the shared TTimeZoneConf and its three
 * detection modes, offset validation and parsing, and local-to-UTC conversion. Results that depend
 * on the system offset run under FusoFixo, which sets the TZ variable, calls tzset and puts the
 * old value back on destruction. TimeZoneTest copies the shared configuration in SetUp and
 * restores it in TearDown, since its tests change process-wide state. DH is a short form of
 * EncodeDateTime whose time parts default to zero.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "foundation/base/exceptions.h"
#include "foundation/util/time_zone.h"

using namespace orv;
using ::testing::StrEq;
using ::testing::ThrowsMessage;

namespace {

// Hour, minute, second and millisecond default to zero, so DH(y, m, d) is midnight of that day.
TDateTime DH(uint16_t a, uint16_t m, uint16_t d, uint16_t h = 0, uint16_t n = 0,
             uint16_t s = 0, uint16_t ms = 0) {
  return EncodeDateTime(a, m, d, h, n, s, ms);
}

// Runs a test under a fixed TZ and puts the previous one back.
class FusoFixo {
 public:
  // tinha_ keeps "unset" apart from "set to empty" so the destructor can unset TZ rather than
  // leave an empty value; tzset makes the C library reread TZ at once.
  explicit FusoFixo(const char* tz) {
    const char* atual = std::getenv("TZ");
    tinha_ = atual != nullptr;
    if (tinha_) anterior_ = atual;
    setenv("TZ", tz, 1);
    tzset();
  }
  // Restores the earlier TZ, or unsets it when there was none, and calls tzset again so later
  // calls see the restored zone.
  ~FusoFixo() {
    if (tinha_)
      setenv("TZ", anterior_.c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }

 private:
  bool tinha_ = false;
  std::string anterior_;
};

// Keeps the shared instance as each test found it.
class TimeZoneTest : public ::testing::Test {
 protected:
  // Assign copies mode and string without validating them, so putting back any saved state in
  // TearDown cannot throw.
  void SetUp() override { salvo_.Assign(&TimeZoneConfCompartilhado()); }
  void TearDown() override { TimeZoneConfCompartilhado().Assign(&salvo_); }
  TTimeZoneConf salvo_;
};

struct CasoUTCUF {
  const char* nome;
  const char* uf;
  TDateTime quando;
  const char* fuso;
};

// A state's offset moves one hour east only inside a season, and only for the states that observed
// it. The start Sunday counts from its first instant, and the end date's first instant is still
// summer time but one second later is not. Lowercase "sp" and the unknown "XX" get -03:00 in
// January 2016, while an empty UF gets -02:00.
const CasoUTCUF kCasosUTCUF[] = {
    // Season 2017/2018: 15 Oct 2017 to 18 Feb 2018 (the third Sunday; carnival was 11 Feb).
    {"SP_AntesDoInicio2017", "SP", DH(2017, 10, 14, 23, 59, 59), "-03:00"},
    {"SP_InicioDe2017", "SP", DH(2017, 10, 15), "-02:00"},
    {"SP_Dezembro2017", "SP", DH(2017, 12, 1), "-02:00"},
    {"SP_UltimoDia2018PrimeiroInstante", "SP", DH(2018, 2, 18), "-02:00"},
    {"SP_UltimoDia2018DepoisDoInicio", "SP", DH(2018, 2, 18, 0, 0, 1), "-03:00"},
    // Season 2018/2019: first Sunday of November 2018 to 17 Feb 2019.
    {"SP_Outubro2018", "SP", DH(2018, 10, 30), "-03:00"},
    {"SP_Novembro2018Sabado", "SP", DH(2018, 11, 3, 23, 59), "-03:00"},
    {"SP_PrimeiroDomingoNovembro2018", "SP", DH(2018, 11, 4), "-02:00"},
    {"SP_Fevereiro2019VesperaDoFim", "SP", DH(2019, 2, 16), "-02:00"},
    {"SP_FimDe2019MeioDia", "SP", DH(2019, 2, 17, 12), "-03:00"},
    // No season from 2019/2020 on.
    {"SP_Dezembro2019", "SP", DH(2019, 12, 1), "-03:00"},
    {"SP_Janeiro2020", "SP", DH(2020, 1, 15), "-03:00"},
    {"SP_Janeiro2024", "SP", DH(2024, 1, 15), "-03:00"},
    // 2012: the third Sunday (19 Feb) was carnival Sunday, so the season ran a week longer.
    {"SP_Carnaval2012", "SP", DH(2012, 2, 20), "-02:00"},
    {"SP_FimAdiado2012", "SP", DH(2012, 2, 26), "-02:00"},
    {"SP_DepoisDoFimAdiado2012", "SP", DH(2012, 2, 27), "-03:00"},
    {"MT_Janeiro2016", "MT", DH(2016, 1, 10), "-03:00"},
    {"MT_Julho2016", "MT", DH(2016, 7, 10), "-04:00"},
    {"MS_Janeiro2016", "MS", DH(2016, 1, 10), "-03:00"},
    {"AM_Janeiro2016", "AM", DH(2016, 1, 10), "-04:00"},
    {"RR_Janeiro2016", "RR", DH(2016, 1, 10), "-04:00"},
    {"AC_Janeiro2016", "AC", DH(2016, 1, 10), "-05:00"},
    {"AC_Julho2024", "AC", DH(2024, 7, 10), "-05:00"},
    {"BA_Janeiro2016", "BA", DH(2016, 1, 10), "-03:00"},
    {"PE_Janeiro2016", "PE", DH(2016, 1, 10), "-03:00"},
    {"RS_Janeiro2016", "RS", DH(2016, 1, 10), "-02:00"},
    {"Minusculas_Janeiro2016", "sp", DH(2016, 1, 10), "-03:00"},
    {"Codigo91_Janeiro2016", "91", DH(2016, 1, 10), "-02:00"},
    {"Codigo90_Julho2016", "90", DH(2016, 7, 10), "-03:00"},
    {"Vazio_Janeiro2016", "", DH(2016, 1, 10), "-02:00"},
    {"Desconhecida", "XX", DH(2016, 1, 10), "-03:00"},
};

class GetUTCUFTest : public ::testing::TestWithParam<CasoUTCUF> {};

TEST_P(GetUTCUFTest, DaOFusoDoEstado) {
  // GetUTCUF takes the UF text and the instant and returns the offset as a ±HH:MM string.
  EXPECT_EQ(GetUTCUF(GetParam().uf, GetParam().quando), GetParam().fuso);
}

INSTANTIATE_TEST_SUITE_P(Casos, GetUTCUFTest, ::testing::ValuesIn(kCasosUTCUF),
                         [](const auto& i) { return std::string(i.param.nome); });

// InicioHorarioVerao is keyed by the year a season starts and FimHorarioVerao by the year it ends;
// each returns 0 when that year has no such boundary.
TEST(HorarioVerao, LimitesDasTemporadas) {
  EXPECT_EQ(InicioHorarioVerao(2017), DH(2017, 10, 15));
  EXPECT_EQ(InicioHorarioVerao(2018), DH(2018, 11, 4));
  EXPECT_EQ(InicioHorarioVerao(2019), 0);
  EXPECT_EQ(FimHorarioVerao(2019), DH(2019, 2, 17));
  EXPECT_EQ(FimHorarioVerao(2012), DH(2012, 2, 26));
  EXPECT_EQ(FimHorarioVerao(2020), 0);
}

// The years cover Easter in both March and April.
TEST(HorarioVerao, DomingoDePascoa) {
  EXPECT_EQ(DomingoDePascoa(2012), DH(2012, 4, 8));
  EXPECT_EQ(DomingoDePascoa(2019), DH(2019, 4, 21));
  EXPECT_EQ(DomingoDePascoa(2024), DH(2024, 3, 31));
  EXPECT_EQ(DomingoDePascoa(2008), DH(2008, 3, 23));
}

// True only for a state that observed summer time and a date inside a season; BA, an empty UF and
// a July date are all false.
TEST(HorarioVerao, SoOsEstadosQueAdotavam) {
  EXPECT_TRUE(DataEmHorarioVeraoUF("DF", DH(2016, 1, 10)));
  EXPECT_FALSE(DataEmHorarioVeraoUF("BA", DH(2016, 1, 10)));
  EXPECT_FALSE(DataEmHorarioVeraoUF("", DH(2016, 1, 10)));
  EXPECT_FALSE(DataEmHorarioVeraoUF("DF", DH(2016, 7, 10)));
}

// Milliseconds are dropped and the year is padded to four digits; DateTimeTodhUTC appends its
// suffix as given.
TEST(DateTimeTodh, FormaSemFuso) {
  EXPECT_EQ(DateTimeTodh(DH(2024, 3, 5, 14, 7, 9, 789)), "2024-03-05T14:07:09");
  EXPECT_EQ(DateTimeTodhUTC(DH(2024, 3, 5, 4, 0, 0), "Z"), "2024-03-05T04:00:00Z");
  EXPECT_EQ(DateTimeTodh(DH(987, 1, 2)), "0987-01-02T00:00:00");
}

// tzPCN takes the state's offset from a UF string or a numeric code, and code 35 matches SP; March
// 2024 has no season, so SP is -03:00. tzManual writes the stored string whatever the state.
// tzSistema follows TZ, so Manaus gives -04:00 even for SP.
TEST_F(TimeZoneTest, DateTimeWithTimeZonePorModo) {
  const TDateTime quando = DH(2024, 3, 5, 14, 7, 9, 789);
  TimeZoneConfCompartilhado().SetModoDeteccao(tzPCN);
  EXPECT_EQ(DateTimeWithTimeZone(quando, "SP"), "2024-03-05T14:07:09-03:00");
  EXPECT_EQ(DateTimeWithTimeZone(quando, "AM"), "2024-03-05T14:07:09-04:00");
  EXPECT_EQ(DateTimeWithTimeZone(quando, 35), "2024-03-05T14:07:09-03:00");
  EXPECT_EQ(DateTimeWithTimeZone(quando, 12), "2024-03-05T14:07:09-05:00");
  TimeZoneConfCompartilhado().SetModoDeteccao(tzManual);
  TimeZoneConfCompartilhado().SetTimeZoneStr("+01:00");
  EXPECT_EQ(DateTimeWithTimeZone(quando, "SP"), "2024-03-05T14:07:09+01:00");
  FusoFixo fuso("America/Manaus");
  TimeZoneConfCompartilhado().SetModoDeteccao(tzSistema);
  EXPECT_EQ(DateTimeWithTimeZone(quando, "SP"), "2024-03-05T14:07:09-04:00");
}

// GetUTCSistema formats the current system offset as ±HH:MM, half-hour zones included; each block
// ends its FusoFixo before the next one starts.
TEST(GetUTCSistema, SegueOTZ) {
  {
    FusoFixo fuso("America/Sao_Paulo");
    EXPECT_EQ(GetUTCSistema(), "-03:00");
  }
  {
    FusoFixo fuso("UTC");
    EXPECT_EQ(GetUTCSistema(), "+00:00");
  }
  {
    FusoFixo fuso("Asia/Kolkata");
    EXPECT_EQ(GetUTCSistema(), "+05:30");
  }
  {
    FusoFixo fuso("America/St_Johns");  // -03:30, or -02:30 in its summer
    const std::string f = GetUTCSistema();
    // Either answer is accepted because the offset depends on the date the test runs.
    EXPECT_TRUE(f == "-03:30" || f == "-02:30") << f;
  }
}

TEST(DataHoraDoCodigoUF, DevolveAMesmaDataHora) {
  // The date and time come back unchanged for this code.
  EXPECT_EQ(DataHoraDoCodigoUF(13, DH(2024, 3, 5, 10)), DH(2024, 3, 5, 10));
}

struct CasoFuso {
  const char* nome;
  const char* valor;
  const char* mensagem;  // empty: stored as given
};

// Valid offsets run from -11:59 to +14:00, so hour -11 takes any minute but -12:00 is refused.
// Each bad case breaks one rule and expects that rule's message; a hour or minute that is not a
// number is reported with the range message.
const CasoFuso kCasosFuso[] = {
    {"Valido", "-03:00", ""},
    {"MaximoLeste", "+14:00", ""},
    {"MaximoOeste", "-11:59", ""},
    {"TamanhoCurto", "-3:00", "Tamanho de TimeZone deve ser 6. Ex: -03:00"},
    {"TamanhoLongo", "-03:000", "Tamanho de TimeZone deve ser 6. Ex: -03:00"},
    {"SemSinal", "003:00", "Primeiro caractere deve ser \"+,-\". Ex: -03:00"},
    {"SemDoisPontos", "-03-00", "Quarto caractere deve ser \":\". Ex: -03:00"},
    {"HoraAbaixo", "-12:00", "Hora deve estar entre -11 a +14. Ex: -03:00"},
    {"HoraAcima", "+15:00", "Hora deve estar entre -11 a +14. Ex: -03:00"},
    {"HoraNaoNumerica", "-0a:00", "Hora deve estar entre -11 a +14. Ex: -03:00"},
    {"MinutoAcima", "-03:60", "Minuto deve estar entre 0 a 59. Ex: -03:00"},
    {"MinutoNaoNumerico", "-03:x0", "Minuto deve estar entre 0 a 59. Ex: -03:00"},
};

class TimeZoneStrTest : public ::testing::TestWithParam<CasoFuso> {};

// The configuration is first set to +01:00 so a rejected value can be seen to leave the stored
// string unchanged; any orv::Exception with the exact message passes.
TEST_P(TimeZoneStrTest, ValidaEmModoManual) {
  TTimeZoneConf conf;
  conf.SetModoDeteccao(tzManual);
  conf.SetTimeZoneStr("+01:00");
  const CasoFuso& c = GetParam();
  if (*c.mensagem == '\0') {
    conf.SetTimeZoneStr(c.valor);
    EXPECT_EQ(conf.TimeZoneStr(), c.valor);
  } else {
    EXPECT_THAT([&] { conf.SetTimeZoneStr(c.valor); },
                ThrowsMessage<orv::Exception>(StrEq(c.mensagem)));
    EXPECT_EQ(conf.TimeZoneStr(), "+01:00");
  }
}

INSTANTIATE_TEST_SUITE_P(Casos, TimeZoneStrTest, ::testing::ValuesIn(kCasosFuso),
                         [](const auto& i) { return std::string(i.param.nome); });

// A new configuration is in tzSistema mode with an empty string, and SetTimeZoneStr is ignored
// outside tzManual. Switching to tzManual fills the string from the system offset. A blank string
// refills it from the system instead of keeping +02:00, and switching to tzPCN clears it.
TEST(TTimeZoneConf, ModosESistema) {
  FusoFixo fuso("America/Sao_Paulo");
  TTimeZoneConf conf;
  EXPECT_EQ(conf.ModoDeteccao(), tzSistema);
  EXPECT_EQ(conf.TimeZoneStr(), "");
  conf.SetTimeZoneStr("-03:00");
  EXPECT_EQ(conf.TimeZoneStr(), "");  // ignored outside tzManual
  conf.SetModoDeteccao(tzManual);
  EXPECT_EQ(conf.TimeZoneStr(), "-03:00");  // filled from the system
  conf.SetTimeZoneStr("+02:00");
  conf.SetTimeZoneStr("   ");
  EXPECT_EQ(conf.TimeZoneStr(), "-03:00");
  conf.SetModoDeteccao(tzPCN);
  EXPECT_EQ(conf.TimeZoneStr(), "");
}

// Assign copies mode and string as they are, and a null source leaves the target unchanged.
TEST(TTimeZoneConf, AssignCopiaSemValidar) {
  TTimeZoneConf origem;
  origem.SetModoDeteccao(tzManual);
  origem.SetTimeZoneStr("-05:00");
  TTimeZoneConf destino;
  destino.Assign(&origem);
  EXPECT_EQ(destino.ModoDeteccao(), tzManual);
  EXPECT_EQ(destino.TimeZoneStr(), "-05:00");
  destino.Assign(nullptr);
  EXPECT_EQ(destino.TimeZoneStr(), "-05:00");
}

// TextoEhFusoHorario checks only the shape: Z in either case, or a sign, two digits, a colon and
// two digits. TerminaComFusoHorario applies that check to the end of a timestamp.
TEST(FusoHorarioTexto, Reconhecimento) {
  EXPECT_TRUE(TextoEhFusoHorario("Z"));
  EXPECT_TRUE(TextoEhFusoHorario("z"));
  EXPECT_TRUE(TextoEhFusoHorario("-03:00"));
  EXPECT_TRUE(TextoEhFusoHorario("+99:99"));  // shape only
  EXPECT_FALSE(TextoEhFusoHorario("-0300"));
  EXPECT_FALSE(TextoEhFusoHorario("03:00"));
  EXPECT_FALSE(TextoEhFusoHorario(""));
  EXPECT_TRUE(TerminaComFusoHorario("2024-01-01T10:00:00Z"));
  EXPECT_TRUE(TerminaComFusoHorario("2024-01-01T10:00:00-03:00"));
  EXPECT_FALSE(TerminaComFusoHorario("2024-01-01T10:00:00"));
  EXPECT_FALSE(TerminaComFusoHorario(""));
}

// The result is the number of minutes to add to reach UTC, so it has the opposite sign of the
// offset: +02:00 gives -120 and -03:30 gives 210. A timestamp with no offset gives -1.
TEST(FusoHorarioTexto, MinutosDoFusoHorario) {
  EXPECT_EQ(MinutosDoFusoHorario("2024-01-01T10:00:00Z"), 0);
  EXPECT_EQ(MinutosDoFusoHorario("2024-01-01T10:00:00+02:00"), -120);
  EXPECT_EQ(MinutosDoFusoHorario("2024-01-01T10:00:00-03:30"), 210);
  EXPECT_EQ(MinutosDoFusoHorario("2024-01-01T10:00:00"), -1);
}

// The offset is subtracted from local time: 22:30 at -03:00 becomes 01:30 on the next day. A
// malformed or out-of-range offset gives 0. An empty offset uses TZ, so 10:00 in Manaus (-04:00)
// becomes 14:00. EXPECT_DOUBLE_EQ compares within floating-point tolerance.
TEST(DataHoraLocalParaUTC, MoveParaUTC) {
  EXPECT_DOUBLE_EQ(DataHoraLocalParaUTC("-03:00", DH(2024, 1, 1, 22, 30)), DH(2024, 1, 2, 1, 30));
  EXPECT_DOUBLE_EQ(DataHoraLocalParaUTC("+05:30", DH(2024, 1, 1, 2)), DH(2023, 12, 31, 20, 30));
  EXPECT_EQ(DataHoraLocalParaUTC("-3:00", DH(2024, 1, 1, 22, 30)), 0);
  EXPECT_EQ(DataHoraLocalParaUTC("-12:00", DH(2024, 1, 1, 22, 30)), 0);
  FusoFixo fuso("America/Manaus");
  EXPECT_DOUBLE_EQ(DataHoraLocalParaUTC("", DH(2024, 1, 1, 10)), DH(2024, 1, 1, 14));
}

}  // namespace
