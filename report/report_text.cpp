// report/report_text.cpp
#include "report/report_text.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <tuple>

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

// The metrics of one font, and the advances of its characters measured once
// each: Qt loads every glyph of a line afresh at the enlarged size, and
// layouts measure the same letters again and again. With kerning off a line
// of Latin letters is as wide as the sum of its characters' advances, unless
// the font joins letters into ligatures (checked once a font); other
// characters (controls, combining marks, other scripts) and such fonts have
// their lines measured whole.
class TFontMetrics {
 public:
  explicit TFontMetrics(const QFont& font) : FMetrics(font) {
    FAdvances.fill(-1);
    const QString ligatures = QStringLiteral("fi fl ff ffi ffl");
    FByCharacter = Sum(ligatures) == FMetrics.horizontalAdvance(ligatures);
  }

  const QFontMetricsF& Metrics() const { return FMetrics; }

  // Report pixels.
  double Width(const QString& s) {
    if (FByCharacter) {
      bool simple = true;
      for (const QChar c : s) simple = simple && Simple(c);
      if (simple) return Sum(s) / kFontScale;
    }
    return FMetrics.horizontalAdvance(s) / kFontScale;
  }

 private:
  static constexpr char16_t kEnd = 0x300;  // combining marks start here
  static bool Simple(QChar c) {
    const char16_t u = c.unicode();
    return u >= 0x20 && u < kEnd && !(u >= 0x7F && u < 0xA0) && u != 0xAD;
  }
  double Sum(const QString& s) {
    double sum = 0;
    for (const QChar c : s) {
      double& a = FAdvances[c.unicode()];
      if (a < 0) a = FMetrics.horizontalAdvance(c);
      sum += a;
    }
    return sum;
  }

  QFontMetricsF FMetrics;
  std::array<double, kEnd> FAdvances;  // -1 until measured
  bool FByCharacter = false;
};

// One for each font the layouts use, kept for the program's life (a few
// dozen); dropped all together should a program use far more.
TFontMetrics& MetricsOf(const TReportFont& font) {
  using TKey = std::tuple<std::string, double, bool, bool>;
  static std::map<TKey, std::unique_ptr<TFontMetrics>> cache;
  constexpr size_t kMaxFonts = 512;
  TKey key{font.Name, font.Size, font.Bold, font.Italic};
  auto it = cache.find(key);
  if (it == cache.end()) {
    if (cache.size() >= kMaxFonts) cache.clear();
    it = cache.emplace(std::move(key), std::make_unique<TFontMetrics>(report_internal::MakeQFont(font))).first;
  }
  return *it->second;
}

// Greedy word wrap of one paragraph.
void WrapParagraph(TFontMetrics& fm, const QString& par, double width,
                   std::vector<std::string>& out) {
  if (fm.Width(par) <= width) {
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
    if (fm.Width(line + piece) <= width) {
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
    while (k < word.size() && fm.Width(word.left(k + 1)) <= width) ++k;
    out.push_back(FromQ(word.left(k)));
    i += k;
  }
  if (!line.isEmpty()) out.push_back(FromQ(line));
}

}  // namespace

double TextWidth(const TReportFont& font, const std::string& text) {
  return MetricsOf(font).Width(ToQ(text));
}

double LineHeight(const TReportFont& font) {
  const QFontMetricsF& fm = MetricsOf(font).Metrics();
  return (fm.ascent() + fm.descent()) / kFontScale;
}

double TextAscent(const TReportFont& font) {
  return MetricsOf(font).Metrics().ascent() / kFontScale;
}

std::vector<std::string> WrapText(const TReportFont& font, const std::string& text, double width) {
  TFontMetrics& fm = MetricsOf(font);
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

TReportFont FontToFit(TReportFont font, const std::vector<std::string>& texts, double width) {
  auto widest = [&] {
    double w = 0;
    for (const std::string& t : texts) w = std::max(w, TextWidth(font, " " + t));
    return w;
  };
  // Widths grow with the size almost in proportion: a step or two settles it.
  // Sizes in tenths of a pixel keep the fonts measured few.
  constexpr double kMinSize = 0.5;
  for (double w = widest(); w > width && font.Size > kMinSize; w = widest())
    font.Size = std::max(kMinSize, std::floor(font.Size * std::min(0.98, width / w) * 10) / 10);
  return font;
}

}  // namespace orv
