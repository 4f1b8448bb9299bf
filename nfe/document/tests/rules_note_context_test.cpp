// The rules' context of a note of the list: the settings as set, the clock
// in the settings' zone.
#include <gtest/gtest.h>

#include "foundation/util/time_zone.h"
#include "nfe/document/notes/notes_owner.h"
#include "nfe/document/rules/note_rules_context.h"

namespace orv::teste {
namespace {

// One minute expressed as a fraction of a day, the unit that Now() and Agora() use. For example,
// 300 * kUmMinuto is five hours.
constexpr double kUmMinuto = 1.0 / (24 * 60);

class ContextoDasNotasTest : public ::testing::Test {
 protected:
  // Puts the shared time-zone configuration back to system detection, so a manual or tzPCN mode
  // set by a test does not carry into later tests.
  void TearDown() override { TimeZoneConfCompartilhado().SetModoDeteccao(tzSistema); }
  TConfiguracoesNotas conf;
};

TEST_F(ContextoDasNotasTest, LeAsConfiguracoesDoDono) {
  conf.WebServices.UFCodigo = 31;
  conf.WebServices.Ambiente = taProducao;
  conf.Geral.FormaEmissao = teSVCAN;
  const TContextoRegrasNegocio c = ContextoRegrasDasNotas(conf, true);
  EXPECT_EQ(c.UFCodigo, 31);
  EXPECT_EQ(c.Ambiente, taProducao);
  EXPECT_EQ(c.FormaEmissao, teSVCAN);
  EXPECT_TRUE(c.ChaveConfere);
  EXPECT_FALSE(ContextoRegrasDasNotas(conf, false).ChaveConfere);
}

TEST_F(ContextoDasNotasTest, RelogioNoFusoConfigurado) {
  // With a manual offset of -05:00, Agora() must equal UTC now minus 300 minutes. The one-minute
  // tolerance covers the gap between the two clock reads.
  conf.WebServices.TimeZoneConf.SetModoDeteccao(tzManual);
  conf.WebServices.TimeZoneConf.SetTimeZoneStr("-05:00");
  EXPECT_NEAR(ContextoRegrasDasNotas(conf, true).Agora(),
              DataHoraLocalParaUTC("", Now()) - 300 * kUmMinuto, kUmMinuto);
}

TEST_F(ContextoDasNotasTest, RelogioNoFusoDaUFAutorizadora) {
  // In tzPCN mode the offset comes from the authorizing UF code rather than from a configured
  // string, here 240 minutes behind UTC.
  conf.WebServices.TimeZoneConf.SetModoDeteccao(tzPCN);
  conf.WebServices.UFCodigo = 13;  // AM: -04:00, no daylight saving since 2019
  EXPECT_NEAR(ContextoRegrasDasNotas(conf, true).Agora(),
              DataHoraLocalParaUTC("", Now()) - 240 * kUmMinuto, kUmMinuto);
}

}  // namespace
}  // namespace orv::teste
