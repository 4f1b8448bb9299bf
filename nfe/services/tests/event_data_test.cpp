// The event data and the reader of event documents: the recorded answers,
// the samples, and the answer fields that only synthetic answers show.
#include <gtest/gtest.h>

#include "foundation/util/xml_html_text.h"
#include "nfe/services/events/ret_evento_nfe.h"
#include "nfe/services/tests/services_test_util.h"
#include "test_support/build_paths.h"

namespace orv {
namespace {

using teste::LerArquivo;
using teste::RespostaGravada;

// Each test below reads its event samples from this folder, resolved at static initialisation from
// the test data root.
const std::string kAmostras = orv::teste::PastaTestdata() + "/samples/events";

// When cOrgao is 0 the organ comes from the key's first two digits, so the key starting 35 gives
// 35; a set cOrgao of 43 wins over the key, and an empty key or one starting with a non-digit
// gives 0.
TEST(DadosEvento, OrgaoDoEventoPeloOrgaoOuPelaChave) {
  struct Caso {
    int32_t cOrgao;
    std::string chave;
    int32_t esperado;
  } casos[] = {{0, "35240511222333000181650010000012341102030405", 35},
               {43, "35240511222333000181650010000012341102030405", 43},
               {0, "", 0},
               {0, "X5", 0}};
  for (const Caso& c : casos) {
    TInfEvento e;
    e.cOrgao = c.cOrgao;
    e.chNFe = c.chave;
    // The streamed organ and key name the failing case.
    EXPECT_EQ(e.OrgaoDoEvento(), c.esperado) << c.cOrgao << " " << c.chave;
  }
}

// Two kinds share 110112: the place in the enumeration names the text.
TEST(DadosEvento, DescricaoPeloTipo) {
  // Only the type is set, so the expected text depends on tpEvento alone; the three kinds
  // expecting "" show that a kind may have no description.
  struct Caso {
    TTipoEventoDFe tipo;
    std::string descricao;
  } casos[] = {{teCancelamento, "Cancelamento"},
               {teEncerramento, "Encerramento"},
               {teCancelamentoPorSubstituicao, "Cancelamento por substituicao"},
               {teEvento110192, "Insucesso na Entrega da NF-e"},
               {teCancConcFinanceira, "Cancelamento Conciliação Financeira"},
               {teNaoMapeado, ""},
               {tePrestDesacordo, ""},
               {teRegistroPassagemMDFe, ""}};
  for (const Caso& c : casos) {
    TInfEvento e;
    e.tpEvento = c.tipo;
    EXPECT_EQ(e.EventDescription(), c.descricao) << static_cast<int>(c.tipo);
  }
  TInfEvento cancelamento;
  cancelamento.tpEvento = teCancelamento;
  // The code is the six-digit text form of the enumeration value, as the writer puts it in
  // tpEvento and in the Id.
  EXPECT_EQ(cancelamento.CodigoTipoEvento(), "110111");
}

// An empty condition of use is replaced by kCondicaoUsoCCe, 525 characters long, while a text of
// two spaces is kept as given and not trimmed to empty.
TEST(DadosEvento, CondicaoDeUsoVaziaRecebeAPadrao) {
  TDetEvento d;
  // A fresh detail starts with no condition, so the default comes only from AtribuirCondicaoUso.
  EXPECT_EQ(d.xCondUso(), "");
  d.AtribuirCondicaoUso("");
  EXPECT_EQ(d.xCondUso().size(), 525u);
  EXPECT_EQ(d.xCondUso(), kCondicaoUsoCCe);
  d.AtribuirCondicaoUso("  ");
  EXPECT_EQ(d.xCondUso(), "  ");
}

TEST(RespostaEvento, CancelamentoGravadoLidoDoEnvelope) {
  TRetEventoNFe r;
  // The reader gets only the content cut out of the recorded envelope under the result element,
  // not the envelope itself.
  r.XmlRetorno = SeparaDados(RespostaGravada("docs_evento110111.xml"), "nfeRecepcaoEventoResult");
  ASSERT_TRUE(r.InterpretarResposta());
  EXPECT_EQ(r.idLote, 201705051652506);
  EXPECT_EQ(r.cStat, 128);
  EXPECT_EQ(r.cOrgao, 35);
  EXPECT_EQ(r.versao, "1.00");
  ASSERT_EQ(r.retEvento.Count(), 1);
  const TRetInfEvento& ret = r.retEvento[0].RetInfEvento;
  EXPECT_EQ(ret.cStat, 155);
  EXPECT_TRUE(ret.EventoRegistrado());
  EXPECT_EQ(ret.tpEvento, teCancelamento);
  EXPECT_EQ(ret.nProt, "135170002129076");
  EXPECT_EQ(ret.CNPJDest, "00423803000159");
  EXPECT_EQ(ret.emailDest, "fulano@mail.com.br");
  // The registration time compares as a whole date-time value, down to the second.
  EXPECT_EQ(ret.dhRegEvento, EncodeDateTime(2017, 5, 5, 16, 52, 52, 0));
  // rfind with start 0 only matches at position 0, so this checks that the kept XML begins with
  // the infEvento element.
  EXPECT_EQ(ret.XML.rfind("<infEvento", 0), 0u);
}

// A processed batch may still refuse an event: its own status tells.
TEST(RespostaEvento, EventoRecusadoNumLoteProcessado) {
  TRetEventoNFe r;
  r.XmlRetorno =
      SeparaDados(RespostaGravada("recorded_evento210210_an.xml"), "nfeRecepcaoEventoNFResult");
  ASSERT_TRUE(r.InterpretarResposta());
  EXPECT_EQ(r.cStat, 128);
  ASSERT_EQ(r.retEvento.Count(), 1);
  EXPECT_EQ(r.retEvento[0].RetInfEvento.cStat, 573);
  EXPECT_FALSE(r.retEvento[0].RetInfEvento.EventoRegistrado());
  EXPECT_EQ(r.retEvento[0].RetInfEvento.tpEvento, teManifDestCiencia);
}

// A processed event document carries the event and one answer but no batch, so cStat and idLote
// stay 0 while the event fields come from infEvento.
TEST(RespostaEvento, ProcEventoDaAmostraTrazEventoERespostaSemLote) {
  TRetEventoNFe r;
  r.XmlRetorno = LerArquivo(kAmostras + "/procEventoNFe_110110_real.xml");
  ASSERT_TRUE(r.InterpretarResposta());
  EXPECT_EQ(r.versao, "1.00");
  EXPECT_EQ(r.cStat, 0);
  EXPECT_EQ(r.idLote, 0);
  EXPECT_EQ(r.InfEvento.Id, "ID1101105318101102879300017355001000006670120427680001");
  EXPECT_EQ(r.InfEvento.tpEvento, teCCe);
  EXPECT_EQ(r.InfEvento.CNPJ, "11028793000173");
  EXPECT_EQ(r.InfEvento.versaoEvento, "1.00");
  EXPECT_EQ(r.InfEvento.detEvento.descEvento, "Carta de Correcao");
  // No condition text is set here, so this match rests on how the reader fills xCondUso from the
  // sample.
  EXPECT_EQ(r.InfEvento.detEvento.xCondUso(), kCondicaoUsoCCe);
  ASSERT_EQ(r.retEvento.Count(), 1);
  EXPECT_GT(r.retEvento[0].RetInfEvento.cStat, 0);
}

TEST(RespostaEvento, EventoAssinadoTrazAssinaturaEMantemAsRespostas) {
  TRetEventoNFe r;
  r.XmlRetorno = SeparaDados(LerArquivo(kAmostras + "/envEvento_110111_cancelamento.xml"),
                             "evento", true);
  ASSERT_TRUE(r.InterpretarResposta());
  EXPECT_EQ(r.InfEvento.tpEvento, teCancelamento);
  EXPECT_FALSE(r.InfEvento.detEvento.nProt.empty());
  EXPECT_EQ(r.InfEvento.detEvento.xCondUso(), kCondicaoUsoCCe);
  // The signature points at the event by its Id with a leading '#'.
  EXPECT_EQ(r.signature.URI, "#" + r.InfEvento.Id);
  // 28 characters is the base64 length of a 20-byte digest.
  EXPECT_EQ(r.signature.DigestValue.size(), 28u);
  // A signed event on its own has no answers, so retEvento stays empty.
  EXPECT_EQ(r.retEvento.Count(), 0);
}

TEST(RespostaEvento, CamposDaRespostaESegundaLeituraAcrescenta) {
  const std::string resposta =
      "<retEnvEvento versao=\"1.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"><idLote>4"
      "</idLote><cStat>128</cStat><retEvento versao=\"1.00\"><infEvento Id=\"ID9\"><cStat>135"
      "</cStat><CPFDest>52998224725</CPFDest><chNFePend>1</chNFePend><chNFePend>2</chNFePend>"
      "<chNFePend>3</chNFePend></infEvento></retEvento></retEnvEvento>";
  TRetEventoNFe r;
  r.XmlRetorno = resposta;
  ASSERT_TRUE(r.InterpretarResposta());
  // Reading the same text twice appends a second answer instead of replacing the first, giving two
  // items.
  ASSERT_TRUE(r.InterpretarResposta());
  ASSERT_EQ(r.retEvento.Count(), 2);
  const TRetInfEvento& ret = r.retEvento[1].RetInfEvento;
  EXPECT_EQ(ret.Id, "ID9");
  // The CPFDest value is read into the CNPJDest field.
  EXPECT_EQ(ret.CNPJDest, "52998224725");
  // Each repeated chNFePend element becomes its own item, kept in document order.
  ASSERT_EQ(ret.chNFePend.Count(), 3);
  EXPECT_EQ(ret.chNFePend[2].chNFePend, "3");

  r.XmlRetorno.clear();
  // An empty text makes the reader return false.
  EXPECT_FALSE(r.InterpretarResposta());
  r.XmlRetorno = "<retEnvEvento><cStat>1";
  // A truncated document also fails, and the asserts below show that the fields from the last good
  // reading stay as they were: two answers and idLote 4.
  EXPECT_FALSE(r.InterpretarResposta());
  EXPECT_EQ(r.retEvento.Count(), 2);
  EXPECT_EQ(r.idLote, 4);
}

}  // namespace
}  // namespace orv
