// dfe/http/curl_transfer.cpp
#include "dfe/http/curl_transfer.h"

#include <curl/curl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>

#include "foundation/util/text_utils.h"

namespace orv {
namespace {

// curl_global_init must run once per process before any handle is used, so call_once guards it
// across threads.
void IniciarCurl() {
  static std::once_flag uma;
  std::call_once(uma, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct TDestinoCorpo {
  TRespostaHttp& Resposta;
  size_t Limite;  // 0: none
  bool Excedeu = false;
};

// Refusing bytes beyond the limit makes curl end the exchange.
size_t AoReceberCorpo(char* dados, size_t tamanho, size_t n, void* destino) {
  auto* d = static_cast<TDestinoCorpo*>(destino);
  const size_t bytes = tamanho * n;
  // Written as a subtraction so that size plus bytes cannot overflow. The body never exceeds the
  // limit, so the difference is never negative. For example, with Limite 100, 90 bytes held and a
  // 20-byte chunk, 20 > 10 and the chunk is refused.
  if (d->Limite > 0 && bytes > d->Limite - d->Resposta.Corpo.size()) {
    d->Excedeu = true;
    return 0;
  }
  d->Resposta.Corpo.append(dados, bytes);
  return bytes;
}

// Each response (after a 100 or a proxy's answer) starts its own list.
size_t AoReceberCabecalho(char* dados, size_t tamanho, size_t n, void* resposta) {
  auto* r = static_cast<TRespostaHttp*>(resposta);
  std::string linha(dados, tamanho * n);
  while (!linha.empty() && (linha.back() == '\r' || linha.back() == '\n')) linha.pop_back();
  // On a status line such as "HTTP/1.1 200 OK", Motivo becomes "OK". "HTTP/2 200" has no second
  // space, so Motivo is "".
  if (linha.rfind("HTTP/", 0) == 0) {
    r->Cabecalhos.clear();
    const size_t codigo = linha.find(' ');
    const size_t motivo = codigo == std::string::npos ? codigo : linha.find(' ', codigo + 1);
    r->Motivo = motivo == std::string::npos ? "" : Trim(linha.substr(motivo + 1));
  } else if (!linha.empty()) {
    r->Cabecalhos.push_back(linha);
  }
  // Returning a count other than the bytes received would make curl fail the transfer, so every
  // header is acknowledged.
  return tamanho * n;
}

int AoDepurar(CURL*, curl_infotype tipo, char* dados, size_t tamanho, void* pedido) {
  // Only curl's own texts: the headers and data sent may hold credentials.
  if (tipo != CURLINFO_TEXT) return 0;
  std::string texto(dados, tamanho);
  while (!texto.empty() && (texto.back() == '\r' || texto.back() == '\n')) texto.pop_back();
  static_cast<const TPedidoHttp*>(pedido)->AoInformar(texto);
  return 0;
}

struct TCurlLivre {
  void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct TListaLivre {
  void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};

void DefinirBlob(CURL* c, CURLoption opcao, const std::string& bytes) {
  // CURL_BLOB_COPY makes curl keep its own copy, so the string need not outlive this call.
  curl_blob blob{const_cast<char*>(bytes.data()), bytes.size(), CURL_BLOB_COPY};
  curl_easy_setopt(c, opcao, &blob);
}

void ConfigurarCertificado(CURL* c, const TCertificadoCliente& cert) {
  // Only one certificate source is used, in this order: PFX bytes, PFX file, certificate bytes,
  // certificate file. The private key is chosen separately: bytes before file.
  if (!cert.PFX.empty()) {
    DefinirBlob(c, CURLOPT_SSLCERT_BLOB, cert.PFX);
    curl_easy_setopt(c, CURLOPT_SSLCERTTYPE, "P12");
  } else if (!cert.ArquivoPFX.empty()) {
    curl_easy_setopt(c, CURLOPT_SSLCERT, cert.ArquivoPFX.c_str());
    curl_easy_setopt(c, CURLOPT_SSLCERTTYPE, "P12");
  } else if (!cert.Certificado.empty()) {
    DefinirBlob(c, CURLOPT_SSLCERT_BLOB, cert.Certificado);
    curl_easy_setopt(c, CURLOPT_SSLCERTTYPE, cert.TipoCertificado.c_str());
  } else if (!cert.ArquivoCertificado.empty()) {
    curl_easy_setopt(c, CURLOPT_SSLCERT, cert.ArquivoCertificado.c_str());
  }
  if (!cert.ChavePrivada.empty()) {
    DefinirBlob(c, CURLOPT_SSLKEY_BLOB, cert.ChavePrivada);
    curl_easy_setopt(c, CURLOPT_SSLKEYTYPE, cert.TipoChave.c_str());
  } else if (!cert.ArquivoChavePrivada.empty()) {
    curl_easy_setopt(c, CURLOPT_SSLKEY, cert.ArquivoChavePrivada.c_str());
  }
  if (!cert.Senha.empty()) curl_easy_setopt(c, CURLOPT_KEYPASSWD, cert.Senha.c_str());
}

}  // namespace

// The socket is kept so that Abortar can shut it down from another thread.
struct TCallbacksCurl {
  static int AoProgredir(void* eu, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    // A nonzero return makes curl stop the transfer with CURLE_ABORTED_BY_CALLBACK. This is
    // checked while bytes move or curl waits.
    return static_cast<TTransferenciaCurl*>(eu)->FAbortar.load() ? 1 : 0;
  }
  static curl_socket_t AbrirSocket(void* eu, curlsocktype, curl_sockaddr* e) {
    auto* t = static_cast<TTransferenciaCurl*>(eu);
    std::lock_guard<std::mutex> trava(t->FTravaSocket);
    // The check and the store happen under the same lock that Abortar takes. So an abort that
    // comes before the socket exists prevents it from being opened, and one that comes after finds
    // the socket to shut down.
    if (t->FAbortar.load()) return CURL_SOCKET_BAD;
    t->FSocket = ::socket(e->family, e->socktype, e->protocol);
    return t->FSocket;
  }
  static int FecharSocket(void* eu, curl_socket_t socket) {
    auto* t = static_cast<TTransferenciaCurl*>(eu);
    std::lock_guard<std::mutex> trava(t->FTravaSocket);
    // FSocket is reset before closing so that Abortar never shuts down a descriptor number that
    // has been closed and possibly reused.
    if (t->FSocket == socket) t->FSocket = -1;
    return ::close(socket);
  }
};

void TTransferenciaCurl::Abortar() {
  FAbortar.store(true);
  // Shutting the socket down wakes a transfer that waits for the server.
  std::lock_guard<std::mutex> trava(FTravaSocket);
  if (FSocket >= 0) ::shutdown(FSocket, SHUT_RDWR);
}

bool TTransferenciaCurl::Executar(const TPedidoHttp& APedido, TRespostaHttp& AResposta) {
  IniciarCurl();
  // The answer is reset so that nothing from an earlier use of AResposta remains when this
  // exchange fails early.
  AResposta = TRespostaHttp{};
  std::unique_ptr<CURL, TCurlLivre> curl(curl_easy_init());
  CURL* c = curl.get();
  char erro[CURL_ERROR_SIZE] = {0};

  curl_easy_setopt(c, CURLOPT_URL, APedido.URL.c_str());
  // Signals are not used for timeouts, which is required when curl runs outside the main thread,
  // as on a send thread.
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, erro);
  curl_easy_setopt(c, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_1);
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  TDestinoCorpo destino{AResposta, APedido.TamanhoMaximoCorpo};
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, AoReceberCorpo);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &destino);
  if (APedido.TamanhoMaximoCorpo > 0)  // refused at once when the length is announced
    curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE,
                     static_cast<curl_off_t>(APedido.TamanhoMaximoCorpo));
  curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, AoReceberCabecalho);
  curl_easy_setopt(c, CURLOPT_HEADERDATA, &AResposta);
  curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, TCallbacksCurl::AoProgredir);
  curl_easy_setopt(c, CURLOPT_XFERINFODATA, this);
  curl_easy_setopt(c, CURLOPT_OPENSOCKETFUNCTION, TCallbacksCurl::AbrirSocket);
  curl_easy_setopt(c, CURLOPT_OPENSOCKETDATA, this);
  curl_easy_setopt(c, CURLOPT_CLOSESOCKETFUNCTION, TCallbacksCurl::FecharSocket);
  curl_easy_setopt(c, CURLOPT_CLOSESOCKETDATA, this);
  if (APedido.AoInformar) {
    curl_easy_setopt(c, CURLOPT_DEBUGFUNCTION, AoDepurar);
    curl_easy_setopt(c, CURLOPT_DEBUGDATA, &APedido);
    curl_easy_setopt(c, CURLOPT_VERBOSE, 1L);
  }

  if (APedido.Metodo == "GET") {
    curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
  } else if (APedido.Metodo == "POST") {
    curl_easy_setopt(c, CURLOPT_POST, 1L);
  } else {
    curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, APedido.Metodo.c_str());
  }
  // curl does not copy POSTFIELDS, so APedido.Corpo must stay unchanged until curl_easy_perform
  // returns. A POST with an empty body still sends a zero length.
  if (!APedido.Corpo.empty() || APedido.Metodo == "POST") {
    curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE,
                     static_cast<curl_off_t>(APedido.Corpo.size()));
    curl_easy_setopt(c, CURLOPT_POSTFIELDS, APedido.Corpo.data());
  }

  curl_slist* lista = nullptr;
  for (const std::string& linha : APedido.Cabecalhos) lista = curl_slist_append(lista, linha.c_str());
  // The empty "Expect:" header stops curl from waiting for a 100-continue before it sends the
  // body.
  lista = curl_slist_append(lista, "Expect:");
  if (APedido.FecharConexao) {
    lista = curl_slist_append(lista, "Connection: close");
    curl_easy_setopt(c, CURLOPT_FORBID_REUSE, 1L);
  }
  // The list is freed only when this function returns, because curl reads it during the perform.
  std::unique_ptr<curl_slist, TListaLivre> cabecalhos(lista);
  curl_easy_setopt(c, CURLOPT_HTTPHEADER, lista);
  if (!APedido.UserAgent.empty()) curl_easy_setopt(c, CURLOPT_USERAGENT, APedido.UserAgent.c_str());

  // No proxy unless one is set (the environment's is not used).
  std::string proxy = APedido.ProxyHost;
  if (!proxy.empty() && !APedido.ProxyPort.empty()) proxy += ":" + APedido.ProxyPort;
  curl_easy_setopt(c, CURLOPT_PROXY, proxy.c_str());
  if (!proxy.empty() && !APedido.ProxyUser.empty()) {
    curl_easy_setopt(c, CURLOPT_PROXYUSERNAME, APedido.ProxyUser.c_str());
    curl_easy_setopt(c, CURLOPT_PROXYPASSWORD, APedido.ProxyPass.c_str());
  }
  if (APedido.TimeOutMs > 0) {
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(APedido.TimeOutMs));
    // The same value bounds both the connection phase and the whole exchange. Zero or less leaves
    // curl's defaults.
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(APedido.TimeOutMs));
  }
  // Minima and Maxima are combined with a bitwise OR into the single CURLOPT_SSLVERSION value.
  // With both at zero, curl's default applies.
  if (APedido.TLS.Minima != 0 || APedido.TLS.Maxima != 0)
    curl_easy_setopt(c, CURLOPT_SSLVERSION, APedido.TLS.Minima | APedido.TLS.Maxima);
  if (!APedido.ArquivoCA.empty()) curl_easy_setopt(c, CURLOPT_CAINFO, APedido.ArquivoCA.c_str());
  ConfigurarCertificado(c, APedido.Certificado);

  const CURLcode r = curl_easy_perform(c);
  long status = 0;
  // The status is read even on failure, so an error after the headers arrived still reports the
  // server's code.
  curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
  AResposta.Status = static_cast<int32_t>(status);
  if (r == CURLE_OK && !FAbortar.load()) return true;
  // An abort takes precedence over every other outcome, including a perform that returned CURLE_OK
  // after Abortar was called.
  if (FAbortar.load()) {
    AResposta.CodigoErro = CURLE_ABORTED_BY_CALLBACK;
    AResposta.TextoErro = "Requisição abortada";
  } else if (destino.Excedeu || r == CURLE_FILESIZE_EXCEEDED) {
    AResposta.CodigoErro = static_cast<int32_t>(r);
    AResposta.TextoErro = "Resposta maior que o limite de " +
                          std::to_string(APedido.TamanhoMaximoCorpo) + " bytes";
  } else {
    AResposta.CodigoErro = static_cast<int32_t>(r);
    // curl's detailed text from the error buffer is preferred, with the generic text for the code
    // used when the buffer is empty.
    AResposta.TextoErro = erro[0] != '\0' ? erro : curl_easy_strerror(r);
  }
  return false;
}

}  // namespace orv
