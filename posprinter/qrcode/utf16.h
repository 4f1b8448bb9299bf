// posprinter/qrcode/utf16.h - UTF-8 <-> UTF-16 for the QR-code text.
#pragma once
#include <string>

namespace orv {

// A malformed UTF-8 byte becomes the code unit of the same value.
std::u16string Utf8ParaUtf16(const std::string& utf8);

// An unpaired surrogate becomes U+FFFD (EF BF BD).
std::string Utf16ParaUtf8(const std::u16string& utf16);

}  // namespace orv
