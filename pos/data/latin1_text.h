// pos/data/latin1_text.h - what the database's character set (ISO 8859-1) can hold.
#pragma once
#include <cstddef>
#include <string>

namespace pdv {

// The characters of the UTF-8 text that ISO 8859-1 lacks, each once, in
// order of appearance; empty when the whole text fits.
std::string CaracteresForaDoLatin1(const std::string& utf8);

// Raises orv::Exception naming the field when `texto` holds characters
// that ISO 8859-1 lacks ("€", curly quotes, emoji).
void RecusarForaDoLatin1(const std::string& campo, const std::string& texto);

// Number of characters (not bytes) of a UTF-8 text.
size_t ContarCaracteres(const std::string& utf8);

}  // namespace pdv
