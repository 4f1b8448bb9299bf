// report/report_prepared.h - the result of preparing a report: per page, the
// list of items placed on it. Painting draws exactly this list, and Dump()
// writes it as text for tests and diagnostics.
#pragma once
#include <string>
#include <vector>

#include "report/report_picture.h"
#include "report/report_types.h"

namespace orv {

enum TPlacedKind : uint8_t {
  pkText,   // one line of text
  pkFill,   // a filled rectangle (band or panel background, filled shape)
  pkFrame,  // a rectangle outline
  pkLine,   // a line from the box's top-left to its bottom-right corner
  pkImage,  // a picture, cut at the box
};

struct TPlacedItem {
  TPlacedKind Kind = pkText;
  std::string Name;  // the control (or band, for backgrounds and borders)
  TReportRect Box;   // on the page, report pixels from its top-left corner; text is cut at it

  // pkText
  std::string Text;
  TReportFont Font;
  TReportAlignment Alignment = taLeftJustify;
  TReportLayout Layout = tlTop;
  double Angle = 0;
  // Start of the text's baseline on the page. For rotated text: relative to the
  // box centre, along and across the text's own direction.
  double X = 0, Baseline = 0;

  // pkFrame and pkLine
  TReportPen Pen;
  // pkFill
  TReportColor FillColor = clWhite;
  // pkImage
  TReportPicture Picture;
  TReportRect PictureRect;
};

struct TPreparedPage {
  double WidthMM = 0, HeightMM = 0;
  std::vector<TPlacedItem> Items;

  // The first item placed for a control, or nullptr; all of them, in order.
  const TPlacedItem* Find(const std::string& name) const;
  std::vector<const TPlacedItem*> FindAll(const std::string& name) const;
};

struct TPreparedReport {
  std::string Title;   // PDF title and print-job name
  std::string Author;  // PDF document information
  std::string Keywords;
  std::string Creator;
  std::vector<TPreparedPage> Pages;

  // Adds another report's pages after these, as one document (each keeps its
  // own page numbering; the document information stays this report's).
  void Append(const TPreparedReport& other);
  // One line per page ("page 1/3 210.00x297.00mm") followed by one indented
  // line per item, with coordinates in report pixels to two decimals.
  std::string Dump() const;
};

}  // namespace orv
