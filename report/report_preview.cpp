// report/report_preview.cpp - the preview window and the print dialog: the
// only unit of the report layer that uses Qt Widgets.
#include "report/report_preview.h"

#include <QApplication>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <exception>

#include "report/internal/painter.h"
#include "report/internal/qt_font.h"
#include "report/report_error.h"

namespace orv {

namespace {

void RequireWidgets() {
  if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr)
    throw EOrvReportException(
        "A visualização e o diálogo de impressão exigem uma aplicação com "
        "janelas (QApplication).");
}

}  // namespace

namespace report_internal {

bool ExecPrintDialog(QPrinter& printer) {
  RequireWidgets();
  QPrintDialog dialog(&printer);
  return dialog.exec() == QDialog::Accepted;
}

}  // namespace report_internal

void ShowPreview(const TPreparedReport& report, const TPrintOptions& options,
                 const std::string& caption) {
  RequireWidgets();
  if (report.Pages.empty()) return;
  QPrinter printer(QPrinter::HighResolution);
  report_internal::ApplyPrintOptions(printer, options, report.Title);
  QPrintPreviewDialog dialog(&printer);
  if (!caption.empty()) dialog.setWindowTitle(report_internal::ToQ(caption));
  std::exception_ptr failure;
  QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&](QPrinter* p) {
    // Exceptions must not cross Qt's event loop: keep the first, close, rethrow.
    try {
      report_internal::PaintDocument(*p, report);
    } catch (...) {
      if (!failure) failure = std::current_exception();
      dialog.reject();
    }
  });
  dialog.exec();
  if (failure) std::rethrow_exception(failure);
}

}  // namespace orv
