// dfe/backends/libxml2_sign_tree.cpp
#include "dfe/backends/libxml2_sign_tree.h"

#include "foundation/base/exceptions.h"
#include "foundation/xml/xml_c14n.h"
#include "foundation/xml/xml_external_content.h"

namespace orv::libxml2sign {
namespace {

std::string Texto(const xmlChar* s) {
  // A null becomes an empty string, so name comparisons never dereference it.
  return s == nullptr ? std::string() : std::string(reinterpret_cast<const char*>(s));
}

bool Casa(const xmlNode* no, const std::string& nome, const std::string& namespaceURI) {
  if (no->type != XML_ELEMENT_NODE || Texto(no->name) != nome) return false;
  // An empty namespaceURI matches an element in any namespace, or in none.
  if (namespaceURI.empty()) return true;
  return no->ns != nullptr && Texto(no->ns->href) == namespaceURI;
}

}  // namespace

std::string DetalheErroLibXml2(const std::string& Texto) {
  const xmlError* erro = orv::xmlGetLastError();
  // With no recorded error the text is returned unchanged. Example: error 76 with message "m"
  // turns "X" into "X --> 76 - m".
  if (erro == nullptr) return Texto;
  std::string r = Texto + " --> " + std::to_string(erro->code);
  if (erro->message != nullptr) r += std::string(" - ") + erro->message;
  return r;
}

TDocumentoXml InterpretarXml(const std::string& Xml, std::string& Erro) {
  Erro.clear();
  // Resets the error record so that DetalheErroLibXml2 reports this parse's error.
  orv::xmlResetLastError();
  TDocumentoXml documento(orv::xmlParseDoc(reinterpret_cast<const xmlChar*>(Xml.c_str())));
  if (documento == nullptr) {
    Erro = DetalheErroLibXml2(CMsgFalhaInterpretar);
  } else if (PedeConteudoExterno(documento.get())) {
    Erro = CMsgConteudoExterno;
    documento.reset();
  }
  return documento;
}

std::string SemPrefixo(const std::string& Nome) {
  // Only the first colon counts: "ds:Signature" gives "Signature", and "a:b:c" gives "b:c".
  const size_t p = Nome.find(':');
  return p == std::string::npos ? Nome : Nome.substr(p + 1);
}

// A depth-first, pre-order search that checks the start node itself first. It returns the first
// match in document order.
xmlNodePtr ProcurarElemento(xmlNodePtr Inicio, const std::string& Nome,
                            const std::string& NamespaceURI) {
  if (Inicio == nullptr) return nullptr;
  if (Casa(Inicio, Nome, NamespaceURI)) return Inicio;
  for (xmlNodePtr filho = Inicio->children; filho != nullptr; filho = filho->next)
    if (xmlNodePtr achado = ProcurarElemento(filho, Nome, NamespaceURI)) return achado;
  return nullptr;
}

std::string CanonicoDoNo(xmlDocPtr Documento, xmlNodePtr No) {
  std::string saida;
  // The Canonizacao case, like any value outside the enum, falls through to the C14N error raised
  // after the switch.
  switch (CanonicalizarNoXml(Documento, No, saida)) {
    case TFalhaC14N::Nenhuma:
      return saida;
    case TFalhaC14N::Copia:
      throw EOrvDFeException("Erro ao selecionar os elementos do XML.");
    case TFalhaC14N::Canonizacao:
      break;
  }
  throw EOrvDFeException("Erro ao aplicar transformação C14N");
}

std::string CanonicoDoElemento(xmlDocPtr Documento, const std::string& Nome) {
  const std::string nome = SemPrefixo(Nome);
  // An empty name, such as "ds:", skips the search and passes no node.
  if (nome.empty()) return CanonicoDoNo(Documento, nullptr);
  xmlNodePtr raiz = orv::xmlDocGetRootElement(Documento);
  if (raiz == nullptr) throw EOrvDFeException("Erro: Falha ao localizar o nó Raiz");
  xmlNodePtr elemento = ProcurarElemento(raiz, nome);
  if (elemento == nullptr) throw EOrvDFeException("Erro: Falha ao localizar o nó de Assinatura");
  return CanonicoDoNo(Documento, elemento);
}

xmlNodePtr LocalizarAssinatura(xmlDocPtr Documento, const std::string& ElementoAssinado,
                               const std::string& NomeAssinatura,
                               const std::string& NamespaceAssinatura) {
  // Matches by local name and, when NamespaceAssinatura is not empty, by its namespace.
  const auto assinatura = [&](const xmlNode* no) {
    return Casa(no, NomeAssinatura, NamespaceAssinatura);
  };
  xmlNodePtr raiz = orv::xmlDocGetRootElement(Documento);
  if (raiz == nullptr) return nullptr;

  const std::string nome = SemPrefixo(ElementoAssinado);
  // An empty ElementoAssinado skips straight to the checks around the root.
  xmlNodePtr assinado = nome.empty() ? nullptr : ProcurarElemento(raiz, nome);
  if (assinado != nullptr) {
    // The signature usually closes the element that holds the signed one.
    xmlNodePtr pai = assinado->parent;
    // The scan runs from the parent's last child back to the signed element. Example: in
    // <NFe><infNFe/><Signature/></NFe>, infNFe is signed and Signature is found first.
    if (pai != nullptr && pai->type == XML_ELEMENT_NODE)
      for (xmlNodePtr no = pai->last; no != nullptr && no != assinado; no = no->prev)
        if (assinatura(no)) return no;
    for (xmlNodePtr no = assinado->next; no != nullptr; no = no->next)
      if (assinatura(no)) return no;
  }
  // Next the root's own last child is tried, then the top-level nodes that follow the root.
  if (raiz->last != nullptr && assinatura(raiz->last)) return raiz->last;
  for (xmlNodePtr no = raiz->next; no != nullptr; no = no->next)
    if (assinatura(no)) return no;
  return nullptr;
}

xmlNodePtr InserirModelo(xmlDocPtr Documento, const std::string& Container,
                         const std::string& Modelo) {
  // Wrapping the template in <a> lets one with several top-level elements still parse as a single
  // document.
  const std::string texto = "<a>" + Modelo + "</a>";
  orv::xmlResetLastError();
  TDocumentoXml modelo(
      orv::xmlReadMemory(texto.data(), static_cast<int>(texto.size()), nullptr, nullptr, 0));
  xmlNodePtr envoltorio = modelo == nullptr ? nullptr : orv::xmlDocGetRootElement(modelo.get());
  // A template that fails to parse, or is empty, raises with libxml2's error detail.
  if (envoltorio == nullptr || envoltorio->children == nullptr)
    throw EOrvDFeException(DetalheErroLibXml2("Erro: Falha ao interpretar o modelo da assinatura"));

  xmlNodePtr raiz = orv::xmlDocGetRootElement(Documento);
  const std::string nome = SemPrefixo(Container);
  // An empty Container selects the root. With no root, ProcurarElemento gets null and the error
  // below is raised.
  xmlNodePtr container = nome.empty() ? raiz : ProcurarElemento(raiz, nome);
  if (container == nullptr) throw EOrvDFeException("Nenhum elemento encontrado");

  // The deep copy places the nodes in Documento, so they outlive the temporary template document
  // freed at scope end.
  xmlNodePtr copia = orv::xmlDocCopyNode(envoltorio, Documento, 1);
  if (copia == nullptr) throw EOrvDFeException("Erro ao selecionar os elementos do XML.");
  // The copy's children move to the container; the emptied copy is freed.
  xmlNodePtr filhos = copia->children;
  // The children are detached first so that freeing the copy does not free them.
  copia->children = nullptr;
  copia->last = nullptr;
  orv::xmlAddChildList(container, filhos);
  orv::xmlFreeNode(copia);
  // Returns the first inserted node; the remaining template nodes follow it as siblings.
  return filhos;
}

}  // namespace orv::libxml2sign
