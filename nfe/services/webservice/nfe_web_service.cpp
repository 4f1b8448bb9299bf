// nfe/services/webservice/nfe_web_service.cpp
#include "nfe/services/webservice/nfe_web_service.h"

#include "dfe/integrator/orv_integrador.h"
#include "foundation/util/text_utils.h"
#include "nfe/services/component/orv_nfe.h"

namespace orv {

// FConfiguracoesNFe stays null when no owner is given, and PrepararServico,
// MontarParametrosIntegrador, TransmitirEnvelope and ModeloDaChave read through it, so an owner is
// needed before any of them runs.
TNFeWebService::TNFeWebService(TOrvNFe* AOwner) : TDFeWebService(AOwner), FOrvNFe(AOwner) {
  if (AOwner) FConfiguracoesNFe = &AOwner->Configuracoes();
  Layout = LayNfeStatusServico;
}

void TNFeWebService::Limpar() {
  TDFeWebService::Limpar();
  CodigoStatus = 0;
  // Every clean-up turns the certificate back on for HTTP, whatever the previous service set.
  if (FOrvNFe) FOrvNFe->Seguranca().UseCertificateHTTP = true;
}

void TNFeWebService::PrepararServico() {
  TDFeWebService::PrepararServico();
  // The SSL type and header element are saved here so that EncerrarServico can put them back after
  // the call, whatever the service changed in between.
  TipoSSLAnterior = FOrvNFe->Seguranca().SSLType;
  ElementoCabecalhoAnterior = ElementoCabecalho;
  // From layout 4.00 on, no SOAP header element is sent.
  if (FConfiguracoesNFe->Geral().VersaoDF == ve400) ElementoCabecalho.clear();
  // The component's status stays at this code until EncerrarServico sets it back to 0.
  FOrvNFe->DefinirStatus(CodigoStatus);
}

void TNFeWebService::DefinirURL() {
  // The fields are cleared first, so nothing from an earlier look-up survives if
  // LocalizarServicoNFe leaves one unset.
  VersaoServico.clear();
  URL.clear();
  Servico.clear();
  SoapAction.clear();
  double versao = 0;
  FOrvNFe->LocalizarServicoNFe(Layout, versao, URL, Servico, SoapAction);
  VersaoServico = FOrvNFe->FormatarVersao(versao);
}

void TNFeWebService::MontarParametrosIntegrador() {
  TDFeWebService::MontarParametrosIntegrador();
  if (TOrvIntegrador* integrador = FOrvNFe->Integrador())
    integrador->NomeComponente = UpperCase(ModeloDFParaSigla(FConfiguracoesNFe->Geral().ModeloDF()));
}

void TNFeWebService::TransmitirEnvelope() {
  TOrvIntegrador* integrador = FOrvNFe->Integrador();
  // Without an integrator, or for any model other than moNFe, the envelope goes out unchanged.
  if (!integrador || FConfiguracoesNFe->Geral().ModeloDF() != moNFe) {
    TDFeWebService::TransmitirEnvelope();
    return;
  }
  // The integrator serves the NFC-e only.
  FOrvNFe->SetIntegrador(nullptr);
  // The integrator is unlinked only for the base call and linked again on both paths, with the
  // failure rethrown, so an NF-e never goes through it and the component is not left without it.
  try {
    TDFeWebService::TransmitirEnvelope();
  } catch (...) {
    FOrvNFe->SetIntegrador(integrador);
    throw;
  }
  FOrvNFe->SetIntegrador(integrador);
}

void TNFeWebService::ExigirRespostaLida(bool Lida, const std::string& Erro) {
  if (Lida) return;
  throw EOrvDFeException("A resposta do serviço " + LayOutParaServico(Layout) +
                         " não pôde ser lida: " + Erro);
}

void TNFeWebService::EncerrarServico() {
  FOrvNFe->Seguranca().SSLType = TipoSSLAnterior;
  ElementoCabecalho = ElementoCabecalhoAnterior;
  FOrvNFe->DefinirStatus(0);
}

std::string TNFeWebService::GerarVersaoDadosSoap() {
  // When DefinirURL found no version, the version text for the layout is used instead.
  if (VersaoServico.empty()) VersaoServico = FOrvNFe->VersaoServicoTexto(Layout);
  return "<versaoDados>" + VersaoServico + "</versaoDados>";
}

TpcnModeloDF TNFeWebService::ModeloDaChave(const std::string& Chave) const {
  const std::string chave = Trim(Chave);
  // Digits 21 and 22 are read at index 20, length 2; a key shorter than 22 characters, or a code
  // CodigoParaModeloDF does not accept, falls back to the configured model.
  if (chave.size() >= 22) {
    bool ok = false;
    const TpcnModeloDF modelo = CodigoParaModeloDF(ok, chave.substr(20, 2));
    if (ok) return modelo;
  }
  return FConfiguracoesNFe->Geral().ModeloDF();
}

}  // namespace orv
