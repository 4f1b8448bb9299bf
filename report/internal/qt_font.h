// report/internal/qt_font.h - the Qt font behind a report font.
#pragma once
#include <QFont>
#include <QString>
#include <string>

#include "report/report_types.h"

namespace orv::report_internal {

// Fonts are built at kFontScale times their report size and drawn under a
// matching scale-down, so advance widths keep their precision at small sizes.
constexpr double kFontScale = 64.0;

QFont MakeQFont(const TReportFont& font);

inline QString ToQ(const std::string& s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}
inline std::string FromQ(const QString& s) { return s.toUtf8().toStdString(); }

}  // namespace orv::report_internal
