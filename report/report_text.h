// report/report_text.h - text measurement for layouts and their handlers.
//
// Every width here comes from the same unhinted font metrics the painter uses
// for the PDF and the printer, so a text measured to fit a box is drawn to fit
// it. Texts are UTF-8. The first call creates the Qt GUI application the fonts
// need when the program has none (off-screen when there is no display).
#pragma once
#include <string>
#include <vector>

#include "report/report_types.h"

namespace orv {

// Width of `text` (one line) in report pixels.
double TextWidth(const TReportFont& font, const std::string& text);
// Height of one line (ascent plus descent) and the ascent, in report pixels.
double LineHeight(const TReportFont& font);
double TextAscent(const TReportFont& font);

// Breaks `text` into the lines a memo of `width` pixels shows: at CR LF, LF and
// CR first, then between words; a word wider than the line is broken between
// characters. An empty text gives one empty line.
std::vector<std::string> WrapText(const TReportFont& font, const std::string& text, double width);

// The font in which each of `texts`, with a blank's room beside it, fits
// `width`: `font` itself when they do, else a smaller size. For amounts: cut
// at its box an amount shows another one, and without the blank it reads
// as one with the text beside it.
TReportFont FontToFit(TReportFont font, const std::vector<std::string>& texts, double width);

// Family really used for a font name: the metric-compatible Liberation faces
// for Arial, Times New Roman and Courier New, and a monospace face for
// Lucida Console (which the font configuration would map to a proportional one).
std::string ResolvedFontFamily(const std::string& name);

// Makes sure a Qt GUI application exists; the report layer calls it itself.
void EnsureReportApplication();

}  // namespace orv
