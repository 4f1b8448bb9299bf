/*
 * Tests the NFe layout enumerations against their code tables through shared CasoEnum cases. Each
 * case lists value-code pairs and extra reads, each extra read with the value and ok flag
 * expected. CodigoParaTpGuia is tested on its own because it reports an unknown code by throwing
 * EOrvException instead of through an ok flag, with the rejected code at the end of the message.
 * The last test fixes ordinals that do not follow code order, ordinals of enums this file checks
 * no conversion for, and the one-byte size of two enums.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "foundation/base/exceptions.h"
#include "foundation/conversions/nfe_layout_enums.h"
#include "foundation/tests/conversion_cases.h"

using namespace orv;
using namespace orv::teste;
using ::testing::StrEq;
using ::testing::ThrowsMessage;

namespace {

// Each case runs through VerificarCaso from conversion_cases.h, the same checker the general
// enumeration tests use.
class EnumeracoesLeiauteTest : public ::testing::TestWithParam<CasoEnum> {};
TEST_P(EnumeracoesLeiauteTest, EscreveELeComoATabela) { VerificarCaso(GetParam()); }

// Numeric codes are compared as exact text: "1" and "06" fail for MeioPagamento though "01" is
// valid, and ViaTransporteImportacao rejects "01". Letter codes ignore case, so "2b" and "s" read
// with ok true. Several enums write their "none" value as the empty code, such as ipNenhum,
// iiSemOperacao and ocNenhuma. TpGuia has no reader here because its reader throws.
const CasoEnum kEnumeracoes[] = {
    Simetrico("IndicadorPagamento", Escreve(IndicadorPagamentoParaCodigo),
              Le(CodigoParaIndicadorPagamento),
              {{ipVista, "0"}, {ipPrazo, "1"}, {ipOutras, "2"}, {ipNenhum, ""}},
              {{"3", ipVista, false}}),
    Simetrico("FinalidadeNFe", Escreve(FinalidadeNFeParaCodigo), Le(CodigoParaFinalidadeNFe),
              {{fnNormal, "1"}, {fnComplementar, "2"}, {fnAjuste, "3"}, {fnDevolucao, "4"}},
              {{"5", fnNormal, false}, {"", fnNormal, false}}),
    Simetrico("LocalDestinoOperacao", Escreve(LocalDestinoOperacaoParaCodigo),
              Le(CodigoParaLocalDestinoOperacao),
              {{ldoInterna, "1"}, {ldoInterestadual, "2"}, {ldoExterior, "3"}},
              {{"0", ldoInterna, false}}),
    Simetrico("OperacaoConsumidorFinal", Escreve(OperacaoConsumidorFinalParaCodigo),
              Le(CodigoParaOperacaoConsumidorFinal),
              {{ocfNormal, "0"}, {ocfConsumidorFinal, "1"}}, {{"2", ocfNormal, false}}),
    Simetrico("IndicadorPresenca", Escreve(IndicadorPresencaParaCodigo),
              Le(CodigoParaIndicadorPresenca),
              {{presNaoSeAplica, "0"}, {presPresencial, "1"}, {presInternet, "2"},
               {presTeleatendimento, "3"}, {presEntregaDomicilio, "4"},
               {presForaEstabelecimento, "5"}, {presOutros, "9"}},
              {{"6", presNaoSeAplica, false}}),
    Simetrico("IndIntermed", Escreve(IndIntermedParaCodigo), Le(CodigoParaIndIntermed),
              {{iiSemOperacao, ""}, {iiOperacaoSemIntermediador, "0"},
               {iiOperacaoComIntermediador, "1"}},
              {{"2", iiSemOperacao, false}}),
    Simetrico("ModeloECFReferenciado", Escreve(ModeloECFReferenciadoParaCodigo),
              Le(CodigoParaModeloECFReferenciado),
              {{mrNenhum, ""}, {mrMaquinaRegistradora, "2B"}, {mrPDV, "2C"}, {mrECF, "2D"}},
              {{"2b", mrMaquinaRegistradora, true}, {"2E", mrNenhum, false}}),
    Simetrico("IndEscala", Escreve(IndEscalaParaCodigo), Le(CodigoParaIndEscala),
              {{ieRelevante, "S"}, {ieNaoRelevante, "N"}, {ieNenhum, ""}},
              {{"s", ieRelevante, true}, {"n", ieNaoRelevante, true}, {"X", ieRelevante, false}}),
    Simetrico("ComposicaoTotalItem", Escreve(ComposicaoTotalItemParaCodigo),
              Le(CodigoParaComposicaoTotalItem),
              {{ctiSomaTotal, "1"}, {ctiNaoSomaTotal, "0"}},
              {{"2", ctiNaoSomaTotal, false}, {"", ctiNaoSomaTotal, false}}),
    Simetrico("ViaTransporteImportacao", Escreve(ViaTransporteImportacaoParaCodigo),
              Le(CodigoParaViaTransporteImportacao),
              {{vtiMaritima, "1"}, {vtiFluvial, "2"}, {vtiLacustre, "3"}, {vtiAerea, "4"},
               {vtiPostal, "5"}, {vtiFerroviaria, "6"}, {vtiRodoviaria, "7"},
               {vtiConduto, "8"}, {vtiMeiosProprios, "9"}, {vtiEntradaSaidaFicta, "10"},
               {vtiCourier, "11"}, {vtiEmMaos, "12"}, {vtiReboque, "13"}},
              {{"14", vtiMaritima, false}, {"01", vtiMaritima, false}}),
    Simetrico("FormaImportacao", Escreve(FormaImportacaoParaCodigo),
              Le(CodigoParaFormaImportacao),
              {{fimContaPropria, "1"}, {fimContaOrdem, "2"}, {fimEncomenda, "3"}},
              {{"4", fimContaPropria, false}}),
    Simetrico("TipoOperacao", Escreve(TipoOperacaoParaCodigo), Le(CodigoParaTipoOperacao),
              {{toVendaConcessionaria, "1"}, {toFaturamentoDireto, "2"}, {toVendaDireta, "3"},
               {toOutros, "0"}},
              {{"4", toVendaConcessionaria, false}}),
    Simetrico("CondicaoVeiculo", Escreve(CondicaoVeiculoParaCodigo),
              Le(CodigoParaCondicaoVeiculo),
              {{cvAcabado, "1"}, {cvInacabado, "2"}, {cvSemiAcabado, "3"}},
              {{"0", cvAcabado, false}}),
    Simetrico("TipoArma", Escreve(TipoArmaParaCodigo), Le(CodigoParaTipoArma),
              {{taUsoPermitido, "0"}, {taUsoRestrito, "1"}}, {{"2", taUsoPermitido, false}}),
    Simetrico("IndImport", Escreve(IndImportParaCodigo), Le(CodigoParaIndImport),
              {{iiNacional, "0"}, {iiImportado, "1"}}, {{"2", iiNacional, false}}),
    Simetrico("ModalidadeFrete", Escreve(ModalidadeFreteParaCodigo),
              Le(CodigoParaModalidadeFrete),
              {{mfContaEmitente, "0"}, {mfContaDestinatario, "1"}, {mfContaTerceiros, "2"},
               {mfProprioRemetente, "3"}, {mfProprioDestinatario, "4"}, {mfSemFrete, "9"}},
              {{"5", mfContaEmitente, false}}),
    Simetrico("MeioPagamento", Escreve(MeioPagamentoParaCodigo), Le(CodigoParaMeioPagamento),
              {{mpDinheiro, "01"}, {mpCheque, "02"}, {mpCartaoCredito, "03"},
               {mpCartaoDebito, "04"}, {mpCartaoLoja, "05"}, {mpValeAlimentacao, "10"},
               {mpValeRefeicao, "11"}, {mpValePresente, "12"}, {mpValeCombustivel, "13"},
               {mpDuplicataMercantil, "14"}, {mpBoletoBancario, "15"},
               {mpDepositoBancario, "16"}, {mpPixDinamico, "17"},
               {mpTransferenciaBancaria, "18"}, {mpProgramaFidelidade, "19"},
               {mpSemPagamento, "90"}, {mpRegimeEspecialNFF, "98"}, {mpOutro, "99"},
               {mpPixEstatico, "20"}, {mpCreditoLoja, "21"}, {mpFalhaHardware, "22"}},
              {{"1", mpDinheiro, false}, {"06", mpDinheiro, false}, {"", mpDinheiro, false}}),
    Simetrico("OperadoraCartao", Escreve(OperadoraCartaoParaCodigo),
              Le(CodigoParaOperadoraCartao),
              {{ocVisa, "01"}, {ocMasterCard, "02"}, {ocAmericanExpress, "03"},
               {ocSorocred, "04"}, {ocDinersClub, "05"}, {ocElo, "06"}, {ocHipercard, "07"},
               {ocAura, "08"}, {ocCabal, "09"}, {ocAlelo, "10"}, {ocBanesCard, "11"},
               {ocCalCard, "12"}, {ocCredz, "13"}, {ocDiscover, "14"}, {ocGoodCard, "15"},
               {ocGreenCard, "16"}, {ocHiper, "17"}, {ocJcB, "18"}, {ocMais, "19"},
               {ocMaxVan, "20"}, {ocPolicard, "21"}, {ocRedeCompras, "22"},
               {ocSodexo, "23"}, {ocValeCard, "24"}, {ocVerocheque, "25"}, {ocVR, "26"},
               {ocTicket, "27"}, {ocOutros, "99"}, {ocNenhuma, ""}},
              {{"28", ocVisa, false}}),
    Simetrico("OrigemProcesso", Escreve(OrigemProcessoParaCodigo),
              Le(CodigoParaOrigemProcesso),
              {{opSefaz, "0"}, {opJusticaFederal, "1"}, {opJusticaEstadual, "2"},
               {opSecexRFB, "3"}, {opConfaz, "4"}, {opOutros, "9"}},
              {{"5", opSefaz, false}}),
    Simetrico("TpAto", Escreve(TpAtoParaCodigo), Le(CodigoParaTpAto),
              {{taNenhum, ""}, {taTermoAcordo, "08"}, {taRegimeEspecial, "10"},
               {taAutorizacaoEspecifica, "12"}, {taAjusteSNIEF, "14"}, {taConvenioICMS, "15"}},
              {{"8", taNenhum, false}, {"09", taNenhum, false}}),
    {"TpGuia", Escreve(TpGuiaParaCodigo), nullptr,
     {{tpgNenhum, ""}, {tpgGTA, "1"}, {tpgTTA, "2"}, {tpgDTA, "3"}, {tpgATV, "4"},
      {tpgPTV, "5"}, {tpgGTV, "6"}, {tpgGuiaFlorestal, "7"}},
     {}},
};
// Instances are named by NomeDoCaso.
INSTANTIATE_TEST_SUITE_P(Tabelas, EnumeracoesLeiauteTest, ::testing::ValuesIn(kEnumeracoes),
                         NomeDoCaso);

// Every listed code must read without throwing, including the empty one for tpgNenhum; streaming
// codigo labels a failing row.
TEST(CodigoParaTpGuia, LeCadaCodigoExatamente) {
  const std::pair<const char*, TtpGuia> casos[] = {
      {"", tpgNenhum}, {"1", tpgGTA}, {"2", tpgTTA}, {"3", tpgDTA}, {"4", tpgATV},
      {"5", tpgPTV}, {"6", tpgGTV}, {"7", tpgGuiaFlorestal}};
  for (const auto& [codigo, guia] : casos) EXPECT_EQ(CodigoParaTpGuia(codigo), guia) << codigo;
}

class CodigoParaTpGuiaInvalidoTest : public ::testing::TestWithParam<std::string> {};
// The message is the fixed text followed by the raw input, so padding such as " 1" or "1 " stays
// visible in it.
TEST_P(CodigoParaTpGuiaInvalidoTest, LevantaComOCodigoNaMensagem) {
  EXPECT_THAT([] { CodigoParaTpGuia(GetParam()); },
              ThrowsMessage<EOrvException>(
                  StrEq("Valor string inválido para TtpGuia: " + GetParam())));
}
// A leading zero, padding, a name instead of a number and an unlisted digit all throw. Cases are
// named by index because inputs like " 1" are not valid test names.
INSTANTIATE_TEST_SUITE_P(Casos, CodigoParaTpGuiaInvalidoTest,
                         ::testing::Values("8", " 1", "GTA", "01", "1 "),
                         [](const auto& i) { return "caso" + std::to_string(i.index); });

// ocOutros is 27 while it writes "99", and ocNenhuma sits at 255, apart from the rest. mpOutro at
// 17 comes before mpPixEstatico at 18 although their codes are "99" and "20". ctiNaoSomaTotal is 1
// though its code is "0".
TEST(EnumeracoesLeiaute, OrdinaisForaDeSequenciaESemConversor) {
  EXPECT_EQ(ocOutros, 27);
  EXPECT_EQ(ocNenhuma, 255);
  EXPECT_EQ(mpOutro, 17);
  EXPECT_EQ(mpPixEstatico, 18);
  EXPECT_EQ(mpFalhaHardware, 20);
  EXPECT_EQ(ctiNaoSomaTotal, 1);
  // These enums are checked only by ordinal in this file.
  EXPECT_EQ(ptPersonalizado, 2);
  EXPECT_EQ(idaiComValor, 2);
  EXPECT_EQ(iuComercialETributavel, 2);
  EXPECT_EQ(eipQuadro, 2);
  EXPECT_EQ(fgtSempre, 3);
  // Both enums must stay one byte; a change fails at compile time, not when the test runs.
  static_assert(sizeof(TOperadoraCartao) == 1 && sizeof(TForcarGeracaoTag) == 1);
}

}  // namespace
