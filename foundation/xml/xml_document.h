// foundation/xml/xml_document.h - a libxml2 document as a tree of wrappers.
//
// Every wrapper owns the libxml2 object it stands for: freeing a node wrapper
// frees its part of the tree. A node made by CriarElemento or CriarCDATA
// belongs to the caller (the unique_ptr) until it is adopted or made root.
// Nodes must not outlive the document they were made from. Texts are UTF-8.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "foundation/base/exceptions.h"

struct _xmlDoc;
struct _xmlNode;
struct _xmlAttr;
struct _xmlNs;

namespace orv {

// Every error of the document layer.
class EOrvXmlException : public EOrvException {
 public:
  using EOrvException::EOrvException;
};

// Save options; each value is libxml2's save flag of the same value.
enum TOpcaoGravacaoXml : uint8_t {
  ogFormatar = 1,
  ogSemDeclaracao = 2,
  ogSemTagVazia = 4,
  ogSemXhtml = 8,
  ogXhtml = 16,
  ogComoXml = 32,
  ogComoHtml = 64,
  ogEspacosNaoSignificativos = 128,
};

// A set of TOpcaoGravacaoXml.
class TOpcoesGravacaoXml {
 public:
  TOpcoesGravacaoXml() = default;
  TOpcoesGravacaoXml(std::initializer_list<TOpcaoGravacaoXml> opcoes);
  bool Contem(TOpcaoGravacaoXml opcao) const { return (FBits & opcao) != 0; }
  void Incluir(TOpcaoGravacaoXml opcao) { FBits |= opcao; }
  void Excluir(TOpcaoGravacaoXml opcao) { FBits &= static_cast<uint8_t>(~opcao); }
  // The option integer for libxml2: the sum of the members present.
  int32_t Soma() const { return FBits; }
  bool operator==(const TOpcoesGravacaoXml&) const = default;

 private:
  uint8_t FBits = 0;
};

class TOrvXmlDocument;
class TOrvXmlNode;
class TOrvXmlAttribute;
class TOrvXmlNamespace;

// Walks a list from before its first item: MoveNext, then Current.
template <typename T>
class TOrvXmlListaEnumerador {
 public:
  explicit TOrvXmlListaEnumerador(const std::vector<std::unique_ptr<T>>& itens) : FItens(itens) {}
  bool MoveNext() { return ++FIndice < static_cast<int32_t>(FItens.size()); }
  T* Current() const { return FItens.at(static_cast<size_t>(FIndice)).get(); }

 private:
  const std::vector<std::unique_ptr<T>>& FItens;
  int32_t FIndice = -1;
};

// An owning list of wrappers; only its node adds to it.
template <typename T>
class TOrvXmlLista {
 public:
  int32_t Count() const { return static_cast<int32_t>(FItens.size()); }
  // Raises std::out_of_range for a bad index.
  T* operator[](int32_t i) const { return FItens.at(static_cast<size_t>(i)).get(); }
  T* Items(int32_t i) const { return (*this)[i]; }
  TOrvXmlListaEnumerador<T> GetEnumerator() const { return TOrvXmlListaEnumerador<T>(FItens); }

  class Iterador {
   public:
    using It = typename std::vector<std::unique_ptr<T>>::const_iterator;
    explicit Iterador(It it) : FIt(it) {}
    T* operator*() const { return FIt->get(); }
    Iterador& operator++() { ++FIt; return *this; }
    bool operator!=(const Iterador& o) const { return FIt != o.FIt; }

   private:
    It FIt;
  };
  Iterador begin() const { return Iterador(FItens.begin()); }
  Iterador end() const { return Iterador(FItens.end()); }

 protected:
  friend class TOrvXmlNode;
  T* Adicionar(std::unique_ptr<T> item) {
    FItens.push_back(std::move(item));
    return FItens.back().get();
  }
  // Frees the wrappers in order.
  void Liberar() {
    for (auto& item : FItens) item.reset();
    FItens.clear();
  }
  std::vector<std::unique_ptr<T>> FItens;
};

class TOrvXMLNodeList : public TOrvXmlLista<TOrvXmlNode> {
 public:
  // Names compare exactly (case-sensitive); nullptr / empty when none.
  TOrvXmlNode* PrimeiroPorNome(const std::string& Nome) const;
  std::vector<TOrvXmlNode*> TodosPorNome(const std::string& Nome) const;
  // The same, comparing the name without its prefix.
  TOrvXmlNode* PrimeiroPorNomeLocal(const std::string& Nome) const;
  std::vector<TOrvXmlNode*> TodosPorNomeLocal(const std::string& Nome) const;
};

class TOrvXMLAttributeList : public TOrvXmlLista<TOrvXmlAttribute> {
 public:
  // The first attribute of that exact name, nullptr when none.
  TOrvXmlAttribute* PorNome(const std::string& Nome) const;
};

class TOrvXMLNamespaceList : public TOrvXmlLista<TOrvXmlNamespace> {};

using TOrvXMLNodeListEnumerator = TOrvXmlListaEnumerador<TOrvXmlNode>;
using TOrvXMLAttributeListEnumerator = TOrvXmlListaEnumerador<TOrvXmlAttribute>;
using TOrvXMLNamespaceListEnumerator = TOrvXmlListaEnumerador<TOrvXmlNamespace>;

// An element or another child node (text, CDATA, comment) of a document.
class TOrvXmlNode {
 public:
  // Wraps `NoXml` and, for an element, its namespace declarations, all its
  // child nodes (their subtrees included) and its attributes. Raises
  // "XmlDocument não pode ser nulo." / "XmlNode não pode ser nulo.".
  TOrvXmlNode(TOrvXmlDocument* Documento, _xmlNode* NoXml);
  // Frees the children, removes the attributes and the namespace
  // declarations, then unlinks and frees the libxml2 node.
  ~TOrvXmlNode();
  TOrvXmlNode(const TOrvXmlNode&) = delete;
  TOrvXmlNode& operator=(const TOrvXmlNode&) = delete;

  _xmlNode* NoXml() const { return FNoXml; }
  TOrvXmlDocument* Documento() const { return FDocumento; }
  TOrvXMLNamespaceList& Namespaces() { return FNamespaces; }
  TOrvXMLNodeList& Filhos() { return FFilhos; }
  TOrvXMLAttributeList& Atributos() { return FAtributos; }
  const TOrvXMLNamespaceList& Namespaces() const { return FNamespaces; }
  const TOrvXMLNodeList& Filhos() const { return FFilhos; }
  const TOrvXMLAttributeList& Atributos() const { return FAtributos; }

  // Decimal values of this node carry no separator (read by LerValorDoNo).
  bool DecimaisImplicitos = false;

  // The name as libxml2 holds it: "pfx:nome" for an element created with a
  // prefixed name, the local name for a parsed one, "text" for text nodes.
  std::string Nome() const;
  // The part of Nome after its first ':'.
  std::string NomeSemPrefixo() const;
  // The text of the node and all its descendants.
  std::string Conteudo() const;
  // Appends `texto` to the content (libxml2 escapes it when saving). A text
  // holding "CDATA" appends instead a CDATA node with what stands between
  // "<![CDATA[" and "]]>".
  void SetConteudo(const std::string& texto);
  // The node serialised, unformatted.
  std::string XmlDoNo() const;

  // CriarElemento followed by AdotarNo.
  TOrvXmlNode* AdicionarFilho(const std::string& Nome, const std::string& Namespace = "",
                              const std::string& Prefixo = "");
  // Appends No as the last child and takes it; returns it (nullptr for an
  // empty No, which is ignored).
  TOrvXmlNode* AdotarNo(std::unique_ptr<TOrvXmlNode> No);
  // Sets the attribute (an existing one of that name keeps its wrapper).
  // Raises "Erro ao adicionar atributo".
  TOrvXmlAttribute* IncluirAtributo(const std::string& Nome, const std::string& Valor);
  // Declares a namespace, without prefix when `Prefixo` is blank. Raises
  // "Erro Namespace não pode ser vazio ou nulo" and "Erro ao adicionar namespace".
  TOrvXmlNamespace* IncluirNamespace(const std::string& Namespace, const std::string& Prefixo = "");

 private:
  friend class TOrvXmlDocument;
  void DefinirDocumento(TOrvXmlDocument* documento);

  TOrvXmlDocument* FDocumento;
  _xmlNode* FNoXml;
  TOrvXMLNamespaceList FNamespaces;
  TOrvXMLNodeList FFilhos;
  TOrvXMLAttributeList FAtributos;
};

// An attribute of an element; freeing it removes the attribute.
class TOrvXmlAttribute {
 public:
  TOrvXmlAttribute(TOrvXmlNode* Dono, _xmlAttr* AtributoXml);
  ~TOrvXmlAttribute();
  TOrvXmlAttribute(const TOrvXmlAttribute&) = delete;
  TOrvXmlAttribute& operator=(const TOrvXmlAttribute&) = delete;

  TOrvXmlNode* Dono() const { return FDono; }
  _xmlAttr* AtributoXml() const { return FAtributoXml; }
  std::string Nome() const;
  // The owner's value for this name without namespace; empty when none.
  std::string Conteudo() const;

 private:
  TOrvXmlNode* FDono;
  _xmlAttr* FAtributoXml;
};

// A namespace declaration of an element; freeing it removes the declaration.
class TOrvXmlNamespace {
 public:
  TOrvXmlNamespace(TOrvXmlNode* Dono, _xmlNs* NamespaceXml);
  ~TOrvXmlNamespace();
  TOrvXmlNamespace(const TOrvXmlNamespace&) = delete;
  TOrvXmlNamespace& operator=(const TOrvXmlNamespace&) = delete;

  TOrvXmlNode* Dono() const { return FDono; }
  _xmlNs* NamespaceXml() const { return FNamespaceXml; }
  std::string Prefixo() const;
  std::string URI() const;

 private:
  TOrvXmlNode* FDono;
  _xmlNs* FNamespaceXml;
};

class TOrvXmlDocument {
 public:
  // An empty document of version "1.0"; with a root name, its root element,
  // declaring `Namespace` on it (with `Prefixo`, or none) when given.
  explicit TOrvXmlDocument(const std::string& NomeRaiz = "", const std::string& Namespace = "",
                           const std::string& Prefixo = "");
  ~TOrvXmlDocument();
  TOrvXmlDocument(const TOrvXmlDocument&) = delete;
  TOrvXmlDocument& operator=(const TOrvXmlDocument&) = delete;

  _xmlDoc* DocumentoXml() const { return FDocumentoXml; }
  TOrvXmlNode* Raiz() const { return FRaiz.get(); }
  // Default {ogFormatar, ogComoXml}.
  TOpcoesGravacaoXml OpcoesDeGravacao{ogFormatar, ogComoXml};

  // Parses `Xml` and replaces document and root. Entities of an internal
  // DTD are expanded; a document whose DTD asks for external content is
  // refused. Raises with libxml2's message or the refusal (the object
  // unchanged when nothing was taken), or with "Não foi possível carregar a
  // biblioteca LibXml2.".
  void CarregarTexto(const std::string& Xml);
  // The document serialised as UTF-8 under OpcoesDeGravacao.
  std::string SalvarComoTexto() const;
  // Frees the current root and makes No the root. Raises on an empty No.
  TOrvXmlNode* DefinirRaiz(std::unique_ptr<TOrvXmlNode> No);
  // Frees the root (its subtree goes with it).
  void LiberarRaiz();
  // A new element of this document, not attached anywhere.
  std::unique_ptr<TOrvXmlNode> CriarElemento(const std::string& Nome,
                                             const std::string& Namespace = "",
                                             const std::string& Prefixo = "");
  // A new CDATA node holding `Texto`, not attached anywhere.
  std::unique_ptr<TOrvXmlNode> CriarCDATA(const std::string& Texto);
  int32_t SomaOpcoesDeGravacao() const { return OpcoesDeGravacao.Soma(); }

 private:
  _xmlDoc* FDocumentoXml = nullptr;
  std::unique_ptr<TOrvXmlNode> FRaiz;
};

// The message of libxml2's last error; `padrao` when it has none.
std::string MensagemUltimoErroLibXml2(const std::string& padrao = "");

}  // namespace orv
