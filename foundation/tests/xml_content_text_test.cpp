// The text of a document's content: every spelling of the same document
// gives the same text, and what is no well-formed document is refused.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "foundation/xml/xml_content_text.h"

namespace orv {
namespace {

// One spelling of a document, a label for failure output, and the text that every spelling must
// produce.
struct Forma {
  const char* nome;
  std::string xml, texto;
};

TEST(TextoDoConteudoXml, CadaGrafiaDaOMesmoTexto) {
  // &#67; and &#xC9; become C and É, and &#13; survives as a raw carriage return; in attribute
  // values literal tabs and newlines turn into spaces while the same characters written as
  // references are kept; CDATA becomes escaped text; ISO-8859-1 bytes come out as UTF-8.
  const Forma formas[] = {
      {"declaração, comentários e instruções fora",
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<?estilo x?><!-- antes --><a><!-- </a> -->"
       "x<?p </a><b>1</b>?>y</a><!-- depois -->\n",
       "<a>xy</a>"},
      {"brancos dentro das tags e aspas simples",
       "<a\n\tb = '1'\r\n c=\"2\"\t><d\r\n/></a\n>", "<a b=\"1\" c=\"2\"><d></d></a>"},
      {"referências de caractere e entidades",
       "<a>&#67;AF&#xC9; &amp; &lt;b&gt; \"'&#13;</a>", "<a>CAFÉ &amp; &lt;b&gt; \"'\r</a>"},
      {"CDATA é texto", "<a><![CDATA[<b>&amp;</b> ]]]]><![CDATA[>]]></a>",
       "<a>&lt;b&gt;&amp;amp;&lt;/b&gt; ]]&gt;</a>"},
      {"valores com aspas e marcação",
       "<a b='x\"&lt;&amp;&gt;' c=\"&#9;y&#10;\" d=\"1\t2\n3\"/>",
       "<a b=\"x&quot;&lt;&amp;&gt;\" c=\"\ty\n\" d=\"1 2 3\"></a>"},
      {"namespaces e prefixos",
       "<n:a xmlns:n=\"urn:x\" xmlns=\"urn:d\"><b n:c=\"1\"/></n:a>",
       "<n:a xmlns:n=\"urn:x\" xmlns=\"urn:d\"><b n:c=\"1\"></b></n:a>"},
      {"outra codificação declarada",
       "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a b=\"\xE7\">\xE3o</a>",
       "<a b=\"ç\">ão</a>"},
  };
  // Each spelling must succeed, give exactly the expected text and leave erro empty.
  for (const Forma& f : formas) {
    std::string texto, erro;
    EXPECT_TRUE(TextoDoConteudoXml(f.xml, texto, erro)) << f.nome << ": " << erro;
    EXPECT_EQ(texto, f.texto) << f.nome;
    EXPECT_EQ(erro, "") << f.nome;
  }
}

TEST(TextoDoConteudoXml, RecusaOQueNaoEhDocumentoBemFormado) {
  // Each pair is an input and the start of the error it must produce; only that start is compared,
  // so the detail after "linha N: " may be the parser's own wording.
  const std::pair<std::string, std::string> casos[] = {
      {"", "o texto está vazio"},
      {"<a><b></a>", "linha 1: Opening and ending tag mismatch: b line 1 and a"},
      {"<a>\n<b>1</b>\n", "linha 3: "},
      {"<a>A & B</a>", "linha 1: "},
      {"<a>&e;</a>", "linha 1: "},
      {"<a/><b/>", "linha 1: "},
      {"<a><![CDATA[x</a>", "linha 1: "},
      {"<a>\xE7</a>", "linha 1: "},
      // An unbound prefix, which libxml2 reports and reads past.
      {"<a x:b=\"1\"/>", "linha 1: Namespace prefix x for b on a is not defined"},
      {"<x:a/>", "linha 1: Namespace prefix x on a is not defined"},
      // Entities and default attributes of a DTD, however harmless, are
      // refused with it; so is one that asks for a file.
      {"<!DOCTYPE a><a/>", "o documento tem DTD (<!DOCTYPE>), que não é aceita"},
      {"<!DOCTYPE a [<!ENTITY e \"<b>1</b>\">]><a>&e;</a>",
       "o documento tem DTD (<!DOCTYPE>), que não é aceita"},
      {"<!DOCTYPE a [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><a>&e;</a>",
       "o documento tem DTD (<!DOCTYPE>), que não é aceita"},
  };
  for (const auto& [xml, inicio] : casos) {
    // Prefilled so the test shows that a refused document clears it.
    std::string texto = "antes", erro;
    EXPECT_FALSE(TextoDoConteudoXml(xml, texto, erro)) << xml;
    EXPECT_THAT(erro, ::testing::StartsWith(inicio)) << xml;
    // The error never ends in a line break, unlike the parser messages TOrvXmlDocument passes on.
    EXPECT_NE(erro.back(), '\n') << xml;
    EXPECT_EQ(texto, "") << xml;
  }
}

}  // namespace
}  // namespace orv
