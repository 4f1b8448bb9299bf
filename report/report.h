// report/report.h - a band report: page settings, bands, one-level
// sub-reports and the preparation that lays them out on pages.
//
//   TReport r;
//   r.PageWidthMM = 80; r.UnlimitedHeight = true;    // an 80 mm roll
//   auto& titulo = r.AddBand(btTitle, "rlbTitulo");
//   auto& l = titulo.Add<TReportLabel>("lTitulo");
//   auto& itens = r.AddSubReport(btDetail, "rlsbItens");
//   itens.OnDataRecord = [&](int n, bool& eof) { eof = n > total; indice = n - 1; };
//   auto& linha = itens.AddBand(btDetail, "rlbItem");
//   linha.BeforePrint = [&](bool& imprimir) { ... };
//   TPreparedReport p;
//   if (r.Prepare(p)) SavePdf(p, "nota.pdf");
//
// Printing order. Each page starts with the page-header bands; page 1 then
// gets the title bands; every page then gets the column-header bands. For each
// record of the report (OnDataRecord; one record without it) the detail-level
// bands and sub-reports print in the order they were added; then the summary
// bands and summary-level sub-reports, in the order added. Page-footer bands
// close every page at its bottom (right under the content on an unlimited
// page). A sub-report prints its header, title and column-header bands once,
// its detail bands once per record of its own loop, then its summary and
// footer bands once.
//
// Before-print handlers run in printing order: the report's once before
// anything, a band's each time it is about to print (it may change the band
// and its controls, or suppress it), then those of the band's controls. The
// band's height is taken after that: designed Height, grown by auto-expanding
// content (memos), or exactly the content's height with AutoSize. A band that
// does not fit the room left on a page moves to a new page (titles too: those
// that do not fit page 1 carry on on the next pages, before the column
// headers; column headers that do not fit under the titles all move to the
// next page, the content with them); one that does not fit an empty page
// raises EOrvReportException, as do page headers that do not fit their page
// (they never move) and column headers that do not fit under them. Footer
// bands' handlers run when their page is closed; their room is reserved when
// the page opens, after its header bands' handlers ran (which may hide
// footers).
//
// Watermarks lie on the report itself, behind everything on every page. Each
// page places them when it is closed, after its footers' handlers ran (their
// own handlers run then), so any handler that runs while the page is filled
// may still move, change or hide them for that page.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "report/report_controls.h"
#include "report/report_prepared.h"
#include "report/report_progress.h"
#include "report/report_types.h"

namespace orv {

class TReport;
class TReportSubReport;

enum TReportBandKind : uint8_t {
  btPageHeader,
  btTitle,
  btColumnHeader,
  btDetail,
  btSummary,
  btPageFooter,
};

class TReportBand : public TReportPanel {
 public:
  TReportBand(std::string name, TReportBandKind kind, TReport& report, TReportSubReport* subReport);
  const TReportBandKind Kind;

  TReport& Report() const { return FReport; }
  TReportSubReport* SubReport() const { return FSubReport; }
  TReportFont EffectiveFont() const override;  // own, else the report's
  double EffectiveWidth() const override;      // page content less sub-report margins

 private:
  TReport& FReport;
  TReportSubReport* FSubReport;
};

// A band or a sub-report, in the order they were added to their container.
struct TReportSection {
  TReportBand* Band = nullptr;
  TReportSubReport* SubReport = nullptr;
};

class TReportSubReport {
 public:
  TReportSubReport(std::string name, TReportBandKind kind, TReport& report);
  TReportSubReport(const TReportSubReport&) = delete;
  TReportSubReport& operator=(const TReportSubReport&) = delete;

  std::string Name;
  const TReportBandKind Kind;  // where it prints among the report's bands
  bool Visible = true;
  TReportMargins Margins;  // millimetres; left and right narrow its bands

  std::function<void(bool& PrintIt)> BeforePrint;
  // Asked before each record n (from 1); setting Eof ends the loop without
  // record n. Without a handler the sub-report has one record.
  std::function<void(int RecNo, bool& Eof)> OnDataRecord;

  TReportBand& AddBand(TReportBandKind kind, const std::string& name);
  const std::vector<TReportSection>& Sections() const { return FSections; }
  TReport& Report() const { return FReport; }
  double Width() const;  // report pixels

 private:
  TReport& FReport;
  std::vector<std::unique_ptr<TReportBand>> FBands;
  std::vector<TReportSection> FSections;
};

enum TReportOrientation : uint8_t { poPortrait, poLandscape };

class TReport {
 public:
  TReport();
  ~TReport();
  TReport(const TReport&) = delete;
  TReport& operator=(const TReport&) = delete;

  std::string Name;
  std::string Title;   // PDF title and print-job name
  std::string Author;  // PDF document information
  std::string Keywords;
  std::string Creator;

  // Paper, in millimetres. With UnlimitedHeight there is one page as long as
  // its content (PageHeightMM is then ignored).
  double PageWidthMM = 210;
  double PageHeightMM = 297;
  bool UnlimitedHeight = false;
  TReportMargins Margins{10, 10, 10, 10};  // millimetres
  TReportFont Font = TReportFont::Px("Arial", 13);

  // Once before the first band; PrintIt false cancels the preparation.
  std::function<void(bool& PrintIt)> BeforePrint;
  // Records of the report itself, as for sub-reports; one when empty.
  std::function<void(int RecNo, bool& Eof)> OnDataRecord;
  // After each page is laid out (rpsPreparing).
  TReportProgress OnProgress;

  void SetA4(TReportOrientation orientation = poPortrait);

  TReportBand& AddBand(TReportBandKind kind, const std::string& name);
  // Sub-reports print at detail, title or summary level.
  TReportSubReport& AddSubReport(TReportBandKind kind, const std::string& name);
  const std::vector<TReportSection>& Sections() const { return FSections; }
  // A picture behind everything on every page, placed at its Left/Top inside
  // the page margins (a centred, scaled watermark, for instance). Several are
  // drawn in the order added.
  TReportImage& AddWatermark(const std::string& name);
  // A panel over the page content (a receipt stub beside the bands, say),
  // placed at its Left/Top inside the page margins as each page opens, after
  // its header bands' handlers ran; hide it for the pages that go without.
  // Bands make no room for it: give them margins.
  TReportPanel& AddOverlay(const std::string& name);
  // The overlays, in the order added.
  std::vector<TReportPanel*> Overlays() const;
  // Searches every band, sub-reports' too, the watermarks and the overlays;
  // nullptr when absent.
  TReportControl* FindControl(const std::string& name) const;

  double PageWidth() const;     // report pixels
  double ContentWidth() const;  // page width less the left and right margins

  // During preparation: the page being filled (from 1); 0 otherwise.
  int PageNumber() const { return FPageNumber; }
  // From a band's handler: that band starts on a new page (unless the page
  // holds nothing but its headers yet).
  void NewPage() { FNewPageRequested = true; }

  // Runs the handlers, lays out and paginates. False, with `result` emptied,
  // when the report's BeforePrint cancelled. Handler exceptions pass through.
  bool Prepare(TPreparedReport& result);

 private:
  friend class TReportPreparer;
  std::vector<std::unique_ptr<TReportBand>> FBands;
  std::vector<std::unique_ptr<TReportSubReport>> FSubReports;
  std::vector<TReportSection> FSections;
  std::vector<std::unique_ptr<TReportImage>> FWatermarks;
  std::vector<std::unique_ptr<TReportPanel>> FOverlays;
  int FPageNumber = 0;
  bool FNewPageRequested = false;
};

}  // namespace orv
