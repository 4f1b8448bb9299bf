// Handlers that change a band's controls while the report is prepared: labels
// created at run time, and controls brought to the front.
#include <gtest/gtest.h>

#include <map>

#include "report/report.h"
#include "report/report_text.h"
#include "report/tests/report_test_util.h"

namespace orv {
namespace {

using report_test::Rolo;

std::vector<std::string> Nomes(const TPreparedPage& pg) {
  std::vector<std::string> out;
  for (const TPlacedItem& it : pg.Items) out.push_back(it.Name);
  return out;
}

TEST(ReportHandlers, ControlesCriadosDuranteAPreparacaoImprimemComoOsProjetados) {
  Rolo t;
  auto& transp = t.r.AddBand(btDetail, "rlbTransp");
  transp.Height = 20;
  auto& modelo = transp.Add<TReportLabel>("rllTransQTDE");
  modelo.Top = 4;
  modelo.Height = 14;
  modelo.Tag = 703;
  modelo.Font = TReportFont::Px("Arial", 9, true);
  modelo.Caption = "1";
  auto& painel = transp.Add<TReportPanel>("pnlVolumes");
  painel.Left = 100;
  painel.Width = 100;
  painel.Height = 14;
  auto& depois = t.r.AddBand(btDetail, "rlbDepois");
  depois.Add<TReportLabel>("lDepois").Caption = "depois";

  // Before anything: one label per further volume, copied from the template
  // and stacked under it.
  t.r.BeforePrint = [&](bool&) {
    for (int i = 1; i <= 2; ++i) {
      auto& l = transp.Add<TReportLabel>(modelo.Name + std::to_string(i));
      l.Tag = modelo.Tag;
      l.Font = modelo.Font;
      l.Left = modelo.Left;
      l.Height = modelo.Height;
      l.Top = modelo.Top + i * modelo.Height;
      l.Caption = std::to_string(i + 1);
    }
  };
  // The band's own handler adds one whose handler fills it.
  int rodouNovo = 0;
  transp.BeforePrint = [&](bool&) {
    auto& l = transp.Add<TReportLabel>("lDaBanda");
    l.Left = 50;
    l.BeforePrint = [&, ptr = &l](bool&) {
      ++rodouNovo;
      ptr->Caption = "da banda";
    };
  };
  // A control's handler adds one to its panel.
  painel.BeforePrint = [&](bool&) { painel.Add<TReportLabel>("lDoPainel").Caption = "do painel"; };

  const TPreparedReport p = t.Preparar();
  const TPreparedPage& pg = p.Pages.at(0);
  for (const auto& [nome, texto, topo] : {std::tuple{"rllTransQTDE1", "2", 18.0},
                                          {"rllTransQTDE2", "3", 32.0},
                                          {"lDaBanda", "da banda", 0.0},
                                          {"lDoPainel", "do painel", 0.0}}) {
    SCOPED_TRACE(nome);
    const TPlacedItem* it = pg.Find(nome);
    ASSERT_NE(it, nullptr) << p.Dump();
    EXPECT_EQ(it->Text, texto);
    EXPECT_DOUBLE_EQ(it->Box.Top, topo);
    EXPECT_GT(it->Box.Width, 0);
  }
  EXPECT_TRUE(pg.Find("rllTransQTDE2")->Font.Bold);
  EXPECT_EQ(rodouNovo, 1);
  // The band grew to hold the last volume, pushing the next band down.
  EXPECT_DOUBLE_EQ(pg.Find("lDepois")->Box.Top, 32 + LineHeight(*modelo.Font));
}

TEST(ReportHandlers, TrazerParaAFrenteMudaSoAOrdemDeDesenho) {
  Rolo t;
  auto& b = t.r.AddBand(btDetail, "b");
  std::map<std::string, int> rodou;
  auto rotulo = [&](const char* nome) -> TReportLabel& {
    auto& l = b.Add<TReportLabel>(nome);
    l.Align = alTop;
    l.Caption = nome;
    l.BeforePrint = [&rodou, nome](bool&) { ++rodou[nome]; };
    return l;
  };
  auto& a = rotulo("a");
  auto& bb = rotulo("b");
  rotulo("c");
  b.BeforePrint = [&](bool&) { a.BringToFront(); };
  // Moving itself while the handlers run must not skip or repeat a sibling.
  bb.BeforePrint = [&](bool&) {
    ++rodou["b"];
    bb.BringToFront();
  };

  const TPreparedReport p = t.Preparar();
  const TPreparedPage& pg = p.Pages.at(0);
  EXPECT_EQ(Nomes(pg), (std::vector<std::string>{"c", "a", "b"}));
  const double h = pg.Find("a")->Box.Height;
  EXPECT_DOUBLE_EQ(pg.Find("a")->Box.Top, 0);
  EXPECT_DOUBLE_EQ(pg.Find("b")->Box.Top, h);
  EXPECT_DOUBLE_EQ(pg.Find("c")->Box.Top, 2 * h);
  EXPECT_EQ(rodou, (std::map<std::string, int>{{"a", 1}, {"b", 1}, {"c", 1}}));
}

}  // namespace
}  // namespace orv
