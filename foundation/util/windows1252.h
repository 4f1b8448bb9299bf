// foundation/util/windows1252.h - Windows-1252 <-> UTF-8, with our own table.
#pragma once
#include <cstdint>
#include <string>

namespace orv {

// Unicode code point of each Windows-1252 byte. The five bytes the code page
// leaves unassigned (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 controls of
// the same value, so every byte round-trips.
char32_t Windows1252ParaUnicode(uint8_t b);

// The Windows-1252 byte of a code point; false when the page cannot hold it.
bool UnicodeParaWindows1252(char32_t cp, uint8_t& b);

// Appends the UTF-8 form of `cp` to `out`.
void AppendUtf8(std::string& out, char32_t cp);

// Bytes of the UTF-8 character at `pos` (1 to 4): a lead byte followed by
// all its continuation bytes is one character; any other byte (a lone
// continuation byte, an incomplete sequence, 0xF8 and above) is one of one
// byte. 0 when `pos` is past the end.
size_t TamanhoCaractereUtf8(const std::string& s, size_t pos);

// Reads one UTF-8 character at `pos`, advancing it. A malformed sequence
// yields its first byte as a code point of that value (one byte consumed).
char32_t LerUtf8(const std::string& s, size_t& pos);

// The text read as Windows-1252 and written as UTF-8. Text that is already
// UTF-8 is encoded a second time, byte by byte.
std::string OrvStr(const std::string& ansi);

// The UTF-8 text written as Windows-1252; characters the page lacks are
// dropped. Malformed bytes are read as Windows-1252 bytes of the same value.
std::string OrvStrToAnsi(const std::string& utf8);

}  // namespace orv
