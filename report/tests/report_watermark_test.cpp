// Watermarks: behind everything on every page, placed when the page closes so
// that any handler of that page may still move or hide them. Overlays: placed
// as the page opens, so a footer that hides one hides it from the next page.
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

TEST(ReportOverlay, PainelAoLadoDasBandasAteUmManipuladorOcultar) {
  ComMarcaDagua t;
  // A stub 57 px wide down the left of the content; page 1's footer hides it
  // and takes the rows' room back for the next pages.
  TReportPanel& canhoto = t.r.AddOverlay("pnlCanhoto");
  canhoto.Width = 57;
  canhoto.Height = 900;
  auto& texto = canhoto.Add<TReportLabel>("rllCanhoto");
  texto.Caption = "RECEBEMOS";
  texto.Angle = 90;
  texto.Left = 20;
  t.linha.Margins.Left = ReportPixelsToMM(57);
  t.rodape.BeforePrint = [&](bool&) {
    canhoto.Visible = false;
    t.linha.Margins.Left = 0;
  };
  const TPreparedReport p = t.Preparar();
  const TPlacedItem* painel = p.Pages[0].Find("rllCanhoto");
  ASSERT_NE(painel, nullptr);
  EXPECT_DOUBLE_EQ(painel->Angle, 90);
  EXPECT_DOUBLE_EQ(painel->Box.Left, kMargem + 20);
  EXPECT_NEAR(p.Pages[0].Find("lLinha")->Box.Left, kMargem + 57, 1e-9);
  EXPECT_EQ(p.Pages[1].Find("rllCanhoto"), nullptr);
  EXPECT_NEAR(p.Pages[1].Find("lLinha")->Box.Left, kMargem, 1e-9);
  EXPECT_EQ(&texto, t.r.FindControl("rllCanhoto"));
}

}  // namespace
}  // namespace orv
