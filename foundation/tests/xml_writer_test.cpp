// The node writer's base and the node value readers.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "foundation/util/date_time.h"
#include "foundation/xml/xml_document.h"
#include "foundation/xml/xml_node_values.h"
#include "foundation/xml/xml_writer.h"

namespace orv {
namespace {

using ::testing::ElementsAre;

// A writer that counts its InstanciarOpcoes calls and uses a bracketed alert format that exposes
// each placeholder, including %TAGNIVEL%.
class TEscritorDeTeste : public TOrvXmlWriter {
 public:
  int Instancias = 0;
  std::string Xml;

  std::unique_ptr<TOrvXmlWriterOptions> InstanciarOpcoes() override {
    ++Instancias;
    auto opcoes = std::make_unique<TOrvXmlWriterOptions>();
    opcoes->FormatoAlerta = "[%ID%|%TAG%|%DESCRICAO%|%MSG%|%TAGNIVEL%]";
    return opcoes;
  }

  // The usual shape: release the old root, build the new one, save.
  bool MontarXml() override {
    // Clearing the alerts and releasing the old root first lets MontarXml run repeatedly; without
    // this a second run would not start from an empty document.
    ListaDeAlertas.Clear();
    Document.LiberarRaiz();
    auto raiz = NovoElemento("envEvento");
    raiz->IncluirNamespace("http://www.portalfiscal.inf.br/nfe");
    raiz->IncluirAtributo("versao", "1.00");
    // DefinirRaiz keeps ownership and returns a raw pointer to the stored root, which stays valid
    // while Document holds it.
    TOrvXmlNode* r = Document.DefinirRaiz(std::move(raiz));
    r->AdicionarFilho("idLote")->SetConteudo("123");
    auto evento = NovoElemento("evento");
    // A child with no content: the saved document writes it as "<vazio></vazio>", while XmlDoNo
    // writes an empty node in short form (see PrefixoDoEscritorVaiNoNome).
    evento->AdicionarFilho("vazio");
    // AdotarNo moves the detached "evento" subtree under the root after "idLote", which keeps the
    // document order.
    r->AdotarNo(std::move(evento));
    Xml = Document.SalvarComoTexto();
    return true;
  }
};

TEST(XmlWriterTest, MontaSemDeclaracaoNemTagCurta) {
  TEscritorDeTeste escritor;
  ASSERT_TRUE(escritor.MontarXml());
  // There is no XML declaration; xmlns comes before versao; the text ends with one newline.
  EXPECT_EQ(escritor.Xml,
            "<envEvento xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.00\">"
            "<idLote>123</idLote><evento><vazio></vazio></evento></envEvento>\n");
  // A second run replaces the first tree.
  ASSERT_TRUE(escritor.MontarXml());
  // Two children, not four: the second run replaced the first tree instead of adding to it.
  EXPECT_EQ(escritor.Document.Raiz()->Filhos().Count(), 2);
}

TEST(XmlWriterTest, PrefixoDoEscritorVaiNoNome) {
  TEscritorDeTeste escritor;
  escritor.Prefixo = "nfe";
  auto no = escritor.NovoElemento("idLote", "urn:n", "nfe");
  // The name carries the prefix, and the namespace is declared as xmlns:nfe on the element itself.
  EXPECT_EQ(no->Nome(), "nfe:idLote");
  EXPECT_EQ(no->NomeSemPrefixo(), "idLote");
  EXPECT_EQ(no->XmlDoNo(), "<nfe:idLote xmlns:nfe=\"urn:n\"/>");
}

TEST(XmlWriterTest, OpcoesVemDoEscritorDerivadoUmaVez) {
  TEscritorDeTeste escritor;
  EXPECT_EQ(escritor.Opcoes().QuebraLinha, ";");
  EXPECT_EQ(escritor.Opcoes().DecimalChar, '.');
  EXPECT_TRUE(escritor.Opcoes().RetirarAcentos);
  // Three reads of Opcoes() created the options only once, from the derived writer's
  // InstanciarOpcoes; the other values checked are the defaults.
  EXPECT_EQ(escritor.Instancias, 1);
}

TEST(XmlWriterTest, AlertasSemCaminhoDeGrupo) {
  TEscritorDeTeste escritor;
  // The description is trimmed to "Lote".
  escritor.RegistrarAlerta("HP07", "idLote", "  Lote  ", "Nenhum valor informado");
  // A message that is blank after trimming adds no alert, which is why the list holds one entry.
  escritor.RegistrarAlerta("HP07", "idLote", "Lote", "   ");
  EXPECT_THAT(escritor.ListaDeAlertas.Strings,
              ElementsAre("[HP07|idLote|Lote|Nenhum valor informado|]"));

  // A fresh options object supplies the default format, which ends the message with a period.
  escritor.Opcoes().FormatoAlerta = TOrvXmlWriterOptions().FormatoAlerta;
  escritor.RegistrarAlerta("#1", "idLote", "Lote", "Conteúdo inválido");
  // The writer has no group path, so %TAGNIVEL% comes out empty in the first format and there is
  // no group segment in the second.
  EXPECT_EQ(escritor.ListaDeAlertas[1], "TAG: ID:#1/idLote(Lote) - Conteúdo inválido.");
}

struct CasoFiltro {
  const char* nome;
  bool acentos, espacos;
  std::string quebra, entrada, esperado;
};
class FiltroTest : public ::testing::TestWithParam<CasoFiltro> {};

TEST_P(FiltroTest, FiltraOTexto) {
  TEscritorDeTeste escritor;
  escritor.Opcoes().RetirarAcentos = GetParam().acentos;
  escritor.Opcoes().RetirarEspacos = GetParam().espacos;
  escritor.Opcoes().QuebraLinha = GetParam().quebra;
  // FiltrarTexto reads RetirarAcentos, RetirarEspacos and QuebraLinha from the options at call
  // time.
  EXPECT_EQ(escritor.FiltrarTexto(GetParam().entrada), GetParam().esperado);
}

// Padrao trims, removes accents, collapses runs of spaces and turns "\r\n" into a single ";",
// while leaving &, < and > unescaped, because escaping happens when the node is written.
// SemFiltros only trims. QuebraVazia drops each "\n" and "\r".
INSTANTIATE_TEST_SUITE_P(
    Casos, FiltroTest,
    ::testing::Values(
        CasoFiltro{"Padrao", true, true, ";", "  Ação   &  <pão>\r\nlinha  ",
                   "Acao & <pao>;linha"},
        CasoFiltro{"SemFiltros", false, false, ";", " Ação   x ", "Ação   x"},
        CasoFiltro{"QuebraVazia", true, true, "", "a\nb\rc", "abc"}),
    [](const auto& i) { return std::string(i.param.nome); });

// ---- node values

TDateTime Data(uint16_t a, uint16_t m, uint16_t d) { return EncodeDate(a, m, d); }
// The milliseconds are always 0, matching values that LerValorDoNo derives from text without a
// fraction.
TDateTime Hora(uint16_t h, uint16_t n, uint16_t s) { return EncodeTime(h, n, s, 0); }

struct CasoValor {
  const char* nome;
  std::string conteudo;
  TOrvFormatoCampo tipo;
  bool implicitos;
  TValorNo esperado;
};
class LerValorTest : public ::testing::TestWithParam<CasoValor> {};

TEST_P(LerValorTest, ConverteOConteudo) {
  TOrvXmlDocument doc("v");
  doc.Raiz()->SetConteudo(GetParam().conteudo);
  // DecimaisImplicitos makes a decimal format read its digits as an integer scaled by its decimal
  // places.
  doc.Raiz()->DecimaisImplicitos = GetParam().implicitos;
  const TValorNo lido = LerValorDoNo(doc.Raiz(), GetParam().tipo);
  // The variant alternative must match first; doubles, including dates, are then compared within
  // 1e-9, and the other types exactly.
  ASSERT_EQ(lido.index(), GetParam().esperado.index());
  if (const double* d = std::get_if<double>(&lido))
    EXPECT_NEAR(*d, std::get<double>(GetParam().esperado), 1e-9);
  else
    EXPECT_EQ(lido, GetParam().esperado);
}

// ncInteiro keeps only digits, so "-1a2.3" loses its sign and reads 123; a value beyond int32
// reads 0, while ncInteiro64 keeps it. With implied decimals, "12345" in ncDecimal2 is 123.45 and
// "5" in ncDecimal10 is 5e-10. A comma is accepted as the separator. The offset in DataHora is
// dropped. An empty date is 0.0. Bad or missing seconds become 0. Only "true", in any case, reads
// as true.
INSTANTIATE_TEST_SUITE_P(
    Casos, LerValorTest,
    ::testing::Values(
        CasoValor{"TextoAparado", "  a & b  ", ncTexto, false, std::string("a & b")},
        CasoValor{"Digitos", " 0012 ", ncDigitos, false, std::string("0012")},
        CasoValor{"TextoIntegralTambemAparado", " x ", ncTextoIntegral, false, std::string("x")},
        CasoValor{"Inteiro", "123", ncInteiro, false, int32_t{123}},
        CasoValor{"InteiroSoDigitos", "-1a2.3", ncInteiro, false, int32_t{123}},
        CasoValor{"InteiroSemDigitos", "abc", ncInteiro, false, int32_t{0}},
        CasoValor{"InteiroGrandeDemais", "99999999999", ncInteiro, false, int32_t{0}},
        CasoValor{"Inteiro64", "99999999999", ncInteiro64, false, int64_t{99999999999}},
        CasoValor{"Decimal", "12.50", ncDecimal2, false, 12.5},
        CasoValor{"DecimalVirgula", "1,5", ncDecimal4, false, 1.5},
        CasoValor{"DecimalInvalido", "x", ncDecimal2, false, 0.0},
        CasoValor{"DecimalImplicito", "12345", ncDecimal2, true, 123.45},
        CasoValor{"DecimalImplicito10", "5", ncDecimal10, true, 5e-10},
        CasoValor{"DecimalVazio", "", ncDecimal2, true, 0.0},
        CasoValor{"Data", "2024-03-05", ncData, false, Data(2024, 3, 5)},
        CasoValor{"DataHora", "2024-03-05T14:07:09-03:00", ncDataHora, false,
                  Data(2024, 3, 5) + Hora(14, 7, 9)},
        CasoValor{"DataCompacta", "20240305", ncDataCompacta, false, Data(2024, 3, 5)},
        CasoValor{"DataHoraLivre", "2024/03/05 14:07:09", ncDataHoraLivre, false,
                  Data(2024, 3, 5) + Hora(14, 7, 9)},
        CasoValor{"DataBR", "05/03/2024", ncDataBR, false, Data(2024, 3, 5)},
        CasoValor{"DataEUA", "03/05/2024", ncDataEUA, false, Data(2024, 3, 5)},
        CasoValor{"DataVazia", "", ncData, false, 0.0},
        CasoValor{"Hora", "14:07:09", ncHora, false, Hora(14, 7, 9)},
        CasoValor{"HoraSegundosInvalidos", "14:07:xx", ncHora, false, Hora(14, 7, 0)},
        CasoValor{"HoraSemSegundos", "14:07", ncHora, false, Hora(14, 7, 0)},
        CasoValor{"HoraCompacta", "140709", ncHoraCompacta, false, Hora(14, 7, 9)},
        CasoValor{"LogicoMaiusculo", "TRUE", ncLogico, false, true},
        CasoValor{"LogicoOutro", "1", ncLogico, false, false},
        CasoValor{"LogicoVazio", "", ncLogico, false, false}),
    [](const auto& i) { return std::string(i.param.nome); });

// A null node gives the zero or empty value of the alternative that the format selects.
TEST(LerValorDoNoTest, NoNuloDaZeroOuVazio) {
  EXPECT_EQ(LerValorDoNo(nullptr, ncInteiro), TValorNo(int32_t{0}));
  EXPECT_EQ(LerValorDoNo(nullptr, ncTexto), TValorNo(std::string()));
  EXPECT_EQ(LerValorDoNo(nullptr, ncDecimal2), TValorNo(0.0));
  EXPECT_EQ(LerValorDoNo(nullptr, ncLogico), TValorNo(false));
}

TEST(LerValorDoNoTest, HoraOuMinutoInvalidosLevantam) {
  // Unlike the seconds, a bad hour or minute, an hour of 25, or a lone number raises
  // EConvertError.
  for (const char* texto : {"ab:07:09", "14:xx:09", "25:00:00", "1"}) {
    TOrvXmlDocument doc("h");
    doc.Raiz()->SetConteudo(texto);
    EXPECT_THROW(LerValorDoNo(doc.Raiz(), ncHora), EConvertError) << texto;
  }
}

TEST(LerValorDoNoTest, DataMalformadaLevanta) {
  TOrvXmlDocument doc("d");
  doc.Raiz()->SetConteudo("2024-xx-05");
  EXPECT_THROW(LerValorDoNo(doc.Raiz(), ncData), EConvertError);
}

TEST(LerValorDoNoTest, AtributoAparadoOuVazio) {
  TOrvXmlDocument doc;
  doc.CarregarTexto("<a versao=\" 4.00 \"/>");
  // The attribute value is trimmed, and an attribute that is not present gives empty text.
  EXPECT_EQ(LerTextoDoAtributo(doc.Raiz()->Atributos().PorNome("versao")), "4.00");
  EXPECT_EQ(LerTextoDoAtributo(doc.Raiz()->Atributos().PorNome("Id")), "");
}

struct CasoParte {
  const char* nome;
  std::string xml, esperado;
};
class CNPJouCPFTest : public ::testing::TestWithParam<CasoParte> {};

TEST_P(CNPJouCPFTest, LeOPrimeiroPreenchido) {
  TOrvXmlDocument doc;
  doc.CarregarTexto(GetParam().xml);
  EXPECT_EQ(LerCNPJouCPFdoNo(doc.Raiz()), GetParam().esperado);
}

// The CNPJ is taken first, and the CPF is used when the CNPJ is blank after trimming; names are
// matched exactly, so a lower-case "cnpj" is skipped.
INSTANTIATE_TEST_SUITE_P(
    Casos, CNPJouCPFTest,
    ::testing::Values(
        CasoParte{"CNPJ", "<dest><CNPJ>11222333000181</CNPJ></dest>", "11222333000181"},
        CasoParte{"CNPJVazioECPF", "<dest><CNPJ> </CNPJ><CPF>52998224725</CPF></dest>",
                  "52998224725"},
        CasoParte{"SoCPF", "<dest><CPF> 52998224725 </CPF></dest>", "52998224725"},
        CasoParte{"Nenhum", "<dest><xNome>x</xNome></dest>", ""},
        CasoParte{"NomeCompleto", "<dest><cnpj>1</cnpj><CPF>2</CPF></dest>", "2"}),
    [](const auto& i) { return std::string(i.param.nome); });

TEST(TipoAmbienteTest, CodigosEFalha) {
  EXPECT_EQ(TextoDoTipoAmbiente(xmlwriter::taProducao), "1");
  EXPECT_EQ(TextoDoTipoAmbiente(xmlwriter::taHomologacao), "2");
  bool ok = false;
  EXPECT_EQ(TipoAmbienteDoTexto(ok, "2"), xmlwriter::taHomologacao);
  EXPECT_TRUE(ok);
  // Any unknown code, including empty text, gives taProducao and sets ok to false.
  EXPECT_EQ(TipoAmbienteDoTexto(ok, "3"), xmlwriter::taProducao);
  EXPECT_FALSE(ok);
  EXPECT_EQ(TipoAmbienteDoTexto(ok, ""), xmlwriter::taProducao);
  EXPECT_FALSE(ok);
}

}  // namespace
}  // namespace orv
