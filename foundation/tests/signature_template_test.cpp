// The signature template, the searches around it, hashCSRT and Base64.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "foundation/base/exceptions.h"
#include "foundation/dfe/base64.h"
#include "foundation/dfe/hash_csrt.h"
#include "foundation/dfe/signature_template.h"

namespace orv {
namespace {

using ::testing::StrEq;
using ::testing::ThrowsMessage;

// With a non-empty URI and the certificate flag set, the template carries Reference URI="#" plus
// the id, the SHA-1 method names and an empty X509Certificate slot, while DigestValue and
// SignatureValue stay empty so the signer can fill them in later.
TEST(MontarModeloAssinaturaXmlTest, SHA1ComCertificado) {
  EXPECT_EQ(
      MontarModeloAssinaturaXml("NFe35240612345678000195650010000000011123456780", true, "", "",
                                dgstSHA1),
      "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo>"
      "<CanonicalizationMethod Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\" />"
      "<SignatureMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#rsa-sha1\" />"
      "<Reference URI=\"#NFe35240612345678000195650010000000011123456780\"><Transforms>"
      "<Transform Algorithm=\"http://www.w3.org/2000/09/xmldsig#enveloped-signature\" />"
      "<Transform Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\" />"
      "</Transforms><DigestMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#sha1\" />"
      "<DigestValue></DigestValue></Reference></SignedInfo><SignatureValue></SignatureValue>"
      "<KeyInfo><X509Data><X509Certificate></X509Certificate></X509Data></KeyInfo></Signature>");
}

// An empty URI yields Reference URI="" and a false certificate flag leaves KeyInfo empty. The two
// attribute strings are pasted verbatim, leading space included, into the Signature start tag and
// the SignatureValue start tag.
TEST(MontarModeloAssinaturaXmlTest, SHA256SemCertificadoComAtributos) {
  const std::string m = MontarModeloAssinaturaXml("", false, " Id=\"ass\"", " Id=\"val\"", dgstSHA256);
  EXPECT_THAT(m, ::testing::StartsWith(
                     "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\" Id=\"ass\"><SignedInfo>"));
  EXPECT_THAT(m, ::testing::HasSubstr(
                     "<SignatureMethod Algorithm=\"http://www.w3.org/2001/04/xmldsig-more#rsa-sha256\" />"));
  EXPECT_THAT(m, ::testing::HasSubstr(
                     "<DigestMethod Algorithm=\"http://www.w3.org/2001/04/xmlenc#sha256\" />"));
  EXPECT_THAT(m, ::testing::HasSubstr("<Reference URI=\"\">"));
  EXPECT_THAT(m, ::testing::EndsWith(
                     "<SignatureValue Id=\"val\"></SignatureValue><KeyInfo></KeyInfo></Signature>"));
}

// Each digest selects a pair of algorithm URIs: MD5 and SHA both fall back to the SHA-1 pair, so
// only SHA-256 and SHA-512 change the names written into SignatureMethod and DigestMethod.
TEST(MontarModeloAssinaturaXmlTest, AlgoritmosPorDigest) {
  struct Caso {
    TSSLDgst digest;
    const char* metodo;
    const char* resumo;
  };
  const Caso casos[] = {
      {dgstMD5, "http://www.w3.org/2000/09/xmldsig#rsa-sha1", "http://www.w3.org/2000/09/xmldsig#sha1"},
      {dgstSHA, "http://www.w3.org/2000/09/xmldsig#rsa-sha1", "http://www.w3.org/2000/09/xmldsig#sha1"},
      {dgstSHA512, "http://www.w3.org/2001/04/xmldsig-more#rsa-sha512",
       "http://www.w3.org/2001/04/xmlenc#sha512"},
  };
  for (const Caso& c : casos) {
    // A fixed URI and the certificate flag keep every other part of the template constant, so only
    // the two algorithm attributes vary between cases.
    const std::string m = MontarModeloAssinaturaXml("x", true, "", "", c.digest);
    EXPECT_THAT(m, ::testing::HasSubstr(std::string("<SignatureMethod Algorithm=\"") + c.metodo));
    EXPECT_THAT(m, ::testing::HasSubstr(std::string("<DigestMethod Algorithm=\"") + c.resumo));
  }
}

// The search finds the named element's opening tag, then the named attribute (Id by default)
// inside that tag. An empty element name matches the first Id in the document, and a missing
// element gives an empty string rather than an exception.
TEST(LocalizarURIReferenciaTest, EncontraOId) {
  const std::string xml =
      "<NFe><infNFe versao=\"4.00\" Id=\"NFe123\"><ide/></infNFe><outro Id=\"X\"/></NFe>";
  EXPECT_EQ(LocalizarURIReferencia(xml, "infNFe"), "NFe123");
  EXPECT_EQ(LocalizarURIReferencia(xml, "outro"), "X");
  EXPECT_EQ(LocalizarURIReferencia(xml, ""), "NFe123");
  EXPECT_EQ(LocalizarURIReferencia(xml, "infNFe", "versao"), "4.00");
  EXPECT_EQ(LocalizarURIReferencia(xml, "infEvento"), "");
  // The tag exists but carries no Id, so the result is empty, not an error.
  EXPECT_EQ(LocalizarURIReferencia("<infNFe versao=\"4.00\">", "infNFe"), "");
}

// Once the attribute name is found, its value must open with a double quote right after the equals
// sign and close with another double quote; each failure has its own message.
TEST(LocalizarURIReferenciaTest, AspasFaltando) {
  // A single-quoted Id is refused even when a double quote follows later.
  EXPECT_THAT([] { LocalizarURIReferencia("<infNFe Id='NFe1' versao=\"4.00\">", "infNFe"); },
              ThrowsMessage<EOrvDFeException>(StrEq("Não encontrei inicio do URI: aspas inicial")));
  // Text that ends right after "Id=" is reported as a missing opening quote.
  EXPECT_THAT([] { LocalizarURIReferencia("<infNFe Id=", "infNFe"); },
              ThrowsMessage<EOrvDFeException>(StrEq("Não encontrei inicio do URI: aspas inicial")));
  // An opening quote with no closing quote before the end gives the "aspas final" message instead.
  EXPECT_THAT([] { LocalizarURIReferencia("<infNFe Id=\"NFe1", "infNFe"); },
              ThrowsMessage<EOrvDFeException>(StrEq("Não encontrei inicio do URI: aspas final")));
}

// Matching ignores case and needs a "<Signature" tag start, so the bare word in text content does
// not count, and a tag such as SignatureValue also matches.
TEST(XmlContemAssinaturaTest, QualquerCaixa) {
  EXPECT_TRUE(XmlContemAssinatura("<a><Signature xmlns=\"x\"></Signature></a>"));
  EXPECT_TRUE(XmlContemAssinatura("<SIGNATURE>"));
  EXPECT_TRUE(XmlContemAssinatura("<SignatureValue>"));
  EXPECT_FALSE(XmlContemAssinatura("<a>Signature</a>"));
  EXPECT_FALSE(XmlContemAssinatura(""));
}

// When the element already declares xmlns, its opening tag is kept as is and the namespace
// argument is ignored; an XML declaration at the start of the input is put back in front of the
// isolated element.
TEST(IsolarElementoComNamespaceTest, MantemODeclaradoOuEmbrulha) {
  const std::string declaracao = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
  const std::string comNs =
      declaracao + "<env><evento xmlns=\"urn:e\" versao=\"1.00\"><a>1</a></evento></env>";
  EXPECT_EQ(IsolarElementoComNamespace(comNs, "evento", "urn:outro"),
            declaracao + "<evento xmlns=\"urn:e\" versao=\"1.00\"><a>1</a></evento>");

  const std::string semNs = "<env><evento versao=\"1.00\"><a>1</a></evento></env>";
  // Without an xmlns, the opening tag is rebuilt with only the given namespace, so the versao
  // attribute is dropped.
  EXPECT_EQ(IsolarElementoComNamespace(semNs, "evento", "urn:e"),
            "<evento xmlns=\"urn:e\"><a>1</a></evento>");
  // An absent element gives an empty string, and the declaration alone is not returned either.
  EXPECT_EQ(IsolarElementoComNamespace(semNs, "infEvento", "urn:e"), "");
  EXPECT_EQ(IsolarElementoComNamespace(declaracao + "<a/>", "evento", "urn:e"), "");
}

TEST(HashCSRTBase64Test, ConfereComOpenSSL) {
  // printf '%s' "$CSRT$CHAVE" | openssl dgst -sha1 -binary | base64
  EXPECT_EQ(HashCSRTBase64("G8063VRTNDMO886SFNK5LDUDEI24XJ22YIPO",
                           "41180678393592000146558900000006041028190697"),
            "aWv6LeEM4X6u4+qBI2OYZ8grigw=");
  EXPECT_EQ(HashCSRTBase64("CSRTÁ", "35240612345678000195650010000000011123456780"),
            "azcaE7o9ccjycz/JZmuJzX/yX1c=");
  // A SHA-1 digest is 20 bytes, which Base64 writes as 7 groups of 4 characters, 28 in all, with
  // one "=" of padding.
  EXPECT_EQ(HashCSRTBase64("a", "1").size(), 28u);
}

// One round-trip case: nome becomes the test name, bytes is the raw input and texto its Base64
// form.
struct CasoBase64 {
  const char* nome;
  std::string bytes, texto;
};
// Lengths 0 to 3 cover each padding case: 1 byte gives "==", 2 bytes give "=", 3 bytes need none.
// The last case uses an explicit length of 4 so the embedded zero byte stays in the string.
const CasoBase64 kCasosBase64[] = {
    {"Vazio", "", ""},
    {"UmByte", "f", "Zg=="},
    {"DoisBytes", "fo", "Zm8="},
    {"TresBytes", "foo", "Zm9v"},
    {"Rfc4648", "foobar", "Zm9vYmFy"},
    {"BytesAltos", std::string("\xFF\xFE\x00\x01", 4), "//4AAQ=="},
};
class Base64Test : public ::testing::TestWithParam<CasoBase64> {};
// Each case is checked in both directions, so the encoder and decoder must be exact inverses on
// these inputs.
TEST_P(Base64Test, CodificaEDecodifica) {
  EXPECT_EQ(CodificarBase64(GetParam().bytes), GetParam().texto);
  EXPECT_EQ(DecodificarBase64(GetParam().texto), GetParam().bytes);
}
// The name generator uses nome directly, so each nome must be unique and a valid test identifier.
INSTANTIATE_TEST_SUITE_P(Casos, Base64Test, ::testing::ValuesIn(kCasosBase64),
                         [](const auto& i) { return std::string(i.param.nome); });

// The decoder skips CR, LF and spaces and accepts missing padding: "Zm8" is three characters and
// still decodes to two bytes.
TEST(DecodificarBase64Test, ToleraQuebrasESemPreenchimento) {
  EXPECT_EQ(DecodificarBase64("Zm9v\r\nYmFy\n"), "foobar");
  EXPECT_EQ(DecodificarBase64("Zm8"), "fo");
  EXPECT_EQ(DecodificarBase64(" Zg "), "f");
}

TEST(DecodificarBase64Test, RecusaTextoInvalido) {
  // Rejected inputs: a character outside the alphabet, data after padding, a single leftover
  // character ("Z", "Zm9vY"), a group with only one "=" where two are needed ("Zg="), too much
  // padding ("Z==="), and a stray symbol.
  for (const char* texto : {"Zm9v!", "Zg==Zg==", "Z", "Zm9vY", "Zg=", "Z===", "Zm9*"}) {
    // SCOPED_TRACE names the input that failed, since every case shares one expectation.
    SCOPED_TRACE(texto);
    EXPECT_THAT([&] { DecodificarBase64(texto); },
                ThrowsMessage<EOrvDFeException>(StrEq("Conteúdo Base64 inválido")));
  }
}

}  // namespace
}  // namespace orv
