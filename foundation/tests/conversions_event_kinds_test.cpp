/*
 * Checks the event kinds of electronic fiscal documents against a table of all 79 ordinals with
 * their codes and short names, then checks the global registry that reads a code into a kind for a
 * named document type. The ordinal test walks the table by index, so the table's order must match
 * the enum order. The registry tests register converters that ignore the code, so the kind that
 * comes back shows which registration was used. Reading for "CTe", which these tests never
 * register, gives teNaoMapeado with ok false.
 */
#include <gtest/gtest.h>

#include <string>

#include "foundation/conversions/event_kinds.h"
#include "foundation/conversions/nfe_layouts.h"

using namespace orv;

namespace {

// One expected row: the kind, its code and its short name. Codes need not be unique:
// teEncerramento and teCancelamentoPorSubstituicao both write "110112", and each teEventoNNNNNN
// kind writes its own number with an empty name.
struct Evento {
  TTipoEventoDFe tipo;
  const char* codigo;
  const char* nome;
};

// Every kind by ordinal, with its code and short name.
const Evento kEventos[] = {
    {teNaoMapeado, "-99999", "NaoMapeado"},
    {teCCe, "110110", "CCe"},
    {teCancelamento, "110111", "Cancelamento"},
    {teManifDestConfirmacao, "210200", "ManifDestConfirmacao"},
    {teManifDestCiencia, "210210", "ManifDestCiencia"},
    {teManifDestDesconhecimento, "210220", "ManifDestDesconhecimento"},
    {teManifDestOperNaoRealizada, "210240", "ManifDestOperNaoRealizada"},
    {teEncerramento, "110112", "Encerramento"},
    {teEPEC, "110113", "EPEC"},
    {teInclusaoCondutor, "110114", "InclusaoCondutor"},
    {teMultiModal, "110160", "MultiModal"},
    {teRegistroPassagem, "310620", "RegistroPassagem"},
    {teRegistroPassagemBRId, "510620", "RegistroPassagemBRId"},
    {teEPECNFe, "110140", "EPECNFe"},
    {teRegistroCTe, "610600", "RegistroCTe"},
    {teRegistroPassagemNFeCancelado, "610501", "RegistroPassagemNFeCancelado"},
    {teRegistroPassagemNFeRFID, "610550", "RegistroPassagemNFeRFID"},
    {teCTeCancelado, "610601", "CTeCancelado"},
    {teMDFeCancelado, "610611", "MDFeCancelado"},
    {teVistoriaSuframa, "990900", "VistoriaSuframa"},
    {tePedProrrog1, "111500", "PedProrrog1"},
    {tePedProrrog2, "111501", "PedProrrog2"},
    {teCanPedProrrog1, "111502", "CanPedProrrog1"},
    {teCanPedProrrog2, "111503", "CanPedProrrog2"},
    {teEventoFiscoPP1, "411500", "EventoFiscoPP1"},
    {teEventoFiscoPP2, "411501", "EventoFiscoPP2"},
    {teEventoFiscoCPP1, "411502", "EventoFiscoCPP1"},
    {teEventoFiscoCPP2, "411503", "EventoFiscoCPP2"},
    {teRegistroPassagemNFe, "610500", "RegistroPassagemNFe"},
    {teConfInternalizacao, "990910", "ConfInternalizacao"},
    {teCTeAutorizado, "000000", "CTeAutorizado"},
    {teMDFeAutorizado, "610610", "MDFeAutorizado"},
    {tePrestDesacordo, "610110", "PrestDesacordo"},
    {teGTV, "110170", "GTV"},
    {teMDFeAutorizado2, "310610", "MDFeAutorizado2"},
    {teNaoEmbarque, "110115", "NaoEmbarque"},
    {teMDFeCancelado2, "310611", "MDFeCancelado2"},
    {teMDFeAutorizadoComCTe, "610614", "MDFeAutorizadoComCTe"},
    {teRegPasNfeProMDFe, "610510", "RegPasNfeProMDFe"},
    {teRegPasNfeProMDFeCte, "610514", "RegPasNfeProMDFeCte"},
    {teRegPasAutMDFeComCte, "610554", "RegPasAutMDFeComCte"},
    {teCancelamentoMDFeAutComCTe, "610615", "CancelamentoMDFeAutComCTe"},
    {teAverbacaoExportacao, "790700", "AverbacaoExportacao"},
    {teAutCteComplementar, "240130", "AutCteComplementar"},
    {teCancCteComplementar, "240131", "CancCteComplementar"},
    {teCTeSubstituicao, "240140", "CTeSubstituicao"},
    {teCTeAnulacao, "240150", "CTeAnulacao"},
    {teLiberacaoEPEC, "240160", "LiberacaoEPEC"},
    {teLiberacaoPrazoCanc, "240170", "LiberacaoPrazoCanc"},
    {teAutorizadoRedespacho, "440130", "AutorizadoRedespacho"},
    {teAutorizadoRedespIntermed, "440140", "AutorizadoRedespIntermed"},
    {teAutorizadoSubcontratacao, "440150", "AutorizadoSubcontratacao"},
    {teAutorizadoServMultimodal, "440160", "AutorizadoServMultimodal"},
    {teCancelamentoPorSubstituicao, "110112", "CancelamentoPorSubstituicao"},
    {teAlteracaoPoltrona, "110116", "AlteracaoPoltrona"},
    {teEvento110180, "110180", ""},
    {teEvento110181, "110181", ""},
    {teEvento110115, "110115", ""},
    {teEvento240140, "240140", ""},
    {teEvento240150, "240150", ""},
    {teEvento240170, "240170", ""},
    {teEvento110116, "110116", ""},
    {teExcessoBagagem, "110117", "ExcessoBagagem"},
    {teEncerramentoFisco, "310112", "EncerramentoFisco"},
    {teComprEntregaNFe, "110130", "ComprEntregaNFe"},
    {teCancComprEntregaNFe, "110131", "CancComprEntregaNFe"},
    {teAtorInteressadoNFe, "110150", "AtorInteressadoNFe"},
    {teComprEntregaCTe, "610130", "ComprEntregaCTe"},
    {teCancComprEntregaCTe, "610131", "CancComprEntregaCTe"},
    {teEvento110117, "110117", ""},
    {teEvento110118, "110118", ""},
    {teCancPrestDesacordo, "610111", "CancPrestDesacordo"},
    {teInsucessoEntregaCTe, "110190", "InsucessoEntregaCTe"},
    {teCancInsucessoEntregaCTe, "110191", "CancInsucessoEntregaCTe"},
    {teEvento110192, "110192", ""},
    {teEvento110193, "110193", ""},
    {teConcFinanceira, "110750", "ConcFinanceira"},
    {teCancConcFinanceira, "110751", "CancConcFinanceira"},
    {teRegistroPassagemMDFe, "510630", "RegistroPassagemMDFe"},
};

// Stops at once if a kind is added or removed without updating kEventos, since every later check
// walks the table by index; SCOPED_TRACE tags each failure with the row's code.
TEST(TiposDeEvento, SetentaENoveEmOrdemComCodigoENome) {
  ASSERT_EQ(std::size(kEventos), 79u);
  for (size_t i = 0; i < std::size(kEventos); ++i) {
    SCOPED_TRACE(kEventos[i].codigo);
    // The row's position is its ordinal, so a row moved out of place fails here rather than only
    // in the code or name checks.
    EXPECT_EQ(kEventos[i].tipo, static_cast<int>(i));
    EXPECT_EQ(TipoEventoDFeParaCodigo(kEventos[i].tipo), kEventos[i].codigo);
    EXPECT_EQ(TipoEventoDFeParaNome(kEventos[i].tipo), kEventos[i].nome);
  }
}

// Test converters. Each test registers its own kind: the registry is global
// and keeps the first registration, whatever order the tests run in.
TTipoEventoDFe SempreCCe(bool& ok, const std::string&) {
  // Ignores the code and always reports success, so the returned kind identifies which converter
  // answered.
  ok = true;
  return teCCe;
}
TTipoEventoDFe SempreEPEC(bool& ok, const std::string&) {
  ok = true;
  return teEPEC;
}

// Names match without regard to case: "TESTE1" is dropped as a repeat of "Teste1", and the read
// under "teste1" still gets teCCe. The code "999999" is in no table, so the result can only come
// from the converter.
TEST(RegistroDeEventos, PrimeiroRegistroDoTipoPermanece) {
  RegistrarConversorTipoEvento(SempreCCe, "Teste1");
  RegistrarConversorTipoEvento(SempreEPEC, "TESTE1");
  bool ok = false;
  EXPECT_EQ(CodigoParaTipoEventoDFe(ok, "999999", "teste1"), teCCe);
  EXPECT_TRUE(ok);
}

// Registering under "nfe" does not displace the reader already answering for NFe: "110111" still
// reads as teCancelamento rather than the teEPEC that SempreEPEC would give.
TEST(RegistroDeEventos, NFeJaRegistradaNaoESubstituida) {
  RegistrarConversorTipoEvento(SempreEPEC, "nfe");
  bool ok = false;
  EXPECT_EQ(CodigoParaTipoEventoDFe(ok, "110111", "NFe"), teCancelamento);
  EXPECT_TRUE(ok);
}

TEST(RegistroDeEventos, TipoNaoRegistradoNaoLeOCodigo) {
  // Even "110111", valid for NFe, and "-99999", teNaoMapeado's own code, fail for CTe. ok starts
  // true to show the call clears it.
  for (const char* codigo : {"110111", "", "-99999"}) {
    bool ok = true;
    EXPECT_EQ(CodigoParaTipoEventoDFe(ok, codigo, "CTe"), teNaoMapeado);
    EXPECT_FALSE(ok);
  }
}

// One read through the registry: type name, code, expected kind and expected ok flag; nome becomes
// the test name.
struct CasoLeituraNFe {
  const char* nome;
  std::string tipoDFe, codigo;
  TTipoEventoDFe esperado;
  bool ok;
};
// Through the NFe reader "110112" gives teCancelamentoPorSubstituicao, not teEncerramento, though
// both share that code, and "110113", teEPEC's code, is not accepted.
const CasoLeituraNFe kLeiturasNFe[] = {
    {"Cancelamento", "nfe", "110111", teCancelamento, true},
    {"CCe", "nfe", "110110", teCCe, true},
    {"Maiusculas", "NFE", "110112", teCancelamentoPorSubstituicao, true},
    {"CodigoQueANFeNaoLista", "NFe", "110113", teNaoMapeado, false},
    {"Vazio", "NFe", "", teNaoMapeado, false},
};
class LeituraPeloRegistroTest : public ::testing::TestWithParam<CasoLeituraNFe> {};
TEST_P(LeituraPeloRegistroTest, LePeloLeitorDaNFe) {
  // Starting ok at the opposite of the expected flag proves the call writes it in both directions.
  bool ok = !GetParam().ok;
  EXPECT_EQ(CodigoParaTipoEventoDFe(ok, GetParam().codigo, GetParam().tipoDFe),
            GetParam().esperado);
  EXPECT_EQ(ok, GetParam().ok);
}
INSTANTIATE_TEST_SUITE_P(Casos, LeituraPeloRegistroTest, ::testing::ValuesIn(kLeiturasNFe),
                         [](const auto& i) { return std::string(i.param.nome); });

}  // namespace
