// report/report_prepared.cpp
#include "report/report_prepared.h"

#include <cstdio>

namespace orv {

namespace {

std::string Num(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", v + 0.0);  // + 0.0 turns -0 into 0
  return buf;
}

std::string Box(const TReportRect& r) {
  return "(" + Num(r.Left) + "," + Num(r.Top) + " " + Num(r.Width) + "x" + Num(r.Height) + ")";
}

// Keeps only the low 24 bits as six upper-case hex digits; for example, 0xFF0000 gives "#FF0000",
// and any higher bits are dropped.
std::string Color(TReportColor c) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "#%06X", c & 0xFFFFFFu);
  return buf;
}

// The style value indexes the name table directly, so the names follow the style order solid,
// dash, dot.
std::string PenText(const TReportPen& p) {
  static const char* const kStyles[] = {"solid", "dash", "dot"};
  return "pen=" + Num(p.Width) + "," + kStyles[p.Style] + "," + Color(p.Color);
}

// Builds one line per item, starting with its kind, name and box. Text items add the baseline
// start, alignment, quoted text and font. Bold, italic, a colour other than black and a non-zero
// angle are written only when present, so plain text stays short in dumps.
std::string ItemText(const TPlacedItem& it) {
  std::string s;
  switch (it.Kind) {
    case pkText: {
      static const char* const kAlign[] = {"left", "right", "center"};
      s = "text " + it.Name + " " + Box(it.Box) + " at=(" + Num(it.X) + "," + Num(it.Baseline) +
          ") " + kAlign[it.Alignment] + " \"" + it.Text + "\" font=" + it.Font.Name + "," +
          Num(it.Font.Size) + "px";
      if (it.Font.Bold) s += ",bold";
      if (it.Font.Italic) s += ",italic";
      if (it.Font.Color != clBlack) s += "," + Color(it.Font.Color);
      if (it.Angle != 0) s += " angle=" + Num(it.Angle);
      break;
    }
    case pkFill:
      s = "fill " + it.Name + " " + Box(it.Box) + " " + Color(it.FillColor);
      break;
    case pkFrame:
      s = "frame " + it.Name + " " + Box(it.Box) + " " + PenText(it.Pen);
      break;
    case pkLine:
      s = "line " + it.Name + " " + Box(it.Box) + " " + PenText(it.Pen);
      break;
    case pkImage:
      s = "image " + it.Name + " " + Box(it.Box) + " picture=" + Box(it.PictureRect);
      // A module picture shows its module grid; a raster shows its natural pixel size to two
      // decimals.
      if (it.Picture.IsModules())
        s += " modules=" + std::to_string(it.Picture.ModuleColumns()) + "x" +
             std::to_string(it.Picture.ModuleRows());
      else
        s += " raster=" + Num(it.Picture.NaturalWidth()) + "x" + Num(it.Picture.NaturalHeight());
      break;
  }
  return s;
}

}  // namespace

// Searches in placement order, so among duplicate names the earliest placed item wins.
const TPlacedItem* TPreparedPage::Find(const std::string& name) const {
  for (const TPlacedItem& it : Items)
    if (it.Name == name) return &it;
  return nullptr;
}

std::vector<const TPlacedItem*> TPreparedPage::FindAll(const std::string& name) const {
  std::vector<const TPlacedItem*> out;
  for (const TPlacedItem& it : Items)
    if (it.Name == name) out.push_back(&it);
  return out;
}

// Copies the other report's pages; its title, author, keywords and creator are ignored.
void TPreparedReport::Append(const TPreparedReport& other) {
  Pages.insert(Pages.end(), other.Pages.begin(), other.Pages.end());
}

// Pages are numbered from 1 against the total; for example, the second of three A4 pages starts
// "page 2/3 210.00x297.00mm".
std::string TPreparedReport::Dump() const {
  std::string s;
  const size_t n = Pages.size();
  for (size_t i = 0; i < n; ++i) {
    const TPreparedPage& p = Pages[i];
    s += "page " + std::to_string(i + 1) + "/" + std::to_string(n) + " " + Num(p.WidthMM) + "x" +
         Num(p.HeightMM) + "mm\n";
    for (const TPlacedItem& it : p.Items) s += "  " + ItemText(it) + "\n";
  }
  return s;
}

}  // namespace orv
