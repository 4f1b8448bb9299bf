// report/report_text.cpp
#include "report/report_text.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "report/internal/qt_font.h"
#include "report/report_error.h"

namespace orv {

using report_internal::FromQ;
using report_internal::kFontScale;
using report_internal::ToQ;

TReportFont TReportFont::Px(const std::string& name, double px, bool bold, bool italic) {
  TReportFont f;
  f.Name = name;
  f.Size = px;
  f.Bold = bold;
  f.Italic = italic;
  return f;
}

TReportFont TReportFont::Pt(const std::string& name, double pt, bool bold, bool italic) {
  return Px(name, PointsToReportPixels(pt), bold, italic);
}

void EnsureReportApplication() {
  if (QCoreApplication::instance() != nullptr) {
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr)
      throw EOrvReportException("Relatórios exigem uma aplicação gráfica (QGuiApplication).");
    return;
  }
  const bool semTela =
      qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && semTela)
    qputenv("QT_QPA_PLATFORM", "offscreen");
  // The application must outlive every font, so it is never destroyed.
  static int argc = 1;
  static char nome[] = "orvelin";
  static char* argv[] = {nome, nullptr};
  static QGuiApplication* app = new QGuiApplication(argc, argv);
  (void)app;
}

std::string ResolvedFontFamily(const std::string& name) {
  const QString n = ToQ(name).trimmed().toLower();
  if (n == "arial" || n == "helvetica") return "Liberation Sans";
  if (n == "times new roman" || n == "times") return "Liberation Serif";
  if (n == "courier new" || n == "courier" || n == "lucida console") return "Liberation Mono";
  return name;
}

namespace report_internal {

QFont MakeQFont(const TReportFont& font) {
  EnsureReportApplication();
  QFont f(ToQ(ResolvedFontFamily(font.Name)));
  f.setPixelSize(std::max(1, static_cast<int>(std::lround(font.Size * kFontScale))));
  f.setBold(font.Bold);
  f.setItalic(font.Italic);
  f.setHintingPreference(QFont::PreferNoHinting);
  f.setStyleStrategy(QFont::StyleStrategy(QFont::ForceOutline | QFont::PreferQuality));
  f.setKerning(false);
  return f;
}

}  // namespace report_internal

namespace {

double Width(const QFontMetricsF& fm, const QString& s) {
  return fm.horizontalAdvance(s) / kFontScale;
}

// Greedy word wrap of one paragraph.
void WrapParagraph(const QFontMetricsF& fm, const QString& par, double width,
                   std::vector<std::string>& out) {
  if (Width(fm, par) <= width) {
    out.push_back(FromQ(par));
    return;
  }
  QString line;
  int i = 0;
  const int n = static_cast<int>(par.size());
  while (i < n) {
    // Next word with the blanks before it.
    int j = i;
    while (j < n && par[j] == ' ') ++j;
    while (j < n && par[j] != ' ') ++j;
    const QString piece = par.mid(i, j - i);
    if (Width(fm, line + piece) <= width) {
      line += piece;
      i = j;
      continue;
    }
    if (!line.isEmpty()) {
      out.push_back(FromQ(line));
      line.clear();
      while (i < n && par[i] == ' ') ++i;  // blanks at a break are dropped
      continue;
    }
    // A word wider than the line: as many characters as fit, at least one.
    QString word = piece.trimmed();
    while (i < n && par[i] == ' ') ++i;
    int k = 1;
    while (k < word.size() && Width(fm, word.left(k + 1)) <= width) ++k;
    out.push_back(FromQ(word.left(k)));
    i += k;
  }
  if (!line.isEmpty()) out.push_back(FromQ(line));
}

}  // namespace

double TextWidth(const TReportFont& font, const std::string& text) {
  const QFontMetricsF fm(report_internal::MakeQFont(font));
  return Width(fm, ToQ(text));
}

double LineHeight(const TReportFont& font) {
  const QFontMetricsF fm(report_internal::MakeQFont(font));
  return (fm.ascent() + fm.descent()) / kFontScale;
}

double TextAscent(const TReportFont& font) {
  const QFontMetricsF fm(report_internal::MakeQFont(font));
  return fm.ascent() / kFontScale;
}

std::vector<std::string> WrapText(const TReportFont& font, const std::string& text, double width) {
  const QFontMetricsF fm(report_internal::MakeQFont(font));
  QString s = ToQ(text);
  s.replace("\r\n", "\n");
  s.replace('\r', '\n');
  std::vector<std::string> out;
  for (const QString& par : s.split('\n')) {
    if (par.isEmpty())
      out.emplace_back();
    else
      WrapParagraph(fm, par, width, out);
  }
  return out;
}

}  // namespace orv
