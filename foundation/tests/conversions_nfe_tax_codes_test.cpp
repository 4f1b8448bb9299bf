/*
 * Tests the tax-code conversions of the NF-e: tax regime, ICMS and ICMS-ST base modalities,
 * exemption reasons, IPI and ISSQN situations, ISS liability, and the PIS/COFINS ST sum flags.
 * Each CasoEnum entry lists the member-to-text rows to write and the text rows to read with their
 * expected member and ok flag. VerificarCaso checks each entry through one parameterized test. A
 * separate test pins ordinals that do not follow the order of the codes, and checks the one-byte
 * size of two of the types.
 */
#include <gtest/gtest.h>

#include <string>

#include "foundation/conversions/nfe_tax_codes.h"
#include "foundation/tests/conversion_cases.h"

using namespace orv;
using namespace orv::teste;

namespace {

class CodigosTributariosTest : public ::testing::TestWithParam<CasoEnum> {};
TEST_P(CodigosTributariosTest, EscreveELeComoATabela) { VerificarCaso(GetParam()); }

// RegimeTributario is split into write and read cases because reading is not the inverse of
// writing: an empty string reads as rtRegimeNormal with ok true, but rtRegimeNormal writes "3". In
// other entries an empty code is a real member, such as mbNenhuma or mdNenhum. MotivoDesoneracao
// jumps from "12" to "16", so "13" to "15" fail. TributacaoISSQN reads "r" as tsqRetida, which
// shows that reading is case-insensitive. IPI codes must have two digits: "5", "0" and "1" fail.
const CasoEnum kCodigos[] = {
    {"RegimeTributario_Escrita", Escreve(RegimeTributarioParaCodigo), nullptr,
     {{rtSimplesNacional, "1"}, {rtSimplesExcessoSublimite, "2"}, {rtRegimeNormal, "3"},
      {rtMicroempreendedorIndividual, "4"}},
     {}},
    {"RegimeTributario_Leitura", nullptr, Le(CodigoParaRegimeTributario), {},
     {{"", rtRegimeNormal, true},
      {"1", rtSimplesNacional, true},
      {"2", rtSimplesExcessoSublimite, true},
      {"3", rtRegimeNormal, true},
      {"4", rtMicroempreendedorIndividual, true},
      {"5", rtRegimeNormal, false},
      {"0", rtRegimeNormal, false}}},
    Simetrico("ModalidadeBaseICMS", Escreve(ModalidadeBaseICMSParaCodigo),
              Le(CodigoParaModalidadeBaseICMS),
              {{mbMargemValorAgregado, "0"}, {mbPauta, "1"}, {mbPrecoTabelado, "2"},
               {mbValorOperacao, "3"}, {mbNenhuma, ""}},
              {{"4", mbMargemValorAgregado, false}}),
    Simetrico("ModalidadeBaseICMSST", Escreve(ModalidadeBaseICMSSTParaCodigo),
              Le(CodigoParaModalidadeBaseICMSST),
              {{mstPrecoTabelado, "0"}, {mstListaNegativa, "1"}, {mstListaPositiva, "2"},
               {mstListaNeutra, "3"}, {mstMargemValorAgregado, "4"}, {mstPauta, "5"},
               {mstValorOperacao, "6"}, {mstNenhuma, ""}},
              {{"7", mstPrecoTabelado, false}}),
    Simetrico("MotivoDesoneracao", Escreve(MotivoDesoneracaoParaCodigo),
              Le(CodigoParaMotivoDesoneracao),
              {{mdTaxi, "1"}, {mdDeficienteFisico, "2"}, {mdProdutorAgropecuario, "3"},
               {mdFrotistaLocadora, "4"}, {mdDiplomaticoConsular, "5"},
               {mdAmazoniaLivreComercio, "6"}, {mdSuframa, "7"}, {mdVendaOrgaoPublico, "8"},
               {mdOutros, "9"}, {mdDeficienteCondutor, "10"}, {mdDeficienteNaoCondutor, "11"},
               {mdFomentoAgropecuario, "12"}, {mdOlimpiadas, "16"}, {mdSolicitadoFisco, "90"},
               {mdNenhum, ""}},
              {{"13", mdTaxi, false}, {"14", mdTaxi, false}, {"15", mdTaxi, false}}),
    Simetrico("MotRedAdRem", Escreve(MotRedAdRemParaCodigo), Le(CodigoParaMotRedAdRem),
              {{motTranspColetivo, "1"}, {motOutros, "9"}}, {{"2", motTranspColetivo, false}}),
    Simetrico("SituacaoTributariaIPI", Escreve(SituacaoTributariaIPIParaCodigo),
              Le(CodigoParaSituacaoTributariaIPI),
              {{ipi00, "00"}, {ipi49, "49"}, {ipi50, "50"}, {ipi99, "99"}, {ipi01, "01"},
               {ipi02, "02"}, {ipi03, "03"}, {ipi04, "04"}, {ipi05, "05"}, {ipi51, "51"},
               {ipi52, "52"}, {ipi53, "53"}, {ipi54, "54"}, {ipi55, "55"}},
              {{"5", ipi00, false}, {"0", ipi00, false}, {"1", ipi00, false}}),
    Simetrico("TributacaoISSQN", Escreve(TributacaoISSQNParaCodigo),
              Le(CodigoParaTributacaoISSQN),
              {{tsqNenhuma, ""}, {tsqNormal, "N"}, {tsqRetida, "R"}, {tsqSubstituta, "S"},
               {tsqIsenta, "I"}},
              {{"r", tsqRetida, true}, {"X", tsqNenhuma, false}}),
    Simetrico("ExigibilidadeISS", Escreve(ExigibilidadeISSParaCodigo),
              Le(CodigoParaExigibilidadeISS),
              {{exiExigivel, "1"}, {exiNaoIncidencia, "2"}, {exiIsencao, "3"},
               {exiExportacao, "4"}, {exiImunidade, "5"}, {exiSuspensaDecisaoJudicial, "6"},
               {exiSuspensaProcessoAdministrativo, "7"}},
              {{"8", exiExigivel, false}, {"", exiExigivel, false}}),
    Simetrico("SomaPISST", Escreve(SomaPISSTParaCodigo), Le(CodigoParaSomaPISST),
              {{spsNenhum, ""}, {spsNaoSoma, "0"}, {spsSoma, "1"}},
              {{"2", spsNenhum, false}}),
    Simetrico("SomaCOFINSST", Escreve(SomaCOFINSSTParaCodigo), Le(CodigoParaSomaCOFINSST),
              {{scsNenhum, ""}, {scsNaoSoma, "0"}, {scsSoma, "1"}},
              {{"2", scsNenhum, false}}),
};
INSTANTIATE_TEST_SUITE_P(Tabelas, CodigosTributariosTest, ::testing::ValuesIn(kCodigos),
                         NomeDoCaso);

// Ordinals do not follow the codes. rtRegimeNormal is ordinal 2 but code "3". mdSolicitadoFisco is
// ordinal 13 but code "90". ipi99 is ordinal 3 because 00, 49, 50 and 99 are declared before 01.
// The members for "none" sit at 255.
TEST(CodigosTributarios, OrdinaisForaDeSequencia) {
  EXPECT_EQ(rtRegimeNormal, 2);
  EXPECT_EQ(mstValorOperacao, 6);
  EXPECT_EQ(mstNenhuma, 255);
  EXPECT_EQ(mdSolicitadoFisco, 13);
  EXPECT_EQ(mdNenhum, 255);
  EXPECT_EQ(ipi99, 3);
  EXPECT_EQ(ipi55, 13);
  // With a one-byte underlying type, 255 is the highest ordinal that fits, so the "none" members
  // above stay at the top of their type's range.
  static_assert(sizeof(TMotivoDesoneracao) == 1 && sizeof(TModalidadeBaseICMSST) == 1);
}

}  // namespace
