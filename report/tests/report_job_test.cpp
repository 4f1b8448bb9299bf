// A print job of three A4 notes shaped like the DANFe layouts: per-note page
// numbering, a continuation page asked for by a handler, a watermark moved by
// later bands' handlers, labels created at run time and the access key as a
// Code 128 bar code brought in front of its background.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <memory>

#include "report/code128.h"
#include "report/report.h"
#include "report/report_output.h"
#include "report/tests/report_test_util.h"

namespace orv {
namespace {

using report_test::Executar;
using report_test::TPastaTemporaria;

// Every control carrying this tag is restyled to bold Arial 10 px in the report's BeforePrint,
// including labels created there.
constexpr int kNegrito = 703;  // tag of the value labels

struct NotaSintetica {
  std::string chave;
  int itens;
  int volumes;
  bool continuacao;  // additional information that did not fit the footer
};

// Encodes a 60×40 light-grey image with a darker diagonal as PNG bytes in memory, for the
// watermark picture.
std::string PngMarcaDagua() {
  QImage img(60, 40, QImage::Format_RGB32);
  img.fill(0xDDDDDD);
  for (int x = 0; x < 60; ++x) img.setPixel(x, x * 40 / 60, 0xAAAAAA);
  QBuffer buf;
  buf.open(QIODevice::WriteOnly);
  img.save(&buf, "PNG");
  return buf.data().toStdString();
}

// Builds one note's TReport. The handlers capture `this` and references to controls owned by `r`,
// so an instance must not move once built; the fixture holds each one through a unique_ptr.
class DanfeSintetico {
 public:
  static constexpr double kTopoMarcaRodape = 450, kTopoMarcaContinuacao = 300;
  TReport r;

  explicit DanfeSintetico(const NotaSintetica& n) : FNota(n) {
    r.SetA4();
    r.Margins = {7, 7, 7, 7};
    r.Title = n.chave;
    r.Author = "Orvelin Automação Comercial";
    // Nine digits from offset 25 of the key. For the first note this gives "000000123", which
    // pdfinfo must show under Keywords.
    r.Keywords = "Número:" + n.chave.substr(25, 9) + "; Destinatário: José Conceição";
    r.Creator = "Orvelin";

    auto& marca = r.AddWatermark("rliMarcaDagua1");
    marca.Picture.LoadFromData(PngMarcaDagua());
    Caixa(marca, 200, 0, 327, 234);
    marca.Scaled = marca.Center = true;

    auto& emitente = r.AddBand(btPageHeader, "rlbEmitente");
    emitente.Height = 120;
    emitente.Borders = TReportBorders::Box();
    Rotulo(emitente, "rlmEmitente", "MERCADO BOA VISTA LTDA", 8, 8);
    auto& folha = emitente.Add<TReportSystemInfo>("rllPageNumber");
    folha.Info = itPageOfPages;
    folha.Caption = "fl. ";
    folha.Left = 8;
    folha.Top = 40;
    // The bar code is added before the white shape below. Without being brought to the front on
    // each page, the later shape would be drawn over it.
    auto& codigo = Caixa(emitente.Add<TReportImage>("rlbCodigoBarras"), 380, 8, 330, 45);
    codigo.Stretch = true;
    LoadCode128C(codigo.Picture, n.chave);
    // A white box laid over the bar code: only bringing it to the front shows it.
    auto& fundo = Caixa(emitente.Add<TReportShape>("rliChave"), 370, 4, 350, 100);
    fundo.Filled = true;
    fundo.Pen.Width = 0;
    Rotulo(emitente, "rllChave", n.chave, 390, 70);
    // Runs for every page header. On page 2 and later of a note it hides the footer band, retitles
    // the items header and moves the watermark to 300.
    emitente.BeforePrint = [this, &codigo, &marca](bool&) {
      codigo.BringToFront();
      if (r.PageNumber() < 2) return;
      r.FindControl("rlbDadosAdicionais")->Visible = false;
      static_cast<TReportLabel*>(r.FindControl("rllTituloItens"))->Caption =
          "CONTINUAÇÃO DOS DADOS DO PRODUTO / SERVIÇOS";
      marca.Top = kTopoMarcaContinuacao;
    };

    auto& transp = r.AddBand(btTitle, "rlbTransp");
    transp.Height = 40;
    Rotulo(transp, "rllTransQTDE", "1", 8, 4).Tag = kNegrito;
    Rotulo(transp, "rllTransEspecie", "CAIXA", 80, 4).Tag = kNegrito;

    auto& cab = r.AddBand(btColumnHeader, "rlbCabecalhoItens");
    cab.Height = 20;
    Rotulo(cab, "rllTituloItens", "DADOS DO PRODUTO / SERVIÇOS", 0, 2);

    auto& itens = r.AddSubReport(btDetail, "subItens");
    // Records print while `rec` is not past the item count. FItem keeps the current record number
    // for the detail band's handler.
    itens.OnDataRecord = [this](int rec, bool& eof) {
      eof = rec > FNota.itens;
      FItem = rec;
    };
    auto& linha = itens.AddBand(btDetail, "rlbItens");
    linha.Height = 20;
    auto& desc = Rotulo(linha, "rlmDescricao", "", 8, 2);
    linha.BeforePrint = [this, &desc](bool&) { desc.Caption = "ITEM " + std::to_string(FItem); };

    auto& cont = r.AddBand(btSummary, "rlbContinuacaoInformacoesComplementares");
    cont.Height = 40;
    cont.Visible = n.continuacao;
    Rotulo(cont, "rllContinuacao", "CONTINUAÇÃO DAS INFORMAÇÕES COMPLEMENTARES", 8, 4);
    // Forces a new page when the summary would land on page 1. This puts the continuation on the
    // note's second page (job page 4 for the second note).
    cont.BeforePrint = [this](bool&) {
      if (r.PageNumber() == 1) r.NewPage();
    };

    auto& adic = r.AddBand(btPageFooter, "rlbDadosAdicionais");
    adic.Height = 100;
    adic.Borders = TReportBorders::Box();
    Rotulo(adic, "rllDadosAdicionais", "INFORMAÇÕES COMPLEMENTARES", 8, 4);
    // The footer prints only on page 1, because later headers hide it. It restores the watermark
    // top to 450 there.
    adic.BeforePrint = [&marca](bool&) { marca.Top = kTopoMarcaRodape; };

    // Before page 1: one label per further volume, then every value label
    // restyled by its tag.
    r.BeforePrint = [this, &transp](bool&) {
      // Three volumes give rllTransQTDE1 "2" at top 18 and rllTransQTDE2 "3" at top 32, with
      // rllTransEspecie1 and 2 both reading "CAIXA".
      for (int v = 2; v <= FNota.volumes; ++v)
        for (const char* modelo : {"rllTransQTDE", "rllTransEspecie"}) {
          const auto* m = static_cast<TReportLabel*>(transp.FindControl(modelo));
          auto& l = transp.Add<TReportLabel>(modelo + std::to_string(v - 1));
          l.Tag = m->Tag;
          l.Left = m->Left;
          l.Top = m->Top + (v - 1) * 14;
          l.Caption = m->Caption == "1" ? std::to_string(v) : m->Caption;
        }
      // This runs after the volume labels are added, so the copies, which carry tag 703, are made
      // bold too.
      for (const TReportSection& s : r.Sections())
        if (s.Band)
          for (int i = 0; i < s.Band->ControlCount(); ++i)
            if (TReportControl& c = s.Band->Controls(i); c.Tag == kNegrito)
              c.Font = TReportFont::Px("Arial", 10, true);
    };
  }

  TPreparedReport Preparar() {
    TPreparedReport p;
    EXPECT_TRUE(r.Prepare(p));
    return p;
  }

 private:
  NotaSintetica FNota;
  int FItem = 0;

  template <class T>
  static T& Caixa(T& c, double left, double top, double width, double height) {
    c.Left = left;
    c.Top = top;
    c.Width = width;
    c.Height = height;
    return c;
  }

  static TReportLabel& Rotulo(TReportPanel& p, const std::string& nome, const std::string& texto,
                              double left, double top) {
    auto& l = p.Add<TReportLabel>(nome);
    l.Caption = texto;
    l.Left = left;
    l.Top = top;
    return l;
  }
};

const NotaSintetica kNotas[] = {
    {"35240112345678000195550010000001231123456786", 40, 3, false},  // items overflow
    {"35240112345678000195550010000001241123456781", 3, 1, true},    // continuation page
    {"35240112345678000195550010000001251123456777", 90, 1, false},  // three pages
};

class ReportJobTest : public ::testing::Test {
 protected:
  std::vector<std::unique_ptr<DanfeSintetico>> danfes;
  TPreparedReport job;

  // The first note's prepared report becomes the job and the others are appended. Each note keeps
  // its own "fl. n/total" numbering.
  void SetUp() override {
    for (const NotaSintetica& n : kNotas) {
      danfes.push_back(std::make_unique<DanfeSintetico>(n));
      if (danfes.size() == 1)
        job = danfes.back()->Preparar();
      else
        job.Append(danfes.back()->Preparar());
    }
  }
};

// First page of each note in the job, and its page count.
const std::pair<int, int> kPaginasDasNotas[] = {{1, 2}, {3, 2}, {5, 3}};

TEST_F(ReportJobTest, PaginasMarcaDaguaEControlesCriadosNaPreparacao) {
  ASSERT_EQ(job.Pages.size(), 7u) << job.Dump();
  for (const auto& [primeira, total] : kPaginasDasNotas)
    for (int n = 1; n <= total; ++n) {
      // Zero-based page index: the second note's first page (primeira 3, n 1) is index 2.
      const TPreparedPage& pg = job.Pages[static_cast<size_t>(primeira + n - 2)];
      SCOPED_TRACE("página " + std::to_string(primeira + n - 1));
      EXPECT_EQ(pg.Find("rllPageNumber")->Text,
                "fl. " + std::to_string(n) + "/" + std::to_string(total));
      const TPlacedItem& marca = pg.Items.front();
      EXPECT_EQ(marca.Name, "rliMarcaDagua1");
      const double topo =
          n == 1 ? DanfeSintetico::kTopoMarcaRodape : DanfeSintetico::kTopoMarcaContinuacao;
      // The watermark's top is the 7 mm page margin plus the top set by the handlers.
      EXPECT_DOUBLE_EQ(marca.Box.Top, MMToReportPixels(7) + topo);
      EXPECT_EQ(pg.Find("rllDadosAdicionais") != nullptr, n == 1);
      EXPECT_EQ(
          pg.Find("rllTituloItens")->Text,
          n == 1 ? "DADOS DO PRODUTO / SERVIÇOS" : "CONTINUAÇÃO DOS DADOS DO PRODUTO / SERVIÇOS");
    }
  // The continuation waits for page 2 of its note, with no items there.
  EXPECT_EQ(job.Pages[2].Find("rllContinuacao"), nullptr);
  ASSERT_NE(job.Pages[3].Find("rllContinuacao"), nullptr);
  EXPECT_TRUE(job.Pages[3].FindAll("rlmDescricao").empty());
  // Volumes 2 and 3 of note 1, created before page 1, styled by their tag.
  for (const auto& [nome, texto] :
       {std::pair{"rllTransQTDE1", "2"}, {"rllTransQTDE2", "3"}, {"rllTransEspecie2", "CAIXA"}}) {
    const TPlacedItem* it = job.Pages[0].Find(nome);
    ASSERT_NE(it, nullptr) << nome;
    EXPECT_EQ(it->Text, texto);
    EXPECT_TRUE(it->Font.Bold);
  }
  // The second note has one volume, so its first page carries no copied volume labels.
  EXPECT_EQ(job.Pages[2].Find("rllTransQTDE1"), nullptr);
}

TEST_F(ReportJobTest, PdfTemNumeracaoPorNotaCodigoDeBarrasLegivelEInformacoes) {
  TPastaTemporaria pasta;
  const std::string pdf = pasta / "danfes.pdf";
  SavePdf(job, pdf);
  EXPECT_EQ(report_test::PaginasPdf(pdf), 7);
  for (const auto& [primeira, total] : kPaginasDasNotas)
    for (int n = 1; n <= total; ++n) {
      const std::string p = std::to_string(primeira + n - 1);
      const std::string texto =
          Executar("pdftotext -layout -f " + p + " -l " + p + " '" + pdf + "' -");
      EXPECT_NE(texto.find("fl. " + std::to_string(n) + "/" + std::to_string(total)),
                std::string::npos)
          << texto;
    }
  EXPECT_NE(Executar("pdftotext -f 4 -l 4 '" + pdf + "' -")
                .find("CONTINUAÇÃO DAS INFORMAÇÕES COMPLEMENTARES"),
            std::string::npos);

  for (size_t nota = 0; nota < 3; ++nota) {
    const std::string p = std::to_string(kPaginasDasNotas[nota].first);
    // Renders only page `p` at 300 dpi under the prefix "pg". zbarimg then reads the file named
    // with that prefix and the page number.
    Executar("pdftoppm -r 300 -png -f " + p + " -l " + p + " '" + pdf + "' '" + (pasta / "pg") +
             "'");
    EXPECT_EQ(Executar("zbarimg -q --raw '" + (pasta / "pg-") + p + ".png'"),
              kNotas[nota].chave + "\n");
  }

  // pdfinfo pads each field name with blanks to a fixed column, and the expected lines include
  // that padding.
  const std::string info = Executar("pdfinfo '" + pdf + "'");
  for (const std::string& linha :
       {"Title:           " + kNotas[0].chave,
        std::string("Author:          Orvelin Automação Comercial"),
        std::string("Keywords:        Número:000000123; Destinatário: José Conceição")})
    EXPECT_NE(info.find(linha + "\n"), std::string::npos) << linha << "\n" << info;
}

}  // namespace
}  // namespace orv
