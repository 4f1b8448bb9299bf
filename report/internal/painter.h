// report/internal/painter.h - drawing prepared pages with QPainter.
#pragma once
#include <string>

#include "report/report_output.h"

class QPagedPaintDevice;
class QPrinter;

namespace orv::report_internal {

// Paints every page on the device, setting each page's size, and reports each
// page painted.
void PaintDocument(QPagedPaintDevice& device, const TPreparedReport& report,
                   const TReportProgress& progress);

// Printer, copies, duplex, output file and job name from the options.
void ApplyPrintOptions(QPrinter& printer, const TPrintOptions& options, const std::string& title);

// The print dialog (in the Widgets unit); false when cancelled.
bool ExecPrintDialog(QPrinter& printer);

}  // namespace orv::report_internal
