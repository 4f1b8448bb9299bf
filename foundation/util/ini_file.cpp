/*
 * Holds an INI text in memory as an ordered list of sections, each with its lines in file order.
 * The constructor reads the file's bytes and SetText parses them. The read methods search sections
 * and keys linearly, ignoring ASCII case, and convert the text they find. The write methods change
 * the first match or append a new one. UpdateFile turns the whole list back into text with GetText
 * and replaces the file in one step.
 */
#include "foundation/util/ini_file.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <utility>

#include "foundation/base/exceptions.h"
#include "foundation/util/files.h"

namespace orv {
namespace {

// Trims every byte up to and including ' ' (blanks and control bytes) from both ends. Bytes from
// 0x80 up are kept because they are compared as unsigned.
std::string Aparar(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && static_cast<unsigned char>(s[b]) <= ' ') ++b;
  while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ') --e;
  return s.substr(b, e - b);
}

bool IguaisSemCaixa(const std::string& a, const std::string& b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

bool ELinhaDeComentario(const std::string& linha) {
  return !linha.empty() && (linha[0] == ';' || linha[0] == '#');
}

}  // namespace

// An empty name or an unreadable file leaves no sections, but the name is kept so UpdateFile can
// still create the file.
TMemIniFile::TMemIniFile(const std::string& FileName) : FFileName(FileName) {
  if (FileName.empty()) return;
  std::ifstream in(FileName, std::ios::binary);
  if (!in) return;
  std::ostringstream ss;
  ss << in.rdbuf();
  SetText(ss.str());
}

void TMemIniFile::SetText(const std::string& textoOriginal) {
  FSections.clear();
  std::string texto = textoOriginal;
  // Removes a UTF-8 byte-order mark only at the very start of the text.
  if (texto.rfind("\xEF\xBB\xBF", 0) == 0) texto.erase(0, 3);
  std::istringstream in(texto);
  std::string linha;
  Section_* atual = nullptr;
  while (std::getline(in, linha)) {
    // getline splits at LF only, so the CR of a CR LF line end is dropped here.
    if (!linha.empty() && linha.back() == '\r') linha.pop_back();
    const std::string aparada = Aparar(linha);
    if (aparada.empty()) continue;
    // Any trimmed line from '[' to ']' is a header. Blanks inside the brackets are kept: "[ a ]"
    // names a section " a ". A repeated name makes a second section, and lookups find only the
    // first.
    if (aparada.front() == '[' && aparada.back() == ']') {
      FSections.push_back({aparada.substr(1, aparada.size() - 2), {}});
      // The pointer is taken after push_back, because growing the vector can move the sections it
      // held before.
      atual = &FSections.back();
      continue;
    }
    if (!atual) continue;  // lines before the first section are ignored
    Entry e;
    // Comment lines are kept verbatim (hasEquals false) so GetText writes them back. Every key
    // lookup skips them.
    if (ELinhaDeComentario(aparada)) {
      e.key = aparada;
      e.hasEquals = false;
      e.comment = true;
    } else if (const size_t eq = aparada.find('='); eq != std::string::npos) {
      e.key = Aparar(aparada.substr(0, eq));
      e.value = Aparar(aparada.substr(eq + 1));
    } else {
      e.key = aparada;
      e.hasEquals = false;
    }
    atual->entries.push_back(std::move(e));
  }
}

// Each section is followed by one empty line. Blank lines and lines before the first header were
// dropped by SetText and are not written.
std::string TMemIniFile::GetText() const {
  std::string out;
  for (const auto& s : FSections) {
    out += "[" + s.name + "]\r\n";
    for (const auto& e : s.entries)
      out += e.hasEquals ? e.key + "=" + e.value + "\r\n" : e.key + "\r\n";
    out += "\r\n";
  }
  return out;
}

const TMemIniFile::Section_* TMemIniFile::FindSection(const std::string& name) const {
  for (const auto& s : FSections)
    if (IguaisSemCaixa(s.name, name)) return &s;
  return nullptr;
}

TMemIniFile::Section_* TMemIniFile::FindSection(const std::string& name) {
  // Reuses the const search and removes const from its result, so both overloads find the same
  // section.
  return const_cast<Section_*>(std::as_const(*this).FindSection(name));
}

const TMemIniFile::Entry* TMemIniFile::FindEntry(const std::string& section,
                                                 const std::string& ident) const {
  const Section_* s = FindSection(section);
  if (!s) return nullptr;
  for (const auto& e : s->entries)
    if (!e.comment && IguaisSemCaixa(e.key, ident)) return &e;
  return nullptr;
}

std::string TMemIniFile::ReadString(const std::string& Section, const std::string& Ident,
                                    const std::string& Default) const {
  const Entry* e = FindEntry(Section, Ident);
  return e ? e->value : Default;
}

int32_t TMemIniFile::ReadInteger(const std::string& Section, const std::string& Ident,
                                 int32_t Default) const {
  const std::string v = ReadString(Section, Ident, "");
  if (v.empty()) return Default;
  char* fim = nullptr;
  // A leading '$' reads the rest as hexadecimal: "$1F" gives 31. A lone "$" is read as decimal and
  // fails.
  const bool hex = v.size() > 1 && v[0] == '$';
  const long r = std::strtol(v.c_str() + (hex ? 1 : 0), &fim, hex ? 16 : 10);
  // Trailing text such as "12abc" gives the default rather than 12.
  if (*fim != '\0') return Default;
  return static_cast<int32_t>(r);
}

bool TMemIniFile::ReadBool(const std::string& Section, const std::string& Ident,
                           bool Default) const {
  const std::string v = ReadString(Section, Ident, "");
  if (v.empty()) return Default;
  char* fim = nullptr;
  const long r = std::strtol(v.c_str(), &fim, 10);
  if (*fim != '\0') return Default;
  // Any integer other than zero is true: "-1" is true, "yes" gives the default.
  return r != 0;
}

double TMemIniFile::ReadFloat(const std::string& Section, const std::string& Ident,
                              double Default) const {
  std::string v = ReadString(Section, Ident, "");
  if (v.empty()) return Default;
  // The comma becomes a dot and the classic locale is used, so "1,5" and "1.5" both give 1.5
  // whatever the global locale. The eof check makes "1.5x" give the default.
  std::replace(v.begin(), v.end(), ',', '.');
  std::istringstream in(v);
  in.imbue(std::locale::classic());
  double r;
  if (!(in >> r) || !in.eof()) return Default;
  return r;
}

void TMemIniFile::WriteString(const std::string& Section, const std::string& Ident,
                              const std::string& Value) {
  // A new section takes the caller's spelling of the name. An existing key keeps its file spelling
  // and only its value changes.
  Section_* s = FindSection(Section);
  if (!s) {
    FSections.push_back({Section, {}});
    s = &FSections.back();
  }
  for (auto& e : s->entries) {
    if (!e.comment && IguaisSemCaixa(e.key, Ident)) {
      e.value = Value;
      // A key-only line that gets a value is written back as "key=value".
      e.hasEquals = true;
      return;
    }
  }
  s->entries.push_back({Ident, Value, true, false});
}

void TMemIniFile::WriteInteger(const std::string& Section, const std::string& Ident,
                               int32_t Value) {
  WriteString(Section, Ident, std::to_string(Value));
}

void TMemIniFile::WriteBool(const std::string& Section, const std::string& Ident, bool Value) {
  // Writes "1" or "0", which ReadBool reads back.
  WriteString(Section, Ident, Value ? "1" : "0");
}

bool TMemIniFile::SectionExists(const std::string& Section) const {
  return FindSection(Section) != nullptr;
}

bool TMemIniFile::ValueExists(const std::string& Section, const std::string& Ident) const {
  return FindEntry(Section, Ident) != nullptr;
}

std::vector<std::string> TMemIniFile::ReadSection(const std::string& Section) const {
  std::vector<std::string> out;
  if (const Section_* s = FindSection(Section))
    for (const auto& e : s->entries)
      if (!e.comment) out.push_back(e.key);
  return out;
}

std::vector<std::string> TMemIniFile::ReadSections() const {
  std::vector<std::string> out;
  for (const auto& s : FSections) out.push_back(s.name);
  return out;
}

std::vector<std::string> TMemIniFile::ReadSectionValues(const std::string& Section) const {
  std::vector<std::string> out;
  if (const Section_* s = FindSection(Section))
    for (const auto& e : s->entries)
      if (!e.comment) out.push_back(e.hasEquals ? e.key + "=" + e.value : e.key);
  return out;
}

void TMemIniFile::EraseSection(const std::string& Section) {
  // Removes every section with that name, repeated ones included. DeleteKey acts only on the first
  // matching section but removes each matching key in it.
  FSections.erase(std::remove_if(FSections.begin(), FSections.end(),
                                 [&](const Section_& s) { return IguaisSemCaixa(s.name, Section); }),
                  FSections.end());
}

void TMemIniFile::DeleteKey(const std::string& Section, const std::string& Ident) {
  if (Section_* s = FindSection(Section))
    s->entries.erase(std::remove_if(s->entries.begin(), s->entries.end(),
                                    [&](const Entry& e) {
                                      return !e.comment && IguaisSemCaixa(e.key, Ident);
                                    }),
                     s->entries.end());
}

void TMemIniFile::UpdateFile() const {
  try {
    // SubstituirArquivo replaces the file whole, so a failed write leaves the old content. Its
    // stream errors are raised again as EOrvException.
    SubstituirArquivo(FFileName, GetText());
  } catch (const EStreamError& e) {
    throw EOrvException(e.what());
  }
}

}  // namespace orv
