// report/report_types.h - units, colours, fonts and the small value types of
// the band-report layer.
//
// Geometry is in report pixels, 96 to the inch (about 3.78 to the millimetre),
// measured from the top-left corner; page sizes and page margins are in
// millimetres. A font's size is kept in report pixels: "9 px" is 9, and a
// size given in points converts by 96/72 (size 7 is 9.33 px).
#pragma once
#include <cstdint>
#include <string>

namespace orv {

constexpr double kReportPixelsPerInch = 96.0;
constexpr double kReportPixelsPerMM = kReportPixelsPerInch / 25.4;  // 3.7795...

constexpr double MMToReportPixels(double mm) { return mm * kReportPixelsPerMM; }
constexpr double ReportPixelsToMM(double px) { return px / kReportPixelsPerMM; }
constexpr double PointsToReportPixels(double pt) { return pt * kReportPixelsPerInch / 72.0; }

// Colours are 0xRRGGBB.
using TReportColor = uint32_t;
constexpr TReportColor clBlack = 0x000000;
constexpr TReportColor clWhite = 0xFFFFFF;
constexpr TReportColor clRed = 0xFF0000;
constexpr TReportColor clSilver = 0xC0C0C0;
constexpr TReportColor clGray = 0x808080;

struct TReportFont {
  std::string Name = "Arial";
  double Size = 13.0;  // report pixels
  bool Bold = false;
  bool Italic = false;
  TReportColor Color = clBlack;

  // A font whose size is given in report pixels ("Arial bold 12 px").
  static TReportFont Px(const std::string& name, double px, bool bold = false, bool italic = false);
  // A font whose size is given in points ("Lucida Console, size 7").
  static TReportFont Pt(const std::string& name, double pt, bool bold = false, bool italic = false);
  bool operator==(const TReportFont&) const = default;
};

struct TReportRect {
  double Left = 0, Top = 0, Width = 0, Height = 0;
  double Right() const { return Left + Width; }
  double Bottom() const { return Top + Height; }
  bool operator==(const TReportRect&) const = default;
};

// Inner margins of a band, panel or sub-report, in millimetres (as designed).
struct TReportMargins {
  double Left = 0, Top = 0, Right = 0, Bottom = 0;
};

// Which sides of a band or panel get a border line.
struct TReportBorders {
  bool Left = false, Top = false, Right = false, Bottom = false;
  TReportColor Color = clBlack;
  double Width = 1.0;  // report pixels

  static TReportBorders Box() { return {true, true, true, true}; }
  static TReportBorders Sides() { return {true, false, true, false}; }
  static TReportBorders OpenTop() { return {true, false, true, true}; }
  bool Any() const { return Left || Top || Right || Bottom; }
};

enum TReportPenStyle : uint8_t { psSolid, psDash, psDot };

struct TReportPen {
  TReportColor Color = clBlack;
  double Width = 1.0;  // report pixels
  TReportPenStyle Style = psSolid;
};

// Horizontal placement of text in its box.
enum TReportAlignment : uint8_t { taLeftJustify, taRightJustify, taCenter };
// Vertical placement of text in its box.
enum TReportLayout : uint8_t { tlTop, tlCenter, tlBottom };

// Alignment of a control inside its parent band or panel. Aligned controls are
// placed in this order: top ones stacked downwards in the order they were
// added, bottom ones upwards, then left, right, and the client one in the room
// left over. alNone controls keep their Left/Top inside the parent's margins.
enum TReportAlign : uint8_t { alNone, alTop, alBottom, alLeft, alRight, alClient };

}  // namespace orv
