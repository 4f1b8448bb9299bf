// dfe/winhttp/win_req_resp.h - one HTTP(S) request carried out step by step
// (session, connection, request, headers, send, receive, read), following
// redirects and reporting the HTTP status and the transport's error code
// with a readable text. This base class holds the request, the sequence
// and the messages; the request layer (win_http_req_resp.h) does the steps.
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "dfe/ssl_types.h"
#include "foundation/compression/compression.h"
#include "foundation/base/exceptions.h"
#include "foundation/base/string_list.h"

namespace orv {

class EOrvWinReqResp : public Exception {
 public:
  using Exception::Exception;
};

struct TSessaoHttp;
struct TConexaoHttp;
struct TRequisicaoHttp;

class TOrvWinReqResp {
 public:
  TOrvWinReqResp();
  virtual ~TOrvWinReqResp();
  TOrvWinReqResp(const TOrvWinReqResp&) = delete;
  TOrvWinReqResp& operator=(const TOrvWinReqResp&) = delete;

  void* CertContext = nullptr;  // a TContextoCertificado to present; not owned
  THttpHeader HeaderReq;
  THttpHeader HeaderResp;
  int32_t RedirectCount = 0;
  uint32_t InternalErrorCode = 0;  // the transport's error code (below)
  int32_t HTTPResultCode = 0;
  std::string LogFile;  // step log; none while empty
  std::string SOAPAction;
  std::string MimeType = "text/html";
  std::string Charsets = "utf-8";
  std::string Data;  // request body
  std::string ProxyHost, ProxyPass, ProxyPort, ProxyUser;
  TSSLType SSLType = LT_all;
  int32_t TimeOut = 10000;  // milliseconds; none when 0
  // The most bytes of response body taken; a longer body fails the request
  // as it arrives. 0 for no limit. Not changed by Clear.
  size_t TamanhoMaximoResposta = kLimiteDescompactacaoPadrao;
  // PEM file of CAs trusted for servers beside the system's; empty for none.
  std::string ArquivoCA;
  // Parsed from Url.
  std::string URI, Protocol, Host, Port;

  const std::string& Method() const { return FMethod; }
  // Stored in upper case.
  void SetMethod(const std::string& AValue);
  const std::string& Url() const { return FUrl; }
  // Splits the URL into Protocol (default "http"), Host, Port (default
  // "443" for HTTPS, "21" for FTP, else "80") and URI (path and query);
  // user and password in it are ignored.
  void SetUrl(const std::string& AValue);

  // Resets the request fields; keeps proxy, Url and LogFile.
  void Clear();
  // Performs the request: the body into AResposta, the response headers
  // into HeaderResp, the codes into HTTPResultCode and InternalErrorCode.
  // Follows up to 10 redirects (301, 302, 303, 307). Raises
  // EOrvWinReqResp "<step's message>. <GetWinInetError>".
  void Execute(std::string& AResposta);
  // From another thread: a running Execute fails at its current or next
  // step.
  void Abort();

  // "Erro: <code> - <text>", empty for 0.
  virtual std::string GetWinInetError(uint32_t ACode);
  // ProxyHost, with ":" + ProxyPort when that is a number other than 0.
  std::string GetProxyHostAndPort() const;
  // The request header block: Host (with the port when not the protocol's
  // own), Content-Type with the charset, Accept-Charset, the quoted
  // SOAPAction, then the caller's lines; each line ended by CR LF.
  std::string CalculateHeaderReq();
  bool UseSSL() const;

 protected:
  virtual int32_t GetHttpResultCode();
  bool IsSessionOpen() const;
  void ResetRequest();
  virtual bool DoOpenSession();
  virtual bool DoOpenConnection();
  virtual bool DoOpenRequest();
  virtual bool SetHeaderReq();
  virtual bool SendData(const std::string& ABody);
  virtual bool ReceiveResponse();
  // Bytes read into ABuffer, 0 at the end, -1 on failure.
  virtual int64_t ReadData(char* ABuffer, size_t ASize);
  virtual bool SetConnectionTimeOut();
  virtual bool SetConnectionSSL();
  virtual bool SetConnectionCertificate();
  virtual bool SetConnectionSecurityFlags();
  virtual bool SetProxyUser();
  void CloseHandles();

  // Writes the step's log line (when not empty) and raises "Conexão foi
  // abortada" when the session is gone.
  void Check(const std::string& ALogLine);
  void Log(const std::string& AText);
  // InternalErrorCode from the last error, HTTPResultCode from the request.
  void UpdateErrorCodes();

  std::unique_ptr<TSessaoHttp> SessionHandle;
  std::unique_ptr<TConexaoHttp> ConnectionHandle;
  std::unique_ptr<TRequisicaoHttp> RequestHandle;
  uint32_t FUltimoErro = 0;  // the transport's last error code
  std::string FTextoUltimoErro;  // and its text
  std::mutex FTravaHandles;  // Abort against the handles' lifetime

 private:
  [[noreturn]] void Falhar(const std::string& AFormato);
  void AdjustForRedirection();
  void CheckProxyParams();
  std::string UrlDaRequisicao() const;
  std::string Seguro() const { return UseSSL() ? "True" : "False"; }

  std::string FMethod = "GET";
  std::string FUrl;
  std::atomic<bool> FAbortado{false};
};

}  // namespace orv
