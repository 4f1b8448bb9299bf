// foundation/xml/xml_c14n.cpp
#include "foundation/xml/xml_c14n.h"

#include "foundation/xml/libxml2_binding.h"

namespace orv {

TFalhaC14N CanonicalizarDocumentoXml(xmlDocPtr Documento, std::string& Saida, bool ComComentarios) {
  Saida.clear();
  xmlChar* texto = nullptr;
  const int tamanho = orv::xmlC14NDocDumpMemory(Documento, nullptr, XML_C14N_1_0, nullptr,
                                                ComComentarios ? 1 : 0, &texto);
  if (texto == nullptr) return TFalhaC14N::Canonizacao;
  if (tamanho > 0) Saida.assign(reinterpret_cast<const char*>(texto), static_cast<size_t>(tamanho));
  orv::xmlFree(texto);
  return tamanho < 0 ? TFalhaC14N::Canonizacao : TFalhaC14N::Nenhuma;
}

TFalhaC14N CanonicalizarNoXml(xmlDocPtr Documento, xmlNodePtr No, std::string& Saida) {
  Saida.clear();
  xmlNodePtr raiz = orv::xmlDocGetRootElement(Documento);
  if (No == nullptr || No == raiz) return CanonicalizarDocumentoXml(Documento, Saida);

  xmlDocPtr novo = orv::xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0"));
  if (novo == nullptr) return TFalhaC14N::Copia;
  xmlNodePtr copia = orv::xmlDocCopyNode(No, novo, 1);
  if (copia == nullptr) {
    orv::xmlFreeDoc(novo);
    return TFalhaC14N::Copia;
  }
  orv::xmlDocSetRootElement(novo, copia);
  // The copy keeps the namespaces in scope at the source root; xmlNewNs
  // refuses a prefix the copy already declares.
  if (raiz != nullptr)
    for (xmlNsPtr ns = raiz->ns; ns != nullptr; ns = ns->next)
      orv::xmlNewNs(copia, ns->href, ns->prefix);
  const TFalhaC14N r = CanonicalizarDocumentoXml(novo, Saida);
  orv::xmlFreeDoc(novo);
  return r;
}

}  // namespace orv
