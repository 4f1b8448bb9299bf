// foundation/xml/xml_sax.cpp
#include "foundation/xml/xml_sax.h"

#include <climits>
#include <cstring>

#include "foundation/util/text_utils.h"

namespace orv {
namespace {

TEstadoSAX& Estado(void* dados) { return *static_cast<TEstadoSAX*>(dados); }

void SubconjuntoInterno(void* dados, const xmlChar*, const xmlChar*, const xmlChar*) {
  Estado(dados).ComDTD = true;
}

// A namespace error leaves the text well-formed for libxml2, which goes on
// and reports success: it is kept as any other error.
void AoErro(void* dados, xmlErrorPtr erro) {
  TEstadoSAX& e = Estado(dados);
  if (erro == nullptr || erro->level < XML_ERR_ERROR || !e.Erro.empty()) return;
  e.Erro = "linha " + std::to_string(erro->line) + ": " +
           Trim(erro->message == nullptr ? std::string("erro ") + std::to_string(erro->code)
                                         : std::string(erro->message));
}

}  // namespace

bool LerXmlPorEventos(std::string_view Xml, const TEventosXml& Eventos, TEstadoSAX& Estado,
                      std::string& Erro) {
  Erro.clear();
  if (Xml.empty()) {
    Erro = "o texto está vazio";
    return false;
  }
  if (Xml.size() > static_cast<size_t>(INT_MAX)) {
    Erro = "o texto é grande demais para um documento XML";
    return false;
  }
  if (!InicializarLibXml2()) {
    Erro = "Erro ao inicializar a Biblioteca LibXML2";
    return false;
  }
  xmlSAXHandler eventos;
  std::memset(&eventos, 0, sizeof eventos);
  eventos.initialized = XML_SAX2_MAGIC;
  eventos.startElementNs = Eventos.Inicio;
  eventos.endElementNs = Eventos.Fim;
  eventos.characters = Eventos.Texto;
  eventos.ignorableWhitespace = Eventos.Texto;
  eventos.cdataBlock = Eventos.Texto;
  eventos.internalSubset = SubconjuntoInterno;
  eventos.serror = AoErro;

  // Without substitution the parser hands an "&amp;" of a value over as
  // "&#38;", for a tree to decode; the thread's default is put back.
  const int substituicao = orv::xmlSubstituteEntitiesDefault(1);
  const int r =
      orv::xmlSAXUserParseMemory(&eventos, &Estado, Xml.data(), static_cast<int>(Xml.size()));
  if (substituicao >= 0) orv::xmlSubstituteEntitiesDefault(substituicao);
  if (Estado.ComDTD) {
    Erro = "o documento tem DTD (<!DOCTYPE>), que não é aceita";
  } else if (!Estado.Erro.empty()) {
    Erro = Estado.Erro;
  } else if (r != 0) {
    // Without an error raised the parse never ran: the entry point is missing.
    Erro = "Erro ao inicializar a Biblioteca LibXML2";
  }
  return Erro.empty();
}

}  // namespace orv
