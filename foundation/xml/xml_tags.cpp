// foundation/xml/xml_tags.cpp
#include "foundation/xml/xml_tags.h"

#include <utility>

namespace orv {
namespace {

// What is passed over whole, by how it starts and ends.
constexpr std::pair<std::string_view, std::string_view> kSecoes[] = {
    {"<!--", "-->"}, {"<![CDATA[", "]]>"}, {"<?", "?>"}};

// Ends a tag name at whitespace, '/' or '>'; in "<ns:a x='1'>" the name stops at the blank and is
// "ns:a".
bool FimDeNome(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '/' || c == '>';
}

}  // namespace

// Only what follows the first ':' is kept: "ds:Signature" gives "Signature", and a name without
// ':' is returned whole.
std::string_view TMarcaXml::NomeLocal() const {
  const size_t dois = Nome.find(':');
  return dois == std::string_view::npos ? Nome : Nome.substr(dois + 1);
}

// Each pass searches for the next '<' from FPos. A comment, CDATA section or instruction moves
// FPos past its end marker and the search goes on. One with no end marker ends the scan with a
// SemFim tag.
bool TMarcasXml::Proxima(TMarcaXml& Marca) {
  while (FPos < FTexto.size()) {
    const size_t p = FTexto.find('<', FPos);
    if (p == std::string_view::npos) break;
    const std::string_view resto = FTexto.substr(p);
    bool secao = false;
    for (const auto& [inicio, fim] : kSecoes) {
      if (resto.substr(0, inicio.size()) != inicio) continue;
      const size_t f = FTexto.find(fim, p + inicio.size());
      if (f == std::string_view::npos) return SemFim(Marca);
      FPos = f + fim.size();
      secao = true;
      break;
    }
    if (secao) continue;
    // A declaration (<!DOCTYPE ...>) is read as a tag and not given.
    if (resto.size() > 1 && resto[1] == '!') {
      this->Marca(Marca, p);
      if (Marca.Tipo == TMarcaXml::SemFim) return true;
      continue;
    }
    return this->Marca(Marca, p);
  }
  // No '<' is left, so FPos goes to the end and later calls return false at once.
  FPos = FTexto.size();
  return false;
}

bool TMarcasXml::SemFim(TMarcaXml& Marca) {
  // SemFim has an empty name and no attributes. FPos goes to the end, so the next Proxima returns
  // false.
  Marca = TMarcaXml{TMarcaXml::SemFim, {}, 0, FTexto.size()};
  FPos = FTexto.size();
  return true;
}

// The tag at `Inicio`, up to its '>' outside quoted values.
bool TMarcasXml::Marca(TMarcaXml& Marca, size_t Inicio) {
  const size_t n = FTexto.size();
  // For "</" the name starts two characters in; otherwise it starts one character after '<'.
  const bool fechamento = Inicio + 1 < n && FTexto[Inicio + 1] == '/';
  size_t p = Inicio + (fechamento ? 2 : 1);
  const size_t nome = p;
  while (p < n && !FimDeNome(FTexto[p])) ++p;
  Marca.Nome = FTexto.substr(nome, p - nome);
  Marca.Atributos = 0;
  // Each quoted value is skipped to its matching quote and counted, so a '>' inside it does not
  // end the tag: `<a x="1>2" y='3'>` gives 2 attributes and ends at the last '>'.
  for (; p < n && FTexto[p] != '>'; ++p) {
    const char c = FTexto[p];
    if (c != '"' && c != '\'') continue;
    p = FTexto.find(c, p + 1);
    if (p == std::string_view::npos) return SemFim(Marca);
    ++Marca.Atributos;
  }
  // The text ended before '>', so the tag is SemFim.
  if (p >= n) return SemFim(Marca);
  Marca.Fim = FPos = p + 1;
  if (fechamento)
    Marca.Tipo = TMarcaXml::Fechamento;
  else
    Marca.Tipo = p > nome && FTexto[p - 1] == '/' ? TMarcaXml::Vazia : TMarcaXml::Abertura;
  return true;
}

}  // namespace orv
