// Progress: each page laid out, then each page painted.
#include <gtest/gtest.h>

#include <tuple>

#include "report/report.h"
#include "report/report_output.h"
#include "report/report_preview.h"
#include "report/tests/report_test_util.h"

namespace orv {
namespace {

using TPasso = std::tuple<TReportProgressStage, int, int>;

// Keeps every progress call in the order it arrives. The hook captures `this`, so the Registro
// must outlive every use of the hook.
struct Registro {
  std::vector<TPasso> passos;
  TReportProgress Gancho() {
    return [this](TReportProgressStage s, int pagina, int total) {
      passos.emplace_back(s, pagina, total);
    };
  }
};

// Three A4 pages of 20 px rows.
TPreparedReport Preparar(const TReportProgress& progresso) {
  TReport r;
  r.SetA4();
  // 120 rows of 20 px fill exactly three A4 pages, as the next check requires.
  r.OnDataRecord = [](int n, bool& eof) { eof = n > 120; };
  r.AddBand(btDetail, "b").Height = 20;
  r.OnProgress = progresso;
  TPreparedReport p;
  EXPECT_TRUE(r.Prepare(p));
  EXPECT_EQ(p.Pages.size(), 3u);
  return p;
}

TEST(ReportProgress, PaginasPreparadasEDepoisDesenhadasNoPdfENaImpressora) {
  Registro preparo, pdf, impressao;
  const TPreparedReport p = Preparar(preparo.Gancho());
  // While pages are laid out their count is not yet known, so the total passed is 0. Pages are
  // numbered from 1.
  EXPECT_EQ(preparo.passos, (std::vector<TPasso>{
                                {rpsPreparing, 1, 0}, {rpsPreparing, 2, 0}, {rpsPreparing, 3, 0}}));
  // By painting time the count is known, so each step carries the total of 3.
  const std::vector<TPasso> desenho{{rpsPainting, 1, 3}, {rpsPainting, 2, 3}, {rpsPainting, 3, 3}};
  PdfBytes(p, pdf.Gancho());
  EXPECT_EQ(pdf.passos, desenho);

  report_test::TPastaTemporaria pasta;
  TPrintOptions opcoes;
  opcoes.OutputFileName = pasta / "impresso.pdf";
  opcoes.OnProgress = impressao.Gancho();
  // Printing to an output file reports the same painting steps as PdfBytes.
  EXPECT_TRUE(Print(p, opcoes));
  EXPECT_EQ(impressao.passos, desenho);
}

TEST(ReportProgress, JanelaSemAplicacaoComJanelasNaoAparece) {
  // The tests run a QGuiApplication: a PDF service has no windows to show.
  TReportProgressWindow janela("DANFe");
  // Without an application that has windows, Hook returns an empty callback and the window is
  // never shown. Preparing with that empty hook must still succeed.
  EXPECT_FALSE(janela.Hook());
  EXPECT_FALSE(janela.Shown());
  Preparar(janela.Hook());
}

}  // namespace
}  // namespace orv
