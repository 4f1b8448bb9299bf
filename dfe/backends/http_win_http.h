// dfe/backends/http_win_http.h - the HTTP back-end over the step-by-step
// request layer (dfe/winhttp/): TOrvWinINetReqResp for httpWinINet,
// TOrvWinHTTPReqResp otherwise. The client certificate goes as the crypto
// back-end's certificate context.
#pragma once
#include <memory>
#include <string>

#include "dfe/backends/http_backend.h"
#include "dfe/ssl_types.h"
#include "dfe/winhttp/win_req_resp.h"

namespace orv {

class TDFeHttpWinHttp : public TDFeSSLHttpClass {
 public:
  // WinINet's flavour for httpWinINet, WinHTTP's for any other.
  TDFeHttpWinHttp(TDFeSSL& ADFeSSL, TSSLHttpLib ALib);

  std::unique_ptr<TOrvWinReqResp> Requisicao;

  void PrepararRequisicao() override;
  // GetWinInetError of InternalErrorCode.
  std::string DescricaoErroInterno() override;
  // Raises the request's EOrvWinReqResp; the codes are kept also then.
  void Executar() override;
  void AbortarRequisicao() override;
  std::unique_ptr<TDFeSSLHttpClass> NovaInstancia() const override;

 private:
  TSSLHttpLib FLib;
};

}  // namespace orv
