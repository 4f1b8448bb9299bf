// USB enumeration over a fake sysfs tree, the id table, device naming and
// I/O through a device node played by a pseudo-terminal.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <thread>

#include "foundation/base/exceptions.h"
#include "posprinter/device/device.h"
#include "posprinter/device/device_usb.h"
#include "posprinter/tests/device_test_util.h"
#include "posprinter/usb/usb_device_api.h"
#include "posprinter/usb/usb_id_database.h"

namespace orv {
namespace {

namespace fs = std::filesystem;
using ::testing::StrEq;
using ::testing::ThrowsMessage;

// --- Id table ------------------------------------------------------------------

struct CasoTabela {
  // One id-table lookup: the ids given, whether a match is expected, and the vendor, model, type
  // and protocol it should yield.
  const char* nome;
  std::string vid, pid;
  bool achou;
  std::string fabricante, modelo;
  int tipo, protocolo;
};
// Upper-case ids match as lower-case ones do. A model may hold a comma. A known vendor with an
// unknown product still returns true, with an empty model and zero type and protocol. Unknown ids
// return false with every output empty or zero.
const CasoTabela kTabela[] = {
    {"EpsonTMT20", "04b8", "0e03", true, "Epson", "TM-T20", 1, 1},
    {"MaiusculasValem", "04B8", "0E27", true, "Epson", "TM-T20X", 1, 1},
    {"DescricaoComVirgula", "0525", "a4a7", true, "PLX Technology", "Tanca, TS-1000", 3, 2},
    {"SoDescricao", "1753", "0b00", true, "Gertec", "G250", 0, 0},
    {"TipoSemProtocolo", "067b", "2303", true, "Prolific", "USB-to-Serial Comm Port", 0, 0},
    {"SunmiProtocolo12", "324f", "00d2", true, "Sunmi", "NT312", 1, 12},
    {"FabricanteSemProduto", "04b8", "ffff", true, "Epson", "", 0, 0},
    {"Desconhecido", "1234", "5678", false, "", "", 0, 0},
};
class TabelaUSBTest : public ::testing::TestWithParam<CasoTabela> {};
TEST_P(TabelaUSBTest, Consulta) {
  const CasoTabela& c = GetParam();
  // The file path does not exist, so the lookup uses the built-in table.
  TOrvUSBIDDataBase db("/nao/existe/OrvUSBID.ini");
  std::string fab, mod;
  // Outputs start at 9, so the zeros expected for unknown entries prove that FindUSBPrinter resets
  // them rather than leaving them untouched.
  uint8_t tipo = 9;
  int32_t prot = 9;
  EXPECT_EQ(db.FindUSBPrinter(c.vid, c.pid, fab, mod, tipo, prot), c.achou);
  EXPECT_EQ(fab, c.fabricante);
  EXPECT_EQ(mod, c.modelo);
  EXPECT_EQ(tipo, c.tipo);
  EXPECT_EQ(prot, c.protocolo);
}
INSTANTIATE_TEST_SUITE_P(Casos, TabelaUSBTest, ::testing::ValuesIn(kTabela),
                         [](const auto& i) { return std::string(i.param.nome); });

// 'g' and 'x' are not hex digits, so both lookups throw, and the message quotes the id exactly as
// given.
TEST(TabelaUSBTest, IdsQueNaoSaoHexadecimaisLevantam) {
  TOrvUSBIDDataBase db;
  std::string f, m;
  uint8_t t;
  int32_t p;
  EXPECT_THAT([&] { db.FindUSBPrinter("04g8", "0001", f, m, t, p); },
              ThrowsMessage<Exception>(StrEq("VendorID inválido [04g8]")));
  EXPECT_THAT([&] { db.FindUSBPrinter("04b8", "x1", f, m, t, p); },
              ThrowsMessage<Exception>(StrEq("ProductID inválido [x1]")));
}

TEST(TabelaUSBTest, ArquivoNaPastaSubstituiATabelaEmbutida) {
  teste::TPastaTemporaria pasta;
  // The file uses CRLF line endings and a ';' comment line. The entry "0001=Mini;1;9" yields the
  // model Mini and the protocol 9 checked below.
  teste::GravarArquivo(pasta / "OrvUSBID.ini",
                       "; local\r\n[Vendors]\r\nabcd=Loja\r\n[abcd]\r\n0001=Mini;1;9\r\n");
  TOrvUSBIDDataBase db(pasta / "OrvUSBID.ini");
  std::string f, m;
  uint8_t t = 0;
  int32_t p = 0;
  EXPECT_TRUE(db.FindUSBPrinter("abcd", "0001", f, m, t, p));
  EXPECT_EQ(f + "|" + m, "Loja|Mini");
  EXPECT_EQ(p, 9);
  // An Epson id from the built-in table is not found, which shows that a file present on disk
  // replaces the built-in table rather than adding to it.
  EXPECT_FALSE(db.FindUSBPrinter("04b8", "0e03", f, m, t, p));  // the built-in one is not read
  // The default constructor's file name ends in "/OrvUSBID.ini".
  EXPECT_EQ(TOrvUSBIDDataBase().FileName().substr(TOrvUSBIDDataBase().FileName().rfind('/')),
            "/OrvUSBID.ini");
}

// --- Names -----------------------------------------------------------------------

struct CasoNome {
  // One naming case: the ids, the friendly name set on the device, and the name GetDeviceName
  // should return.
  const char* nome;
  std::string vid, pid, amigavel, esperado;
};
// The friendly name is used when the table yields only the ids, or when it starts with the table's
// vendor. "EPSON TM-T20" doesn't start with "Epson" in the same case, so the table name is kept.
const CasoNome kNomes[] = {
    {"FabricanteEModelo", "04b8", "0e03", "", "Epson, TM-T20"},
    {"ModeloComVirgulaSozinho", "0525", "a4a7", "", "Tanca, TS-1000"},
    {"DesconhecidoPelosIds", "1234", "abcd", "", "1234, abcd"},
    {"DesconhecidoComNomeAmigavel", "1234", "abcd", "Impressora X (ttyACM0)",
     "Impressora X (ttyACM0)"},
    {"AmigavelQueComecaPeloFabricante", "067b", "2303", "Prolific USB-Serial (ttyUSB0)",
     "Prolific USB-Serial (ttyUSB0)"},
    {"AmigavelQueNaoComecaPeloFabricante", "04b8", "0e03", "EPSON TM-T20", "Epson, TM-T20"},
};
class NomeDispositivoTest : public ::testing::TestWithParam<CasoNome> {};
TEST_P(NomeDispositivoTest, Nomeia) {
  // A nonexistent id file makes New's devices use the built-in table.
  TOrvUSBWinDeviceList lista("/nao/existe");
  TOrvUSBWinDevice& d = lista.New(GetParam().vid, GetParam().pid);
  d.FriendlyName = GetParam().amigavel;
  EXPECT_EQ(d.GetDeviceName(), GetParam().esperado);
}
INSTANTIATE_TEST_SUITE_P(Casos, NomeDispositivoTest, ::testing::ValuesIn(kNomes),
                         [](const auto& i) { return std::string(i.param.nome); });

TEST(NomeDispositivoTest, PortaSerialNoNome) {
  // The third case has no closing ')', so no port is found. In the fifth, both occurrences of
  // COM12 become VCOM.
  EXPECT_EQ(FindCOMPortInDeviceName("Prolific USB-to-Serial Comm Port (COM3)"), "COM3");
  EXPECT_EQ(FindCOMPortInDeviceName("Elgin I9 (ttyACM0)"), "ttyACM0");
  EXPECT_EQ(FindCOMPortInDeviceName("Sem porta (COM3"), "");
  EXPECT_EQ(FindCOMPortInDeviceName("Epson, TM-T20"), "");
  EXPECT_EQ(DeviceNameWithoutCOMPort("X (COM12) COM12"), "X (VCOM) VCOM");
  EXPECT_EQ(DeviceNameWithoutCOMPort("Epson, TM-T20"), "Epson, TM-T20");
}

TEST(NomeDispositivoTest, BuscaPorNomeIgnoraONumeroDaPorta) {
  TOrvUSBWinDeviceList lista("/nao/existe");
  EXPECT_EQ(lista.FindDeviceByName("x"), -1);
  lista.New("04b8", "0e03");
  lista.New("067b", "2303").FriendlyName = "Prolific USB-to-Serial Comm Port (COM3)";
  // An empty name picks index 0, and "epson" matches without regard to letter case. COM7 matches
  // the device listed with COM3 because both become VCOM before the comparison. "zz" is not hex,
  // so New throws.
  EXPECT_EQ(lista.FindDeviceByName(""), 0);
  EXPECT_EQ(lista.FindDeviceByName("epson"), 0);
  EXPECT_EQ(lista.FindDeviceByName("Prolific USB-to-Serial Comm Port (COM7)"), 1);
  EXPECT_EQ(lista.FindDeviceByName("Bematech"), -1);
  EXPECT_THROW(lista.New("zz", "0001"), Exception);
}

// --- Enumeration over a fake sysfs ---------------------------------------------

// A sysfs tree with: an Epson printer (lp0), a Prolific adapter (ttyUSB0), an
// Elgin printer on CDC ACM (ttyACM0), a Bematech and a Zebra seen only as USB
// devices, a device the table does not know, a root hub and a UART.
class SysfsFalso {
 public:
  // Each devnum becomes the device number in a /dev/bus/usb/001/NNN path, as the enumeration test
  // expects.
  SysfsFalso() {
    Dispositivo("1-1", "04b8", "0e03", "EPSON", "TM-T20", 2);
    Dispositivo("1-2", "067b", "2303", "Prolific Technology Inc.", "USB-Serial Controller", 3);
    Dispositivo("1-3", "20d1", "7008", "ELGIN", "I9", 4);
    // The Bematech has no manufacturer or product files, so its name has to come from the id
    // table.
    Dispositivo("1-4", "0b1b", "0003", "", "", 5);
    Dispositivo("1-5", "1234", "5678", "Acme", "Gadget", 6);
    Dispositivo("1-6", "0a5f", "00d3", "Zebra", "GC420t", 7);
    Dispositivo("usb1", "1d6b", "0002", "Linux", "xHCI Host Controller", 1);
    // lp0's device link points at interface 1-1:1.0 of the Epson printer.
    Classe("usbmisc", "lp0", "devices/usb1/1-1/1-1:1.0");
    // ttyUSB0 sits one level below the adapter's interface, while the device link of ttyACM0
    // points at the interface itself.
    fs::create_directories(raiz / "devices/usb1/1-2/1-2:1.0/ttyUSB0");
    Classe("tty", "ttyUSB0", "devices/usb1/1-2/1-2:1.0/ttyUSB0");
    Classe("tty", "ttyACM0", "devices/usb1/1-3/1-3:1.0");
    fs::create_directories(raiz / "devices/platform/serial8250");
    Classe("tty", "ttyS0", "devices/platform/serial8250");
    // tty0 has a class entry but no device link, so it can't be traced to any device.
    fs::create_directories(raiz / "class/tty/tty0");  // virtual console: no device link
    // Only 1-1:1.0 also gets an interface entry under bus/usb/devices.
    fs::create_directory_symlink("../../../devices/usb1/1-1/1-1:1.0",
                                 raiz / "bus/usb/devices/1-1:1.0");
  }
  std::string Raiz() const { return raiz.string(); }

 private:
  void Dispositivo(const std::string& nome, const char* vid, const char* pid, const char* fab,
                   const char* prod, int devnum) {
    // The root hub usb1 sits directly under devices; every other device is nested under usb1.
    const fs::path dir = raiz / "devices" / (nome == "usb1" ? "usb1" : "usb1/" + nome);
    fs::create_directories(dir / (nome + ":1.0"));
    teste::GravarArquivo(dir / "idVendor", std::string(vid) + "\n");
    teste::GravarArquivo(dir / "idProduct", std::string(pid) + "\n");
    // An empty text writes no file, so the manufacturer and product attributes can be absent, as
    // they are for the Bematech.
    if (*fab) teste::GravarArquivo(dir / "manufacturer", std::string(fab) + "\n");
    if (*prod) teste::GravarArquivo(dir / "product", std::string(prod) + "\n");
    teste::GravarArquivo(dir / "busnum", "1\n");
    teste::GravarArquivo(dir / "devnum", std::to_string(devnum) + "\n");
    fs::create_directories(raiz / "bus/usb/devices");
    // The links are relative, so the tree resolves wherever the temporary folder is created.
    fs::create_directory_symlink(fs::relative(dir, raiz / "bus/usb/devices"),
                                 raiz / "bus/usb/devices" / nome);
  }
  void Classe(const std::string& classe, const std::string& nome, const std::string& alvo) {
    const fs::path no = raiz / "class" / classe / nome;
    fs::create_directories(no);
    fs::create_directory_symlink(fs::relative(raiz / alvo, no), no / "device");
  }
  // pasta is declared before raiz, and members are built in declaration order, so the folder
  // exists before raiz reads its path.
  teste::TPastaTemporaria pasta;
  fs::path raiz = fs::path(pasta.Caminho());
};

// One line per device with its ids, node, name, eight characters of GUID starting at the second,
// ClassGUID and HardwareID, so a single comparison covers the whole list.
std::string Resumo(TOrvUSBWinDeviceList& l) {
  std::string r;
  for (int32_t i = 0; i < l.Count(); ++i) {
    TOrvUSBWinDevice& d = l[i];
    r += d.VendorID() + ":" + d.ProductID() + " " + d.DeviceInterface + " [" + d.GetDeviceName() +
         "] " + d.GUID.substr(1, 8) + " " + d.ClassGUID + " " + d.HardwareID + "\n";
  }
  return r;
}

TEST(EnumeracaoUSBTest, ImpressorasPortasEDispositivosConhecidos) {
  SysfsFalso sys;
  TOrvUSBWinDeviceAPI api;
  api.SysfsRoot = sys.Raiz();
  // DevRoot "/dev" sets the prefix of the reported nodes; nothing is opened during enumeration.
  api.DevRoot = "/dev";
  api.FindDevices();
  // The listing leaves out 1234:5678, the root hub, ttyS0 and tty0. ClassGUID holds the USB sysfs
  // name, and HardwareID writes the ids in upper case.
  EXPECT_EQ(Resumo(api.DeviceList()),
            "04b8:0e03 /dev/usb/lp0 [Epson, TM-T20] 28d78fad 1-1 usb:v04B8p0E03\n"
            "20d1:7008 /dev/ttyACM0 [Elgin, I9] 4d36e978 1-3 usb:v20D1p7008\n"
            "067b:2303 /dev/ttyUSB0 [Prolific Technology Inc. USB-Serial Controller (ttyUSB0)] "
            "4d36e978 1-2 usb:v067Bp2303\n"
            "0b1b:0003 /dev/bus/usb/001/005 [Bematech, MP-4200 TH] a5dcbf10 1-4 usb:v0B1Bp0003\n"
            "0a5f:00d3 /dev/bus/usb/001/007 [Zebra GC420t] a5dcbf10 1-6 usb:v0A5Fp00D3\n");
}

TEST(EnumeracaoUSBTest, FiltroDeTipoValeSoParaOsDispositivosGenericos) {
  SysfsFalso sys;
  TOrvUSBWinDeviceAPI api;
  api.SysfsRoot = sys.Raiz();
  // With HardwareType 1 and a list passed in, the found devices go into outra and the API's own
  // list stays empty. The fourth is the Bematech, and the sysfs name "1-2" sits at index 2.
  api.HardwareType = 1;
  TOrvUSBWinDeviceList outra("/nao/existe");
  api.FindDevices(&outra);
  EXPECT_EQ(api.DeviceList().Count(), 0);
  ASSERT_EQ(outra.Count(), 4);
  EXPECT_EQ(outra[3].GetDeviceName(), "Bematech, MP-4200 TH");
  EXPECT_EQ(outra.FindByClassGUID("1-2"), 2);
  EXPECT_EQ(outra.FindByClassGUID(" "), -1);
}

TEST(EnumeracaoUSBTest, SemSysfsNadaEncontraENadaAbre) {
  teste::TPastaTemporaria vazia;
  TOrvUSBWinDeviceAPI api;
  // With an empty sysfs tree, each form of port gives its own error: "USB:" finds no device, a
  // name is not found, and a path reports the open error with code 2. Sending before any open
  // throws too.
  api.SysfsRoot = vazia.Caminho();
  EXPECT_THAT([&] { api.Connect("USB:"); },
              ThrowsMessage<Exception>(StrEq("Nenhum dispositivo USB encontrado")));
  EXPECT_THAT([&] { api.Connect("USB:Epson"); },
              ThrowsMessage<Exception>(StrEq("Erro, dispositivo [USB:Epson] não encontrado")));
  EXPECT_THAT([&] { api.Connect("/nao/existe/lp0"); },
              ThrowsMessage<Exception>(StrEq("Erro 00000002 ao abrir o Porta USB /nao/existe/lp0")));
  EXPECT_THAT([&] { api.SendData("x"); },
              ThrowsMessage<Exception>(StrEq("Dispositivo USB não está aberto")));
}

TEST(EnumeracaoUSBTest, IndiceForaDaListaLevanta) {
  SysfsFalso sys;
  TOrvUSBWinDeviceAPI api;
  api.SysfsRoot = sys.Raiz();
  api.FindDevices();
  // Five devices are found, so the valid indexes run from 0 to 4: 5 throws and 4 is accepted.
  EXPECT_THAT([&] { api.SetDeviceIndex(5); },
              ThrowsMessage<Exception>(StrEq("Dispositivo USB num: 5 não existe")));
  api.SetDeviceIndex(4);
  EXPECT_EQ(api.DeviceIndex(), 4);
}

// --- I/O through a device node -----------------------------------------------

class IoUSBTest : public ::testing::Test {
 protected:
  // usb/lp0 in the temporary dev folder links to the pseudo-terminal, so opening the Epson's node
  // reaches the pty. The members are already built when SetUp runs.
  void SetUp() override {
    fs::create_directories(dev.Caminho().string() + "/usb");
    fs::create_symlink(pty.escravo, dev / "usb/lp0");
    d.WinUSB().API().SysfsRoot = sys.Raiz();
    d.WinUSB().API().DevRoot = dev.Caminho();
  }
  // Members are destroyed in reverse order, so d closes its port before the pty and the folders go
  // away.
  SysfsFalso sys;
  teste::TPastaTemporaria dev;
  teste::Pty pty;
  TOrvDevice d;
};

TEST_F(IoUSBTest, UsbSozinhoAbreOPrimeiroDispositivo) {
  d.SetPorta("USB:");
  d.SetTimeOut(500);
  d.Ativar();
  EXPECT_EQ(d.WinUSB().API().DeviceIndex(), 0);
  // SendBytesCount 4 splits the 10 bytes into blocks of 4, 4 and 2, and the pty still reads them
  // all in order.
  d.SendBytesCount = 4;
  d.EnviaString("\x1B@impresso");
  EXPECT_EQ(pty.Ler(1000, 10), "\x1B@impresso");
  pty.Escrever("\x14");
  EXPECT_EQ(d.LeString(500, 1), "\x14");
  d.Desativar();
  EXPECT_FALSE(d.WinUSB().API().IsOpen());
}

TEST_F(IoUSBTest, PortaPeloNome) {
  d.SetPorta("USB:Epson, TM-T20");
  d.Ativar();
  d.EnviaString("ok");
  EXPECT_EQ(pty.Ler(1000, 2), "ok");
}

TEST_F(IoUSBTest, TerminadorDivididoEmDoisPacotes) {
  TOrvUSBWinDeviceAPI& api = d.WinUSB().API();
  api.Connect("USB:");
  std::thread t([&] {
    // The "\r\n" terminator is split across two writes 80 ms apart. ReceiveTerminated must wait
    // for both halves, and it returns the text without the terminator.
    pty.Escrever("12\r");
    std::this_thread::sleep_for(std::chrono::milliseconds(80));
    pty.Escrever("\n34");
  });
  EXPECT_EQ(api.ReceiveTerminated("\r\n", 1000), "12");
  t.join();
  // "34" came in the same write as "\n" and stays buffered for the next read.
  EXPECT_EQ(api.ReceiveNumBytes(2, 500), "34");
  std::string r = "x";
  // Only 3 bytes are asked for and none are pending, so the read must return empty once its 150 ms
  // run out.
  const long long ms = teste::Cronometrar([&] { r = api.ReceiveNumBytes(3, 150); });
  EXPECT_EQ(r, "");
  EXPECT_LT(ms, 1000);
  pty.Escrever("sem fim");
  // When no terminator comes within 150 ms the result is empty, but the bytes stay buffered, as
  // the next read shows.
  EXPECT_EQ(api.ReceiveTerminated("\n", 150), "");
  EXPECT_EQ(api.ReceiveNumBytes(7, 150), "sem fim");  // kept in the buffer
}

TEST_F(IoUSBTest, LogDaLeituraComBytesTraduzidos) {
  teste::TPastaTemporaria pasta;
  TOrvUSBWinDeviceAPI& api = d.WinUSB().API();
  api.LogFile = pasta / "usb.log";
  std::vector<std::string> vistos;
  api.OnLog = [&](const std::string& m, bool& tratado) {
    vistos.push_back(m);
    // The handler marks messages that start with "Purge" as handled; those are still seen by the
    // callback but are left out of the log file.
    tratado = m.rfind("Purge", 0) == 0;
  };
  api.Connect("USB:");
  pty.Escrever("A\x06");
  EXPECT_EQ(api.ReceivePacket(500), "A\x06");
  api.Purge();
  const std::string log = teste::LerArquivo(pasta / "usb.log");
  // The non-printable byte of the reply is written to the log under the bracketed name shown.
  EXPECT_THAT(log, ::testing::HasSubstr(" -   Buffer Lido: A[ACK]\r\n"));
  EXPECT_THAT(log, ::testing::Not(::testing::HasSubstr("Purge")));
  EXPECT_THAT(vistos, ::testing::Contains("Purge"));
}

// --- Which printer is behind a port --------------------------------------------

struct CasoDeteccao {
  // One detection case: the port given, the expected type and protocol, and the port text after
  // detection.
  const char* nome;
  std::string porta;
  int tipo, protocolo;
  std::string portaDepois;
};
// A port named after the adapter, even with a different tty number, is rewritten to the adapter's
// node /dev/ttyUSB0, with type and protocol 0. For a serial port with no device, and for FILE:,
// the type keeps its prior value and the protocol becomes 0.
const CasoDeteccao kDeteccoes[] = {
    {"TtyAcmDeImpressora", "/dev/ttyACM0", 1, 1, "/dev/ttyACM0"},
    {"CaminhoUsbLp", "/dev/usb/lp0", 1, 1, "/dev/usb/lp0"},
    {"UsbPeloNome", "USB:Epson, TM-T20", 1, 1, "USB:Epson, TM-T20"},
    {"UsbDeAdaptadorViraSerial", "USB:Prolific Technology Inc. USB-Serial Controller (ttyUSB3)",
     0, 0, "/dev/ttyUSB0"},
    {"SerialSemDispositivo", "/dev/ttyS0", 77, 0, "/dev/ttyS0"},
    {"ArquivoNaoConsulta", "FILE:/tmp/x", 77, 0, "FILE:/tmp/x"},
};
class DeteccaoTest : public ::testing::TestWithParam<CasoDeteccao> {};
TEST_P(DeteccaoTest, DevolveTipoEProtocolo) {
  const CasoDeteccao& c = GetParam();
  SysfsFalso sys;
  TOrvDevice d;
  d.WinUSB().API().SysfsRoot = sys.Raiz();
  d.SetPorta(c.porta);
  // Starting at 77 and 55 shows which outputs detection writes and which it leaves alone.
  uint8_t tipo = 77;
  int32_t protocolo = 55;
  d.DetectarTipoEProtocolo(tipo, protocolo);
  EXPECT_EQ(tipo, c.tipo);
  EXPECT_EQ(protocolo, c.protocolo);
  EXPECT_EQ(d.Porta(), c.portaDepois);
}
INSTANTIATE_TEST_SUITE_P(Casos, DeteccaoTest, ::testing::ValuesIn(kDeteccoes),
                         [](const auto& i) { return std::string(i.param.nome); });

}  // namespace
}  // namespace orv
