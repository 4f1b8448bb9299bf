// dfe/tests/smtp_test_server.h - the local SMTP server of the mail tests: a
// python3-aiosmtpd process on 127.0.0.1 that writes down what it receives.
#pragma once
#include <sys/types.h>

#include <string>
#include <vector>

namespace orv::teste {

struct OpcoesServidorSMTP {
  std::string Tls = "nenhum";  // "nenhum", "starttls" or "implicito"
  std::string Cert, Chave;
  std::string Usuario, Senha;
  bool Dsn = false;
  int FalhasLogin = 0;  // logins refused before the first that may pass
};

class ServidorSMTPTeste {
 public:
  // Starts the server with its records in APasta; the test fails when it
  // does not answer within a few seconds.
  ServidorSMTPTeste(const OpcoesServidorSMTP& AOpcoes, const std::string& APasta);
  ~ServidorSMTPTeste();

  int Porta() const { return FPorta; }
  // The contents of the records ("" when missing).
  std::string Mensagem(int ANumero) const;
  std::vector<std::string> LinhasRcpt() const;
  std::vector<std::string> LinhasMail() const;

 private:
  void Iniciar(const OpcoesServidorSMTP& AOpcoes);

  std::string FPasta;
  pid_t FPid = -1;
  int FEntrada = -1;
  int FPorta = 0;
};

// The file's bytes ("" when it cannot be read).
std::string LerArquivo(const std::string& ACaminho);

}  // namespace orv::teste
