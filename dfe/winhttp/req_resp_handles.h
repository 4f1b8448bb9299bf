// dfe/winhttp/req_resp_handles.h - what the request layer keeps open during
// a request: the session (agent, proxy, time-outs, TLS range and the
// transfer), the connection (server) and the request with its response.
#pragma once
#include <cstdint>
#include <string>

#include "dfe/http/curl_transfer.h"

namespace orv {

struct TSessaoHttp {
  std::string UserAgent;
  std::string Proxy;        // "host[:port]"; empty for none
  std::string ProxyBypass;  // a host reached without the proxy
  int32_t TimeOutMs = 0;
  TFaixaTLS TLS;
  TTransferenciaCurl Transferencia;
};

struct TConexaoHttp {
  std::string Host;
  int32_t Porta = 0;
};

struct TRequisicaoHttp {
  std::string Metodo;
  std::string URI;
  bool Seguro = false;
  void* Certificado = nullptr;  // a TContextoCertificado
  std::string ProxyUser, ProxyPass;
  bool Enviada = false;
  TRespostaHttp Resposta;
  size_t Lidos = 0;  // of Resposta.Corpo
};

}  // namespace orv
