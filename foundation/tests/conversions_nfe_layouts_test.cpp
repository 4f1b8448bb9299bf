/*
 * Tests the NF-e layout conversions. A table of expected rows, indexed by ordinal, checks the
 * service name and schema of each layout. A set of enum tables written in CasoEnum form is
 * checked, row by row, against the write and read conversions for services, document models,
 * versions, event authors and event types. Further tests cover schema names and event identifiers,
 * the service-to-schema-name chain, the mapping of a version number to a version band, and the
 * fallbacks for ordinals outside a type's range.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "foundation/conversions/nfe_layouts.h"
#include "foundation/tests/conversion_cases.h"

using namespace orv;
using namespace orv::teste;

namespace {

// One row per layout: the service name and schema that the layout is expected to map to. An empty
// service paired with schErro marks a layout that has no service.
struct LayOutEsperado {
  TLayOut layout;
  const char* servico;
  TSchemaNFe schema;
};
// Every layout by ordinal, with its service name and schema.
const LayOutEsperado kLayOuts[] = {
    {LayNfeRecepcao, "NfeRecepcao", schNfe},
    {LayNfeRetRecepcao, "NfeRetRecepcao", schconsReciNFe},
    {LayNfeCancelamento, "NfeCancelamento", schcancNFe},
    {LayNfeInutilizacao, "NfeInutilizacao", schInutNFe},
    {LayNfeConsulta, "NfeConsultaProtocolo", schconsSitNFe},
    {LayNfeStatusServico, "NfeStatusServico", schconsStatServ},
    {LayNfeCadastro, "NfeConsultaCadastro", schconsCad},
    {LayNFeCCe, "RecepcaoEvento", schenvEvento},
    {LayNFeEvento, "RecepcaoEvento", schenvEvento},
    {LayNFeEventoAN, "RecepcaoEvento", schenvEvento},
    {LayNFeConsNFeDest, "NfeConsultaDest", schconsNFeDest},
    {LayNFeDownloadNFe, "NfeDownloadNF", schdownloadNFe},
    {LayNfeAutorizacao, "NfeAutorizacao", schNfe},
    {LayNfeRetAutorizacao, "NfeRetAutorizacao", schretEnviNFe},
    {LayAdministrarCSCNFCe, "AdministrarCSCNFCe", schadmCscNFCe},
    {LayDistDFeInt, "NFeDistribuicaoDFe", schdistDFeInt},
    {LayNFCeEPEC, "EventoEPEC", scheventoEPEC},
    {LayNFeURLQRCode, "", schErro},
    {LayURLConsultaNFe, "", schErro},
    {LayURLConsultaNFCe, "", schErro},
};

// The row position doubles as the expected ordinal, so a layout inserted or reordered in the enum
// fails here, not somewhere downstream.
TEST(LayOuts, ServicoESchemaDeCadaLayOut) {
  for (size_t i = 0; i < std::size(kLayOuts); ++i) {
    SCOPED_TRACE(i);
    // Ties kLayOuts[i] to ordinal i. Without this check, a table out of step with the enum could
    // still pass the two mapping checks.
    EXPECT_EQ(kLayOuts[i].layout, static_cast<int>(i));
    EXPECT_EQ(LayOutParaServico(kLayOuts[i].layout), kLayOuts[i].servico);
    EXPECT_EQ(LayOutParaSchemaNFe(kLayOuts[i].layout), kLayOuts[i].schema);
  }
  // The fixed count of 20 fails when the enum gains a layout that has no row in the table.
  EXPECT_EQ(std::size(kLayOuts), 20u);
}

// Each parameter is a CasoEnum row, and VerificarCaso performs every check for it.
class EnumeracoesNFeTest : public ::testing::TestWithParam<CasoEnum> {};
TEST_P(EnumeracoesNFeTest, EscreveELeComoATabela) { VerificarCaso(GetParam()); }

// Each entry gives a name, a writer or nullptr, a reader or nullptr, the write rows (member to
// text) and the read rows (text, expected member, expected ok flag). A failed read is expected to
// return the first member of the type, such as LayNfeRecepcao or moNFe, along with false. Reading
// is case-insensitive for services ("nfeautorizacao"). "-99999" reads as teNaoMapeado with ok
// true, while an unknown code such as "110113" fails. VersaoDF and VersaoQrCode are only written.
// AutorEvento skips code 4, and taNaoInformar writes an empty string.
const CasoEnum kEnumeracoesNFe[] = {
    {"Servico", nullptr, Le(ServicoParaLayOut), {},
     {{"NfeRecepcao", LayNfeRecepcao, true},
      {"NfeRetRecepcao", LayNfeRetRecepcao, true},
      {"NfeCancelamento", LayNfeCancelamento, true},
      {"NfeInutilizacao", LayNfeInutilizacao, true},
      {"NfeConsultaProtocolo", LayNfeConsulta, true},
      {"NfeStatusServico", LayNfeStatusServico, true},
      {"NfeConsultaCadastro", LayNfeCadastro, true},
      {"RecepcaoEvento", LayNFeEventoAN, true},  // three members; the last wins
      {"NfeConsultaDest", LayNFeConsNFeDest, true},
      {"NfeDownloadNF", LayNFeDownloadNFe, true},
      {"NfeAutorizacao", LayNfeAutorizacao, true},
      {"nfeautorizacao", LayNfeAutorizacao, true},
      {"NfeRetAutorizacao", LayNfeRetAutorizacao, true},
      {"AdministrarCSCNFCe", LayAdministrarCSCNFCe, true},
      {"NFeDistribuicaoDFe", LayDistDFeInt, true},
      {"EventoEPEC", LayNFCeEPEC, true},
      {"URL-QRCode", LayNfeRecepcao, false},
      {"", LayNfeRecepcao, false}}},
    Simetrico("ModeloDF", Escreve(ModeloDFParaCodigo), Le(CodigoParaModeloDF),
              {{moNFe, "55"}, {moNFCe, "65"}}, {{"59", moNFe, false}, {"", moNFe, false}}),
    {"VersaoDF", Escreve(VersaoDFParaCodigo), nullptr,
     {{ve200, "2.00"}, {ve300, "3.00"}, {ve310, "3.10"}, {ve400, "4.00"}}, {}},
    {"VersaoQrCode", Escreve(VersaoQrCodeParaCodigo), nullptr,
     {{veqr000, "0"}, {veqr100, "1"}, {veqr200, "2"}}, {}},
    Simetrico("AutorEvento", Escreve(AutorEventoParaCodigo), Le(CodigoParaAutorEvento),
              {{autEmitente, "1"}, {autDestinatario, "2"}, {autTransportador, "3"},
               {autCodigo5, "5"}, {autCodigo6, "6"}, {autCodigo9, "9"}},
              {{"4", autEmitente, false}, {"", autEmitente, false}}),
    Simetrico("Autorizacao", Escreve(AutorizacaoParaCodigo), Le(CodigoParaAutorizacao),
              {{taNaoPermite, "0"}, {taPermite, "1"}, {taNaoInformar, ""}},
              {{"2", taNaoPermite, false}}),
    Simetrico("TpMotivo", Escreve(TpMotivoParaCodigo), Le(CodigoParaTpMotivo),
              {{tmNaoEncontrado, "1"}, {tmRecusa, "2"}, {tmInexistente, "3"}, {tmOutro, "4"}},
              {{"5", tmNaoEncontrado, false}}),
    Simetrico("OperacaoCSC", Escreve(OperacaoCSCParaCodigo), Le(CodigoParaOperacaoCSC),
              {{cscConsultar, "1"}, {cscSolicitarNovo, "2"}, {cscRevogar, "3"}},
              {{"0", cscConsultar, false}}),
    {"TipoEventoNFe", nullptr, Le(CodigoParaTipoEventoNFe), {},
     {{"-99999", teNaoMapeado, true},
      {"110110", teCCe, true},
      {"110111", teCancelamento, true},
      {"110112", teCancelamentoPorSubstituicao, true},  // never teEncerramento
      {"110140", teEPECNFe, true},
      {"111500", tePedProrrog1, true},
      {"111501", tePedProrrog2, true},
      {"111502", teCanPedProrrog1, true},
      {"111503", teCanPedProrrog2, true},
      {"210200", teManifDestConfirmacao, true},
      {"210210", teManifDestCiencia, true},
      {"210220", teManifDestDesconhecimento, true},
      {"210240", teManifDestOperNaoRealizada, true},
      {"610600", teRegistroCTe, true},
      {"610601", teCTeCancelado, true},
      {"610514", teRegPasNfeProMDFeCte, true},
      {"610500", teRegistroPassagemNFe, true},
      {"610614", teMDFeAutorizadoComCTe, true},
      {"790700", teAverbacaoExportacao, true},
      {"990900", teVistoriaSuframa, true},
      {"990910", teConfInternalizacao, true},
      {"110180", teEvento110180, true},
      {"610554", teRegPasAutMDFeComCte, true},
      {"610510", teRegPasNfeProMDFe, true},
      {"610615", teCancelamentoMDFeAutComCTe, true},
      {"610610", teMDFeAutorizado, true},
      {"110130", teComprEntregaNFe, true},
      {"110131", teCancComprEntregaNFe, true},
      {"110150", teAtorInteressadoNFe, true},
      {"610130", teComprEntregaCTe, true},
      {"610131", teCancComprEntregaCTe, true},
      {"110192", teEvento110192, true},
      {"110193", teEvento110193, true},
      {"110750", teConcFinanceira, true},
      {"110751", teCancConcFinanceira, true},
      {"510630", teRegistroPassagemMDFe, true},
      {"110113", teNaoMapeado, false},
      {"", teNaoMapeado, false}}},
};
// Creates one test per kEnumeracoesNFe entry, named by NomeDoCaso.
INSTANTIATE_TEST_SUITE_P(Tabelas, EnumeracoesNFeTest, ::testing::ValuesIn(kEnumeracoesNFe),
                         NomeDoCaso);

// Schema ordinals, unprefixed names, and event identifiers in the form "e" plus the event code.
// Schemas that are not events expect an empty identifier.
TEST(SchemasNFe, NomesSemPrefixoEIdentificadoresDeEvento) {
  struct Linha {
    TSchemaNFe schema;
    const char* nome;
    const char* idEvento;
  };
  // Listed in ordinal order. schEnvEventoCancNFe expects no identifier, while schcancNFe expects
  // "e110111".
  const Linha linhas[] = {
      {schErro, "Erro", ""},
      {schNfe, "Nfe", ""},
      {schcancNFe, "cancNFe", "e110111"},
      {schInutNFe, "InutNFe", ""},
      {schEnvCCe, "EnvCCe", "e110110"},
      {schEnvEventoCancNFe, "EnvEventoCancNFe", ""},
      {schEnvConfRecebto, "EnvConfRecebto", ""},
      {schEnvEPEC, "EnvEPEC", "e110140"},
      {schconsReciNFe, "consReciNFe", ""},
      {schconsSitNFe, "consSitNFe", ""},
      {schconsStatServ, "consStatServ", ""},
      {schconsCad, "consCad", ""},
      {schenvEvento, "envEvento", ""},
      {schconsNFeDest, "consNFeDest", ""},
      {schdownloadNFe, "downloadNFe", ""},
      {schretEnviNFe, "retEnviNFe", ""},
      {schadmCscNFCe, "admCscNFCe", ""},
      {schdistDFeInt, "distDFeInt", ""},
      {scheventoEPEC, "eventoEPEC", ""},
      {schCancSubst, "CancSubst", "e110112"},
      {schPedProrrog1, "PedProrrog1", "e111500"},
      {schPedProrrog2, "PedProrrog2", "e111501"},
      {schCanPedProrrog1, "CanPedProrrog1", "e111502"},
      {schCanPedProrrog2, "CanPedProrrog2", "e111503"},
      {schManifDestConfirmacao, "ManifDestConfirmacao", "e210200"},
      {schManifDestCiencia, "ManifDestCiencia", "e210210"},
      {schManifDestDesconhecimento, "ManifDestDesconhecimento", "e210220"},
      {schManifDestOperNaoRealizada, "ManifDestOperNaoRealizada", "e210240"},
      {schCompEntrega, "CompEntrega", "e110130"},
      {schCancCompEntrega, "CancCompEntrega", "e110131"},
      {schAtorInteressadoNFe, "AtorInteressadoNFe", "e110150"},
      {schInsucessoEntregaNFe, "InsucessoEntregaNFe", "e110192"},
      {schCancInsucessoEntregaNFe, "CancInsucessoEntregaNFe", "e110193"},
      {schConcFinanceira, "ConcFinanceira", "e110750"},
      {schCancConcFinanceira, "CancConcFinanceira", "e110751"},
  };
  // ASSERT rather than EXPECT, so that a short table stops the test before the loop can pass over
  // the schemas that are missing from it.
  ASSERT_EQ(std::size(linhas), 35u);
  for (size_t i = 0; i < std::size(linhas); ++i) {
    SCOPED_TRACE(linhas[i].nome);
    // The position in the table must equal the schema ordinal. For example, schCancConcFinanceira
    // is the 35th row and has ordinal 34.
    EXPECT_EQ(linhas[i].schema, static_cast<int>(i));
    EXPECT_EQ(SchemaNFeParaNome(linhas[i].schema), linhas[i].nome);
    EXPECT_EQ(SchemaNFeParaIdEvento(linhas[i].schema), linhas[i].idEvento);
  }
}

// The road the NF-e component takes from a service name to a schema name.
TEST(SchemasNFe, NomeDoSchemaDeUmServico) {
  // Each pair runs ServicoParaLayOut, then LayOutParaSchemaNFe, then SchemaNFeParaNome. For
  // example, "NfeAutorizacao" gives LayNfeAutorizacao, which gives schNfe, which gives "Nfe".
  const std::pair<const char*, const char*> casos[] = {
      {"NfeRetAutorizacao", "retEnviNFe"}, {"NfeAutorizacao", "Nfe"},
      {"RecepcaoEvento", "envEvento"}, {"NfeStatusServico", "consStatServ"}};
  for (const auto& [servico, schema] : casos) {
    bool ok = false;
    const TLayOut layout = ServicoParaLayOut(ok, servico);
    // A failed read would return LayNfeRecepcao, so the rest of the chain would check the wrong
    // layout. The test stops here instead.
    ASSERT_TRUE(ok) << servico;
    EXPECT_EQ(SchemaNFeParaNome(LayOutParaSchemaNFe(layout)), schema);
  }
}

// One NumeroParaVersaoDF case: a test name, the input number, the expected version band and the
// expected ok flag.
struct CasoVersao {
  const char* nome;
  double numero;
  TpcnVersaoDF versao;
  bool ok;
};
// The bands are >= 4 for ve400, >= 3.1 for ve310, >= 3 for ve300 and anything lower for ve200. For
// example, 3.9999 gives ve310, 3.09 gives ve300 and -1 gives ve200. std::stod("3.10") yields the
// same double as 3.1, so text read from a file lands in ve310. NaN matches no comparison and
// expects ve310 with ok false.
const CasoVersao kVersoes[] = {
    {"Quatro", 4.0, ve400, true},
    {"TresPontoUm", 3.1, ve310, true},
    {"TresPontoDezDoTexto", std::stod("3.10"), ve310, true},
    {"AbaixoDeTresPontoUm", 3.09, ve300, true},
    {"Tres", 3.0, ve300, true},
    {"DoisEMeio", 2.5, ve200, true},
    {"Dois", 2.0, ve200, true},
    {"Negativo", -1.0, ve200, true},
    {"Dez", 10.0, ve400, true},
    {"QuaseQuatro", 3.9999, ve310, true},
    {"NaoENumero", std::numeric_limits<double>::quiet_NaN(), ve310, false},
};
class NumeroParaVersaoDFTest : public ::testing::TestWithParam<CasoVersao> {};
TEST_P(NumeroParaVersaoDFTest, FaixaDaVersao) {
  // ok starts as the opposite of the expected value, so the case passes only if NumeroParaVersaoDF
  // itself writes ok in either direction.
  bool ok = !GetParam().ok;
  EXPECT_EQ(NumeroParaVersaoDF(ok, GetParam().numero), GetParam().versao);
  EXPECT_EQ(ok, GetParam().ok);
}
INSTANTIATE_TEST_SUITE_P(Casos, NumeroParaVersaoDFTest, ::testing::ValuesIn(kVersoes),
                         [](const auto& i) { return std::string(i.param.nome); });

TEST(Versoes, ComoNumero) {
  EXPECT_EQ(VersaoDFParaNumero(ve200), 2.0);
  EXPECT_EQ(VersaoDFParaNumero(ve300), 3.0);
  EXPECT_EQ(VersaoDFParaNumero(ve310), 3.1);
  EXPECT_EQ(VersaoDFParaNumero(ve400), 4.0);
  // An ordinal outside the enum gives 0.0 rather than a version.
  EXPECT_EQ(VersaoDFParaNumero(static_cast<TpcnVersaoDF>(9)), 0.0);
  EXPECT_EQ(VersaoQrCodeParaNumero(veqr000), 0.0);
  EXPECT_EQ(VersaoQrCodeParaNumero(veqr100), 1.0);
  EXPECT_EQ(VersaoQrCodeParaNumero(veqr200), 2.0);
}

TEST(ModeloDF, Sigla) {
  EXPECT_EQ(ModeloDFParaSigla(moNFe), "NFe");
  EXPECT_EQ(ModeloDFParaSigla(moNFCe), "NFCe");
  // An out-of-range model ordinal falls back to "NFe".
  EXPECT_EQ(ModeloDFParaSigla(static_cast<TpcnModeloDF>(7)), "NFe");
}

}  // namespace
