// dfe/backends/http_backend.cpp
#include "dfe/backends/http_backend.h"

namespace orv {

TDFeSSLHttpClass::TDFeSSLHttpClass(TDFeSSL& ADFeSSL) : DFeSSL(ADFeSSL) { Limpar(); }

void TDFeSSLHttpClass::PrepararRequisicao() {
  DadosResposta.clear();
  HTTPResultCode = 0;
  InternalErrorCode = 0;
}

std::string TDFeSSLHttpClass::DescricaoErroInterno() { return ""; }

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

}  // namespace orv
