// foundation/xml/xml_tags.h - TMarcasXml: a text's tags one after the other,
// found without parsing it, in one pass: for what must be known of a text
// before a parser is given it (where a document ends, what parsing it
// will cost). Comments, CDATA sections, processing instructions and
// declarations are passed over whole, and so are attribute values, so a '<'
// or '>' inside them is no tag. Nothing is checked: a text that is no XML
// gives tags all the same, for the parser to refuse.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace orv {

struct TMarcaXml {
  enum TTipo : uint8_t {
    Abertura,    // <name ...>
    Fechamento,  // </name>
    Vazia,       // <name .../>
    SemFim,      // a tag, comment, CDATA section or instruction the text ends inside
  };
  TTipo Tipo = Abertura;
  std::string_view Nome;  // as written, prefix included; empty for SemFim
  size_t Atributos = 0;   // quoted values of a start tag: attributes and namespace declarations
  size_t Fim = 0;         // just past the tag; the text's size for SemFim

  // The name without its prefix.
  std::string_view NomeLocal() const;
};

class TMarcasXml {
 public:
  // The tags of `Texto` from the position `De`.
  explicit TMarcasXml(std::string_view Texto, size_t De = 0) : FTexto(Texto), FPos(De) {}

  // The next tag; false when there is none. A SemFim tag is the last one.
  bool Proxima(TMarcaXml& Marca);

 private:
  bool SemFim(TMarcaXml& Marca);
  bool Marca(TMarcaXml& Marca, size_t Inicio);

  std::string_view FTexto;
  size_t FPos;
};

}  // namespace orv
