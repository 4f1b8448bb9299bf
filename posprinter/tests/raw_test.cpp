// Raw spooler jobs: printer look-up rules, and a job through a private
// CUPS daemon whose raw queue prints to a socket on 127.0.0.1.
#include <arpa/inet.h>
#include <cups/cups.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <thread>

#include "foundation/base/exceptions.h"
#include "posprinter/device/device.h"
#include "posprinter/device/device_raw.h"
#include "posprinter/tests/device_test_util.h"

namespace orv {
namespace {

using ::testing::StrEq;
using ::testing::ThrowsMessage;

// One look-up case: lista holds the printer names, padrao is the default index (−1 for none), and
// indice is the expected result (−1 for not found).
struct CasoIndice {
  const char* nome;
  std::vector<std::string> lista;
  int32_t padrao;
  std::string procurado;
  int32_t indice;
};
// Between them the cases expect: names match case-sensitively; a name written as \\server\share
// also matches its share part, regardless of case; "*" picks the default index, or the first
// printer when there is no default; an empty list gives −1; and the default index never affects a
// named search.
const CasoIndice kIndices[] = {
    {"PeloNome", {"A", "Caixa", "C"}, -1, "Caixa", 1},
    {"PrimeiraDaLista", {"Caixa", "B"}, 1, "Caixa", 0},
    {"NomeComOutraCaixaNaoServe", {"Caixa"}, -1, "caixa", -1},
    {"NomeDeCompartilhamento", {"A", "\\\\srv\\Balcao"}, -1, "BALCAO", 1},
    {"AsteriscoPadrao", {"A", "B"}, 1, "*", 1},
    {"AsteriscoSemPadraoPrimeira", {"A", "B"}, -1, "*", 0},
    {"AsteriscoListaVazia", {}, -1, "*", -1},
    {"Inexistente", {"A"}, 0, "Z", -1},
};
class IndiceImpressoraTest : public ::testing::TestWithParam<CasoIndice> {};
TEST_P(IndiceImpressoraTest, Encontra) {
  const CasoIndice& c = GetParam();
  EXPECT_EQ(IndiceImpressora(c.lista, c.padrao, c.procurado), c.indice);
}
INSTANTIATE_TEST_SUITE_P(Casos, IndiceImpressoraTest, ::testing::ValuesIn(kIndices),
                         [](const auto& i) { return std::string(i.param.nome); });

// With no spooler reachable, both the named look-up and the default look-up must fail with their
// own messages.
TEST(RawSemSpoolerTest, ImpressoraInexistenteEPadraoAusenteFalhamNoTempo) {
  cupsSetServer("127.0.0.1:1");  // nothing answers here
  TOrvDevice d;
  d.SetTimeOut(500);
  d.SetPorta("RAW:Balcao");
  // Timing the failure checks that an unreachable server does not block past the 500 ms device
  // time-out by much; 2 seconds is the allowed ceiling.
  const long long ms = teste::Cronometrar([&] {
    EXPECT_THAT([&] { d.Ativar(); },
                ThrowsMessage<Exception>(StrEq("Impressora não encontrada [Balcao]")));
  });
  EXPECT_LT(ms, 2000);
  d.SetPorta("*");
  EXPECT_THAT([&] { d.Ativar(); },
              ThrowsMessage<Exception>(StrEq("Erro Nenhuma impressora Padrão foi detectada")));
}

// Binding to port 0 makes the kernel assign a free loopback port. Reading it back and closing the
// socket leaves that number for cupsd's Listen line.
int PortaLivre() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t t = sizeof a;
  getsockname(fd, reinterpret_cast<sockaddr*>(&a), &t);
  close(fd);
  return ntohs(a.sin_port);
}

// True only when a TCP connect to the loopback port succeeds; SetUp polls this until cupsd is
// ready.
bool PortaAtende(int porta) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(static_cast<uint16_t>(porta));
  const bool ok = connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  close(fd);
  return ok;
}

// A private CUPS daemon with one raw queue "Balcao" (the default printer)
// whose jobs go to a socket this test listens on.
class SpoolerTest : public ::testing::Test {
 protected:
  // Skips instead of failing when cupsd is missing or the test does not run as root, since neither
  // depends on the code under test.
  void SetUp() override {
    if (access("/usr/sbin/cupsd", X_OK) != 0)
      GTEST_SKIP() << "cupsd is not installed (package cups)";
    if (geteuid() != 0)
      GTEST_SKIP() << "a private cupsd needs root here: it runs its back-ends as user lp";
    // Back-ends run as lp: they must reach the spool folder.
    chmod(pasta.Caminho().c_str(), 0755);
    // The directory list is walked twice, first to create the folders and then to open their
    // permissions to the lp back-ends.
    for (const char* sub : {"conf", "spool", "spool/tmp", "cache", "state", "log"})
      std::filesystem::create_directories(pasta / sub);
    for (const char* sub : {"conf", "spool", "spool/tmp", "cache", "state", "log"})
      chmod((pasta / sub).c_str(), 0755);

    // This listener plays the printer. SOCK_CLOEXEC keeps cupsd from inheriting it across exec, so
    // only the queue's socket back-end connects to it.
    ouvinte = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(ouvinte, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t t = sizeof a;
    getsockname(ouvinte, reinterpret_cast<sockaddr*>(&a), &t);
    listen(ouvinte, 2);
    const int portaImpressora = ntohs(a.sin_port);
    portaCups = PortaLivre();

    teste::GravarArquivo(pasta / "conf/cupsd.conf",
                         "Listen 127.0.0.1:" + std::to_string(portaCups) +
                             "\nLogLevel info\nBrowsing Off\nWebInterface No\n"
                             "DefaultAuthType None\n"
                             "<Location />\n  Order allow,deny\n  Allow from 127.0.0.1\n"
                             "</Location>\n<Policy default>\n  <Limit All>\n"
                             "    Order deny,allow\n  </Limit>\n</Policy>\n");
    const std::string p = pasta.Caminho();
    // Points every root, cache, state and log path into the temporary folder, so the daemon works
    // entirely inside it.
    teste::GravarArquivo(pasta / "conf/cups-files.conf",
                         "ServerRoot " + p + "/conf\nRequestRoot " + p + "/spool\nTempDir " + p +
                             "/spool/tmp\nCacheDir " + p + "/cache\nStateDir " + p +
                             "/state\nErrorLog " + p + "/log/error_log\nAccessLog " + p +
                             "/log/access_log\nPageLog " + p + "/log/page_log\n"
                             "FileDevice No\nSandboxing Relaxed\n");
    teste::GravarArquivo(pasta / "conf/printers.conf",
                         "<DefaultPrinter Balcao>\nDeviceURI socket://127.0.0.1:" +
                             std::to_string(portaImpressora) +
                             "\nState Idle\nAccepting Yes\nShared No\n</DefaultPrinter>\n");

    pid = fork();
    if (pid == 0) {
      const std::string c = p + "/conf/cupsd.conf", s = p + "/conf/cups-files.conf";
      // -f keeps cupsd in the foreground, so pid is the daemon itself and TearDown can signal and
      // reap it.
      execl("/usr/sbin/cupsd", "cupsd", "-f", "-c", c.c_str(), "-s", s.c_str(), nullptr);
      // _exit skips the test process's exit handlers in the child when exec fails.
      _exit(127);
    }
    // Waits up to about 10 seconds (100 tries of 100 ms) for the daemon to accept connections.
    for (int i = 0; i < 100 && !PortaAtende(portaCups); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (!PortaAtende(portaCups))
      GTEST_SKIP() << "the private cupsd did not start: "
                   << teste::LerArquivo(pasta / "log/error_log");
    // From here on, every CUPS client call in this process, including the device's, goes to the
    // private daemon.
    cupsSetServer(("127.0.0.1:" + std::to_string(portaCups)).c_str());
  }

  // Asks cupsd to stop, polls for about 5 seconds without blocking, then kills it and waits so no
  // zombie is left behind.
  void TearDown() override {
    if (pid > 0) {
      kill(pid, SIGTERM);
      int st = 0;
      for (int i = 0; i < 50 && waitpid(pid, &st, WNOHANG) == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
      if (waitpid(pid, &st, WNOHANG) == 0) {
        kill(pid, SIGKILL);
        waitpid(pid, &st, 0);
      }
    }
    if (ouvinte >= 0) close(ouvinte);
  }

  // What the queue's back-end sends to the "printer" within `ms`.
  std::string Impresso(int ms = 15000) {
    // If the back-end never connects within ms, a marker string comes back instead of an empty
    // result, so the assertion shows why it failed.
    pollfd p{ouvinte, POLLIN, 0};
    if (poll(&p, 1, ms) <= 0) return "<nada chegou>";
    const int c = accept(ouvinte, nullptr, nullptr);
    std::string r;
    char b[4096];
    for (;;) {
      pollfd q{c, POLLIN, 0};
      // Reads until the back-end closes the connection or stays silent for ms, so the result is
      // the whole job as one string.
      if (poll(&q, 1, ms) <= 0) break;
      const ssize_t n = recv(c, b, sizeof b, 0);
      if (n <= 0) break;
      r.append(b, static_cast<size_t>(n));
    }
    close(c);
    return r;
  }

  // Returns the title of the last entry cupsGetJobs2 lists for Balcao, including finished jobs, or
  // an empty string when there are none.
  std::string TituloDoUltimoTrabalho() {
    cups_job_t* jobs = nullptr;
    const int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, "Balcao", 0, CUPS_WHICHJOBS_ALL);
    std::string titulo = n > 0 ? jobs[n - 1].title : "";
    cupsFreeJobs(n, jobs);
    return titulo;
  }

  teste::TPastaTemporaria pasta;
  pid_t pid = -1;
  int ouvinte = -1;
  int portaCups = 0;
};

TEST_F(SpoolerTest, TrabalhoBrutoChegaIntactoComONomeDoDocumento) {
  TOrvDevice d;
  d.SetPorta("RAW:Balcao");
  d.SetNomeDocumento("Cupom 123");
  d.Ativar();
  // The bytes include NULs, so the length 13 is given explicitly; a C-string constructor would
  // stop at the first NUL.
  const std::string bytes("\x1B@Caf\xC3\xA9\n\x1DV\x00\x00\xFF", 13);
  d.EnviaString(bytes);
  EXPECT_EQ(Impresso(), bytes);
  EXPECT_EQ(TituloDoUltimoTrabalho(), "Cupom 123");
}

TEST_F(SpoolerTest, NomeDaImpressoraEAsteriscoSaoSpooler) {
  TOrvDevice d;
  d.SetPorta("Balcao");
  // A bare queue name, with no RAW: prefix, is recognised as a spooler printer.
  EXPECT_EQ(d.DeviceType(), dtRawPrinter);
  d.SetPorta("*");
  d.Ativar();
  d.EnviaString("padrao");
  EXPECT_EQ(Impresso(), "padrao");
  // With no document name set, the job is titled TOrvDevice.
  EXPECT_EQ(TituloDoUltimoTrabalho(), "TOrvDevice");
}

TEST_F(SpoolerTest, ImpressoraInexistente) {
  TOrvDevice d;
  d.SetPorta("RAW:Cozinha");
  EXPECT_THAT([&] { d.Ativar(); },
              ThrowsMessage<Exception>(StrEq("Impressora não encontrada [Cozinha]")));
  d.SetPorta("Cozinha");
  // An unknown bare name is not taken as a spooler queue, so the device type stays dtNenhum.
  EXPECT_EQ(d.DeviceType(), dtNenhum);
}

}  // namespace
}  // namespace orv
