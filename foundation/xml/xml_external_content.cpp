// foundation/xml/xml_external_content.cpp
#include "foundation/xml/xml_external_content.h"

#include <libxml/entities.h>
#include <libxml/tree.h>

namespace orv {

bool PedeConteudoExterno(const xmlDoc* Documento) {
  // A null document asks for nothing.
  if (Documento == nullptr) return false;
  // An ExternalID or SystemID on either subset means the DTD names an external subset.
  for (const xmlDtd* dtd : {Documento->intSubset, Documento->extSubset}) {
    if (dtd == nullptr) continue;
    if (dtd->ExternalID != nullptr || dtd->SystemID != nullptr) return true;
    for (const xmlNode* no = dtd->children; no != nullptr; no = no->next) {
      // Only entity declarations are inspected; other DTD children are skipped.
      if (no->type != XML_ENTITY_DECL) continue;
      const auto tipo = reinterpret_cast<const xmlEntity*>(no)->etype;
      if (tipo == XML_EXTERNAL_GENERAL_PARSED_ENTITY || tipo == XML_EXTERNAL_PARAMETER_ENTITY)
        return true;
    }
  }
  return false;
}

}  // namespace orv
