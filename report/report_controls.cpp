// report/report_controls.cpp
#include "report/report_controls.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "report/report_text.h"

namespace orv {

namespace {

// Margins are in millimetres; these sums are in report pixels.
double HorizontalMargins(const TReportMargins& m) { return MMToReportPixels(m.Left + m.Right); }
double VerticalMargins(const TReportMargins& m) { return MMToReportPixels(m.Top + m.Bottom); }

// The font of a field that shrinks to fit: its own while every text fits.
TReportFont FittedFont(const TReportFont& font, const std::vector<std::string>& texts, double width) {
  // The first text wider than the box sends every text to FontToFit together; otherwise the font
  // is returned unchanged.
  for (const std::string& t : texts)
    if (TextWidth(font, t) > width) return FontToFit(font, texts, width);
  return font;
}

}  // namespace

// The lookup tries the control's own font, then its parent's effective font, then a
// default-constructed font when there is no parent.
TReportFont TReportControl::EffectiveFont() const {
  if (Font) return *Font;
  if (FParent) return FParent->EffectiveFont();
  return TReportFont{};
}

double TReportControl::EffectiveWidth() const {
  // Top and bottom aligned controls take the parent's full client width. Client-aligned ones take
  // what side-aligned siblings leave. Every other control keeps its own Width.
  if (FParent && (Align == alTop || Align == alBottom)) return FParent->ClientWidth();
  if (FParent && Align == alClient) return FParent->ClientWidthForClientAlign();
  return Width;
}

double TReportControl::NaturalHeight(double) const { return Height; }

// Rotating moves this control to the end of the paint order so it is painted last, over the
// others, which keep their order: A, B, C with A brought to front gives B, C, A. A control with no
// parent, or one not found in the order, is left as it is.
void TReportControl::BringToFront() {
  if (!FParent) return;
  auto& order = FParent->FPaintOrder;
  const auto it = std::find(order.begin(), order.end(), this);
  if (it != order.end()) std::rotate(it, it + 1, order.end());
}

namespace {

// Size of the box around a line of text turned by `angle` degrees.
std::pair<double, double> TurnedSize(double w, double h, double angle) {
  // A 100 × 20 box turned 90° gives 20 × 100. Turned 45°, both sides come to about (100 + 20) ·
  // 0.707 ≈ 84.9.
  if (angle == 0) return {w, h};
  const double a = angle * std::numbers::pi / 180;
  const double c = std::abs(std::cos(a)), s = std::abs(std::sin(a));
  return {w * c + h * s, w * s + h * c};
}

}  // namespace

double TReportLabel::EffectiveWidth() const {
  // An auto-sized free label is as wide as its turned text. An aligned label keeps the width its
  // alignment gives it.
  if (AutoSize && Align == alNone) {
    const TReportFont f = EffectiveFont();
    return TurnedSize(TextWidth(f, PrintedText()), LineHeight(f), Angle).first;
  }
  return TReportControl::EffectiveWidth();
}

double TReportLabel::NaturalHeight(double) const {
  if (!AutoSize) return Height;
  const TReportFont f = EffectiveFont();
  return TurnedSize(TextWidth(f, PrintedText()), LineHeight(f), Angle).second;
}

TReportFont TReportLabel::PrintedFont(double width) const {
  const TReportFont font = EffectiveFont();
  // No shrinking for turned text, or for an auto-sized free label, whose box already grows to the
  // text.
  if (!ShrinkToFit || Angle != 0 || (AutoSize && Align == alNone)) return font;
  return FittedFont(font, {PrintedText()}, width);
}

TReportFont TReportMemo::PrintedFont(double width) const {
  const TReportFont font = EffectiveFont();
  // Shrinking is tested against every unwrapped line, so the longest source line decides the font.
  if (!ShrinkToFit) return font;
  return FittedFont(font, Lines.Strings, width);
}

std::vector<std::string> TReportMemo::WrappedLines(double width) const {
  const TReportFont font = PrintedFont(width);
  std::vector<std::string> out;
  for (const std::string& line : Lines.Strings) {
    // Without word wrap each line is kept whole; the painter cuts it at the box's sides.
    if (WordWrap) {
      for (std::string& l : WrapText(font, line, width)) out.push_back(std::move(l));
    } else {
      out.push_back(line);
    }
  }
  // An empty memo still counts one blank line, so an auto-sized empty memo is one line high.
  if (out.empty()) out.emplace_back();
  return out;
}

double TReportMemo::NaturalHeight(double width) const {
  if (!AutoSize) return Height;
  // Lines times the line height of the fitted font: 3 wrapped lines at 15 pixels each give 45.
  return static_cast<double>(WrappedLines(width).size()) * LineHeight(PrintedFont(width));
}

double TReportImage::EffectiveWidth() const {
  // An empty picture falls back to the control's width, even with AutoSize.
  if (AutoSize && Align == alNone && !Picture.Empty()) return Picture.NaturalWidth();
  return TReportControl::EffectiveWidth();
}

double TReportImage::NaturalHeight(double) const {
  if (AutoSize && !Picture.Empty()) return Picture.NaturalHeight();
  return Height;
}

TReportRect TReportImage::PictureRect(const TReportRect& box) const {
  // Stretch fills the box. Scaled keeps the aspect ratio: a 400 × 100 picture in a 200 × 100 box
  // gets s = min(0.5, 1) = 0.5, so 200 × 50. Centring then places it 25 pixels down.
  if (Picture.Empty() || Stretch) return box;
  double w = Picture.NaturalWidth(), h = Picture.NaturalHeight();
  if (Scaled) {
    const double s = std::min(box.Width / w, box.Height / h);
    w *= s;
    h *= s;
  }
  if (!Center) return {box.Left, box.Top, w, h};
  return {box.Left + (box.Width - w) / 2, box.Top + (box.Height - h) / 2, w, h};
}

TReportControl* TReportPanel::FindControl(const std::string& name) const {
  for (const auto& c : FControls) {
    // A control's own name is checked before its children's, depth first in the order added.
    if (c->Name == name) return c.get();
    if (auto* p = dynamic_cast<TReportPanel*>(c.get()))
      if (TReportControl* found = p->FindControl(name)) return found;
  }
  return nullptr;
}

double TReportPanel::ClientWidth() const { return EffectiveWidth() - HorizontalMargins(Margins); }

double TReportPanel::ClientWidthForClientAlign() const {
  double w = ClientWidth();
  for (const auto& c : FControls)
    if (c->Printing() && (c->Align == alLeft || c->Align == alRight)) w -= c->Width;
  return std::max(0.0, w);
}

double TReportPanel::NaturalHeight(double width) const {
  const double cw = width - HorizontalMargins(Margins);
  double stacked = 0, sides = 0, free = 0, sideWidths = 0;
  const TReportControl* client = nullptr;
  for (const auto& c : FControls) {
    // Controls that do not print add nothing. With more than one client-aligned control, only the
    // last one counts.
    if (!c->Printing()) continue;
    switch (c->Align) {
      case alTop:
      case alBottom:
        stacked += c->NaturalHeight(cw);
        break;
      case alLeft:
      case alRight:
        sides = std::max(sides, c->NaturalHeight(c->Width));
        sideWidths += c->Width;
        break;
      case alClient:
        client = c.get();
        break;
      case alNone:
        // Free controls add their Top, so their bottom edge is what counts.
        free = std::max(free, c->Top + c->NaturalHeight(c->EffectiveWidth()));
        break;
    }
  }
  if (client) sides = std::max(sides, client->NaturalHeight(std::max(0.0, cw - sideWidths)));
  // Top and bottom controls stack; side and client controls share one row below them; free
  // controls only need their lowest bottom edge. Tops of 20 and 30 plus a 40-high side row give
  // 90; that beats a free bottom at 60, and the margins are added on top.
  const double content = std::max(stacked + sides, free) + VerticalMargins(Margins);
  if (AutoSize) return content;
  // AutoExpand only grows the band beyond its designed Height; AutoSize uses the content's height
  // exactly, smaller or larger.
  if (AutoExpand) return std::max(Height, content);
  return Height;
}

}  // namespace orv
