// report/internal/painter.cpp
#include "report/internal/painter.h"

#include <QImage>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QPrinter>
#include <QPrinterInfo>
#include <vector>

#include "report/internal/qt_font.h"
#include "report/report_error.h"

namespace orv::report_internal {

namespace {

// Keeps only the low 24 bits and passes them to Qt as red, green and blue, so every colour is
// painted fully opaque.
QColor ToColor(TReportColor c) { return QColor::fromRgb(c & 0xFFFFFFu); }

QRectF ToRect(const TReportRect& r) { return {r.Left, r.Top, r.Width, r.Height}; }

QPen ToPen(const TReportPen& pen) {
  QPen p(ToColor(pen.Color), pen.Width);
  // A flat cap ends a line exactly at its end points; Qt's default square cap would stretch each
  // end by half the pen width.
  p.setCapStyle(Qt::FlatCap);
  // Only dash and dot change the pattern; any other style is drawn solid.
  if (pen.Style == psDash) p.setStyle(Qt::DashLine);
  if (pen.Style == psDot) p.setStyle(Qt::DotLine);
  return p;
}

// Portrait paper with a landscape layout when the page is wider than high, so
// printers see a standard size turned round.
QPageLayout Layout(const TPreparedPage& page) {
  // A 297 × 210 mm page gives landscape with 210 × 297 paper, the portrait A4 size turned round. A
  // square page stays portrait. FuzzyMatch lets a size close to a standard one be taken as that
  // one.
  const bool landscape = page.WidthMM > page.HeightMM;
  const QSizeF size =
      landscape ? QSizeF(page.HeightMM, page.WidthMM) : QSizeF(page.WidthMM, page.HeightMM);
  return QPageLayout(QPageSize(size, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch),
                     landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                     QMarginsF(0, 0, 0, 0));
}

// Dark modules filled at once: one rectangle per run of dark modules in a
// row. A single fill leaves no seams between modules, unlike one fill each;
// the PDF gets one short rectangle operator a run instead of a path of five
// points.
void PaintModules(QPainter& p, const TReportPicture& pic, const QRectF& r) {
  // Each module's width is the picture rectangle's width shared out evenly. For example, a
  // 100-pixel box with 25 columns gives modules 4 pixels wide.
  const double mw = r.width() / pic.ModuleColumns();
  const double mh = r.height() / pic.ModuleRows();
  std::vector<QRectF> runs;
  for (int row = 0; row < pic.ModuleRows(); ++row) {
    int c = 0;
    while (c < pic.ModuleColumns()) {
      if (!pic.ModuleDark(c, row)) {
        ++c;
        continue;
      }
      // From a dark module the scan runs to the first light one. Dark columns 3 to 6 leave c at 7
      // and give one rectangle starting at left + 3·mw, 4·mw wide.
      const int start = c;
      while (c < pic.ModuleColumns() && pic.ModuleDark(c, row)) ++c;
      runs.emplace_back(r.left() + start * mw, r.top() + row * mh, (c - start) * mw, mh);
    }
  }
  // The pen and brush are saved and restored so the black no-outline brush does not carry over to
  // the items painted after.
  p.save();
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::black);
  p.drawRects(runs.data(), static_cast<int>(runs.size()));
  p.restore();
}

void PaintText(QPainter& p, const TPlacedItem& it) {
  p.save();
  p.setFont(MakeQFont(it.Font));
  p.setPen(ToColor(it.Font.Color));
  // Turned text is drawn about the box centre: X and Baseline are read in those turned
  // coordinates. Qt turns clockwise for positive angles, hence the minus. Turned text is not
  // clipped.
  if (it.Angle != 0) {
    p.translate(it.Box.Left + it.Box.Width / 2, it.Box.Top + it.Box.Height / 2);
    p.rotate(-it.Angle);
  } else {
    // Cut at the box's sides only, so a short box never hides a line.
    p.setClipRect(QRectF(it.Box.Left, it.Box.Top - 1e4, it.Box.Width, 2e4), Qt::IntersectClip);
  }
  // This scale-down matches the font built at kFontScale times its size. The coordinates are
  // multiplied to land where they were, so X = 10 is drawn at 640 under a 1/64 scale.
  p.scale(1 / kFontScale, 1 / kFontScale);
  p.drawText(QPointF(it.X * kFontScale, it.Baseline * kFontScale), ToQ(it.Text));
  p.restore();
}

void PaintItem(QPainter& p, const TPlacedItem& it) {
  switch (it.Kind) {
    case pkText:
      PaintText(p, it);
      break;
    case pkFill:
      p.fillRect(ToRect(it.Box), ToColor(it.FillColor));
      break;
    case pkFrame:
      p.setPen(ToPen(it.Pen));
      p.setBrush(Qt::NoBrush);
      p.drawRect(ToRect(it.Box));
      break;
    case pkLine:
      p.setPen(ToPen(it.Pen));
      // The line runs from the box's top-left to its bottom-right corner, so a horizontal line is
      // a box of zero height.
      p.drawLine(QPointF(it.Box.Left, it.Box.Top), QPointF(it.Box.Right(), it.Box.Bottom()));
      break;
    case pkImage:
      p.save();
      // The clip keeps an unscaled picture, whose rectangle can be larger than the box, inside the
      // box.
      p.setClipRect(ToRect(it.Box), Qt::IntersectClip);
      // Module pictures are checked first; a picture with neither modules nor a raster draws
      // nothing.
      if (it.Picture.IsModules())
        PaintModules(p, it.Picture, ToRect(it.PictureRect));
      else if (it.Picture.Raster())
        p.drawImage(ToRect(it.PictureRect), *it.Picture.Raster());
      p.restore();
      break;
  }
}

}  // namespace

void PaintDocument(QPagedPaintDevice& device, const TPreparedReport& report,
                   const TReportProgress& progress) {
  // An empty report is refused before the device is touched.
  if (report.Pages.empty()) throw EOrvReportException("O relatório não tem páginas para imprimir.");
  // The first page's size must be on the device before begin() opens that page. Later pages set
  // theirs before newPage().
  device.setPageLayout(Layout(report.Pages.front()));
  QPainter p;
  if (!p.begin(&device))
    throw EOrvReportException("Não foi possível iniciar a impressão do relatório.");
  for (size_t i = 0; i < report.Pages.size(); ++i) {
    const TPreparedPage& page = report.Pages[i];
    if (i > 0) {
      device.setPageLayout(Layout(page));
      if (!device.newPage()) {
        // The painter is ended before raising, so the device is not left in the middle of
        // painting.
        p.end();
        throw EOrvReportException("Não foi possível iniciar a página " + std::to_string(i + 1) +
                                  " do relatório.");
      }
    }
    // Saving and restoring each page resets the scale, so the scales of successive pages do not
    // multiply.
    p.save();
    // Report pixels are turned into device units. When the device's logical DPI equals
    // kReportPixelsPerInch the scale is 1.
    const double scale = device.logicalDpiX() / kReportPixelsPerInch;
    p.scale(scale, scale);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    for (const TPlacedItem& it : page.Items) PaintItem(p, it);
    p.restore();
    // Progress counts pages from 1 and is called after each page is drawn.
    if (progress)
      progress(rpsPainting, static_cast<int>(i + 1), static_cast<int>(report.Pages.size()));
  }
  if (!p.end()) throw EOrvReportException("Não foi possível concluir a impressão do relatório.");
}

void ApplyPrintOptions(QPrinter& printer, const TPrintOptions& options, const std::string& title) {
  printer.setDocName(ToQ(title));
  // Full-page mode puts the origin at the paper's edge, which matches the zero margins that Layout
  // gives every page.
  printer.setFullPage(true);
  // An output file takes precedence: the printer name is then ignored. A printer name that is not
  // installed is also ignored, leaving the printer's default.
  if (!options.OutputFileName.empty()) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(ToQ(options.OutputFileName));
  } else if (!options.PrinterName.empty() &&
             QPrinterInfo::availablePrinterNames().contains(ToQ(options.PrinterName))) {
    printer.setPrinterName(ToQ(options.PrinterName));
  }
  // A copy count of zero or less keeps the printer's default; OneSided can only turn duplex off,
  // never on.
  if (options.Copies > 0) printer.setCopyCount(options.Copies);
  if (options.OneSided) printer.setDuplex(QPrinter::DuplexNone);
}

}  // namespace orv::report_internal
