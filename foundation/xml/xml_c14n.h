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
  Copia,        // the document or the copy of the element could not be made
  Canonizacao,  // the canonicaliser failed or gave nothing
};

// The canonical form of the whole document; comments only when asked.
TFalhaC14N CanonicalizarDocumentoXml(_xmlDoc* Documento, std::string& Saida,
                                     bool ComComentarios = false);

// The canonical form of element `No` of `Documento`, without comments: the
// whole document when No is null or the root element; otherwise a copy of No
// made root of a new document, which declares the namespace of the source
// root and every namespace declared after it on that root (a prefix the copy
// already declares is kept as the copy has it).
TFalhaC14N CanonicalizarNoXml(_xmlDoc* Documento, _xmlNode* No, std::string& Saida);

}  // namespace orv
