// dfe/mail/smtp_connection.h - one SMTP connection: libcurl connects, does
// TLS (implicit or STARTTLS) and the login; the commands after that are ours,
// written and read through the open connection.
#pragma once
#include <cstdint>
#include <string>

namespace orv {

struct TSMTPParametros {
  std::string Host;
  std::string Port;           // empty: 25, or 465 with FullSSL
  std::string UserName;       // empty: no login
  std::string Password;
  bool FullSSL = false;       // TLS from the start
  bool AutoTLS = false;       // STARTTLS after the greeting (required)
  long VersaoTLS = 0;         // CURLOPT_SSLVERSION value
  std::string ArquivoCA;      // extra trusted CAs, besides the system's
  int32_t TimeoutMs = 60000;  // connecting and each reply
};

class TSMTPConexao {
 public:
  TSMTPConexao() = default;
  ~TSMTPConexao();
  TSMTPConexao(const TSMTPConexao&) = delete;
  TSMTPConexao& operator=(const TSMTPConexao&) = delete;

  // Connects, reads the greeting, says EHLO, does STARTTLS when asked and
  // logs in when a user is set; a new connection each call. False on any
  // failure: ResultString holds the server's last reply, LastError and
  // LastErrorDesc the connection's error.
  bool Login(const TSMTPParametros& AParametros);

  // Sends one command line (without CR LF) and reads the reply. True when
  // its code is the expected one (any 2xx when ACodigoEsperado is 0). With
  // no reply, ResultCode is 0 and LastError says why (28: none in time).
  bool Comando(const std::string& ALinha, int32_t ACodigoEsperado = 0);
  // EHLO again, to learn the server's capabilities.
  bool Ehlo();
  // The message: DATA, each piece as it comes with dot-stuffing (a line may
  // run from one piece into the next), then the final "." and the reply.
  bool IniciarDados();
  bool EnviarParteDosDados(const std::string& AParte);
  bool ConcluirDados();
  void Fechar();
  // How long the next commands wait for the server (ms), in place of the
  // login's TimeoutMs.
  void DefinirEspera(int32_t AMs) { FTimeoutMs = AMs > 0 ? AMs : 1; }

  // EHLO capability lines of the last EHLO we sent ("DSN", "SIZE 1000", ...).
  bool TemCapacidade(const std::string& ANome) const;

  std::string ResultString;  // last reply, its lines joined by CR LF
  int32_t ResultCode = 0;
  int32_t LastError = 0;
  std::string LastErrorDesc;

 private:
  bool Escrever(const std::string& ADados);
  bool LerResposta();
  bool Aguardar(bool AEscrita);
  void Falha(int32_t ACodigo, const std::string& ADescricao);

  void* FCurl = nullptr;
  int32_t FTimeoutMs = 60000;
  std::string FRecebido;  // bytes read past the last reply
  std::string FCapacidades;
  std::string FRespostaLogin;  // replies seen by libcurl during Login
  bool FInicioDeLinha = true;  // the data written so far ends a line
};

}  // namespace orv
