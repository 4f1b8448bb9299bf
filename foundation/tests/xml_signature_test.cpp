// TSignature: the Signature element written with the generator, compared
// with the element of signed documents from other issuers.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "foundation/tests/xml_test_util.h"
#include "foundation/xml/xml_reader.h"
#include "foundation/xml/xml_signature.h"
#include "test_support/build_paths.h"

namespace orv {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Fixture folders; the template used by the empty-values test is read from kDsig, and the signed
// samples from kAmostras.
const std::string kDsig = orv::teste::PastaTestdata() + "/dsig/deterministic/";
const std::string kAmostras = orv::teste::PastaTestdata() + "/samples/";

// Cuts from the first "<Signature" through the end of the first "</Signature>"; 12 is the length
// of the closing tag. For "ab<Signature>c</Signature>d", inicio is 2 and fim is 14, so 14 + 12 - 2
// = 24 characters give "<Signature>c</Signature>".
std::string ElementoAssinatura(const std::string& xml) {
  const size_t inicio = xml.find("<Signature");
  const size_t fim = xml.find("</Signature>");
  return xml.substr(inicio, fim + 12 - inicio);
}

// With only URI set, the built block must match the signer's template byte for byte, report
// success and record no alert.
TEST(TSignatureTest, ValoresVaziosIgualAoModeloDoAssinador) {
  // The template a signer fills in, as recorded for the voiding request.
  const std::string modelo =
      ElementoAssinatura(teste::LerArquivo(kDsig + "inutNFe_4.00.template.xml"));
  TSignature s;
  s.URI = "#ID35229362305700012855001000000001000000010";
  EXPECT_TRUE(s.MontarXMLAssinatura());
  EXPECT_EQ(s.Gerador.ArquivoFormatoXML, modelo);
  // An empty DigestValue is still written as an opening and closing pair, not as a self-closing
  // tag.
  EXPECT_THAT(s.Gerador.ArquivoFormatoXML, HasSubstr("<DigestValue></DigestValue>"));
  EXPECT_EQ(s.Gerador.ListaDeAlertas.Count(), 0);
}

// One block rebuilt many times (a note re-signed) stays the same block: the
// generator's group path must not carry over from the last build.
TEST(TSignatureTest, MontarDeNovoDaOMesmoBloco) {
  TSignature s;
  s.URI = "#NFe1";
  s.DigestValue = "ZGlnZXN0";
  ASSERT_TRUE(s.MontarXMLAssinatura());
  const std::string primeiro = s.Gerador.ArquivoFormatoXML;
  const std::string caminho = s.Gerador.TagNivel;
  // Three more builds on the same object must each succeed and leave both the text and the group
  // path as they were after the first build.
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(s.MontarXMLAssinatura());
  EXPECT_EQ(s.Gerador.ArquivoFormatoXML, primeiro);
  EXPECT_EQ(s.Gerador.TagNivel, caminho);
}

// Reads the four values of a signed note, writes them back and compares
// with the note's own element; its certificate is over 999 characters.
class TSignatureAmostraTest : public ::testing::TestWithParam<const char*> {};
// The four values are read back out of each sample's own Signature element, so a rebuilt block
// equal to the original shows the generator writes every fixed part exactly as the other issuers
// do.
TEST_P(TSignatureAmostraTest, LidaEEscritaIgualAOriginal) {
  const std::string original = ElementoAssinatura(teste::LerArquivo(kAmostras + GetParam()));
  TLeitor leitor;
  leitor.Arquivo = original;
  // The ASSERT stops the case when no Signature group is found, so the reads below never run on an
  // empty result.
  ASSERT_FALSE(leitor.ExtrairGrupo(1, "Signature").empty());
  TSignature s;
  s.URI = leitor.LerAtributo("URI", "Reference");
  // LerCampoTipado returns a variant; std::get throws if the field does not come back as a string,
  // which fails the case.
  s.DigestValue = std::get<std::string>(leitor.LerCampoTipado(fcTexto, "DigestValue"));
  s.SignatureValue = std::get<std::string>(leitor.LerCampoTipado(fcTexto, "SignatureValue"));
  s.X509Certificate = std::get<std::string>(leitor.LerCampoTipado(fcTexto, "X509Certificate"));
  // The long certificate is what makes the build below report a length alert.
  ASSERT_GT(s.X509Certificate.size(), 999u);

  // The build returns false yet still writes the full element: the oversized certificate yields
  // exactly one alert, and the text is kept intact.
  EXPECT_FALSE(s.MontarXMLAssinatura());
  EXPECT_EQ(s.Gerador.ArquivoFormatoXML, original);
  ASSERT_EQ(s.Gerador.ListaDeAlertas.Count(), 1);
  EXPECT_THAT(s.Gerador.ListaDeAlertas[0],
              HasSubstr(" ID:XS21/X509Certificate(X509 Certificate) - Tamanho maior que o máximo "
                        "permitido [" + s.X509Certificate + "]."));
}
// Gtest names these cases by their index, 0 to 3, since no name generator is given.
INSTANTIATE_TEST_SUITE_P(Amostras, TSignatureAmostraTest,
                         ::testing::Values("nfce/nfce_com_qrcode.compact.xml",
                                           "nfe/nfeProc_cancelada_55.compact.xml",
                                           "inutilizacao/inutNFe_4.00.compact.xml",
                                           "events/envEvento_110110_cce.compact.xml"));

// With indentation on and a size of 1, each nesting level adds one space, and every line, the last
// included, ends in CRLF.
TEST(TSignatureTest, IdentadoNosNiveisDoBloco) {
  TSignature s;
  s.URI = "#NFe1";
  s.DigestValue = "d";
  s.SignatureValue = "s";
  s.X509Certificate = "c";
  s.Gerador.Opcoes.IdentarXML = true;
  s.Gerador.Opcoes.TamanhoIdentacao = 1;
  EXPECT_TRUE(s.MontarXMLAssinatura());
  EXPECT_EQ(s.Gerador.ArquivoFormatoXML,
            "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\">\r\n"
            " <SignedInfo>\r\n"
            "  <CanonicalizationMethod Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/>\r\n"
            "  <SignatureMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#rsa-sha1\"/>\r\n"
            "  <Reference URI=\"#NFe1\">\r\n"
            "   <Transforms>\r\n"
            "    <Transform Algorithm=\"http://www.w3.org/2000/09/xmldsig#enveloped-signature\"/>\r\n"
            "    <Transform Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/>\r\n"
            "   </Transforms>\r\n"
            "   <DigestMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#sha1\"/>\r\n"
            "    <DigestValue>d</DigestValue>\r\n"
            "  </Reference>\r\n"
            " </SignedInfo>\r\n"
            " <SignatureValue>s</SignatureValue>\r\n"
            " <KeyInfo>\r\n"
            "  <X509Data>\r\n"
            "   <X509Certificate>c</X509Certificate>\r\n"
            "  </X509Data>\r\n"
            " </KeyInfo>\r\n"
            "</Signature>\r\n");
}

// The prefix goes on every opening and closing tag, while the namespace attribute keeps its plain
// xmlns name.
TEST(TSignatureTest, PrefixoEmCadaElemento) {
  TSignature s;
  s.Gerador.Prefixo = "ds:";
  s.MontarXMLAssinatura();
  const std::string& xml = s.Gerador.ArquivoFormatoXML;
  EXPECT_THAT(xml, ::testing::StartsWith("<ds:Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\">"
                                         "<ds:SignedInfo><ds:CanonicalizationMethod "));
  EXPECT_THAT(xml, HasSubstr("<ds:DigestValue></ds:DigestValue></ds:Reference></ds:SignedInfo>"));
  EXPECT_THAT(xml, ::testing::EndsWith("</ds:X509Data></ds:KeyInfo></ds:Signature>"));
}

// Building twice with no values set must give the same text, so a second build replaces the output
// rather than appending to it.
TEST(TSignatureTest, SegundaMontagemSubstituiOTexto) {
  TSignature s;
  s.MontarXMLAssinatura();
  const std::string primeira = s.Gerador.ArquivoFormatoXML;
  s.MontarXMLAssinatura();
  EXPECT_EQ(s.Gerador.ArquivoFormatoXML, primeira);
}

// Assign must move the four values only; the destination's generator output stays as it was.
TEST(TSignatureTest, AssignCopiaOsValoresENaoOGerador) {
  TSignature origem;
  origem.URI = "#a";
  origem.DigestValue = "b";
  origem.SignatureValue = "c";
  origem.X509Certificate = "d";
  origem.MontarXMLAssinatura();
  TSignature destino;
  destino.Gerador.ArquivoFormatoXML = "<meu/>";
  destino.Assign(origem);
  EXPECT_EQ(destino.URI, "#a");
  EXPECT_EQ(destino.DigestValue, "b");
  EXPECT_EQ(destino.SignatureValue, "c");
  EXPECT_EQ(destino.X509Certificate, "d");
  EXPECT_EQ(destino.Gerador.ArquivoFormatoXML, "<meu/>");
}

}  // namespace
}  // namespace orv
