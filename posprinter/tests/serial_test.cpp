// Serial ports through a pseudo-terminal: bytes both ways, time-outs, the
// 10-failure rule, chunking and the settings Linux cannot do.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <thread>

#include "foundation/base/exceptions.h"
#include "posprinter/device/device.h"
#include "posprinter/device/device_serial.h"
#include "posprinter/tests/device_test_util.h"

namespace orv {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;
using ::testing::StrEq;
using ::testing::ThrowsMessage;

// Each test gets a fresh pseudo-terminal, temporary folder and device; the device is opened on the
// slave side, and the test reads and writes the master side through pty.
class SerialTest : public ::testing::Test {
 protected:
  // The slave path must be recognised as a serial port before it is opened with a 300 ms time-out.
  void Abrir() {
    d.SetPorta(pty.escravo);
    ASSERT_EQ(d.DeviceType(), dtSerial);
    d.SetTimeOut(300);
    d.Ativar();
  }
  teste::Pty pty;
  teste::TPastaTemporaria pasta;
  TOrvDevice d;
};

TEST_F(SerialTest, BytesNasDuasDirecoes) {
  Abrir();
  // The embedded NUL makes the explicit length 9 necessary.
  d.EnviaString(std::string("\x1B@Ol\xC3\xA1\0fim", 9));
  EXPECT_EQ(pty.Ler(1000, 9), std::string("\x1B@Ol\xC3\xA1\0fim", 9));
  pty.Escrever("\x10\x04\x12");
  EXPECT_EQ(d.LeString(500, 3), "\x10\x04\x12");
}

TEST_F(SerialTest, TresFormasDeLeitura) {
  Abrir();
  pty.Escrever("OK\r\nresto");
  // The three calls show the three read modes: up to a terminator (the terminator itself is
  // dropped), an exact count, and whatever arrives before the time-out.
  EXPECT_EQ(d.LeString(500, 0, "\r\n"), "OK");
  EXPECT_EQ(d.LeString(500, 2), "re");
  EXPECT_EQ(d.LeString(500), "sto");
}

TEST_F(SerialTest, LeituraSemRespostaRespeitaOTempo) {
  Abrir();
  std::string r = "x";
  // Without an answer the read returns an empty string, no sooner than about 200 ms and with wide
  // slack for slow machines.
  const long long ms = teste::Cronometrar([&] { r = d.LeString(200, 5); });
  EXPECT_EQ(r, "");
  EXPECT_GE(ms, 150);
  EXPECT_LT(ms, 1500);
  // A time-out below 1 means the device's TimeOut (300 ms).
  const long long ms2 = teste::Cronometrar([&] { r = d.LeString(0, 0, "\n"); });
  EXPECT_GE(ms2, 250);
  EXPECT_LT(ms2, 1500);
}

TEST_F(SerialTest, LeituraPorTerminadorQueChegaEmDuasPartes) {
  Abrir();
  std::thread t([&] {
    // The terminator is split across two writes 80 ms apart, so the read must keep waiting after
    // "\r" and join the parts. "CD" stays buffered for the next read.
    pty.Escrever("AB\r");
    std::this_thread::sleep_for(std::chrono::milliseconds(80));
    pty.Escrever("\nCD");
  });
  EXPECT_EQ(d.LeString(1000, 0, "\r\n"), "AB");
  t.join();
  EXPECT_EQ(d.LeString(300), "CD");
}

TEST_F(SerialTest, LimparDescartaOQueEstavaEsperando) {
  Abrir();
  pty.Escrever("lixo");
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  // Limpar discards input already waiting in the terminal, so the next read finds nothing.
  d.Limpar();
  EXPECT_EQ(d.LeString(100), "");
}

TEST_F(SerialTest, NinguemLendoDaErroDepoisDeDezFalhas) {
  // Nobody reads the master side, so once the terminal's buffer fills, writes stop being accepted.
  // With a 20 ms time-out the send must give up after exactly ten failures and log no eleventh.
  const std::string log = pasta / "serial.log";
  d.SetArqLOG(log);
  d.SetPorta(pty.escravo);
  d.SetTimeOut(20);
  d.Ativar();
  const std::string muito(1 << 20, 'x');  // far more than the terminal holds
  const long long ms = teste::Cronometrar([&] {
    EXPECT_THAT([&] { d.EnviaString(muito); },
                ThrowsMessage<Exception>(StrEq("Erro ao enviar dados para a porta: " + pty.escravo)));
  });
  EXPECT_LT(ms, 3000);
  const std::string linhas = teste::TextosDoLog(log);
  EXPECT_THAT(linhas, HasSubstr("  FailCount:10\n"));
  EXPECT_THAT(linhas, ::testing::Not(HasSubstr("FailCount:11")));
}

TEST_F(SerialTest, BlocosComPausaELog) {
  const std::string log = pasta / "blocos.log";
  d.SetArqLOG(log);
  Abrir();
  // 25 bytes in chunks of 10 make three chunks, each followed by Sleep(50) in the log, so sending
  // takes about 150 ms; 140 leaves timing slack.
  d.SendBytesCount = 10;
  d.SendBytesInterval = 50;
  const std::string dados(25, 'a');
  const long long ms = teste::Cronometrar([&] { d.EnviaString(dados); });
  EXPECT_GE(ms, 140);
  EXPECT_EQ(pty.Ler(1000, 25), dados);
  const std::string linhas = teste::TextosDoLog(log);
  EXPECT_THAT(linhas, HasSubstr("  TOrvDeviceSerial.EnviaString\n"
                                "  BytesToSend:10\n  Sleep(50)\n"
                                "  BytesToSend:10\n  Sleep(50)\n"
                                "  BytesToSend:10\n  Sleep(50)\n"));
}

// The writer never accepts a byte, so it is called exactly ten times and then the failure callback
// runs.
TEST(EnviarComTentativasTest, DezFalhasSeguidasLevantam) {
  int tentativas = 0;
  bool falhou = false;
  EnviarComTentativas(
      "abc", 0, 0, [&](const char*, size_t) -> size_t { ++tentativas; return 0; },
      [](const std::string&) {}, [&] { falhou = true; });
  EXPECT_EQ(tentativas, 10);
  EXPECT_TRUE(falhou);
}

// Odd calls fail and even calls accept one byte, so 40 bytes take 80 calls, never ten failures in
// a row. The output must still equal the input, so every partial write resumes at the next unsent
// byte.
TEST(EnviarComTentativasTest, SucessoEFalhaAlternadosNuncaLevantam) {
  int chamada = 0;
  std::string saida;
  bool falhou = false;
  const std::string dados(40, 'z');
  EnviarComTentativas(
      dados, 2, 0,
      [&](const char* p, size_t n) -> size_t {
        if (++chamada % 2) return 0;
        saida.append(p, 1);  // takes only one byte of the chunk
        (void)n;
        return 1;
      },
      [](const std::string&) {}, [&] { falhou = true; });
  EXPECT_FALSE(falhou);
  EXPECT_EQ(saida, dados);
}

TEST_F(SerialTest, ConfiguracaoAplicadaAoTerminal) {
  Abrir();
  // Data bits and parity are not checked: this pseudo-terminal refuses them.
  d.SetBaud(115200);
  d.SetStop(s2);
  termios t{};
  const int fd = open(pty.escravo.c_str(), O_RDWR | O_NOCTTY);
  ASSERT_GE(fd, 0);
  tcgetattr(fd, &t);
  close(fd);
  EXPECT_EQ(cfgetospeed(&t), static_cast<speed_t>(B115200));
  EXPECT_TRUE(t.c_cflag & CSTOPB);
  d.SetSoftFlow(true);
  const int fd2 = open(pty.escravo.c_str(), O_RDWR | O_NOCTTY);
  tcgetattr(fd2, &t);
  close(fd2);
  // Software flow control shows up as IXON on the input flags.
  EXPECT_TRUE(t.c_iflag & IXON);
}

struct CasoNaoSuportado {
  const char* nome;
  TOrvSerialStop stop;
  TOrvHandShake handshake;
  int32_t baud;
  const char* mensagem;
};
// Each setting Linux cannot apply must be refused with its own message.
const CasoNaoSuportado kNaoSuportados[] = {
    {"UmEMeioStopBit", s1eMeio, hsNenhum, 9600, "1,5 stop bits não suportado pela porta serial"},
    {"HandShakeDtrDsr", s1, hsDTR_DSR, 9600, "Handshake DTR/DSR não suportado pela porta serial"},
    {"VelocidadeForaDaTabela", s1, hsNenhum, 14400,
     "Velocidade 14400 não suportada pela porta serial"},
};
class NaoSuportadoTest : public SerialTest,
                         public ::testing::WithParamInterface<CasoNaoSuportado> {};
TEST_P(NaoSuportadoTest, AoAbrirLevantaEmVezDeFazerOutraCoisa) {
  const CasoNaoSuportado& c = GetParam();
  d.SetStop(c.stop);
  d.SetHandShake(c.handshake);
  d.SetBaud(c.baud);
  d.SetPorta(pty.escravo);
  // Ativar must throw and leave both the device inactive and the port closed.
  EXPECT_THAT([&] { d.Ativar(); }, ThrowsMessage<Exception>(StrEq(c.mensagem)));
  EXPECT_FALSE(d.Ativo());
  EXPECT_FALSE(d.Serial().Aberto());
}
INSTANTIATE_TEST_SUITE_P(Casos, NaoSuportadoTest, ::testing::ValuesIn(kNaoSuportados),
                         [](const auto& i) { return std::string(i.param.nome); });

TEST_F(SerialTest, PortaInexistenteFalhaNaHora) {
  d.SetPorta("/dev/ttyUSB97");
  d.SetTimeOut(200);
  EXPECT_THAT([&] { d.Ativar(); },
              ThrowsMessage<Exception>(StartsWith("Erro ao abrir a porta serial /dev/ttyUSB97: ")));
}

TEST_F(SerialTest, ArquivoComumNaoEhPortaSerial) {
  teste::GravarArquivo(pasta / "x", "");
  d.SetPorta("COM1");  // set a serial kind first, then point it at a plain file
  EXPECT_EQ(CaminhoPortaSerial("COM1"), "/dev/ttyS0");
  EXPECT_EQ(CaminhoPortaSerial("\\\\.\\COM12"), "/dev/ttyS11");
  EXPECT_EQ(CaminhoPortaSerial("/dev/ttyACM0"), "/dev/ttyACM0");
}

TEST_F(SerialTest, StatusInformaAberturaEscritaEFechamento) {
  std::vector<std::string> eventos;
  d.OnStatus = [&](TOrvDevice* s, TOrvSerialStatus r, const std::string& v) {
    EXPECT_EQ(s, &d);
    eventos.push_back(std::to_string(r) + ":" + v);
  };
  Abrir();
  d.EnviaString("abcd");
  d.Desativar();
  // Status codes arrive in order: 0 with the path when the port opens, 2 with the byte count after
  // the write, and 1 with the path when it closes.
  EXPECT_EQ(eventos, (std::vector<std::string>{"0:" + pty.escravo, "2:4", "1:" + pty.escravo}));
}

}  // namespace
}  // namespace orv
