/*
 * Tests the generic scheme that maps enum values to text codes through TEntradaCodigo tables,
 * using a local four-value enum to pin down its rules. The last matching entry wins both when
 * writing and when reading. Reading ignores letter case but not spaces. A failed read returns the
 * first entry's value with ok false. The same rules are then checked for the general enumerations
 * through shared CasoEnum cases, followed by stored ordinals, the parallel UF tables and
 * NomeParaSchemaDFe, whose invalid input throws Exception with the rebuilt name in the message.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "foundation/base/exceptions.h"
#include "foundation/conversions/conversion.h"
#include "foundation/conversions/general_enums.h"
#include "foundation/tests/conversion_cases.h"

using namespace orv;
using namespace orv::teste;
using ::testing::StrEq;
using ::testing::ThrowsMessage;

namespace {

// Four values stored in one byte; corPreto is listed only under the empty code, which lets empty
// input read successfully.
enum TCor : uint8_t { corAzul, corVerde, corVermelho, corPreto };

// Value listed twice, code listed twice, the empty code.
constexpr TEntradaCodigo<TCor> kCores[] = {
    {"AZ", corAzul}, {"VD", corVerde}, {"vd", corVermelho}, {"az2", corAzul}, {"", corPreto}};

// Writing keeps the last entry for the value: corAzul, listed as "AZ" then "az2", writes "az2".
// corPreto writes the empty string as a real code.
TEST(EsquemaDeConversao, ValorListadoDuasVezesEscreveOUltimoCodigo) {
  EXPECT_EQ(EnumeradoParaCodigo(corAzul, kCores), "az2");
  EXPECT_EQ(EnumeradoParaCodigo(corVerde, kCores), "VD");
  EXPECT_EQ(EnumeradoParaCodigo(corPreto, kCores), "");
}

// A value with no entry gives the empty string, the same text corPreto writes in kCores, so an
// empty result alone does not show whether the value was listed.
TEST(EsquemaDeConversao, ValorNaoListadoEscreveVazio) {
  constexpr TEntradaCodigo<TCor> tabela[] = {{"AZ", corAzul}};
  EXPECT_EQ(EnumeradoParaCodigo(corVerde, tabela), "");
}

struct CasoLeituraCor {
  const char* nome;
  std::string codigo;
  TCor valor;
  bool ok;
};
// Matching ignores case but is otherwise exact: " AZ" and "AZ2 " fail because spaces are not
// trimmed, and each failure here returns corAzul, the first entry.
const CasoLeituraCor kLeiturasCor[] = {
    {"UltimaEntradaVence", "VD", corVermelho, true},  // "VD" and "vd" both match
    {"IgnoraCaixa", "aZ", corAzul, true},
    {"Vazio", "", corPreto, true},
    {"NaoApara", " AZ", corAzul, false},             // first entry, not ok
    {"NaoListado", "XX", corAzul, false},
    {"NaoAparaNoFim", "AZ2 ", corAzul, false},
};
class LeituraCorTest : public ::testing::TestWithParam<CasoLeituraCor> {};
TEST_P(LeituraCorTest, LeComAsRegrasDoEsquema) {
  // Starts opposite to the expected flag, so the call must write ok for the check to pass.
  bool ok = !GetParam().ok;
  EXPECT_EQ(CodigoParaEnumerado<TCor>(ok, GetParam().codigo, kCores), GetParam().valor);
  EXPECT_EQ(ok, GetParam().ok);
}
INSTANTIATE_TEST_SUITE_P(Casos, LeituraCorTest, ::testing::ValuesIn(kLeiturasCor),
                         [](const auto& i) { return std::string(i.param.nome); });

// Without an empty entry, "" is just an unlisted code: the first entry, corVerde, comes back with
// ok false.
TEST(EsquemaDeConversao, VazioSemEntradaVaziaVaiParaAPrimeira) {
  constexpr TEntradaCodigo<TCor> tabela[] = {{"VD", corVerde}, {"AZ", corAzul}};
  bool ok = true;
  EXPECT_EQ(CodigoParaEnumerado<TCor>(ok, "", tabela), corVerde);
  EXPECT_FALSE(ok);
}

// VerificarCaso runs one CasoEnum against its writer and reader; cases built directly rather than
// through Simetrico leave one of the two as nullptr.
class EnumeracoesGeraisTest : public ::testing::TestWithParam<CasoEnum> {};
TEST_P(EnumeracoesGeraisTest, EscreveELeComoATabela) { VerificarCaso(GetParam()); }

// Failed reads show the fallback each converter returns: RegimeEspecialISSQN falls back to
// reNenhum, listed last here, and IntegracaoPagamento to itNenhum, whose code is empty.
// SituacaoResumoNFe and ModalResumoCTe have no writer, and DeducaoDesoneracao has no reader.
// ModalResumoCTe accepts only the two-digit form, so "1" fails.
const CasoEnum kEnumeracoesGerais[] = {
    Simetrico("TipoImpressao", Escreve(TipoImpressaoParaCodigo), Le(CodigoParaTipoImpressao),
              {{tiSemGeracao, "0"}, {tiRetrato, "1"}, {tiPaisagem, "2"}, {tiSimplificado, "3"},
               {tiNFCe, "4"}, {tiMsgEletronica, "5"}},
              {{"6", tiSemGeracao, false}, {"", tiSemGeracao, false}}),
    Simetrico("TipoEmissao", Escreve(TipoEmissaoParaCodigo), Le(CodigoParaTipoEmissao),
              {{teNormal, "1"}, {teContingencia, "2"}, {teSCAN, "3"}, {teDPEC, "4"},
               {teFSDA, "5"}, {teSVCAN, "6"}, {teSVCRS, "7"}, {teSVCSP, "8"}, {teOffLine, "9"}},
              {{"0", teNormal, false}, {" 9", teNormal, false}}),
    Simetrico("TipoAmbiente", Escreve(TipoAmbienteParaCodigo), Le(CodigoParaTipoAmbiente),
              {{taProducao, "1"}, {taHomologacao, "2"}},
              {{"3", taProducao, false}, {" 1", taProducao, false}, {"2 ", taProducao, false}}),
    Simetrico("AplicativoEmissao", Escreve(AplicativoEmissaoParaCodigo),
              Le(CodigoParaAplicativoEmissao),
              {{aeAplicativoContribuinte, "0"}, {aeAvulsaFisco, "1"},
               {aeAvulsaContribuinteSite, "2"}, {aeAplicativoFisco, "3"}},
              {{"4", aeAplicativoContribuinte, false}}),
    Simetrico("RegimeEspecialISSQN", Escreve(RegimeEspecialISSQNParaCodigo),
              Le(CodigoParaRegimeEspecialISSQN),
              {{reMicroempresaMunicipal, "1"}, {reEstimativa, "2"},
               {reSociedadeProfissionais, "3"}, {reCooperativa, "4"},
               {reMicroempresarioIndividual, "5"}, {reMicroempresaEPP, "6"}, {reNenhum, "0"}},
              {{"7", reNenhum, false}, {"", reNenhum, false}}),
    Simetrico("ContribuinteICMSDest", Escreve(ContribuinteICMSDestParaCodigo),
              Le(CodigoParaContribuinteICMSDest),
              {{cdContribuinte, "1"}, {cdIsento, "2"}, {cdNaoContribuinte, "9"}},
              {{"3", cdContribuinte, false}}),
    Simetrico("IncentivoFiscalISSQN", Escreve(IncentivoFiscalISSQNParaCodigo),
              Le(CodigoParaIncentivoFiscalISSQN), {{ifSim, "1"}, {ifNao, "2"}},
              {{"0", ifSim, false}}),
    {"SituacaoResumoNFe", nullptr, Le(CodigoParaSituacaoResumoNFe), {},
     {{"1", snAutorizada, true}, {"2", snDenegada, true}, {"3", snCancelada, true},
      {"4", snCodigo4, true}, {"5", snAutorizada, false}}},
    {"ModalResumoCTe", nullptr, Le(CodigoParaModalResumoCTe), {},
     {{"01", mcRodoviario, true}, {"02", mcAereo, true}, {"03", mcAquaviario, true},
      {"04", mcFerroviario, true}, {"05", mcDutoviario, true}, {"06", mcMultimodal, true},
      {"1", mcRodoviario, false}, {"07", mcRodoviario, false}}},
    Simetrico("IntegracaoPagamento", Escreve(IntegracaoPagamentoParaCodigo),
              Le(CodigoParaIntegracaoPagamento),
              {{itNenhum, ""}, {itIntegrado, "1"}, {itNaoIntegrado, "2"}},
              {{"3", itNenhum, false}}),
    {"DeducaoDesoneracao", Escreve(DeducaoDesoneracaoParaCodigo), nullptr,
     {{ddNenhum, ""}, {ddDeduz, "1"}, {ddNaoDeduz, "0"}}, {}},
    Simetrico("EntradaSaidaNF", Escreve(EntradaSaidaNFParaCodigo), Le(CodigoParaEntradaSaidaNF),
              {{tnEntrada, "0"}, {tnSaida, "1"}}, {{"2", tnEntrada, false}}),
};
INSTANTIATE_TEST_SUITE_P(Tabelas, EnumeracoesGeraisTest, ::testing::ValuesIn(kEnumeracoesGerais),
                         NomeDoCaso);

// The database keeps some of these ordinals.
TEST(EnumeracoesGerais, OrdinaisNaOrdemDada) {
  // reNenhum's ordinal is 6 although it writes "0", so a stored ordinal and a code are different
  // things.
  EXPECT_EQ(reNenhum, 6);
  EXPECT_EQ(teOffLine, 8);
  EXPECT_EQ(tiMsgEletronica, 5);
  EXPECT_EQ(schprocGTVe, 14);
  EXPECT_EQ(taSomenteParaNaoAssinada, 3);
  EXPECT_EQ(prEsquerda, 2);
  EXPECT_EQ(prlBarra, 1);
  EXPECT_EQ(dgstMD2, 0);
  EXPECT_EQ(dgstRMD160, 3);
  EXPECT_EQ(dgstSHA1, 5);
  EXPECT_EQ(dgstSHA512, 7);
  // Both enums must stay one byte wide; the build fails otherwise.
  static_assert(sizeof(TpcnTipoEmissao) == 1 && sizeof(TSSLDgst) == 1);
}

// SiglasUF and CodigosIBGEUF are indexed in parallel in this order, which is not sorted by code;
// each pair is also checked through both lookup functions.
TEST(TabelaUF, SiglasECodigosParalelos) {
  const std::pair<const char*, int32_t> esperado[] = {
      {"AC", 12}, {"AL", 27}, {"AP", 16}, {"AM", 13}, {"BA", 29}, {"CE", 23}, {"DF", 53},
      {"ES", 32}, {"GO", 52}, {"MA", 21}, {"MT", 51}, {"MS", 50}, {"MG", 31}, {"PA", 15},
      {"PB", 25}, {"PR", 41}, {"PE", 26}, {"PI", 22}, {"RJ", 33}, {"RN", 24}, {"RS", 43},
      {"RO", 11}, {"RR", 14}, {"SC", 42}, {"SP", 35}, {"SE", 28}, {"TO", 17}};
  for (size_t i = 0; i < std::size(esperado); ++i) {
    EXPECT_EQ(SiglasUF[i], esperado[i].first);
    EXPECT_EQ(CodigosIBGEUF[i], esperado[i].second);
    EXPECT_EQ(SiglaUFParaCodigoIBGE(esperado[i].first), esperado[i].second);
    EXPECT_EQ(CodigoIBGEParaSiglaUF(esperado[i].second), esperado[i].first);
  }
}

TEST(TabelaUF, NaoListados) {
  // Abbreviation lookup is exact: lowercase, unknown, empty and padded input all give -1, and
  // unknown codes, including 0, give the empty string.
  EXPECT_EQ(SiglaUFParaCodigoIBGE("sp"), -1);
  EXPECT_EQ(SiglaUFParaCodigoIBGE("EX"), -1);
  EXPECT_EQ(SiglaUFParaCodigoIBGE(""), -1);
  EXPECT_EQ(SiglaUFParaCodigoIBGE("SP "), -1);
  EXPECT_EQ(CodigoIBGEParaSiglaUF(90), "");
  EXPECT_EQ(CodigoIBGEParaSiglaUF(0), "");
}

struct CasoSchema {
  const char* nome;
  std::string entrada;
  TSchemaDFe esperado;
};
// The text from the underscore on is dropped and "sch" is prepended unless already present. The
// result then matches without regard to case, so "RESNFE" gives schresNFe.
const CasoSchema kSchemas[] = {
    {"ResNFe", "resNFe_v1.01.xsd", schresNFe},
    {"ProcEventoNFe", "procEventoNFe_v1.00.xsd", schprocEventoNFe},
    {"JaComPrefixo", "schresEvento", schresEvento},
    {"CaixaIgnorada", "RESNFE", schresNFe},
    {"SemSufixo", "procGTVe", schprocGTVe},
    {"ProcCTeOS", "procCTeOS_v3.00.xsd", schprocCTeOS},
    {"ResBPe", "resBPe_v1.00.xsd", schresBPe},
};
class NomeParaSchemaDFeTest : public ::testing::TestWithParam<CasoSchema> {};
TEST_P(NomeParaSchemaDFeTest, Converte) {
  EXPECT_EQ(NomeParaSchemaDFe(GetParam().entrada), GetParam().esperado);
}
INSTANTIATE_TEST_SUITE_P(Casos, NomeParaSchemaDFeTest, ::testing::ValuesIn(kSchemas),
                         [](const auto& i) { return std::string(i.param.nome); });

// An invalid name and the exact message expected; the message quotes the name after the suffix is
// dropped and "sch" is added.
struct CasoSchemaInvalido {
  const char* nome;
  std::string entrada, mensagem;
};
const CasoSchemaInvalido kSchemasInvalidos[] = {
    {"Desconhecido", "resDFe_v1.00.xsd", "\"schresDFe\" não é um valor TSchemaDFe válido."},
    // The prefix test counts letter case, so "SCH" gets one more "sch".
    {"PrefixoMaiusculo", "SCHresNFe", "\"schSCHresNFe\" não é um valor TSchemaDFe válido."},
    {"Vazio", "", "\"sch\" não é um valor TSchemaDFe válido."},
    {"SoSufixo", "_v1.00.xsd", "\"sch\" não é um valor TSchemaDFe válido."},
};
class NomeParaSchemaDFeInvalidoTest : public ::testing::TestWithParam<CasoSchemaInvalido> {};
// The general Exception type is expected, and the whole message is compared exactly.
TEST_P(NomeParaSchemaDFeInvalidoTest, LevantaAExcecaoGeral) {
  EXPECT_THAT([&] { NomeParaSchemaDFe(GetParam().entrada); },
              ThrowsMessage<Exception>(StrEq(GetParam().mensagem)));
}
INSTANTIATE_TEST_SUITE_P(Casos, NomeParaSchemaDFeInvalidoTest,
                         ::testing::ValuesIn(kSchemasInvalidos),
                         [](const auto& i) { return std::string(i.param.nome); });

}  // namespace
