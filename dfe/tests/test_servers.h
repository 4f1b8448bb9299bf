// dfe/tests/test_servers.h - the local SMTP server of the mail tests: python3
// (the system's, with Debian's aiosmtpd) on 127.0.0.1 that prints its port
// and writes down what it receives.
#pragma once
#include <sys/types.h>

#include <string>
#include <vector>

#include "dfe/tests/component_test_util.h"  // LerArquivo, TPastaTemporaria

namespace orv::teste {

// A script of tests/data run until the object is destroyed (its input is
// closed, then it is killed if it lingers).
class ProcessoServidorTeste {
 public:
  // The test fails when the script prints no port within a few seconds.
  ProcessoServidorTeste(const std::string& AScript, const std::vector<std::string>& AArgumentos,
                        const std::vector<std::string>& AAmbiente = {});
  ~ProcessoServidorTeste();
  ProcessoServidorTeste(const ProcessoServidorTeste&) = delete;
  ProcessoServidorTeste& operator=(const ProcessoServidorTeste&) = delete;

  int Porta() const { return FPorta; }

 private:
  void Iniciar(const std::string& AScript, const std::vector<std::string>& AArgumentos,
               const std::vector<std::string>& AAmbiente);

  pid_t FPid = -1;
  int FEntrada = -1;
  int FPorta = 0;
};

struct OpcoesServidorSMTP {
  std::string Tls = "nenhum";  // "nenhum", "starttls" or "implicito"
  std::string Cert, Chave;
  std::string Usuario, Senha;
  bool Dsn = false;
  int FalhasLogin = 0;  // logins refused before the first that may pass
};

// aiosmtpd with STARTTLS, login and DSN as asked, its records in APasta.
class ServidorSMTPTeste {
 public:
  ServidorSMTPTeste(const OpcoesServidorSMTP& AOpcoes, const std::string& APasta);

  int Porta() const { return FProcesso.Porta(); }
  // The contents of the records ("" when missing).
  std::string Mensagem(int ANumero) const;
  std::vector<std::string> LinhasRcpt() const;
  std::vector<std::string> LinhasMail() const;

 private:
  static std::vector<std::string> Argumentos(const OpcoesServidorSMTP& AOpcoes,
                                             const std::string& APasta);
  std::string FPasta;
  ProcessoServidorTeste FProcesso;
};

// smtp_silent_server.py: a server that stops answering, from the start or,
// with ARecusa, after refusing the first login. Its records in APasta.
class ServidorSMTPMudo {
 public:
  ServidorSMTPMudo(const std::string& APasta, bool ARecusa);

  int Porta() const { return FProcesso.Porta(); }
  // The connections it accepted so far.
  size_t Conexoes() const;

 private:
  std::string FPasta;
  ProcessoServidorTeste FProcesso;
};

// The file's lines (none when it cannot be read).
std::vector<std::string> LinhasDoArquivo(const std::string& ACaminho);

}  // namespace orv::teste
