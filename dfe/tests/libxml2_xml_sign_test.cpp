// The libxml2 signature back-end: signing byte for byte as other signers do,
// checking signatures made here and elsewhere, the placement of the
// signature, and documents that ask for outside content.
#include "dfe/backends/libxml2_xml_sign.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "dfe/backends/libxml2_sign_tree.h"
#include "dfe/dfe_ssl.h"
#include "dfe/tests/fixtures/test_certificates.h"
#include "foundation/base/exceptions.h"
#include "foundation/dfe/signature_template.h"
#include "foundation/util/fast_replace.h"
#include "foundation/util/xml_html_text.h"
#include "foundation/xml/xml_external_content.h"
#include "test_support/build_paths.h"

namespace orv {
namespace {

namespace fs = std::filesystem;
using teste::CaminhoCertificadoTeste;
using teste::LerArquivoTeste;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;
using ::testing::StrEq;
using ::testing::ThrowsMessage;

const std::string kDados = orv::teste::PastaTestdata() + "/";
const std::string kNFe = "http://www.portalfiscal.inf.br/nfe";

// An element's text with the line breaks some signers put into Base64.
std::string Valor(const std::string& xml, const std::string& elemento) {
  return FastStringReplace(SeparaDados(xml, elemento), "\n", "", {rfReplaceAll});
}

int Contar(const std::string& texto, const std::string& parte) {
  int n = 0;
  for (size_t p = texto.find(parte); p != std::string::npos; p = texto.find(parte, p + 1)) ++n;
  return n;
}

// Each test signs with OpenSSL and the libxml2 signer, using the ecnpj test certificate. It also
// gets a folder named by process id, where VerificaComXmlsec1 writes its input, so test processes
// running at once do not share files.
class AssinaturaLibXml2Test : public ::testing::Test {
 protected:
  void SetUp() override {
    // Assinador casts ClasseAssinaturaXml by reference with dynamic_cast, which throws
    // std::bad_cast when the object is of another class, so the libxml2 signer has to be chosen
    // here before any test calls it.
    ssl.SetSSLCryptLib(cryOpenSSL);
    ssl.SetSSLXmlSignLib(xsLibXml2);
    UsarCertificado(CaminhoCertificadoTeste("ecnpj") + ".pfx", teste::kSenhaCertificadosTeste);
    pasta = fs::temp_directory_path() / ("orv-xmlsig-" + std::to_string(::getpid()));
    fs::create_directories(pasta);
  }
  // remove_all also deletes the assinado.xml left by the last VerificaComXmlsec1 call.
  void TearDown() override { fs::remove_all(pasta); }

  void UsarCertificado(const std::string& pfx, const std::string& senha) {
    ssl.SetArquivoPFX(pfx);
    ssl.SetSenha(senha);
  }
  // Every signing and checking call goes through this cast, so the tests reach the libxml2 class's
  // own Assinar and ValidarAssinatura, not only the TDFeSSL front.
  TDFeSSLXmlSignLibXml2& Assinador() {
    return dynamic_cast<TDFeSSLXmlSignLibXml2&>(ssl.ClasseAssinaturaXml());
  }
  std::string Assinar(const std::string& xml, const std::string& container,
                      const std::string& assinado) {
    // Only the document, the container name and the name of the element to sign are given; the
    // remaining arguments stay empty in every test here.
    return Assinador().Assinar(xml, container, assinado, "", "", "", "", "");
  }
  bool Verificar(const std::string& xml, const std::string& assinado, std::string& mensagem) {
    // The message is an out-parameter; VerificacaoTest shows that it is overwritten on every call,
    // and cleared when the check passes.
    return Assinador().ValidarAssinatura(xml, mensagem, assinado, "", "", "", "");
  }
  // xmlsec1's verdict, the key taken from the document's certificate.
  bool VerificaComXmlsec1(const std::string& xml) {
    const fs::path arquivo = pasta / "assinado.xml";
    std::ofstream(arquivo, std::ios::binary) << xml;
    // --insecure skips checking the certificate chain, so test certificates are accepted. Each
    // --id-attr tells xmlsec1 that Id is an ID attribute of that element, so a Reference
    // URI="#..." resolves. The NFe elements are given with their namespace; infA and infB have
    // none, as used in CadaAssinaturaComSeuSignedInfo.
    const std::string comando = "xmlsec1 --verify --insecure --id-attr:Id " + kNFe +
                                ":infNFe --id-attr:Id " + kNFe + ":infEvento --id-attr:Id " + kNFe +
                                ":infInut --id-attr:Id infA --id-attr:Id infB '" +
                                arquivo.string() + "' >/dev/null 2>&1";
    // std::system returns 0 only when the shell reports that xmlsec1 exited 0. A missing xmlsec1
    // gives non-zero, which makes every positive expectation fail rather than pass unnoticed.
    return std::system(comando.c_str()) == 0;
  }

  TDFeSSL ssl;
  fs::path pasta;
};

// ---- byte for byte

struct CasoDeterministico {
  const char* nome;
  const char* entrada;
  const char* esperado;
  const char* pfx;
  const char* senha;
  const char* container;
  const char* assinado;
};
// Uses the signing fixture, so SetUp's libraries apply, and takes each CasoDeterministico as a
// parameter.
class DeterministicoTest : public AssinaturaLibXml2Test,
                           public ::testing::WithParamInterface<CasoDeterministico> {};

TEST_P(DeterministicoTest, ReproduzOsValoresDaAssinatura) {
  const auto& c = GetParam();
  // Replaces the ecnpj certificate from SetUp with the peer's certificate and password, so the
  // result can match the expected file that signer produced.
  UsarCertificado(kDados + "certs/peer-test/" + c.pfx, c.senha);
  // This local pasta hides the fixture's temporary folder only inside this test;
  // VerificaComXmlsec1 still writes to the member folder.
  const std::string pasta = kDados + "dsig/deterministic/";
  const std::string assinado = Assinar(LerArquivoTeste(pasta + c.entrada), c.container, c.assinado);
  const std::string esperado = LerArquivoTeste(pasta + c.esperado);
  // Matching DigestValue, SignatureValue and X509Certificate with the other signer's output shows
  // the same canonical bytes, digest and key were used.
  for (const char* elemento : {"DigestValue", "SignatureValue", "X509Certificate"}) {
    EXPECT_EQ(Valor(assinado, elemento), Valor(esperado, elemento)) << elemento;
    // Guards against a false pass where SeparaDados finds the element in neither document and both
    // sides come back empty.
    EXPECT_THAT(Valor(assinado, elemento), Not(StrEq("")));
  }
  std::string mensagem;
  EXPECT_TRUE(Verificar(assinado, c.assinado, mensagem)) << mensagem;
  // The same output is also accepted by an independent verifier.
  EXPECT_TRUE(VerificaComXmlsec1(assinado));
}

INSTANTIATE_TEST_SUITE_P(
    Documentos, DeterministicoTest,
    ::testing::Values(
        CasoDeterministico{"NFe200", "nfe_v2.00_unsigned.xml",
                           "nfe_v2.00_signed_by_peer_certificado_teste.xml",
                           "certificado_teste_senha_associacao.pfx", "associacao", "NFe", "infNFe"},
        CasoDeterministico{"CartaDeCorrecao", "envEvento_110110.template.xml",
                           "envEvento_110110.expected_signed.xml",
                           "novo_test_certificate_senha_nfephp.pfx", "nfephp", "evento",
                           "infEvento"},
        CasoDeterministico{
            "Cancelamento", "envEvento_110111.template.xml", "envEvento_110111.expected_signed.xml",
            "novo_test_certificate_senha_nfephp.pfx", "nfephp", "evento", "infEvento"},
        CasoDeterministico{"CancelamentoPorSubstituicao", "envEvento_110112.template.xml",
                           "envEvento_110112.expected_signed.xml",
                           "novo_test_certificate_senha_nfephp.pfx", "nfephp", "evento",
                           "infEvento"},
        CasoDeterministico{
            "Inutilizacao", "inutNFe_4.00.template.xml", "inutNFe_4.00.expected_signed.xml",
            "novo_test_certificate_senha_nfephp.pfx", "nfephp", "inutNFe", "infInut"}),
    [](const auto& i) { return std::string(i.param.nome); });

// ---- checking signatures made elsewhere

struct CasoVerificacao {
  const char* nome;
  const char* documento;
  // Name of the signed element whose Id the Reference points to: infNFe, infEvento or infInut.
  const char* assinado;
  bool valida;
  // Exact expected text; an empty string is possible even when valida is false.
  const char* mensagem;
};
class VerificacaoTest : public AssinaturaLibXml2Test,
                        public ::testing::WithParamInterface<CasoVerificacao> {};

TEST_P(VerificacaoTest, ConfereDigestEValorDaAssinatura) {
  const auto& c = GetParam();
  // The preset text must not survive the call: a passing check leaves "", which proves the message
  // is written on every outcome.
  std::string mensagem = "anterior";
  EXPECT_EQ(Verificar(LerArquivoTeste(kDados + "samples/" + c.documento), c.assinado, mensagem),
            c.valida);
  EXPECT_EQ(mensagem, c.mensagem);
  // Checking a signature must not load the configured PFX; the key comes from the document itself.
  EXPECT_FALSE(ssl.CertificadoLido());
}

// Shared by the sample cases whose content changed and by AssinaEConfereComCadaDigest.
const char* const kDigestNFe = "DigestValue não confere. Conteúdo de \"infNFe\" foi alterado";

// ValorAlterado expects false with an empty message: a digest that matches but a signature value
// that does not gives no text. SignedInfoPlantadoNaoPassaPorAssinado relies on the same behaviour.
INSTANTIATE_TEST_SUITE_P(
    Amostras, VerificacaoTest,
    ::testing::Values(
        CasoVerificacao{"NFCeComQRCode", "nfce/nfce_com_qrcode.compact.xml", "infNFe", true, ""},
        CasoVerificacao{"NFCeSemQRCode", "nfce/nfce_sem_qrcode.compact.xml", "infNFe", true, ""},
        CasoVerificacao{"NFe4", "nfe/nfe_layout4.compact.xml", "infNFe", true, ""},
        CasoVerificacao{"NFeProc4", "nfe/nfeProc_layout4.compact.xml", "infNFe", true, ""},
        CasoVerificacao{"NFeCancelada", "nfe/nfeProc_cancelada_55.compact.xml", "infNFe", true, ""},
        CasoVerificacao{"NFCe310Homologacao", "nfce/nfeProc_nfce_v3.10_hom.compact.xml", "infNFe",
                        true, ""},
        CasoVerificacao{"NFCe310Producao", "nfce/nfeProc_nfce_v3.10_prod.compact.xml", "infNFe",
                        true, ""},
        CasoVerificacao{"NFe310", "negative/nfe_v3.10_signed_OK.compact.xml", "infNFe", true, ""},
        CasoVerificacao{"CartaDeCorrecao", "events/envEvento_110110_cce.compact.xml", "infEvento",
                        true, ""},
        CasoVerificacao{"EventoComRetorno", "events/procEventoNFe_110110_real.xml", "infEvento",
                        true, ""},
        CasoVerificacao{"Inutilizacao", "inutilizacao/inutNFe_4.00.compact.xml", "infInut", true,
                        ""},
        CasoVerificacao{"DigestAlterado", "negative/nfe_v3.10_digest_mismatch.compact.xml",
                        "infNFe", false, kDigestNFe},
        CasoVerificacao{"EditadaDepois", "nfce/nfce_exemplo_envia_lote_modelo_65.xml", "infNFe",
                        false, kDigestNFe},
        CasoVerificacao{"ValorAlterado", "negative/nfe_v3.10_signaturevalue_mismatch.compact.xml",
                        "infNFe", false, ""},
        CasoVerificacao{"SemAssinatura", "nfce/nfce_unsigned_modelo_65.xml", "infNFe", false,
                        "Erro: Falha ao localizar o nó de Assinatura"}),
    [](const auto& i) { return std::string(i.param.nome); });

// ---- signing here

// Signed with each digest, checked by ours and by xmlsec1; changed content
// then fails with the element's name.
TEST_F(AssinaturaLibXml2Test, AssinaEConfereComCadaDigest) {
  const std::string nfce = LerArquivoTeste(kDados + "samples/nfce/nfce_unsigned_modelo_65.xml");
  // SCOPED_TRACE prints the digest's numeric value, so a failure shows which of the three runs
  // failed.
  for (TSSLDgst digest : {dgstSHA1, dgstSHA256, dgstSHA512}) {
    SCOPED_TRACE(static_cast<int>(digest));
    ssl.SSLDgst = digest;
    // The digest is taken from ssl.SSLDgst, which is set just above.
    const std::string assinado = Assinar(nfce, "NFe", "infNFe");
    std::string mensagem;
    EXPECT_TRUE(Verificar(assinado, "infNFe", mensagem)) << mensagem;
    EXPECT_TRUE(VerificaComXmlsec1(assinado));
    EXPECT_FALSE(ssl.CertificadoLido());

    const std::string alterado = FastStringReplace(assinado, "<cNF>", "<cNF>9", {});
    // Makes sure the sample has a <cNF> to change, so the expected failure below comes from
    // changed content and not from an unchanged copy.
    ASSERT_NE(alterado, assinado);
    EXPECT_FALSE(Verificar(alterado, "infNFe", mensagem));
    EXPECT_EQ(mensagem, kDigestNFe);
    EXPECT_FALSE(VerificaComXmlsec1(alterado));
  }
}

// The declaration (as libxml2 writes it) comes back only when the input
// declared UTF-8; never a line break, even from an indented input, whose
// signature still holds.
TEST_F(AssinaturaLibXml2Test, DeclaracaoEQuebrasDeLinha) {
  // The body mixes \n, \r\n and indentation inside and around infNFe, so the output must drop
  // every line break and still give a signature that verifies.
  const std::string corpo = "<NFe xmlns=\"" + kNFe +
                            "\">\n  <infNFe Id=\"NFe1\" versao=\"4.00\">\r\n    <a>x</a>\n"
                            "  </infNFe>\n</NFe>\n";
  struct Caso {
    std::string declaracao;
    std::string esperado;
  };
  // Only a declaration with encoding UTF-8 is written back, in double quotes and with the
  // encoding's case kept as given. No declaration, one with only a version, or ISO-8859-1 all make
  // the output start directly at the root.
  for (const Caso& c : {Caso{"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n",
                             "<?xml version=\"1.0\" encoding=\"UTF-8\"?><NFe "},
                        Caso{"<?xml version='1.0' encoding='utf-8'?>",
                             "<?xml version=\"1.0\" encoding=\"utf-8\"?><NFe "},
                        Caso{"", "<NFe "}, Caso{"<?xml version=\"1.0\"?>\n", "<NFe "},
                        Caso{"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>", "<NFe "}}) {
    SCOPED_TRACE(c.declaracao);
    const std::string assinado = Assinar(c.declaracao + corpo, "NFe", "infNFe");
    EXPECT_THAT(assinado, StartsWith(c.esperado));
    // Not a single CR or LF anywhere in the output, inside or outside the signed element.
    EXPECT_EQ(assinado.find_first_of("\r\n"), std::string::npos);
    std::string mensagem;
    EXPECT_TRUE(Verificar(assinado, "infNFe", mensagem)) << mensagem;
    EXPECT_TRUE(VerificaComXmlsec1(assinado));
  }
}

// Where the signature goes, and which one is replaced.
TEST_F(AssinaturaLibXml2Test, LugarDaAssinatura) {
  // The namespace attribute the signer writes on its own Signature element; used to tell our
  // signature from the foreign one below.
  const std::string ns = std::string(" xmlns=\"") + CDSIGNamespace + "\"";
  const std::string nfe = "<NFe xmlns=\"" + kNFe + "\"><infNFe Id=\"NFe1\"><a>x</a></infNFe></NFe>";

  // Signing twice leaves one signature, the last child of the container.
  const std::string duasVezes = Assinar(Assinar(nfe, "NFe", "infNFe"), "NFe", "infNFe");
  // Contar finds "<Signature " once, so the second signing replaced the first signature instead of
  // adding a second one.
  EXPECT_EQ(Contar(duasVezes, "<Signature "), 1);
  EXPECT_THAT(duasVezes, HasSubstr("</Signature></NFe>"));

  // Empty container: the root takes it.
  const std::string lote = "<lote><NFe><infNFe Id=\"NFe1\"><a>x</a></infNFe></NFe></lote>";
  // With no container name, the signature is appended as the last child of the root.
  EXPECT_THAT(Assinar(lote, "", "infNFe"), HasSubstr("</Signature></lote>"));

  // A Signature outside the XML-DSig namespace is never taken for one.
  const std::string semNamespace =
      "<NFe><infNFe Id=\"NFe1\"><a>x</a></infNFe><Signature>outra</Signature></NFe>";
  const std::string assinado = Assinar(semNamespace, "NFe", "infNFe");
  // The foreign Signature is kept where it was, and the new one in the XML-DSig namespace comes
  // right after it.
  EXPECT_THAT(assinado, HasSubstr("<Signature>outra</Signature><Signature" + ns));
  std::string mensagem;
  EXPECT_TRUE(Verificar(assinado, "infNFe", mensagem)) << mensagem;
  // Checking the original, which has only the foreign Signature, fails at the lookup with the same
  // text as a document with no signature at all.
  EXPECT_FALSE(Verificar(semNamespace, "infNFe", mensagem));
  EXPECT_EQ(mensagem, "Erro: Falha ao localizar o nó de Assinatura");
}

// Without an id after the container's start tag the reference is empty and
// the digest covers the whole document without its signature.
TEST_F(AssinaturaLibXml2Test, SemIdAssinaODocumentoInteiro) {
  // The empty third argument is the case where the container's start tag has no Id after it.
  const std::string assinado =
      Assinar("<consulta xmlns=\"" + kNFe + "\"><a>x</a><b/></consulta>", "consulta", "");
  EXPECT_THAT(assinado, HasSubstr("<Reference URI=\"\">"));
  std::string mensagem;
  EXPECT_TRUE(Verificar(assinado, "", mensagem)) << mensagem;
  EXPECT_TRUE(VerificaComXmlsec1(assinado));
  // The change is in <a>, outside any Id-bearing element, and it still breaks the check, which
  // shows the empty reference covers the whole document.
  EXPECT_FALSE(Verificar(FastStringReplace(assinado, "<a>x", "<a>y", {}), "", mensagem));
}

TEST_F(AssinaturaLibXml2Test, FalhasAoAssinar) {
  const std::string nfe = "<NFe><infNFe Id=\"NFe1\"><a>x</a></infNFe></NFe>";
  // An absent container gives a different error from an absent element to sign.
  EXPECT_THAT([&] { Assinar(nfe, "lote", "infNFe"); },
              ThrowsMessage<EOrvDFeException>(StrEq("Nenhum elemento encontrado")));
  EXPECT_THAT(
      [&] { Assinar(nfe, "NFe", "infEvento"); },
      ThrowsMessage<EOrvDFeException>(StrEq("Erro: Falha ao localizar o nó de Assinatura")));
  EXPECT_THAT([&] { Assinar("<NFe><infNFe Id=\"NFe1\">", "NFe", "infNFe"); },
              ThrowsMessage<EOrvDFeException>(
                  StartsWith("Erro: Falha ao interpretar o XML \"xmlParseDoc\" --> ")));
  // An Id in single quotes fails: the URI is read from a double-quoted value, and the error text
  // names the missing opening quote.
  EXPECT_THAT([&] { Assinar("<NFe><infNFe Id='NFe1'/></NFe>", "NFe", "infNFe"); },
              ThrowsMessage<EOrvDFeException>(StrEq("Não encontrei inicio do URI: aspas inicial")));
}

// With the signer's library defaults in force, a document still never makes
// the program read a file: it is refused, signed or checked.
TEST_F(AssinaturaLibXml2Test, EntidadeExternaNuncaELida) {
  const fs::path segredo = pasta / "segredo.txt";
  std::ofstream(segredo) << "SEGREDO";
  const std::string xml = "<!DOCTYPE NFe [<!ENTITY e SYSTEM \"" + segredo.string() +
                          "\">]><NFe><infNFe Id=\"NFe1\"><a>&e;</a></infNFe></NFe>";
  // Signing throws with CMsgConteudoExterno instead of reading the file's "SEGREDO" into the
  // signed content.
  EXPECT_THAT([&] { Assinar(xml, "NFe", "infNFe"); },
              ThrowsMessage<EOrvDFeException>(StrEq(CMsgConteudoExterno)));
  std::string mensagem;
  // Checking is refused the same way, with the same message.
  EXPECT_FALSE(Verificar(xml, "infNFe", mensagem));
  EXPECT_EQ(mensagem, CMsgConteudoExterno);

  // Internal entities are signed expanded.
  const std::string interna =
      "<!DOCTYPE NFe [<!ENTITY e \"E\">]><NFe><infNFe Id=\"NFe1\"><a>&e;</a></infNFe></NFe>";
  // The declared internal entity is replaced by its text, and the signature covers the expanded
  // text.
  const std::string assinado = Assinar(interna, "NFe", "infNFe");
  EXPECT_THAT(assinado, HasSubstr("<a>E</a>"));
  EXPECT_TRUE(Verificar(assinado, "infNFe", mensagem)) << mensagem;
}

// Two signed parts (as a note and its protocol): each is checked with the
// SignedInfo of its own signature.
TEST_F(AssinaturaLibXml2Test, CadaAssinaturaComSeuSignedInfo) {
  std::string xml =
      "<r><A><infA Id=\"a1\"><x>1</x></infA></A><B><infB Id=\"b1\"><y>2</y></infB></B></r>";
  // Signing infB next must not disturb infA's signature, though the document then holds two.
  xml = Assinar(xml, "A", "infA");
  xml = Assinar(xml, "B", "infB");
  std::string mensagem;
  // If the check took the first Signature in the document for both, one of these two calls would
  // fail.
  EXPECT_TRUE(Verificar(xml, "infA", mensagem)) << mensagem;
  EXPECT_TRUE(Verificar(xml, "infB", mensagem)) << mensagem;
  EXPECT_TRUE(VerificaComXmlsec1(xml));
}

// A forged note: its content changed, the genuine SignedInfo planted inside
// it, and the signature's digest recomputed for the changed content, the
// genuine signature value kept. The digest holds; the signature value must
// be checked against the signature's own SignedInfo, not the first one.
TEST_F(AssinaturaLibXml2Test, SignedInfoPlantadoNaoPassaPorAssinado) {
  const std::string original =
      Assinar("<NFe xmlns=\"" + kNFe + "\"><infNFe Id=\"NFe1\"><a>10,00</a></infNFe></NFe>", "NFe",
              "infNFe");
  std::string mensagem;
  ASSERT_TRUE(Verificar(original, "infNFe", mensagem)) << mensagem;

  // The third argument keeps the tags, since the replace needs "<SignedInfo>". The added xmlns
  // puts the planted copy in the XML-DSig namespace even though it sits outside any Signature
  // element.
  const std::string plantado =
      FastStringReplace(SeparaDados(original, "SignedInfo", true), "<SignedInfo>",
                        std::string("<SignedInfo xmlns=\"") + CDSIGNamespace + "\">", {});
  // The amount is changed and the copied SignedInfo is put inside infNFe, so it comes before the
  // real Signature in document order.
  std::string forjado = FastStringReplace(original, "<a>10,00</a>", "<a>99,00</a>" + plantado, {});
  std::string erro;
  // The forged text is parsed with the library's own parser, so the digest below uses the same
  // canonical form the verifier will compute.
  libxml2sign::TDocumentoXml doc = libxml2sign::InterpretarXml(forjado, erro);
  ASSERT_NE(doc, nullptr) << erro;
  // The digest is computed with SHA-1 in Base64, as for the original signature, so the new
  // DigestValue matches the changed infNFe.
  const std::string digest =
      ssl.CalcHash(libxml2sign::CanonicoDoElemento(doc.get(), "infNFe"), dgstSHA1, fhBase64);
  // The signature's own DigestValue is the last one in the text.
  const std::string antigo = SeparaDados(original, "DigestValue");
  // The planted copy's DigestValue comes first in the text, so rfind is needed to reach the real
  // Signature's value.
  forjado.replace(forjado.rfind(antigo), antigo.size(), digest);

  EXPECT_FALSE(Verificar(forjado, "infNFe", mensagem));
  // The empty message shows the failure came from the signature value, not the digest, which now
  // matches.
  EXPECT_EQ(mensagem, "");
  EXPECT_FALSE(VerificaComXmlsec1(forjado));
}

TEST_F(AssinaturaLibXml2Test, CertificadoAusenteNaAssinatura) {
  const std::string assinado =
      Assinar("<NFe><infNFe Id=\"NFe1\"><a>x</a></infNFe></NFe>", "NFe", "infNFe");
  const std::string semCertificado =
      FastStringReplace(assinado, SeparaDados(assinado, "X509Certificate"), "", {});
  std::string mensagem;
  // Never checked against the certificate configured for signing.
  EXPECT_FALSE(Verificar(semCertificado, "infNFe", mensagem));
  EXPECT_EQ(mensagem, "Erro: Certificado X509 da assinatura ausente ou inválido");
  // Shows the configured PFX was not loaded as a fallback key.
  EXPECT_FALSE(ssl.CertificadoLido());
}

TEST_F(AssinaturaLibXml2Test, ValidarPeloAssinador) {
  std::string mensagem;
  const std::string xsd = kDados + "schemas/PL_009_V4/nfe_v4.00.xsd";
  // Goes through TDFeSSL.ValidarXmlComSchema instead of the libxml2 binding called directly.
  EXPECT_TRUE(ssl.ValidarXmlComSchema(
      LerArquivoTeste(kDados + "samples/nfe/nfe_layout4.compact.xml"), xsd, mensagem))
      << mensagem;
  EXPECT_FALSE(ssl.ValidarXmlComSchema(
      LerArquivoTeste(kDados + "samples/nfce/nfce_unsigned_modelo_65.xml"), xsd, mensagem));
  // An unsigned NFC-e is rejected, and the library's error text follows the " --> " prefix.
  EXPECT_THAT(mensagem, StartsWith(" --> "));
}

}  // namespace
}  // namespace orv
