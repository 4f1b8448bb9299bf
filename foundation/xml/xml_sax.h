// foundation/xml/xml_sax.h - an XML text parsed by libxml2's events (SAX2,
// namespace-aware) without a tree, for readers that keep only what they need.
#pragma once
#include <string>
#include <string_view>

#include "foundation/xml/libxml2_binding.h"

namespace orv {

// What the parse found wrong; the user data of the handlers starts with it
// (a handler's own state derives from it).
struct TEstadoSAX {
  std::string Erro;  // the first error libxml2 raised
  bool ComDTD = false;
};

// The handlers of what is content: an element's start and end, and text
// (CDATA sections and blanks included). Comments, processing instructions
// and the declaration have none and are dropped.
struct TEventosXml {
  startElementNsSAX2Func Inicio;
  endElementNsSAX2Func Fim;
  charactersSAXFunc Texto;
};

// Parses `Xml` with those handlers, handing them `Estado` as their user
// data. Entities are substituted (an "&amp;" of a value comes as "&"). False when
// the text is not a well-formed document, has a namespace error (a prefix
// not declared), has a DTD (<!DOCTYPE>: its entities and default attributes
// would be content the handlers never see) or libxml2 cannot be loaded:
// `Erro` then says why in Portuguese, with the line and libxml2's message
// for a malformed text.
bool LerXmlPorEventos(std::string_view Xml, const TEventosXml& Eventos, TEstadoSAX& Estado,
                      std::string& Erro);

}  // namespace orv
