// Watermarks: behind everything on every page, placed when the page closes so
// that any handler of that page may still move or hide them.
#include <gtest/gtest.h>

#include "report/report.h"

namespace orv {
namespace {

constexpr double kMargem = MMToReportPixels(10);

// Two A4 pages: a page header with "fl. n/N", 60 rows of 20 px on a grey
// background, a footer; a 200 x 100 watermark at (100, 400) inside the margins.
struct ComMarcaDagua {
  TReport r;
  TReportBand& cab = r.AddBand(btPageHeader, "rlbCabecalho");
  TReportBand& linha = r.AddBand(btDetail, "rlbLinha");
  TReportBand& rodape = r.AddBand(btPageFooter, "rlbRodape");
  TReportImage& marca = r.AddWatermark("rliMarcaDagua1");

  ComMarcaDagua() {
    r.SetA4();
    r.OnDataRecord = [](int n, bool& eof) { eof = n > 60; };
    cab.Height = 40;
    auto& fl = cab.Add<TReportSystemInfo>("lFolha");
    fl.Info = itPageOfPages;
    fl.Caption = "fl. ";
    linha.Height = 20;
    linha.Transparent = false;
    linha.Color = 0xE5E5E5;
    linha.Add<TReportLabel>("lLinha").Caption = "linha";
    rodape.Height = 30;
    marca.Picture.LoadModules(2, 1, {1, 0});
    marca.Stretch = true;
    marca.Left = 100;
    marca.Top = 400;
    marca.Width = 200;
    marca.Height = 100;
  }

  TPreparedReport Preparar() {
    TPreparedReport p;
    EXPECT_TRUE(r.Prepare(p));
    EXPECT_EQ(p.Pages.size(), 2u) << p.Dump();
    return p;
  }
};

TEST(ReportWatermark, FicaAtrasDeTudoEmCadaPaginaSemDesfazerONumeroDaFolha) {
  ComMarcaDagua t;
  const TPreparedReport p = t.Preparar();
  for (size_t i = 0; i < p.Pages.size(); ++i) {
    SCOPED_TRACE("página " + std::to_string(i + 1));
    const TPreparedPage& pg = p.Pages[i];
    // First in the list, so even the grey rows paint over it.
    const TPlacedItem& primeiro = pg.Items.front();
    EXPECT_EQ(primeiro.Name, "rliMarcaDagua1");
    EXPECT_EQ(primeiro.Kind, pkImage);
    EXPECT_EQ(primeiro.Box, (TReportRect{kMargem + 100, kMargem + 400, 200, 100}));
    EXPECT_EQ(pg.FindAll("rliMarcaDagua1").size(), 1u);
    ASSERT_NE(pg.Find("lFolha"), nullptr);
    EXPECT_EQ(pg.Find("lFolha")->Text, "fl. " + std::to_string(i + 1) + "/2");
  }
}

TEST(ReportWatermark, ManipuladorDeBandaPosteriorMoveNaPropriaPagina) {
  ComMarcaDagua t;
  // As a layout does it: from page 2 the header moves it up and hides the
  // footer, whose handler places it on page 1 (after the header ran).
  t.cab.BeforePrint = [&](bool&) {
    if (t.r.PageNumber() < 2) return;
    t.rodape.Visible = false;
    t.marca.Top = 300;
  };
  t.rodape.BeforePrint = [&](bool&) { t.marca.Top = 500; };
  const TPreparedReport p = t.Preparar();
  EXPECT_DOUBLE_EQ(p.Pages[0].Find("rliMarcaDagua1")->Box.Top, kMargem + 500);
  EXPECT_DOUBLE_EQ(p.Pages[1].Find("rliMarcaDagua1")->Box.Top, kMargem + 300);
  EXPECT_EQ(p.Pages[1].Find("rlbRodape"), nullptr);
}

TEST(ReportWatermark, OcultaOuVaziaNaoSaiNaPagina) {
  ComMarcaDagua t;
  t.marca.BeforePrint = [&](bool& imprimir) { imprimir = t.r.PageNumber() != 2; };
  TPreparedReport p = t.Preparar();
  EXPECT_NE(p.Pages[0].Find("rliMarcaDagua1"), nullptr);
  EXPECT_EQ(p.Pages[1].Find("rliMarcaDagua1"), nullptr);

  t.marca.BeforePrint = nullptr;
  t.linha.BeforePrint = [&](bool&) { t.marca.Visible = t.r.PageNumber() == 2; };
  p = t.Preparar();
  EXPECT_EQ(p.Pages[0].Find("rliMarcaDagua1"), nullptr);
  EXPECT_NE(p.Pages[1].Find("rliMarcaDagua1"), nullptr);

  t.linha.BeforePrint = nullptr;
  t.marca.Picture.Clear();
  p = t.Preparar();
  EXPECT_EQ(p.Pages[0].Find("rliMarcaDagua1"), nullptr);
  EXPECT_EQ(&t.marca, t.r.FindControl("rliMarcaDagua1"));
}

}  // namespace
}  // namespace orv
