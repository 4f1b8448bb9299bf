// report/internal/layout.cpp
#include "report/internal/layout.h"

#include <algorithm>

#include "report/report_text.h"

namespace orv {

// Reaches the per-print flag of controls for the layout code.
struct TReportLayoutAccess {
  // Writes the flag directly; RunControlHandler is the only caller shown.
  static void SetSuppressed(TReportControl& c, bool v) { c.FSuppressed = v; }
};

namespace report_internal {

namespace {

// Margins are in millimetres and converted to report pixels; margins wider than the box clamp its
// size to 0.
TReportRect Inset(const TReportRect& r, const TReportMargins& m) {
  const double l = MMToReportPixels(m.Left), t = MMToReportPixels(m.Top);
  const double w = r.Width - l - MMToReportPixels(m.Right);
  const double h = r.Height - t - MMToReportPixels(m.Bottom);
  return {r.Left + l, r.Top + t, std::max(0.0, w), std::max(0.0, h)};
}

// Box stores the start point and the signed extent, so a vertical line has width 0.
TPlacedItem Line(const std::string& name, double x1, double y1, double x2, double y2,
                 const TReportPen& pen) {
  TPlacedItem it;
  it.Kind = pkLine;
  it.Name = name;
  it.Box = {x1, y1, x2 - x1, y2 - y1};
  it.Pen = pen;
  return it;
}

// The item leaves with X and Baseline already set by PositionText.
TPlacedItem Text(const std::string& name, const TReportRect& box, const std::string& text,
                 const TReportFont& font, TReportAlignment a, TReportLayout l, double angle) {
  TPlacedItem it;
  it.Kind = pkText;
  it.Name = name;
  it.Box = box;
  it.Text = text;
  it.Font = font;
  it.Alignment = a;
  it.Layout = l;
  it.Angle = angle;
  PositionText(it);
  return it;
}

void PlaceControl(const TReportControl& c, const TReportRect& box, std::vector<TPlacedItem>& out,
                  std::vector<TPendingInfo>& pending) {
  // The casts are tried in this order, and a control matching more than one takes the first
  // branch; other control types add nothing.
  if (const auto* panel = dynamic_cast<const TReportPanel*>(&c)) {
    PlacePanel(*panel, box, out, pending);
  } else if (const auto* info = dynamic_cast<const TReportSystemInfo*>(&c)) {
    out.push_back(Text(c.Name, box, info->Caption, c.EffectiveFont(), info->Alignment, info->Layout,
                       info->Angle));
    const bool sizedToText = info->AutoSize && info->Align == alNone && info->Angle == 0;
    // The index points at the item just pushed; it stays valid because items are only appended to
    // out. CompleteSystemInfo finishes the text later.
    pending.push_back({out.size() - 1, info->Info, sizedToText});
  } else if (const auto* label = dynamic_cast<const TReportLabel*>(&c)) {
    // PrintedFont may differ from the control font for the given width, and then the baseline is
    // taken from the full-size font.
    const TReportFont font = c.EffectiveFont(), printed = label->PrintedFont(box.Width);
    TPlacedItem it = Text(c.Name, box, label->PrintedText(), printed, label->Alignment, label->Layout,
                          label->Angle);
    // A smaller font keeps the line of the texts beside it.
    if (printed != font)
      it.Baseline = Text(c.Name, box, it.Text, font, label->Alignment, label->Layout, 0).Baseline;
    out.push_back(std::move(it));
  } else if (const auto* memo = dynamic_cast<const TReportMemo*>(&c)) {
    const TReportFont font = memo->PrintedFont(box.Width);
    const double lh = LineHeight(font);
    double y = box.Top;
    for (const std::string& line : memo->WrappedLines(box.Width)) {
      // Lines are cut at the box bottom: with height 30 and line height 12, lines start at 0, 12
      // and 24, and the last gets height 6.
      if (y >= box.Bottom() - 0.01) break;  // a fixed-height memo shows what fits
      out.push_back(Text(c.Name, {box.Left, y, box.Width, std::min(lh, box.Bottom() - y)}, line,
                         font, memo->Alignment, tlTop, 0));
      y += lh;
    }
  } else if (const auto* image = dynamic_cast<const TReportImage*>(&c)) {
    // An image with an empty picture produces no item at all.
    if (image->Picture.Empty()) return;
    TPlacedItem it;
    it.Kind = pkImage;
    it.Name = c.Name;
    it.Box = box;
    it.Picture = image->Picture;
    it.PictureRect = image->PictureRect(box);
    out.push_back(std::move(it));
  } else if (const auto* shape = dynamic_cast<const TReportShape*>(&c)) {
    switch (shape->Shape) {
      case skRectangle:
        // The fill is emitted before the frame so the frame draws over it; a pen width of 0 gives
        // no frame.
        if (shape->Filled) {
          TPlacedItem it;
          it.Kind = pkFill;
          it.Name = c.Name;
          it.Box = box;
          it.FillColor = shape->FillColor;
          out.push_back(std::move(it));
        }
        if (shape->Pen.Width > 0) {
          TPlacedItem it;
          it.Kind = pkFrame;
          it.Name = c.Name;
          it.Box = box;
          it.Pen = shape->Pen;
          out.push_back(std::move(it));
        }
        break;
      case skHorizontalLine: {
        // Lines run through the middle of the box, whatever its thickness.
        const double y = box.Top + box.Height / 2;
        out.push_back(Line(c.Name, box.Left, y, box.Right(), y, shape->Pen));
        break;
      }
      case skVerticalLine: {
        const double x = box.Left + box.Width / 2;
        out.push_back(Line(c.Name, x, box.Top, x, box.Bottom(), shape->Pen));
        break;
      }
    }
  }
}

// Box of a control that keeps its own position (alNone).
TReportRect FreeBox(const TReportControl& c, const TReportRect& client) {
  // With AutoSize, a label Left 10, Width 100 and text width 40 starts at 70 when right-justified
  // and at 40 when centred, so its anchored edge stays put.
  const double w = c.EffectiveWidth();
  double left = c.Left;
  if (const auto* label = dynamic_cast<const TReportLabel*>(&c); label && label->AutoSize) {
    if (label->Alignment == taRightJustify) left = c.Left + c.Width - w;
    if (label->Alignment == taCenter) left = c.Left + (c.Width - w) / 2;
  }
  return {client.Left + left, client.Top + c.Top, w, c.NaturalHeight(w)};
}

}  // namespace

void RunControlHandler(TReportControl& c) {
  // Reset first so that a suppression from an earlier print does not carry over; an invisible
  // control or one with no handler stays unsuppressed.
  TReportLayoutAccess::SetSuppressed(c, false);
  if (!c.Visible || !c.BeforePrint) return;
  bool printIt = true;
  c.BeforePrint(printIt);
  TReportLayoutAccess::SetSuppressed(c, !printIt);
}

void RunControlHandlers(TReportPanel& panel) {
  // By index, so that controls added by a handler meanwhile run theirs too.
  for (int i = 0; i < panel.ControlCount(); ++i) {
    TReportControl& c = panel.Controls(i);
    RunControlHandler(c);
    // A nested panel is walked only when c.Printing() holds after its own handler has run.
    if (auto* p = dynamic_cast<TReportPanel*>(&c); p && c.Printing()) RunControlHandlers(*p);
  }
}

void PlaceFreeControl(const TReportControl& c, const TReportRect& client,
                      std::vector<TPlacedItem>& out, std::vector<TPendingInfo>& pending) {
  PlaceControl(c, FreeBox(c, client), out, pending);
}

void PlacePanel(const TReportPanel& panel, const TReportRect& box, std::vector<TPlacedItem>& out,
                std::vector<TPendingInfo>& pending) {
  // The fill goes out before the children so they paint over it.
  if (!panel.Transparent) {
    TPlacedItem fill;
    fill.Kind = pkFill;
    fill.Name = panel.Name;
    fill.Box = box;
    fill.FillColor = panel.Color;
    out.push_back(std::move(fill));
  }
  const TReportRect client = Inset(box, panel.Margins);
  double top = client.Top, bottom = client.Bottom();
  double left = client.Left, right = client.Right();
  std::vector<std::pair<const TReportControl*, TReportRect>> placed;
  auto printing = [&](TReportAlign a, auto&& f) {
    for (int i = 0; i < panel.ControlCount(); ++i) {
      const TReportControl& c = panel.Controls(i);
      if (c.Printing() && c.Align == a) f(c);
    }
  };
  // Docking order matters: top controls stack downward in control order, then bottom ones upward.
  // With a client height of 100, an alTop of 20 and an alBottom of 30, the middle band is 50 high.
  printing(alTop, [&](const TReportControl& c) {
    const double h = c.NaturalHeight(client.Width);
    placed.push_back({&c, {client.Left, top, client.Width, h}});
    top += h;
  });
  printing(alBottom, [&](const TReportControl& c) {
    const double h = c.NaturalHeight(client.Width);
    bottom -= h;
    placed.push_back({&c, {client.Left, bottom, client.Width, h}});
  });
  const double middle = std::max(0.0, bottom - top);
  printing(alLeft, [&](const TReportControl& c) {
    placed.push_back({&c, {left, top, c.Width, middle}});
    left += c.Width;
  });
  printing(alRight, [&](const TReportControl& c) {
    right -= c.Width;
    placed.push_back({&c, {right, top, c.Width, middle}});
  });
  // Every alClient control gets the same remaining rectangle.
  printing(alClient, [&](const TReportControl& c) {
    placed.push_back({&c, {left, top, std::max(0.0, right - left), middle}});
  });
  printing(alNone, [&](const TReportControl& c) { placed.push_back({&c, FreeBox(c, client)}); });

  // In drawing order, so later ones paint on top.
  for (const TReportControl* c : panel.PaintOrder())
    for (const auto& [placedControl, r] : placed)
      if (placedControl == c) PlaceControl(*c, r, out, pending);

  // Borders use the outer box, not the inset one, and come last so they draw over the children.
  const TReportBorders& b = panel.Borders;
  if (b.Any()) {
    const TReportPen pen{b.Color, b.Width, psSolid};
    if (b.Top) out.push_back(Line(panel.Name, box.Left, box.Top, box.Right(), box.Top, pen));
    if (b.Bottom)
      out.push_back(Line(panel.Name, box.Left, box.Bottom(), box.Right(), box.Bottom(), pen));
    if (b.Left) out.push_back(Line(panel.Name, box.Left, box.Top, box.Left, box.Bottom(), pen));
    if (b.Right)
      out.push_back(Line(panel.Name, box.Right(), box.Top, box.Right(), box.Bottom(), pen));
  }
}

void CompleteSystemInfo(TPlacedItem& item, const TPendingInfo& pending, const std::string& info) {
  item.Text += info;
  // A sized item takes the width of the final text and keeps its anchored edge, e.g. left 10,
  // width 50 and a centred width of 30 give left 20.
  if (pending.SizedToText) {
    TReportRect& b = item.Box;
    const double w = TextWidth(item.Font, item.Text);
    if (item.Alignment == taRightJustify) b.Left = b.Right() - w;
    if (item.Alignment == taCenter) b.Left += (b.Width - w) / 2;
    b.Width = w;
  }
  PositionText(item);
}

void PositionText(TPlacedItem& item) {
  const double w = TextWidth(item.Font, item.Text);
  const double ascent = TextAscent(item.Font);
  const double lh = LineHeight(item.Font);
  // Rotated text is placed relative to its own centre, so the box position is not used.
  if (item.Angle != 0) {
    item.X = -w / 2;
    item.Baseline = ascent - lh / 2;
    return;
  }
  const TReportRect& b = item.Box;
  switch (item.Alignment) {
    case taLeftJustify:
      item.X = b.Left;
      break;
    case taRightJustify:
      item.X = b.Right() - w;
      break;
    case taCenter:
      item.X = b.Left + (b.Width - w) / 2;
      break;
  }
  switch (item.Layout) {
    case tlTop:
      item.Baseline = b.Top + ascent;
      break;
    case tlCenter:
      // With Top 0, Height 20, line height 12 and ascent 9, the baseline is 4 + 9 = 13.
      item.Baseline = b.Top + (b.Height - lh) / 2 + ascent;
      break;
    case tlBottom:
      item.Baseline = b.Bottom() - lh + ascent;
      break;
  }
}

}  // namespace report_internal
}  // namespace orv
