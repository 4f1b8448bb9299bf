// foundation/xml/xml_external_content.h - whether a parsed document's DTD
// asks for content from outside the text.
#pragma once

struct _xmlDoc;

namespace orv {

// True when the document's DTD names an external subset or declares an
// external entity (general or parameter). The binding's loader refuses to
// read them, so what they hold (entity text, declarations) is missing from
// the tree.
bool PedeConteudoExterno(const _xmlDoc* Documento);

// The refusal of such a document.
inline constexpr char CMsgConteudoExterno[] =
    "Documento XML recusado: a DTD pede conteúdo externo (DTD ou entidade externa), "
    "que não é lido.";

}  // namespace orv
