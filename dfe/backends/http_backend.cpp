// dfe/backends/http_backend.cpp
#include "dfe/backends/http_backend.h"

#include "foundation/base/exceptions.h"

namespace orv {

// Starts with every field empty and both codes at 0.
TDFeSSLHttpClass::TDFeSSLHttpClass(TDFeSSL& ADFeSSL) : DFeSSL(ADFeSSL) { Limpar(); }

// Clears only the response side, so codes from an earlier exchange never show up as this one's.
// The request fields are kept.
void TDFeSSLHttpClass::PrepararRequisicao() {
  DadosResposta.clear();
  HTTPResultCode = 0;
  InternalErrorCode = 0;
}

std::string TDFeSSLHttpClass::DescricaoErroInterno() { return ""; }

// The base version sends nothing: the response stays empty and the status stays 0.
void TDFeSSLHttpClass::Executar() { PrepararRequisicao(); }

void TDFeSSLHttpClass::AbortarRequisicao() {}

std::unique_ptr<TDFeSSLHttpClass> TDFeSSLHttpClass::NovaInstancia() const {
  return std::make_unique<TDFeSSLHttpClass>(DFeSSL);
}

void TDFeSSLHttpClass::Limpar() {
  DadosEnvio.clear();
  DadosResposta.clear();
  CabecalhoEnvio.Clear();
  CabecalhoResposta.Clear();
  HTTPResultCode = 0;
  InternalErrorCode = 0;
  URL.clear();
  Metodo.clear();
  SoapAction.clear();
  MimeType.clear();
}

void TDFeSSLHttpClass::ExecutarMetodo(const std::string& AMetodo, const std::string& AURL) {
  Metodo = AMetodo;
  URL = AURL;
  Executar();
}

std::string TDFeSSLHttpClass::EnviarDados(const std::string& ConteudoXML, const std::string& AURL,
                                          const std::string& ASoapAction,
                                          const std::string& AMimeType,
                                          const std::string& AAuthorization,
                                          bool LevantarErroHttp) {
  DadosEnvio.clear();
  // An empty body selects GET; anything else is sent as a POST body.
  if (!ConteudoXML.empty()) {
    Metodo = "POST";
    DadosEnvio = ConteudoXML;
  } else {
    Metodo = "GET";
  }
  // Headers are reset on every call, so entries added to CabecalhoEnvio before EnviarDados are
  // dropped.
  CabecalhoEnvio.Clear();
  if (!AAuthorization.empty()) CabecalhoEnvio.IncluirOuTrocarCabecalho("Authorization", AAuthorization);
  SoapAction = ASoapAction;
  MimeType = AMimeType;
  std::string resposta;
  try {
    ExecutarMetodo(Metodo, AURL);
    // The body is copied before the status check so that the error message can include it.
    resposta = DadosResposta;
    // Example: a 404, or a 203, raises when LevantarErroHttp is set.
    if (LevantarErroHttp && (HTTPResultCode < 200 || HTTPResultCode > 202))
      throw EOrvDFeException("HTTP " + std::to_string(HTTPResultCode));
  } catch (const std::exception&) {
    // Every exception, the transport's own included, is replaced by this composite message.
    throw EOrvDFeException::CreateSemOrvStr(
        "Erro Interno: " + std::to_string(InternalErrorCode) + "\r\nErro HTTP: " +
        std::to_string(HTTPResultCode) + "\r\nURL: " + URL + "\r\n" + DescricaoErroInterno() +
        "\r\n" + resposta);
  }
  return resposta;
}

}  // namespace orv
