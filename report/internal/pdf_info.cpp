// report/internal/pdf_info.cpp
#include "report/internal/pdf_info.h"

#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <ctime>
#include <regex>

#include "report/report_error.h"

namespace orv::report_internal {

namespace {

[[noreturn]] void Unreadable() {
  throw EOrvReportException(
      "Não foi possível gravar as informações do documento no PDF: estrutura final não "
      "reconhecida.");
}

// A text string as UTF-16BE hex with its byte-order mark, so that any
// character survives and nothing needs escaping.
std::string TextString(const std::string& utf8) {
  // Each UTF-16 code unit becomes four hex digits, so "é" gives <FEFF00E9>. A character beyond the
  // basic plane becomes two surrogate units.
  const QString s = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
  std::string out = "<FEFF";
  char buf[8];
  for (const char16_t unit : s.toStdU16String()) {
    std::snprintf(buf, sizeof buf, "%04X", static_cast<unsigned>(unit));
    out += buf;
  }
  return out + ">";
}

std::string Now() {
  const std::time_t t = std::time(nullptr);
  std::tm utc{};
  // The current time in UTC, written in the PDF date form with a trailing Z.
  gmtime_r(&t, &utc);
  char buf[32];
  std::strftime(buf, sizeof buf, "D:%Y%m%d%H%M%SZ", &utc);
  return buf;
}

// Returns the first capture group of the first match, or an empty string when there is no match.
std::string Match(const std::string& text, const std::regex& re) {
  std::smatch m;
  return std::regex_search(text, m, re) ? m[1].str() : std::string();
}

}  // namespace

std::string WithDocumentInfo(std::string pdf, const TPdfDocumentInfo& info) {
  // Searches from the end: the last startxref, then the last "trailer" before it. A file whose
  // final section has no trailer keyword is refused.
  const size_t startxref = pdf.rfind("startxref");
  const size_t trailer =
      startxref == std::string::npos ? startxref : pdf.rfind("trailer", startxref);
  if (trailer == std::string::npos) Unreadable();
  const std::string tail = pdf.substr(trailer);
  // The patterns run over everything from the trailer on, which includes the startxref value that
  // prev captures.
  const std::string size = Match(tail, std::regex(R"(/Size\s+(\d+))"));
  const std::string root = Match(tail, std::regex(R"(/Root\s+(\d+\s+\d+\s+R))"));
  const std::string id = Match(tail, std::regex(R"(/ID\s*(\[[^\]]*\]))"));
  const std::string prev = Match(tail, std::regex(R"(startxref\s+(\d+))"));
  // /ID is optional; /Size, /Root and the previous cross-reference offset are required.
  if (size.empty() || root.empty() || prev.empty()) Unreadable();

  if (pdf.back() != '\n') pdf += '\n';
  // The old /Size is the first unused object number. With /Size 12 the new object is "12 0 obj"
  // and the new /Size is 13.
  const std::string number = size;
  const size_t objectOffset = pdf.size();
  pdf += number + " 0 obj\n<<\n";
  auto field = [&](const char* key, const std::string& value) {
    // Empty fields are left out. Producer is always written because it is never empty.
    if (!value.empty()) pdf += std::string("/") + key + " " + TextString(value) + "\n";
  };
  field("Title", info.Title);
  field("Author", info.Author);
  field("Keywords", info.Keywords);
  field("Creator", info.Creator);
  field("Producer", std::string("Qt ") + qVersion());
  pdf += "/CreationDate (" + Now() + ")\n>>\nendobj\n";

  const size_t xrefOffset = pdf.size();
  char entry[32];
  // Each cross-reference entry is exactly 20 bytes: a 10-digit offset, generation 00000, "n", a
  // space and a newline. The subsection "number 1" covers only the new object.
  std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", objectOffset);
  pdf += "xref\n" + number + " 1\n" + entry;
  // /Prev chains readers to the old cross-reference table. /Root is reused unchanged, and /Info
  // points at the new object.
  pdf += "trailer\n<<\n/Size " + std::to_string(std::stoul(number) + 1) + "\n/Root " + root +
         "\n/Info " + number + " 0 R\n/Prev " + prev + "\n";
  if (!id.empty()) pdf += "/ID " + id + "\n";
  // startxref now points at the table just appended, so readers start from the update.
  pdf += ">>\nstartxref\n" + std::to_string(xrefOffset) + "\n%%EOF\n";
  return pdf;
}

}  // namespace orv::report_internal
