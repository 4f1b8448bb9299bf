// How a printer's settings reach the report layer: print options, margins,
// the PDF file, the logo, shrinking a font and spreading a column text.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <filesystem>

#include "foundation/base/exceptions.h"
#include "foundation/util/files.h"
#include "foundation/util/text_utils.h"
#include "nfe/danfe/danfe_report.h"
#include "nfe/danfe/report_settings.h"
#include "nfe/danfe/tests/danfce_fixture.h"
#include "report/report_text.h"

namespace orv {
namespace {

using danfce_teste::TPastaTemporaria;

// Builds an all-black PNG of the given size in memory with Qt and returns its bytes as a string.
// EnsureReportApplication is called before the QImage is built.
std::string ImagemPng(int largura, int altura) {
  EnsureReportApplication();
  QImage img(largura, altura, QImage::Format_RGB32);
  img.fill(Qt::black);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  img.save(&buffer, "PNG");
  return bytes.toStdString();
}

// AjustarReport turns the component's settings into print options. The dialog stays off while
// preview is on and appears once preview is off. With zero copies the printer name is dropped and
// one-sided printing is off, even though Impressora is still set.
TEST(ReportSettings, ImpressoraCopiasEDialogo) {
  TOrvDFeDANFeReport r;
  r.Impressora = "Termica";
  r.SetNumCopias(2);
  r.MostraSetup = true;
  TPrintOptions o = TDFeReportFortes::AjustarReport(r);
  EXPECT_EQ(o.PrinterName, "Termica");
  EXPECT_EQ(o.Copies, 2);
  EXPECT_TRUE(o.OneSided);
  EXPECT_FALSE(o.ShowDialog);  // the preview comes first
  r.MostraPreview = false;
  EXPECT_TRUE(TDFeReportFortes::AjustarReport(r).ShowDialog);
  r.SetNumCopias(0);  // printer and copies as the system has them
  o = TDFeReportFortes::AjustarReport(r);
  EXPECT_EQ(o.PrinterName, "");
  EXPECT_EQ(o.Copies, 0);
  EXPECT_FALSE(o.OneSided);

  // Only MargemEsquerda is set here, so the left margin follows it, while the right (5.1) and top
  // (8) margins come from the component's other margin settings left untouched.
  TReport rel;
  r.MargemEsquerda = 0.6;
  TDFeReportFortes::AjustarMargem(rel, r);
  EXPECT_DOUBLE_EQ(rel.Margins.Left, 0.6);
  EXPECT_DOUBLE_EQ(rel.Margins.Right, 5.1);
  EXPECT_DOUBLE_EQ(rel.Margins.Top, 8);
}

// AjustarFiltroPDF trims the name, resolves a bare file name against ApplicationPath, creates any
// missing folders of a nested path, and throws with a fixed message for a blank name.
TEST(ReportSettings, ArquivoDoPdf) {
  TPastaTemporaria pasta;
  EXPECT_EQ(TDFeReportFortes::AjustarFiltroPDF(" nota.pdf "), ApplicationPath() + "nota.pdf");
  const std::string aninhado = pasta / "a/b/nota.pdf";
  EXPECT_EQ(TDFeReportFortes::AjustarFiltroPDF(aninhado), aninhado);
  EXPECT_TRUE(std::filesystem::is_directory(pasta / "a/b"));
  try {
    TDFeReportFortes::AjustarFiltroPDF("  ");
    ADD_FAILURE();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Erro ao gerar PDF. Arquivo não informado");
  }
  // A plain file named "arquivo" occupies the place of the folder, so "arquivo/" cannot be created
  // and the error names that folder with a trailing slash.
  GravarTextoNoArquivo(pasta / "arquivo", "x");
  try {
    TDFeReportFortes::AjustarFiltroPDF(pasta / "arquivo/nota.pdf");
    ADD_FAILURE();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Erro ao gerar PDF. Diretório: " + (pasta / "arquivo") + "/ não pode ser criado");
  }
}

// CarregarLogo accepts either a file path or the image bytes themselves. A missing file, a blank
// string or text that is not an image returns false.
TEST(ReportSettings, LogoDeArquivoOuDosProprioBytes) {
  TPastaTemporaria pasta;
  const std::string png = ImagemPng(40, 20);
  GravarTextoNoArquivo(pasta / "logo.png", png);
  struct {
    std::string logo;
    bool carregou;
  } casos[] = {
      {pasta / "logo.png", true},
      {png, true},
      {pasta / "lgoo.png", false},
      {"   ", false},
      {"não é uma imagem", false},
  };
  for (const auto& c : casos) {
    TReportImage img("imgLogo");
    // The valid logo is loaded first on every pass, so the empty-picture check below shows that a
    // failed load clears the earlier picture rather than keeping it.
    TDFeReportFortes::CarregarLogo(img, pasta / "logo.png");  // a previous picture is cleared
    EXPECT_EQ(TDFeReportFortes::CarregarLogo(img, c.logo), c.carregou) << c.logo.substr(0, 40);
    EXPECT_EQ(img.Picture.Empty(), !c.carregou);
    if (c.carregou) {
      // Both the path and the raw bytes give the 40-pixel width of the generated image.
      EXPECT_DOUBLE_EQ(img.Picture.NaturalWidth(), 40);
    }
  }
}

// With Dimensionar on, AjustarLogo sets Scaled and Stretch and keeps the width while Largura is 0.
// Once Largura is 150, the box is moved to the origin, its height becomes 0 and its width 150.
TEST(ReportSettings, CaixaDoLogo) {
  TExpandeLogoMarcaConfig cfg(nullptr);
  TReportImage img("imgLogo");
  img.Left = 5;
  img.Width = 77;
  img.Height = 50;
  cfg.Dimensionar = true;
  TDFeReportFortes::AjustarLogo(img, cfg);
  EXPECT_TRUE(img.Scaled);
  EXPECT_TRUE(img.Stretch);
  EXPECT_DOUBLE_EQ(img.Width, 77);
  cfg.Largura = 150;
  TDFeReportFortes::AjustarLogo(img, cfg);
  EXPECT_DOUBLE_EQ(img.Left, 0);
  EXPECT_DOUBLE_EQ(img.Top, 0);
  EXPECT_DOUBLE_EQ(img.Height, 0);
  EXPECT_DOUBLE_EQ(img.Width, 150);
}

// DiminuirFonteSeNecessario shrinks the memo font until the URL fits the width, but never below
// the minimum of 5. A start size already below the minimum is not raised: the case that starts at
// 4 stays at 4, since min(4, 5) = 4.
TEST(ReportSettings, FonteDiminuiAteCaberNuncaAbaixoDoMinimo) {
  const std::string url = "https://www.homologacao.nfce.fazenda.sp.gov.br/NFCeConsultaPublica";
  struct {
    double largura, tamanho;
    bool cabe;  // at the resulting size
  } casos[] = {{2000, 13, true}, {250, 13, true}, {20, 13, false}, {20, 4, false}};
  for (const auto& c : casos) {
    TReportMemo m("lURLConsulta");
    m.Width = c.largura;
    m.Font = TReportFont::Px("Arial", c.tamanho);
    m.Lines.Add(url);
    TDFeReportFortes::DiminuirFonteSeNecessario(m, 5);
    const double tamanho = m.Font->Size;
    EXPECT_EQ(TextWidth(*m.Font, url) <= c.largura, c.cabe) << c.largura;
    if (c.cabe) {
      // If the font was shrunk (size < 13), the factor is 1, so one pixel larger must overflow the
      // width: the result is the largest size that fits. If the font was left at 13, the factor is
      // 0 and the check only requires a positive width.
      EXPECT_GT(TextWidth(TReportFont::Px("Arial", tamanho + 1), url), c.largura * (tamanho < 13));
    } else {
      EXPECT_DOUBLE_EQ(tamanho, std::min(c.tamanho, 5.0)) << c.largura;
    }
  }
}

// AjustarTextoNaLargura replaces each '|' with blanks so the column titles spread across the
// width. The result stays narrower than the width, while one more blank would reach it. The first
// and last titles keep their place at the ends.
TEST(ReportSettings, TextoEspalhadoNaLargura) {
  const TReportFont fonte = TReportFont::Px("Arial", 9, true);
  const std::string colunas = "#|Cód|Descrição|Qtd|Un|Vl Unit.|Vl Total";
  // Narrower than the text itself: the separators become single blanks.
  EXPECT_EQ(TDFeReportFortes::AjustarTextoNaLargura(colunas, 120, fonte), "# Cód Descrição Qtd Un Vl Unit. Vl Total");
  for (double largura : {250.0, 290.0}) {
    const std::string r = TDFeReportFortes::AjustarTextoNaLargura(colunas, largura, fonte);
    EXPECT_LT(TextWidth(fonte, r), largura) << r;
    EXPECT_GE(TextWidth(fonte, r + " "), largura) << r;
    EXPECT_EQ(r.front(), '#');
    EXPECT_EQ(r.substr(r.size() - 8), "Vl Total");
    EXPECT_EQ(r.find('|'), std::string::npos);
  }
}

}  // namespace
}  // namespace orv
