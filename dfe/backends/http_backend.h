// dfe/backends/http_backend.h - the HTTP back-end of the security facade.
// This base class holds the request and the response and sends nothing;
// the transports override PrepararRequisicao, Executar, DescricaoErroInterno
// and AbortarRequisicao.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/base/string_list.h"

namespace orv {

class TDFeSSL;

class TDFeSSLHttpClass {
 public:
  explicit TDFeSSLHttpClass(TDFeSSL& ADFeSSL);
  virtual ~TDFeSSLHttpClass() = default;
  TDFeSSLHttpClass(const TDFeSSLHttpClass&) = delete;
  TDFeSSLHttpClass& operator=(const TDFeSSLHttpClass&) = delete;

  std::string DadosResposta;  // response body
  std::string DadosEnvio;     // request body
  THttpHeader CabecalhoEnvio;     // extra request headers
  THttpHeader CabecalhoResposta;  // response headers
  std::string URL;
  std::string Metodo;  // "POST" or "GET"
  std::string MimeType;
  std::string SoapAction;
  TDFeSSL& DFeSSL;  // source of proxy, certificate, TLS and time-out settings
  int32_t HTTPResultCode = 0;
  int32_t InternalErrorCode = 0;

  // Empties the response and both codes; a transport then sets itself up.
  virtual void PrepararRequisicao();
  // Text of InternalErrorCode; empty here.
  virtual std::string DescricaoErroInterno();
  // Performs the exchange with Metodo and URL (the base only prepares).
  virtual void Executar();
  // Ends a running Executar from another thread; nothing here.
  virtual void AbortarRequisicao();
  // A new back-end of the same class for the same facade.
  virtual std::unique_ptr<TDFeSSLHttpClass> NovaInstancia() const;

  // Empties request, response, headers, codes, URL, Metodo, SoapAction and
  // MimeType.
  void Limpar();
  void ExecutarMetodo(const std::string& AMetodo, const std::string& AURL);
  // POST of the body (GET when it is empty) with the SOAP action, MIME type
  // and an "Authorization" header when given; returns the response body.
  // Raises EOrvDFeException "Erro Interno: <code>\r\nErro HTTP: <status>\r\n
  // URL: <url>", the internal error text and the body so far, each on its
  // own line, on a failed exchange, or with LevantarErroHttp on a status
  // outside 200..202.
  std::string EnviarDados(const std::string& ConteudoXML, const std::string& AURL,
                          const std::string& ASoapAction, const std::string& AMimeType,
                          const std::string& AAuthorization, bool LevantarErroHttp);
};

}  // namespace orv
