// nfe/document/reader/note_document.cpp - built from the parser's events
// (SAX): libxml2 builds no tree of its own.
#include "nfe/document/reader/note_document.h"

#include <cstring>

#include "foundation/dfe/signature_template.h"
#include "foundation/xml/xml_sax.h"
#include "foundation/xml/xml_tags.h"
#include "nfe/document/nfe_exception.h"

namespace orv::nfereader {
namespace {

struct TMontagem : TEstadoSAX {
  std::vector<TElemento>& Elementos;
  int32_t Aberto = -1;  // the innermost element not yet ended
};

TMontagem& Montagem(void* dados) {
  return static_cast<TMontagem&>(*static_cast<TEstadoSAX*>(dados));
}

// Compares the URI exactly: a null URI, meaning no namespace, gives Nenhum, and any URI other than
// the NF-e's or XML-DSig's gives Outro.
TEspaco EspacoDe(const xmlChar* uri) {
  if (uri == nullptr) return TEspaco::Nenhum;
  const char* u = reinterpret_cast<const char*>(uri);
  if (std::strcmp(u, kNamespaceNFe) == 0) return TEspaco::NFe;
  if (std::strcmp(u, CDSIGNamespace) == 0) return TEspaco::Assinatura;
  return TEspaco::Outro;
}

// atributos: (local name, prefix, URI, value, end of value) for each.
void InicioDeElemento(void* dados, const xmlChar* local, const xmlChar*, const xmlChar* uri, int,
                      const xmlChar**, int nAtributos, int, const xmlChar** atributos) {
  // Each start appends one element whose parent is the element still open, then makes it the open
  // one, so parents always come before their descendants in the table.
  TMontagem& m = Montagem(dados);
  TElemento& e = m.Elementos.emplace_back();
  e.Nome = reinterpret_cast<const char*>(local);
  e.Espaco = EspacoDe(uri);
  e.Pai = m.Aberto;
  for (int i = 0; i < nAtributos; ++i) {
    const xmlChar** a = atributos + 5 * i;
    // An attribute with a namespace URI (a[2]) is dropped, so only unprefixed attributes are kept.
    if (a[2] != nullptr) continue;
    // The value is not null-terminated: its length is the distance from its start (a[3]) to its
    // end (a[4]).
    e.Atributos.emplace_back(reinterpret_cast<const char*>(a[0]),
                             std::string(reinterpret_cast<const char*>(a[3]),
                                         static_cast<size_t>(a[4] - a[3])));
  }
  m.Aberto = static_cast<int32_t>(m.Elementos.size()) - 1;
}

void FimDeElemento(void* dados, const xmlChar*, const xmlChar*, const xmlChar*) {
  TMontagem& m = Montagem(dados);
  // With nothing open, an end has no element to close, so it is ignored.
  if (m.Aberto < 0) return;
  TElemento& e = m.Elementos[static_cast<size_t>(m.Aberto)];
  // Every descendant was appended after the element, so the table's size now is one past the last
  // of them. For example, a root at 0 with leaf children 1 and 2 gets Fim 3, and child 1 gets Fim
  // 2.
  e.Fim = static_cast<int32_t>(m.Elementos.size());
  m.Aberto = e.Pai;
}

// The parser may hand an element's text over in several pieces, so each piece is appended. Text
// after a child's end goes to the open parent as well.
void Texto(void* dados, const xmlChar* texto, int n) {
  TMontagem& m = Montagem(dados);
  // Outside the document's element there are only blanks.
  if (m.Aberto >= 0)
    m.Elementos[static_cast<size_t>(m.Aberto)].Texto.append(reinterpret_cast<const char*>(texto),
                                                            static_cast<size_t>(n));
}

}  // namespace

// Linear scan that returns the first match; an absent attribute and an empty one both give "".
std::string TElemento::Atributo(std::string_view nome) const {
  for (const auto& [n, valor] : Atributos)
    if (n == nome) return valor;
  return "";
}

TPartesNota LocalizarPartesNota(const std::vector<TElemento>& Elementos) {
  TPartesNota p;
  // An infNFe counts as the note's when it is in the NF-e namespace or in none.
  const auto naNota = [](const TElemento& e) {
    return e.Espaco == TEspaco::NFe || e.Espaco == TEspaco::Nenhum;
  };
  auto recusar = [](const std::string& oQue) {
    throw EOrvNFeException("O XML tem mais de " + oQue +
                           ": não é uma nota só. Obtenha de novo o arquivo da nota.");
  };
  const int32_t n = static_cast<int32_t>(Elementos.size());
  // This pass finds the single infNFe; a second one throws instead of choosing between them.
  for (int32_t i = 0; i < n; ++i) {
    const TElemento& e = Elementos[static_cast<size_t>(i)];
    if (e.Nome != "infNFe" || !naNota(e)) continue;
    if (p.InfNFe >= 0) recusar("uma nota (infNFe)");
    p.InfNFe = i;
    p.Espaco = e.Espaco;
  }
  // Without an infNFe every index stays -1, and Espaco keeps its default of NFe.
  if (p.InfNFe < 0) return p;

  int32_t nfe = -1, protocolo = -1;
  // NFe and protNFe are looked for anywhere in the document, in the namespace of infNFe, and each
  // may appear only once.
  for (int32_t i = 0; i < n; ++i) {
    const TElemento& e = Elementos[static_cast<size_t>(i)];
    if (e.Eh(p.Espaco, "NFe")) {
      if (nfe >= 0) recusar("um elemento NFe");
      nfe = i;
    } else if (e.Eh(p.Espaco, "protNFe")) {
      if (protocolo >= 0) recusar("um protocolo (protNFe)");
      protocolo = i;
    }
  }
  const TElemento& infNFe = Elementos[static_cast<size_t>(p.InfNFe)];
  // When an NFe exists, it must be the direct parent of infNFe.
  if (nfe >= 0 && infNFe.Pai != nfe)
    throw EOrvNFeException(
        "A nota (infNFe) está fora do elemento NFe do XML. Obtenha de novo o arquivo da nota.");
  if (nfe < 0) return p;
  p.NFe = nfe;
  const TElemento& elementoNFe = Elementos[static_cast<size_t>(nfe)];
  // Visits only the direct children of NFe: each step jumps to the current child's Fim, which is
  // the next sibling. For example, with NFe at 3 (Fim 10) and children at 4 (Fim 8) and 8 (Fim
  // 10), it visits 4 and then 8.
  for (int32_t i = nfe + 1; i < elementoNFe.Fim; i = Elementos[static_cast<size_t>(i)].Fim) {
    const TElemento& filho = Elementos[static_cast<size_t>(i)];
    if (p.Assinatura < 0 && filho.Eh(TEspaco::Assinatura, "Signature")) p.Assinatura = i;
    if (p.Suplemento < 0 && filho.Eh(p.Espaco, "infNFeSupl")) p.Suplemento = i;
  }
  // Some systems name the wrapper procNFe.
  const int32_t pai = elementoNFe.Pai;
  // The protocol counts only as a sibling of NFe under a wrapper named nfeProc or procNFe;
  // otherwise Protocolo stays -1.
  if (protocolo >= 0 && pai >= 0 && Elementos[static_cast<size_t>(protocolo)].Pai == pai) {
    const TElemento& processada = Elementos[static_cast<size_t>(pai)];
    if (processada.Eh(p.Espaco, "nfeProc") || processada.Eh(p.Espaco, "procNFe"))
      p.Protocolo = protocolo;
  }
  return p;
}

void ConferirTamanhoDaNota(size_t Tamanho, const std::string& OQue) {
  // The limit is inclusive. The message gives it in MiB: 4*1024*1024 / 1024 / 1024 = 4.
  if (Tamanho <= kTamanhoMaximoNota) return;
  throw EOrvNFeException(OQue + " tem mais de " + std::to_string(kTamanhoMaximoNota / 1024 / 1024) +
                         " MiB, muito mais que uma nota de verdade, e não foi lido. "
                         "Obtenha de novo o arquivo da nota.");
}

bool LerDocumentoNota(std::string_view Xml, std::vector<TElemento>& Elementos, std::string& Erro) {
  // The output is emptied first, so a failure never leaves old elements in it.
  Elementos.clear();
  // The tags counted first: the table is made once to the size it needs,
  // never moved as it grows, and the parser is never given an element whose
  // attributes would cost it seconds.
  size_t elementos = 0;
  TMarcaXml marca;
  // The tags are counted before parsing: each opening or empty tag is one element, and an element
  // with too many attributes stops the read before the parser sees it.
  for (TMarcasXml marcas(Xml); marcas.Proxima(marca);) {
    if (marca.Tipo != TMarcaXml::Abertura && marca.Tipo != TMarcaXml::Vazia) continue;
    ++elementos;
    if (marca.Atributos > kMaximoAtributos) {
      Erro = "um elemento tem mais de " + std::to_string(kMaximoAtributos) + " atributos";
      return false;
    }
  }
  Elementos.reserve(elementos);
  // The base state starts empty, and the callbacks write straight into the caller's Elementos.
  TMontagem montagem{{}, Elementos};
  if (LerXmlPorEventos(Xml, {InicioDeElemento, FimDeElemento, Texto}, montagem, Erro)) return true;
  // A failed parse may have appended some elements already, so they are dropped.
  Elementos.clear();
  return false;
}

}  // namespace orv::nfereader
