// report/report.cpp - bands, sub-reports and the report's settings.
#include "report/report.h"

#include "report/report_error.h"

namespace orv {

// subReport is null for a band that belongs to the report itself.
TReportBand::TReportBand(std::string name, TReportBandKind kind, TReport& report,
                         TReportSubReport* subReport)
    : TReportPanel(std::move(name)), Kind(kind), FReport(report), FSubReport(subReport) {}

// A band without its own font takes the report's font directly; no parent chain is walked.
TReportFont TReportBand::EffectiveFont() const { return Font ? *Font : FReport.Font; }

double TReportBand::EffectiveWidth() const {
  return FSubReport ? FSubReport->Width() : FReport.ContentWidth();
}

TReportSubReport::TReportSubReport(std::string name, TReportBandKind kind, TReport& report)
    : Name(std::move(name)), Kind(kind), FReport(report) {}

// The band is owned by FBands. Its section entry records where it falls among this sub-report's
// bands, which sets the printing order.
TReportBand& TReportSubReport::AddBand(TReportBandKind kind, const std::string& name) {
  FBands.push_back(std::make_unique<TReportBand>(name, kind, FReport, this));
  FSections.push_back({FBands.back().get(), nullptr});
  return *FBands.back();
}

double TReportSubReport::Width() const {
  // On a 210 mm page with 10 mm margins each side the content is 190 mm. Sub-report margins of 5 +
  // 5 mm leave 180 mm, converted to report pixels.
  return FReport.ContentWidth() - MMToReportPixels(Margins.Left + Margins.Right);
}

TReport::TReport() = default;
TReport::~TReport() = default;

void TReport::SetA4(TReportOrientation orientation) {
  // Margins are left as they were. Switching to A4 also ends unlimited height.
  PageWidthMM = orientation == poPortrait ? 210 : 297;
  PageHeightMM = orientation == poPortrait ? 297 : 210;
  UnlimitedHeight = false;
}

TReportBand& TReport::AddBand(TReportBandKind kind, const std::string& name) {
  FBands.push_back(std::make_unique<TReportBand>(name, kind, *this, nullptr));
  FSections.push_back({FBands.back().get(), nullptr});
  return *FBands.back();
}

TReportSubReport& TReport::AddSubReport(TReportBandKind kind, const std::string& name) {
  // Only detail or summary kinds are accepted here; any other kind raises before anything is
  // added.
  if (kind != btDetail && kind != btSummary)
    throw EOrvReportException("O sub-relatório \"" + name +
                              "\" deve ser de detalhe ou de sumário.");
  FSubReports.push_back(std::make_unique<TReportSubReport>(name, kind, *this));
  // The section has no band, so passes over the report's sections that only look at bands skip
  // sub-reports.
  FSections.push_back({nullptr, FSubReports.back().get()});
  return *FSubReports.back();
}

TReportImage& TReport::AddWatermark(const std::string& name) {
  FWatermarks.push_back(std::make_unique<TReportImage>(name));
  return *FWatermarks.back();
}

TReportPanel& TReport::AddOverlay(const std::string& name) {
  FOverlays.push_back(std::make_unique<TReportPanel>(name));
  return *FOverlays.back();
}

// The pointers stay owned by the report and are valid only while it lives.
std::vector<TReportPanel*> TReport::Overlays() const {
  std::vector<TReportPanel*> out;
  for (const auto& o : FOverlays) out.push_back(o.get());
  return out;
}

// The search order is: the report's bands and their controls, then each sub-report's bands, then
// watermarks, then overlays. The first match wins, so a duplicated name finds the earliest in that
// order.
TReportControl* TReport::FindControl(const std::string& name) const {
  auto search = [&](const std::vector<TReportSection>& sections) -> TReportControl* {
    for (const TReportSection& s : sections) {
      if (!s.Band) continue;
      if (s.Band->Name == name) return s.Band;
      if (TReportControl* c = s.Band->FindControl(name)) return c;
    }
    return nullptr;
  };
  if (TReportControl* c = search(FSections)) return c;
  for (const auto& sub : FSubReports)
    if (TReportControl* c = search(sub->Sections())) return c;
  for (const auto& w : FWatermarks)
    if (w->Name == name) return w.get();
  for (const auto& o : FOverlays) {
    if (o->Name == name) return o.get();
    if (TReportControl* c = o->FindControl(name)) return c;
  }
  return nullptr;
}

// Page width converted from millimetres to report pixels.
double TReport::PageWidth() const { return MMToReportPixels(PageWidthMM); }

double TReport::ContentWidth() const {
  return MMToReportPixels(PageWidthMM - Margins.Left - Margins.Right);
}

}  // namespace orv
