// dfe/winhttp/win_http_req_resp.h - the steps of a request over libcurl, in
// two flavours: TOrvWinHTTPReqResp (its own TLS range from SSLType, the
// proxy bypassed for "localhost") and TOrvWinINetReqResp (the library's TLS
// range). Error codes are those of the table in GetWinInetError: 12002 time
// out, 12007 name not resolved, 12029 no connection, 12030/12031 connection
// closed or reset, 12045 untrusted root, 12157 secure channel, 12175 server
// certificate, 12185 client certificate without key, 12186 client key
// unusable, 12017 aborted, 12006 unsupported protocol; other failures 12004.
#pragma once
#include <cstdint>
#include <string>

#include "dfe/http/curl_transfer.h"
#include "dfe/winhttp/win_req_resp.h"

namespace orv {

// The secure-protocol flags of a TSSLType: SSL 2 0x8, SSL 3 0x20, TLS 1.0
// 0x80, 1.1 0x200, 1.2 0x800, 1.3 0x2000; LT_all and LT_SSHv2 0xAA8.
uint32_t FlagsProtocolosSeguros(TSSLType ATipo);
// The TLS range of the flags: from the lowest TLS version set to the
// highest. False for flags without a TLS version: SSL 2 and 3 are not
// spoken here.
bool FaixaTLSDosFlags(uint32_t AFlags, TFaixaTLS& AFaixa);

class TOrvReqRespCurl : public TOrvWinReqResp {
 protected:
  int32_t GetHttpResultCode() override;
  bool DoOpenSession() override;
  bool DoOpenConnection() override;
  bool DoOpenRequest() override;
  bool SendData(const std::string& ABody) override;
  bool ReceiveResponse() override;
  int64_t ReadData(char* ABuffer, size_t ASize) override;
  bool SetConnectionTimeOut() override;
  bool SetConnectionCertificate() override;
  bool SetProxyUser() override;

  virtual std::string AgenteUsuario() const = 0;
  // A host reached without the proxy; empty for none.
  virtual std::string SemProxyPara() const { return ""; }
  // Keeps the failure's code and text as the last error; false.
  bool Falhou(uint32_t ACodigo, const std::string& ATexto = "");
};

class TOrvWinHTTPReqResp : public TOrvReqRespCurl {
 protected:
  // Fails with 12157 for a TSSLType of SSL 2 or 3 alone.
  bool SetConnectionSSL() override;
  std::string AgenteUsuario() const override { return "WinHTTP Orv/1.0"; }
  std::string SemProxyPara() const override { return "localhost"; }
};

class TOrvWinINetReqResp : public TOrvReqRespCurl {
 protected:
  // Nothing to set: the library's own range.
  bool SetConnectionSSL() override { return true; }
  std::string AgenteUsuario() const override { return "WinINet Orv/1.0"; }
};

}  // namespace orv
