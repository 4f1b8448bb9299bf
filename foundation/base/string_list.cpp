/*
 * Turns a list of lines into one text and back, and searches the lines. It also finds, reads and
 * sets the "name: value" lines of an HTTP header list.
 */
#include "foundation/base/string_list.h"

namespace orv {

std::string TStringList::Text() const {
  std::string out;
  for (const auto& s : Strings) {
    out += s;
    out += LineBreak;
  }
  return out;
}

// Example: "a\r\n\r\nb\n" gives "a", "" and "b"; CR LF counts as a single break, and an empty
// string gives no lines at all.
void TStringList::SetText(const std::string& s) {
  Strings.clear();
  size_t start = 0, i = 0;
  while (i < s.size()) {
    if (s[i] == '\r' || s[i] == '\n') {
      Strings.push_back(s.substr(start, i - start));
      // Skipping the LF here stops CR LF from producing an extra empty line.
      if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n') ++i;
      start = ++i;
    } else {
      ++i;
    }
  }
  if (start < s.size()) Strings.push_back(s.substr(start));
}

int32_t TStringList::IndexOf(const std::string& s) const {
  for (size_t i = 0; i < Strings.size(); ++i)
    if (Strings[i] == s) return static_cast<int32_t>(i);
  return -1;
}

std::string TAnsiStringList::GetText() const {
  std::string out;
  for (const auto& s : FItems) out += s;
  return out;
}

int32_t THttpHeader::IndiceDoCabecalho(const std::string& name) const {
  for (int32_t i = 0; i < Count(); ++i)
    if (Strings[i].compare(0, name.size(), name) == 0) return i;
  return -1;
}

std::string THttpHeader::GetHeaderValue(const std::string& name) const {
  return GetHeaderValue(IndiceDoCabecalho(name));
}

std::string THttpHeader::GetHeaderValue(int32_t index) const {
  if (index < 0 || index >= Count()) return "";
  const std::string& line = Strings[index];
  const size_t colon = line.find(':');
  if (colon == std::string::npos) return "";
  size_t b = colon + 1, e = line.size();
  while (b < e && static_cast<unsigned char>(line[b]) < 33) ++b;
  while (e > b && static_cast<unsigned char>(line[e - 1]) < 33) --e;
  return line.substr(b, e - b);
}

int32_t THttpHeader::IncluirOuTrocarCabecalho(const std::string& name, const std::string& value) {
  const std::string line = name + ": " + value;
  const int32_t i = IndiceDoCabecalho(name);
  // A new header is appended. If a line already matches, the first match is overwritten in place
  // and keeps its index.
  if (i < 0) return Add(line);
  Strings[i] = line;
  return i;
}

}  // namespace orv
