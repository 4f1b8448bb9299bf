// PDF document information: title, author, keywords and creator, accents
// included, added to the finished document as an incremental update.
#include <gtest/gtest.h>

#include "report/internal/pdf_info.h"
#include "report/report.h"
#include "report/report_error.h"
#include "report/report_output.h"
#include "report/tests/report_test_util.h"

namespace orv {
namespace {

using report_test::Executar;
using report_test::TPastaTemporaria;

// Builds a report that lays out two A4 pages (the test expects "Pages: 2"). Its rows are 20 px
// high and end once the record number passes 70. Each document field carries accented text.
TReport& Nota(TReport& r) {
  r.SetA4();
  r.Title = "DANFE - Nota fiscal nº 000.000.123";
  r.Author = "Orvelin Automação Comercial";
  // The keywords hold parentheses and a backslash, which a PDF literal string must escape, plus an
  // ampersand and accents. The pdfinfo check below shows they come back unchanged.
  r.Keywords =
      "Número:000.000.123; Data de emissão: 14/12/2026; Destinatário: João & Cia (Filial) \\ "
      "Sul; CNPJ: 12345678000195; Valor total: 1.234,56";
  r.Creator = "Orvelin";
  r.OnDataRecord = [](int n, bool& eof) { eof = n > 70; };
  auto& b = r.AddBand(btDetail, "b");
  b.Height = 20;
  b.Add<TReportLabel>("l").Caption = "AÇÚCAR CRISTAL";
  return r;
}

// pdfinfo's answer with its complaints, if any.
std::string Pdfinfo(const std::string& pdf) { return Executar("{ pdfinfo '" + pdf + "' 2>&1; }"); }

TEST(ReportPdfInfo, LeitorMostraTituloAutorPalavrasChaveECriadorComAcentos) {
  TReport r;
  TPastaTemporaria pasta;
  const std::string pdf = pasta / "nota.pdf";
  // The lambda prepares the report so that SavePdf can take the result in place. `r` stays alive
  // outside it because its fields are read back when the output is checked.
  SavePdf(
      [&] {
        TPreparedReport p;
        EXPECT_TRUE(Nota(r).Prepare(p));
        return p;
      }(),
      pdf);
  const std::string info = Pdfinfo(pdf);
  // pdfinfo pads each label to a fixed column. Matching the whole line up to "\n" catches a value
  // that is cut short or has extra text after it.
  for (const std::string& linha :
       {"Title:           " + r.Title, "Author:          " + r.Author,
        "Keywords:        " + r.Keywords, "Creator:         " + r.Creator,
        std::string("Pages:           2")})
    EXPECT_NE(info.find(linha + "\n"), std::string::npos) << linha << "\n" << info;
  // Inside Pdfinfo, stderr is sent into stdout within the braces, before Executar discards stderr,
  // so pdfinfo's complaints reach `info`. "rror" matches both "Error" and "error".
  EXPECT_EQ(info.find("rror"), std::string::npos) << info;
  // An update after the document as Qt wrote it, whose pages still read.
  const std::string bytes = report_test::LerArquivo(pdf);
  const size_t primeiroFim = bytes.find("%%EOF");
  // A second "%%EOF" after the first shows that an update was appended after the original file's
  // end. The search starts 5 bytes later, which is the length of the marker.
  EXPECT_NE(bytes.find("%%EOF", primeiroFim + 5), std::string::npos);
  // Page 2's label can still be extracted, so the objects Qt wrote are still reachable through the
  // updated cross-reference.
  EXPECT_NE(Executar("pdftotext -f 2 -l 2 '" + pdf + "' -").find("AÇÚCAR CRISTAL"),
            std::string::npos);
}

// Checks three inputs: an empty stream, a header with no trailer, and a trailer whose startxref
// has no offset. Each must throw this exception with this exact message. FAIL() runs only if no
// exception is thrown, and any other exception type escapes and fails the test.
TEST(ReportPdfInfo, FluxoSemEstruturaFinalConhecidaGeraErroClaro) {
  for (const std::string pdf : {"", "%PDF-1.4\nnada\n", "%PDF-1.4\ntrailer\n<< >>\nstartxref\n"}) {
    try {
      report_internal::WithDocumentInfo(pdf, {"t", "a", "k", "c"});
      FAIL();
    } catch (const EOrvReportException& e) {
      EXPECT_STREQ(e.what(),
                   "Não foi possível gravar as informações do documento no PDF: estrutura final "
                   "não reconhecida.");
    }
  }
}

}  // namespace
}  // namespace orv
