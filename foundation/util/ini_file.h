// foundation/util/ini_file.h - INI files with the semantics the program's
// files were written for: sections and keys case-insensitive, values raw
// (backslashes literal), file order kept, CR LF and a UTF-8 byte-order mark
// tolerated. Lines of a section without '=' are kept as keys with no value.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace orv {

class TMemIniFile {
 public:
  // Reads `FileName` when it exists; an absent file is an empty INI.
  explicit TMemIniFile(const std::string& FileName = "");

  const std::string& FileName() const { return FFileName; }
  void SetText(const std::string& text);
  std::string GetText() const;

  std::string ReadString(const std::string& Section, const std::string& Ident,
                         const std::string& Default) const;
  // A value that is not an integer gives the default.
  int32_t ReadInteger(const std::string& Section, const std::string& Ident, int32_t Default) const;
  // "0" is false, any other integer true; other text gives the default.
  bool ReadBool(const std::string& Section, const std::string& Ident, bool Default) const;
  // '.' or ',' as the decimal separator; other text gives the default.
  double ReadFloat(const std::string& Section, const std::string& Ident, double Default) const;

  void WriteString(const std::string& Section, const std::string& Ident, const std::string& Value);
  void WriteInteger(const std::string& Section, const std::string& Ident, int32_t Value);
  void WriteBool(const std::string& Section, const std::string& Ident, bool Value);

  bool SectionExists(const std::string& Section) const;
  bool ValueExists(const std::string& Section, const std::string& Ident) const;
  // Keys of a section in file order (a line without '=' gives the whole line).
  std::vector<std::string> ReadSection(const std::string& Section) const;
  std::vector<std::string> ReadSections() const;
  // Lines of a section in file order: "key=value", or the line without '='.
  std::vector<std::string> ReadSectionValues(const std::string& Section) const;
  void EraseSection(const std::string& Section);
  void DeleteKey(const std::string& Section, const std::string& Ident);

  // Writes the INI back to its file (CR LF line ends); raises
  // EOrvException when the file cannot be written.
  void UpdateFile() const;

 private:
  struct Entry {
    std::string key, value;
    bool hasEquals = true;
    bool comment = false;  // kept for writing back, not read as a key
  };
  struct Section_ {
    std::string name;
    std::vector<Entry> entries;
  };
  const Section_* FindSection(const std::string& name) const;
  Section_* FindSection(const std::string& name);
  const Entry* FindEntry(const std::string& section, const std::string& ident) const;

  std::string FFileName;
  std::vector<Section_> FSections;
};

using TIniFile = TMemIniFile;

}  // namespace orv
