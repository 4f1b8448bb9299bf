// The current time in a fiscal-document component's zone.
#include <gtest/gtest.h>

#include <string>

#include "foundation/dfe/component_time_zone.h"

using namespace orv;

namespace {

// Hands AgoraNoFusoDoComponente the test's own time-zone settings and UF, both of which each test
// can change.
class ComponenteFalso : public TOrvDFeFusoHorario {
 public:
  TTimeZoneConf conf;
  std::string uf = "SP";
  const TTimeZoneConf& TimeZoneConfDoComponente() const override { return conf; }
  std::string UFDoComponente() const override { return uf; }
};

class AgoraNoFusoTest : public ::testing::Test {
 protected:
  // AgoraNoFusoDoComponente copies the component's settings into the shared configuration, so each
  // test puts it back to system mode to keep the next test independent.
  void TearDown() override { TimeZoneConfCompartilhado().SetModoDeteccao(tzSistema); }
  ComponenteFalso componente;
};

// TDateTime counts days, so a minute is 1/1440; it also serves as the tolerance for clock movement
// between the two readings.
constexpr double kUmMinuto = 1.0 / (24 * 60);

}  // namespace

TEST_F(AgoraNoFusoTest, FusoDoSistemaEhAHoraLocal) {
  EXPECT_NEAR(AgoraNoFusoDoComponente(componente), Now(), kUmMinuto);
}

TEST_F(AgoraNoFusoTest, FusoManualDeslocaAPartirDoUTC) {
  componente.conf.SetModoDeteccao(tzManual);
  componente.conf.SetTimeZoneStr("-05:00");
  // For "-05:00" the expected time is the current time converted to UTC minus 300 minutes.
  const TDateTime esperado = DataHoraLocalParaUTC("", Now()) - 300 * kUmMinuto;
  EXPECT_NEAR(AgoraNoFusoDoComponente(componente), esperado, kUmMinuto);
  // The component's settings become the shared ones.
  EXPECT_EQ(TimeZoneConfCompartilhado().ModoDeteccao(), tzManual);
  EXPECT_EQ(TimeZoneConfCompartilhado().TimeZoneStr(), "-05:00");

  componente.conf.SetTimeZoneStr("+02:00");
  EXPECT_NEAR(AgoraNoFusoDoComponente(componente),
              DataHoraLocalParaUTC("", Now()) + 120 * kUmMinuto, kUmMinuto);
}

// In tzPCN mode the offset comes from the component's UF, here -240 minutes from UTC.
TEST_F(AgoraNoFusoTest, FusoPelaUFDoComponente) {
  componente.conf.SetModoDeteccao(tzPCN);
  componente.uf = "AM";  // -04:00, no daylight saving since 2019
  EXPECT_NEAR(AgoraNoFusoDoComponente(componente),
              DataHoraLocalParaUTC("", Now()) - 240 * kUmMinuto, kUmMinuto);
  EXPECT_EQ(TimeZoneConfCompartilhado().ModoDeteccao(), tzPCN);
}
