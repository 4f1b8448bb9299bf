// report/report_progress.h - progress of a long report: pages prepared, then
// pages painted (on a PDF, a printer or the preview), for a status window.
#pragma once
#include <cstdint>
#include <functional>

namespace orv {

enum TReportProgressStage : uint8_t {
  rpsPreparing,  // Page: pages laid out so far; Count: 0 (not known yet)
  rpsPainting,   // Page: the page just painted; Count: pages of the document
};

// Called after each page; empty means nobody is listening.
using TReportProgress = std::function<void(TReportProgressStage Stage, int Page, int Count)>;

}  // namespace orv
