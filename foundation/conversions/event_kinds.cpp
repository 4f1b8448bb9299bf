// foundation/conversions/event_kinds.cpp
#include "foundation/conversions/event_kinds.h"

#include <algorithm>
#include <iterator>
#include <string_view>
#include <vector>

#include "foundation/conversions/nfe_layouts.h"
#include "foundation/util/text_utils.h"

namespace orv {

namespace {

// A row of the kind table: its enumerator, six-character code and folder name, the name left empty
// for kinds without one.
struct TEventoDFe {
  TTipoEventoDFe Tipo;
  std::string_view Codigo;
  std::string_view Nome;
};

// By ordinal. Some codes belong to two kinds; each family's reader decides
// which one it reads.
constexpr TEventoDFe kEventos[] = {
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
// One row per enumerator keeps indexing kEventos by a kind in range; adding an enumerator without
// a row stops the build.
static_assert(std::size(kEventos) == teRegistroPassagemMDFe + 1);
// Evaluated at compile time: each row must sit at its own ordinal. A row inserted out of place
// fails the build instead of shifting every later code and name.
static_assert([] {
  for (size_t i = 0; i < std::size(kEventos); ++i)
    if (kEventos[i].Tipo != i) return false;
  return true;
}());

// A family's converter with the upper-cased name it answers for; the registry holds at most one
// entry per name.
struct TStrToTpEventoDFe {
  TConversorTipoEvento Conversor;
  std::string TipoDFe;  // upper case
};

// The NF-e family registers its reader as the library starts. Seeding the
// registry here keeps that true even when the linker leaves out the object
// file of the NF-e conversions because nothing else refers to it.
std::vector<TStrToTpEventoDFe>& Registro() {
  // A function-local static is built on first use, so a family registering from its own static
  // initialiser finds the vector ready whatever order translation units start in. It is seeded as
  // "NFE" because names are compared after upper-casing, so a later registration of "NFe" is
  // ignored.
  static std::vector<TStrToTpEventoDFe> registro{{CodigoParaTipoEventoNFe, "NFE"}};
  return registro;
}

}  // namespace

// Indexes by ordinal, which the static checks above tie to row order: teCancelamento (2) gives
// "110111". A value past the table, reached through a cast, gives the empty text.
std::string TipoEventoDFeParaCodigo(TTipoEventoDFe tipo) {
  return tipo < std::size(kEventos) ? std::string(kEventos[tipo].Codigo) : std::string();
}

// The same lookup for names: teCCe gives "CCe", and teEvento110180 gives the empty name of its
// row.
std::string TipoEventoDFeParaNome(TTipoEventoDFe tipo) {
  return tipo < std::size(kEventos) ? std::string(kEventos[tipo].Nome) : std::string();
}

void RegistrarConversorTipoEvento(TConversorTipoEvento conversor, const std::string& tipoDFe) {
  // Upper-cased once here, so "cte" and "CTe" register as the same family.
  const std::string tipo = UpperCase(tipoDFe);
  auto& registro = Registro();
  // An existing name wins, which keeps the first-match lookup of CodigoParaTipoEventoDFe
  // unambiguous.
  if (std::ranges::any_of(registro, [&](const auto& r) { return r.TipoDFe == tipo; })) return;
  registro.push_back({conversor, tipo});
}

TTipoEventoDFe CodigoParaTipoEventoDFe(bool& ok, const std::string& codigo,
                                       const std::string& tipoDFe) {
  // Cleared first so that an unregistered family reports false; a registered converter sets ok
  // itself.
  ok = false;
  const std::string tipo = UpperCase(tipoDFe);
  for (const auto& r : Registro())
    if (r.TipoDFe == tipo) return r.Conversor(ok, codigo);
  return teNaoMapeado;
}

}  // namespace orv
