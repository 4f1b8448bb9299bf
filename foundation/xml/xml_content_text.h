// foundation/xml/xml_content_text.h - what an XML document says, written
// back as text in one spelling, for readers that cut fields out of the text
// (TLeitor): forms that every parser reads as the same document (blanks
// inside tags, quotes, empty-element tags, character references, CDATA,
// comments, processing instructions) can then no longer read as another one.
#pragma once
#include <string>
#include <string_view>

namespace orv {

// Parses `Xml` with libxml2 and writes to `Saida` its elements, each as a
// start tag ("<name", its namespace declarations and attributes in document
// order, each as a blank, the name, '=' and the value in double quotes) and
// an end tag ("</name>"), and its text, CDATA sections included. Texts
// escape '&', '<' and '>', values also '"'; nothing else is escaped.
// Comments, processing instructions and the XML declaration are not content
// and are left out. A document with a DTD (<!DOCTYPE>) is refused: its
// entities and default attributes would be content that this text cannot
// carry. False when the text is not a well-formed document without DTD, has
// a namespace error, or libxml2 cannot be loaded (LerXmlPorEventos): `Erro`
// then says why in Portuguese.
bool TextoDoConteudoXml(std::string_view Xml, std::string& Saida, std::string& Erro);

}  // namespace orv
