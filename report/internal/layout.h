// report/internal/layout.h - placing a band's controls as page items.
#pragma once
#include <vector>

#include "report/report_controls.h"
#include "report/report_prepared.h"

namespace orv::report_internal {

// A system-information label placed on a page, completed once the page count
// is known.
struct TPendingInfo {
  size_t Item;  // index into the placed items
  TReportInfoKind Info;
  bool SizedToText;  // the box was measured on the caption alone
};

// Appends the page number or count to the item's text; a box measured on the
// caption alone grows to hold it, from the side its alignment keeps.
void CompleteSystemInfo(TPlacedItem& item, const TPendingInfo& pending, const std::string& info);

// Runs the before-print handler of one control and records whether it left
// the control out.
void RunControlHandler(TReportControl& control);
// Runs the before-print handlers of the controls inside `panel`, depth first
// in the order they were added, and records which ones they left out.
void RunControlHandlers(TReportPanel& panel);

// Places a control at its own Left/Top inside `client`, as a panel places an
// unaligned child.
void PlaceFreeControl(const TReportControl& control, const TReportRect& client,
                      std::vector<TPlacedItem>& out, std::vector<TPendingInfo>& pending);

// Places `panel` (background, content, borders) in `box`, appending to `out`.
void PlacePanel(const TReportPanel& panel, const TReportRect& box, std::vector<TPlacedItem>& out,
                std::vector<TPendingInfo>& pending);

// Sets X and Baseline of a text item from its box, alignment and layout.
void PositionText(TPlacedItem& item);

}  // namespace orv::report_internal
