// The vendor notice against a real MariaDB server started on a private
// folder, socket and loopback port, and stopped after the tests.
#include <gtest/gtest.h>

#include <QSqlDatabase>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <chrono>
#include <filesystem>
#include <thread>

#include "pos/data/data_module.h"
#include "pos/data/vendor_notice.h"
#include "pos/tests/test_database.h"

namespace pdv::teste {
namespace {

// The password of the user 'leitor' made in SetUpTestSuite; Conexao writes it into the notice
// settings by default.
constexpr const char* kSenha = "senha-de-teste";

// A port of the loopback that nobody listens on right now.
int PortaLivre() {
  // The address is value-initialised, so the port stays 0 and bind asks the kernel for any free
  // loopback port. getsockname then reads back the port it picked, and the socket is closed so the
  // server or a test can take that port.
  const int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in endereco{};
  endereco.sin_family = AF_INET;
  endereco.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(s, reinterpret_cast<sockaddr*>(&endereco), sizeof endereco);
  socklen_t tamanho = sizeof endereco;
  getsockname(s, reinterpret_cast<sockaddr*>(&endereco), &tamanho);
  close(s);
  return ntohs(endereco.sin_port);
}

// Runs a private mariadbd on its own temporary folder. Iniciar installs a data directory, forks
// the server and polls it until it answers. Sql feeds statements to the mariadb client over the
// private socket, and the destructor stops the child.
class TServidorMariaDB {
 public:
  // "" when the server answers, else why it could not start.
  std::string Iniciar() {
    if (!std::filesystem::exists("/usr/sbin/mariadbd")) return "mariadbd não está instalado";
    if (!QSqlDatabase::isDriverAvailable("QMYSQL")) return "o driver QMYSQL não está instalado";
    const auto dados = FPasta.Caminho() / "dados";
    // The socket path and port are fixed before the fork, so the child's command line and the
    // parent's Sql and Porta use the same values.
    FSocket = (FPasta.Caminho() / "mariadb.sock").string();
    FPorta = PortaLivre();
    // A server clears the temporary tables it finds in its tmpdir as it
    // starts: sharing /tmp, servers of tests running side by side broke each
    // other's set-up.
    const auto temporarios = FPasta.Caminho() / "tmp";
    std::filesystem::create_directory(temporarios);
    const std::string tmpdir = "--tmpdir=" + temporarios.string();
    std::string erro = Executar("mariadb-install-db --no-defaults --user=root --datadir='" + dados.string() +
                                    "' '" + tmpdir + "' --auth-root-authentication-method=normal --skip-test-db",
                                FPasta.Caminho() / "install.log");
    if (!erro.empty()) return erro;
    // In the child (FPid == 0), stdout is truncated into the log and stderr appended to it, then
    // execl replaces the process. _exit(127) runs only if execl returns, so the child never goes
    // back into the test runner.
    FPid = fork();
    if (FPid == 0) {
      const std::string log = (FPasta.Caminho() / "mariadbd.log").string();
      freopen(log.c_str(), "w", stdout);
      freopen(log.c_str(), "a", stderr);
      const std::string datadir = "--datadir=" + dados.string(), socket = "--socket=" + FSocket,
                        porta = "--port=" + std::to_string(FPorta),
                        pid = "--pid-file=" + (FPasta.Caminho() / "mariadbd.pid").string();
      execl("/usr/sbin/mariadbd", "mariadbd", "--no-defaults", "--user=root", datadir.c_str(), socket.c_str(),
            tmpdir.c_str(), porta.c_str(), pid.c_str(), "--bind-address=127.0.0.1", "--skip-name-resolve",
            "--innodb-buffer-pool-size=16M", static_cast<char*>(nullptr));
      _exit(127);
    }
    // Polls up to 300 times at 100 ms, about 30 s, and succeeds once `SELECT 1` runs. If waitpid
    // reaps the child first, FPid becomes -1 so the destructor does not signal a reaped pid, and
    // the server log is returned.
    for (int i = 0; i < 300; ++i) {
      if (Sql("SELECT 1").empty()) return "";
      if (waitpid(FPid, nullptr, WNOHANG) == FPid) {
        FPid = -1;
        return "mariadbd terminou: " + LerArquivo(FPasta.Caminho() / "mariadbd.log");
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return "mariadbd não respondeu: " + LerArquivo(FPasta.Caminho() / "mariadbd.log");
  }

  ~TServidorMariaDB() {
    // Only a started, still unreaped server is stopped. SIGTERM is followed by a blocking waitpid,
    // so the child is reaped before the members, FPasta included, are destroyed.
    if (FPid <= 0) return;
    kill(FPid, SIGTERM);
    waitpid(FPid, nullptr, 0);
  }

  // Runs statements as root through the private socket; "" on success.
  std::string Sql(const std::string& sql) {
    // The statements go to the client through a file rather than the command line, so quotes
    // inside sql need no shell escaping. Each call overwrites comando.sql.
    GravarArquivo(FPasta.Caminho() / "comando.sql", sql);
    return Executar("mariadb --no-defaults --socket='" + FSocket + "' -uroot < '" +
                        (FPasta.Caminho() / "comando.sql").string() + "'",
                    FPasta.Caminho() / "mariadb.log");
  }

  int Porta() const { return FPorta; }

 private:
  TPastaTemporaria FPasta;
  std::string FSocket;
  int FPorta = 0;
  pid_t FPid = -1;
};

// One server is shared by every test of the suite. FErro keeps why it could not be set up, and
// SetUp turns that into a skip.
class AvisoFornecedorTest : public BancoDeTesteTest {
 protected:
  static void SetUpTestSuite() {
    FServidor = new TServidorMariaDB;
    FErro = FServidor->Iniciar();
    // Runs only when the server started. It creates database orvelin and a user limited to SELECT
    // from 127.0.0.1. CNPJ 11222333000181 gets two unread ('N') notices and one read;
    // 99888777000166 gets only a read one.
    if (FErro.empty())
      FErro = FServidor->Sql(
          "CREATE DATABASE orvelin;"
          "CREATE USER 'leitor'@'127.0.0.1' IDENTIFIED BY '" + std::string(kSenha) + "';"
          "GRANT SELECT ON orvelin.* TO 'leitor'@'127.0.0.1';"
          "CREATE TABLE orvelin.orvelin_acessos (cnpj VARCHAR(14), mensagem TEXT, mensagem_lida VARCHAR(1));"
          "INSERT INTO orvelin.orvelin_acessos VALUES"
          " ('11222333000181', 'Lida há tempo', 'S'),"
          " ('11222333000181', 'Sua licença vence <b>amanhã</b>', 'N'),"
          " ('11222333000181', 'Outro aviso pendente', 'N'),"
          " ('99888777000166', 'Só lida', 'S');");
  }
  static void TearDownTestSuite() {
    delete FServidor;
    FServidor = nullptr;
  }
  void SetUp() override {
    // The skip comes before BancoDeTesteTest::SetUp, so no local test database is prepared without
    // a server.
    if (!FErro.empty()) GTEST_SKIP() << "servidor MariaDB indisponível: " << FErro;
    BancoDeTesteTest::SetUp();
  }

  void Configurar(const std::string& aviso) {
    // Appends an [AVISO] section to the Config.INI already in the test folder, keeping its \r\n
    // line ends.
    GravarArquivo(Pasta() / "Config.INI", LerArquivo(Pasta() / "Config.INI") + "[AVISO]\r\n" + aviso);
  }
  std::string Conexao(int porta, const std::string& senha = kSenha) {
    return "SERVIDOR=127.0.0.1\r\nPORTA=" + std::to_string(porta) + "\r\nUSUARIO=leitor\r\nSENHA=" + senha + "\r\n";
  }
  // Shows the notice of `cnpj`; the operator expects what `roteiro` says.
  void Mostrar(const std::string& cnpj, std::vector<TPasso> roteiro) {
    // The scripted operator lives only for this call. An empty roteiro means the notice is
    // expected to show nothing.
    TOperadorRoteirizado operador(std::move(roteiro));
    MostrarAvisoDoFornecedor(Modulo(), cnpj);
  }
  static TPasso FalhaSemSenha() {
    using namespace testing;
    // The box must start with the error prefix and must not contain "senha-errada", the password
    // the failing case sets.
    return Caixa(AllOf(StartsWith("Erro ao acessar o banco de dados: "), Not(HasSubstr("senha-errada"))));
  }

  static TServidorMariaDB* FServidor;
  static std::string FErro;
};

TServidorMariaDB* AvisoFornecedorTest::FServidor = nullptr;
std::string AvisoFornecedorTest::FErro;

TEST_F(AvisoFornecedorTest, MostraUmAvisoPendenteComoTextoSimples) {
  Configurar(Conexao(FServidor->Porta()));
  // Either unread notice is accepted, so the test does not depend on which one is picked.
  Mostrar("11222333000181", {Mensagem("Atenção", testing::AnyOf("Sua licença vence <b>amanhã</b>",
                                                                "Outro aviso pendente"))});
}

TEST_F(AvisoFornecedorTest, AvisoLidoOuAusenteNaoMostraNada) {
  Configurar(Conexao(FServidor->Porta()));
  // 99888777000166 has only a read notice and 00000000000000 has no row, so neither may show
  // anything.
  for (const char* cnpj : {"99888777000166", "00000000000000"}) Mostrar(cnpj, {});
}

TEST_F(AvisoFornecedorTest, ServidorVazioNaoLeNada) {
  Configurar("SERVIDOR=\r\n");
  Mostrar("11222333000181", {});
}

TEST_F(AvisoFornecedorTest, FalhasMostramAMensagemSemASenha) {
  struct Caso { std::string conexao; };
  // The two failures are a wrong password against the live server and a fresh free port where
  // nobody listens.
  for (const Caso& c : {Caso{Conexao(FServidor->Porta(), "senha-errada")}, Caso{Conexao(PortaLivre())}}) {
    // Config.INI is rewritten whole on each round, so the second case never sees the first case's
    // [AVISO] section; [BANCO] still names the test database.
    GravarArquivo(Pasta() / "Config.INI", "[BANCO]\r\nLOCAL=" + ArquivoBanco().string() + "\r\n[AVISO]\r\n" + c.conexao);
    const auto inicio = std::chrono::steady_clock::now();
    Mostrar("11222333000181", {FalhaSemSenha()});
    EXPECT_LT(std::chrono::steady_clock::now() - inicio, std::chrono::seconds(8));
  }
}

TEST_F(AvisoFornecedorTest, ServidorQueNaoRespondeCustaOsTempoLimite) {
  // A listener that accepts and never speaks: the connect time-out ends the wait.
  const int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in endereco{};
  endereco.sin_family = AF_INET;
  endereco.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Bound to port 0 and listening: the kernel completes the connect, but nothing is ever written
  // back.
  ASSERT_EQ(bind(s, reinterpret_cast<sockaddr*>(&endereco), sizeof endereco), 0);
  ASSERT_EQ(listen(s, 4), 0);
  socklen_t tamanho = sizeof endereco;
  getsockname(s, reinterpret_cast<sockaddr*>(&endereco), &tamanho);
  Configurar(Conexao(ntohs(endereco.sin_port)));
  const auto inicio = std::chrono::steady_clock::now();
  Mostrar("11222333000181", {FalhaSemSenha()});
  const auto gasto = std::chrono::steady_clock::now() - inicio;
  close(s);
  EXPECT_LT(gasto, std::chrono::seconds(8));
}

}  // namespace
}  // namespace pdv::teste
