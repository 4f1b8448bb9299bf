// nfe/services/generic/generic_sender.cpp
#include "nfe/services/generic/generic_sender.h"

#include "foundation/util/xml_html_text.h"
#include "foundation/xml/xml_reader.h"

namespace orv {

TNFeEnvioWebService::TNFeEnvioWebService(TOrvNFe* AOwner) : TNFeWebService(AOwner) {
  TNFeEnvioWebService::Limpar();
}

// XMLEnvio and UrlEnvio survive Limpar; only the version taken from the last message is cleared.
void TNFeEnvioWebService::Limpar() {
  TNFeWebService::Limpar();
  CodigoStatus = 16;
  Versao.clear();
}

// The caller's action is also the namespace of the message's elements.
void TNFeEnvioWebService::DefinirServicoEAction() { Servico = SoapAction; }

void TNFeEnvioWebService::DefinirURL() { URL = UrlEnvio; }

void TNFeEnvioWebService::DefinirDadosMsg() {
  TLeitor leitor;
  leitor.Grupo = XMLEnvio;
  // The version is reread at every send, so the versaoDados header always follows the message
  // being sent.
  Versao = leitor.LerAtributo("versao");
  DadosMsg = XMLEnvio;
}

bool TNFeEnvioWebService::TratarResposta() {
  // Any non-empty body counts as success, since no status is read; RetWS keeps the body's inner
  // text for the caller.
  RetWS = SeparaDados(RetornoWS, "soap:Body");
  ChecarRespostaVazia();
  return true;
}

std::string TNFeEnvioWebService::TextoErroServico(const std::exception&) {
  // The exception's own text is dropped; only the service address is reported.
  return "WebService: " + Servico + "\r\n- Inativo ou Inoperante tente novamente.";
}

std::string TNFeEnvioWebService::GerarVersaoDadosSoap() {
  return "<versaoDados>" + Versao + "</versaoDados>";
}

}  // namespace orv
