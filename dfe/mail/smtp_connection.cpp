// dfe/mail/smtp_connection.cpp
#include "dfe/mail/smtp_connection.h"

#include <curl/curl.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <mutex>

#include "foundation/util/text_utils.h"

namespace orv {

namespace {

CURL* Curl(void* p) { return static_cast<CURL*>(p); }

void IniciarCurl() {
  // call_once makes curl_global_init run once per process, even when the first Logins start on
  // several threads at the same time.
  static std::once_flag uma_vez;
  std::call_once(uma_vez, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The name we greet with: this machine's, reduced to what a host name holds.
std::string DominioEhlo() {
  char nome[256] = {};
  // Passing one byte less than the zeroed buffer keeps a terminating zero even when the name fills
  // it; if gethostname fails, the greeting uses localhost.
  if (gethostname(nome, sizeof nome - 1) != 0) return "localhost";
  std::string r;
  // Every other character is dropped, so my_host greets as myhost; a name with nothing left falls
  // back to localhost.
  for (const char* p = nome; *p; ++p)
    if (CaractereEhLetraOuDigito(*p) || *p == '-' || *p == '.') r += *p;
  return r.empty() ? "localhost" : r;
}

// Keeps the server's replies that libcurl reads while it connects. Only
// incoming lines are looked at: outgoing ones carry the credentials.
int GuardarResposta(CURL*, curl_infotype tipo, char* dados, size_t tamanho, void* destino) {
  if (tipo == CURLINFO_HEADER_IN) static_cast<std::string*>(destino)->append(dados, tamanho);
  return 0;
}

// The last reply in a run of reply lines: from the line after the last
// final line ("nnn ") that precedes the last one.
std::string UltimaResposta(const std::string& ALinhas) {
  std::string texto = ALinhas;
  while (!texto.empty() && (texto.back() == '\n' || texto.back() == '\r')) texto.pop_back();
  size_t inicio = 0;
  for (size_t pos = 0; pos < texto.size();) {
    size_t fim = texto.find('\n', pos);
    if (fim == std::string::npos) break;
    const std::string linha = texto.substr(pos, fim - pos);
    if (linha.size() >= 4 && linha[3] == ' ') inicio = fim + 1;
    pos = fim + 1;
  }
  std::string r;
  // The <= bound lets the final piece, which has no newline, be taken with fim at the end; empty
  // input yields an empty string.
  for (size_t pos = inicio; pos <= texto.size();) {
    size_t fim = texto.find('\n', pos);
    if (fim == std::string::npos) fim = texto.size();
    std::string linha = texto.substr(pos, fim - pos);
    if (!linha.empty() && linha.back() == '\r') linha.pop_back();
    if (!r.empty()) r += "\r\n";
    r += linha;
    pos = fim + 1;
  }
  return r;
}

}  // namespace

TSMTPConexao::~TSMTPConexao() { Fechar(); }

// Can be called repeatedly. The handle is nulled after cleanup, and leftover received bytes are
// dropped so they are never read as a reply on a later connection.
void TSMTPConexao::Fechar() {
  if (FCurl) curl_easy_cleanup(Curl(FCurl));
  FCurl = nullptr;
  FRecebido.clear();
}

void TSMTPConexao::Falha(int32_t ACodigo, const std::string& ADescricao) {
  LastError = ACodigo;
  LastErrorDesc = ADescricao;
}

bool TSMTPConexao::Login(const TSMTPParametros& P) {
  IniciarCurl();
  // Any earlier connection is closed and all reply and error state reset, so nothing from a
  // previous attempt shows up in this one.
  Fechar();
  ResultString.clear();
  ResultCode = 0;
  LastError = 0;
  LastErrorDesc.clear();
  FCapacidades.clear();
  FRespostaLogin.clear();
  // Zero or negative becomes 60000 ms. This value bounds the connect, each wait in Aguardar and
  // each whole reply in LerResposta.
  FTimeoutMs = P.TimeoutMs > 0 ? P.TimeoutMs : 60000;

  CURL* c = curl_easy_init();
  if (!c) {
    Falha(CURLE_FAILED_INIT, curl_easy_strerror(CURLE_FAILED_INIT));
    return false;
  }
  FCurl = c;
  const std::string porta = P.Port.empty() ? (P.FullSSL ? "465" : "25") : P.Port;
  const std::string url =
      std::string(P.FullSSL ? "smtps://" : "smtp://") + P.Host + ":" + porta + "/" + DominioEhlo();
  // A stack buffer for libcurl's error text; it is detached below because the handle outlives this
  // function.
  char erro[CURL_ERROR_SIZE] = {};
  curl_easy_setopt(c, CURLOPT_URL, url.c_str());
  // CONNECT_ONLY makes perform stop after connecting, TLS and login, leaving the socket to
  // curl_easy_send and curl_easy_recv.
  curl_easy_setopt(c, CURLOPT_CONNECT_ONLY, 1L);
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, erro);
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(FTimeoutMs));
  curl_easy_setopt(c, CURLOPT_SERVER_RESPONSE_TIMEOUT, static_cast<long>((FTimeoutMs + 999) / 1000));
  // CURLUSESSL_ALL makes the login fail when STARTTLS cannot be done, rather than go on in clear.
  curl_easy_setopt(c, CURLOPT_USE_SSL, static_cast<long>(P.AutoTLS ? CURLUSESSL_ALL : CURLUSESSL_NONE));
  curl_easy_setopt(c, CURLOPT_SSLVERSION, P.VersaoTLS);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(c, CURLOPT_CAPATH, "/etc/ssl/certs");
  if (!P.ArquivoCA.empty()) curl_easy_setopt(c, CURLOPT_CAINFO, P.ArquivoCA.c_str());
  if (!P.UserName.empty()) {
    curl_easy_setopt(c, CURLOPT_USERNAME, P.UserName.c_str());
    curl_easy_setopt(c, CURLOPT_PASSWORD, P.Password.c_str());
  }
  // libcurl calls the debug callback only while VERBOSE is on, so VERBOSE is what feeds
  // FRespostaLogin.
  curl_easy_setopt(c, CURLOPT_VERBOSE, 1L);
  curl_easy_setopt(c, CURLOPT_DEBUGFUNCTION, GuardarResposta);
  curl_easy_setopt(c, CURLOPT_DEBUGDATA, &FRespostaLogin);

  const CURLcode rc = curl_easy_perform(c);
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, nullptr);
  curl_easy_setopt(c, CURLOPT_VERBOSE, 0L);
  // Filled even when perform failed, so a refused login still shows the server's reply.
  ResultString = UltimaResposta(FRespostaLogin);
  long codigo = 0;
  curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &codigo);
  ResultCode = static_cast<int32_t>(codigo);
  if (rc != CURLE_OK) {
    Falha(rc, erro[0] ? erro : curl_easy_strerror(rc));
    Fechar();
    return false;
  }
  return true;
}

bool TSMTPConexao::Aguardar(bool AEscrita) {
  curl_socket_t s = CURL_SOCKET_BAD;
  curl_easy_getinfo(Curl(FCurl), CURLINFO_ACTIVESOCKET, &s);
  if (s == CURL_SOCKET_BAD) {
    Falha(CURLE_COULDNT_CONNECT, "Conexão fechada");
    return false;
  }
  pollfd pfd{static_cast<int>(s), static_cast<short>(AEscrita ? POLLOUT : POLLIN), 0};
  // A timeout (0) and a poll error (-1) are both recorded as CURLE_OPERATION_TIMEDOUT.
  if (poll(&pfd, 1, FTimeoutMs) <= 0) {
    Falha(CURLE_OPERATION_TIMEDOUT, curl_easy_strerror(CURLE_OPERATION_TIMEDOUT));
    return false;
  }
  return true;
}

bool TSMTPConexao::Escrever(const std::string& ADados) {
  if (!FCurl) {
    Falha(CURLE_COULDNT_CONNECT, "Conexão fechada");
    return false;
  }
  size_t enviado = 0;
  // curl_easy_send may take only part of the data. The loop advances by n and, on CURLE_AGAIN,
  // waits for the socket to become writable.
  while (enviado < ADados.size()) {
    size_t n = 0;
    const CURLcode rc = curl_easy_send(Curl(FCurl), ADados.data() + enviado, ADados.size() - enviado, &n);
    if (rc == CURLE_AGAIN) {
      if (!Aguardar(true)) return false;
      continue;
    }
    if (rc != CURLE_OK) {
      Falha(rc, curl_easy_strerror(rc));
      return false;
    }
    enviado += n;
  }
  return true;
}

// Reads lines up to the final one of a reply ("nnn " or a bare "nnn").
bool TSMTPConexao::LerResposta() {
  ResultString.clear();
  ResultCode = 0;
  const auto limite = std::chrono::steady_clock::now() + std::chrono::milliseconds(FTimeoutMs);
  std::string linhas;
  for (;;) {
    size_t fim;
    while ((fim = FRecebido.find('\n')) != std::string::npos) {
      std::string linha = FRecebido.substr(0, fim);
      FRecebido.erase(0, fim + 1);
      if (!linha.empty() && linha.back() == '\r') linha.pop_back();
      if (!linhas.empty()) linhas += "\r\n";
      linhas += linha;
      // A line continues the reply only when it has '-' at index 3; any other line, even a short
      // one, ends it. For 250-a followed by 250 b, ResultCode is 250.
      if (linha.size() < 4 || linha[3] != '-') {
        ResultString = linhas;
        ResultCode = linha.size() >= 3 ? std::atoi(linha.substr(0, 3).c_str()) : 0;
        return true;
      }
    }
    if (!FCurl) {
      Falha(CURLE_COULDNT_CONNECT, "Conexão fechada");
      return false;
    }
    char buf[4096];
    size_t n = 0;
    const CURLcode rc = curl_easy_recv(Curl(FCurl), buf, sizeof buf, &n);
    if (rc == CURLE_AGAIN) {
      if (std::chrono::steady_clock::now() >= limite || !Aguardar(false)) {
        Falha(CURLE_OPERATION_TIMEDOUT, curl_easy_strerror(CURLE_OPERATION_TIMEDOUT));
        return false;
      }
      continue;
    }
    // A successful read of zero bytes means the server closed the connection.
    if (rc != CURLE_OK || n == 0) {
      Falha(rc != CURLE_OK ? rc : CURLE_RECV_ERROR, "Conexão fechada pelo servidor");
      Fechar();
      return false;
    }
    FRecebido.append(buf, n);
  }
}

bool TSMTPConexao::Comando(const std::string& ALinha, int32_t ACodigoEsperado) {
  LastError = 0;
  LastErrorDesc.clear();
  if (!Escrever(ALinha + "\r\n") || !LerResposta()) return false;
  // Only a 250 reply to an EHLO replaces the cached capability text that TemCapacidade reads.
  if (ALinha.rfind("EHLO ", 0) == 0 && ResultCode == 250) FCapacidades = ResultString;
  return ACodigoEsperado ? ResultCode == ACodigoEsperado : ResultCode / 100 == 2;
}

bool TSMTPConexao::Ehlo() { return Comando("EHLO " + DominioEhlo()); }

bool TSMTPConexao::IniciarDados() {
  FInicioDeLinha = true;
  return Comando("DATA", 354);
}

bool TSMTPConexao::EnviarParteDosDados(const std::string& AParte) {
  // Dot-stuffing: a line that begins with "." gets a second one.
  std::string corpo;
  corpo.reserve(AParte.size() + 64);
  for (char ch : AParte) {
    // FInicioDeLinha carries over from one call to the next. Pieces a LF and .b are sent as a LF
    // and ..b.
    if (FInicioDeLinha && ch == '.') corpo += '.';
    corpo += ch;
    FInicioDeLinha = ch == '\n';
  }
  return Escrever(corpo);
}

bool TSMTPConexao::ConcluirDados() {
  // The terminator needs a line of its own. After a trailing newline only . CR LF is sent;
  // otherwise CR LF . CR LF first closes the last line.
  return Escrever(FInicioDeLinha ? ".\r\n" : "\r\n.\r\n") && LerResposta() && ResultCode / 100 == 2;
}

bool TSMTPConexao::TemCapacidade(const std::string& ANome) const {
  const std::string procurado = UpperCase(ANome);
  size_t pos = 0;
  bool primeira = true;
  while (pos < FCapacidades.size()) {
    size_t fim = FCapacidades.find("\r\n", pos);
    if (fim == std::string::npos) fim = FCapacidades.size();
    const std::string linha = FCapacidades.substr(pos, fim - pos);
    pos = fim + 2;
    if (primeira) {  // the greeting line names the server, not a capability
      primeira = false;
      continue;
    }
    if (linha.size() < 4) continue;
    const std::string cap = UpperCase(linha.substr(4));
    // The match is case-insensitive and by whole keyword, after the four-character code prefix.
    // SIZE matches 250 SIZE 1000 but not 250-SIZES.
    if (cap == procurado || cap.rfind(procurado + " ", 0) == 0) return true;
  }
  return false;
}

}  // namespace orv
