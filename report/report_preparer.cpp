// report/report_preparer.cpp - runs a report's handlers in printing order and
// lays its bands out on pages.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <iterator>
#include <limits>

#include "report/internal/layout.h"
#include "report/report.h"
#include "report/report_error.h"

namespace orv {

namespace {

// A PDF page side may not exceed 14400 points (200 inches).
constexpr double kMaxPageMM = 5080.0;
// Tolerance in report pixels for position comparisons, so tiny rounding in measured heights
// neither forces a page break nor raises an overflow.
constexpr double kEpsilon = 0.01;

std::string Num(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", v);
  return buf;
}

// Without a record handler the body runs once. Otherwise the handler is asked for record 1, 2 and
// so on, and the body runs until the handler sets eof; a handler that sets eof at record 3 runs
// the body twice.
void ForEachRecord(const std::function<void(int, bool&)>& onDataRecord,
                   const std::function<void()>& body) {
  if (!onDataRecord) {
    body();
    return;
  }
  for (int n = 1;; ++n) {
    bool eof = false;
    onDataRecord(n, eof);
    if (eof) break;
    body();
  }
}

}  // namespace

class TReportPreparer {
 public:
  TReportPreparer(TReport& report, TPreparedReport& out) : R(report), Out(out) {}

  // Resets the output and copies the document information, then checks the page size before any
  // handler runs. A report handler that refuses printing yields false with no pages. Page numbers
  // and counts are filled in last, because the page count is only known once the final page is
  // closed.
  bool Run() {
    Out = TPreparedReport{};
    Out.Title = R.Title;
    Out.Author = R.Author;
    Out.Keywords = R.Keywords;
    Out.Creator = R.Creator;
    CheckPage();
    bool printIt = true;
    if (R.BeforePrint) R.BeforePrint(printIt);
    if (!printIt) return false;

    OpenPage();
    ForEachRecord(R.OnDataRecord, [&] { PrintLevel(R.FSections, btDetail, Left()); });
    PrintLevel(R.FSections, btSummary, Left());
    ClosePage();
    CompletePageInfo();
    return true;
  }

 private:
  TReport& R;
  TPreparedReport& Out;
  // Kept parallel to the output pages: one list per page of system-information items that still
  // wait for their page number or count.
  std::vector<std::vector<report_internal::TPendingInfo>> FPending;
  double FY = 0;           // next free line on the page
  double FLimit = 0;       // where the footers' room begins
  double FPageTop = 0;     // first line after the page headers
  double FContentTop = 0;  // first line after the page's headers, titles and column headers

  double Left() const { return MMToReportPixels(R.Margins.Left); }
  double PageHeight() const { return MMToReportPixels(R.PageHeightMM); }
  double BottomMargin() const { return MMToReportPixels(R.Margins.Bottom); }
  TPreparedPage& Page() { return Out.Pages.back(); }

  // With unlimited height the height limits are skipped, since the page height is taken from the
  // content when the page closes.
  void CheckPage() const {
    if (R.PageWidthMM <= 0 || R.ContentWidth() <= 0)
      throw EOrvReportException("A largura da página (" + Num(R.PageWidthMM) +
                                " mm) não comporta as margens esquerda e direita.");
    if (R.PageWidthMM > kMaxPageMM || (!R.UnlimitedHeight && R.PageHeightMM > kMaxPageMM))
      throw EOrvReportException("A página excede o tamanho máximo de " + Num(kMaxPageMM) + " mm.");
    if (!R.UnlimitedHeight && R.PageHeightMM <= R.Margins.Top + R.Margins.Bottom)
      throw EOrvReportException("A altura da página (" + Num(R.PageHeightMM) +
                                " mm) não comporta as margens superior e inferior.");
  }

  [[noreturn]] void Overflow(const TReportBand& band, double height, double room) const {
    throw EOrvReportException("O conteúdo não cabe na página: a banda \"" + band.Name + "\" tem " +
                              Num(height) + " px de altura e a página tem " +
                              Num(std::max(0.0, room)) + " px livres.");
  }

  // Runs the band's handlers; its height, or a negative value when it does
  // not print this time.
  double Ready(TReportBand& band) {
    // Visibility is checked both before and after the band's handler, since the handler may hide
    // the band. Control handlers then run before the band is measured.
    if (!band.Visible) return -1;
    bool printIt = true;
    if (band.BeforePrint) band.BeforePrint(printIt);
    if (!printIt || !band.Visible) return -1;
    report_internal::RunControlHandlers(band);
    return band.NaturalHeight(band.EffectiveWidth());
  }

  // The band's system-information items are queued on the current page's pending list; FY then
  // moves below the band.
  void Place(const TReportBand& band, double left, double height) {
    report_internal::PlacePanel(band, {left, FY, band.EffectiveWidth(), height}, Page().Items,
                                FPending.back());
    FY += height;
  }

  // Page headers: the same on every page, so they never move to another one.
  void PrintFixed(TReportBand& band, double left) {
    const double h = Ready(band);
    if (h < 0) return;
    if (FY + h > FLimit + kEpsilon) Overflow(band, h, FLimit - FY);
    Place(band, left, h);
  }

  // The new-page flag is cleared before the handlers run, so only a request made by this band
  // counts. A break happens only when something already stands below the content top. A band too
  // tall for a page that holds only its headers therefore throws instead of opening empty pages
  // without end; for example, with FContentTop at 120 and FY at 120, no break is made and Overflow
  // follows.
  void PrintBand(TReportBand& band, double left) {
    R.FNewPageRequested = false;
    const double h = Ready(band);
    const bool newPage = R.FNewPageRequested;
    R.FNewPageRequested = false;
    if (h < 0) return;
    if (FY > FContentTop + kEpsilon && (newPage || FY + h > FLimit + kEpsilon)) {
      ClosePage();
      OpenPage();
    }
    if (FY + h > FLimit + kEpsilon) Overflow(band, h, FLimit - FY);
    Place(band, left, h);
  }

  void PrintLevel(const std::vector<TReportSection>& sections, TReportBandKind kind, double left) {
    for (const TReportSection& s : sections) {
      if (s.Band && s.Band->Kind == kind) PrintBand(*s.Band, left);
      if (s.SubReport && s.SubReport->Kind == kind) PrintSubReport(*s.SubReport);
    }
  }

  // The subreport's margins indent its bands and add space above and below. All of its band kinds,
  // its page headers and footers included, go through PrintBand at their turn, so they flow and
  // break like detail bands.
  void PrintSubReport(TReportSubReport& sub) {
    if (!sub.Visible) return;
    bool printIt = true;
    if (sub.BeforePrint) sub.BeforePrint(printIt);
    if (!printIt || !sub.Visible) return;
    const double left = Left() + MMToReportPixels(sub.Margins.Left);
    FY += MMToReportPixels(sub.Margins.Top);
    for (TReportBandKind k : {btPageHeader, btTitle, btColumnHeader})
      PrintLevel(sub.Sections(), k, left);
    ForEachRecord(sub.OnDataRecord, [&] { PrintLevel(sub.Sections(), btDetail, left); });
    for (TReportBandKind k : {btSummary, btPageFooter}) PrintLevel(sub.Sections(), k, left);
    FY += MMToReportPixels(sub.Margins.Bottom);
  }

  void ForBands(TReportBandKind kind, const std::function<void(TReportBand&)>& f) {
    for (const TReportSection& s : R.FSections)
      if (s.Band && s.Band->Kind == kind) f(*s.Band);
  }

  // StartPage sets the page number, so titles print only on the first page. FContentTop is taken
  // after the column headers, so PrintBand never breaks a page holding only headers.
  void OpenPage() {
    StartPage();
    if (R.FPageNumber == 1) PrintTitles();
    PrintColumnHeaders();
    FContentTop = FY;
  }

  // The column headers stand together over the content: when they do not fit
  // under the titles, all of them go to the next page, where they print again
  // anyway. They raise only where nothing but the page headers stands above them.
  void PrintColumnHeaders() {
    // The current item and pending counts are kept so that headers already placed can be taken
    // back when a later one does not fit.
    const double top = FY;
    const size_t items = Page().Items.size(), pending = FPending.back().size();
    bool moved = false;
    ForBands(btColumnHeader, [&](TReportBand& b) {
      if (moved) return;
      const double h = Ready(b);
      if (h < 0) return;
      if (FY + h > FLimit + kEpsilon) {
        // When nothing but the page headers stands above, a new page would give no more room, so
        // the band overflows instead.
        if (top <= FPageTop + kEpsilon) Overflow(b, h, FLimit - FY);
        moved = true;
        return;
      }
      Place(b, Left(), h);
    });
    if (!moved) return;
    // Removes the headers placed on this page and restores FY, so the footers close the page under
    // the titles. On the new page, top equals FPageTop, so a second failure throws rather than
    // recursing again.
    std::vector<TPlacedItem>& placed = Page().Items;
    placed.erase(placed.begin() + static_cast<std::ptrdiff_t>(items), placed.end());
    FPending.back().erase(FPending.back().begin() + static_cast<std::ptrdiff_t>(pending),
                          FPending.back().end());
    FY = top;
    ClosePage();
    StartPage();
    PrintColumnHeaders();
  }

  // A new page with its headers and overlays; the footers' room set aside.
  void StartPage() {
    Out.Pages.emplace_back();
    FPending.emplace_back();
    // Handlers see the number of the page being built, counted from 1.
    R.FPageNumber = static_cast<int>(Out.Pages.size());
    FY = MMToReportPixels(R.Margins.Top);
    const double inf = std::numeric_limits<double>::infinity();
    // While the page headers print, the limit excludes the footers' room, so the headers can use
    // the whole page down to the bottom margin.
    FLimit = R.UnlimitedHeight ? inf : PageHeight() - BottomMargin();
    ForBands(btPageHeader, [&](TReportBand& b) { PrintFixed(b, Left()); });
    FPageTop = FY;
    PlaceOverlays();
    // The footers' room is measured after the headers, whose handlers may
    // hide footers on this page.
    double footers = 0;
    // Footers are only measured here, without running their handlers. ClosePage runs the handlers
    // and measures them again, and checks the real total.
    ForBands(btPageFooter, [&](TReportBand& b) {
      if (b.Visible) footers += b.NaturalHeight(b.EffectiveWidth());
    });
    FLimit = R.UnlimitedHeight ? inf : PageHeight() - BottomMargin() - footers;
  }

  // Titles start on page 1; those that no longer fit it carry on on the
  // next pages, under their headers.
  void PrintTitles() {
    // A title moves on only when another title already stands on this page, so a single title too
    // tall for a fresh page overflows.
    double top = FY;
    ForBands(btTitle, [&](TReportBand& b) {
      const double h = Ready(b);
      if (h < 0) return;
      if (FY + h > FLimit + kEpsilon && FY > top + kEpsilon) {
        ClosePage();
        StartPage();
        top = FY;
      }
      if (FY + h > FLimit + kEpsilon) Overflow(b, h, FLimit - FY);
      Place(b, Left(), h);
    });
  }

  // Footers are pinned to the bottom of the page. With a height of 1000 px, a bottom margin of 40
  // and footers of 60, they start at 900, and content reaching below 900 overflows, reported
  // against the first footer. With unlimited height the footers follow the content directly.
  void ClosePage() {
    std::vector<std::pair<TReportBand*, double>> footers;
    double total = 0;
    ForBands(btPageFooter, [&](TReportBand& b) {
      const double h = Ready(b);
      if (h < 0) return;
      footers.push_back({&b, h});
      total += h;
    });
    if (!R.UnlimitedHeight) {
      const double top = PageHeight() - BottomMargin() - total;
      if (top < FY - kEpsilon && !footers.empty())
        Overflow(*footers.front().first, total, PageHeight() - BottomMargin() - FY);
      FY = top;
    }
    for (auto& [band, h] : footers) Place(*band, Left(), h);
    PlaceWatermarks();

    TPreparedPage& page = Page();
    page.WidthMM = R.PageWidthMM;
    // A continuous page ends at its last footer plus the bottom margin.
    page.HeightMM = R.UnlimitedHeight ? ReportPixelsToMM(FY + BottomMargin()) : R.PageHeightMM;
    if (page.HeightMM > kMaxPageMM)
      throw EOrvReportException("O relatório contínuo tem " + Num(page.HeightMM) +
                                " mm e excede o comprimento máximo de página de " +
                                Num(kMaxPageMM) + " mm.");
    if (R.OnProgress) R.OnProgress(rpsPreparing, R.FPageNumber, 0);
  }

  // Last on the page, so every handler of the page had its say, but first in
  // its items, so they are drawn behind everything else.
  void PlaceWatermarks() {
    // The watermarks' client area runs from the top margin to the end of the page's content,
    // footers included.
    const TReportRect client{Left(), MMToReportPixels(R.Margins.Top), R.ContentWidth(),
                             std::max(0.0, FY - MMToReportPixels(R.Margins.Top))};
    std::vector<TPlacedItem> behind;
    std::vector<report_internal::TPendingInfo> none;
    for (const auto& w : R.FWatermarks) {
      report_internal::RunControlHandler(*w);
      // Watermarks put their page information on a separate list that is discarded, so it is never
      // queued for completion.
      if (w->Printing()) report_internal::PlaceFreeControl(*w, client, behind, none);
    }
    if (behind.empty()) return;
    std::vector<TPlacedItem>& items = Page().Items;
    items.insert(items.begin(), std::make_move_iterator(behind.begin()),
                 std::make_move_iterator(behind.end()));
    // Inserting at the front shifts the placed items, so each pending index moves by the number
    // inserted; for example, item 4 becomes 6 after two watermark items.
    for (auto& pending : FPending.back()) pending.Item += behind.size();
  }

  // An overlay's own handler decides whether it prints; only then do its children's handlers run.
  // Its page information joins the page's pending list.
  void PlaceOverlays() {
    const TReportRect client{Left(), MMToReportPixels(R.Margins.Top), R.ContentWidth(), 0};
    for (const auto& o : R.FOverlays) {
      report_internal::RunControlHandler(*o);
      if (!o->Printing()) continue;
      report_internal::RunControlHandlers(*o);
      report_internal::PlaceFreeControl(*o, client, Page().Items, FPending.back());
    }
  }

  // Once the total is known, each pending item gets its text; for example, page 3 of 5 gives "3",
  // "5" or "3/5".
  void CompletePageInfo() {
    const std::string count = std::to_string(Out.Pages.size());
    for (size_t p = 0; p < Out.Pages.size(); ++p) {
      const std::string number = std::to_string(p + 1);
      for (const auto& pending : FPending[p]) {
        const std::string info = pending.Info == itPageNumber  ? number
                                 : pending.Info == itPageCount ? count
                                                               : number + "/" + count;
        report_internal::CompleteSystemInfo(Out.Pages[p].Items[pending.Item], pending, info);
      }
    }
  }
};

bool TReport::Prepare(TPreparedReport& result) {
  // The guard restores the page number and new-page flag on every exit, exceptions included.
  // Building into a local leaves the result untouched when preparation throws, and a cancelled run
  // gives an empty result.
  struct TReset {
    TReport& r;
    ~TReset() {
      r.FPageNumber = 0;
      r.FNewPageRequested = false;
    }
  } reset{*this};
  TPreparedReport prepared;
  const bool ok = TReportPreparer(*this, prepared).Run();
  result = ok ? std::move(prepared) : TPreparedReport{};
  return ok;
}

}  // namespace orv
