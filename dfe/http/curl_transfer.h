// dfe/http/curl_transfer.h - one HTTP(S) exchange over libcurl, shared by
// the SOAP transport and the HTTP client. The server's certificate is always
// verified (chain and host name) against the system's CAs plus an optional
// CA file. Client certificates and keys go to TLS from memory or from their
// files; nothing secret is written anywhere.
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace orv {

// What the TLS layer presents; every member may stay empty.
struct TCertificadoCliente {
  std::string PFX;         // PKCS#12 bytes
  std::string ArquivoPFX;  // or its file
  std::string Certificado;      // certificate bytes, of TipoCertificado
  std::string TipoCertificado = "DER";  // "DER" or "PEM"
  std::string ArquivoCertificado;       // or its PEM file
  std::string ChavePrivada;             // private-key bytes, of TipoChave
  std::string TipoChave = "DER";
  std::string ArquivoChavePrivada;
  std::string Senha;  // of the PKCS#12 data or of the key
};

// TLS versions a request may use; 0 leaves curl's default range.
struct TFaixaTLS {
  long Minima = 0;
  long Maxima = 0;
};

struct TPedidoHttp {
  std::string Metodo = "GET";
  std::string URL;
  std::vector<std::string> Cabecalhos;  // "Name: value"
  std::string Corpo;                    // sent when not empty
  std::string UserAgent;
  bool FecharConexao = true;  // no keep-alive
  std::string ProxyHost, ProxyPort, ProxyUser, ProxyPass;
  int32_t TimeOutMs = 0;  // whole exchange; 0 for none
  // The most bytes of response body accepted; 0 for no limit. A longer
  // body ends the exchange as a failure.
  size_t TamanhoMaximoCorpo = 0;
  TFaixaTLS TLS;
  std::string ArquivoCA;  // trusted beside the system's CAs
  TCertificadoCliente Certificado;
  // curl's own progress texts (connections, TLS), one line each.
  std::function<void(const std::string&)> AoInformar;
};

struct TRespostaHttp {
  int32_t Status = 0;
  std::string Motivo;                   // the status line's reason text
  std::vector<std::string> Cabecalhos;  // of the last response, no status line
  std::string Corpo;
  int32_t CodigoErro = 0;  // curl's code; 0 on success
  std::string TextoErro;
};

class TTransferenciaCurl {
 public:
  // The exchange; false on a transport failure (CodigoErro and TextoErro
  // set). A status outside 2xx is not a failure here.
  bool Executar(const TPedidoHttp& APedido, TRespostaHttp& AResposta);
  // From another thread: ends a running Executar at once (and any later
  // one of this object). Never calls curl.
  void Abortar();
  bool Abortada() const { return FAbortar.load(); }

 private:
  friend struct TCallbacksCurl;  // curl's callbacks, in the .cpp

  std::atomic<bool> FAbortar{false};
  std::mutex FTravaSocket;
  int FSocket = -1;
};

}  // namespace orv
