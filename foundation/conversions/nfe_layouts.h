// foundation/conversions/nfe_layouts.h - NF-e web-service layouts, message
// schemas, layout versions, the document model, the QR-code version, the
// reading of NF-e event codes and the fields of events and CSC requests.
#pragma once
#include <cstdint>
#include <string>

#include "foundation/conversions/event_kinds.h"

namespace orv {

// Web-service operations; the last three are URLs with no service name.
enum TLayOut : uint8_t {
  LayNfeRecepcao, LayNfeRetRecepcao, LayNfeCancelamento, LayNfeInutilizacao,
  LayNfeConsulta, LayNfeStatusServico, LayNfeCadastro, LayNFeCCe, LayNFeEvento,
  LayNFeEventoAN, LayNFeConsNFeDest, LayNFeDownloadNFe, LayNfeAutorizacao,
  LayNfeRetAutorizacao, LayAdministrarCSCNFCe, LayDistDFeInt, LayNFCeEPEC,
  LayNFeURLQRCode, LayURLConsultaNFe, LayURLConsultaNFCe
};

// Schemas of NF-e messages and events. The member names are data: the schema
// name is the member's name without "sch".
enum TSchemaNFe : uint8_t {
  schErro, schNfe, schcancNFe, schInutNFe, schEnvCCe, schEnvEventoCancNFe,
  schEnvConfRecebto, schEnvEPEC, schconsReciNFe, schconsSitNFe, schconsStatServ,
  schconsCad, schenvEvento, schconsNFeDest, schdownloadNFe, schretEnviNFe,
  schadmCscNFCe, schdistDFeInt, scheventoEPEC, schCancSubst, schPedProrrog1,
  schPedProrrog2, schCanPedProrrog1, schCanPedProrrog2, schManifDestConfirmacao,
  schManifDestCiencia, schManifDestDesconhecimento, schManifDestOperNaoRealizada,
  schCompEntrega, schCancCompEntrega, schAtorInteressadoNFe, schInsucessoEntregaNFe,
  schCancInsucessoEntregaNFe, schConcFinanceira, schCancConcFinanceira
};

enum TpcnVersaoDF : uint8_t { ve200, ve300, ve310, ve400 };
enum TpcnModeloDF : uint8_t { moNFe, moNFCe };
enum TpcnVersaoQrCode : uint8_t { veqr000, veqr100, veqr200 };

// tpAutor: author of an event.
enum TAutorEvento : uint8_t {
  autEmitente, autDestinatario, autTransportador, autCodigo5, autCodigo6, autCodigo9
};
// tpAutorizacao: the authorisation given to an interested party.
enum TAutorizacao : uint8_t { taNaoPermite, taPermite, taNaoInformar };
// tpMotivo: why a delivery failed.
enum TtpMotivo : uint8_t { tmNaoEncontrado, tmRecusa, tmInexistente, tmOutro };
// indOp of the CSC administration request and response.
enum TOperacaoCSC : uint8_t { cscConsultar, cscSolicitarNovo, cscRevogar };

// The service name keys the services table; the URL members give the empty
// text. "RecepcaoEvento" names three members and reads as LayNFeEventoAN.
std::string LayOutParaServico(TLayOut layout);
TLayOut ServicoParaLayOut(bool& ok, const std::string& servico);
// schErro for the URL members.
TSchemaNFe LayOutParaSchemaNFe(TLayOut layout);
// "Nfe" for schNfe, "envEvento" for schenvEvento.
std::string SchemaNFeParaNome(TSchemaNFe schema);
// "e" + the event code for the event schemas ("e110111"); empty otherwise.
std::string SchemaNFeParaIdEvento(TSchemaNFe schema);

// "2.00" to "4.00". There is no reading back: convert the text to a number.
std::string VersaoDFParaCodigo(TpcnVersaoDF versao);
// The version a number falls in (below 3.0 is ve200, from 4.0 up ve400).
// Only a not-a-number gives `ok` false, with ve310.
TpcnVersaoDF NumeroParaVersaoDF(bool& ok, double numero);
double VersaoDFParaNumero(TpcnVersaoDF versao);

std::string ModeloDFParaCodigo(TpcnModeloDF modelo);
TpcnModeloDF CodigoParaModeloDF(bool& ok, const std::string& codigo);
// "NFCe" for moNFCe, "NFe" for any other value.
std::string ModeloDFParaSigla(TpcnModeloDF modelo);

std::string VersaoQrCodeParaCodigo(TpcnVersaoQrCode versao);
double VersaoQrCodeParaNumero(TpcnVersaoQrCode versao);

// The NF-e reading of event codes ("110112" is teCancelamentoPorSubstituicao);
// registered for the document kind "NFe". Unlisted: teNaoMapeado, `ok` false.
TTipoEventoDFe CodigoParaTipoEventoNFe(bool& ok, const std::string& codigo);

std::string AutorEventoParaCodigo(TAutorEvento v);
TAutorEvento CodigoParaAutorEvento(bool& ok, const std::string& codigo);
// taNaoInformar writes the empty text and the empty code reads as it.
std::string AutorizacaoParaCodigo(TAutorizacao v);
TAutorizacao CodigoParaAutorizacao(bool& ok, const std::string& codigo);
std::string TpMotivoParaCodigo(TtpMotivo v);
TtpMotivo CodigoParaTpMotivo(bool& ok, const std::string& codigo);
std::string OperacaoCSCParaCodigo(TOperacaoCSC v);
TOperacaoCSC CodigoParaOperacaoCSC(bool& ok, const std::string& codigo);

}  // namespace orv
