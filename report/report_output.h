// report/report_output.h - painting prepared pages on a PDF or a printer.
//
// The pages are drawn exactly as prepared. A PDF is built whole in memory
// before anything is written, so a failure leaves no partial file or stream.
#pragma once
#include <iosfwd>
#include <string>
#include <vector>

#include "report/report_prepared.h"
#include "report/report_progress.h"

namespace orv {

// The PDF document, with the report's title, author, keywords and creator;
// `progress` hears of each page painted.
std::string PdfBytes(const TPreparedReport& report, const TReportProgress& progress = {});
// Writes the PDF to a caller's stream.
void WritePdf(const TPreparedReport& report, std::ostream& out,
              const TReportProgress& progress = {});
// Writes the PDF file, replacing it only once the whole document is ready; the
// folder must exist. Raises EOrvReportException when the file cannot be written.
void SavePdf(const TPreparedReport& report, const std::string& fileName,
             const TReportProgress& progress = {});

struct TPrintOptions {
  std::string PrinterName;  // empty, or not installed: the default printer
  int Copies = 1;           // 0 or less: the printer's own setting
  bool OneSided = true;     // switch duplex printing off
  bool ShowDialog = false;  // the print dialog first (needs a QApplication)
  // Instead of a printer, write what would be printed to this PDF file.
  std::string OutputFileName;
  // Hears of each page painted for the printer (or the preview).
  TReportProgress OnProgress;
};

// Prints the pages as one job named after the report's title. Returns false
// when the print dialog was cancelled.
bool Print(const TPreparedReport& report, const TPrintOptions& options = {});

// Names of the installed printers, and the default one (empty when none).
std::vector<std::string> PrinterNames();
std::string DefaultPrinterName();

}  // namespace orv
