// pos/tests/firebird_server.h - a Firebird server of the test's own on
// 127.0.0.1: a root under the test's folder (configuration with its own port,
// a security database holding SYSDBA's password, its own lock folder), the
// daemon started as a child process (or under its guard, fbguard, as a shop's
// server runs without systemd) and stopped with the object.
//
//   TServidorFirebird servidor;
//   const std::string erro = servidor.Iniciar(pasta / "servidor");
//   if (servidor.Ausente()) GTEST_SKIP() << erro;
//   ASSERT_EQ(erro, "");
//   ... servidor.Banco(pasta / "BANCO.FDB") names a database through it ...
#pragma once
#include <arpa/inet.h>
#include <signal.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "pos/tests/test_database.h"

namespace pdv::teste {

class TServidorFirebird {
 public:
  static constexpr const char* kSenha = "senha-do-servidor";
  static constexpr const char* kDaemon = "/usr/sbin/firebird";
  static constexpr const char* kGuarda = "/usr/sbin/fbguard";

  TServidorFirebird() = default;
  ~TServidorFirebird() {
    // A throwaway server: nothing of it needs a clean shutdown.
    if (FGuarda > 0) ::kill(FGuarda, SIGKILL);
    if (FServidorDaGuarda > 0) ::kill(FServidorDaGuarda, SIGKILL);
    if (FProcesso.state() == QProcess::NotRunning) return;
    FProcesso.kill();
    FProcesso.waitForFinished(5000);
  }
  TServidorFirebird(const TServidorFirebird&) = delete;
  TServidorFirebird& operator=(const TServidorFirebird&) = delete;

  // "" once the server listens, else why it does not. `comGuarda`: started
  // by fbguard -daemon -forever, whose pid file (PidFile()) holds the
  // server's process; the guard is the server's parent.
  std::string Iniciar(const std::filesystem::path& raiz, bool comGuarda = false) {
    namespace fs = std::filesystem;
    const fs::path sistema = "/usr/lib/x86_64-linux-gnu/firebird/3.0";
    if (!fs::exists(kDaemon)) {
      FAusente = true;
      return std::string("o servidor Firebird (") + kDaemon + ", pacote firebird3.0-server) não está instalado";
    }
    FPorta = PortaLivre();
    if (FPorta == 0) return "nenhuma porta livre em 127.0.0.1";
    fs::create_directories(raiz / "intl");
    fs::create_directories(raiz / "lock");
    for (const char* item : {"UDF", "firebird.msg", "lib", "plugins", "plugins.conf"})
      fs::create_symlink(sistema / item, raiz / item);
    for (const char* item : {"libfbintl.so", "fbintl.conf"})
      fs::copy_file(fs::canonical(sistema / "intl" / item), raiz / "intl" / item);
    const fs::path seguranca = raiz / "security3.fdb";
    GravarArquivo(raiz / "firebird.conf", "ServerMode = Super\nRemoteBindAddress = 127.0.0.1\n"
                                          "RemoteServicePort = " + std::to_string(FPorta) +
                                              "\nSecurityDatabase = " + seguranca.string() +
                                              "\nUdfAccess = None\n");
    // SYSDBA's password goes into the server's security database, written
    // with the embedded engine before the server holds it.
    const std::string ambiente = "FIREBIRD='" + raiz.string() + "' FIREBIRD_LOCK='" + (raiz / "lock").string() + "' ";
    std::string erro = Executar("echo \"CREATE DATABASE '" + seguranca.string() + "';\" | " + ambiente + "isql-fb -q -b",
                                raiz / "seguranca.log");
    if (erro.empty())
      erro = Executar("echo \"CREATE USER SYSDBA PASSWORD '" + std::string(kSenha) + "';\" | " + ambiente +
                          "isql-fb -q -b -user SYSDBA '" + seguranca.string() + "'",
                      raiz / "seguranca.log");
    if (!erro.empty()) return erro;

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("FIREBIRD", QString::fromStdString(raiz.string()));
    env.insert("FIREBIRD_LOCK", QString::fromStdString((raiz / "lock").string()));
    FProcesso.setProcessEnvironment(env);
    FProcesso.setProcessChannelMode(QProcess::MergedChannels);
    FPidFile = comGuarda ? raiz / "fbguard.pid" : std::filesystem::path();
    if (comGuarda)
      FProcesso.start(kGuarda, {"-daemon", "-forever", "-pidfile", QString::fromStdString(FPidFile.string())});
    else
      FProcesso.start(kDaemon, {});
    if (!FProcesso.waitForStarted(5000)) return "o servidor Firebird não iniciou";
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!Escutando()) {
      if (!comGuarda && FProcesso.state() == QProcess::NotRunning)
        return "o servidor Firebird terminou: " + FProcesso.readAll().toStdString();
      if (std::chrono::steady_clock::now() > limite) return "o servidor Firebird não abriu a porta em 10 s";
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (comGuarda) {
      FServidorDaGuarda = PidDoServidor();
      FGuarda = FServidorDaGuarda > 0 ? Pai(FServidorDaGuarda) : 0;
      if (FGuarda <= 0) return "o servidor Firebird não está sob a sua guarda";
    }
    return "";
  }

  // Whether `pid` still runs (a process ended but not yet reaped does not).
  static bool Ativo(int pid) {
    const std::string estado = EstadoDoProcesso(pid);
    return !estado.empty() && estado[0] != 'Z';
  }
  int Guarda() const { return FGuarda; }
  int ServidorDaGuarda() const { return FServidorDaGuarda; }

  bool Ausente() const { return FAusente; }
  uint16_t Porta() const { return FPorta; }
  const std::filesystem::path& PidFile() const { return FPidFile; }
  // Whether something accepts connections on the server's port.
  bool Escutando() const {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    const sockaddr_in endereco = Endereco(FPorta);
    const bool ok = s >= 0 && connect(s, reinterpret_cast<const sockaddr*>(&endereco), sizeof endereco) == 0;
    if (s >= 0) close(s);
    return ok;
  }
  // A database file through this server, as "Config.INI" names it.
  std::string Banco(const std::filesystem::path& arquivo) const {
    return "127.0.0.1/" + std::to_string(FPorta) + ":" + arquivo.string();
  }

 private:
  static sockaddr_in Endereco(uint16_t porta) {
    sockaddr_in endereco{};
    endereco.sin_family = AF_INET;
    endereco.sin_port = htons(porta);
    endereco.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return endereco;
  }
  // A port the system hands out as free now.
  static uint16_t PortaLivre() {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in endereco = Endereco(0);
    socklen_t tamanho = sizeof endereco;
    uint16_t porta = 0;
    if (s >= 0 && bind(s, reinterpret_cast<sockaddr*>(&endereco), sizeof endereco) == 0 &&
        getsockname(s, reinterpret_cast<sockaddr*>(&endereco), &tamanho) == 0)
      porta = ntohs(endereco.sin_port);
    if (s >= 0) close(s);
    return porta;
  }
  // The fields of /proc/PID/stat after the name: state first, parent next.
  static std::string EstadoDoProcesso(int pid) {
    try {
      const std::string stat = LerArquivo("/proc/" + std::to_string(pid) + "/stat");
      const auto fim = stat.rfind(')');
      return fim == std::string::npos ? "" : stat.substr(fim + 2);
    } catch (const std::exception&) {
      return "";
    }
  }
  static int Pai(int pid) {
    const std::string estado = EstadoDoProcesso(pid);
    return estado.size() > 2 ? std::atoi(estado.c_str() + 2) : 0;
  }
  int PidDoServidor() const {
    if (FPidFile.empty()) return 0;
    try {
      return std::stoi(LerArquivo(FPidFile));
    } catch (const std::exception&) {
      return 0;
    }
  }

  QProcess FProcesso;
  std::filesystem::path FPidFile;
  int FGuarda = 0, FServidorDaGuarda = 0;
  uint16_t FPorta = 0;
  bool FAusente = false;
};

}  // namespace pdv::teste
