// The tags of a text found without parsing it: what is passed over whole,
// quoted values that hold markup, and texts that end inside a tag.
#include <gtest/gtest.h>

#include <string>

#include "foundation/xml/xml_tags.h"

namespace orv {
namespace {

// The tags from `De`, each as "<name n>" (n its quoted values), "</name>",
// "<name n/>" or "...", with the end of the last.
std::string Marcas(std::string_view texto, size_t De = 0) {
  std::string s;
  TMarcaXml m;
  for (TMarcasXml marcas(texto, De); marcas.Proxima(m);) {
    const std::string nome(m.Nome);
    const std::string n = std::to_string(m.Atributos);
    switch (m.Tipo) {
      case TMarcaXml::Abertura: s += "<" + nome + " " + n + ">"; break;
      case TMarcaXml::Fechamento: s += "</" + nome + ">"; break;
      case TMarcaXml::Vazia: s += "<" + nome + " " + n + "/>"; break;
      case TMarcaXml::SemFim: s += "..."; break;
    }
    s += "@" + std::to_string(m.Fim) + " ";
  }
  return s;
}

TEST(MarcasXml, TagsForaDoQueEhPassadoPorInteiro) {
  const struct {
    const char* nome;
    std::string texto, marcas;
  } casos[] = {
      {"Simples", "<a><b x='1'/>t</a>", "<a 0>@3 <b 1/>@13 </a>@18 "},
      {"Prefixo", "<p:a xmlns:p=\"u\"></p:a >", "<p:a 1>@17 </p:a>@24 "},
      {"ValoresComMarcacao", "<a x=\"</a>\" y='>'/>", "<a 2/>@19 "},
      {"Comentario", "<!-- <a> --><b/>", "<b 0/>@16 "},
      {"CDATA", "<a><![CDATA[</a><b>]]></a>", "<a 0>@3 </a>@26 "},
      {"Instrucao", "<?xml version=\"1.0\"?><a/><?p </a>?>", "<a 0/>@25 "},
      {"DOCTYPE", "<!DOCTYPE a SYSTEM \"x>\"><a/>", "<a 0/>@28 "},
      {"TextoSemMarcacao", "a > b", ""},
      {"ComentarioSemFim", "<a><!-- </a>", "<a 0>@3 ...@12 "},
      {"CDATASemFim", "<a><![CDATA[</a>", "<a 0>@3 ...@16 "},
      {"TagSemFim", "<a><b x='1'", "<a 0>@3 ...@11 "},
      {"AspaSemFim", "<a x='>", "...@7 "},
      {"MenorNoFim", "<a/><", "<a 0/>@4 ...@5 "},
  };
  for (const auto& c : casos) EXPECT_EQ(Marcas(c.texto), c.marcas) << c.nome;
  EXPECT_EQ(Marcas("<a/><b/>", 4), "<b 0/>@8 ");
  TMarcaXml m;
  TMarcasXml marcas("<o:NFe xmlns:o='u'><NFe/>");
  for (const char* local : {"NFe", "NFe"}) {
    ASSERT_TRUE(marcas.Proxima(m));
    EXPECT_EQ(m.NomeLocal(), local);
  }
}

}  // namespace
}  // namespace orv
