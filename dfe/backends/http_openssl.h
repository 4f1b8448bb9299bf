// dfe/backends/http_openssl.h - the HTTPS transport of SOAP requests on
// libcurl over OpenSSL. The client certificate goes to TLS as the PFX bytes
// and password held in memory; the server's chain and host name are
// verified against the system's CAs plus the facade's ArquivoCA.
#pragma once
#include <string>

#include "dfe/backends/http_backend.h"
#include "dfe/http/curl_transfer.h"
#include "dfe/ssl_types.h"

namespace orv {

class TDFeHttpOpenSSL : public TDFeSSLHttpClass {
 public:
  explicit TDFeHttpOpenSSL(TDFeSSL& ADFeSSL);

  // The message of this back-end's last failure.
  std::string TextoErroInterno;

  // Builds the request from the fields and the facade's settings. Raises
  // "<OpenSSL version>, não suporta <TSSLType>" when OpenSSL lacks the
  // chosen protocol.
  void PrepararRequisicao() override;
  // curl's error text of the last exchange, else TextoErroInterno.
  std::string DescricaoErroInterno() override;
  // Raises "Erro Interno: ...\r\nErro HTTP: ...\r\nURL: ..." on a transport
  // failure (a server certificate that does not verify included).
  void Executar() override;
  void AbortarRequisicao() override;
  std::unique_ptr<TDFeSSLHttpClass> NovaInstancia() const override;

  // The request as built by PrepararRequisicao.
  const TPedidoHttp& Pedido() const { return FPedido; }

 private:
  TPedidoHttp FPedido;
  TRespostaHttp FResposta;
  TTransferenciaCurl FTransferencia;
};

// The curl TLS range of a TSSLType, after checking that OpenSSL offers its
// protocol; raises "<version>, não suporta <name>" otherwise.
TFaixaTLS FaixaTLSDoSSLType(TSSLType ATipo);

}  // namespace orv
