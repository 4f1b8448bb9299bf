// dfe/tests/test_servers.cpp
#include "dfe/tests/test_servers.h"
#include "test_support/build_paths.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

// The test process's own environment, copied into the child's after the given entries.
extern char** environ;

namespace orv::teste {

// Reads the whole file through LerArquivo, so an unreadable file gives no lines; getline drops
// each newline and keeps a last line that lacks one.
std::vector<std::string> LinhasDoArquivo(const std::string& ACaminho) {
  std::vector<std::string> r;
  std::istringstream s(LerArquivo(ACaminho));
  for (std::string l; std::getline(s, l);) r.push_back(l);
  return r;
}

// The work is in Iniciar because gtest's fatal assertions can only be used in functions returning
// void.
ProcessoServidorTeste::ProcessoServidorTeste(const std::string& AScript,
                                             const std::vector<std::string>& AArgumentos,
                                             const std::vector<std::string>& AAmbiente) {
  Iniciar(AScript, AArgumentos, AAmbiente);
}

// args[0] is the interpreter and args[1] the script under the source tree's tests/data, followed
// by the caller's arguments.
void ProcessoServidorTeste::Iniciar(const std::string& AScript,
                                    const std::vector<std::string>& AArgumentos,
                                    const std::vector<std::string>& AAmbiente) {
  // By the source tree, so that the program's tests can start these servers too.
  std::vector<std::string> args = {"/usr/bin/python3",
                                   orv::teste::PastaFontes() + "/dfe/tests/data/" + AScript};
  args.insert(args.end(), AArgumentos.begin(), AArgumentos.end());
  std::vector<char*> argv;
  // posix_spawn needs mutable char pointers; they point into args, which lives until the spawn
  // returns.
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  // The given entries come first, followed by every entry inherited from this process.
  std::vector<std::string> ambiente(AAmbiente);
  for (char** e = environ; *e; ++e) ambiente.emplace_back(*e);
  std::vector<char*> envp;
  for (auto& e : ambiente) envp.push_back(e.data());
  envp.push_back(nullptr);

  // entrada becomes the child's standard input and saida its standard output.
  int entrada[2], saida[2];
  ASSERT_EQ(pipe(entrada), 0);
  ASSERT_EQ(pipe(saida), 0);
  posix_spawn_file_actions_t acoes;
  posix_spawn_file_actions_init(&acoes);
  posix_spawn_file_actions_adddup2(&acoes, entrada[0], 0);
  posix_spawn_file_actions_adddup2(&acoes, saida[1], 1);
  // The child closes the pipe ends it does not use; without this it would hold its own input's
  // write end and never see end of input.
  posix_spawn_file_actions_addclose(&acoes, entrada[1]);
  posix_spawn_file_actions_addclose(&acoes, saida[0]);
  const int rc = posix_spawn(&FPid, argv[0], &acoes, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&acoes);
  // The parent closes the child's ends, so a read on saida[0] sees end of file if the script
  // exits.
  close(entrada[0]);
  close(saida[1]);
  FEntrada = entrada[1];
  // With no child, FPid is -1 so the destructor neither waits nor kills.
  if (rc != 0) FPid = -1;
  ASSERT_EQ(rc, 0) << "python3 não iniciou";

  std::string linha;
  pollfd pfd{saida[0], POLLIN, 0};
  // Reads until a newline arrives, end of file, or 15 seconds pass with nothing to read.
  while (linha.find('\n') == std::string::npos && poll(&pfd, 1, 15000) > 0) {
    char buf[64];
    const ssize_t n = read(saida[0], buf, sizeof buf);
    if (n <= 0) break;
    linha.append(buf, static_cast<size_t>(n));
  }
  close(saida[0]);
  // atoi stops at the newline; no output, or output that is not a number, gives 0 and fails the
  // assertion below.
  FPorta = std::atoi(linha.c_str());
  ASSERT_GT(FPorta, 0) << AScript << " não respondeu";
}

ProcessoServidorTeste::~ProcessoServidorTeste() {
  // The input is closed even when the spawn failed and there is no child to wait for.
  if (FEntrada >= 0) close(FEntrada);  // the script ends when its input closes
  if (FPid <= 0) return;
  // Waits up to 100 times 50 ms, five seconds, for the script to exit, then kills it and reaps it.
  for (int i = 0; i < 100; ++i) {
    if (waitpid(FPid, nullptr, WNOHANG) == FPid) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  kill(FPid, SIGKILL);
  waitpid(FPid, nullptr, 0);
}

// The key is passed only together with a certificate, and the password is left out of the
// arguments; the constructor passes it in SMTP_TESTE_SENHA instead.
std::vector<std::string> ServidorSMTPTeste::Argumentos(const OpcoesServidorSMTP& o,
                                                       const std::string& APasta) {
  std::vector<std::string> args = {"--pasta", APasta, "--tls", o.Tls};
  if (!o.Cert.empty()) args.insert(args.end(), {"--cert", o.Cert, "--chave", o.Chave});
  if (!o.Usuario.empty()) args.insert(args.end(), {"--usuario", o.Usuario});
  if (o.Dsn) args.push_back("--dsn");
  if (o.FalhasLogin) args.insert(args.end(), {"--falhas-login", std::to_string(o.FalhasLogin)});
  return args;
}

ServidorSMTPTeste::ServidorSMTPTeste(const OpcoesServidorSMTP& o, const std::string& APasta)
    : FPasta(APasta),
      FProcesso("smtp_server.py", Argumentos(o, APasta), {"SMTP_TESTE_SENHA=" + o.Senha}) {}

// Each received message is recorded as mensagem-N.eml in the records folder.
std::string ServidorSMTPTeste::Mensagem(int ANumero) const {
  return LerArquivo(FPasta + "/mensagem-" + std::to_string(ANumero) + ".eml");
}

std::vector<std::string> ServidorSMTPTeste::LinhasRcpt() const {
  return LinhasDoArquivo(FPasta + "/rcpt.txt");
}

std::vector<std::string> ServidorSMTPTeste::LinhasMail() const {
  return LinhasDoArquivo(FPasta + "/mail.txt");
}

// With ARecusa the script is also given --recusa.
ServidorSMTPMudo::ServidorSMTPMudo(const std::string& APasta, bool ARecusa)
    : FPasta(APasta),
      FProcesso("smtp_silent_server.py",
                ARecusa ? std::vector<std::string>{"--pasta", APasta, "--recusa"}
                        : std::vector<std::string>{"--pasta", APasta}) {}

// The script writes one line to conexoes.txt for each connection it accepts.
size_t ServidorSMTPMudo::Conexoes() const { return LinhasDoArquivo(FPasta + "/conexoes.txt").size(); }

}  // namespace orv::teste
