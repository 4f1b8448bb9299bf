/*
 * Converts between Windows-1252 and UTF-8 by way of code points. A byte becomes a code point
 * through the 32-entry table for 0x80..0x9F and as itself elsewhere, and a code point goes back
 * through the same two ranges or a scan of that table. TamanhoCaractereUtf8 decides what one
 * character is, and LerUtf8 and OrvStrToAnsi follow it, so malformed bytes pass through as single
 * bytes.
 */
#include "foundation/util/windows1252.h"

namespace orv {
namespace {

// 0x80..0x9F; the rest of the page equals Latin-1.
constexpr char32_t kFaixa80[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

}  // namespace

char32_t Windows1252ParaUnicode(uint8_t b) {
  if (b >= 0x80 && b <= 0x9F) return kFaixa80[b - 0x80];
  return b;
}

bool UnicodeParaWindows1252(char32_t cp, uint8_t& b) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
    b = static_cast<uint8_t>(cp);
    return true;
  }
  // Code points 0x80..0x9F reach this scan, so only the five the table keeps as C1 controls map
  // back; U+20AC gives 0x80.
  for (int i = 0; i < 32; ++i) {
    if (kFaixa80[i] == cp) {
      b = static_cast<uint8_t>(0x80 + i);
      return true;
    }
  }
  return false;
}

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    // Example: é, U+00E9, gives 0xC3 (0xC0 | 0x03) and 0xA9 (0x80 | 0x29).
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

size_t TamanhoCaractereUtf8(const std::string& s, size_t pos) {
  if (pos >= s.size()) return 0;
  const auto b0 = static_cast<uint8_t>(s[pos]);
  size_t extra = 0;
  if (b0 >= 0xC0 && b0 <= 0xDF) extra = 1;
  else if (b0 >= 0xE0 && b0 <= 0xEF) extra = 2;
  else if (b0 >= 0xF0 && b0 <= 0xF7) extra = 3;
  // The last continuation byte sits at pos + extra, which must lie inside the text, so a lead byte
  // cut short at the end, such as a lone final 0xC3, counts as one byte; the following bytes are
  // checked only for the 10xxxxxx pattern.
  if (extra == 0 || pos + extra >= s.size()) return 1;
  for (size_t i = 1; i <= extra; ++i) {
    if ((static_cast<uint8_t>(s[pos + i]) & 0xC0) != 0x80) return 1;
  }
  return extra + 1;
}

char32_t LerUtf8(const std::string& s, size_t& pos) {
  const size_t n = TamanhoCaractereUtf8(s, pos);
  const auto b0 = static_cast<uint8_t>(s[pos]);
  if (n <= 1) {
    ++pos;
    return b0;
  }
  static constexpr uint8_t kMascaraLider[5] = {0, 0, 0x1F, 0x0F, 0x07};
  // The mask, indexed by length, keeps the lead byte's payload bits, and each continuation then
  // adds six bits: 0xE2 0x82 0xAC gives 0x2, 0x82, then 0x20AC.
  char32_t cp = b0 & kMascaraLider[n];
  for (size_t i = 1; i < n; ++i) cp = (cp << 6) | (static_cast<uint8_t>(s[pos + i]) & 0x3F);
  pos += n;
  return cp;
}

std::string OrvStr(const std::string& ansi) {
  std::string out;
  out.reserve(ansi.size() + ansi.size() / 4);
  for (unsigned char c : ansi) AppendUtf8(out, Windows1252ParaUnicode(c));
  return out;
}

std::string OrvStrToAnsi(const std::string& utf8) {
  std::string out;
  out.reserve(utf8.size());
  size_t pos = 0;
  while (pos < utf8.size()) {
    // A malformed byte is already a Windows-1252 byte: keep it, even where
    // its value (0x80..0x9F) is no Latin-1 code point.
    if (TamanhoCaractereUtf8(utf8, pos) == 1) {
      out += utf8[pos++];
      continue;
    }
    uint8_t b;
    if (UnicodeParaWindows1252(LerUtf8(utf8, pos), b)) out += static_cast<char>(b);
  }
  return out;
}

}  // namespace orv
