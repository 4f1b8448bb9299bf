// The XML document layer: building, parsing, look-ups and saving.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>

#include "foundation/tests/xml_test_util.h"
#include "foundation/xml/libxml2_binding.h"
#include "foundation/xml/xml_c14n.h"
#include "foundation/xml/xml_document.h"
#include "test_support/build_paths.h"

namespace orv {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

// No declaration and no self-closing tags, so saved text is compact and every empty element gets
// an end tag.
const TOpcoesGravacaoXml kOpcoesDoEscritor{ogSemDeclaracao, ogSemTagVazia};

// The exception's text, or "" when nothing was raised.
template <typename F>
std::string Erro(F&& f) {
  // Only EOrvXmlException is caught; any other exception escapes and fails the test.
  try {
    f();
  } catch (const EOrvXmlException& e) {
    return e.what();
  }
  return "";
}

// libxml2 ends the saved text with a line break, with or without options.
TEST(XmlDocumentTest, SemRaizGravaSoADeclaracao) {
  TOrvXmlDocument doc;
  EXPECT_EQ(doc.Raiz(), nullptr);
  // The default options' sum is pinned as one number, so any change to the defaults shows here.
  EXPECT_EQ(doc.SomaOpcoesDeGravacao(), 33);
  // With no root the save still writes the declaration; after LiberarRaiz, further below, it
  // writes nothing.
  EXPECT_EQ(doc.SalvarComoTexto(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
}

struct CasoRaiz {
  const char* nome;
  std::string raiz, ns, prefixo, esperado;
};
class RaizTest : public ::testing::TestWithParam<CasoRaiz> {};

TEST_P(RaizTest, CriaARaizComONamespace) {
  // An empty ns writes no xmlns, an ns without prefix becomes the default namespace, and a prefix
  // appears on both the name and the declaration.
  TOrvXmlDocument doc(GetParam().raiz, GetParam().ns, GetParam().prefixo);
  doc.OpcoesDeGravacao = kOpcoesDoEscritor;
  ASSERT_NE(doc.Raiz(), nullptr);
  EXPECT_EQ(doc.SalvarComoTexto(), GetParam().esperado);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, RaizTest,
    ::testing::Values(CasoRaiz{"SemNamespace", "envEvento", "", "", "<envEvento></envEvento>\n"},
                      CasoRaiz{"NamespacePadrao", "envEvento", "http://x", "",
                               "<envEvento xmlns=\"http://x\"></envEvento>\n"},
                      CasoRaiz{"ComPrefixo", "ds:Signature", "http://y", "ds",
                               "<ds:Signature xmlns:ds=\"http://y\"></ds:Signature>\n"}),
    [](const auto& i) { return std::string(i.param.nome); });

TEST(XmlDocumentTest, OpcoesPadraoIndentamComDeclaracao) {
  TOrvXmlDocument doc("a");
  doc.Raiz()->AdicionarFilho("b")->SetConteudo("1");
  doc.Raiz()->AdicionarFilho("c");
  // The defaults write the declaration, indent by two spaces and close an empty element as <c/>.
  EXPECT_EQ(doc.SalvarComoTexto(),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<a>\n  <b>1</b>\n  <c/>\n</a>\n");
  doc.OpcoesDeGravacao = kOpcoesDoEscritor;
  EXPECT_EQ(doc.SomaOpcoesDeGravacao(), 6);
  EXPECT_EQ(doc.SalvarComoTexto(), "<a><b>1</b><c></c></a>\n");
}

TEST(XmlDocumentTest, LeituraEBuscasPorNome) {
  TOrvXmlDocument doc;
  doc.CarregarTexto("<r><b>1</b><c/><b>2</b></r>");
  TOrvXmlNode* raiz = doc.Raiz();
  ASSERT_NE(raiz, nullptr);
  const auto bs = raiz->Filhos().TodosPorNome("b");
  ASSERT_EQ(bs.size(), 2u);
  EXPECT_EQ(bs[0]->Conteudo(), "1");
  EXPECT_EQ(bs[1]->Conteudo(), "2");
  // An element's Conteudo joins the text of its descendants, here 1 and 2.
  EXPECT_EQ(raiz->Conteudo(), "12");
  EXPECT_EQ(raiz->Filhos().PrimeiroPorNome("b"), bs[0]);
  // Lookup by name is case-sensitive.
  EXPECT_EQ(raiz->Filhos().PrimeiroPorNome("B"), nullptr);
  EXPECT_THAT(raiz->Filhos().TodosPorNome("x"), IsEmpty());
  // Count includes c, which matches neither b nor x.
  EXPECT_EQ(raiz->Filhos().Count(), 3);
}

TEST(XmlDocumentTest, FilhosIncluemTextoCDATAEComentarios) {
  TOrvXmlDocument doc;
  doc.CarregarTexto("<r>t<!--c--><![CDATA[<x>]]><e/></r>");
  const auto& filhos = doc.Raiz()->Filhos();
  ASSERT_EQ(filhos.Count(), 4);
  // Text and comment children carry the names libxml2 gives those nodes; CDATA is checked by node
  // type instead.
  EXPECT_EQ(filhos[0]->Nome(), "text");
  EXPECT_EQ(filhos[1]->Nome(), "comment");
  EXPECT_EQ(filhos[2]->NoXml()->type, XML_CDATA_SECTION_NODE);
  EXPECT_EQ(filhos[2]->Conteudo(), "<x>");
  EXPECT_EQ(filhos[3]->Nome(), "e");
}

TEST(XmlDocumentTest, NomeLocalIgnoraOPrefixo) {
  TOrvXmlDocument doc("r");
  doc.Raiz()->AdicionarFilho("ds:Signature", "http://www.w3.org/2000/09/xmldsig#", "ds");
  doc.Raiz()->AdicionarFilho("Signature");
  TOrvXmlNode* prefixado = doc.Raiz()->Filhos()[0];
  EXPECT_EQ(prefixado->Nome(), "ds:Signature");
  EXPECT_EQ(prefixado->NomeSemPrefixo(), "Signature");
  // PrimeiroPorNome matches the whole qualified name, so it skips ds:Signature and finds the
  // unprefixed sibling; the NomeLocal lookups ignore the prefix and see both.
  EXPECT_EQ(doc.Raiz()->Filhos().PrimeiroPorNome("Signature"), doc.Raiz()->Filhos()[1]);
  EXPECT_EQ(doc.Raiz()->Filhos().PrimeiroPorNomeLocal("Signature"), prefixado);
  EXPECT_EQ(doc.Raiz()->Filhos().TodosPorNomeLocal("Signature").size(), 2u);

  // A parsed prefixed element is held under its local name.
  TOrvXmlDocument lido;
  lido.CarregarTexto("<p:r xmlns:p=\"urn:p\"><p:a/></p:r>");
  // Unlike a built element, whose Nome keeps its ds: prefix.
  EXPECT_EQ(lido.Raiz()->Nome(), "r");
  EXPECT_NE(lido.Raiz()->Filhos().PrimeiroPorNomeLocal("a"), nullptr);
}

struct CasoMalformado {
  const char* nome;
  std::string xml, mensagem;
};
class MalformadoTest : public ::testing::TestWithParam<CasoMalformado> {};

TEST_P(MalformadoTest, LevantaAMensagemDaBiblioteca) {
  TOrvXmlDocument doc;
  // A valid tree is loaded first so the failed load below must leave it in place.
  doc.CarregarTexto("<ok>1</ok>");
  // Parser messages keep libxml2's trailing line break; the empty input gets the class's own
  // message, without one.
  EXPECT_EQ(Erro([&] { doc.CarregarTexto(GetParam().xml); }), GetParam().mensagem);
  // Nothing was replaced.
  ASSERT_NE(doc.Raiz(), nullptr);
  EXPECT_EQ(doc.Raiz()->Nome(), "ok");
}

INSTANTIATE_TEST_SUITE_P(
    Casos, MalformadoTest,
    ::testing::Values(
        CasoMalformado{"TagsTrocadas", "<a></b>",
                       "Opening and ending tag mismatch: a line 1 and b\n"},
        CasoMalformado{"Texto", "isto não é xml", "Start tag expected, '<' not found\n"},
        CasoMalformado{"SoDeclaracao", "<?xml version=\"1.0\"?>",
                       "Start tag expected, '<' not found\n"},
        CasoMalformado{"Vazio", "", "Documento XML vazio ou inválido."},
        CasoMalformado{"SemFechar", "<a>", "Premature end of data in tag a line 1\n"}),
    [](const auto& i) { return std::string(i.param.nome); });

TEST(XmlDocumentTest, CarregarDuasVezesTrocaAArvore) {
  TOrvXmlDocument doc;
  doc.CarregarTexto("<a><b x=\"1\"/></a>");
  // The second load replaces the first tree whole; nothing of a or b remains in the saved text.
  doc.CarregarTexto("<c><d/></c>");
  EXPECT_EQ(doc.Raiz()->Nome(), "c");
  EXPECT_EQ(doc.Raiz()->Filhos()[0]->Nome(), "d");
  doc.OpcoesDeGravacao = kOpcoesDoEscritor;
  EXPECT_EQ(doc.SalvarComoTexto(), "<c><d></d></c>\n");
}

TEST(XmlDocumentTest, NamespaceVazioOuRepetido) {
  TOrvXmlDocument doc("a");
  EXPECT_EQ(Erro([&] { doc.Raiz()->IncluirNamespace("  "); }),
            "Erro Namespace não pode ser vazio ou nulo");
  EXPECT_EQ(Erro([&] { doc.Raiz()->IncluirNamespace(""); }),
            "Erro Namespace não pode ser vazio ou nulo");
  doc.Raiz()->IncluirNamespace("urn:um", "p");
  // The prefix is trimmed, so " p " collides with p and the add is refused.
  EXPECT_EQ(Erro([&] { doc.Raiz()->IncluirNamespace("urn:dois", " p "); }),
            "Erro ao adicionar namespace");
  // URI and prefix are trimmed as well, so this declares urn:tres as the default namespace.
  doc.Raiz()->IncluirNamespace(" urn:tres ", " ");
  // Only the two accepted declarations exist; the refused calls added nothing.
  ASSERT_EQ(doc.Raiz()->Namespaces().Count(), 2);
  EXPECT_EQ(doc.Raiz()->Namespaces()[1]->URI(), "urn:tres");
  EXPECT_EQ(doc.Raiz()->Namespaces()[1]->Prefixo(), "");
  doc.OpcoesDeGravacao = kOpcoesDoEscritor;
  EXPECT_EQ(doc.SalvarComoTexto(), "<a xmlns:p=\"urn:um\" xmlns=\"urn:tres\"></a>\n");
}

TEST(XmlDocumentTest, ConteudoComCDATACriaUmFilhoCDATA) {
  TOrvXmlDocument doc("a");
  doc.OpcoesDeGravacao = kOpcoesDoEscritor;
  TOrvXmlNode* b = doc.Raiz()->AdicionarFilho("b");
  // Content wrapped in CDATA markers becomes one CDATA child holding the text between them, saved
  // back unescaped.
  b->SetConteudo("<![CDATA[x < y & z]]>");
  ASSERT_EQ(b->Filhos().Count(), 1);
  EXPECT_EQ(b->Filhos()[0]->NoXml()->type, XML_CDATA_SECTION_NODE);
  EXPECT_EQ(b->Filhos()[0]->Conteudo(), "x < y & z");
  EXPECT_EQ(doc.SalvarComoTexto(), "<a><b><![CDATA[x < y & z]]></b></a>\n");
}

TEST(XmlDocumentTest, ConteudoSimplesEhAcrescentadoEEscapado) {
  TOrvXmlDocument doc("a");
  doc.OpcoesDeGravacao = kOpcoesDoEscritor;
  doc.Raiz()->SetConteudo("Pão & <vinho>");
  // SetConteudo appends to the existing text instead of replacing it.
  doc.Raiz()->SetConteudo(" ç");
  EXPECT_EQ(doc.Raiz()->Conteudo(), "Pão & <vinho> ç");
  EXPECT_EQ(doc.SalvarComoTexto(), "<a>Pão &amp; &lt;vinho&gt; ç</a>\n");
  // Escaping happens only on output; XmlDoNo has no trailing line break, unlike SalvarComoTexto.
  EXPECT_EQ(doc.Raiz()->XmlDoNo(), "<a>Pão &amp; &lt;vinho&gt; ç</a>");
}

TEST(XmlDocumentTest, AtributoAtualizadoMantemOWrapper) {
  TOrvXmlDocument doc("a");
  doc.OpcoesDeGravacao = kOpcoesDoEscritor;
  TOrvXmlAttribute* v = doc.Raiz()->IncluirAtributo("versao", "1.00");
  // Setting an existing name updates the value and returns the same wrapper, so pointers held
  // earlier stay valid.
  EXPECT_EQ(doc.Raiz()->IncluirAtributo("versao", "4.00"), v);
  doc.Raiz()->IncluirAtributo("Id", "a\"b");
  ASSERT_EQ(doc.Raiz()->Atributos().Count(), 2);
  EXPECT_EQ(doc.Raiz()->Atributos().PorNome("versao")->Conteudo(), "4.00");
  EXPECT_EQ(doc.Raiz()->Atributos().PorNome("Id")->Nome(), "Id");
  // The quote in the value is saved as &quot;.
  EXPECT_EQ(doc.Raiz()->Atributos().PorNome("id"), nullptr);
  EXPECT_EQ(doc.SalvarComoTexto(), "<a versao=\"4.00\" Id=\"a&quot;b\"></a>\n");
}

TEST(XmlDocumentTest, AtributoComNamespaceNaoTemConteudoSemNamespace) {
  TOrvXmlDocument doc;
  doc.CarregarTexto("<a xmlns:p=\"urn:p\" p:x=\"1\" y=\"2\"/>");
  ASSERT_EQ(doc.Raiz()->Atributos().Count(), 2);
  // PorNome finds p:x by its local name, yet its Conteudo is empty, while the unqualified y reads
  // normally.
  EXPECT_EQ(doc.Raiz()->Atributos().PorNome("x")->Conteudo(), "");
  EXPECT_EQ(doc.Raiz()->Atributos().PorNome("y")->Conteudo(), "2");
}

TEST(XmlDocumentTest, NoSemDocumentoOuSemNoXml) {
  TOrvXmlDocument doc("a");
  // A wrapper without a document or without a libxml2 node throws, and so does setting a null
  // root.
  EXPECT_EQ(Erro([&] { TOrvXmlNode(nullptr, doc.Raiz()->NoXml()); }),
            "XmlDocument não pode ser nulo.");
  EXPECT_EQ(Erro([&] { TOrvXmlNode(&doc, nullptr); }), "XmlNode não pode ser nulo.");
  EXPECT_EQ(Erro([&] { doc.DefinirRaiz(nullptr); }), "XmlNode não pode ser nulo.");
}

// Ownership: run under AddressSanitizer (ORV_SANITIZE) these free cleanly.
TEST(XmlDocumentTest, NosSoltosAdotadosERaizTrocada) {
  TOrvXmlDocument doc("velha", "urn:v", "v");
  doc.OpcoesDeGravacao = kOpcoesDoEscritor;
  // CriarElemento returns an owning pointer; the element belongs to no tree until adopted.
  auto solto = doc.CriarElemento("nunca", "urn:n", "n");
  solto->IncluirAtributo("a", "1");
  solto->AdicionarFilho("filho")->SetConteudo("x");
  solto.reset();  // never attached: the caller frees it

  auto nova = doc.CriarElemento("nova", "urn:x");
  // AdotarNo takes ownership and returns a plain pointer that stays valid while the tree holds the
  // node.
  TOrvXmlNode* filho = nova->AdotarNo(doc.CriarElemento("filho"));
  ASSERT_NE(filho, nullptr);
  EXPECT_EQ(filho->Documento(), &doc);
  // Adopting nothing is not an error and returns nullptr.
  EXPECT_EQ(nova->AdotarNo(nullptr), nullptr);
  nova->AdotarNo(doc.CriarCDATA("<z>"));
  // Changes made through the returned pointer after adoption show in the saved tree.
  filho->IncluirAtributo("b", "2");
  // The document takes ownership of the new root; velha no longer appears in the saved text.
  TOrvXmlNode* raiz = doc.DefinirRaiz(std::move(nova));
  EXPECT_EQ(doc.Raiz(), raiz);
  EXPECT_EQ(doc.SalvarComoTexto(),
            "<nova xmlns=\"urn:x\"><filho b=\"2\"></filho><![CDATA[<z>]]></nova>\n");
  doc.LiberarRaiz();
  EXPECT_EQ(doc.Raiz(), nullptr);
  // With the root released, the save returns an empty string, not the declaration alone.
  EXPECT_EQ(doc.SalvarComoTexto(), "");
}

TEST(XmlDocumentTest, NoDeOutroDocumentoPassaAEste) {
  TOrvXmlDocument a("a"), b("b");
  a.OpcoesDeGravacao = kOpcoesDoEscritor;
  auto no = b.CriarElemento("x");
  TOrvXmlNode* y = no->AdicionarFilho("y");
  // Adopting a node created by b moves it into a: the descendant's wrapper and its libxml2 node
  // both point at a afterwards.
  a.Raiz()->AdotarNo(std::move(no));
  EXPECT_EQ(y->Documento(), &a);
  EXPECT_EQ(y->NoXml()->doc, a.DocumentoXml());
  EXPECT_EQ(a.SalvarComoTexto(), "<a><x><y></y></x></a>\n");
}

TEST(XmlDocumentTest, SoElementosRecebemFilhos) {
  TOrvXmlDocument doc;
  doc.CarregarTexto("<a>texto</a>");
  TOrvXmlNode* texto = doc.Raiz()->Filhos()[0];
  // A text node cannot take children; the call throws and the text stays as it was.
  EXPECT_EQ(Erro([&] { texto->AdotarNo(doc.CriarElemento("b")); }),
            "Somente um elemento pode receber nós filhos.");
  EXPECT_EQ(doc.Raiz()->Conteudo(), "texto");
}

TEST(XmlDocumentTest, EnumeradoresComecamAntesDoPrimeiro) {
  TOrvXmlDocument doc;
  doc.CarregarTexto("<r xmlns=\"urn:r\" a=\"1\" b=\"2\"><x/><y/></r>");
  std::string nomes;
  auto en = doc.Raiz()->Filhos().GetEnumerator();
  while (en.MoveNext()) nomes += en.Current()->Nome();
  for (auto* a : doc.Raiz()->Atributos()) nomes += a->Nome();
  auto ns = doc.Raiz()->Namespaces().GetEnumerator();
  while (ns.MoveNext()) nomes += ns.Current()->URI();
  // Children, then attributes, then the one declared namespace, each in document order.
  EXPECT_EQ(nomes, "xyaburn:r");
}

// A real signed document, with namespaces, attributes and entities, is
// wrapped whole and freed.
TEST(XmlDocumentTest, DocumentoFiscalAssinadoIdaEVolta) {
  const std::string xml = teste::LerArquivo(orv::teste::PastaTestdata() +
                                            "/samples/nfe/nfeProc_layout4.compact.xml");
  TOrvXmlDocument doc;
  doc.CarregarTexto(xml);
  EXPECT_EQ(doc.Raiz()->Nome(), "nfeProc");
  TOrvXmlNode* nfe = doc.Raiz()->Filhos().PrimeiroPorNome("NFe");
  ASSERT_NE(nfe, nullptr);
  TOrvXmlNode* assinatura = nfe->Filhos().PrimeiroPorNomeLocal("Signature");
  ASSERT_NE(assinatura, nullptr);
  // The first namespace of Signature is the xmldsig URI it declares.
  EXPECT_EQ(assinatura->Namespaces()[0]->URI(), "http://www.w3.org/2000/09/xmldsig#");
  EXPECT_THAT(assinatura->XmlDoNo(), HasSubstr("<DigestValue>"));
  doc.OpcoesDeGravacao = TOpcoesGravacaoXml{ogComoXml};
  // Saving as plain XML keeps the Signature subtree exactly as XmlDoNo writes it.
  EXPECT_THAT(doc.SalvarComoTexto(), HasSubstr(assinatura->XmlDoNo()));
}

// Entities of an internal DTD are expanded, in attribute values and in
// content, whether or not the signer's parser defaults are in force.
TEST(XmlDocumentTest, EntidadesDaDtdInternaSaoExpandidas) {
  // Runs without and with the signer's defaults; the optional sets them only in the second pass
  // and drops them when it ends.
  for (bool padroesDoAssinador : {false, true}) {
    SCOPED_TRACE(padroesDoAssinador);
    std::optional<teste::TPadroesDoAssinador> padroes;
    if (padroesDoAssinador) padroes.emplace();

    TOrvXmlDocument doc;
    doc.CarregarTexto("<!DOCTYPE r [<!ENTITY e \"E\">]><r><s a=\"1&e;\">t&e;</s></r>");
    TOrvXmlNode* s = doc.Raiz()->Filhos()[0];
    ASSERT_NE(s->Atributos().PorNome("a"), nullptr);
    EXPECT_EQ(s->Atributos().PorNome("a")->Conteudo(), "1E");
    EXPECT_EQ(s->Conteudo(), "tE");
    std::string canonico;
    // Canonicalization sees the expanded values, not the entity references.
    EXPECT_EQ(CanonicalizarNoXml(doc.DocumentoXml(), s->NoXml(), canonico), TFalhaC14N::Nenhuma);
    EXPECT_EQ(canonico, "<s a=\"1E\">tE</s>");

    // Markup in an entity becomes elements of the tree, once per use.
    doc.OpcoesDeGravacao = kOpcoesDoEscritor;
    doc.CarregarTexto("<!DOCTYPE a [<!ENTITY e \"<b>x</b>\">]><a>&e;&e;</a>");
    // The entity is expanded once per use into two b elements, with no entity reference nodes left
    // among the children.
    ASSERT_EQ(doc.Raiz()->Filhos().Count(), 2);
    EXPECT_EQ(doc.Raiz()->Filhos()[1]->Nome(), "b");
    EXPECT_EQ(doc.Raiz()->Filhos()[1]->Conteudo(), "x");
    EXPECT_EQ(doc.Raiz()->Conteudo(), "xx");
    EXPECT_THAT(doc.SalvarComoTexto(), HasSubstr("<a><b>x</b><b>x</b></a>"));
  }
}

// The parser's own default is left as it was.
TEST(XmlDocumentTest, CarregarNaoMudaOPadraoDeSubstituicao) {
  TOrvXmlDocument doc;
  doc.CarregarTexto("<!DOCTYPE r [<!ENTITY e \"E\">]><r>&e;</r>");
  // xmlSubstituteEntitiesDefault returns the previous setting; reading 0 shows the load expanded
  // &e; without leaving the global default changed, and passing 0 keeps it that way.
  EXPECT_EQ(orv::xmlSubstituteEntitiesDefault(0), 0);
}

}  // namespace
}  // namespace orv
