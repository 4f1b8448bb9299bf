// dfe/backends/libxml2_sign_tree.h - the tree work of the libxml2 signature
// back-end: parsing as it parses, finding elements and an existing
// signature, canonical forms with its messages, inserting the signature
// template, and libxml2's error detail.
#pragma once
#include <memory>
#include <string>

#include "foundation/xml/libxml2_binding.h"

namespace orv::libxml2sign {

struct TLiberarDocumento {
  void operator()(xmlDoc* Documento) const { orv::xmlFreeDoc(Documento); }
};
using TDocumentoXml = std::unique_ptr<xmlDoc, TLiberarDocumento>;

inline constexpr char CMsgFalhaInterpretar[] = "Erro: Falha ao interpretar o XML \"xmlParseDoc\"";

// `Texto`, then " --> " + the code of libxml2's last error and " - " + its
// message when it has one; `Texto` alone when there is no last error.
std::string DetalheErroLibXml2(const std::string& Texto);

// The text parsed under the library's defaults (xmlParseDoc). On failure
// nullptr, and `Erro` says why: CMsgFalhaInterpretar with the library's
// detail, or the refusal of a document whose DTD asks for external content
// (which would be left out of what is signed or checked).
TDocumentoXml InterpretarXml(const std::string& Xml, std::string& Erro);

// The name without its namespace prefix: everything up to and including the
// first ':' dropped.
std::string SemPrefixo(const std::string& Nome);

// The first element named `Nome` (local name, exactly) at or below `Inicio`,
// in document order; with a NamespaceURI it must also be in that namespace.
xmlNodePtr ProcurarElemento(xmlNodePtr Inicio, const std::string& Nome,
                            const std::string& NamespaceURI = "");

// Canonical XML 1.0 without comments of `No` (the whole document when No is
// null or the root). Raises EOrvDFeException "Erro ao selecionar os
// elementos do XML." or "Erro ao aplicar transformação C14N".
std::string CanonicoDoNo(xmlDocPtr Documento, xmlNodePtr No);

// The canonical form of the first element named `Nome` (prefix dropped) from
// the root; of the whole document when the name is empty. Raises "Erro:
// Falha ao localizar o nó Raiz" or "Erro: Falha ao localizar o nó de
// Assinatura" besides those of CanonicoDoNo.
std::string CanonicoDoElemento(xmlDocPtr Documento, const std::string& Nome);

// The signature element `NomeAssinatura` in `NamespaceAssinatura` that goes
// with the element `ElementoAssinado`: looked for among the signed element's
// siblings (from the last one back to it, then those after it), then as the
// root's last child, then after the root. nullptr when there is none.
xmlNodePtr LocalizarAssinatura(xmlDocPtr Documento, const std::string& ElementoAssinado,
                               const std::string& NomeAssinatura,
                               const std::string& NamespaceAssinatura);

// Appends the template (one element in XML text) as the last child of the
// first element named `Container` (prefix dropped; the root when empty) and
// returns it. Raises "Nenhum elemento encontrado" when there is no container.
xmlNodePtr InserirModelo(xmlDocPtr Documento, const std::string& Container,
                         const std::string& Modelo);

}  // namespace orv::libxml2sign
