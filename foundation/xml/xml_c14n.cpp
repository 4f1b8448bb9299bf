// foundation/xml/xml_c14n.cpp
#include "foundation/xml/xml_c14n.h"

#include "foundation/xml/libxml2_binding.h"

namespace orv {
namespace {

bool DentroDe(const xmlNode* no, const xmlNode* topo) {
  for (; no != nullptr; no = no->parent)
    if (no == topo) return true;
  return false;
}

// The node set of an element's subtree: the element, its descendants, their
// attributes and every namespace in scope on them. A namespace node arrives
// as the declaration with the element it is in scope on as `pai`.
int NoVisivel(void* topo, xmlNodePtr no, xmlNodePtr pai) {
  const xmlNode* alvo = static_cast<const xmlNode*>(topo);
  if (no != nullptr && no->type == XML_NAMESPACE_DECL) return DentroDe(pai, alvo) ? 1 : 0;
  return DentroDe(no, alvo) ? 1 : 0;
}

int Acrescentar(void* saida, const char* bytes, int tamanho) {
  static_cast<std::string*>(saida)->append(bytes, static_cast<size_t>(tamanho));
  return tamanho;
}

}  // namespace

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
  if (No == nullptr || No == orv::xmlDocGetRootElement(Documento))
    return CanonicalizarDocumentoXml(Documento, Saida);

  std::string texto;
  xmlOutputBufferPtr buffer = orv::xmlOutputBufferCreateIO(Acrescentar, nullptr, &texto, nullptr);
  if (buffer == nullptr) return TFalhaC14N::Copia;
  const int r = orv::xmlC14NExecute(Documento, NoVisivel, No, XML_C14N_1_0, nullptr, 0, buffer);
  const int fechamento = orv::xmlOutputBufferClose(buffer);
  if (r < 0 || fechamento < 0 || texto.empty()) return TFalhaC14N::Canonizacao;
  Saida = std::move(texto);
  return TFalhaC14N::Nenhuma;
}

}  // namespace orv
