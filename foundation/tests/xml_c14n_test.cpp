// Canonical XML 1.0 on the W3C examples and on signed fiscal documents.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <libxml/parserInternals.h>
#include <openssl/evp.h>

#include <functional>
#include <optional>

#include "foundation/tests/xml_test_util.h"
#include "foundation/dfe/signature_template.h"
#include "foundation/util/fast_replace.h"
#include "foundation/xml/libxml2_binding.h"
#include "foundation/xml/xml_c14n.h"
#include "foundation/xml/xml_document.h"
#include "foundation/xml/xml_node_values.h"
#include "foundation/xml/xml_signature.h"
#include "test_support/build_paths.h"

namespace orv {
namespace {

// W3C inputs sit in with-comments and without-comments, expected outputs in the matching results-
// folders, and fiscal subsets in nfe-subset.
const std::string kC14N = orv::teste::PastaTestdata() + "/c14n/";

// As the signer parses: under the process-wide parser defaults.
xmlDocPtr Interpretar(const std::string& xml) {
  return orv::xmlParseDoc(reinterpret_cast<const xmlChar*>(xml.c_str()));
}

// A failed call is recorded as a non-fatal failure and the output is still returned, so the
// caller's comparison reports the difference too.
std::string Canonico(xmlDocPtr doc, bool comentarios) {
  std::string saida;
  EXPECT_EQ(CanonicalizarDocumentoXml(doc, saida, comentarios), TFalhaC14N::Nenhuma);
  return saida;
}

// One W3C example by number, and whether comments are kept, which picks both the folders and the
// flag passed to the canonicalizer.
struct CasoW3C {
  int exemplo;
  bool comentarios;
};
class W3CTest : public ::testing::TestWithParam<CasoW3C> {};

// Parsed as the signer parses: entities substituted, attribute defaults on.
TEST_P(W3CTest, IgualByteAByte) {
  ASSERT_TRUE(InicializarLibXml2());
  // Held until the end of the test so the parse below runs under the signer's parser settings.
  teste::TPadroesDoAssinador padroes;
  const std::string pasta = GetParam().comentarios ? "with-comments" : "without-comments";
  const std::string nome = "example-" + std::to_string(GetParam().exemplo);
  xmlDocPtr doc = Interpretar(teste::LerArquivo(kC14N + pasta + "/" + nome + ".xml"));
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(Canonico(doc, GetParam().comentarios),
            teste::LerArquivo(kC14N + "results-" + pasta + "/" + nome));
  orv::xmlFreeDoc(doc);
}

// Example 5 is not listed here because it pulls in an external entity; its own test below serves
// that file through a loader.
INSTANTIATE_TEST_SUITE_P(
    Exemplos, W3CTest,
    ::testing::Values(CasoW3C{1, false}, CasoW3C{2, false}, CasoW3C{3, false},
                      CasoW3C{4, false}, CasoW3C{6, false}, CasoW3C{1, true}, CasoW3C{2, true},
                      CasoW3C{3, true}, CasoW3C{4, true}, CasoW3C{6, true}),
    [](const auto& i) {
      // Names such as Exemplo3ComComentarios, unique for each example and comment mode.
      return "Exemplo" + std::to_string(i.param.exemplo) +
             (i.param.comentarios ? "ComComentarios" : "SemComentarios");
    });

// Example 5 reads world.txt: a loader of this test serves it from the test
// data, in place of the refusing one, for this document only.
xmlParserInputPtr ServirWorldTxt(const char* url, const char*, xmlParserCtxtPtr ctxt) {
  // Any other URL gets nullptr, so the parser receives no input for it.
  if (url == nullptr || std::string(url) != "world.txt") return nullptr;
  // RTLD_NOLOAD returns a handle only when the library is already loaded and never loads it;
  // nullptr here means the binding has not loaded it.
  void* libxml2 = dlopen(kNomeBibliotecaLibXml2, RTLD_NOW | RTLD_NOLOAD);
  if (libxml2 == nullptr) return nullptr;
  // Resolved by name from that loaded library, so the input is built by the same libxml2 that runs
  // the parse.
  auto novaEntrada = reinterpret_cast<decltype(&::xmlNewInputFromFile)>(
      dlsym(libxml2, "xmlNewInputFromFile"));
  const std::string arquivo = kC14N + "without-comments/world.txt";
  xmlParserInputPtr entrada = novaEntrada ? novaEntrada(ctxt, arquivo.c_str()) : nullptr;
  // Drops only the reference dlopen took; the library stays loaded because it was loaded before.
  dlclose(libxml2);
  return entrada;
}

TEST(C14NTest, Exemplo5ComEntidadeExternaServidaPeloTeste) {
  ASSERT_TRUE(InicializarLibXml2());
  teste::TPadroesDoAssinador padroes;
  const std::string xml = teste::LerArquivo(kC14N + "without-comments/example-5.xml");

  // With the program's own loader world.txt is never read.
  xmlDocPtr recusado = Interpretar(xml);
  ASSERT_NE(recusado, nullptr);
  EXPECT_EQ(Canonico(recusado, false).find("world"), std::string::npos);
  orv::xmlFreeDoc(recusado);

  // The entity loader is process-wide, so it is swapped for this one parse and restored before any
  // assertion can end the test; otherwise later tests would parse with it.
  const xmlExternalEntityLoader doPrograma = orv::xmlGetExternalEntityLoader();
  orv::xmlSetExternalEntityLoader(ServirWorldTxt);
  xmlDocPtr doc = Interpretar(xml);
  orv::xmlSetExternalEntityLoader(doPrograma);
  ASSERT_NE(doc, nullptr);
  // The same parsed document is canonicalized twice, without and with comments, against both
  // published results for example 5.
  EXPECT_EQ(Canonico(doc, false),
            teste::LerArquivo(kC14N + "results-without-comments/example-5"));
  EXPECT_EQ(Canonico(doc, true), teste::LerArquivo(kC14N + "results-with-comments/example-5"));
  orv::xmlFreeDoc(doc);
}

TEST(C14NTest, SemBibliotecaFalha) {
  // Prefilled so the test also shows that a failed call clears the output.
  std::string saida = "x";
  LiberarLibXml2();  // the next test loads it again
  // Points the binding at a library that cannot be found, so both calls below must fail.
  DefinirBibliotecaLibXml2("", "libxml2-que-nao-existe.so.9");
  // The whole-document path reports Canonizacao.
  EXPECT_EQ(CanonicalizarDocumentoXml(nullptr, saida), TFalhaC14N::Canonizacao);
  EXPECT_EQ(saida, "");
  xmlNode elemento{};
  // The node path reports its own failure, Copia, here for a zero-initialized node.
  EXPECT_EQ(CanonicalizarNoXml(nullptr, &elemento, saida), TFalhaC14N::Copia);
  DefinirBibliotecaLibXml2("");
}

// ---- signed parts of fiscal documents

std::string Sha1Base64(const std::string& dados) {
  // EVP_MAX_MD_SIZE fits any digest; SHA-1 fills 20 bytes of it and tamanho receives that length.
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int tamanho = 0;
  EVP_Digest(dados.data(), dados.size(), digest, &tamanho, EVP_sha1(), nullptr);
  // Twenty digest bytes encode to 28 Base64 characters plus the NUL that EVP_EncodeBlock writes,
  // well within 64.
  unsigned char base64[64] = {};
  EVP_EncodeBlock(base64, digest, static_cast<int>(tamanho));
  return reinterpret_cast<const char*>(base64);
}

// The first element, in document order, that `atende` accepts.
TOrvXmlNode* ProcurarElemento(TOrvXmlNode* no, const std::function<bool(TOrvXmlNode*)>& atende) {
  // Depth-first in document order: a node is tested before its children, and atende only ever sees
  // elements, so text and comment nodes are walked but never matched.
  if (no->NoXml()->type == XML_ELEMENT_NODE && atende(no)) return no;
  for (auto* filho : no->Filhos())
    if (TOrvXmlNode* achado = ProcurarElemento(filho, atende)) return achado;
  return nullptr;
}

// The first element of that local name.
TOrvXmlNode* Procurar(TOrvXmlNode* no, const std::string& nome) {
  return ProcurarElemento(no, [&](TOrvXmlNode* e) { return e->NomeSemPrefixo() == nome; });
}

// documento is a path under the test data, elemento the local name of the signed element, canonico
// the expected file in nfe-subset and digest the expected SHA-1 of that form in Base64.
struct CasoAssinado {
  const char* nome;
  const char* documento;
  const char* elemento;
  const char* canonico;
  const char* digest;
};
// nfce_3itens_xmlsec1.infNFe.c14n is left out: its source document is not in
// the test data.
class AssinadoTest : public ::testing::TestWithParam<CasoAssinado> {};

TEST_P(AssinadoTest, FormaCanonicaDoElementoAssinado) {
  ASSERT_TRUE(InicializarLibXml2());
  teste::TPadroesDoAssinador padroes;
  TOrvXmlDocument doc;
  doc.CarregarTexto(teste::LerArquivo(orv::teste::PastaTestdata() + "/" +
                                      GetParam().documento));
  // Found by local name, so a prefix on the element does not matter.
  TOrvXmlNode* assinado = Procurar(doc.Raiz(), GetParam().elemento);
  // The first DigestValue in the document, compared below with the hash computed here.
  TOrvXmlNode* digestValue = Procurar(doc.Raiz(), "DigestValue");
  ASSERT_NE(assinado, nullptr);
  ASSERT_NE(digestValue, nullptr);

  std::string canonico;
  ASSERT_EQ(CanonicalizarNoXml(doc.DocumentoXml(), assinado->NoXml(), canonico),
            TFalhaC14N::Nenhuma);
  EXPECT_EQ(canonico, teste::LerArquivo(kC14N + "nfe-subset/" + GetParam().canonico));
  // The canonical bytes must hash both to the digest pinned in the case and to the one stored in
  // the document, which ties the canonical form to the signature the document carries.
  EXPECT_EQ(Sha1Base64(canonico), GetParam().digest);
  EXPECT_EQ(Sha1Base64(canonico), digestValue->Conteudo());
}

INSTANTIATE_TEST_SUITE_P(
    Documentos, AssinadoTest,
    ::testing::Values(
        CasoAssinado{"NFCeComQRCode", "samples/nfce/nfce_com_qrcode.compact.xml", "infNFe",
                     "nfce_com_qrcode.infNFe.c14n", "m9ZrQTKMxv7A1Blnf/nmNGVX+N8="},
        CasoAssinado{"NFeComProtocolo", "samples/nfe/nfeProc_layout4.compact.xml", "infNFe",
                     "nfe_layout4_com_prot.infNFe.c14n", "Hwr3X8T6PR7EUzdSHZYeHpn14e4="},
        CasoAssinado{"EventoCancelamento", "samples/events/envEvento_110111_cancelamento.xml",
                     "infEvento", "evento_cancelamento_110111.infEvento.c14n",
                     "8505jqAtQHMa3p3MeE9817tVRGs="},
        CasoAssinado{"Inutilizacao", "samples/inutilizacao/inutNFe_4.00.compact.xml", "infInut",
                     "inutNFe.infInut.c14n", "aDoDrwNJalOdH93K2A/F8CMqlE8="},
        CasoAssinado{"NFeV2", "dsig/deterministic/nfe_v2.00_signed_by_peer_certificado_teste.xml",
                     "infNFe", "nfe_v2_signed_testcert.infNFe.c14n",
                     "i8Cwf3gx3uZV8nOQQdjnMC764tk="},
        CasoAssinado{"NFeCancelada", "samples/nfe/nfeProc_cancelada_55.compact.xml", "infNFe",
                     "nfe_cancelada_55.infNFe.c14n", "+wGokaHJPdvsc1Bwsq8tcJ4zRMI="}),
    [](const auto& i) { return std::string(i.param.nome); });

TEST(C14NTest, RaizOuNuloCanonizamODocumentoInteiro) {
  TOrvXmlDocument doc;
  doc.CarregarTexto("<?xml version=\"1.0\"?>\n<a  b='1'><c/><!--x--></a>");
  std::string inteiro, daRaiz;
  // A null node means the whole document; the call on the root element must then give the same
  // bytes.
  ASSERT_EQ(CanonicalizarNoXml(doc.DocumentoXml(), nullptr, inteiro), TFalhaC14N::Nenhuma);
  ASSERT_EQ(CanonicalizarNoXml(doc.DocumentoXml(), doc.Raiz()->NoXml(), daRaiz),
            TFalhaC14N::Nenhuma);
  // The declaration and the comment are gone, single quotes and extra spaces in the tag are
  // normalized, and <c/> becomes a start and end tag.
  EXPECT_EQ(inteiro, "<a b=\"1\"><c></c></a>");
  EXPECT_EQ(daRaiz, inteiro);
}

TEST(C14NTest, CopiaLevaOsNamespacesDaRaiz) {
  TOrvXmlDocument doc;
  doc.CarregarTexto(
      "<r xmlns=\"urn:r\" xmlns:x=\"urn:x\" xmlns:y=\"urn:y\"><m xmlns=\"urn:m\"><e x:a=\"1\"/>"
      "</m></r>");
  // e, the grandchild of r through m.
  TOrvXmlNode* e = doc.Raiz()->Filhos()[0]->Filhos()[0];
  std::string saida;
  ASSERT_EQ(CanonicalizarNoXml(doc.DocumentoXml(), e->NoXml(), saida), TFalhaC14N::Nenhuma);
  // e takes the default urn:m from m, which overrides urn:r on the root, plus both prefixes from
  // the root; xmlns:y is written even though nothing in e uses it.
  EXPECT_EQ(saida, "<e xmlns=\"urn:m\" xmlns:x=\"urn:x\" xmlns:y=\"urn:y\" x:a=\"1\"></e>");
}

// ---- one element of a document: its subtree as a node set

// The element whose attribute Id has that value.
TOrvXmlNode* ProcurarPorId(TOrvXmlNode* no, const std::string& id) {
  return ProcurarElemento(no, [&](TOrvXmlNode* e) {
    // Matches an attribute spelled exactly Id; PorNome is case-sensitive.
    const TOrvXmlAttribute* atributo = e->Atributos().PorNome("Id");
    return atributo != nullptr && atributo->Conteudo() == id;
  });
}

std::string FormaCanonica(TOrvXmlDocument& doc, TOrvXmlNode* no) {
  std::string saida;
  // Non-fatal like Canonico: a failure is recorded and the output is still compared.
  EXPECT_EQ(CanonicalizarNoXml(doc.DocumentoXml(), no->NoXml(), saida), TFalhaC14N::Nenhuma);
  return saida;
}

// `documento` holds an empty element <s/>; `comId` is its form once it
// carries Id="s1".
struct CasoElemento {
  const char* nome;
  const char* documento;
  const char* esperado;
  const char* comId;
};
class ElementoTest : public ::testing::TestWithParam<CasoElemento> {};

// Namespaces declared on any ancestor, an undeclared default namespace and
// inherited xml: attributes, by name and through a signature's Reference.
TEST_P(ElementoTest, FormaCanonicaDoSubconjunto) {
  TOrvXmlDocument doc;
  doc.CarregarTexto(GetParam().documento);
  TOrvXmlNode* s = Procurar(doc.Raiz(), "s");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(FormaCanonica(doc, s), GetParam().esperado);

  // Replaces <s/> with the same element carrying Id="s1", followed by a sibling Signature whose
  // Reference points at #s1, so the element is then reached the way a verifier reaches it, through
  // the URI.
  const std::string assinado = FastStringReplace(
      GetParam().documento, "<s/>",
      std::string("<s Id=\"s1\"/><Signature xmlns=\"") + CDSIGNamespace +
          "\"><SignedInfo><Reference URI=\"#s1\"/></SignedInfo></Signature>",
      {});
  // One pass without and one with the signer's parser defaults; the optional is emplaced only in
  // the second pass and destroyed when that pass ends.
  for (bool padroesDoAssinador : {false, true}) {
    std::optional<teste::TPadroesDoAssinador> padroes;
    if (padroesDoAssinador) padroes.emplace();
    TOrvXmlDocument comAssinatura;
    comAssinatura.CarregarTexto(assinado);
    TSignature assinatura;
    LerDadosAssinatura(Procurar(comAssinatura.Raiz(), "Signature"), assinatura);
    ASSERT_EQ(assinatura.URI, "#s1");
    // substr(1) drops the leading #, leaving s1.
    TOrvXmlNode* referido = ProcurarPorId(comAssinatura.Raiz(), assinatura.URI.substr(1));
    ASSERT_NE(referido, nullptr);
    // Id sorts before the xml: attributes because unqualified attributes come first in canonical
    // order, while namespace declarations still precede every attribute.
    EXPECT_EQ(FormaCanonica(comAssinatura, referido), GetParam().comId);
  }
}

// In PrefixoRedeclaradoNoMeio the nearer binding of a to urn:2 beats urn:1 on the root; in
// PadraoDesfeitoNoMeio xmlns="" on m cancels urn:A, so s carries no xmlns; in
// AtributosXmlDeDoisNiveis xml:lang comes from m as en while xml:space is still inherited from r.
INSTANTIATE_TEST_SUITE_P(
    Casos, ElementoTest,
    ::testing::Values(
        CasoElemento{"PrefixoRedeclaradoNoMeio",
                     "<a:r xmlns:a=\"urn:1\"><m xmlns:a=\"urn:2\" xmlns:b=\"urn:3\"><s/></m></a:r>",
                     "<s xmlns:a=\"urn:2\" xmlns:b=\"urn:3\"></s>",
                     "<s xmlns:a=\"urn:2\" xmlns:b=\"urn:3\" Id=\"s1\"></s>"},
        CasoElemento{"PadraoDesfeitoNoMeio", "<r xmlns=\"urn:A\"><m xmlns=\"\"><s/></m></r>",
                     "<s></s>", "<s Id=\"s1\"></s>"},
        CasoElemento{"NamespacesDeDoisAncestrais",
                     "<r xmlns:x=\"urn:x\"><x:m xmlns:y=\"urn:y\"><s/></x:m></r>",
                     "<s xmlns:x=\"urn:x\" xmlns:y=\"urn:y\"></s>",
                     "<s xmlns:x=\"urn:x\" xmlns:y=\"urn:y\" Id=\"s1\"></s>"},
        CasoElemento{"XmlLangHerdado", "<r xml:lang=\"pt\"><s/></r>", "<s xml:lang=\"pt\"></s>",
                     "<s Id=\"s1\" xml:lang=\"pt\"></s>"},
        CasoElemento{"AtributosXmlDeDoisNiveis",
                     "<r xml:lang=\"pt\" xml:space=\"preserve\"><m xml:lang=\"en\"><s/></m></r>",
                     "<s xml:lang=\"en\" xml:space=\"preserve\"></s>",
                     "<s Id=\"s1\" xml:lang=\"en\" xml:space=\"preserve\"></s>"}),
    [](const auto& i) { return std::string(i.param.nome); });

// Below the element, a declaration is written where it changes the scope.
TEST(C14NTest, DescendentesSoRedeclaramOQueMuda) {
  TOrvXmlDocument doc;
  doc.CarregarTexto(
      "<r xmlns=\"urn:A\" xml:lang=\"pt\"><s xmlns:p=\"urn:p\"><t xmlns=\"\"><p:u "
      "xml:lang=\"en\"/></t><v xmlns:p=\"urn:p\"/></s></r>");
  // s takes the default urn:A and xml:lang from r beside its own p; t writes xmlns="" because it
  // changes the default, u writes xml:lang="en" because it differs from pt, and v drops xmlns:p
  // because urn:p is already in scope from s.
  EXPECT_EQ(FormaCanonica(doc, Procurar(doc.Raiz(), "s")),
            "<s xmlns=\"urn:A\" xmlns:p=\"urn:p\" xml:lang=\"pt\"><t xmlns=\"\">"
            "<p:u xml:lang=\"en\"></p:u></t><v></v></s>");
}

}  // namespace
}  // namespace orv
