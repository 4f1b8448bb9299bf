// The node writer's typed fields, CNPJ/CPF and signature nodes, checked
// against the text generator that shares their rules.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "foundation/tests/xml_test_util.h"
#include "foundation/util/date_time.h"
#include "foundation/xml/xml_c14n.h"
#include "foundation/xml/xml_generator.h"
#include "foundation/xml/xml_node_values.h"
#include "foundation/xml/xml_signature.h"
#include "foundation/xml/xml_writer.h"
#include "test_support/build_paths.h"

namespace orv {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A concrete writer with the default options whose MontarXml builds nothing and reports success,
// so each test calls the node builders directly and reads ListaDeAlertas afterwards.
class TEscritor : public TOrvXmlWriter {
 public:
  std::unique_ptr<TOrvXmlWriterOptions> InstanciarOpcoes() override {
    return std::make_unique<TOrvXmlWriterOptions>();
  }
  bool MontarXml() override { return true; }
};

// The node as text, or "(nenhum)".
std::string Xml(const std::unique_ptr<TOrvXmlNode>& no) {
  // A null result becomes "(nenhum)" so that an expected value can tell "no node was created"
  // apart from an empty element such as "<tag/>".
  return no == nullptr ? "(nenhum)" : no->XmlDoNo();
}

// One row of the typed-field table: the format, the minimum and maximum length, the occurrence
// count, the value, an optional attribute text, and then the expected XML and the expected alerts
// in order.
struct CasoCampo {
  const char* nome;
  TOrvFormatoCampo tipo;
  // The rows show how ocorrencias behaves: 0 with an empty value gives no node, 1 with an empty
  // value still gives an empty element plus an alert, and -1 gives no node even when a value is
  // present.
  int32_t min, max, ocorrencias;
  TValorCampo valor;
  std::string atributo;
  std::string xml;
  std::vector<std::string> alertas;
};
class CriarNoTipadoTest : public ::testing::TestWithParam<CasoCampo> {};

TEST_P(CriarNoTipadoTest, NoEAlertas) {
  const CasoCampo& c = GetParam();
  TEscritor escritor;
  // The ID " #1 " and tag " tag " are padded on purpose: the expected node is "<tag>" and the
  // expected alerts read "#1/tag", so both are trimmed. "Campo" is the description in the alert,
  // true turns on text filtering (see SemFiltroOTextoFicaComoVeio), and c.atributo goes last.
  auto no = escritor.CriarNoTipado(c.tipo, " #1 ", " tag ", c.min, c.max, c.ocorrencias, c.valor,
                                   "Campo", true, c.atributo);
  EXPECT_EQ(Xml(no), c.xml);
  // The alerts are compared as a whole ordered list, so any extra or missing alert fails the row.
  EXPECT_EQ(escritor.ListaDeAlertas.Strings, c.alertas);
}

// The default alert format, "TAG: ID:<id>/<tag>(<description>) - <message>.", is shared by several
// rows.
const std::string kVazio = "TAG: ID:#1/tag(Campo) - Nenhum valor informado.";
const std::string kInvalido = "TAG: ID:#1/tag(Campo) - Conteúdo inválido.";

// InteiroPreenchido: 7 with minimum 3 is zero-padded to "007". TextoObrigatorioVazio: a lone space
// counts as empty and the attribute "x=1" is not written. A one-character "a" escapes the
// minimum-length alert, but "ab" does not. DecimalMaior measures the length of "123.5", which is 5
// > 3, while the node holds "123.50". TextoFiltrado removes accents, collapses spaces, turns CRLF
// into ";" and escapes &. CDATA is kept verbatim. SoLeitura: ncDataEUA gives no node, only an
// invalid-content alert.
INSTANTIATE_TEST_SUITE_P(
    Casos, CriarNoTipadoTest,
    ::testing::Values(
        CasoCampo{"Inteiro64", ncInteiro64, 1, 15, 1, int64_t{123}, "", "<tag>123</tag>", {}},
        CasoCampo{"InteiroPreenchido", ncInteiro, 3, 5, 1, int32_t{7}, "", "<tag>007</tag>", {}},
        CasoCampo{"TextoObrigatorioVazio", ncTexto, 1, 60, 1, std::string(" "), "x=1", "<tag/>",
                  {kVazio}},
        CasoCampo{"TextoOpcionalVazio", ncTexto, 1, 60, 0, std::string(""), "", "(nenhum)", {}},
        CasoCampo{"OcorrenciaNegativa", ncTexto, 5, 6, -1, std::string("a"), "", "(nenhum)", {}},
        CasoCampo{"UmCaractereNaoEhMenor", ncTexto, 5, 60, 1, std::string("a"), "", "<tag>a</tag>",
                  {}},
        CasoCampo{"DoisCaracteresSaoMenores", ncTexto, 5, 60, 1, std::string("ab"), "",
                  "<tag>ab</tag>",
                  {"TAG: ID:#1/tag(Campo) - Tamanho menor que o mínimo permitido [ab]."}},
        CasoCampo{"Maior", ncTexto, 1, 3, 1, std::string("abcd"), "", "<tag>abcd</tag>",
                  {"TAG: ID:#1/tag(Campo) - Tamanho maior que o máximo permitido [abcd]."}},
        CasoCampo{"Atributo", ncTexto, 1, 60, 1, std::string("x"), " versao = 1.00 ",
                  "<tag versao=\"1.00\">x</tag>", {}},
        CasoCampo{"TextoFiltrado", ncTexto, 1, 60, 1, std::string("  Ação   &\r\nB "), "",
                  "<tag>Acao &amp;;B</tag>", {}},
        CasoCampo{"CDATA", ncTexto, 1, 999, 1, std::string("<![CDATA[http://x?a=1&b=2]]>"), "",
                  "<tag><![CDATA[http://x?a=1&b=2]]></tag>", {}},
        CasoCampo{"Decimal", ncDecimal2, 1, 13, 1, 12.5, "", "<tag>12.50</tag>", {}},
        CasoCampo{"DecimalArredonda", ncDecimal2, 1, 13, 1, 1.234, "", "<tag>1.23</tag>", {}},
        CasoCampo{"DecimalMaior", ncDecimal2, 1, 3, 1, 123.5, "", "<tag>123.50</tag>",
                  {"TAG: ID:#1/tag(Campo) - Tamanho maior que o máximo permitido [123.5]."}},
        CasoCampo{"DecimalOpcionalZero", ncDecimal2, 1, 13, 0, 0.0, "", "(nenhum)", {}},
        CasoCampo{"Digitos", ncDigitos, 1, 8, 1, std::string("12a"), "", "<tag>12a</tag>",
                  {kInvalido}},
        CasoCampo{"Logico", ncLogico, 4, 5, 1, true, "", "<tag>true</tag>", {}},
        CasoCampo{"DataVazia", ncData, 10, 10, 1, 0.0, "", "<tag/>", {kVazio}},
        CasoCampo{"SoLeitura", ncDataEUA, 10, 10, 1, std::string("03/05/2024"), "", "(nenhum)",
                  {kInvalido}}),
    [](const auto& i) { return std::string(i.param.nome); });

TEST(CriarNoTipadoTest, DataHoraDecimalComVirgulaEPrefixo) {
  TEscritor escritor;
  escritor.Prefixo = "nfe";
  escritor.Opcoes().DecimalChar = ',';
  // 2024-03-05 14:07:09 is built as a date plus a time of day; the expected node has no UTC offset
  // and no fraction.
  const TDateTime quando = EncodeDate(2024, 3, 5) + EncodeTime(14, 7, 9, 0);
  EXPECT_EQ(Xml(escritor.CriarNoTipado(ncDataHora, "", "dh", 19, 19, 1, quando, "")),
            "<nfe:dh>2024-03-05T14:07:09</nfe:dh>");
  // With DecimalChar ',' the decimal is written as "12,50", and the prefix "nfe" is put on every
  // element the writer creates.
  EXPECT_EQ(Xml(escritor.CriarNoTipado(ncDecimal2, "", "v", 1, 13, 1, 12.5, "")),
            "<nfe:v>12,50</nfe:v>");
  // Alerts name the tag without the prefix.
  escritor.CriarNoTipado(ncTexto, "X1", "xNome", 2, 60, 1, std::string(""), "Nome");
  // The empty required value with minimum 2 gives only the "Nenhum valor informado" alert, with no
  // additional too-short alert.
  EXPECT_THAT(escritor.ListaDeAlertas.Strings,
              ElementsAre("TAG: ID:X1/xNome(Nome) - Nenhum valor informado."));
}

TEST(CriarNoTipadoTest, SomenteValidarNaoCriaNosMasAlerta) {
  TEscritor escritor;
  // With SomenteValidar every call returns null, even for a valid value, but validation still
  // runs.
  escritor.Opcoes().SomenteValidar = true;
  EXPECT_EQ(escritor.CriarNoTipado(ncTexto, "", "a", 1, 5, 1, std::string("x"), ""), nullptr);
  EXPECT_EQ(escritor.CriarNoTipado(ncTexto, "", "b", 1, 5, 1, std::string(""), ""), nullptr);
  // Only "b", whose required value is empty, adds an alert; the valid "a" adds none.
  EXPECT_EQ(escritor.ListaDeAlertas.Count(), 1);
}

TEST(CriarNoTipadoTest, SemFiltroOTextoFicaComoVeio) {
  TEscritor escritor;
  // With the filter flag false, the accent and the double space survive unchanged.
  EXPECT_EQ(Xml(escritor.CriarNoTipado(ncTexto, "", "t", 1, 60, 1, std::string("Ação  x"), "",
                                       false)),
            "<t>Ação  x</t>");
}

// ---- CNPJ or CPF: the same alerts as the text generator

struct CasoDocumento {
  const char* nome;
  std::string valor;
  // zeros asks for left padding with zeros; the rows show 13 digits padded to 14 and written under
  // CNPJ.
  bool obrigatorio, zeros;
  std::string xml;
};
class CNPJouCPFNoTest : public ::testing::TestWithParam<CasoDocumento> {};

TEST_P(CNPJouCPFNoTest, ComoOGerador) {
  const CasoDocumento& c = GetParam();
  TEscritor escritor;
  // Only the XML is checked against the table; the alerts must match, entry for entry, what
  // TGerador::EscreverCampoCNPJouCPF records for the same arguments.
  auto no = escritor.CriarNoCNPJouCPF("C02", "C02a", c.valor, c.obrigatorio, c.zeros);
  EXPECT_EQ(Xml(no), c.xml);

  TGerador gerador;
  gerador.EscreverCampoCNPJouCPF("C02", "C02a", c.valor, c.obrigatorio, c.zeros);
  EXPECT_EQ(escritor.ListaDeAlertas.Strings, gerador.ListaDeAlertas.Strings);
}

// Punctuation is stripped before the tag is chosen: 11 digits go under CPF and 14 under CNPJ.
// Twelve digits stay unpadded under CNPJ when zeros is false. An empty required value gives
// "<CNPJ/>" and an empty optional value gives no node. CPFInvalido differs from CPFFormatado only
// in its last digit and is still written.
INSTANTIATE_TEST_SUITE_P(
    Casos, CNPJouCPFNoTest,
    ::testing::Values(
        CasoDocumento{"CPFFormatado", "529.982.247-25", true, false, "<CPF>52998224725</CPF>"},
        CasoDocumento{"CPFInvalido", "52998224724", true, false, "<CPF>52998224724</CPF>"},
        CasoDocumento{"CNPJ", "11.222.333/0001-81", true, false, "<CNPJ>11222333000181</CNPJ>"},
        CasoDocumento{"TrezeDigitosPreenchidos", "1222333000181", true, true,
                      "<CNPJ>01222333000181</CNPJ>"},
        CasoDocumento{"DozeDigitosSemPreencher", "122233300018", true, false,
                      "<CNPJ>122233300018</CNPJ>"},
        CasoDocumento{"VazioObrigatorio", "", true, false, "<CNPJ/>"},
        CasoDocumento{"VazioOpcional", "", false, true, "(nenhum)"}),
    [](const auto& i) { return std::string(i.param.nome); });

TEST(CNPJouCPFNoTest, DozeDigitosDaoOsDoisAlertas) {
  TEscritor escritor;
  escritor.CriarNoCNPJouCPF("C02", "C02a", "122233300018", true, false);
  // Twelve digits produce two alerts: one for the CNPJ tag with ID "C02", and one for the combined
  // field with ID "C02-C02a", tag "CNPJ-CPF" and description "CNPJ/CPF".
  EXPECT_THAT(escritor.ListaDeAlertas.Strings,
              ElementsAre("TAG: ID:C02/CNPJ(CNPJ) - Conteúdo inválido.",
                          "TAG: ID:C02-C02a/CNPJ-CPF(CNPJ/CPF) - Conteúdo inválido."));
}

// ---- signature

TEST(CriarNoAssinaturaTest, MesmaFormaCanonicaDoBlocoDeTexto) {
  TSignature assinatura;
  assinatura.URI = "#ID1101113515";
  assinatura.DigestValue = "m9ZrQTKMxv7A1Blnf/nmNGVX+N8=";
  assinatura.SignatureValue = "AbCDATAxyz==";
  assinatura.X509Certificate = "MIIB";
  // MontarXMLAssinatura fills Gerador.ArquivoFormatoXML with the text form; that text is the
  // reference the writer's node is compared with.
  assinatura.MontarXMLAssinatura();

  TEscritor escritor;
  // DefinirRaiz takes ownership of the signature node, and SalvarComoTexto then renders the whole
  // document.
  escritor.Document.DefinirRaiz(escritor.CriarNoAssinatura(assinatura));
  const std::string doEscritor = escritor.Document.SalvarComoTexto();

  // Both texts are parsed and canonicalized before comparison, so differences in spacing or
  // attribute layout do not count; any canonicalization failure also fails the test.
  auto canonico = [](const std::string& xml) {
    TOrvXmlDocument doc;
    doc.CarregarTexto(xml);
    std::string saida;
    EXPECT_EQ(CanonicalizarDocumentoXml(doc.DocumentoXml(), saida), TFalhaC14N::Nenhuma);
    return saida;
  };
  EXPECT_EQ(canonico(doEscritor), canonico(assinatura.Gerador.ArquivoFormatoXML));
  // The signature value contains the letters "CDATA"; this check confirms it is written as plain
  // element content.
  EXPECT_THAT(doEscritor, ::testing::HasSubstr("<SignatureValue>AbCDATAxyz==</SignatureValue>"));

  // And read back.
  TOrvXmlDocument lido;
  lido.CarregarTexto(doEscritor);
  TSignature copia;
  // Reading back the writer's own output must return all four fields unchanged.
  LerDadosAssinatura(lido.Raiz(), copia);
  EXPECT_EQ(copia.URI, assinatura.URI);
  EXPECT_EQ(copia.DigestValue, assinatura.DigestValue);
  EXPECT_EQ(copia.SignatureValue, assinatura.SignatureValue);
  EXPECT_EQ(copia.X509Certificate, assinatura.X509Certificate);
}

TEST(LerDadosAssinaturaTest, DocumentoAssinadoReal) {
  TOrvXmlDocument doc;
  doc.CarregarTexto(teste::LerArquivo(orv::teste::PastaTestdata() +
                                      "/samples/nfce/nfce_com_qrcode.compact.xml"));
  TSignature assinatura;
  // The Signature element is looked up by local name among the root's children of a real NFC-e
  // sample read from the test data folder.
  LerDadosAssinatura(doc.Raiz()->Filhos().PrimeiroPorNomeLocal("Signature"), assinatura);
  EXPECT_EQ(assinatura.URI, "#NFe29181033657677000156650010001654399001654399");
  EXPECT_EQ(assinatura.DigestValue, "m9ZrQTKMxv7A1Blnf/nmNGVX+N8=");
  EXPECT_FALSE(assinatura.SignatureValue.empty());
  // Only the first four characters of the certificate are checked, and only non-emptiness of
  // SignatureValue.
  EXPECT_EQ(assinatura.X509Certificate.substr(0, 4), "MIIH");
}

TEST(LerDadosAssinaturaTest, NuloOuIncompleto) {
  TSignature assinatura;
  assinatura.URI = "antes";
  // A null node leaves the target as it was.
  LerDadosAssinatura(nullptr, assinatura);
  EXPECT_EQ(assinatura.URI, "antes");

  TOrvXmlDocument doc;
  doc.CarregarTexto("<Signature><SignatureValue> v </SignatureValue></Signature>");
  // A Signature that has only SignatureValue still overwrites every field: the absent ones become
  // empty and the present one is trimmed.
  LerDadosAssinatura(doc.Raiz(), assinatura);
  EXPECT_EQ(assinatura.URI, "");
  EXPECT_EQ(assinatura.DigestValue, "");
  EXPECT_EQ(assinatura.SignatureValue, "v");
  EXPECT_EQ(assinatura.X509Certificate, "");
}

}  // namespace
}  // namespace orv
