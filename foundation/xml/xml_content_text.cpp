// foundation/xml/xml_content_text.cpp - written from the parser's events
// (SAX): no tree is built, so the text costs little more than the parse.
#include "foundation/xml/xml_content_text.h"

#include <array>
#include <cstdint>
#include <cstring>

#include "foundation/xml/xml_sax.h"

namespace orv {
namespace {

// TEscrita adds the output string to the parser state. Escrita assumes `dados` points at the
// TEstadoSAX base of a TEscrita, as built in TextoDoConteudoXml, and casts back through that base.
struct TEscrita : TEstadoSAX {
  std::string& Saida;
};

TEscrita& Escrita(void* dados) {
  return static_cast<TEscrita&>(*static_cast<TEstadoSAX*>(dados));
}

// The characters escaped: '&', '<' and '>', and '"' in a value (2).
constexpr auto kEscapados = [] {
  // Bit 1 marks bytes escaped everywhere, and bit 2 marks bytes escaped only inside attribute
  // values.
  std::array<uint8_t, 256> t{};
  t['&'] = t['<'] = t['>'] = 1;
  t['"'] = 2;
  return t;
}();

void Escapar(std::string& s, const xmlChar* texto, size_t n, bool Valor) {
  const char* p = reinterpret_cast<const char*>(texto);
  // A value tests mask 3, so all four bytes match. Text tests mask 1, so '"' (entry 2, and 2 & 1 =
  // 0) is copied as is.
  const uint8_t escapar = Valor ? 3 : 1;
  size_t copiado = 0;
  for (size_t i = 0; i < n; ++i) {
    // Runs of plain bytes are appended in one call. For "a<b" with n = 3: at i = 1 it appends "a",
    // then "&lt;", sets copiado = 2, and the final append adds "b".
    if ((kEscapados[texto[i]] & escapar) == 0) continue;
    s.append(p + copiado, i - copiado);
    switch (p[i]) {
      case '&': s += "&amp;"; break;
      case '<': s += "&lt;"; break;
      case '>': s += "&gt;"; break;
      // Only '"' reaches here, since it is the one nonzero table entry not listed above.
      default: s += "&quot;"; break;
    }
    copiado = i + 1;
  }
  s.append(p + copiado, n - copiado);
}

void AcrescentarNome(std::string& s, const xmlChar* prefixo, const xmlChar* local) {
  // A null prefix writes just the local name.
  if (prefixo != nullptr) {
    s += reinterpret_cast<const char*>(prefixo);
    s += ':';
  }
  s += reinterpret_cast<const char*>(local);
}

void AcrescentarValor(std::string& s, const xmlChar* valor, size_t n) {
  s += "=\"";
  Escapar(s, valor, n, true);
  s += '"';
}

// namespaces: (prefix, URI) pairs; atributos: (local name, prefix, URI,
// value, end of value) for each.
void InicioDeElemento(void* dados, const xmlChar* local, const xmlChar* prefixo, const xmlChar*,
                      int nNamespaces, const xmlChar** namespaces, int nAtributos, int,
                      const xmlChar** atributos) {
  std::string& s = Escrita(dados).Saida;
  s += '<';
  AcrescentarNome(s, prefixo, local);
  for (int i = 0; i < nNamespaces; ++i) {
    const xmlChar* prefixoDeclarado = namespaces[2 * i];
    const xmlChar* uri = namespaces[2 * i + 1];
    s += " xmlns";
    if (prefixoDeclarado != nullptr) {
      s += ':';
      s += reinterpret_cast<const char*>(prefixoDeclarado);
    }
    // A null URI is written as an empty value ("").
    AcrescentarValor(s, uri, uri == nullptr ? 0 : std::strlen(reinterpret_cast<const char*>(uri)));
  }
  for (int i = 0; i < nAtributos; ++i) {
    // Each attribute occupies five pointers. The value is not nul-terminated, so its length is the
    // end pointer a[4] minus the start a[3].
    const xmlChar** a = atributos + 5 * i;
    s += ' ';
    AcrescentarNome(s, a[1], a[0]);
    AcrescentarValor(s, a[3], static_cast<size_t>(a[4] - a[3]));
  }
  s += '>';
}

void FimDeElemento(void* dados, const xmlChar* local, const xmlChar* prefixo, const xmlChar*) {
  std::string& s = Escrita(dados).Saida;
  s += "</";
  AcrescentarNome(s, prefixo, local);
  s += '>';
}

void Texto(void* dados, const xmlChar* texto, int n) {
  Escapar(Escrita(dados).Saida, texto, static_cast<size_t>(n), false);
}

}  // namespace

bool TextoDoConteudoXml(std::string_view Xml, std::string& Saida, std::string& Erro) {
  // Escaped output is usually close to the input's size, so one reservation avoids most regrowth.
  Saida.clear();
  Saida.reserve(Xml.size());
  TEscrita escrita{{}, Saida};
  if (LerXmlPorEventos(Xml, {InicioDeElemento, FimDeElemento, Texto}, escrita, Erro)) return true;
  // On failure the partly written text is cleared, so the caller gets either a whole document or
  // an empty string.
  Saida.clear();
  return false;
}

}  // namespace orv
