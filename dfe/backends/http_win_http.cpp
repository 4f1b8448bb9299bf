// dfe/backends/http_win_http.cpp
#include "dfe/backends/http_win_http.h"

#include "dfe/dfe_ssl.h"
#include "dfe/winhttp/win_http_req_resp.h"

namespace orv {

TDFeHttpWinHttp::TDFeHttpWinHttp(TDFeSSL& ADFeSSL, TSSLHttpLib ALib)
    : TDFeSSLHttpClass(ADFeSSL), FLib(ALib) {
  // httpWinINet selects WinINet; any other library value selects WinHTTP.
  if (ALib == httpWinINet)
    Requisicao = std::make_unique<TOrvWinINetReqResp>();
  else
    Requisicao = std::make_unique<TOrvWinHTTPReqResp>();
}

std::unique_ptr<TDFeSSLHttpClass> TDFeHttpWinHttp::NovaInstancia() const {
  // Passes FLib along so that the new instance uses the same flavour.
  return std::make_unique<TDFeHttpWinHttp>(DFeSSL, FLib);
}

void TDFeHttpWinHttp::PrepararRequisicao() {
  TDFeSSLHttpClass::PrepararRequisicao();
  TOrvWinReqResp& r = *Requisicao;
  // Clear resets the previous request before the fields are copied in.
  r.Clear();
  r.ProxyHost = DFeSSL.ProxyHost;
  r.ProxyPort = DFeSSL.ProxyPort;
  r.ProxyUser = DFeSSL.ProxyUser;
  r.ProxyPass = DFeSSL.ProxyPass;
  r.SetUrl(URL);
  r.SetMethod(Metodo);
  r.MimeType = MimeType;
  r.SOAPAction = SoapAction;
  for (const std::string& linha : CabecalhoEnvio.Strings) r.HeaderReq.Add(linha);
  // With UseCertificateHTTP off, no certificate context is sent.
  r.CertContext = DFeSSL.UseCertificateHTTP ? DFeSSL.ObterContextoCertificado() : nullptr;
  r.SSLType = DFeSSL.SSLType;
  r.TimeOut = DFeSSL.TimeOut;
  r.TamanhoMaximoResposta = DFeSSL.TamanhoMaximoResposta;
  r.ArquivoCA = DFeSSL.ArquivoCA;
  r.Data = DadosEnvio;
}

std::string TDFeHttpWinHttp::DescricaoErroInterno() {
  return Requisicao->GetWinInetError(static_cast<uint32_t>(InternalErrorCode));
}

void TDFeHttpWinHttp::Executar() {
  PrepararRequisicao();
  struct TCodigos {
    TDFeHttpWinHttp& eu;
    // The destructor copies both codes on any exit, including when Execute throws.
    // DescricaoErroInterno and EnviarDados's message therefore see this exchange's codes.
    ~TCodigos() {
      eu.HTTPResultCode = eu.Requisicao->HTTPResultCode;
      eu.InternalErrorCode = static_cast<int32_t>(eu.Requisicao->InternalErrorCode);
    }
  } codigos{*this};
  // Execute writes the response body directly into DadosResposta.
  Requisicao->Execute(DadosResposta);
  CabecalhoResposta.Clear();
  for (const std::string& linha : Requisicao->HeaderResp.Strings) CabecalhoResposta.Add(linha);
}

void TDFeHttpWinHttp::AbortarRequisicao() { Requisicao->Abort(); }

}  // namespace orv
