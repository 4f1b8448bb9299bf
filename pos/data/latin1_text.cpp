/*
 * Walks UTF-8 text one code point at a time to find the characters ISO 8859-1 cannot hold, to
 * refuse such text with an exception naming the field, and to count characters.
 */
#include "pos/data/latin1_text.h"

#include "foundation/base/exceptions.h"
#include "foundation/util/windows1252.h"

namespace pdv {

std::string CaracteresForaDoLatin1(const std::string& utf8) {
  std::string fora;
  size_t pos = 0;
  while (pos < utf8.size()) {
    const size_t inicio = pos;
    const char32_t cp = orv::LerUtf8(utf8, pos);
    // A malformed byte reads as a code point below 0x100, so check the width too.
    const bool malformado = cp >= 0x80 && cp <= 0xFF && pos - inicio == 1;
    // Example: 'é' is two bytes read as 0xE9 and skipped; '€' reads as 0x20AC and is collected; a
    // lone byte read with width 1 as 0x80 to 0xFF is collected as that byte.
    if (cp <= 0xFF && !malformado) continue;
    const std::string caractere = utf8.substr(inicio, pos - inicio);
    // The linear search keeps each character once, in first-seen order.
    if (fora.find(caractere) == std::string::npos) fora += caractere;
  }
  return fora;
}

void RecusarForaDoLatin1(const std::string& campo, const std::string& texto) {
  const std::string fora = CaracteresForaDoLatin1(texto);
  if (!fora.empty())
    throw orv::Exception("O campo " + campo + " contém caracteres que o banco de dados não aceita: " +
                         fora);
}

size_t ContarCaracteres(const std::string& utf8) {
  size_t n = 0, pos = 0;
  while (pos < utf8.size()) {
    orv::LerUtf8(utf8, pos);
    ++n;
  }
  return n;
}

}  // namespace pdv
