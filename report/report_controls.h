// report/report_controls.h - the controls placed on bands: labels, memos,
// system-information labels, images, shapes and panels.
//
// Controls are created by their parent (`panel.Add<TReportLabel>("lNome")`),
// which owns them; the reference stays valid for the parent's life. Geometry
// is in report pixels relative to the parent's client area (inside its
// margins). A control's font is its parent's unless `Font` is set.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/base/string_list.h"
#include "report/report_picture.h"
#include "report/report_types.h"

namespace orv {

class TReportPanel;

class TReportControl {
 public:
  explicit TReportControl(std::string name) : Name(std::move(name)) {}
  virtual ~TReportControl() = default;
  TReportControl(const TReportControl&) = delete;
  TReportControl& operator=(const TReportControl&) = delete;

  std::string Name;
  // Free for the layout: it groups controls that are restyled together.
  int32_t Tag = 0;
  double Left = 0, Top = 0, Width = 0, Height = 0;
  TReportAlign Align = alNone;
  bool Visible = true;
  std::optional<TReportFont> Font;  // empty: the parent's font

  // Runs each time the control is about to print, after its band's handler and
  // before anything is measured; it may change the control (text, size,
  // visibility) or set PrintIt to false to leave it out of this print.
  std::function<void(bool& PrintIt)> BeforePrint;

  TReportPanel* Parent() const { return FParent; }
  // Draws the control over its siblings from now on. Only the drawing order
  // changes: aligned controls keep their place in the layout.
  void BringToFront();
  virtual TReportFont EffectiveFont() const;
  // The width the control gets when laid out: its parent's client width for
  // top and bottom alignment, the room left for client alignment, otherwise
  // `Width` (for an auto-sized label or image without alignment, its content's).
  virtual double EffectiveWidth() const;
  // The height the control takes for a given width (a memo grows with its
  // text, a panel with its content).
  virtual double NaturalHeight(double width) const;

  // True while the control takes part in the current print: visible and not
  // left out by its handler.
  bool Printing() const { return Visible && !FSuppressed; }

 private:
  friend class TReportPanel;
  friend struct TReportLayoutAccess;
  TReportPanel* FParent = nullptr;
  bool FSuppressed = false;
};

// One line of text; text wider than the box is cut at its sides.
class TReportLabel : public TReportControl {
 public:
  using TReportControl::TReportControl;
  std::string Caption;
  TReportAlignment Alignment = taLeftJustify;
  TReportLayout Layout = tlTop;
  // Height becomes one line; without alignment the width becomes the text's,
  // a right-justified label keeping its right edge and a centred one its
  // centre. Off, the box is as designed (needed for Layout to matter).
  bool AutoSize = true;
  // Degrees counter-clockwise about the box centre; rotated text is centred in
  // the box whatever the alignment, and an auto-sized box holds it turned.
  double Angle = 0;
  // For amounts: a text wider than the box prints whole in a smaller font
  // (with a blank's room beside it, on the baseline of its own) instead of
  // losing its first or last digits. Labels sized to their text and turned
  // ones print as they are.
  bool ShrinkToFit = false;

  double EffectiveWidth() const override;
  double NaturalHeight(double width) const override;
  // The text printed; system-information labels complete it per page.
  virtual std::string PrintedText() const { return Caption; }
  // The font the text prints in, in a box of that width.
  TReportFont PrintedFont(double width) const;
};

enum TReportInfoKind : uint8_t {
  itPageNumber,   // "3"
  itPageCount,    // "5"
  itPageOfPages,  // "3/5"
};

// A label that prints its Caption followed by the page number or page count.
class TReportSystemInfo : public TReportLabel {
 public:
  using TReportLabel::TReportLabel;
  TReportInfoKind Info = itPageNumber;
};

// Lines of text, wrapped at word boundaries to the memo's width. With AutoSize
// (the default) the memo is as high as its lines and grows its parent.
class TReportMemo : public TReportControl {
 public:
  using TReportControl::TReportControl;
  TStringList Lines;
  TReportAlignment Alignment = taLeftJustify;
  bool AutoSize = true;
  bool WordWrap = true;
  // For amounts: a line wider than the memo makes the memo print in a
  // smaller font (with a blank's room beside each line) instead of breaking
  // an amount over two lines.
  bool ShrinkToFit = false;

  // The font and the printed lines for a given width (a cleared memo gives
  // one blank line).
  TReportFont PrintedFont(double width) const;
  std::vector<std::string> WrappedLines(double width) const;
  double NaturalHeight(double width) const override;
};

// A picture in a box. Without Stretch or Scaled it keeps its natural size
// (top-left, or centred with Center); Stretch fills the box; Scaled fits it
// keeping the proportions (centred with Center, else top-left).
class TReportImage : public TReportControl {
 public:
  using TReportControl::TReportControl;
  TReportPicture Picture;
  bool Center = false;
  bool Stretch = false;
  bool Scaled = false;
  bool AutoSize = false;  // box takes the picture's natural size

  double EffectiveWidth() const override;
  double NaturalHeight(double width) const override;
  // Where the picture is drawn for a given box (it is cut at the box).
  TReportRect PictureRect(const TReportRect& box) const;
};

enum TReportShapeKind : uint8_t {
  skRectangle,       // frame and/or fill of the box
  skHorizontalLine,  // across the middle of the box
  skVerticalLine,    // down the middle of the box
};

class TReportShape : public TReportControl {
 public:
  using TReportControl::TReportControl;
  TReportShapeKind Shape = skRectangle;
  TReportPen Pen;
  bool Filled = false;  // rectangles only
  TReportColor FillColor = clWhite;
};

// A container of controls; bands are panels too.
class TReportPanel : public TReportControl {
 public:
  using TReportControl::TReportControl;
  TReportMargins Margins;  // millimetres
  TReportBorders Borders;
  bool Transparent = true;  // false: filled with Color
  TReportColor Color = clWhite;
  bool AutoExpand = true;  // grows to hold its content
  bool AutoSize = false;   // takes exactly its content's height (shrinks too)

  template <class T>
  T& Add(const std::string& name) {
    auto p = std::make_unique<T>(name);
    p->FParent = this;
    T& ref = *p;
    FPaintOrder.push_back(p.get());
    FControls.push_back(std::move(p));
    return ref;
  }
  // In the order added, which is the layout order; controls may be added
  // while the report is being prepared (a band's handler adding labels).
  int ControlCount() const { return static_cast<int>(FControls.size()); }
  TReportControl& Controls(int i) const { return *FControls.at(static_cast<size_t>(i)); }
  // The controls in the order they are drawn, the last one on top: the order
  // added, changed by BringToFront.
  const std::vector<TReportControl*>& PaintOrder() const { return FPaintOrder; }
  // Searches this panel and the panels inside it; nullptr when absent.
  TReportControl* FindControl(const std::string& name) const;

  double ClientWidth() const;
  // Client width left for a client-aligned child once the left- and
  // right-aligned children that print have taken theirs.
  double ClientWidthForClientAlign() const;
  double NaturalHeight(double width) const override;

 private:
  friend class TReportControl;
  std::vector<std::unique_ptr<TReportControl>> FControls;
  std::vector<TReportControl*> FPaintOrder;
};

}  // namespace orv
