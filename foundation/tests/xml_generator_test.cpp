// TGerador: field kinds, sizes, occurrences, alerts, groups and the TXT form.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "foundation/base/exceptions.h"
#include "foundation/util/date_time.h"
#include "foundation/xml/xml_generator.h"

namespace orv {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Checks TGerador, which writes each field and group tag into ArquivoFormatoXML and records
// validation messages in ListaDeAlertas. Most cases go through one parameterized test that calls
// EscreverCampo once and compares the output and the alerts. Group tests call EscreverTagGrupo
// with open names and "/"-prefixed close names in nesting order. These calls grow and trim
// TagNivel, the path that alerts show, and Opcoes.Nivel, which drives indentation. The TXT test
// fills LayoutArquivoTXT before any write and calls FinalizarArquivoTXT last to build
// ArquivoFormatoTXT.
const TDateTime k5Mar2024 = EncodeDateTime(2024, 3, 5, 14, 7, 9, 0);
// Midnight of the same day, so the time part is zero; the hour rows below treat that as no value.
const TDateTime k5Mar2024Meianoite = EncodeDate(2024, 3, 5);

// One EscreverCampo call and its expected outcome. min and max bound the length, and ocorrencias
// is passed as given (the rows use 1 for required and 0 for optional). preparar changes options
// before the call, and filtrar and atributo feed the last two arguments.
struct CasoCampo {
  const char* nome;
  TpcnFormatoCampo tipo;
  int32_t min, max, ocorrencias;
  TValorCampo valor;
  std::string xml;                    // what the field writes
  std::vector<std::string> mensagens; // %MSG% of each alert, in order
  std::function<void(TGerador&)> preparar = nullptr;
  bool filtrar = true;
  std::string atributo = "";
};

const CasoCampo kCasosCampo[] = {
    // Texts
    {"TextoObrigatorioVazio", fcTexto, 1, 60, 1, "", "<t/>", {"Nenhum valor informado"}},
    {"TextoObrigatorioVazioTagLonga", fcTexto, 1, 60, 1, "", "<t></t>", {"Nenhum valor informado"},
     [](TGerador& g) { g.Opcoes.TagVaziaNoFormatoResumido = false; }},
    {"TextoObrigatorioVazioMinZero", fcTexto, 0, 60, 1, "", "<t/>", {}},
    {"TextoOpcionalVazio", fcTexto, 1, 60, 0, "", "", {}},
    {"TextoAusenteConta", fcTexto, 1, 60, 0, std::monostate{}, "", {}},
    {"OcorrenciaNegativa", fcTexto, 1, 60, -1, "", "", {}},
    {"TextoAparado", fcTexto, 1, 60, 1, "  Ana  ", "<t>Ana</t>", {}},
    {"TextoFiltrado", fcTexto, 1, 60, 1, "João &  Maria\r\nSilva", "<t>Joao &amp; MariaSilva</t>", {}},
    {"TextoQuebraTrocada", fcTexto, 1, 60, 1, "a\nb", "<t>a;b</t>", {},
     [](TGerador& g) { g.Opcoes.QuebraLinha = ";"; }},
    {"TextoComAcentosSemFiltroDeAcentos", fcTexto, 1, 60, 1, "Ação", "<t>Ação</t>", {},
     [](TGerador& g) { g.Opcoes.RetirarAcentos = false; }},
    {"TextoSemFiltro", fcTexto, 1, 60, 1, "a&b  c", "<t>a&b  c</t>", {}, nullptr, false},
    {"TextoContaCaracteres", fcTexto, 1, 3, 1, "ção", "<t>cao</t>", {}},
    {"TextoMaior", fcTexto, 1, 5, 1, "abcdef", "<t>abcdef</t>",
     {"Tamanho maior que o máximo permitido [abcdef]"}},
    {"TextoMenor", fcTexto, 3, 5, 1, "ab", "<t>ab</t>", {"Tamanho menor que o mínimo permitido [ab]"}},
    {"MaiorSubstituiMenor", fcTexto, 20, 14, 1, "abcdefghijklmno", "<t>abcdefghijklmno</t>",
     {"Tamanho maior que o máximo permitido [abcdefghijklmno]"}},
    {"TextoIntegralNaoApara", fcTextoIntegral, 0, 60, 1, "  a  b ", "<t>  a  b </t>", {}, nullptr, false},
    {"NumeroTextoPreenchido", fcNumeroTexto, 4, 9, 1, " 12 ", "<t>0012</t>", {}},
    {"NumeroTextoVazio", fcNumeroTexto, 4, 9, 0, "", "", {}},
    {"ComAtributo", fcTexto, 1, 60, 1, "abc", "<t Id=\"1\">abc</t>", {}, nullptr, true, " Id=\"1\" "},
    {"VazioComAtributo", fcTexto, 0, 60, 1, "", "<t Id=\"1\"/>", {}, nullptr, true, "Id=\"1\""},
    {"ComPrefixo", fcTexto, 1, 60, 1, "a", "<nfe:t>a</nfe:t>", {},
     [](TGerador& g) { g.Prefixo = "nfe:"; }},
    {"SomenteValidar", fcTexto, 1, 60, 1, "", "", {"Nenhum valor informado"},
     [](TGerador& g) { g.Opcoes.SomenteValidar = true; }},
    // Integers
    {"InteiroPreenchido", fcInteiro, 2, 2, 1, 5, "<t>05</t>", {}},
    {"InteiroDeTexto", fcInteiro, 1, 9, 1, " 42 ", "<t>42</t>", {}},
    {"InteiroNaoNumero", fcInteiro, 2, 2, 1, "abc", "<t>00</t>", {}},
    {"InteiroDecimalNaoConverte", fcInteiro, 1, 9, 1, 12.5, "<t>0</t>", {}},
    {"InteiroZeroOpcional", fcInteiro, 1, 9, 0, 0, "", {}},
    {"InteiroZeroObrigatorio", fcInteiro, 1, 9, 1, 0, "<t>0</t>", {}},
    {"InteiroNegativoZerosAntesDoSinal", fcInteiro, 4, 9, 1, -5, "<t>00-5</t>", {}},
    {"InteiroForaDe32Bits", fcInteiro, 1, 15, 1, int64_t{5000000000}, "<t>0</t>", {}},
    {"Inteiro64", fcInteiro64, 1, 15, 1, int64_t{123456789012}, "<t>123456789012</t>", {}},
    {"InteiroMaior", fcInteiro, 1, 2, 1, 123, "<t>123</t>", {"Tamanho maior que o máximo permitido [123]"}},
    // Decimals
    {"Decimal2", fcDecimal2, 1, 13, 1, 12.5, "<t>12.50</t>", {}},
    {"Decimal2Virgula", fcDecimal2, 1, 13, 1, 12.5, "<t>12,50</t>", {},
     [](TGerador& g) { g.Opcoes.DecimalChar = ','; }},
    {"Decimal2Suprimido", fcDecimal2, 1, 13, 1, 15.0, "<t>15</t>", {},
     [](TGerador& g) { g.Opcoes.SuprimirDecimais = true; }},
    {"Decimal2SuprimidoComFracao", fcDecimal2, 1, 13, 1, 15.25, "<t>15.25</t>", {},
     [](TGerador& g) { g.Opcoes.SuprimirDecimais = true; }},
    {"Decimal2Arredonda", fcDecimal2, 1, 13, 1, 0.125, "<t>0.13</t>", {}},
    {"Decimal2ZeroOpcional", fcDecimal2, 1, 13, 0, 0.0, "", {}},
    {"Decimal2ZeroObrigatorio", fcDecimal2, 1, 13, 1, 0.0, "<t>0.00</t>", {}},
    {"DecimalTextoInvalido", fcDecimal4, 1, 13, 1, "x", "<t>0.00</t>", {}},
    {"DecimalDeTexto", fcDecimal3, 1, 13, 1, "1,5", "<t>1.500</t>", {}},
    {"Decimal1", fcDecimal1, 1, 5, 1, 2.25, "<t>2.3</t>", {}},
    {"Decimal10", fcDecimal10, 1, 21, 1, 1.5, "<t>1.5000000000</t>", {}},
    {"DecimalDeDinheiro", fcDecimal2, 1, 13, 1, Currency::FromRaw(125050), "<t>12.51</t>", {}},
    {"Decimal10DeDinheiro", fcDecimal10, 1, 21, 1, Currency::FromRaw(125000), "<t>12.5000000000</t>", {}},
    {"DinheiroZeroOpcional", fcDecimal2, 1, 13, 0, Currency{}, "", {}},
    {"DecimalPreencheAoMinimo", fcDecimal2, 5, 13, 1, 1.5, "<t>001.50</t>", {}},
    {"DecimalMaiorContaSeparador", fcDecimal2, 1, 3, 1, 12345.5, "<t>12345.50</t>",
     {"Tamanho maior que o máximo permitido [12345.5]"}},
    {"DecimalNoLimite", fcDecimal2, 1, 5, 1, 123.5, "<t>123.50</t>", {}},
    // Dates and times
    {"Data", fcData, 10, 10, 1, k5Mar2024, "<t>2024-03-05</t>", {}},
    {"DataHora", fcDataHora, 19, 19, 1, k5Mar2024, "<t>2024-03-05T14:07:09</t>", {}},
    {"DataHoraCompacta", fcDataHoraCompacta, 14, 14, 1, k5Mar2024, "<t>20240305140709</t>", {}},
    {"DataCompacta", fcDataCompacta, 8, 8, 1, k5Mar2024, "<t>20240305</t>", {}},
    {"DataBR", fcDataBR, 10, 10, 1, k5Mar2024, "<t>05/03/2024</t>", {}},
    {"DataBRCompacta", fcDataBRCompacta, 8, 8, 1, k5Mar2024, "<t>05032024</t>", {}},
    {"Hora", fcHora, 8, 8, 1, k5Mar2024, "<t>14:07:09</t>", {}},
    {"HoraCompacta", fcHoraCompacta, 6, 6, 1, k5Mar2024, "<t>140709</t>", {}},
    {"DataVaziaObrigatoria", fcData, 10, 10, 1, 0.0, "<t/>", {"Nenhum valor informado"}},
    {"DataVaziaOpcional", fcData, 10, 10, 0, 0.0, "", {}},
    {"DataHoraSoComHoraContaVazia", fcDataHora, 19, 19, 0, 0.5, "", {}},
    {"HoraMeiaNoiteVazia", fcHora, 8, 8, 0, k5Mar2024Meianoite, "", {}},
    {"HoraMeiaNoiteObrigatoria", fcHora, 8, 8, 1, k5Mar2024Meianoite, "<t/>", {"Nenhum valor informado"}},
    {"DataDeTexto", fcData, 10, 10, 1, "2024-03-05", "<t>2024-03-05</t>", {}},
    {"DataAnterior1900", fcData, 10, 10, 1, EncodeDate(1899, 12, 29), "<t>1899-12-29</t>", {}},
    // Digits and Booleans
    {"Digitos", fcDigitos, 1, 8, 1, "0123", "<t>0123</t>", {}},
    {"DigitosComLetra", fcDigitos, 0, 8, 1, "12a4", "<t>12a4</t>", {"Conteúdo inválido"}},
    {"DigitosComLetraEMaior", fcDigitos, 0, 4, 1, "12a45", "<t>12a45</t>",
     {"Conteúdo inválido", "Tamanho maior que o máximo permitido [12a45]"}},
    {"DigitosVaziosOpcionais", fcDigitos, 0, 8, 0, "", "", {"Conteúdo inválido"}},
    {"LogicoVerdadeiro", fcLogico, 0, 5, 1, true, "<t>true</t>", {}},
    {"LogicoFalsoOpcional", fcLogico, 0, 5, 0, false, "<t>false</t>", {}},
    {"LogicoDeTexto", fcLogico, 0, 5, 0, "TRUE", "<t>true</t>", {}},
};

// Parameterized over kCasosCampo; each row gets a fresh TGerador, so no level, prefix or alert
// carries over between rows.
class EscreverCampoTest : public ::testing::TestWithParam<CasoCampo> {};
TEST_P(EscreverCampoTest, EscreveEAlerta) {
  const CasoCampo& c = GetParam();
  TGerador g;
  // With "%MSG%" each alert is stored as its message alone, so the rows list bare texts; the
  // default format adds the path, ID and description, as RegistrarAlertaTest shows.
  g.Opcoes.FormatoAlerta = "%MSG%";
  // preparar runs before the write so that options such as Prefixo or SomenteValidar are in force
  // for it.
  if (c.preparar) c.preparar(g);
  // ID and tag are the same for every row, so every expected string is built on <t>.
  g.EscreverCampo(c.tipo, "X01", "t", c.min, c.max, c.ocorrencias, c.valor, "Campo", c.filtrar,
                  c.atributo);
  EXPECT_EQ(g.ArquivoFormatoXML, c.xml);
  EXPECT_EQ(g.ListaDeAlertas.Strings, c.mensagens);
}
// The name callback makes each row's nome the test name, so a failure names the row.
INSTANTIATE_TEST_SUITE_P(Casos, EscreverCampoTest, ::testing::ValuesIn(kCasosCampo),
                         [](const auto& i) { return std::string(i.param.nome); });

// Values that cannot become the field's kind throw EConvertError instead of adding an alert. This
// covers a bool or unparsable text given for a date, text that is not a boolean, and doubles far
// outside the date range.
TEST(EscreverCampoTest, DataDeValorQueNaoEData) {
  TGerador g;
  EXPECT_THROW(g.EscreverCampo(fcData, "B09", "dEmi", 10, 10, 1, true, "Data"), EConvertError);
  EXPECT_THROW(g.EscreverCampo(fcData, "B09", "dEmi", 10, 10, 1, "ontem", "Data"), EConvertError);
  EXPECT_THROW(g.EscreverCampo(fcLogico, "B09", "x", 0, 5, 1, "talvez", "Logico"), EConvertError);
  EXPECT_THROW(g.EscreverCampo(fcDataHora, "B09", "dhEmi", 19, 19, 1, 1e300, "Data"), EConvertError);
  EXPECT_THROW(g.EscreverCampo(fcHora, "B09", "hSai", 8, 8, 1, -1e9, "Hora"), EConvertError);
  // None of the throwing calls wrote anything, so conversion happens before any output.
  EXPECT_EQ(g.ArquivoFormatoXML, "");
}

// With the default alert format, each alert holds TagNivel as it was at the write, then the
// field's ID and tag, the description with its trailing space trimmed, the message and a closing
// full stop.
TEST(RegistrarAlertaTest, FormatoPadraoComCaminhoDosGrupos) {
  TGerador g;
  g.EscreverTagGrupo("NFe", "A01");
  g.EscreverTagGrupo("ide", "B01");
  g.EscreverCampo(fcTexto, "B04", "natOp", 1, 60, 1, "", "Descrição da Natureza da Operação ");
  // Closing ide trims it from the path, so the next alert shows only <NFe>.
  g.EscreverTagGrupo("/ide", "");
  // One character against a minimum of 2 gives the too-short alert.
  g.EscreverCampo(fcTexto, "C03", "xNome", 2, 60, 1, "A", "Razão Social");
  EXPECT_THAT(g.ListaDeAlertas.Strings,
              ElementsAre("TAG:<NFe><ide> ID:B04/natOp(Descrição da Natureza da Operação) - "
                          "Nenhum valor informado.",
                          "TAG:<NFe> ID:C03/xNome(Razão Social) - Tamanho menor que o mínimo "
                          "permitido [A]."));
  // A blank message records nothing.
  g.RegistrarAlerta("X", "Y", "Z", "  ");
  EXPECT_EQ(g.ListaDeAlertas.Count(), 2);
}

// Opening tags are kept in TagNivel with their attributes, and IDNivel follows the last opened
// group. Each closing tag removes the matching level from the end of the path and appends the
// closing text to the output.
TEST(EscreverTagGrupoTest, CaminhoDoItemCortadoNoFechamento) {
  TGerador g;
  g.EscreverTagGrupo("infNFe versao=\"4.00\" Id=\"NFe1\"", "A01");
  g.EscreverTagGrupo("det nItem=\"1\"", "H01");
  g.EscreverTagGrupo("prod", "I01");
  EXPECT_EQ(g.TagNivel, "<infNFe versao=\"4.00\" Id=\"NFe1\"><det nItem=\"1\"><prod>");
  EXPECT_EQ(g.IDNivel, "I01");
  g.EscreverTagGrupo("/prod", "");
  g.EscreverTagGrupo("/det", "");
  EXPECT_EQ(g.TagNivel, "<infNFe versao=\"4.00\" Id=\"NFe1\">");
  // IdentarXML is off, so tags follow each other with no line breaks.
  EXPECT_EQ(g.ArquivoFormatoXML,
            "<infNFe versao=\"4.00\" Id=\"NFe1\"><det nItem=\"1\"><prod></prod></det>");
}

// With IdentarXML each line is indented three spaces per level and ends in CRLF. An open group
// raises the level after it is written, and its closing tag lowers the level before it is written,
// so <NFe> and </NFe> both sit at column zero.
TEST(EscreverTagGrupoTest, IdentacaoPorNivel) {
  TGerador g;
  g.Opcoes.IdentarXML = true;
  g.EscreverTagGrupo("NFe", "A01");
  g.EscreverTagGrupo("infNFe", "A02");
  // Fields are written at the current level and do not change it.
  g.EscreverCampo(fcInteiro, "B02", "cUF", 2, 2, 1, 35, "Código da UF");
  g.EscreverCampo(fcTexto, "B03", "vazio", 0, 2, 1, "", "Vazio", true, "a=\"1\"");
  // Passing false writes the tag without raising the level, so the </infNFe> right after it still
  // goes back to three spaces.
  g.EscreverTagGrupo("semNivel", "A03", false);
  g.EscreverTagGrupo("/infNFe", "");
  g.EscreverTagGrupo("/NFe", "");
  EXPECT_EQ(g.ArquivoFormatoXML,
            "<NFe>\r\n"
            "   <infNFe>\r\n"
            "      <cUF>35</cUF>\r\n"
            "      <vazio a=\"1\"/>\r\n"
            "      <semNivel>\r\n"
            "   </infNFe>\r\n"
            "</NFe>\r\n");
  // Every raised level was lowered again, so the level is back at 0.
  EXPECT_EQ(g.Opcoes.Nivel, 0);
}

// TamanhoIdentacao 1 makes each level one space. The listed tag irmao is matched by its bare name,
// without its attribute or the trailing "/", against the bar-delimited list. It ends up at the
// same one-space depth as primeiro.
TEST(EscreverTagGrupoTest, ListaTagsMesmoNivelBaixaONivel) {
  TGerador g;
  g.Opcoes.IdentarXML = true;
  g.Opcoes.TamanhoIdentacao = 1;
  g.ListaTagsMesmoNivel = "|irmao|";
  g.EscreverTagGrupo("a", "");
  g.EscreverTagGrupo("primeiro/", "");
  g.EscreverTagGrupo("irmao x=\"1\"/", "");
  EXPECT_EQ(g.ArquivoFormatoXML, "<a>\r\n <primeiro/>\r\n <irmao x=\"1\"/>\r\n");
}

// One EscreverCampoCNPJouCPF call: obrigatorio and preencher are its last two arguments, and
// alertas uses the format set in the test.
struct CasoDocumento {
  const char* nome;
  std::string valor;
  bool obrigatorio, preencher;
  std::string xml;
  std::vector<std::string> alertas;
};
// Punctuation is removed and the digits are counted. Eleven digits, or a short value padded to 11,
// become CPF; the padded 00008224725 still fails its check digits and alerts. Fourteen digits, or
// 13 padded to 14, become CNPJ, and 15 digits are cut to the first 14. Twelve digits without
// padding alert twice, under E02 and under the joined IDs. An empty optional value writes nothing,
// and an empty required one writes an empty CNPJ with no alert.
const CasoDocumento kCasosCNPJouCPF[] = {
    {"CPFComPontuacao", "529.982.247-25", true, true, "<CPF>52998224725</CPF>", {}},
    {"CPFCurtoPreenchido", "8224725", true, true, "<CPF>00008224725</CPF>", {"E03/CPF(CPF) Conteúdo inválido"}},
    {"CPFDigitoErrado", "52998224724", true, true, "<CPF>52998224724</CPF>",
     {"E03/CPF(CPF) Conteúdo inválido"}},
    {"CNPJ", "06.929.383/0001-63", true, true, "<CNPJ>06929383000163</CNPJ>", {}},
    {"CNPJ13DigitosPreenchido", "6929383000163", true, true, "<CNPJ>06929383000163</CNPJ>", {}},
    {"CNPJ12DigitosSemPreencher", "123456789012", true, false, "<CNPJ>123456789012</CNPJ>",
     {"E02/CNPJ(CNPJ) Conteúdo inválido", "E02-E03/CNPJ-CPF(CNPJ/CPF) Conteúdo inválido"}},
    {"CNPJLongoCortado", "069293830001630", true, true, "<CNPJ>06929383000163</CNPJ>", {}},
    {"VazioOpcional", "", false, true, "", {}},
    {"VazioObrigatorioSemPreencher", "", true, false, "<CNPJ/>", {}},
};
class EscreverCampoCNPJouCPFTest : public ::testing::TestWithParam<CasoDocumento> {};
TEST_P(EscreverCampoCNPJouCPFTest, EscolhePelosDigitos) {
  const CasoDocumento& c = GetParam();
  TGerador g;
  g.Opcoes.FormatoAlerta = "%ID%/%TAG%(%DESCRICAO%) %MSG%";
  // E02 is the CNPJ field's ID and E03 the CPF's, as the alert texts show.
  g.EscreverCampoCNPJouCPF("E02", "E03", c.valor, c.obrigatorio, c.preencher);
  EXPECT_EQ(g.ArquivoFormatoXML, c.xml);
  EXPECT_EQ(g.ListaDeAlertas.Strings, c.alertas);
}
INSTANTIATE_TEST_SUITE_P(Casos, EscreverCampoCNPJouCPFTest, ::testing::ValuesIn(kCasosCNPJouCPF),
                         [](const auto& i) { return std::string(i.param.nome); });

// With code 1058 the value is trimmed and its check digits verified; the only alert comes from the
// value ending in 4. With 1600 the value 123 becomes an empty tag and raises nothing. With the
// last argument false, an empty value is still written, here in long form because
// TagVaziaNoFormatoResumido was switched off.
TEST(EscreverCampoCNPJTest, BrasilOuExterior) {
  TGerador g;
  g.Opcoes.FormatoAlerta = "%ID%/%TAG%(%DESCRICAO%) %MSG%";
  g.EscreverCampoCNPJ("#82", " 06929383000163 ", 1058, true);
  g.EscreverCampoCNPJ("#82", "06929383000164", 1058, true);
  g.EscreverCampoCNPJ("#82", "123", 1600, true);
  g.Opcoes.TagVaziaNoFormatoResumido = false;
  g.EscreverCampoCNPJ("#82", "", 1600, false);
  EXPECT_EQ(g.ArquivoFormatoXML,
            "<CNPJ>06929383000163</CNPJ><CNPJ>06929383000164</CNPJ><CNPJ/><CNPJ></CNPJ>");
  EXPECT_THAT(g.ListaDeAlertas.Strings, ElementsAre("#82/CNPJ(CNPJ(MF)) Conteúdo inválido"));
}

// Free text is appended verbatim: & is not escaped and no tags are added around it.
TEST(EscreverTextoLivreTest, AcrescentaSemMudar) {
  TGerador g;
  g.EscreverTextoLivre("<a>&</a>");
  g.EscreverTextoLivre("<b/>");
  EXPECT_EQ(g.ArquivoFormatoXML, "<a>&</a><b/>");
}

// Each layout line holds a group ID in angle brackets, then a TXT record name and field names
// separated by bars, each followed by a marker; ^ID^ takes the value passed to
// FinalizarArquivoTXT. A01 gives A|4.00||NFe1, with versao taken from the attribute, Id left empty
// and ^ID^ filled. B01 gives B|35| because the optional zero cNF was not written. The group opened
// as e01 still matches <E01>, and its record comes out as E02a. X01 wrote no field and adds no
// line. Lines are joined by CRLF with none after the last.
TEST(ArquivoTXTTest, PreencheEFinaliza) {
  TGerador g;
  for (const char* linha : {"<A01> A|versao\xC2\xA8|Id\xC2\xA8|^ID^", "<B01> B|cUF\xC2\xA8|cNF\xC2\xA8",
                            "<E01> E02A|xNome\xC2\xA8", "<X01> X|modFrete\xC2\xA8"})
    g.LayoutArquivoTXT.Add(linha);
  g.EscreverTagGrupo("infNFe versao=\"4.00\" Id=\"NFe1\"", "A01");
  g.EscreverTagGrupo("ide", "B01");
  g.EscreverCampo(fcInteiro, "B02", "cUF", 2, 2, 1, 35, "UF");
  g.EscreverCampo(fcInteiro, "B03", "cNF", 8, 8, 0, 0, "Código");
  g.EscreverTagGrupo("/ide", "");
  g.EscreverTagGrupo("dest", "e01");
  g.EscreverCampo(fcTexto, "E04", "xNome", 1, 60, 1, "Fulano", "Nome");
  g.EscreverTagGrupo("/dest", "");
  g.EscreverTagGrupo("transp", "X01");
  g.EscreverTagGrupo("/transp", "");
  g.FinalizarArquivoTXT("NFe1");
  EXPECT_EQ(g.ArquivoFormatoTXT, "A|4.00||NFe1\r\nB|35|\r\nE02a|Fulano");
}

// With no LayoutArquivoTXT lines, FinalizarArquivoTXT leaves ArquivoFormatoTXT empty even after
// fields were written.
TEST(ArquivoTXTTest, SemModeloNadaMuda) {
  TGerador g;
  g.EscreverTagGrupo("ide", "B01");
  g.EscreverCampo(fcInteiro, "B02", "cUF", 2, 2, 1, 35, "UF");
  g.FinalizarArquivoTXT("NFe1");
  EXPECT_EQ(g.ArquivoFormatoTXT, "");
}

}  // namespace
}  // namespace orv
