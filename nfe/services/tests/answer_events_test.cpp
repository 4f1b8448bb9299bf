// The events of a query's answer cut as the authority wrote them: found by
// namespace whatever the prefix, their bytes untouched (markup that reads
// like a tag included), only the declarations they inherit added.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "nfe/services/query/answer_events.h"
#include "nfe/services/query/ret_cons_sit.h"

namespace orv {
namespace {

const std::string kNS = "http://www.portalfiscal.inf.br/nfe";

// A signed event's bytes, with what a scan of tags could misread: a comment
// and a CDATA section holding tags, a '>' in an attribute, an empty element,
// character references and line breaks inside tags.
const std::string kEvento =
    "<evento xmlns=\"" + kNS + "\" versao=\"1.00\"><infEvento Id=\"ID1101113526\" x='a>b'>"
    "<!-- <procEventoNFe> --><chNFe>3526</chNFe><xJust><![CDATA[<retEvento/> & ]]>&#233;&amp;</xJust>"
    "<vazio/><vazio\n  a=\"1\"\n/></infEvento><Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\">"
    "<SignatureValue>AbC+/=</SignatureValue></Signature></evento>";

struct TCaso {
  const char* nome;
  std::string resposta;
  std::vector<std::string> eventos;
};

class EventosDaRespostaTest : public ::testing::TestWithParam<TCaso> {};

TEST_P(EventosDaRespostaTest, CortadosComoASefazEscreveu) {
  std::vector<std::string> eventos;
  std::string erro;
  ASSERT_TRUE(EventosDaResposta(GetParam().resposta, eventos, erro)) << erro;
  EXPECT_EQ(eventos, GetParam().eventos);
}

const std::string kRetEvento = "<retEvento versao=\"1.00\"><infEvento><cStat>135</cStat></infEvento></retEvento>";

INSTANTIATE_TEST_SUITE_P(
    Grafias, EventosDaRespostaTest,
    ::testing::Values(
        // The answer's default namespace: declared on the event alone.
        TCaso{"PadraoHerdado",
              "<?xml version=\"1.0\"?><retConsSitNFe xmlns=\"" + kNS + "\" versao=\"4.00\"><cStat>101</cStat>"
              "<procEventoNFe versao=\"1.00\">" + kEvento + kRetEvento + "</procEventoNFe></retConsSitNFe>",
              {"<procEventoNFe xmlns=\"" + kNS + "\" versao=\"1.00\">" + kEvento + kRetEvento + "</procEventoNFe>"}},
        // Declared on itself: as it stands.
        TCaso{"PadraoProprio",
              "<retConsSitNFe xmlns=\"" + kNS + "\"><procEventoNFe xmlns=\"" + kNS + "\" versao=\"1.00\">" +
                  kEvento + "</procEventoNFe></retConsSitNFe>",
              {"<procEventoNFe xmlns=\"" + kNS + "\" versao=\"1.00\">" + kEvento + "</procEventoNFe>"}},
        // A prefix of the root: only the prefixes it uses go with it.
        TCaso{"Prefixado",
              "<nfe:retConsSitNFe xmlns:nfe=\"" + kNS + "\" xmlns:x=\"urn:outro\" versao=\"4.00\">"
              "<nfe:cStat>101</nfe:cStat><nfe:procEventoNFe\tversao='1.00' x:a=\"1\">" + kEvento +
                  "<nfe:retEvento versao=\"1.00\"><nfe:cStat>135</nfe:cStat></nfe:retEvento></nfe:procEventoNFe>"
                  "<nfe:procEventoNFe/></nfe:retConsSitNFe>",
              {"<nfe:procEventoNFe xmlns:nfe=\"" + kNS + "\" xmlns:x=\"urn:outro\"\tversao='1.00' x:a=\"1\">" +
                   kEvento +
                   "<nfe:retEvento versao=\"1.00\"><nfe:cStat>135</nfe:cStat></nfe:retEvento></nfe:procEventoNFe>",
               "<nfe:procEventoNFe xmlns:nfe=\"" + kNS + "\"/>"}},
        // Another namespace's, one without namespace and one not under the
        // root are no events of the answer.
        TCaso{"SoOsDoEspacoDaNFeSobARaiz",
              "<retConsSitNFe xmlns=\"" + kNS + "\"><procEventoNFe xmlns=\"urn:outro\"/>"
              "<procEventoNFe xmlns=\"\"/><protNFe><procEventoNFe/></protNFe></retConsSitNFe>",
              {}}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST(EventosDaResposta, TextoQueNaoEXmlDizPorQue) {
  const char* casos[] = {
      "<retConsSitNFe><nfe:procEventoNFe/></retConsSitNFe>",  // a prefix never declared
      "<retConsSitNFe><procEventoNFe></retConsSitNFe>",       // not well-formed
      "<!DOCTYPE r [<!ENTITY e \"x\">]><r>&e;</r>",           // a DTD
      "",
  };
  for (const char* texto : casos) {
    SCOPED_TRACE(texto);
    std::vector<std::string> eventos{"antes"};
    std::string erro;
    EXPECT_FALSE(EventosDaResposta(texto, eventos, erro));
    EXPECT_FALSE(erro.empty());
    EXPECT_TRUE(eventos.empty());
  }
}

// The query's reader takes its events so: read, and kept byte for byte.
TEST(EventosDaResposta, LeitorDaConsultaGuardaOEventoPrefixado) {
  const std::string evento =
      "<evento xmlns=\"" + kNS + "\" versao=\"1.00\"><infEvento Id=\"ID110111352601\"><tpEvento>110111</tpEvento>"
      "<chNFe>35260111222333000181650010000000421000000427</chNFe></infEvento></evento>";
  TRetConsSitNFe r;
  r.XmlRetorno = "<n:retConsSitNFe xmlns:n=\"" + kNS + "\"><n:cStat>101</n:cStat><n:procEventoNFe versao=\"1.00\">" +
                 evento + "<n:retEvento><n:infEvento><n:cStat>135</n:cStat><n:nProt>135260000000077</n:nProt>"
                          "</n:infEvento></n:retEvento></n:procEventoNFe></n:retConsSitNFe>";
  r.InterpretarResposta();
  EXPECT_EQ(r.ErroLeitura, "");
  EXPECT_EQ(r.cStat, 101);
  ASSERT_EQ(r.procEventoNFe->Count(), 1);
  const TRetEventoNFe& lido = (*r.procEventoNFe)[0].RetEventoNFe;
  EXPECT_EQ(lido.XML.substr(0, lido.XML.find(evento)),
            "<n:procEventoNFe xmlns:n=\"" + kNS + "\" versao=\"1.00\">");
  EXPECT_EQ(lido.InfEvento.tpEvento, teCancelamento);
  ASSERT_EQ(lido.retEvento.Count(), 1);
  EXPECT_EQ(lido.retEvento[0].RetInfEvento.nProt, "135260000000077");
}

}  // namespace
}  // namespace orv
