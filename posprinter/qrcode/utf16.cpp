// posprinter/qrcode/utf16.cpp
#include "posprinter/qrcode/utf16.h"

#include "foundation/util/windows1252.h"  // AppendUtf8, LerUtf8

namespace orv {

std::u16string Utf8ParaUtf16(const std::string& utf8) {
  std::u16string r;
  // Each UTF-8 byte yields at most one UTF-16 code unit, so the byte count is an upper bound for
  // the result's length.
  r.reserve(utf8.size());
  size_t pos = 0;
  while (pos < utf8.size()) {
    // The loop only advances through LerUtf8 moving `pos` past what it read.
    const char32_t cp = LerUtf8(utf8, pos);
    // Code points above the BMP become a surrogate pair. Example: U+1F600 gives v = 0xF600, so the
    // high unit is 0xD800 + 0x3D = 0xD83D and the low unit is 0xDC00 + 0x200 = 0xDE00.
    if (cp >= 0x10000) {
      const char32_t v = cp - 0x10000;
      r.push_back(static_cast<char16_t>(0xD800 + (v >> 10)));
      r.push_back(static_cast<char16_t>(0xDC00 + (v & 0x3FF)));
    } else {
      r.push_back(static_cast<char16_t>(cp));
    }
  }
  return r;
}

std::string Utf16ParaUtf8(const std::u16string& utf16) {
  std::string r;
  r.reserve(utf16.size());
  for (size_t i = 0; i < utf16.size(); ++i) {
    const char16_t u = utf16[i];
    char32_t cp = u;
    // A high surrogate followed by a low one is recombined, and both units are consumed. Example:
    // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600.
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF) {
      cp = 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
      ++i;
    } else if (u >= 0xD800 && u <= 0xDFFF) {
      cp = 0xFFFD;
    }
    AppendUtf8(r, cp);
  }
  return r;
}

}  // namespace orv
