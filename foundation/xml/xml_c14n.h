// foundation/xml/xml_c14n.h - Canonical XML 1.0 (inclusive) through the
// libxml2 binding, for digests and signatures.
#pragma once
#include <cstdint>
#include <string>

struct _xmlDoc;
struct _xmlNode;

namespace orv {

enum class TFalhaC14N : uint8_t {
  Nenhuma,
  Copia,        // the element could not be taken out of the document
  Canonizacao,  // the canonicaliser failed or gave nothing
};

// The canonical form of the whole document; comments only when asked.
TFalhaC14N CanonicalizarDocumentoXml(_xmlDoc* Documento, std::string& Saida,
                                     bool ComComentarios = false);

// The canonical form of element `No` of `Documento`, without comments: the
// whole document when No is null or the root element; otherwise No's subtree
// as a node set, so it carries every namespace in scope, wherever declared,
// and the xml: attributes it inherits. Copia when the output buffer cannot be
// made.
TFalhaC14N CanonicalizarNoXml(_xmlDoc* Documento, _xmlNode* No, std::string& Saida);

}  // namespace orv
