// Layout of bands and controls: growth, alignment, handlers, images, borders.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "report/report.h"
#include "report/report_error.h"
#include "report/report_text.h"
#include "report/tests/report_test_util.h"

namespace orv {
namespace {

using report_test::Rolo;

// Equal within a thousandth of a pixel.
::testing::AssertionResult Perto(const TReportRect& a, const TReportRect& b) {
  // Takes the largest of the four absolute differences, so one coordinate off by a thousandth or
  // more fails the whole rectangle.
  const double d = std::max({std::abs(a.Left - b.Left), std::abs(a.Top - b.Top),
                             std::abs(a.Width - b.Width), std::abs(a.Height - b.Height)});
  if (d < 1e-3) return ::testing::AssertionSuccess();
  char buf[200];
  // Eight values at three decimals fit in the 200-byte buffer; snprintf would cut a longer message
  // rather than overrun it.
  std::snprintf(buf, sizeof buf, "(%.3f,%.3f %.3fx%.3f) != (%.3f,%.3f %.3fx%.3f)", a.Left, a.Top,
                a.Width, a.Height, b.Left, b.Top, b.Width, b.Height);
  return ::testing::AssertionFailure() << buf;
}

// Searches page 0 only and returns the first match. On a miss it throws with the whole dump so the
// failure shows the layout. The reference points into p, so p must outlive it.
const TPlacedItem& Item(const TPreparedReport& p, const std::string& nome) {
  const TPlacedItem* it = p.Pages.at(0).Find(nome);
  if (!it) throw std::runtime_error("sem item " + nome + "\n" + p.Dump());
  return *it;
}

// The memo's 120 characters at 50 a line wrap into lines of 50, 50 and 20, so it is placed as
// three items. Band b1, designed at 10 px, grows to 3 line heights, and b2 starts there. The page
// height shows that b2, designed at 5 px, ends one line of the report font tall.
TEST(ReportLayout, MemoQueCresceAumentaABandaEEmpurraAProxima) {
  Rolo t;
  auto& b1 = t.r.AddBand(btDetail, "b1");
  b1.Height = 10;
  auto& memo = b1.Add<TReportMemo>("memo");
  memo.Align = alTop;
  memo.Font = TReportFont::Px("Courier New", 10);
  memo.Lines.Add(std::string(120, 'x'));  // 50 characters of 6 px a line
  auto& b2 = t.r.AddBand(btDetail, "b2");
  b2.Height = 5;
  b2.Add<TReportLabel>("depois").Caption = "depois";

  const TPreparedReport p = t.Preparar();
  const double lh = LineHeight(*memo.Font);
  EXPECT_EQ(p.Pages[0].FindAll("memo").size(), 3u);
  EXPECT_NEAR(Item(p, "depois").Box.Top, 3 * lh, 1e-6);
  EXPECT_NEAR(p.Pages[0].HeightMM, ReportPixelsToMM(3 * lh + LineHeight(t.r.Font)), 1e-6);
}

struct CasoAlinhamento {
  const char* nome;
  TReportAlignment alinhamento;
  // With a 200 px box and a text w px wide, the expected X is 20 + esquerda x (200 - w). For
  // centre that is 20 + 0.5 x (200 - w).
  double esquerda;  // expected text start, as a fraction of the free room
};
const CasoAlinhamento kAlinhamentos[] = {
    {"Esquerda", taLeftJustify, 0.0},
    {"Direita", taRightJustify, 1.0},
    {"Centro", taCenter, 0.5},
};
class AlinhamentoTest : public ::testing::TestWithParam<CasoAlinhamento> {};
// With tlBottom, the single line sits on the bottom of the 30 px box. Its baseline is 30 minus one
// line height plus the ascent.
TEST_P(AlinhamentoTest, TextoFicaOndeFoiMedido) {
  Rolo t;
  auto& b = t.r.AddBand(btDetail, "b");
  auto& l = b.Add<TReportLabel>("l");
  l.AutoSize = false;
  l.Left = 20;
  l.Width = 200;
  l.Height = 30;
  l.Layout = tlBottom;
  l.Caption = "Vl Total";
  l.Alignment = GetParam().alinhamento;
  const TPreparedReport p = t.Preparar();
  const TPlacedItem& it = Item(p, "l");
  const double w = TextWidth(t.r.Font, "Vl Total");
  EXPECT_NEAR(it.X, 20 + GetParam().esquerda * (200 - w), 1e-6);
  EXPECT_NEAR(it.Baseline, 30 - LineHeight(t.r.Font) + TextAscent(t.r.Font), 1e-6);
}
// The name generator appends each case's nome, giving test names such as
// Casos/AlinhamentoTest.TextoFicaOndeFoiMedido/Direita.
INSTANTIATE_TEST_SUITE_P(Casos, AlinhamentoTest, ::testing::ValuesIn(kAlinhamentos),
                         [](const auto& i) { return std::string(i.param.nome); });

// AutoSize is left as it is, so the box takes the caption's width. Right justification keeps the
// designed right edge at 100 + 44 = 144, and the text ends on it.
TEST(ReportLayout, RotuloAutoAjustadoADireitaMantemABordaDireita) {
  Rolo t;
  auto& l = t.r.AddBand(btDetail, "b").Add<TReportLabel>("l");
  l.Left = 100;
  l.Width = 44;
  l.Alignment = taRightJustify;
  l.Caption = "1.234,56";
  const TPreparedReport p = t.Preparar();
  const TPlacedItem& it = Item(p, "l");
  EXPECT_NEAR(it.Box.Right(), 144, 1e-6);
  EXPECT_NEAR(it.X + TextWidth(t.r.Font, "1.234,56"), 144, 1e-6);
}

// Controls are inset by the band's 2 mm side margins. The top panel takes the full width and 20
// px. Left and right panels share the remaining 80 px of height. The client panel fills what the
// two sides leave, even though it was added before the right one.
TEST(ReportLayout, PaineisAlinhadosNoTopoEsquerdaDireitaECliente) {
  Rolo t;
  auto& b = t.r.AddBand(btDetail, "b");
  b.Height = 100;
  b.Margins = {2, 0, 2, 0};
  auto painel = [&](const char* nome, TReportAlign a, double w, double h) -> TReportPanel& {
    auto& p = b.Add<TReportPanel>(nome);
    p.Align = a;
    p.Width = w;
    p.Height = h;
    p.Transparent = false;
    p.Color = clSilver;
    return p;
  };
  painel("topo", alTop, 0, 20);
  painel("esq", alLeft, 50, 0);
  painel("cli", alClient, 0, 0);
  painel("dir", alRight, 30, 0);
  const TPreparedReport p = t.Preparar();
  // 80 mm is 302.36 px and 2 mm is 7.56 px, so largura is 287.24 px and the client panel is 287.24
  // - 50 - 30 wide.
  const double m = MMToReportPixels(2), largura = MMToReportPixels(80) - 2 * m;
  EXPECT_TRUE(Perto(Item(p, "topo").Box, (TReportRect{m, 0, largura, 20})));
  EXPECT_TRUE(Perto(Item(p, "esq").Box, (TReportRect{m, 20, 50, 80})));
  EXPECT_TRUE(Perto(Item(p, "dir").Box, (TReportRect{m + largura - 30, 20, 30, 80})));
  EXPECT_TRUE(Perto(Item(p, "cli").Box, (TReportRect{m + 50, 20, largura - 80, 80})));
}

// Runs once suppressing and once printing. The handler also sets the height to 24 px, and b2's top
// shows it took effect before measuring. When suppressed, b1 takes no room at all and b2 starts at
// 0.
TEST(ReportLayout, ManipuladorSuprimeOuRedimensionaABandaAntesDaMedida) {
  for (const bool suprimir : {true, false}) {
    Rolo t;
    auto& b1 = t.r.AddBand(btDetail, "b1");
    b1.Height = 12;
    b1.Add<TReportLabel>("l1").Caption = "desconto";
    b1.BeforePrint = [&](bool& imprimir) {
      imprimir = !suprimir;
      b1.Height = 24;
    };
    t.r.AddBand(btDetail, "b2").Add<TReportLabel>("l2").Caption = "x";
    const TPreparedReport p = t.Preparar();
    EXPECT_EQ(p.Pages[0].Find("l1") == nullptr, suprimir);
    EXPECT_DOUBLE_EQ(Item(p, "l2").Box.Top, suprimir ? 0 : 24);
  }
}

// The suppressed m2 leaves no item and adds no height, so the auto-sized band is one memo line
// tall and fim starts there.
TEST(ReportLayout, ControleSuprimidoNaoOcupaLugarNaBandaAutoAjustada) {
  Rolo t;
  auto& b = t.r.AddBand(btDetail, "b");
  b.AutoSize = true;
  auto& m1 = b.Add<TReportMemo>("m1");
  m1.Align = alTop;
  m1.Lines.Add("primeira");
  auto& m2 = b.Add<TReportMemo>("m2");
  m2.Align = alTop;
  m2.Lines.Add("segunda");
  m2.BeforePrint = [](bool& imprimir) { imprimir = false; };
  t.r.AddBand(btDetail, "fim").Add<TReportLabel>("fim").Caption = "fim";
  const TPreparedReport p = t.Preparar();
  EXPECT_EQ(p.Pages[0].Find("m2"), nullptr);
  EXPECT_NEAR(Item(p, "fim").Box.Top, LineHeight(t.r.Font), 1e-6);
}

// Three cases with an empty top-aligned memo. AutoExpand alone keeps a designed 50 px. AutoSize
// makes the band one 13 px Arial line tall. With neither, the band stays at exactly 5 px even
// though the memo line is taller.
TEST(ReportLayout, AlturaDaBandaProjetadaAutoExpandidaOuExata) {
  struct Caso {
    bool autoSize, autoExpand;
    double altura;
  };
  const double lh = LineHeight(TReportFont::Px("Arial", 13));
  for (const Caso c : {Caso{false, true, 50}, Caso{true, true, lh}, Caso{false, false, 5}}) {
    Rolo t;
    auto& b = t.r.AddBand(btDetail, "b");
    // Only the AutoExpand-only case is designed at 50 px, so keeping a taller design shows there.
    // The other two start at 5 px, so both growth and staying exact are visible.
    b.Height = c.autoExpand && !c.autoSize ? 50 : 5;
    b.AutoSize = c.autoSize;
    b.AutoExpand = c.autoExpand;
    b.Add<TReportMemo>("m").Align = alTop;
    t.r.AddBand(btDetail, "fim").Add<TReportLabel>("fim").Caption = "fim";
    EXPECT_NEAR(Item(t.Preparar(), "fim").Box.Top, c.altura, 1e-6);
  }
}

// Encodes a solid red w x h image as PNG into an in-memory buffer. The raw bytes are returned in a
// std::string.
std::string Png(int w, int h) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(Qt::red);
  QBuffer buf;
  buf.open(QIODevice::WriteOnly);
  img.save(&buf, "PNG");
  return buf.data().toStdString();
}

struct CasoImagem {
  const char* nome;
  bool centro, esticar, proporcional;
  TReportRect esperado;
};
// A 10x20 picture in a 100x50 box. Centred gives (100-10)/2 = 45 and (50-20)/2 = 15. Scaled takes
// the smaller factor, min(10, 2.5) = 2.5, giving 25x50. Centred and scaled puts that at (100-25)/2
// = 37.5.
const CasoImagem kImagens[] = {
    {"Natural", false, false, false, {0, 0, 10, 20}},
    {"Centralizada", true, false, false, {45, 15, 10, 20}},
    {"Esticada", false, true, false, {0, 0, 100, 50}},
    {"Proporcional", false, false, true, {0, 0, 25, 50}},
    {"ProporcionalCentralizada", true, false, true, {37.5, 0, 25, 50}},
};
class ImagemTest : public ::testing::TestWithParam<CasoImagem> {};
TEST_P(ImagemTest, DesenhaNaCaixaConformeOModo) {
  const auto& c = GetParam();
  TReportImage img("img");
  ASSERT_TRUE(img.Picture.LoadFromData(Png(10, 20)));
  img.Center = c.centro;
  img.Stretch = c.esticar;
  img.Scaled = c.proporcional;
  EXPECT_TRUE(Perto(img.PictureRect({0, 0, 100, 50}), c.esperado));
}
INSTANTIATE_TEST_SUITE_P(Casos, ImagemTest, ::testing::ValuesIn(kImagens),
                         [](const auto& i) { return std::string(i.param.nome); });

// A failed load reports false and leaves the picture empty. A later valid load still works and
// gives the natural size.
TEST(ReportPicture, BytesQueNaoSaoImagemDeixamAFiguraVazia) {
  TReportPicture pic;
  EXPECT_FALSE(pic.LoadFromData("nao e imagem"));
  EXPECT_TRUE(pic.Empty());
  EXPECT_TRUE(pic.LoadFromData(Png(3, 4)));
  EXPECT_EQ(pic.NaturalWidth(), 3);
  EXPECT_EQ(pic.NaturalHeight(), 4);
}

TEST(ReportPicture, ArquivoAusenteOuMatrizIncoerenteGeramErroClaro) {
  TReportPicture pic;
  try {
    pic.LoadFromFile("/nao/existe/logo.png");
    FAIL();
  } catch (const EOrvReportException& e) {
    EXPECT_STREQ(e.what(), "Arquivo de imagem não encontrado: /nao/existe/logo.png");
  }
  // Eight bytes for a 3 by 3 grid are rejected with the report exception, and the picture stays
  // empty after both failures.
  EXPECT_THROW(pic.LoadModules(3, 3, std::vector<uint8_t>(8)), EOrvReportException);
  EXPECT_TRUE(pic.Empty());
}

// An auto-sized image takes the picture's natural 30x40 at its designed left. The band and page
// shrink to the 40 px image.
TEST(ReportLayout, ImagemAutoAjustadaTomaOTamanhoDaFigura) {
  Rolo t;
  auto& img = t.r.AddBand(btDetail, "b").Add<TReportImage>("img");
  img.AutoSize = true;
  img.Left = 5;
  ASSERT_TRUE(img.Picture.LoadFromData(Png(30, 40)));
  const TPreparedReport p = t.Preparar();
  EXPECT_TRUE(Perto(Item(p, "img").Box, (TReportRect{5, 0, 30, 40})));
  EXPECT_NEAR(p.Pages[0].HeightMM, ReportPixelsToMM(40), 1e-9);
}

// The band spans the page less the report's 1 mm and the subreport's 2 mm on each side: x is 3 mm
// and the width is 74 mm. The band's own 3 mm left margin moves only its controls, so the line
// starts 6 mm in.
TEST(ReportLayout, FundoBordasLinhasEMargensDeSubRelatorioEBanda) {
  Rolo t;
  t.r.Margins = {1, 0, 1, 0};
  auto& sub = t.r.AddSubReport(btDetail, "sub");
  sub.Margins = {2, 0, 2, 0};
  auto& b = sub.AddBand(btDetail, "b");
  b.Height = 20;
  b.Margins = {3, 0, 0, 0};
  b.Transparent = false;
  b.Color = clSilver;
  b.Borders = TReportBorders::OpenTop();
  auto& linha = b.Add<TReportShape>("linha");
  linha.Shape = skHorizontalLine;
  linha.Pen.Style = psDot;
  linha.Width = 50;
  linha.Height = 10;

  const TPreparedReport p = t.Preparar();
  const double x = MMToReportPixels(3), w = MMToReportPixels(80 - 2 - 4);
  const auto itens = p.Pages[0].FindAll("b");
  // OpenTop yields three border items and no top one. Only the bottom and left borders are checked
  // by box.
  ASSERT_EQ(itens.size(), 4u);  // background, then bottom, left and right borders
  EXPECT_EQ(itens[0]->Kind, pkFill);
  EXPECT_TRUE(Perto(itens[0]->Box, (TReportRect{x, 0, w, 20})));
  EXPECT_TRUE(Perto(itens[1]->Box, (TReportRect{x, 20, w, 0})));
  EXPECT_TRUE(Perto(itens[2]->Box, (TReportRect{x, 0, 0, 20})));
  // A horizontal line collapses its 10 px box to zero height at the vertical middle, 5 px. The
  // dump shows it at 6 mm = 22.68 px with a dotted 1 px black pen.
  EXPECT_TRUE(Perto(Item(p, "linha").Box, (TReportRect{x + MMToReportPixels(3), 5, 50, 0})));
  EXPECT_NE(p.Dump().find("line linha (22.68,5.00 50.00x0.00) pen=1.00,dot,#000000"),
            std::string::npos)
      << p.Dump();
}

// For a label turned 90 degrees, X = -w/2 and Baseline = ascent - h/2 put the text's midpoint on
// the reference point. The name says that point is the centre of the 20x100 box.
TEST(ReportLayout, RotuloGiradoFicaCentradoNaCaixa) {
  Rolo t;
  auto& l = t.r.AddBand(btDetail, "b").Add<TReportLabel>("l");
  l.AutoSize = false;
  l.Width = 20;
  l.Height = 100;
  l.Angle = 90;
  l.Caption = "CANHOTO";
  auto& auto90 = t.r.AddBand(btDetail, "b2").Add<TReportLabel>("auto90");
  auto90.Angle = 90;
  auto90.Caption = "CANHOTO";
  const TPreparedReport p = t.Preparar();
  const TPlacedItem& it = Item(p, "l");
  const double w = TextWidth(t.r.Font, "CANHOTO"), h = LineHeight(t.r.Font);
  EXPECT_DOUBLE_EQ(it.Angle, 90);
  EXPECT_NEAR(it.X, -w / 2, 1e-6);
  EXPECT_NEAR(it.Baseline, TextAscent(t.r.Font) - h / 2, 1e-6);
  // Auto-sized, the box stands upright around the turned text.
  EXPECT_TRUE(Perto(Item(p, "auto90").Box, {0, 100, h, w}));
}

// The label inside the panel gets the band's font through the panel. A font set on the control
// itself replaces it.
TEST(ReportLayout, FonteHerdadaDaBandaESobrepostaNoControle) {
  Rolo t;
  auto& b = t.r.AddBand(btDetail, "b");
  b.Font = TReportFont::Pt("Lucida Console", 7);
  auto& painel = b.Add<TReportPanel>("p");
  painel.Align = alTop;
  painel.Add<TReportLabel>("herdada").Caption = "a";
  auto& propria = painel.Add<TReportLabel>("propria");
  propria.Caption = "b";
  propria.Font = TReportFont::Px("Arial", 8, true, true);
  const TPreparedReport p = t.Preparar();
  EXPECT_EQ(Item(p, "herdada").Font, *b.Font);
  EXPECT_EQ(Item(p, "propria").Font, *propria.Font);
}

// An amount field: cut at its box an amount reads as another one, broken
// over two lines as two. Wider than its box, it prints whole in a smaller
// font, a blank's room beside it, on the line of its designed one; an amount
// that fits keeps its font.
TEST(ReportLayout, ValorQueNaoCabeNoCampoSaiInteiroEmFonteMenor) {
  // Band, label, memo and free label all use this 9 px font, so any other font in the output was
  // chosen by the shrinking.
  const TReportFont fonte = TReportFont::Px("Lucida Console", 9);
  for (const std::string valor : {"12,50", "10.000,00", "123.456,78", "9.999.999.999,99"}) {
    SCOPED_TRACE(valor);
    Rolo t;
    auto& b = t.r.AddBand(btDetail, "b");
    b.Font = fonte;
    auto& rotulo = b.Add<TReportLabel>("rotulo");
    rotulo.AutoSize = false;
    rotulo.Width = 44;
    rotulo.Height = 12;
    rotulo.Layout = tlBottom;
    rotulo.Alignment = taRightJustify;
    rotulo.Caption = valor;
    rotulo.ShrinkToFit = true;
    auto& memo = b.Add<TReportMemo>("memo");
    memo.Left = 50;
    memo.Width = 44;
    memo.Lines.Add(valor);
    memo.ShrinkToFit = true;
    auto& solto = b.Add<TReportLabel>("solto");  // sized to its text: nothing to fit
    solto.Left = 100;
    solto.Caption = valor;
    solto.ShrinkToFit = true;

    const TPreparedReport p = t.Preparar();
    // Whether the amount fits is measured in the designed font against the 44 px box, so the cases
    // need no hard-coded widths.
    const bool cabe = TextWidth(fonte, valor) <= 44;
    const TPlacedItem& r = Item(p, "rotulo");
    EXPECT_EQ(r.Text, valor);
    // When shrunk, the chosen font must leave room for a leading blank too; a fitting amount is
    // checked alone.
    EXPECT_LE(TextWidth(r.Font, cabe ? valor : " " + valor), 44 + 1e-6);
    EXPECT_NEAR(r.X + TextWidth(r.Font, valor), 44, 1e-6);
    // The baseline is computed from the designed font, so a shrunk amount stays on the designed
    // line.
    EXPECT_NEAR(r.Baseline, 12 - LineHeight(fonte) + TextAscent(fonte), 1e-6);
    EXPECT_EQ(r.Font == fonte, cabe);
    // The memo must stay on one line in the same font as the label, never wrapped into two
    // amounts.
    ASSERT_EQ(p.Pages[0].FindAll("memo").size(), 1u);
    const TPlacedItem& m = Item(p, "memo");
    EXPECT_EQ(m.Text, valor);
    EXPECT_EQ(m.Font, r.Font);
    EXPECT_EQ(Item(p, "solto").Font, fonte);
  }
}

}  // namespace
}  // namespace orv
