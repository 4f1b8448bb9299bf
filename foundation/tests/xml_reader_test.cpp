// TLeitor: group extraction, typed reading, attributes, malformed input and
// a fragment written by TGerador read back.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "foundation/base/exceptions.h"
#include "foundation/tests/xml_test_util.h"
#include "foundation/util/date_time.h"
#include "foundation/xml/xml_generator.h"
#include "foundation/xml/xml_reader.h"
#include "test_support/build_paths.h"

namespace orv {
namespace {

using ::testing::StrEq;
using ::testing::ThrowsMessage;

// Checks TLeitor, which reads values back from the XML text held in Arquivo. ExtrairGrupo stores
// one element's text in Niveis at the given level and in Grupo, searching the group one level up;
// level 0 is the current Arquivo. LerCampoTipado, LerAtributo and LerCNPJouCPF then read from
// Grupo, so a caller extracts outer groups before inner ones. Reassigning Arquivo takes effect at
// the next extraction. These helpers take one alternative out of a returned TValorCampo, and
// std::get throws if the reader returned another kind.
std::string Texto(const TValorCampo& v) { return std::get<std::string>(v); }
double Numero(const TValorCampo& v) { return std::get<double>(v); }
int32_t Inteiro(const TValorCampo& v) { return std::get<int32_t>(v); }

// Builds a reader whose Arquivo is the given text; Grupo stays unset until ExtrairGrupo is called.
TLeitor LeitorCom(const std::string& texto) {
  TLeitor l;
  l.Arquivo = texto;
  return l;
}

// The last argument picks the nth occurrence, counted from 1; det is searched inside the infNFe
// stored at level 1.
TEST(ExtrairGrupoTest, ItensComAtributo) {
  TLeitor l = LeitorCom(
      "<NFe><infNFe><det nItem=\"1\"><xProd>A</xProd></det>"
      "<det nItem=\"2\"><xProd>B</xProd></det></infNFe></NFe>");
  ASSERT_FALSE(l.ExtrairGrupo(1, "infNFe").empty());
  EXPECT_EQ(l.ExtrairGrupo(2, "det", "", 2), "<det nItem=\"2\"><xProd>B</xProd></det>");
  EXPECT_EQ(l.Grupo, l.Niveis[2]);
  EXPECT_EQ(Texto(l.LerCampoTipado(fcTexto, "xProd")), "B");
  // There is no third det, so the call returns "" and clears Grupo.
  EXPECT_EQ(l.ExtrairGrupo(2, "det", "", 3), "");
  EXPECT_EQ(l.Grupo, "");
  // The level keeps the group found before.
  EXPECT_EQ(l.Niveis[2], "<det nItem=\"2\"><xProd>B</xProd></det>");
}

// Level 0 is taken from Arquivo at each call, so changing Arquivo is enough to search new text,
// and the group name is trimmed before matching.
TEST(ExtrairGrupoTest, NivelZeroSegueOArquivo) {
  TLeitor l = LeitorCom("<a><b>1</b></a>");
  EXPECT_EQ(l.ExtrairGrupo(1, "b"), "<b>1</b>");
  l.Arquivo = "<a><b>2</b></a>";
  EXPECT_EQ(l.ExtrairGrupo(1, " b "), "<b>2</b>");
  EXPECT_EQ(l.Niveis[0], l.Arquivo);
}

// The third argument names the end tag. With "ret" for both, the whole prefixed <ret:retorno>
// element is extracted; with "final", the group closes on </final> although it opened as inicio.
TEST(ExtrairGrupoTest, FimDiferenteEPrefixo) {
  TLeitor l = LeitorCom("<x><ret:retorno><c>1</c></ret:retorno><fim/></x>");
  EXPECT_EQ(l.ExtrairGrupo(1, "ret", "ret"), "<ret:retorno><c>1</c></ret:retorno>");
  l.Arquivo = "<x><inicio a=\"1\"><c>1</c></final></x>";
  EXPECT_EQ(l.ExtrairGrupo(1, "inicio", "final"), "<inicio a=\"1\"><c>1</c></final>");
}

// Group names match by exact case, while LerCampoTipado ignores ASCII case, so CUF finds cUF.
TEST(ExtrairGrupoTest, CaixaDiferenteNaoCasa) {
  TLeitor l = LeitorCom("<NFE><IDE><cUF>35</cUF></IDE></NFE>");
  EXPECT_EQ(l.ExtrairGrupo(1, "ide"), "");
  ASSERT_EQ(l.ExtrairGrupo(1, "IDE"), "<IDE><cUF>35</cUF></IDE>");
  EXPECT_EQ(Inteiro(l.LerCampoTipado(fcInteiro, "CUF")), 35);
}

// Malformed input yields "" instead of an error. This covers an element without a closing tag, an
// absent name, an empty name, empty text and a closing tag before the opening one; a field read
// from the emptied Grupo is also "".
TEST(ExtrairGrupoTest, EntradaMalformada) {
  TLeitor l = LeitorCom("<a><b>sem fim<c>1</c></a>");
  EXPECT_EQ(l.ExtrairGrupo(1, "b"), "");
  EXPECT_EQ(l.ExtrairGrupo(1, "z"), "");
  EXPECT_EQ(l.ExtrairGrupo(1, ""), "");
  l.Arquivo = "";
  EXPECT_EQ(l.ExtrairGrupo(1, "a"), "");
  l.Arquivo = "</b><b>";
  EXPECT_EQ(l.ExtrairGrupo(1, "b"), "");
  EXPECT_EQ(Texto(l.LerCampoTipado(fcTexto, "b")), "");
  // A '>' in the closing tag's name ends "</a>:" inside that name: the group
  // is not closed.
  l.Arquivo = "<A>1</a>:</a>";
  EXPECT_EQ(l.ExtrairGrupo(1, "A", "a>"), "");
  // Only out-of-range levels throw: 0 and 11 both raise EListError, whose message shows the index.
  EXPECT_THAT([&] { l.ExtrairGrupo(11, "a"); },
              ThrowsMessage<EListError>(StrEq("Índice de lista fora dos limites (11)")));
  EXPECT_THROW(l.ExtrairGrupo(0, "a"), EListError);
}

// LerCampoTipado returns the first match in Grupo. The third argument names a tag that ends the
// search where it appears: the first xNome lies before <dest> and wins; with dest first the read
// returns ""; an absent stop tag leaves the whole group searched.
TEST(LerCampoTipadoTest, PrimeiroEParada) {
  TLeitor l = LeitorCom(
      "<infNFe><emit><xNome>Emitente</xNome></emit><dest><xNome>Destino</xNome></dest></infNFe>");
  l.ExtrairGrupo(1, "infNFe");
  EXPECT_EQ(Texto(l.LerCampoTipado(fcTexto, "xNome")), "Emitente");
  EXPECT_EQ(Texto(l.LerCampoTipado(fcTexto, "xNome", "dest")), "Emitente");
  l.Arquivo = "<infNFe><dest><xNome>Destino</xNome></dest></infNFe>";
  l.ExtrairGrupo(1, "infNFe");
  EXPECT_EQ(Texto(l.LerCampoTipado(fcTexto, "xNome", "dest")), "");
  EXPECT_EQ(Texto(l.LerCampoTipado(fcTexto, "xNome", "ausente")), "Destino");
}

// Attributes on the field tag are skipped. fcTexto trims and unescapes &amp;, while fcDigitos
// trims but keeps the entity. A self-closing tag and an absent tag give "", and absent tags read
// as 0 for integers and 0.0 for date-times.
TEST(LerCampoTipadoTest, CampoComAtributosECaixa) {
  TLeitor l = LeitorCom("<g><vItem a=\"1\">12.5</vItem><XNOME> Ana &amp; Bia </XNOME><v/></g>");
  l.ExtrairGrupo(1, "g");
  EXPECT_DOUBLE_EQ(Numero(l.LerCampoTipado(fcDecimal2, "vItem")), 12.5);
  EXPECT_EQ(Texto(l.LerCampoTipado(fcTexto, "xNome")), "Ana & Bia");
  EXPECT_EQ(Texto(l.LerCampoTipado(fcDigitos, "xNome")), "Ana &amp; Bia");
  EXPECT_EQ(Texto(l.LerCampoTipado(fcTexto, "v")), "");
  EXPECT_EQ(Texto(l.LerCampoTipado(fcTexto, "ausente")), "");
  EXPECT_EQ(Inteiro(l.LerCampoTipado(fcInteiro, "ausente")), 0);
  EXPECT_EQ(Numero(l.LerCampoTipado(fcDataHora, "ausente")), 0.0);
}

// Tags match ignoring the case of ASCII letters only, wherever in the group
// the element falls (each case is tried behind 0 to 7 filler bytes).
struct CasoCaixa {
  const char* grupo;
  const char* tag;
  // Passed as LerCampoTipado's stop tag; empty means no stop.
  const char* parada;
  const char* esperado;
};
// Upper and lower ASCII letters match in both field and stop names. Names that only share a prefix
// are skipped, and a stop tag placed after the field does not hide it. In the last three rows,
// bytes outside A-Z and a-z stay distinct, so only the element with identical bytes matches.
const CasoCaixa kCasosCaixa[] = {
    {"<xnome>a</xnome>", "xNome", "", "a"},
    {"<XNOME>a</xNoMe>", "xNome", "", "a"},
    {"<xNom>b</xNom><xNomeX>c</xNomeX><XNOME>a</XNOME>", "xNome", "", "a"},
    {"<vItem a=\"1\">12.5</VITEM>", "vitem", "", "12.5"},
    {"<emit><xNome>E</xNome></emit><DEST><xNome>D</xNome></DEST>", "xNome", "dest", "E"},
    {"<DEST><xNome>D</xNome></DEST>", "xNome", "dest", ""},
    {"<xNome>D</xNome><Dest/>", "xNome", "DEST", "D"},
    // Accented letters and the neighbours of the letters keep their case.
    {"<ÃÃO>1</ÃÃO><Ã§Ã£o>2</Ã§Ã£o>", "Ã§Ã£o", "", "2"},
    {"<a{>1</a{><A[>2</A[>", "a[", "", "2"},
    {"<a`>1</a`><A@>2</A@>", "a@", "", "2"},
};
TEST(LerCampoTipadoTest, TagsSemDiferencaDeCaixa) {
  for (const CasoCaixa& c : kCasosCaixa) {
    for (size_t enchimento = 0; enchimento < 8; ++enchimento) {
      SCOPED_TRACE(std::string(c.grupo) + " após " + std::to_string(enchimento));
      TLeitor l = LeitorCom("<g>" + std::string(enchimento, 'x') + c.grupo + "</g>");
      ASSERT_FALSE(l.ExtrairGrupo(1, "g").empty());
      // fcDigitos returns the content as plain text, so the expected string can be compared
      // exactly.
      EXPECT_EQ(Texto(l.LerCampoTipado(fcDigitos, c.tag, c.parada)), c.esperado);
    }
  }
}

// Fields are read from Grupo as it is now, also when the caller set it.
TEST(LerCampoTipadoTest, GrupoDadoPeloChamador) {
  TLeitor l = LeitorCom("<g><v>1</v></g><h><v>2</v></h>");
  l.ExtrairGrupo(1, "g");
  EXPECT_EQ(Inteiro(l.LerCampoTipado(fcInteiro, "v")), 1);
  // Assigning Grupo directly replaces the extracted group for every later read.
  l.Grupo = "<v>3</v>";
  EXPECT_EQ(Inteiro(l.LerCampoTipado(fcInteiro, "v")), 3);
  l.Grupo = l.Arquivo;
  // With the whole file as Grupo, stop tag h limits the search to the first v.
  EXPECT_EQ(Inteiro(l.LerCampoTipado(fcInteiro, "v", "h")), 1);
  // Index 6 is the content of the first <v> in "<g><v>1...", so editing it turns 1 into 4 for the
  // next read.
  l.Grupo[6] = '4';
  EXPECT_EQ(Inteiro(l.LerCampoTipado(fcInteiro, "v")), 4);
}

// -0012 reads as 12 without its sign, and non-numeric text reads as 0. 99999999999 does not fit 32
// bits: it gives 0 with fcInteiro and reads in full with fcInteiro64.
TEST(LerCampoTipadoTest, Inteiros) {
  TLeitor l = LeitorCom("<g><a>-0012</a><b>x</b><c>99999999999</c><d>99999999999</d></g>");
  l.ExtrairGrupo(1, "g");
  EXPECT_EQ(Inteiro(l.LerCampoTipado(fcInteiro, "a")), 12);
  EXPECT_EQ(Inteiro(l.LerCampoTipado(fcInteiro, "b")), 0);
  EXPECT_EQ(Inteiro(l.LerCampoTipado(fcInteiro, "c")), 0);
  EXPECT_EQ(std::get<int64_t>(l.LerCampoTipado(fcInteiro64, "d")), 99999999999);
}

// A comma is accepted as decimal separator, and invalid text gives 0. With FloatIsIntString the
// digits are an integer scaled by the kind's places: 1250 is 12.50 at two places and 1.25 at
// three.
TEST(LerCampoTipadoTest, Decimais) {
  TLeitor l = LeitorCom("<g><v>1250</v><w>abc</w><x>1,5</x></g>");
  l.ExtrairGrupo(1, "g");
  EXPECT_DOUBLE_EQ(Numero(l.LerCampoTipado(fcDecimal2, "v")), 1250);
  EXPECT_DOUBLE_EQ(Numero(l.LerCampoTipado(fcDecimal2, "w")), 0);
  EXPECT_DOUBLE_EQ(Numero(l.LerCampoTipado(fcDecimal4, "x")), 1.5);
  l.FloatIsIntString = true;
  EXPECT_DOUBLE_EQ(Numero(l.LerCampoTipado(fcDecimal2, "v")), 12.50);
  EXPECT_DOUBLE_EQ(Numero(l.LerCampoTipado(fcDecimal3, "v")), 1.25);
}

// One date or time string and the TDateTime it must read as.
struct CasoData {
  const char* nome;
  TpcnFormatoCampo tipo;
  std::string conteudo;
  TDateTime esperado;
};
// A trailing time-zone offset is ignored. A day-first date may be followed by T, a space or
// nothing before the time, and missing seconds read as zero.
const CasoData kCasosData[] = {
    {"Data", fcData, "2024-03-05", EncodeDate(2024, 3, 5)},
    {"DataHoraComFuso", fcDataHora, "2024-03-05T14:07:09-03:00", EncodeDateTime(2024, 3, 5, 14, 7, 9, 0)},
    {"DataHoraBarrasT", fcDataHora, "05/03/2024T14:07:09", EncodeDateTime(2024, 3, 5, 14, 7, 9, 0)},
    {"DataHoraBarrasEspaco", fcDataHora, "05/03/2024 14:07:09", EncodeDateTime(2024, 3, 5, 14, 7, 9, 0)},
    {"DataHoraBarrasJunto", fcDataHora, "05/03/202414:07:09", EncodeDateTime(2024, 3, 5, 14, 7, 9, 0)},
    {"DataHoraSemSegundos", fcDataHora, "2024-03-05T14:07", EncodeDateTime(2024, 3, 5, 14, 7, 0, 0)},
    {"Hora", fcHora, "14:07:09", EncodeTime(14, 7, 9, 0)},
    {"DataCompacta", fcDataCompacta, "20240305", EncodeDate(2024, 3, 5)},
    {"HoraCompacta", fcHoraCompacta, "140709", EncodeTime(14, 7, 9, 0)},
    {"DataBR", fcDataBR, "05/03/2024", EncodeDate(2024, 3, 5)},
    {"DataHoraCompacta", fcDataHoraCompacta, "20240305140709", EncodeDateTime(2024, 3, 5, 14, 7, 9, 0)},
    {"DataBRCompacta", fcDataBRCompacta, "05032024", EncodeDate(2024, 3, 5)},
};
class LerDataTest : public ::testing::TestWithParam<CasoData> {};
TEST_P(LerDataTest, PelasPosicoes) {
  TLeitor l = LeitorCom("<g><d>" + GetParam().conteudo + "</d></g>");
  l.ExtrairGrupo(1, "g");
  EXPECT_DOUBLE_EQ(Numero(l.LerCampoTipado(GetParam().tipo, "d")), GetParam().esperado);
}
INSTANTIATE_TEST_SUITE_P(Casos, LerDataTest, ::testing::ValuesIn(kCasosData),
                         [](const auto& i) { return std::string(i.param.nome); });

// A bad month, non-digits, text that is too short, hour 24 and an all-zero date each throw
// EConvertError. Text with ':' is read as fcHora and the rest as fcData.
TEST(LerCampoTipadoTest, DataMalformadaLevantaErroDeConversao) {
  for (const char* conteudo : {"2024-xx-05", "2024-13-05", "2024", "24:00:00", "0000-00-00"}) {
    SCOPED_TRACE(conteudo);
    TLeitor l = LeitorCom(std::string("<g><d>") + conteudo + "</d><h>" + conteudo + "</h></g>");
    l.ExtrairGrupo(1, "g");
    EXPECT_THROW(l.LerCampoTipado(std::string(conteudo).find(':') != std::string::npos ? fcHora : fcData, "d"),
                 EConvertError);
  }
}

// Kinds that LerCampoTipado does not read throw EOrvDFeException. The message names the tag
// trimmed and in upper case, followed by the content.
TEST(LerCampoTipadoTest, TipoQueNaoSeLe) {
  TLeitor l = LeitorCom("<g><ok>true</ok></g>");
  l.ExtrairGrupo(1, "g");
  for (TpcnFormatoCampo tipo : {fcLogico, fcTextoIntegral, fcNumeroTexto, fcDecimal1})
    EXPECT_THAT([&] { l.LerCampoTipado(tipo, " ok "); },
                ThrowsMessage<EOrvDFeException>(StrEq("Tag <OK> com conteúdo inválido. true")));
}

// A value of 2,000,000 bytes: without </g> the group is not found and Grupo is "". Once closed, a
// reads in full, b has no closing tag and reads as "", and the non-numeric a read as an integer
// gives 0.
TEST(LerCampoTipadoTest, ValorEnorme) {
  const std::string enorme(2'000'000, 'x');
  TLeitor l = LeitorCom("<g><a>" + enorme + "</a><b>" + enorme);
  l.ExtrairGrupo(1, "g");
  EXPECT_EQ(l.Grupo, "");
  l.Arquivo = "<g><a>" + enorme + "</a><b>" + enorme + "</g>";
  l.ExtrairGrupo(1, "g");
  EXPECT_EQ(Texto(l.LerCampoTipado(fcTexto, "a")), enorme);
  EXPECT_EQ(Texto(l.LerCampoTipado(fcTexto, "b")), "");
  EXPECT_EQ(Inteiro(l.LerCampoTipado(fcInteiro, "a")), 0);
}

// CNPJ is returned when its content is not blank, otherwise CPF, so a CNPJ holding only a space
// falls back.
TEST(LerCNPJouCPFTest, CNPJSenaoCPF) {
  TLeitor l = LeitorCom("<dest><CNPJ> </CNPJ><CPF>52998224725</CPF></dest>");
  l.ExtrairGrupo(1, "dest");
  EXPECT_EQ(l.LerCNPJouCPF(), "52998224725");
  l.Arquivo = "<dest><CNPJ>06929383000163</CNPJ><CPF>52998224725</CPF></dest>";
  l.ExtrairGrupo(1, "dest");
  EXPECT_EQ(l.LerCNPJouCPF(), "06929383000163");
}

// Values come from Grupo in double or single quotes, with entities unescaped. A trailing '=' in
// the name is accepted, and an empty or absent name gives "". The second argument names the tag to
// search from.
TEST(LerAtributoTest, AspasDuplasESimples) {
  TLeitor l = LeitorCom("<NFe><infNFe versao=\"4.00\" Id=\"NFe123\"><ide/></infNFe></NFe>");
  l.ExtrairGrupo(1, "NFe");
  EXPECT_EQ(l.LerAtributo("Id"), "NFe123");
  EXPECT_EQ(l.LerAtributo("versao", "infNFe"), "4.00");
  EXPECT_EQ(l.LerAtributo("Id="), "NFe123");
  EXPECT_EQ(l.LerAtributo(""), "");
  EXPECT_EQ(l.LerAtributo("ausente"), "");
  l.Arquivo = "<NFe><infNFe Id='NFe9' a=\"x&amp;y\"/></NFe>";
  l.ExtrairGrupo(1, "NFe");
  EXPECT_EQ(l.LerAtributo("Id"), "NFe9");
  EXPECT_EQ(l.LerAtributo("a"), "x&y");
}

// The search starts at the first occurrence of the second argument and accepts spaces around '='.
// A start text that is not found falls back to the start of the group.
TEST(LerAtributoTest, ProcuraAPartirDaTag) {
  TLeitor l = LeitorCom("<r><a Id=\"1\"/><b Id = \"2\"/></r>");
  l.ExtrairGrupo(1, "r");
  EXPECT_EQ(l.LerAtributo("Id"), "1");
  EXPECT_EQ(l.LerAtributo("Id", "<b"), "2");
  EXPECT_EQ(l.LerAtributo("Id", "<ausente"), "1");
}

// An unquoted value or a quote that never closes gives "" rather than an error.
TEST(LerAtributoTest, SemAspasOuSemFechamentoFicaVazio) {
  TLeitor l = LeitorCom("<r><a Id=1 versao=\"4.00\"/></r>");
  l.ExtrairGrupo(1, "r");
  EXPECT_EQ(l.LerAtributo("Id"), "");
  l.Arquivo = "<r><a Id=\"1/></r>";
  l.ExtrairGrupo(1, "r");
  EXPECT_EQ(l.LerAtributo("Id"), "");
}

// A fragment written by the generator gives back the values it was given.
TEST(IdaEVoltaTest, GeradorELeitor) {
  const TDateTime emissao = EncodeDateTime(2024, 3, 5, 14, 7, 9, 0);
  TGerador g;
  g.EscreverTagGrupo("infNFe versao=\"4.00\" Id=\"NFe35240612345678000195650010000000011123456780\"", "A01");
  g.EscreverTagGrupo("ide", "B01");
  g.EscreverCampo(fcInteiro, "B02", "cUF", 2, 2, 1, 35, "UF");
  // Text with <, &, and both kinds of quote is filtered on write and comes back unchanged when
  // read.
  g.EscreverCampo(fcTexto, "B04", "natOp", 1, 60, 1, "Venda <b> & \"cia\" 'x'", "Natureza", true);
  g.EscreverCampo(fcDataHora, "B09", "dhEmi", 19, 19, 1, emissao, "Emissão");
  g.EscreverCampo(fcData, "B10", "dSaiEnt", 10, 10, 1, EncodeDate(2024, 3, 6), "Saída");
  g.EscreverCampo(fcHora, "B10a", "hSaiEnt", 8, 8, 1, EncodeTime(8, 0, 1, 0), "Hora");
  g.EscreverCampo(fcInteiro64, "B11", "nLote", 1, 15, 1, int64_t{123456789012}, "Lote");
  g.EscreverCampo(fcDigitos, "B12", "cMunFG", 7, 7, 1, "3550308", "Município");
  g.EscreverTagGrupo("/ide", "");
  g.EscreverTagGrupo("total", "W01");
  // Raw 1234567 is 123.4567, written at two places as 123.46, the value read back below.
  g.EscreverCampo(fcDecimal2, "W16", "vNF", 1, 13, 1, Currency::FromRaw(1234567), "Total");
  g.EscreverCampo(fcDecimal4, "W17", "qCom", 1, 11, 1, 2.5, "Quantidade");
  g.EscreverTagGrupo("/total", "");
  g.EscreverTagGrupo("/infNFe", "");
  // An alert would mean a value was changed on write, so the list is printed when this fails.
  ASSERT_EQ(g.ListaDeAlertas.Count(), 0) << g.ListaDeAlertas.Text();

  TLeitor l = LeitorCom(g.ArquivoFormatoXML);
  ASSERT_FALSE(l.ExtrairGrupo(1, "infNFe").empty());
  EXPECT_EQ(l.LerAtributo("Id"), "NFe35240612345678000195650010000000011123456780");
  ASSERT_FALSE(l.ExtrairGrupo(2, "ide").empty());
  EXPECT_EQ(Inteiro(l.LerCampoTipado(fcInteiro, "cUF")), 35);
  EXPECT_EQ(Texto(l.LerCampoTipado(fcTexto, "natOp")), "Venda <b> & \"cia\" 'x'");
  EXPECT_DOUBLE_EQ(Numero(l.LerCampoTipado(fcDataHora, "dhEmi")), emissao);
  EXPECT_DOUBLE_EQ(Numero(l.LerCampoTipado(fcData, "dSaiEnt")), EncodeDate(2024, 3, 6));
  EXPECT_DOUBLE_EQ(Numero(l.LerCampoTipado(fcHora, "hSaiEnt")), EncodeTime(8, 0, 1, 0));
  EXPECT_EQ(std::get<int64_t>(l.LerCampoTipado(fcInteiro64, "nLote")), 123456789012);
  EXPECT_EQ(Texto(l.LerCampoTipado(fcDigitos, "cMunFG")), "3550308");
  ASSERT_FALSE(l.ExtrairGrupo(2, "total").empty());
  EXPECT_DOUBLE_EQ(Numero(l.LerCampoTipado(fcDecimal2, "vNF")), 123.46);
  EXPECT_DOUBLE_EQ(Numero(l.LerCampoTipado(fcDecimal4, "qCom")), 2.5);
}

// Reads a compact sample file with layout-4 tags, going group by group through the levels.
TEST(LeitorAmostraTest, NotaDeOutroEmissor) {
  TLeitor l;
  l.Arquivo = teste::LerArquivo(orv::teste::PastaTestdata() + "/samples/nfe/nfe_layout4.compact.xml");
  ASSERT_FALSE(l.ExtrairGrupo(1, "infNFe").empty());
  EXPECT_EQ(l.LerAtributo("Id"), "NFe43180906929383000163550010000000261000010301");
  EXPECT_EQ(l.LerAtributo("versao"), "4.00");
  l.ExtrairGrupo(2, "ide");
  EXPECT_EQ(Inteiro(l.LerCampoTipado(fcInteiro, "cUF")), 43);
  EXPECT_EQ(Inteiro(l.LerCampoTipado(fcInteiro, "nNF")), 26);
  EXPECT_DOUBLE_EQ(Numero(l.LerCampoTipado(fcDataHora, "dhSaiEnt")),
                   EncodeDateTime(2018, 9, 25, 15, 14, 0, 0));
  l.ExtrairGrupo(2, "emit");
  EXPECT_EQ(l.LerCNPJouCPF(), "06929383000163");
  EXPECT_EQ(Texto(l.LerCampoTipado(fcTexto, "xNome")), "UMA RAZAO SOCIAL DE TESTE QUALQUER");
  // Occurrence 1 is the first det; nItem is read from it, and prod is then taken at level 3 inside
  // it.
  l.ExtrairGrupo(2, "det", "", 1);
  EXPECT_EQ(l.LerAtributo("nItem"), "1");
  l.ExtrairGrupo(3, "prod");
  EXPECT_EQ(Texto(l.LerCampoTipado(fcTexto, "cEAN")), "SEM GTIN");
  // The sample has only one item, so a second det gives "".
  EXPECT_EQ(l.ExtrairGrupo(2, "det", "", 2), "");
  l.ExtrairGrupo(2, "total");
  EXPECT_DOUBLE_EQ(Numero(l.LerCampoTipado(fcDecimal2, "vNF")), 500.0);
}

// LerArquivoTexto turns each bare LF into CRLF, keeps existing CRLF and ends the text with CRLF.
// After the file is removed, the same call throws EFOpenError.
TEST(LerArquivoTextoTest, LinhasTerminadasEmCRLF) {
  const std::string nome = ::testing::TempDir() + "leitor_teste.xml";
  {
    std::ofstream f(nome, std::ios::binary);
    f << "<a>\n<b>1</b>\r\n</a>";
  }
  TLeitor l;
  EXPECT_TRUE(l.LerArquivoTexto(nome));
  EXPECT_EQ(l.Arquivo, "<a>\r\n<b>1</b>\r\n</a>\r\n");
  std::remove(nome.c_str());
  EXPECT_THROW(l.LerArquivoTexto(nome), EFOpenError);
}

}  // namespace
}  // namespace orv
