// foundation/base/string_list.h - a list of text lines (the class library's
// string list), plus the raw byte-string list and the HTTP header list.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace orv {

class TStringList {
 public:
  virtual ~TStringList() = default;

  std::vector<std::string> Strings;

  int32_t Count() const { return static_cast<int32_t>(Strings.size()); }
  int32_t Add(const std::string& s) {
    Strings.push_back(s);
    return Count() - 1;
  }
  void Clear() { Strings.clear(); }
  void Delete(int32_t i) { Strings.erase(Strings.begin() + i); }
  void Insert(int32_t i, const std::string& s) { Strings.insert(Strings.begin() + i, s); }
  std::string& operator[](int32_t i) { return Strings.at(static_cast<size_t>(i)); }
  const std::string& operator[](int32_t i) const { return Strings.at(static_cast<size_t>(i)); }

  // Every line followed by `LineBreak`.
  std::string Text() const;
  // Splits at CR LF, LF or CR; a final line break adds no empty line.
  void SetText(const std::string& s);
  // Index of the first line equal to `s` (case-sensitive), -1 when none.
  int32_t IndexOf(const std::string& s) const;

  std::string LineBreak = "\r\n";
};

// Raw byte strings, kept exactly as given.
class TAnsiStringList {
 public:
  void Clear() { FItems.clear(); }
  int32_t Add(const std::string& s) {
    FItems.push_back(s);
    return static_cast<int32_t>(FItems.size()) - 1;
  }
  int32_t ItemCount() const { return static_cast<int32_t>(FItems.size()); }
  const std::string& GetItem(int32_t index) const { return FItems.at(static_cast<size_t>(index)); }
  // All items concatenated, no separator.
  std::string GetText() const;

 private:
  std::vector<std::string> FItems;
};

// HTTP header lines "name: value", unsorted, duplicates allowed.
class THttpHeader : public TStringList {
 public:
  // First line that begins with `name` (case-sensitive), -1 when none.
  int32_t IndiceDoCabecalho(const std::string& name) const;
  std::string GetHeaderValue(const std::string& name) const;
  // The text after the first ':' of line `index`, without surrounding bytes
  // below 33; empty for an index out of range or a line without ':'.
  std::string GetHeaderValue(int32_t index) const;
  int32_t IncluirOuTrocarCabecalho(const std::string& name, const std::string& value);
};

}  // namespace orv
