// foundation/conversions/nfe_layouts.cpp
#include "foundation/conversions/nfe_layouts.h"

#include <cmath>
#include <iterator>
#include <string_view>

#include "foundation/conversions/conversion.h"

namespace orv {

namespace {

// Each table below is an array of code-text/member pairs given whole to the conversion.h helpers,
// so codes can skip numbers or name one member twice, which ordinals could not.
template <typename T>
using Tabela = TEntradaCodigo<T>;

// Service names do not always follow member names (LayNfeConsulta is "NfeConsultaProtocolo"),
// three members share "RecepcaoEvento", and LayNFeURLQRCode, LayURLConsultaNFe and
// LayURLConsultaNFCe have no entry.
constexpr Tabela<TLayOut> kServicos[] = {
    {"NfeRecepcao", LayNfeRecepcao},
    {"NfeRetRecepcao", LayNfeRetRecepcao},
    {"NfeCancelamento", LayNfeCancelamento},
    {"NfeInutilizacao", LayNfeInutilizacao},
    {"NfeConsultaProtocolo", LayNfeConsulta},
    {"NfeStatusServico", LayNfeStatusServico},
    {"NfeConsultaCadastro", LayNfeCadastro},
    {"RecepcaoEvento", LayNFeCCe},
    {"RecepcaoEvento", LayNFeEvento},
    {"RecepcaoEvento", LayNFeEventoAN},
    {"NfeConsultaDest", LayNFeConsNFeDest},
    {"NfeDownloadNF", LayNFeDownloadNFe},
    {"NfeAutorizacao", LayNfeAutorizacao},
    {"NfeRetAutorizacao", LayNfeRetAutorizacao},
    {"AdministrarCSCNFCe", LayAdministrarCSCNFCe},
    {"NFeDistribuicaoDFe", LayDistDFeInt},
    {"EventoEPEC", LayNFCeEPEC}};

// By layout ordinal.
constexpr TSchemaNFe kSchemaDoLayOut[] = {
    schNfe,          // LayNfeRecepcao
    schconsReciNFe,  // LayNfeRetRecepcao
    schcancNFe,      // LayNfeCancelamento
    schInutNFe,      // LayNfeInutilizacao
    schconsSitNFe,   // LayNfeConsulta
    schconsStatServ, // LayNfeStatusServico
    schconsCad,      // LayNfeCadastro
    schenvEvento,    // LayNFeCCe
    schenvEvento,    // LayNFeEvento
    schenvEvento,    // LayNFeEventoAN
    schconsNFeDest,  // LayNFeConsNFeDest
    schdownloadNFe,  // LayNFeDownloadNFe
    schNfe,          // LayNfeAutorizacao
    schretEnviNFe,   // LayNfeRetAutorizacao
    schadmCscNFCe,   // LayAdministrarCSCNFCe
    schdistDFeInt,   // LayDistDFeInt
    scheventoEPEC,   // LayNFCeEPEC
    schErro,         // LayNFeURLQRCode
    schErro,         // LayURLConsultaNFe
    schErro};        // LayURLConsultaNFCe
// Breaks the build if a member is inserted before LayURLConsultaNFCe, since its value becomes 20
// against 20 entries; a member appended after it still passes and maps to schErro through the
// bound check in LayOutParaSchemaNFe.
static_assert(std::size(kSchemaDoLayOut) == LayURLConsultaNFCe + 1);

// Member names, by ordinal.
constexpr std::string_view kNomesSchemaNFe[] = {
    "schErro", "schNfe", "schcancNFe", "schInutNFe", "schEnvCCe", "schEnvEventoCancNFe",
    "schEnvConfRecebto", "schEnvEPEC", "schconsReciNFe", "schconsSitNFe", "schconsStatServ",
    "schconsCad", "schenvEvento", "schconsNFeDest", "schdownloadNFe", "schretEnviNFe",
    "schadmCscNFCe", "schdistDFeInt", "scheventoEPEC", "schCancSubst", "schPedProrrog1",
    "schPedProrrog2", "schCanPedProrrog1", "schCanPedProrrog2", "schManifDestConfirmacao",
    "schManifDestCiencia", "schManifDestDesconhecimento", "schManifDestOperNaoRealizada",
    "schCompEntrega", "schCancCompEntrega", "schAtorInteressadoNFe", "schInsucessoEntregaNFe",
    "schCancInsucessoEntregaNFe", "schConcFinanceira", "schCancConcFinanceira"};
// SchemaNFeParaNome indexes this array by ordinal, so the names must follow TSchemaNFe's order
// exactly; the assert checks only the count of 35.
static_assert(std::size(kNomesSchemaNFe) == schCancConcFinanceira + 1);

// Only event schemas appear, each keyed by "e" plus its six-digit event code; schEnvEventoCancNFe,
// schEnvConfRecebto and the message schemas have no entry.
constexpr Tabela<TSchemaNFe> kIdEvento[] = {
    {"e110111", schcancNFe},
    {"e110110", schEnvCCe},
    {"e110140", schEnvEPEC},
    {"e110112", schCancSubst},
    {"e111500", schPedProrrog1},
    {"e111501", schPedProrrog2},
    {"e111502", schCanPedProrrog1},
    {"e111503", schCanPedProrrog2},
    {"e210200", schManifDestConfirmacao},
    {"e210210", schManifDestCiencia},
    {"e210220", schManifDestDesconhecimento},
    {"e210240", schManifDestOperNaoRealizada},
    {"e110130", schCompEntrega},
    {"e110131", schCancCompEntrega},
    {"e110150", schAtorInteressadoNFe},
    {"e110192", schInsucessoEntregaNFe},
    {"e110193", schCancInsucessoEntregaNFe},
    {"e110750", schConcFinanceira},
    {"e110751", schCancConcFinanceira}};

constexpr Tabela<TpcnVersaoDF> kVersaoDF[] = {
    {"2.00", ve200}, {"3.00", ve300}, {"3.10", ve310}, {"4.00", ve400}};

constexpr Tabela<TpcnModeloDF> kModeloDF[] = {{"55", moNFe}, {"65", moNFCe}};

constexpr Tabela<TpcnVersaoQrCode> kVersaoQrCode[] = {
    {"0", veqr000}, {"1", veqr100}, {"2", veqr200}};

// The first entry gives teNaoMapeado the code "-99999". Besides the 110xxx to 210xxx codes, the
// list also holds codes in the 510xxx, 610xxx, 790xxx and 990xxx ranges, such as 610600 for
// teRegistroCTe.
constexpr Tabela<TTipoEventoDFe> kEventosNFe[] = {
    {"-99999", teNaoMapeado},
    {"110110", teCCe},
    {"110111", teCancelamento},
    {"110112", teCancelamentoPorSubstituicao},
    {"110140", teEPECNFe},
    {"111500", tePedProrrog1},
    {"111501", tePedProrrog2},
    {"111502", teCanPedProrrog1},
    {"111503", teCanPedProrrog2},
    {"210200", teManifDestConfirmacao},
    {"210210", teManifDestCiencia},
    {"210220", teManifDestDesconhecimento},
    {"210240", teManifDestOperNaoRealizada},
    {"610600", teRegistroCTe},
    {"610601", teCTeCancelado},
    {"610514", teRegPasNfeProMDFeCte},
    {"610500", teRegistroPassagemNFe},
    {"610614", teMDFeAutorizadoComCTe},
    {"790700", teAverbacaoExportacao},
    {"990900", teVistoriaSuframa},
    {"990910", teConfInternalizacao},
    {"110180", teEvento110180},
    {"610554", teRegPasAutMDFeComCte},
    {"610510", teRegPasNfeProMDFe},
    {"610615", teCancelamentoMDFeAutComCTe},
    {"610610", teMDFeAutorizado},
    {"110130", teComprEntregaNFe},
    {"110131", teCancComprEntregaNFe},
    {"110150", teAtorInteressadoNFe},
    {"610130", teComprEntregaCTe},
    {"610131", teCancComprEntregaCTe},
    {"110192", teEvento110192},
    {"110193", teEvento110193},
    {"110750", teConcFinanceira},
    {"110751", teCancConcFinanceira},
    {"510630", teRegistroPassagemMDFe}};

// Codes 4, 7 and 8 have no entry, so autCodigo5 has ordinal 3 but code "5".
constexpr Tabela<TAutorEvento> kAutorEvento[] = {
    {"1", autEmitente}, {"2", autDestinatario}, {"3", autTransportador},
    {"5", autCodigo5}, {"6", autCodigo6}, {"9", autCodigo9}};

// The empty code is a real entry, so an absent tpAutorizacao maps to a member of its own.
constexpr Tabela<TAutorizacao> kAutorizacao[] = {
    {"0", taNaoPermite}, {"1", taPermite}, {"", taNaoInformar}};

// Both this table and kOperacaoCSC start at "1", so each code is its member's ordinal plus one:
// tmOutro, ordinal 3, writes "4".
constexpr Tabela<TtpMotivo> kTpMotivo[] = {
    {"1", tmNaoEncontrado}, {"2", tmRecusa}, {"3", tmInexistente}, {"4", tmOutro}};

constexpr Tabela<TOperacaoCSC> kOperacaoCSC[] = {
    {"1", cscConsultar}, {"2", cscSolicitarNovo}, {"3", cscRevogar}};

}  // namespace

std::string LayOutParaServico(TLayOut layout) { return EnumeradoParaCodigo(layout, kServicos); }
// Three members share "RecepcaoEvento" and reading that name yields a single member, so at most
// one of LayNFeCCe, LayNFeEvento and LayNFeEventoAN survives a write-then-read round trip.
TLayOut ServicoParaLayOut(bool& ok, const std::string& servico) {
  return CodigoParaEnumerado<TLayOut>(ok, servico, kServicos);
}

TSchemaNFe LayOutParaSchemaNFe(TLayOut layout) {
  // The bound check turns any value past the table, such as a cast integer of 20 or more, into
  // schErro instead of reading beyond kSchemaDoLayOut.
  return layout < std::size(kSchemaDoLayOut) ? kSchemaDoLayOut[layout] : schErro;
}

std::string SchemaNFeParaNome(TSchemaNFe schema) {
  // substr(3) drops "sch" from the stored name: schconsReciNFe gives "consReciNFe", and schErro
  // gives "Erro" rather than the empty text, which only an out-of-range value returns.
  return schema < std::size(kNomesSchemaNFe) ? std::string(kNomesSchemaNFe[schema].substr(3))
                                             : std::string();
}

std::string SchemaNFeParaIdEvento(TSchemaNFe schema) {
  return EnumeradoParaCodigo(schema, kIdEvento);
}

std::string VersaoDFParaCodigo(TpcnVersaoDF versao) {
  return EnumeradoParaCodigo(versao, kVersaoDF);
}

// The bound 3.1 is meant as the decimal 3.1; in double arithmetic the value
// read from "3.10" is that very bound, so it falls in ve310 as intended.
TpcnVersaoDF NumeroParaVersaoDF(bool& ok, double numero) {
  ok = true;
  // Every comparison with NaN is false, so without this test a NaN would fall past all three
  // bounds to ve400; here it goes to ve310 with ok false.
  if (std::isnan(numero)) {
    ok = false;
    return ve310;
  }
  // The bounds work as steps: 2.0 and 2.99 give ve200, 3.0 gives ve300, 3.1 and 3.5 give ve310,
  // 4.0 and 9.0 give ve400; negative values and minus infinity give ve200, plus infinity gives
  // ve400.
  if (numero < 3.0) return ve200;
  if (numero < 3.1) return ve300;
  if (numero < 4.0) return ve310;
  return ve400;
}

// Each number returned here reads back through NumeroParaVersaoDF as the same version; for example
// 3.1 is not below 3.1, so it lands on ve310.
double VersaoDFParaNumero(TpcnVersaoDF versao) {
  switch (versao) {
    case ve200: return 2.0;
    case ve300: return 3.0;
    case ve310: return 3.1;
    case ve400: return 4.0;
  }
  // Reached only by a value outside the four enumerators, such as a cast integer; 0 then reads
  // back as ve200.
  return 0;
}

std::string ModeloDFParaCodigo(TpcnModeloDF modelo) { return EnumeradoParaCodigo(modelo, kModeloDF); }
TpcnModeloDF CodigoParaModeloDF(bool& ok, const std::string& codigo) {
  return CodigoParaEnumerado<TpcnModeloDF>(ok, codigo, kModeloDF);
}
std::string ModeloDFParaSigla(TpcnModeloDF modelo) { return modelo == moNFCe ? "NFCe" : "NFe"; }

std::string VersaoQrCodeParaCodigo(TpcnVersaoQrCode versao) {
  return EnumeradoParaCodigo(versao, kVersaoQrCode);
}
// veqr000 and any value past veqr200 give 0, while the other two give their ordinal as a number.
double VersaoQrCodeParaNumero(TpcnVersaoQrCode versao) {
  switch (versao) {
    case veqr100: return 1;
    case veqr200: return 2;
    default: return 0;
  }
}

TTipoEventoDFe CodigoParaTipoEventoNFe(bool& ok, const std::string& codigo) {
  return CodigoParaEnumerado<TTipoEventoDFe>(ok, codigo, kEventosNFe);
}

std::string AutorEventoParaCodigo(TAutorEvento v) { return EnumeradoParaCodigo(v, kAutorEvento); }
TAutorEvento CodigoParaAutorEvento(bool& ok, const std::string& codigo) {
  return CodigoParaEnumerado<TAutorEvento>(ok, codigo, kAutorEvento);
}
std::string AutorizacaoParaCodigo(TAutorizacao v) { return EnumeradoParaCodigo(v, kAutorizacao); }
TAutorizacao CodigoParaAutorizacao(bool& ok, const std::string& codigo) {
  return CodigoParaEnumerado<TAutorizacao>(ok, codigo, kAutorizacao);
}
std::string TpMotivoParaCodigo(TtpMotivo v) { return EnumeradoParaCodigo(v, kTpMotivo); }
TtpMotivo CodigoParaTpMotivo(bool& ok, const std::string& codigo) {
  return CodigoParaEnumerado<TtpMotivo>(ok, codigo, kTpMotivo);
}
std::string OperacaoCSCParaCodigo(TOperacaoCSC v) { return EnumeradoParaCodigo(v, kOperacaoCSC); }
TOperacaoCSC CodigoParaOperacaoCSC(bool& ok, const std::string& codigo) {
  return CodigoParaEnumerado<TOperacaoCSC>(ok, codigo, kOperacaoCSC);
}

}  // namespace orv
