// TOrvDevice: port kinds, settings, the serial parameter text, hooks and
// the log lines.
#include "posprinter/device/device.h"

#include <cups/cups.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <regex>

#include "foundation/base/exceptions.h"
#include "posprinter/device/device_class.h"
#include "posprinter/device/device_hook.h"
#include "posprinter/device/device_lpt.h"
#include "posprinter/tests/device_test_util.h"

namespace orv {
namespace {

using ::testing::HasSubstr;
using ::testing::StrEq;
using ::testing::ThrowsMessage;

// No spooler answers here: port texts are never printer names.
class DeviceTest : public ::testing::Test {
 protected:
  // Points CUPS at a local port with no server behind it before each test, so that port texts such
  // as "Caixa" or "RAW:Caixa" are judged by their form alone and not by a local printer queue of
  // that name.
  void SetUp() override { cupsSetServer("127.0.0.1:1"); }
  // A fresh temporary folder per test, where the log tests write their files.
  teste::TPastaTemporaria pasta;
};

// `nome` becomes the suffix of the test name through the instantiation's lambda, so it must be a
// unique identifier.
struct CasoPorta {
  const char* nome;
  std::string porta;
  TOrvDeviceType tipo;
};
// The cases fix precedence: a /dev/tty prefix wins over a .txt suffix, a UNC share path is a file,
// "USB" needs no name, and "*" counts as a raw printer.
const CasoPorta kCasosPorta[] = {
    {"Asterisco", "*", dtRawPrinter},
    {"Null", "NULL", dtNenhum},
    {"TcpComPorta", "TCP:192.168.0.31:9100", dtTCP},
    {"TcpMinusculo", "tcp:impressora", dtTCP},
    {"Raw", "RAW:Caixa", dtRawPrinter},
    {"Bluetooth", "BTH:00:11:22", dtBlueTooth},
    {"TxtQualquerCaixa", "cupom.TxT", dtFile},
    {"File", "FILE:/tmp/x.prn", dtFile},
    {"Lpt", "LPT1", dtParallel},
    {"ComMinusculo", "com3", dtSerial},
    {"ComCaminhoWindows", "\\\\.\\COM10", dtSerial},
    {"Dll", "DLL", dtHook},
    {"DllComMarca", "DLL:Elgin", dtHook},
    {"UsbSozinho", "USB", dtUSB},
    {"UsbComNome", "USB:Epson, TM-T20", dtUSB},
    {"UsbCaminhoWindows", "\\\\?\\usb#vid_04b8&pid_0e03", dtUSB},
    {"PalavraSemImpressora", "Caixa", dtNenhum},
    {"CaminhoDeRede", "\\\\servidor\\fila", dtFile},
    {"TtyS", "/dev/ttyS0", dtSerial},
    {"TtyUSB", "/dev/ttyUSB1", dtSerial},
    {"TtyACM", "/dev/ttyACM0", dtSerial},
    {"Pts", "/dev/pts/3", dtSerial},
    {"UsbLp", "/dev/usb/lp0", dtUSB},
    {"Lp", "/dev/lp0", dtParallel},
    {"CaminhoLinux", "/tmp/cupom.prn", dtFile},
    {"TtyComTxtESerial", "/dev/ttyUSB0.txt", dtSerial},
};
// Deriving from the DeviceTest fixture makes SetUp redirect CUPS for the parameterised cases too.
class DeduzirTipoPortaTest : public DeviceTest, public ::testing::WithParamInterface<CasoPorta> {};
TEST_P(DeduzirTipoPortaTest, DeduzOTipo) {
  TOrvDevice d;
  // Comparing names rather than enum values makes a failure print readable type names.
  EXPECT_EQ(TOrvDeviceTypeNome(d.DeduzirTipoPorta(GetParam().porta)),
            TOrvDeviceTypeNome(GetParam().tipo));
}
INSTANTIATE_TEST_SUITE_P(Casos, DeduzirTipoPortaTest, ::testing::ValuesIn(kCasosPorta),
                         [](const auto& i) { return std::string(i.param.nome); });

// COM and LPT names are trimmed and upper-cased, but a Windows device path keeps its case.
TEST_F(DeviceTest, SetPortaGuardaComELptEmMaiusculasEAparado) {
  TOrvDevice d;
  d.SetPorta("  com2 ");
  EXPECT_EQ(d.Porta(), "COM2");
  EXPECT_EQ(d.DeviceType(), dtSerial);
  d.SetPorta("\\\\.\\com4");
  EXPECT_EQ(d.Porta(), "\\\\.\\com4");
  d.SetPorta("lpt1");
  EXPECT_EQ(d.Porta(), "LPT1");
  EXPECT_EQ(d.DeviceType(), dtParallel);
}

// Changing the port while active raises and leaves the old port in place.
TEST_F(DeviceTest, SetPortaComDispositivoAtivoRecusaEMantemAPorta) {
  TOrvDevice d;
  d.SetPorta("NULL");
  d.Ativar();
  EXPECT_THAT([&] { d.SetPorta("COM1"); },
              ThrowsMessage<Exception>(StrEq("Não é possível mudar a Porta com o Dispositivo Ativo")));
  EXPECT_EQ(d.Porta(), "NULL");
}

// An empty port and a word of no known type fail alike, and the device stays inactive.
TEST_F(DeviceTest, AtivarSemPortaOuComPalavraSemTipoFalha) {
  TOrvDevice d;
  EXPECT_THAT([&] { d.Ativar(); }, ThrowsMessage<Exception>(StrEq("Porta não definida")));
  d.SetPorta("Caixa");
  EXPECT_THAT([&] { d.Ativar(); }, ThrowsMessage<Exception>(StrEq("Porta não definida")));
  EXPECT_FALSE(d.Ativo());
}

// The NULL port discards writes and reads nothing back.
TEST_F(DeviceTest, PortaNullAbreEEscreveEmLugarNenhum) {
  TOrvDevice d;
  d.SetPorta("NULL");
  d.Ativar();
  EXPECT_TRUE(d.Ativo());
  d.EnviaString("abc");
  EXPECT_EQ(d.LeString(10), "");
  d.Desativar();
  EXPECT_FALSE(d.Ativo());
}

// A Bluetooth port activates, and EnviaString neither raises nor deactivates it.
TEST_F(DeviceTest, BluetoothAbreMasNaoEnvia) {
  TOrvDevice d;
  d.SetPorta("BTH:00:11");
  d.Ativar();
  d.EnviaString("abc");
  EXPECT_TRUE(d.Ativo());
}

// The type must fit the port: for COM1, dtTCP is refused and dtSerial stays, while dtFile and
// dtParallel are accepted.
TEST_F(DeviceTest, SetDeviceTypeConfereComAPorta) {
  TOrvDevice d;
  d.SetPorta("COM1");
  EXPECT_THAT([&] { d.SetDeviceType(dtTCP); },
              ThrowsMessage<Exception>(
                  StrEq("Tipo de dispositivo informado não condiz com o valor da Porta")));
  EXPECT_EQ(d.DeviceType(), dtSerial);
  d.SetDeviceType(dtFile);
  EXPECT_EQ(d.DeviceType(), dtFile);
  d.SetDeviceType(dtParallel);
  EXPECT_EQ(d.DeviceType(), dtParallel);
}

struct CasoFaixa {
  const char* nome;
  bool baud;
  int32_t valor;
  bool aceito;
};
// Each limit and the value just beyond it: baud 50..4000000, data bits 5..8.
const CasoFaixa kCasosFaixa[] = {
    {"Baud49", true, 49, false},          {"Baud50", true, 50, true},
    {"Baud4000000", true, 4000000, true}, {"Baud4000001", true, 4000001, false},
    {"Data4", false, 4, false},           {"Data5", false, 5, true},
    {"Data8", false, 8, true},            {"Data9", false, 9, false},
};
class FaixaSerialTest : public DeviceTest, public ::testing::WithParamInterface<CasoFaixa> {};
TEST_P(FaixaSerialTest, AceitaOuRecusaMantendoOValor) {
  TOrvDevice d;
  const CasoFaixa& c = GetParam();
  auto definir = [&] { c.baud ? d.SetBaud(c.valor) : d.SetData(c.valor); };
  auto ler = [&] { return c.baud ? d.Baud() : d.Data(); };
  // Read before the attempt, to show that a refused value leaves the setting untouched.
  const int32_t antes = ler();
  if (c.aceito) {
    definir();
    EXPECT_EQ(ler(), c.valor);
  } else {
    const std::string msg =
        c.baud ? "Valor deve estar na faixa de 50 a 4000000.\n"
                 "Normalmente os equipamentos Seriais utilizam: 9600"
               : "Valor deve estar na faixa de 5 a 8.\n"
                 "Normalmente os equipamentos Seriais utilizam: 7 ou 8";
    // The message is compared whole, including the line break and the usual value.
    EXPECT_THAT(definir, ThrowsMessage<Exception>(StrEq(msg)));
    EXPECT_EQ(ler(), antes);
  }
}
INSTANTIATE_TEST_SUITE_P(Casos, FaixaSerialTest, ::testing::ValuesIn(kCasosFaixa),
                         [](const auto& i) { return std::string(i.param.nome); });

// The two flow flags share HandShake, so setting one clears the other; clearing the flag that is
// not selected keeps the handshake.
TEST_F(DeviceTest, HardFlowESoftFlowEscolhemOHandShake) {
  TOrvDevice d;
  d.SetHardFlow(true);
  EXPECT_EQ(d.HandShake(), hsRTS_CTS);
  EXPECT_TRUE(d.HardFlow());
  EXPECT_FALSE(d.SoftFlow());
  d.SetSoftFlow(true);
  EXPECT_EQ(d.HandShake(), hsXON_XOFF);
  EXPECT_FALSE(d.HardFlow());
  EXPECT_TRUE(d.SoftFlow());
  d.SetHardFlow(false);  // not selected: unchanged
  EXPECT_EQ(d.HandShake(), hsXON_XOFF);
  d.SetSoftFlow(false);
  EXPECT_EQ(d.HandShake(), hsNenhum);
}

// With `true` only the settings that differ from the defaults are listed, so the defaults give an
// empty text; with `false` every key appears and HANDSHAKE is empty.
TEST_F(DeviceTest, DeviceToStringComValoresPadrao) {
  TOrvDevice d;
  EXPECT_EQ(d.DeviceToString(true), "");
  EXPECT_EQ(d.DeviceToString(false),
            "BAUD=9600 DATA=8 PARITY=N STOP=1 HANDSHAKE= MAXBANDWIDTH=0 SENDBYTESCOUNT=0 "
            "SENDBYTESINTERVAL=0");
}

// The chosen flow adds HARDFLOW or SOFTFLOW after HANDSHAKE, and one and a half stop bits are
// written "1,5" with a comma.
TEST_F(DeviceTest, DeviceToStringSoExcecoes) {
  TOrvDevice d;
  d.SetBaud(115200);
  d.SetData(7);
  d.SetParity(pEven);
  d.SetStop(s2);
  d.SetHardFlow(true);
  d.SendBytesCount = 512;
  d.SendBytesInterval = 20;
  EXPECT_EQ(d.DeviceToString(true),
            "BAUD=115200 DATA=7 PARITY=E STOP=2 HANDSHAKE=RTS/CTS HARDFLOW SENDBYTESCOUNT=512 "
            "SENDBYTESINTERVAL=20");
  d.SetStop(s1eMeio);
  d.SetParity(pSpace);
  d.SetSoftFlow(true);
  EXPECT_EQ(d.DeviceToString(true),
            "BAUD=115200 DATA=7 PARITY=S STOP=1,5 HANDSHAKE=XON/XOFF SOFTFLOW SENDBYTESCOUNT=512 "
            "SENDBYTESINTERVAL=20");
}

// An empty document name reads as the class name, and a name that is set is trimmed.
TEST_F(DeviceTest, NomeDocumentoVazioEhONomeDoTipo) {
  TOrvDevice d;
  EXPECT_EQ(d.NomeDocumento(), "TOrvDevice");
  d.SetNomeDocumento("  Cupom 12 ");
  EXPECT_EQ(d.NomeDocumento(), "Cupom 12");
}

// Assign copies the serial settings, flow, send pacing, ProcessMessages and hooks, but not the
// port, timeout or document name, which stay at "", 3000 and the class name.
TEST_F(DeviceTest, AssignCopiaConfiguracaoMasNaoPortaNemTempo) {
  TOrvDevice a, b;
  a.SetBaud(19200);
  a.SetData(7);
  a.SetParity(pOdd);
  a.SetStop(s2);
  a.SetSoftFlow(true);
  a.SendBytesCount = 64;
  a.SendBytesInterval = 5;
  a.ProcessMessages = false;
  bool chamou = false;
  a.SetHookEnviaString([&](const std::string&) { chamou = true; });
  a.SetPorta("TCP:1.2.3.4");
  a.SetTimeOut(777);
  a.SetNomeDocumento("X");
  b.Assign(a);
  EXPECT_EQ(b.Baud(), 19200);
  EXPECT_EQ(b.Data(), 7);
  EXPECT_EQ(b.Parity(), pOdd);
  EXPECT_EQ(b.Stop(), s2);
  EXPECT_EQ(b.HandShake(), hsXON_XOFF);
  EXPECT_EQ(b.SendBytesCount, 64);
  EXPECT_EQ(b.SendBytesInterval, 5);
  EXPECT_FALSE(b.ProcessMessages);
  ASSERT_TRUE(b.HookEnviaString());
  // Calling the copied hook sets `chamou`, which shows that b holds a's callable.
  b.HookEnviaString()("x");
  EXPECT_TRUE(chamou);
  EXPECT_EQ(b.Porta(), "");
  EXPECT_EQ(b.TimeOut(), 3000);
  EXPECT_EQ(b.NomeDocumento(), "TOrvDevice");
}

// The back end accepts only a TOrvDevice as its owner, and the LPT send thread refuses a plain
// TOrvDeviceClass.
TEST_F(DeviceTest, BackEndRecusaDonoQueNaoEhDevice) {
  TComponent outro;
  EXPECT_THAT([&] { TOrvDeviceClass c(&outro); },
              ThrowsMessage<Exception>(StrEq("Dono de TOrvDeviceClass deve ser TOrvDevice")));
  TOrvDevice d;
  TOrvDeviceClass base(&d);
  EXPECT_THAT([&] { TOrvThreadEnviaLPT t(&base, "x"); },
              ThrowsMessage<Exception>(StrEq("Uso Inválido da TOrvThreadEnviaLPT")));
}

TEST_F(DeviceTest, LogDeAtivacaoEscritaELeitura) {
  const std::string log = pasta / "device.log";
  {
    TOrvDevice d;
    d.SetArqLOG(log);
    d.SetPorta("NULL");
    d.Ativar();
    // ESC is written as [ESC] in the log.
    d.EnviaString("A\x1B@");
    // A timeout of 0 is logged as 3000, the device's TimeOut, and the terminator as [CR][LF]; the
    // empty reply is logged as an indented blank line.
    d.LeString(0, 2, "\r\n");
    d.Desativar();
  }
  const std::string linhas = teste::LerArquivo(log);
  // TextosDoLog is compared without the line prefixes, so the prefix format, "-- " plus date, time
  // and milliseconds, is checked here on the first line only.
  EXPECT_TRUE(std::regex_search(
      linhas, std::regex(R"(^-- \d\d/\d\d \d\d:\d\d:\d\d:\d\d\d SetPorta\(NULL\)\r\n)")))
      << linhas;
  EXPECT_EQ(teste::TextosDoLog(log),
            "SetPorta(NULL)\n"
            "DeduzirTipoPorta(NULL)\n"
            "  dtNenhum\n"
            "Ativar - Porta Nenhum: NULL\n"
            "   TOrvDeviceClass.Conectar(NULL, 3000)\n"
            "EnviaStringA[ESC]@)\n"
            "LeString(3000, 2, [CR][LF])\n"
            "  \n"
            "Desativar\n"
            "   TOrvDeviceClass.Desconectar(True)\n"
            "Destroy\n");
}

TEST_F(DeviceTest, ErroEhRegistradoNoLogAntesDeSubir) {
  const std::string log = pasta / "erro.log";
  TOrvDevice d;
  d.SetArqLOG(log);
  // The log must already hold the exception text when Ativar raises.
  EXPECT_THROW(d.Ativar(), Exception);
  EXPECT_THAT(teste::TextosDoLog(log), HasSubstr("Exception: Porta não definida\n"));
}

TEST_F(DeviceTest, LogInacessivelEhIgnorado) {
  TOrvDevice d;
  // A log in a folder that does not exist is skipped without raising.
  d.SetArqLOG(pasta / "nao/existe/device.log");
  d.SetPorta("NULL");
  EXPECT_NO_THROW(d.Ativar());
}

// --- Hook port ---------------------------------------------------------------

TEST_F(DeviceTest, PortaDllChamaOsGanchos) {
  TOrvDevice d;
  std::string aberta, params, fechada, enviado;
  d.SetHookAtivar([&](const std::string& p, const std::string& s) { aberta = p; params = s; });
  d.SetHookDesativar([&](const std::string& p) { fechada = p; });
  d.SetHookEnviaString([&](const std::string& s) { enviado += s; });
  d.SetPorta("DLL:Elgin");
  d.Ativar();
  // The hooks receive the port text exactly as set, and Ativar's second argument is the full
  // parameter text.
  EXPECT_EQ(aberta, "DLL:Elgin");
  EXPECT_EQ(params, d.DeviceToString(false));
  d.EnviaString("abc");
  EXPECT_EQ(enviado, "abc");
  d.Desativar();
  EXPECT_EQ(fechada, "DLL:Elgin");
}

// A DLL port with no hooks set activates, sends and deactivates without raising, and reads
// nothing.
TEST_F(DeviceTest, PortaDllSemGanchosNaoFalha) {
  TOrvDevice d;
  d.SetPorta("DLL");
  d.Ativar();
  d.EnviaString("abc");
  EXPECT_EQ(d.LeString(10, 3), "");
  d.Desativar();
}

// Destroying an active device does not call the deactivation hook.
TEST_F(DeviceTest, DestruirNaoChamaGanchos) {
  bool chamou = false;
  {
    TOrvDevice d;
    d.SetHookDesativar([&](const std::string&) { chamou = true; });
    d.SetPorta("DLL");
    d.Ativar();
  }
  EXPECT_FALSE(chamou);
}

// `respostas` are the hook's successive replies; a zero `chamadas` leaves the call count
// unchecked.
struct CasoLeituraGancho {
  const char* nome;
  std::vector<std::string> respostas;
  int32_t numBytes;
  std::string terminador;
  std::string esperado;
  size_t chamadas;
};
// Zero bytes return after the first reply; "ab" + "cd" reach exactly 4 bytes in two calls; "\r"
// ends the read after "c\r" and is not returned; with only "a" the read lasts until the 100 ms run
// out, so its call count depends on timing and is not checked.
const CasoLeituraGancho kCasosGancho[] = {
    {"ZeroBytesVoltaNaPrimeiraResposta", {"ab", "cd"}, 0, "", "ab", 1},
    {"JuntaAteOTotal", {"ab", "cd", "ef"}, 4, "", "abcd", 2},
    {"TerminadorEncerraESai", {"ab", "c\r", "zz"}, 10, "\r", "abc", 2},
    {"TempoEsgotadoDevolveOQueVeio", {"a"}, 5, "", "a", 0},
};
class LeituraGanchoTest : public DeviceTest,
                          public ::testing::WithParamInterface<CasoLeituraGancho> {};
TEST_P(LeituraGanchoTest, LeComoOGanchoResponde) {
  const CasoLeituraGancho& c = GetParam();
  TOrvDevice d;
  size_t chamadas = 0;
  d.SetHookLeString([&](int32_t, int32_t, std::string& r) {
    // Once the script runs out the hook keeps answering empty, which is what makes the timeout
    // case wait.
    r = chamadas < c.respostas.size() ? c.respostas[chamadas] : "";
    ++chamadas;
  });
  d.SetPorta("DLL");
  d.Ativar();
  EXPECT_EQ(d.LeString(100, c.numBytes, c.terminador), c.esperado);
  if (c.chamadas) {
    EXPECT_EQ(chamadas, c.chamadas);
  }
}
INSTANTIATE_TEST_SUITE_P(Casos, LeituraGanchoTest, ::testing::ValuesIn(kCasosGancho),
                         [](const auto& i) { return std::string(i.param.nome); });

}  // namespace
}  // namespace orv
