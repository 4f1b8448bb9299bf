// report/report_preview.h - the on-screen preview, the report layer's only use
// of Qt Widgets. The program must run a QApplication.
#pragma once
#include <memory>
#include <string>

#include "report/report_output.h"
#include "report/report_progress.h"

namespace orv {

// Shows the pages in a modal preview window, from which the operator may
// print with `options`; returns when the window closes.
void ShowPreview(const TPreparedReport& report, const TPrintOptions& options = {},
                 const std::string& caption = "");

// A small window that follows a report's progress while it lives: "Preparando
// página n..." while the pages are laid out, then "Gerando página n de N...",
// hiding itself after the last page painted (so that it never covers the
// preview). Give Hook() to the report's OnProgress and to the output. Without a
// QApplication (a service writing PDFs) it shows nothing.
class TReportProgressWindow {
 public:
  explicit TReportProgressWindow(const std::string& caption = "");
  ~TReportProgressWindow();
  TReportProgressWindow(const TReportProgressWindow&) = delete;
  TReportProgressWindow& operator=(const TReportProgressWindow&) = delete;

  // Empty when no window can be shown; a hook kept after the window is gone
  // does nothing.
  TReportProgress Hook();
  bool Shown() const;  // the window is on screen

 private:
  struct TWindow;
  std::shared_ptr<TWindow> FWindow;
};

}  // namespace orv
