// foundation/xml/xml_document.cpp
#include "foundation/xml/xml_document.h"

#include "foundation/util/text_splitting.h"
#include "foundation/util/text_utils.h"
#include "foundation/xml/libxml2_binding.h"
#include "foundation/xml/xml_external_content.h"

namespace orv {
namespace {

const char* const kMsgSemBiblioteca = "Não foi possível carregar a biblioteca LibXml2.";

// The pointer is into `s` and stays valid only while `s` lives unchanged.
const xmlChar* X(const std::string& s) { return reinterpret_cast<const xmlChar*>(s.c_str()); }

// A null libxml2 string becomes an empty string.
std::string Texto(const xmlChar* s) {
  return s == nullptr ? std::string() : std::string(reinterpret_cast<const char*>(s));
}

// A text that libxml2 allocated, released with its own xmlFree.
std::string TextoLiberado(xmlChar* s) {
  // The text is copied before xmlFree runs, so the result does not point into freed memory.
  std::string r = Texto(s);
  if (s != nullptr) orv::xmlFree(s);
  return r;
}

// TBufferXml owns an xmlBuffer for one serialisation and frees it on scope exit. Conteudo copies
// exactly `use` bytes, and a buffer whose creation failed yields "".
class TBufferXml {
 public:
  TBufferXml() : FBuffer(orv::xmlBufferCreate()) {}
  ~TBufferXml() {
    if (FBuffer != nullptr) orv::xmlBufferFree(FBuffer);
  }
  xmlBufferPtr Get() const { return FBuffer; }
  std::string Conteudo() const {
    if (FBuffer == nullptr || FBuffer->content == nullptr) return "";
    return std::string(reinterpret_cast<const char*>(FBuffer->content), FBuffer->use);
  }

 private:
  xmlBufferPtr FBuffer;
};

// Splits at the first ':' only: "a:b:c" gives "b:c", and a name without ':' is returned unchanged.
std::string NomeLocal(const std::string& nome) {
  const size_t p = nome.find(':');
  return p == std::string::npos ? nome : nome.substr(p + 1);
}

}  // namespace

// Reads libxml2's last recorded error. CarregarTexto and SalvarComoTexto reset it before their
// call, so the message found belongs to that call.
std::string MensagemUltimoErroLibXml2(const std::string& padrao) {
  const xmlError* erro = orv::xmlGetLastError();
  if (erro == nullptr || erro->message == nullptr) return padrao;
  return erro->message;
}

TOpcoesGravacaoXml::TOpcoesGravacaoXml(std::initializer_list<TOpcaoGravacaoXml> opcoes) {
  for (auto o : opcoes) Incluir(o);
}

// ---- lists

TOrvXmlNode* TOrvXMLNodeList::PrimeiroPorNome(const std::string& Nome) const {
  // Linear search in document order; the first match wins.
  for (auto* no : *this)
    if (no->Nome() == Nome) return no;
  return nullptr;
}

std::vector<TOrvXmlNode*> TOrvXMLNodeList::TodosPorNome(const std::string& Nome) const {
  std::vector<TOrvXmlNode*> r;
  for (auto* no : *this)
    if (no->Nome() == Nome) r.push_back(no);
  return r;
}

TOrvXmlNode* TOrvXMLNodeList::PrimeiroPorNomeLocal(const std::string& Nome) const {
  for (auto* no : *this)
    if (no->NomeSemPrefixo() == Nome) return no;
  return nullptr;
}

std::vector<TOrvXmlNode*> TOrvXMLNodeList::TodosPorNomeLocal(const std::string& Nome) const {
  std::vector<TOrvXmlNode*> r;
  for (auto* no : *this)
    if (no->NomeSemPrefixo() == Nome) r.push_back(no);
  return r;
}

TOrvXmlAttribute* TOrvXMLAttributeList::PorNome(const std::string& Nome) const {
  for (auto* a : *this)
    if (a->Nome() == Nome) return a;
  return nullptr;
}

// ---- node

TOrvXmlNode::TOrvXmlNode(TOrvXmlDocument* Documento, xmlNodePtr NoXml)
    : FDocumento(Documento), FNoXml(NoXml) {
  // Both checks run before any wrapper is made, so a throw here leaves nothing to free.
  if (Documento == nullptr) throw EOrvXmlException("XmlDocument não pode ser nulo.");
  if (NoXml == nullptr) throw EOrvXmlException("XmlNode não pode ser nulo.");
  // Only elements carry lists; an entity reference's children belong to the
  // entity's declaration.
  if (NoXml->type != XML_ELEMENT_NODE) return;
  // The constructor recurses through the children, so wrapping a node wraps its whole subtree at
  // once. Each list follows the order of its libxml2 chain.
  for (xmlNsPtr ns = NoXml->nsDef; ns != nullptr; ns = ns->next)
    FNamespaces.Adicionar(std::make_unique<TOrvXmlNamespace>(this, ns));
  for (xmlNodePtr filho = NoXml->children; filho != nullptr; filho = filho->next)
    FFilhos.Adicionar(std::make_unique<TOrvXmlNode>(Documento, filho));
  for (xmlAttrPtr a = NoXml->properties; a != nullptr; a = a->next)
    FAtributos.Adicionar(std::make_unique<TOrvXmlAttribute>(this, a));
}

// Children go first, so each unlinks and frees its own node. Attributes and namespace declarations
// are then detached, and the now bare node is unlinked from its parent and freed.
TOrvXmlNode::~TOrvXmlNode() {
  FFilhos.Liberar();
  FAtributos.Liberar();
  FNamespaces.Liberar();
  if (FNoXml != nullptr) {
    orv::xmlUnlinkNode(FNoXml);
    orv::xmlFreeNode(FNoXml);
  }
}

// Only children need the new document. Attributes and namespaces reach it through their owner node
// (FDono).
void TOrvXmlNode::DefinirDocumento(TOrvXmlDocument* documento) {
  FDocumento = documento;
  for (auto* filho : FFilhos) filho->DefinirDocumento(documento);
}

std::string TOrvXmlNode::Nome() const { return Texto(FNoXml->name); }

std::string TOrvXmlNode::NomeSemPrefixo() const { return NomeLocal(Nome()); }

// xmlNodeGetContent allocates the concatenated text, and TextoLiberado copies it and frees it.
std::string TOrvXmlNode::Conteudo() const { return TextoLiberado(orv::xmlNodeGetContent(FNoXml)); }

void TOrvXmlNode::SetConteudo(const std::string& texto) {
  // Any occurrence of "CDATA" selects this path. For "<![CDATA[a<b]]>" a CDATA node holding "a<b"
  // is appended instead of escaped text.
  if (texto.find("CDATA") != std::string::npos)
    AdotarNo(FDocumento->CriarCDATA(RetornarConteudoEntre(texto, "<![CDATA[", "]]>")));
  else
    orv::xmlNodeAddContent(FNoXml, X(texto));
}

std::string TOrvXmlNode::XmlDoNo() const {
  TBufferXml buffer;
  // Level 0 and format 0 mean no indentation and no added line breaks.
  orv::xmlNodeDump(buffer.Get(), FDocumento->DocumentoXml(), FNoXml, 0, 0);
  return buffer.Conteudo();
}

TOrvXmlNode* TOrvXmlNode::AdicionarFilho(const std::string& Nome, const std::string& Namespace,
                                         const std::string& Prefixo) {
  // If AdotarNo does not keep the new element, its unique_ptr frees it when the call ends.
  return AdotarNo(FDocumento->CriarElemento(Nome, Namespace, Prefixo));
}

TOrvXmlNode* TOrvXmlNode::AdotarNo(std::unique_ptr<TOrvXmlNode> No) {
  // An empty No, or one whose node was already taken, is ignored.
  if (No == nullptr || No->FNoXml == nullptr) return nullptr;
  // libxml2 would merge what is added to a text node into its text and free
  // the added subtree under its wrappers.
  if (FNoXml->type != XML_ELEMENT_NODE)
    throw EOrvXmlException("Somente um elemento pode receber nós filhos.");
  // xmlAddChild returns the node that ended up in the tree, which is not always the one passed.
  xmlNodePtr adotado = orv::xmlAddChild(FNoXml, No->FNoXml);
  if (adotado == nullptr) return nullptr;  // No keeps its node and frees it
  // Clearing FNoXml stops No's destructor from freeing a node libxml2 already freed. The wrapper
  // returned is the one this node already held for the text child that absorbed it.
  if (adotado != No->FNoXml) {
    // A text node was merged into the last text child and freed.
    No->FNoXml = nullptr;
    for (auto* filho : FFilhos)
      if (filho->FNoXml == adotado) return filho;
    return nullptr;
  }
  // The adopted subtree is pointed at this node's document before the list takes ownership.
  No->DefinirDocumento(FDocumento);
  return FFilhos.Adicionar(std::move(No));
}

TOrvXmlAttribute* TOrvXmlNode::IncluirAtributo(const std::string& Nome, const std::string& Valor) {
  // xmlSetProp reuses an attribute of the same name and returns it. The search below therefore
  // finds its existing wrapper instead of adding a second one.
  xmlAttrPtr atributo = orv::xmlSetProp(FNoXml, X(Nome), X(Valor));
  if (atributo == nullptr) throw EOrvXmlException("Erro ao adicionar atributo");
  for (auto* a : FAtributos)
    if (a->AtributoXml() == atributo) return a;
  return FAtributos.Adicionar(std::make_unique<TOrvXmlAttribute>(this, atributo));
}

TOrvXmlNamespace* TOrvXmlNode::IncluirNamespace(const std::string& Namespace,
                                                const std::string& Prefixo) {
  // Both inputs are trimmed. A blank prefix becomes a null prefix, which declares a default
  // namespace.
  const std::string uri = Trim(Namespace);
  if (uri.empty()) throw EOrvXmlException("Erro Namespace não pode ser vazio ou nulo");
  const std::string prefixo = Trim(Prefixo);
  xmlNsPtr ns = orv::xmlNewNs(FNoXml, X(uri), prefixo.empty() ? nullptr : X(prefixo));
  if (ns == nullptr) throw EOrvXmlException("Erro ao adicionar namespace");
  return FNamespaces.Adicionar(std::make_unique<TOrvXmlNamespace>(this, ns));
}

// ---- attribute

TOrvXmlAttribute::TOrvXmlAttribute(TOrvXmlNode* Dono, xmlAttrPtr AtributoXml)
    : FDono(Dono), FAtributoXml(AtributoXml) {}

TOrvXmlAttribute::~TOrvXmlAttribute() {
  // xmlRemoveProp unlinks the attribute from its element and frees it.
  if (FAtributoXml != nullptr) orv::xmlRemoveProp(FAtributoXml);
}

std::string TOrvXmlAttribute::Nome() const { return Texto(FAtributoXml->name); }

std::string TOrvXmlAttribute::Conteudo() const {
  // The value is looked up on the owner by name without a namespace, not read from this
  // attribute's own node.
  return TextoLiberado(orv::xmlGetNoNsProp(FDono->NoXml(), FAtributoXml->name));
}

// ---- namespace

TOrvXmlNamespace::TOrvXmlNamespace(TOrvXmlNode* Dono, xmlNsPtr NamespaceXml)
    : FDono(Dono), FNamespaceXml(NamespaceXml) {}

TOrvXmlNamespace::~TOrvXmlNamespace() {
  if (FNamespaceXml == nullptr) return;
  xmlNodePtr no = FDono->NoXml();
  if (no != nullptr) {
    // Take the declaration out of the node's chain before freeing it.
    for (xmlNsPtr* elo = &no->nsDef; *elo != nullptr; elo = &(*elo)->next) {
      if (*elo == FNamespaceXml) {
        *elo = FNamespaceXml->next;
        break;
      }
    }
  }
  // The freed declaration keeps no link into the chain it left.
  FNamespaceXml->next = nullptr;
  orv::xmlFreeNs(FNamespaceXml);
}

std::string TOrvXmlNamespace::Prefixo() const { return Texto(FNamespaceXml->prefix); }

std::string TOrvXmlNamespace::URI() const { return Texto(FNamespaceXml->href); }

// ---- document

TOrvXmlDocument::TOrvXmlDocument(const std::string& NomeRaiz, const std::string& Namespace,
                                 const std::string& Prefixo) {
  // The library is loaded before the first libxml2 call below.
  InicializarLibXml2();
  FDocumentoXml = orv::xmlNewDoc(X("1.0"));
  // An empty root name leaves a document with no root, and Raiz() returns nullptr.
  if (NomeRaiz.empty()) return;
  try {
    DefinirRaiz(CriarElemento(NomeRaiz, Namespace, Prefixo));
  } catch (...) {
    FRaiz.reset();
    if (FDocumentoXml != nullptr) orv::xmlFreeDoc(FDocumentoXml);
    throw;
  }
}

TOrvXmlDocument::~TOrvXmlDocument() {
  // The root wrapper frees nodes inside the document, so it must go before xmlFreeDoc.
  FRaiz.reset();
  if (FDocumentoXml != nullptr) orv::xmlFreeDoc(FDocumentoXml);
}

void TOrvXmlDocument::CarregarTexto(const std::string& Xml) {
  orv::xmlResetLastError();
  // Entities of the internal DTD are expanded: left as references, their
  // text would be missing from attribute values and stop the canonical form.
  const int substituicao = orv::xmlSubstituteEntitiesDefault(1);
  xmlDocPtr novo = orv::xmlParseDoc(X(Xml));
  // The setting is global in libxml2. The previous value is restored only when the first call
  // reported one (non-negative).
  if (substituicao >= 0) orv::xmlSubstituteEntitiesDefault(substituicao);
  if (novo == nullptr) {
    // A null result is blamed on the library itself when it never loaded, and on the text
    // otherwise.
    if (!LibXml2Carregada()) throw EOrvXmlException(kMsgSemBiblioteca);
    throw EOrvXmlException(MensagemUltimoErroLibXml2("Documento XML vazio ou inválido."));
  }
  // What the refused external parts hold would be lost without a word.
  if (PedeConteudoExterno(novo)) {
    orv::xmlFreeDoc(novo);
    throw EOrvXmlException(CMsgConteudoExterno);
  }
  // The old root's nodes belong to the old document, so the wrapper is freed first.
  FRaiz.reset();
  if (FDocumentoXml != nullptr) orv::xmlFreeDoc(FDocumentoXml);
  FDocumentoXml = novo;
  xmlNodePtr raiz = orv::xmlDocGetRootElement(novo);
  // By this point the new document is already held, so it stays loaded with Raiz() returning
  // nullptr.
  if (raiz == nullptr)
    throw EOrvXmlException(MensagemUltimoErroLibXml2("Documento XML sem elemento raiz."));
  FRaiz = std::make_unique<TOrvXmlNode>(this, raiz);
}

std::string TOrvXmlDocument::SalvarComoTexto() const {
  if (!InicializarLibXml2()) throw EOrvXmlException(kMsgSemBiblioteca);
  orv::xmlResetLastError();
  TBufferXml buffer;
  // The option sum is passed as libxml2's save flags. The default ogFormatar + ogComoXml gives 1 +
  // 32 = 33.
  xmlSaveCtxtPtr contexto = orv::xmlSaveToBuffer(buffer.Get(), "UTF-8", SomaOpcoesDeGravacao());
  const long r = orv::xmlSaveDoc(contexto, FDocumentoXml);
  // The context is closed before the result is checked, so the buffer holds everything written.
  orv::xmlSaveClose(contexto);
  if (r == -1)
    throw EOrvXmlException(MensagemUltimoErroLibXml2("Erro ao gravar o documento XML."));
  return buffer.Conteudo();
}

TOrvXmlNode* TOrvXmlDocument::DefinirRaiz(std::unique_ptr<TOrvXmlNode> No) {
  if (No == nullptr || No->NoXml() == nullptr)
    throw EOrvXmlException("XmlNode não pode ser nulo.");
  // The old root wrapper frees and unlinks its node before No's node is installed as root.
  FRaiz.reset();
  No->DefinirDocumento(this);
  orv::xmlDocSetRootElement(FDocumentoXml, No->NoXml());
  FRaiz = std::move(No);
  return FRaiz.get();
}

void TOrvXmlDocument::LiberarRaiz() { FRaiz.reset(); }

std::unique_ptr<TOrvXmlNode> TOrvXmlDocument::CriarElemento(const std::string& Nome,
                                                            const std::string& Namespace,
                                                            const std::string& Prefixo) {
  // The element is created with a null namespace argument. A given Namespace is only added as a
  // declaration (nsDef) by IncluirNamespace.
  xmlNodePtr no = orv::xmlNewDocNode(FDocumentoXml, nullptr, X(Nome), nullptr);
  auto elemento = std::make_unique<TOrvXmlNode>(this, no);
  if (!Namespace.empty()) elemento->IncluirNamespace(Namespace, Prefixo);
  return elemento;
}

std::unique_ptr<TOrvXmlNode> TOrvXmlDocument::CriarCDATA(const std::string& Texto) {
  // The length is passed explicitly, cast to int, so libxml2 copies exactly Texto.size() bytes.
  xmlNodePtr no = orv::xmlNewCDataBlock(FDocumentoXml, X(Texto), static_cast<int>(Texto.size()));
  return std::make_unique<TOrvXmlNode>(this, no);
}

}  // namespace orv
