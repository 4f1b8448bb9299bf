// report/report_output.cpp
#include "report/report_output.h"

#include <QBuffer>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSaveFile>
#include <ostream>

#include "report/internal/painter.h"
#include "report/internal/pdf_info.h"
#include "report/internal/qt_font.h"
#include "report/report_error.h"
#include "report/report_text.h"

namespace orv {

using report_internal::FromQ;
using report_internal::ToQ;

// Paints every page into an in-memory buffer at 1200 dpi. Title and creator go through the writer.
// Author and keywords are added to the finished bytes afterwards, and only when either is set, so
// a report without them keeps the writer's output unchanged.
std::string PdfBytes(const TPreparedReport& report, const TReportProgress& progress) {
  EnsureReportApplication();
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  {
    QPdfWriter writer(&buffer);
    writer.setResolution(1200);
    writer.setTitle(ToQ(report.Title));
    writer.setCreator(ToQ(report.Creator));
    report_internal::PaintDocument(writer, report, progress);
  }
  std::string pdf = buffer.data().toStdString();
  // The writer has no author or keywords of its own.
  if (!report.Author.empty() || !report.Keywords.empty())
    pdf = report_internal::WithDocumentInfo(
        std::move(pdf), {report.Title, report.Author, report.Keywords, report.Creator});
  return pdf;
}

// The whole document is built before the first byte is written, so a failure while preparing the
// bytes throws with the stream untouched. A failed write is detected through the stream's state.
void WritePdf(const TPreparedReport& report, std::ostream& out, const TReportProgress& progress) {
  const std::string pdf = PdfBytes(report, progress);
  out.write(pdf.data(), static_cast<std::streamsize>(pdf.size()));
  if (!out) throw EOrvReportException("Não foi possível escrever o PDF no fluxo de saída.");
}

void SavePdf(const TPreparedReport& report, const std::string& fileName,
             const TReportProgress& progress) {
  const std::string pdf = PdfBytes(report, progress);
  // QSaveFile writes to a temporary file and replaces the target only on commit. A failed open, a
  // short write or a failed commit all take the same path: the reason is read, the temporary is
  // discarded, and the exception names the file.
  QSaveFile file(ToQ(fileName));
  if (!file.open(QIODevice::WriteOnly) ||
      file.write(pdf.data(), static_cast<qint64>(pdf.size())) != static_cast<qint64>(pdf.size()) ||
      !file.commit()) {
    const std::string reason = FromQ(file.errorString());
    file.cancelWriting();
    throw EOrvReportException("Não foi possível gravar o arquivo PDF \"" + fileName +
                              "\": " + reason);
  }
}

// An empty report returns true without touching any printer or dialog. The printer is set up from
// the options before the name check, because that check looks at the printer name as set up.
bool Print(const TPreparedReport& report, const TPrintOptions& options) {
  EnsureReportApplication();
  if (report.Pages.empty()) return true;
  QPrinter printer(QPrinter::HighResolution);
  report_internal::ApplyPrintOptions(printer, options, report.Title);
  // With an output file name the job goes to a PDF file, so a missing printer is an error only
  // when no file is named.
  if (options.OutputFileName.empty() && printer.printerName().isEmpty())
    throw EOrvReportException("Nenhuma impressora disponível para imprimir o relatório.");
  // A cancelled dialog returns false before any page is painted.
  if (options.ShowDialog && !report_internal::ExecPrintDialog(printer)) return false;
  report_internal::PaintDocument(printer, report, options.OnProgress);
  return true;
}

// The report application is ensured before QPrinterInfo is asked anything.
std::vector<std::string> PrinterNames() {
  EnsureReportApplication();
  std::vector<std::string> out;
  for (const QString& n : QPrinterInfo::availablePrinterNames()) out.push_back(FromQ(n));
  return out;
}

std::string DefaultPrinterName() {
  EnsureReportApplication();
  return FromQ(QPrinterInfo::defaultPrinterName());
}

}  // namespace orv
