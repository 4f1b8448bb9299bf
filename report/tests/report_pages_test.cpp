// Fixed pages: page headers and footers, page n/N, overflow onto new pages,
// and the errors that must leave no PDF behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <stdexcept>

#include "report/report.h"
#include "report/report_error.h"
#include "report/report_output.h"
#include "report/report_preview.h"
#include "report/report_text.h"
#include "report/tests/report_test_util.h"

namespace orv {
namespace {

using report_test::Executar;
using report_test::LerArquivo;
using report_test::TamanhoPaginaPdf;
using report_test::TPastaTemporaria;

// 10 mm is 37.80 px. The tests below expect this as the page margin on each side.
constexpr double kMargem = MMToReportPixels(10);

// An A4 listing: page header 40 px, title 40 px on page 1, column header
// 20 px, `linhas` detail rows of 20 px, a summary, and a 30 px page footer
// with "Página n/N". The room for rows is 1122.52 - 2 x 37.80 - 90 = 956.93
// px, less the title on page 1: 45 rows there, 47 on the next pages.
class Listagem {
 public:
  TReport r;
  int linhas = 100;
  int linhaAtual = 0;

  explicit Listagem(TReportOrientation orientacao = poPortrait) {
    r.SetA4(orientacao);
    r.Title = "Listagem";
    // Records 1 to linhas are printed and the call with linhas + 1 ends the data. The number is
    // kept for the detail band's handler.
    r.OnDataRecord = [this](int n, bool& eof) {
      eof = n > linhas;
      linhaAtual = n;
    };
    auto& cab = r.AddBand(btPageHeader, "rlbCabecalho");
    cab.Height = 40;
    cab.Borders = TReportBorders::Box();
    Rotulo(cab, "lEmpresa", "MERCADO BOA VISTA LTDA", 0);
    auto& fl = cab.Add<TReportSystemInfo>("lFolha");
    fl.Info = itPageOfPages;
    fl.Caption = "fl. ";
    fl.Align = alRight;
    fl.Width = 80;
    fl.Alignment = taRightJustify;

    auto& titulo = r.AddBand(btTitle, "rlbTitulo");
    titulo.Height = 40;
    Rotulo(titulo, "lTitulo", "RESUMO DE PRODUTOS VENDIDOS", 0);

    auto& colunas = r.AddBand(btColumnHeader, "rlbColunas");
    colunas.Height = 20;
    colunas.Transparent = false;
    colunas.Color = 0xE5E5E5;
    Rotulo(colunas, "lColProduto", "Produto", 0);

    auto& det = r.AddBand(btDetail, "rlbLinha");
    det.Height = 20;
    auto& l = Rotulo(det, "lLinha", "", 0);
    // The handler captures this and a reference to the label inside the report. A Listagem must
    // therefore stay where it was built and not be copied or moved.
    det.BeforePrint = [this, &l](bool&) { l.Caption = "Linha " + std::to_string(linhaAtual); };

    auto& soma = r.AddBand(btSummary, "rlbTotal");
    soma.Height = 20;
    Rotulo(soma, "lTotal", "Total de linhas", 0);

    auto& rodape = r.AddBand(btPageFooter, "rlbRodape");
    rodape.Height = 30;
    auto& pag = rodape.Add<TReportSystemInfo>("lPagina");
    pag.Info = itPageOfPages;
    pag.Caption = "Página ";
    pag.Align = alTop;
    pag.Alignment = taCenter;
  }

  static TReportLabel& Rotulo(TReportBand& b, const std::string& nome, const std::string& texto,
                              double left) {
    auto& l = b.Add<TReportLabel>(nome);
    l.Left = left;
    l.Caption = texto;
    return l;
  }

  // A failed Prepare is only recorded as a test failure; whatever was prepared is still returned.
  TPreparedReport Preparar() {
    TPreparedReport p;
    EXPECT_TRUE(r.Prepare(p));
    return p;
  }
};

// Collects the text of every item with that name on the page, in FindAll order.
std::vector<std::string> Textos(const TPreparedPage& p, const std::string& nome) {
  std::vector<std::string> out;
  for (const TPlacedItem* it : p.FindAll(nome)) out.push_back(it->Text);
  return out;
}

// 100 rows split 45, 47 and 8, so linha ends at 101. The title appears on page 1 only, moving the
// column header from margin + 40 to margin + 80. The summary appears on the last page only. N is
// known on every page, so totals are filled in after all pages exist.
TEST(ReportPages, LinhasPassamParaNovasPaginasSobCabecalhosRepetidos) {
  Listagem l;
  const TPreparedReport p = l.Preparar();
  ASSERT_EQ(p.Pages.size(), 3u) << p.Dump();
  const size_t porPagina[] = {45, 47, 8};
  int linha = 1;
  for (size_t i = 0; i < 3; ++i) {
    const TPreparedPage& pg = p.Pages[i];
    const std::string n = std::to_string(i + 1);
    SCOPED_TRACE("página " + n);
    EXPECT_DOUBLE_EQ(pg.WidthMM, 210);
    EXPECT_DOUBLE_EQ(pg.HeightMM, 297);
    EXPECT_NEAR(pg.Find("lEmpresa")->Box.Top, kMargem, 1e-9);
    EXPECT_EQ(pg.Find("lTitulo") != nullptr, i == 0);
    const double topoColunas = kMargem + (i == 0 ? 80 : 40);
    EXPECT_NEAR(pg.Find("lColProduto")->Box.Top, topoColunas, 1e-9);

    const auto linhas = pg.FindAll("lLinha");
    ASSERT_EQ(linhas.size(), porPagina[i]);
    EXPECT_EQ(linhas.front()->Text, "Linha " + std::to_string(linha));
    EXPECT_NEAR(linhas.front()->Box.Top, topoColunas + 20, 1e-9);
    linha += static_cast<int>(linhas.size());

    EXPECT_EQ(Textos(pg, "lPagina"), std::vector<std::string>{"Página " + n + "/3"});
    EXPECT_EQ(Textos(pg, "lFolha"), std::vector<std::string>{"fl. " + n + "/3"});
    EXPECT_NEAR(pg.Find("lPagina")->Box.Top, MMToReportPixels(297) - kMargem - 30, 1e-9);
    EXPECT_EQ(pg.Find("lTotal") != nullptr, i == 2);
  }
  EXPECT_EQ(linha, 101);
  const std::string dump = p.Dump();
  EXPECT_NE(dump.find("page 2/3 210.00x297.00mm\n"), std::string::npos);
  // The footer's top is 1122.52 - 37.80 - 30 = 1054.72. Its width is the page less both margins.
  EXPECT_NE(dump.find("  text lPagina (37.80,1054.72 718.11x14.52) at=(365.77,1066.49) center "
                      "\"Página 1/3\" font=Arial,13.00px\n"),
            std::string::npos)
      << dump;
}

// A page counter sized to its caption alone ("fl. ") still shows the number,
// growing from the side its alignment keeps.
struct CasoFolha {
  const char* nome;
  TReportAlignment alinhamento;
  double fixo;  // fraction of the designed box that stays put: 0 left, 1 right
};
const CasoFolha kFolhas[] = {
    {"Esquerda", taLeftJustify, 0.0},
    {"Direita", taRightJustify, 1.0},
    {"Centro", taCenter, 0.5},
};
class FolhaAutoAjustadaTest : public ::testing::TestWithParam<CasoFolha> {};
// A page counter designed at 400 px, 200 wide, is auto-sized to "fl. 2/3". For right alignment the
// left edge becomes margin + 600 - w. For centre the box's middle stays at margin + 500.
TEST_P(FolhaAutoAjustadaTest, CaixaCresceParaONumero) {
  Listagem l;
  // The cast relies on lFolha having been added as a TReportSystemInfo by Listagem.
  auto& fl = static_cast<TReportSystemInfo&>(*l.r.FindControl("lFolha"));
  fl.Align = alNone;
  fl.Left = 400;
  fl.Width = 200;
  fl.Alignment = GetParam().alinhamento;
  const TPreparedReport p = l.Preparar();
  const TPlacedItem* it = p.Pages[1].Find("lFolha");
  ASSERT_EQ(it->Text, "fl. 2/3");
  const double w = TextWidth(l.r.Font, "fl. 2/3");
  EXPECT_NEAR(it->Box.Width, w, 1e-9);
  const double fixo = GetParam().fixo;
  EXPECT_NEAR(it->Box.Left + fixo * w, kMargem + 400 + fixo * 200, 1e-9);
  EXPECT_NEAR(it->X, it->Box.Left, 1e-9);
}
INSTANTIATE_TEST_SUITE_P(Casos, FolhaAutoAjustadaTest, ::testing::ValuesIn(kFolhas),
                         [](const auto& i) { return std::string(i.param.nome); });

// 595.28x841.89 pt is A4 portrait. Page 2 holds rows 46 to 92 because page 1 takes 45 and page 2
// takes 47.
TEST(ReportPages, PdfTemTresPaginasA4ComOsTextosDeCadaUma) {
  Listagem l;
  TPastaTemporaria pasta;
  const std::string pdf = pasta / "lista.pdf";
  SavePdf(l.Preparar(), pdf);
  EXPECT_EQ(report_test::PaginasPdf(pdf), 3);
  for (int n = 1; n <= 3; ++n) {
    const auto [w, h] = TamanhoPaginaPdf(pdf, n);
    EXPECT_NEAR(w, 595.28, 1.0);
    EXPECT_NEAR(h, 841.89, 1.0);
    // The path is wrapped in single quotes for the shell, so the temporary folder name must not
    // contain one.
    const std::string texto = Executar("pdftotext -layout -f " + std::to_string(n) + " -l " +
                                       std::to_string(n) + " '" + pdf + "' -");
    EXPECT_NE(texto.find("Página " + std::to_string(n) + "/3"), std::string::npos) << texto;
    EXPECT_NE(texto.find("fl. " + std::to_string(n) + "/3"), std::string::npos) << texto;
  }
  const std::string p2 = Executar("pdftotext -layout -f 2 -l 2 '" + pdf + "' -");
  EXPECT_NE(p2.find("Linha 46"), std::string::npos);
  EXPECT_NE(p2.find("Linha 92"), std::string::npos);
  EXPECT_EQ(p2.find("Linha 93"), std::string::npos);
}

TEST(ReportPages, PaisagemGeraPaginasDeitadas) {
  Listagem l(poLandscape);
  l.linhas = 3;
  TPastaTemporaria pasta;
  const std::string pdf = pasta / "paisagem.pdf";
  SavePdf(l.Preparar(), pdf);
  const auto [w, h] = TamanhoPaginaPdf(pdf);
  EXPECT_NEAR(w, 841.89, 1.0);
  EXPECT_NEAR(h, 595.28, 1.0);
}

// The right edge is at margin + 200 + 300 px, converted to points. TOTAL is the only word on the
// page, so the first xMax attribute is its end.
TEST(ReportPages, TextoDesenhadoTerminaOndeFoiMedido) {
  TReport r;
  r.SetA4();
  auto& b = r.AddBand(btDetail, "b");
  auto& l = b.Add<TReportLabel>("lValor");
  l.Font = TReportFont::Px("Arial", 20);
  l.Alignment = taRightJustify;
  l.Left = 200;
  l.Width = 300;
  l.Caption = "TOTAL";
  TPreparedReport p;
  ASSERT_TRUE(r.Prepare(p));
  TPastaTemporaria pasta;
  SavePdf(p, pasta / "bbox.pdf");
  const std::string html = Executar("pdftotext -bbox '" + (pasta / "bbox.pdf") + "' -");
  const size_t w = html.find("xMax=\"");
  ASSERT_NE(w, std::string::npos) << html;
  const double xMax = std::stod(html.substr(w + 6));
  // The glyphs end within a fraction of a point of the measured right edge.
  EXPECT_NEAR(xMax, (kMargem + 500) * report_test::kPontosPorPixel, 0.5) << html;
}

// The summary band asks for a new page from its handler while on page 1. It then prints on page 2
// under the repeated page and column headers, at margin + 40 + 20. That page holds no detail rows
// and counts as 2/2.
TEST(ReportPages, BandaPedeNovaPagina) {
  Listagem l;
  l.linhas = 3;
  auto& cont = l.r.AddBand(btSummary, "rlbContinuacao");
  cont.Height = 20;
  Listagem::Rotulo(cont, "lContinuacao", "CONTINUAÇÃO", 0);
  cont.BeforePrint = [&](bool&) {
    if (l.r.PageNumber() == 1) l.r.NewPage();
  };
  const TPreparedReport p = l.Preparar();
  ASSERT_EQ(p.Pages.size(), 2u);
  EXPECT_EQ(p.Pages[0].Find("lContinuacao"), nullptr);
  ASSERT_NE(p.Pages[1].Find("lContinuacao"), nullptr);
  EXPECT_NEAR(p.Pages[1].Find("lContinuacao")->Box.Top, kMargem + 40 + 20, 1e-9);
  EXPECT_EQ(Textos(p.Pages[1], "lPagina"), std::vector<std::string>{"Página 2/2"});
  EXPECT_EQ(p.Pages[1].FindAll("lLinha").size(), 0u);
}

// Appending keeps each report's own numbering, so the second one's single page reads 1/1, not 2/2.
TEST(ReportPages, RelatoriosJuntadosNumeramCadaUmDesdeUm) {
  Listagem a, b;
  a.linhas = b.linhas = 2;
  TPreparedReport p = a.Preparar();
  p.Append(b.Preparar());
  ASSERT_EQ(p.Pages.size(), 2u);
  EXPECT_EQ(Textos(p.Pages[1], "lPagina"), std::vector<std::string>{"Página 1/1"});
}

// The roll's page is 80 mm = 226.77 pt wide. Its height is the 100 px band plus two margins. The
// appended landscape A4 page keeps 841.89x595.28 pt.
TEST(ReportPages, DocumentoJuntadoMantemOTamanhoDeCadaPagina) {
  TReport rolo;
  rolo.PageWidthMM = 80;
  rolo.UnlimitedHeight = true;
  rolo.AddBand(btDetail, "b").Height = 100;
  TPreparedReport p;
  ASSERT_TRUE(rolo.Prepare(p));
  Listagem a4(poLandscape);
  a4.linhas = 1;
  p.Append(a4.Preparar());
  TPastaTemporaria pasta;
  SavePdf(p, pasta / "juntos.pdf");
  const auto [w1, h1] = TamanhoPaginaPdf(pasta / "juntos.pdf", 1);
  const auto [w2, h2] = TamanhoPaginaPdf(pasta / "juntos.pdf", 2);
  EXPECT_NEAR(w1, 226.77, 1.0);
  EXPECT_NEAR(h1, (100 + 2 * kMargem) * report_test::kPontosPorPixel, 1.0);
  EXPECT_NEAR(w2, 841.89, 1.0);
  EXPECT_NEAR(h2, 595.28, 1.0);
}

// A report handler that refuses to print makes Prepare return false. It empties the pages that
// were already there and never asks for a data record.
TEST(ReportPages, CancelamentoNoInicioNaoPreparaNada) {
  Listagem l;
  bool bandaRodou = false;
  l.r.BeforePrint = [](bool& imprimir) { imprimir = false; };
  l.r.OnDataRecord = [&](int, bool& eof) { bandaRodou = eof = true; };
  TPreparedReport p;
  p.Pages.emplace_back();
  EXPECT_FALSE(l.r.Prepare(p));
  EXPECT_TRUE(p.Pages.empty());
  EXPECT_FALSE(bandaRodou);
}

TEST(ReportPages, PdfNumFluxoTrazTituloECriador) {
  Listagem l;
  l.linhas = 1;
  l.r.Creator = "Orvelin";
  std::ostringstream fluxo;
  WritePdf(l.Preparar(), fluxo);
  // rfind from position 0 checks only that the stream starts with the PDF header.
  EXPECT_EQ(fluxo.str().rfind("%PDF-", 0), 0u);
  TPastaTemporaria pasta;
  // The temporary stream is flushed and closed at the end of this statement, before pdfinfo reads
  // the file.
  std::ofstream(pasta / "fluxo.pdf", std::ios::binary) << fluxo.str();
  const std::string info = Executar("pdfinfo '" + (pasta / "fluxo.pdf") + "'");
  EXPECT_NE(info.find("Title:           Listagem"), std::string::npos) << info;
  EXPECT_NE(info.find("Creator:         Orvelin"), std::string::npos) << info;
}

// 50 rows fill page 1 with 45 and put 5 on page 2, so the printed file has two pages.
TEST(ReportPages, ImprimirParaArquivoUsaOMesmoDesenho) {
  Listagem l;
  l.linhas = 50;
  TPastaTemporaria pasta;
  TPrintOptions opcoes;
  opcoes.OutputFileName = pasta / "impresso.pdf";
  EXPECT_TRUE(Print(l.Preparar(), opcoes));
  EXPECT_EQ(report_test::PaginasPdf(opcoes.OutputFileName), 2);
  const std::string texto = Executar("pdftotext -layout '" + opcoes.OutputFileName + "' -");
  EXPECT_NE(texto.find("Página 2/2"), std::string::npos);
}

TEST(ReportPages, VisualizacaoSemAplicacaoComJanelasGeraErroClaro) {
  // The tests run a QGuiApplication; the preview needs Widgets.
  Listagem l;
  l.linhas = 1;
  try {
    ShowPreview(l.Preparar());
    FAIL();
  } catch (const EOrvReportException& e) {
    EXPECT_STREQ(e.what(),
                 "A visualização e o diálogo de impressão exigem uma aplicação com janelas "
                 "(QApplication).");
  }
}

TEST(ReportPages, ImprimirSemImpressoraGeraErroClaro) {
  // Skips when a printer is installed, because Print would then print instead of throwing.
  if (!DefaultPrinterName().empty()) GTEST_SKIP() << "há uma impressora instalada";
  Listagem l;
  l.linhas = 1;
  try {
    Print(l.Preparar());
    FAIL();
  } catch (const EOrvReportException& e) {
    EXPECT_STREQ(e.what(), "Nenhuma impressora disponível para imprimir o relatório.");
  }
}

// Page 1 has 1046.93 px inside the margins. Less the 40 px page header, 30 px footer, 40 px title
// and two 400 px blocks, 96.93 px remain. The third block goes to page 2 under the page header,
// the columns follow at margin + 440, and page 1 gets no columns although 20 px would fit.
TEST(ReportPages, TitulosQueNaoCabemNaPagina1ContinuamNaSeguinteAntesDasColunas) {
  Listagem l;
  l.linhas = 3;
  // Three titles of 400 px: the third no longer fits page 1.
  for (const char* nome : {"rlbBloco1", "rlbBloco2", "rlbBloco3"}) {
    auto& b = l.r.AddBand(btTitle, nome);
    b.Height = 400;
    Listagem::Rotulo(b, std::string("l") + nome, nome, 0);
  }
  const TPreparedReport p = l.Preparar();
  ASSERT_EQ(p.Pages.size(), 2u) << p.Dump();
  EXPECT_NE(p.Pages[0].Find("lrlbBloco2"), nullptr);
  EXPECT_EQ(p.Pages[0].Find("lColProduto"), nullptr);
  const TPreparedPage& pg = p.Pages[1];
  EXPECT_NEAR(pg.Find("lEmpresa")->Box.Top, kMargem, 1e-9);
  EXPECT_NEAR(pg.Find("lrlbBloco3")->Box.Top, kMargem + 40, 1e-9);
  EXPECT_NEAR(pg.Find("lColProduto")->Box.Top, kMargem + 440, 1e-9);
  EXPECT_EQ(pg.FindAll("lLinha").size(), 3u);
  EXPECT_EQ(Textos(pg, "lFolha"), std::vector<std::string>{"fl. 2/2"});
}

struct CasoColunas {
  const char* nome;
  std::vector<double> blocos;  // titles after rlbTitulo
  size_t paginaColunas;        // first page with the column headers and rows
};

// The column headers move only as a group. In the first case 24.93 px hold the 20 px header but
// not the 15 px warning as well. In the second, 600 px fit page 1, the 960 px title fills page 2
// to 16.93 px, and the columns go to page 3.
TEST(ReportPages, ColunasQueNaoCabemSobOsTitulosVaoJuntasParaAPaginaSeguinte) {
  const CasoColunas casos[] = {
      // 24.93 px left on page 1: the first column header fits, the second not.
      {"sobra menos que as colunas", {912}, 2},
      // The second title carries on on page 2 and leaves 16.93 px there.
      {"titulos em duas paginas", {600, 960}, 3},
  };
  for (const CasoColunas& c : casos) {
    SCOPED_TRACE(c.nome);
    Listagem l;
    l.linhas = 3;
    auto& aviso = l.r.AddBand(btColumnHeader, "rlbAviso");
    aviso.Height = 15;
    Listagem::Rotulo(aviso, "lAviso", "SEM VALOR FISCAL", 0);
    int n = 0;
    for (double altura : c.blocos) {
      auto& b = l.r.AddBand(btTitle, "rlbBloco" + std::to_string(++n));
      b.Height = altura;
    }
    const TPreparedReport p = l.Preparar();
    ASSERT_EQ(p.Pages.size(), c.paginaColunas) << p.Dump();
    const std::string total = std::to_string(c.paginaColunas);
    for (size_t i = 0; i < p.Pages.size(); ++i) {
      const TPreparedPage& pg = p.Pages[i];
      const bool colunas = i + 1 == c.paginaColunas;
      SCOPED_TRACE("página " + std::to_string(i + 1));
      EXPECT_EQ(pg.Find("lColProduto") != nullptr, colunas);
      EXPECT_EQ(pg.Find("lAviso") != nullptr, colunas);
      EXPECT_EQ(pg.FindAll("lLinha").size(), colunas ? 3u : 0u);
      EXPECT_EQ(Textos(pg, "lPagina"), std::vector<std::string>{"Página " + std::to_string(i + 1) + "/" + total});
    }
    const TPreparedPage& ultima = p.Pages.back();
    const double topo = ultima.Find("lColProduto")->Box.Top;
    // The warning header follows the 20 px column header, and the rows follow both at 20 + 15.
    EXPECT_NEAR(topo, kMargem + 40, 1e-9);  // right under the page header
    EXPECT_NEAR(ultima.Find("lAviso")->Box.Top, topo + 20, 1e-9);
    EXPECT_NEAR(ultima.Find("lLinha")->Box.Top, topo + 35, 1e-9);
  }
}

// Errors: a clear message, and no PDF written or replaced.
class ErroSemPdfTest : public ::testing::Test {
 protected:
  // pasta is declared before pdf, so it is built first and pdf can be derived from it.
  TPastaTemporaria pasta;
  std::string pdf = pasta / "nota.pdf";

  // Any test here passes only if its error leaves the previous file's content untouched.
  void SetUp() override { std::ofstream(pdf) << "anterior"; }
  void Gerar(TReport& r) {
    TPreparedReport p;
    // The PDF is written only after a successful Prepare, so an error thrown while preparing never
    // reaches SavePdf.
    if (r.Prepare(p)) SavePdf(p, pdf);
  }
  void TearDown() override { EXPECT_EQ(LerArquivo(pdf), "anterior"); }
};

// 956.93 px is 1046.93 px inside the margins less the 40 px page header, 20 px column header and
// 30 px footer.
TEST_F(ErroSemPdfTest, BandaMaiorQueAPagina) {
  Listagem l;
  l.r.AddBand(btSummary, "rlbGrande").Height = 2000;
  try {
    Gerar(l.r);
    FAIL();
  } catch (const EOrvReportException& e) {
    EXPECT_STREQ(e.what(),
                 "O conteúdo não cabe na página: a banda \"rlbGrande\" tem 2000.00 px de altura "
                 "e a página tem 956.93 px livres.");
  }
}

TEST_F(ErroSemPdfTest, CabecalhosQueNaoCabemNaPagina) {
  Listagem l;
  l.r.AddBand(btPageHeader, "rlbEnorme").Height = 1100;
  EXPECT_THROW(Gerar(l.r), EOrvReportException);
}

// The band is tried again on page 2 before the error, and the message reports the same 956.93 px.
TEST_F(ErroSemPdfTest, ColunasQueNaoCabemNemSobOCabecalhoDaPagina) {
  Listagem l;
  l.r.AddBand(btColumnHeader, "rlbColunasEnormes").Height = 1000;
  try {
    Gerar(l.r);
    FAIL();
  } catch (const EOrvReportException& e) {
    // Tried again on page 2, under the page header and the first columns.
    EXPECT_STREQ(e.what(),
                 "O conteúdo não cabe na página: a banda \"rlbColunasEnormes\" tem 1000.00 px de "
                 "altura e a página tem 956.93 px livres.");
  }
}

// 2000 rows of 10 px plus two 37.80 px margins make 20075.59 px = 5311.67 mm. That is over the
// 5080 mm limit, so the roll is refused.
TEST_F(ErroSemPdfTest, RoloMaisLongoQueOLimiteDoPdf) {
  TReport r;
  r.PageWidthMM = 80;
  r.UnlimitedHeight = true;
  r.OnDataRecord = [](int n, bool& eof) { eof = n > 2000; };
  r.AddBand(btDetail, "rlbItem").Height = 10;
  try {
    Gerar(r);
    FAIL();
  } catch (const EOrvReportException& e) {
    EXPECT_STREQ(e.what(),
                 "O relatório contínuo tem 5311.67 mm e excede o comprimento máximo de página "
                 "de 5080.00 mm.");
  }
}

TEST_F(ErroSemPdfTest, ImagemAusente) {
  Listagem l;
  auto& img = l.r.AddBand(btSummary, "rlbLogo").Add<TReportImage>("imgLogo");
  // Loading the absent file from the report's handler aborts Prepare with the path in the message.
  l.r.BeforePrint = [&](bool&) { img.Picture.LoadFromFile(pasta / "logo.png"); };
  try {
    Gerar(l.r);
    FAIL();
  } catch (const EOrvReportException& e) {
    EXPECT_EQ(e.what(), "Arquivo de imagem não encontrado: " + (pasta / "logo.png"));
  }
}

// An exception from a band handler reaches the caller unchanged in type and text. The page number
// reads 0 afterwards.
TEST_F(ErroSemPdfTest, ManipuladorQueLancaPassaAExcecaoAdiante) {
  Listagem l;
  l.r.AddBand(btSummary, "rlbFalha").BeforePrint = [](bool&) {
    throw std::runtime_error("Componente OrvNFe não atribuído");
  };
  try {
    Gerar(l.r);
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Componente OrvNFe não atribuído");
  }
  EXPECT_EQ(l.r.PageNumber(), 0);
}

// The page is 15 mm wide, narrower than the two 10 mm margins together, so Prepare refuses it.
TEST_F(ErroSemPdfTest, PaginaMaisEstreitaQueAsMargens) {
  TReport r;
  r.PageWidthMM = 15;
  r.AddBand(btDetail, "b");
  try {
    Gerar(r);
    FAIL();
  } catch (const EOrvReportException& e) {
    EXPECT_STREQ(e.what(),
                 "A largura da página (15.00 mm) não comporta as margens esquerda e direita.");
  }
}

// Only the message prefix is compared, because the rest follows the system error. No file may
// exist at the path afterwards.
TEST(ReportPdfFile, PastaInexistenteGeraErroSemArquivo) {
  Listagem l;
  l.linhas = 1;
  TPastaTemporaria pasta;
  const std::string pdf = pasta / "nao-existe/nota.pdf";
  try {
    SavePdf(l.Preparar(), pdf);
    FAIL();
  } catch (const EOrvReportException& e) {
    EXPECT_EQ(
        std::string(e.what()).rfind("Não foi possível gravar o arquivo PDF \"" + pdf + "\": ", 0),
        0u)
        << e.what();
  }
  EXPECT_FALSE(std::filesystem::exists(pdf));
}

}  // namespace
}  // namespace orv
