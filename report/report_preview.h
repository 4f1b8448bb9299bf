// report/report_preview.h - the on-screen preview, the report layer's only use
// of Qt Widgets. The program must run a QApplication.
#pragma once
#include <string>

#include "report/report_output.h"

namespace orv {

// Shows the pages in a modal preview window, from which the operator may
// print with `options`; returns when the window closes.
void ShowPreview(const TPreparedReport& report, const TPrintOptions& options = {},
                 const std::string& caption = "");

}  // namespace orv
