// TCP ports against a listener on 127.0.0.1 with scripted replies.
#include <arpa/inet.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <atomic>
#include <thread>

#include "foundation/base/exceptions.h"
#include "posprinter/device/device.h"
#include "posprinter/device/device_tcp.h"
#include "posprinter/tests/device_test_util.h"

namespace orv {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;
using ::testing::ThrowsMessage;

// A listening socket on a free loopback port.
class Ouvinte {
 public:
  // Opens an IPv4 stream socket; fila is the backlog passed to listen, and bufferRecepcao, when
  // positive, sets the receive buffer.
  explicit Ouvinte(int fila = 4, int bufferRecepcao = 0) {
    fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // Set before listen() so that accepted sockets start with it.
    if (bufferRecepcao > 0)
      setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &bufferRecepcao, sizeof bufferRecepcao);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // sin_port is still zero from the value-initialisation, so bind lets the kernel choose a free
    // loopback port, which getsockname then reads back into porta.
    bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t t = sizeof a;
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &t);
    porta = ntohs(a.sin_port);
    listen(fd, fila);
  }
  // Only the listening socket is closed; sockets returned by Aceitar belong to the caller, who
  // must close them.
  ~Ouvinte() { close(fd); }
  // Accepts one client within `ms`; -1 when none came.
  int Aceitar(int ms = 2000) const {
    pollfd p{fd, POLLIN, 0};
    // poll waits first so a test cannot hang in accept when the client never connects; a timeout
    // or a poll error returns -1.
    if (poll(&p, 1, ms) <= 0) return -1;
    return accept4(fd, nullptr, nullptr, SOCK_CLOEXEC);
  }
  // Builds the "TCP:host:port" text that the device's SetPorta accepts.
  std::string Endereco() const { return "TCP:127.0.0.1:" + std::to_string(porta); }
  int fd;
  int porta;
};

// Reads until at least esperado bytes have arrived, the peer closes, recv fails, or a single wait
// exceeds ms. The limit applies to each wait, not in total. Each recv takes up to 4096 bytes, so
// the result may run past esperado or stop short of it.
std::string LerDoCliente(int c, size_t esperado, int ms = 2000) {
  std::string r;
  char b[4096];
  while (r.size() < esperado) {
    pollfd p{c, POLLIN, 0};
    if (poll(&p, 1, ms) <= 0) break;
    const ssize_t n = recv(c, b, sizeof b, 0);
    if (n <= 0) break;
    r.append(b, static_cast<size_t>(n));
  }
  return r;
}

TEST(TcpTest, ImpressoraRespondeAoPedidoDeStatus) {
  Ouvinte srv;
  std::string recebido;
  // The thread plays the printer. It reads the 3-byte request, sends the scripted reply, then
  // reads the 5-byte text. recebido is read only after join.
  std::thread impressora([&] {
    const int c = srv.Aceitar();
    recebido = LerDoCliente(c, 3);
    send(c, "\x12\x00", 2, MSG_NOSIGNAL);  // scripted status reply
    recebido += LerDoCliente(c, 5);
    close(c);
  });
  TOrvDevice d;
  d.SetPorta(srv.Endereco());
  d.SetTimeOut(1000);
  d.Ativar();
  d.EnviaString("\x10\x04\x01");
  // The expected string is built with an explicit length of 2, because the reply contains a zero
  // byte that a plain literal would cut off.
  EXPECT_EQ(d.LeString(1000, 2), std::string("\x12\x00", 2));
  d.EnviaString("texto");
  impressora.join();
  EXPECT_EQ(recebido, "\x10\x04\x01texto");
  d.Desativar();
}

TEST(TcpTest, LeituraPorTerminadorESemResposta) {
  Ouvinte srv;
  std::thread impressora([&] {
    const int c = srv.Aceitar();
    LerDoCliente(c, 1);
    // The second line is split across two sends 50 ms apart, so the client must put "lin" and "ha
    // 2\n" together before it can return "linha 2".
    send(c, "linha 1\nlin", 11, MSG_NOSIGNAL);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    send(c, "ha 2\n", 5, MSG_NOSIGNAL);
    // Keeps the connection open until the client disconnects, so the empty read below meets a live
    // but silent peer rather than a closed one.
    LerDoCliente(c, 1, 1500);  // until the client goes
    close(c);
  });
  TOrvDevice d;
  d.SetPorta(srv.Endereco());
  d.Ativar();
  d.EnviaString("?");
  EXPECT_EQ(d.LeString(1000, 0, "\n"), "linha 1");
  EXPECT_EQ(d.LeString(1000, 0, "\n"), "linha 2");
  // r starts non-empty so the check proves that LeString returned an empty string when nothing
  // came within 150 ms.
  std::string r = "x";
  const long long ms = teste::Cronometrar([&] { r = d.LeString(150); });
  EXPECT_EQ(r, "");
  EXPECT_LT(ms, 1000);
  d.Desativar();
  // The join comes after Desativar, because the thread's last read ends only when the client
  // closes or its 1500 ms wait runs out.
  impressora.join();
}

struct CasoEndereco {
  const char* nome;
  std::string porta;
  std::string ip, portaTCP;
};
// With no port, or an empty one after the colon, the expected port is 9100; with six digits only
// the first five are kept.
const CasoEndereco kEnderecos[] = {
    {"SemDoisPontosUsa9100", "TCP:127.0.0.1", "127.0.0.1", "9100"},
    {"DoisPontosVazioUsa9100", "TCP:127.0.0.1:", "127.0.0.1", "9100"},
    {"SeisDigitosUsaCinco", "TCP:127.0.0.1:123456", "127.0.0.1", "12345"},
    {"PortaDada", "TCP:127.0.0.1:1", "127.0.0.1", "1"},
};
class EnderecoTcpTest : public ::testing::TestWithParam<CasoEndereco> {};
TEST_P(EnderecoTcpTest, SeparaEnderecoEPorta) {
  teste::TPastaTemporaria pasta;
  TOrvDevice d;
  d.SetArqLOG(pasta / "tcp.log");
  d.SetPorta(GetParam().porta);
  d.SetTimeOut(300);
  try {
    // The connection failure is swallowed, because the test checks only the parsed address and the
    // log line that Ativar writes before it fails.
    d.Ativar();  // nothing listens on these ports: refused at once
  } catch (const Exception&) {
  }
  EXPECT_EQ(d.TCP().IP(), GetParam().ip);
  EXPECT_EQ(d.TCP().PortaTCP(), GetParam().portaTCP);
  EXPECT_THAT(teste::TextosDoLog(pasta / "tcp.log"),
              HasSubstr("  IP:" + GetParam().ip + ", Porta:" + GetParam().portaTCP + ")\n"));
}
INSTANTIATE_TEST_SUITE_P(Casos, EnderecoTcpTest, ::testing::ValuesIn(kEnderecos),
                         [](const auto& i) { return std::string(i.param.nome); });

TEST(TcpTest, ConexaoRecusadaFalhaNaHora) {
  int portaLivre;
  {
    // The listener is closed at the end of this block, so the port it got is left with nothing
    // listening and a connect there is refused.
    Ouvinte fechado;
    portaLivre = fechado.porta;
  }
  TOrvDevice d;
  d.SetPorta("TCP:127.0.0.1:" + std::to_string(portaLivre));
  d.SetTimeOut(2000);
  const long long ms = teste::Cronometrar([&] {
    EXPECT_THAT([&] { d.Ativar(); },
                ThrowsMessage<Exception>(StartsWith("Erro ao conectar em 127.0.0.1:")));
  });
  // A refusal has to be reported at once: well under the 2000 ms timeout.
  EXPECT_LT(ms, 1000);
  EXPECT_FALSE(d.Ativo());
}

TEST(TcpTest, HostQueNaoAtendeEsgotaOTempo) {
  // A listener that accepts nobody with a full queue drops new SYNs, as a
  // host that does not answer does.
  Ouvinte srv(0);
  std::vector<int> ocupantes;
  for (int i = 0; i < 4; ++i) {
    // The connects are non-blocking, so the test does not stall while they fill the backlog of the
    // listener that never accepts. Their results are ignored.
    const int c = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(srv.porta));
    connect(c, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ocupantes.push_back(c);
  }
  // Gives the handshakes time to land in the queue before the device tries to connect.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  TOrvDevice d;
  d.SetPorta(srv.Endereco());
  d.SetTimeOut(300);
  bool falhou = false;
  const long long ms = teste::Cronometrar([&] {
    try {
      d.Ativar();
    } catch (const Exception& e) {
      falhou = true;
      EXPECT_THAT(e.what(), StartsWith("Erro ao conectar em 127.0.0.1:"));
    }
  });
  for (int c : ocupantes) close(c);
  // Some kernels still complete the handshake; the test is then skipped rather than failed.
  if (!falhou) GTEST_SKIP() << "this kernel accepted the connection despite the full queue";
  // The 250 ms floor shows that the 300 ms timeout was waited out, not cut short.
  EXPECT_GE(ms, 250);
  EXPECT_LT(ms, 2000);
}

TEST(TcpTest, ServidorQueNaoLeFazAEscritaFalharNoTempo) {
  // Backlog 4 with a 4096-byte receive buffer, set before listen so the accepted socket inherits
  // it.
  Ouvinte srv(4, 4096);
  TOrvDevice d;
  d.SetPorta(srv.Endereco());
  d.SetTimeOut(200);
  d.Ativar();
  const int c = srv.Aceitar();
  // 8 << 20 is 8,388,608 bytes. Since the accepted socket is never read, the kernel buffers fill
  // and the send has to stop at the 200 ms timeout.
  const std::string muito(8 << 20, 'x');
  const long long ms = teste::Cronometrar([&] {
    EXPECT_THAT([&] { d.EnviaString(muito); },
                ThrowsMessage<Exception>(StartsWith("Erro ao enviar dados para: " + srv.Endereco())));
  });
  // Bounded, not timed: how much the loopback takes first depends on the kernel.
  EXPECT_LT(ms, 30000);
  // The accepted socket is closed only after the check, so the peer stays connected but silent for
  // the whole send.
  close(c);
}

TEST(TcpTest, BlocosComPausa) {
  Ouvinte srv;
  teste::TPastaTemporaria pasta;
  TOrvDevice d;
  d.SetArqLOG(pasta / "tcp.log");
  d.SetPorta(srv.Endereco());
  d.Ativar();
  const int c = srv.Aceitar();
  // 25 bytes in blocks of 10 with 50 ms pauses: the log shows three pauses, 150 ms in all, and the
  // 140 ms floor leaves room for timer slack.
  d.SendBytesCount = 10;
  d.SendBytesInterval = 50;
  const long long ms = teste::Cronometrar([&] { d.EnviaString(std::string(25, 'b')); });
  EXPECT_GE(ms, 140);
  // All 25 bytes fit in the loopback buffers, so reading them after the send has returned is
  // enough.
  EXPECT_EQ(LerDoCliente(c, 25), std::string(25, 'b'));
  EXPECT_THAT(teste::TextosDoLog(pasta / "tcp.log"),
              HasSubstr("  TOrvDeviceTCP.EnviaString\n"
                        "  BytesToSend:10\n  Sleep(50)\n  BytesToSend:10\n  Sleep(50)\n"
                        "  BytesToSend:10\n  Sleep(50)\n"));
  close(c);
}

}  // namespace
}  // namespace orv
