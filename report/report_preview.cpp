// report/report_preview.cpp - the preview window and the print dialog: the
// only unit of the report layer that uses Qt Widgets.
#include "report/report_preview.h"

#include <QApplication>
#include <QLabel>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QVBoxLayout>
#include <QWidget>
#include <exception>

#include "report/internal/painter.h"
#include "report/internal/qt_font.h"
#include "report/report_error.h"

namespace orv {

namespace {

// Throws unless the running application is a QApplication, because a bare QCoreApplication or
// QGuiApplication cannot host widgets. When no application exists, the cast of a null instance
// also yields null, so it throws then too.
void RequireWidgets() {
  if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr)
    throw EOrvReportException(
        "A visualização e o diálogo de impressão exigem uma aplicação com "
        "janelas (QApplication).");
}

}  // namespace

namespace report_internal {

// Modal print dialog on `printer`. It returns true only when the operator accepts.
bool ExecPrintDialog(QPrinter& printer) {
  RequireWidgets();
  QPrintDialog dialog(&printer);
  return dialog.exec() == QDialog::Accepted;
}

}  // namespace report_internal

void ShowPreview(const TPreparedReport& report, const TPrintOptions& options,
                 const std::string& caption) {
  RequireWidgets();
  // The QApplication check comes first, so an empty report still throws without one. With one, it
  // returns without opening any window.
  if (report.Pages.empty()) return;
  QPrinter printer(QPrinter::HighResolution);
  report_internal::ApplyPrintOptions(printer, options, report.Title);
  QPrintPreviewDialog dialog(&printer);
  if (!caption.empty()) dialog.setWindowTitle(report_internal::ToQ(caption));
  std::exception_ptr failure;
  // The lambda captures `failure` and `dialog` by reference. That is valid because exec() blocks
  // until the dialog closes. The preview may ask for painting more than once, and only the first
  // exception is kept.
  QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&](QPrinter* p) {
    // Exceptions must not cross Qt's event loop: keep the first, close, rethrow.
    try {
      report_internal::PaintDocument(*p, report, options.OnProgress);
    } catch (...) {
      if (!failure) failure = std::current_exception();
      // Rejecting ends exec(), so a failed paint does not leave the window open.
      dialog.reject();
    }
  });
  dialog.exec();
  // Rethrown only after exec() has returned, outside Qt's event loop.
  if (failure) std::rethrow_exception(failure);
}

// Text and Bar are created as children of Window, so Qt deletes them together with it.
struct TReportProgressWindow::TWindow {
  QWidget Window;
  QLabel* Text = new QLabel(&Window);
  QProgressBar* Bar = new QProgressBar(&Window);

  explicit TWindow(const std::string& caption) {
    Window.setWindowTitle(report_internal::ToQ(caption.empty() ? "Relatório" : caption));
    auto* layout = new QVBoxLayout(&Window);
    layout->addWidget(Text);
    layout->addWidget(Bar);
    Text->setMinimumWidth(280);
    // A range of 0..0 makes the bar a busy indicator with no known end, since the page count is
    // still 0 while preparing.
    Bar->setRange(0, 0);
  }

  // While painting page 3 of 5, the range becomes 0..5 and the value 3. On page 5 of 5 the window
  // hides. A later call that is not the last painted page shows it again.
  void Show(TReportProgressStage stage, int page, int count) {
    if (stage == rpsPreparing) {
      Text->setText(QString("Preparando página %1...").arg(page));
      Bar->setRange(0, 0);
    } else {
      Text->setText(QString("Gerando página %1 de %2...").arg(page).arg(count));
      Bar->setRange(0, count);
      Bar->setValue(page);
    }
    if (stage == rpsPainting && page == count)
      Window.hide();
    else if (!Window.isVisible())
      Window.show();
    // Paint now: the report runs on the event loop's thread.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  }
};

// Without a QApplication, FWindow stays null: Hook() then returns an empty function and Shown()
// returns false.
TReportProgressWindow::TReportProgressWindow(const std::string& caption) {
  if (qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr)
    FWindow = std::make_shared<TWindow>(caption);
}

TReportProgressWindow::~TReportProgressWindow() = default;

bool TReportProgressWindow::Shown() const { return FWindow && FWindow->Window.isVisible(); }

TReportProgress TReportProgressWindow::Hook() {
  if (!FWindow) return {};
  // The hook holds only a weak_ptr. A hook called after the window object is destroyed finds
  // nothing to lock and does nothing.
  return [window = std::weak_ptr<TWindow>(FWindow)](TReportProgressStage stage, int page,
                                                    int count) {
    if (const auto w = window.lock()) w->Show(stage, page, count);
  };
}

}  // namespace orv
