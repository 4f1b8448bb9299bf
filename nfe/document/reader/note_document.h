// nfe/document/reader/note_document.h - a note's XML as a namespace-aware
// XML reader sees it: its elements in document order, each with its local
// name, its namespace, its own text and its attributes without namespace.
// Comments, processing instructions and the declaration are no content;
// character references and CDATA are text.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orv::nfereader {

inline constexpr char kNamespaceNFe[] = "http://www.portalfiscal.inf.br/nfe";

// The most bytes a note's text may have. A real note has at most a few
// hundred kilobytes, and its elements cost about 30 times their text in
// memory once parsed.
inline constexpr size_t kTamanhoMaximoNota = size_t{4} * 1024 * 1024;
// The most attributes (namespace declarations included) one element may
// have: the parser's check for a repeated one grows with the square of
// their number, and a note's elements have a handful.
inline constexpr size_t kMaximoAtributos = 256;

// Raises EOrvNFeException when `Tamanho` is above kTamanhoMaximoNota, saying
// that `OQue` ("O XML da nota", "O arquivo ...") is too big for a note.
void ConferirTamanhoDaNota(size_t Tamanho, const std::string& OQue);

// The namespaces told apart: none, the NF-e's, XML-DSig's and any other.
enum class TEspaco : uint8_t { Nenhum, NFe, Assinatura, Outro };

struct TElemento {
  std::string Nome;  // local name, without prefix
  TEspaco Espaco = TEspaco::Nenhum;
  int32_t Pai = -1;  // -1 for the document's element
  int32_t Fim = 0;   // the index just past its last descendant
  std::string Texto;  // its own text, CDATA included, as the parser decoded it
  // Attributes without namespace (name, value); a prefixed one is another
  // vocabulary's.
  std::vector<std::pair<std::string, std::string>> Atributos;

  bool Eh(TEspaco espaco, std::string_view nome) const { return Espaco == espaco && Nome == nome; }
  // The attribute's value; empty when absent.
  std::string Atributo(std::string_view nome) const;
};

// Where the note's parts stand among the elements; -1 for one it lacks.
struct TPartesNota {
  TEspaco Espaco = TEspaco::NFe;  // the note's: of its infNFe
  int32_t InfNFe = -1;
  int32_t NFe = -1;          // infNFe's parent
  int32_t Assinatura = -1;   // NFe's Signature
  int32_t Suplemento = -1;   // NFe's infNFeSupl
  int32_t Protocolo = -1;    // the protNFe beside NFe in nfeProc (or procNFe)
};

// The one infNFe of the NF-e namespace, or of none, and the parts around
// it, in its namespace. Raises EOrvNFeException for a document with more
// than one infNFe, NFe or protNFe: which one is the note is not for the
// reader to guess.
TPartesNota LocalizarPartesNota(const std::vector<TElemento>& Elementos);

// Parses `Xml` with libxml2. False when the text is not well-formed XML, has
// a namespace error (an unbound prefix, a prefix undeclared), holds a DTD
// (<!DOCTYPE>: its entities and default attributes would be content nobody
// signed), has an element with more than kMaximoAtributos attributes (not
// parsed) or libxml2 cannot be loaded: `Erro` then says why in Portuguese,
// with the line and libxml2's message for a malformed text.
bool LerDocumentoNota(std::string_view Xml, std::vector<TElemento>& Elementos, std::string& Erro);

}  // namespace orv::nfereader
