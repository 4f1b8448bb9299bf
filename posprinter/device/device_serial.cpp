/*
 * Drives a serial port through a nonblocking descriptor set up with termios. Conectar maps the
 * port text to a device path, opens it and checks it with tcgetattr. It then hands the descriptor
 * to FPorta, applies the public settings through Configurar, reports ssConectado and flushes. The
 * settings fields are read only by Configurar and ParametrosSerial, so changes need Configurar to
 * run again. EnviaString writes through EnviarComTentativas, whose write callback bounds each
 * write by FTimeOut, reports bytes through OnStatus and throttles to FMaxBandwidth.
 */
#include "posprinter/device/device_serial.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <thread>

#include "foundation/util/text_utils.h"

namespace orv {

namespace {

// Pairs a baud number with its termios speed constant; Configurar needs an exact match and never
// picks the nearest speed.
struct Velocidade {
  int32_t baud;
  speed_t codigo;
};
const Velocidade kVelocidades[] = {
    {50, B50},           {75, B75},           {110, B110},         {134, B134},
    {150, B150},         {200, B200},         {300, B300},         {600, B600},
    {1200, B1200},       {1800, B1800},       {2400, B2400},       {4800, B4800},
    {9600, B9600},       {19200, B19200},     {38400, B38400},     {57600, B57600},
    {115200, B115200},   {230400, B230400},   {460800, B460800},   {500000, B500000},
    {576000, B576000},   {921600, B921600},   {1000000, B1000000}, {1152000, B1152000},
    {1500000, B1500000}, {2000000, B2000000}, {2500000, B2500000}, {3000000, B3000000},
    {3500000, B3500000}, {4000000, B4000000},
};

// A value of 0 or less means no pause.
void Pausar(int32_t ms) {
  if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

}  // namespace

void EnviarComTentativas(const std::string& AString, int32_t ATamanhoBloco, int32_t AIntervalo,
                         const std::function<size_t(const char*, size_t)>& AEscrever,
                         const std::function<void(const std::string&)>& ALog,
                         const std::function<void()>& AFalhou) {
  size_t pos = 0;
  int32_t falhas = 0;
  // The loop ends when everything is sent or after 10 zero-byte writes in a row.
  while (pos < AString.size() && falhas < 10) {
    const size_t tamanho = ATamanhoBloco > 0 ? static_cast<size_t>(ATamanhoBloco) : AString.size();
    ALog("  BytesToSend:" + std::to_string(tamanho));
    // The last chunk is cut to what remains, so 10 bytes with block 4 go as 4, 4 and 2.
    const size_t escritos =
        AEscrever(AString.data() + pos, std::min(tamanho, AString.size() - pos));
    // A partial write still counts as success, and pos moves only by what was written, so the next
    // chunk starts mid-block.
    if (escritos == 0) {
      ++falhas;
      ALog("  FailCount:" + std::to_string(falhas));
    } else {
      falhas = 0;
    }
    // The pause also follows failed attempts. With an interval of 50, ten failures take at least
    // 500 ms plus the write waits.
    if (AIntervalo > 0) {
      ALog("  Sleep(" + std::to_string(AIntervalo) + ")");
      Pausar(AIntervalo);
    }
    pos += escritos;
  }
  // Reached only when the failures ended the loop; sending everything never calls AFalhou.
  if (falhas >= 10) AFalhou();
}

std::string CaminhoPortaSerial(const std::string& APorta) {
  std::string p = APorta;
  if (p.rfind("\\\\.\\", 0) == 0) p.erase(0, 4);
  const std::string u = UpperCase(p);
  // The size limit leaves at most 8 digits for stoi. For example, "COM3" becomes "/dev/ttyS2", and
  // "COM0" maps to "/dev/ttyS0".
  if (u.rfind("COM", 0) == 0 && TextoDigitosNaoVazio(u.substr(3)) &&
      u.size() < 12) {
    const int n = std::stoi(u.substr(3));
    return "/dev/ttyS" + std::to_string(n > 0 ? n - 1 : 0);
  }
  return p;
}

TOrvDeviceSerial::~TOrvDeviceSerial() { FPorta.Fechar(); }

void TOrvDeviceSerial::Status(TOrvSerialStatus AMotivo, const std::string& AValor) {
  // OnStatus is optional; without it, status events are dropped.
  if (FpOrvDevice->OnStatus) FpOrvDevice->OnStatus(FpOrvDevice, AMotivo, AValor);
}

void TOrvDeviceSerial::Conectar(const std::string& APorta, int32_t ATimeOutMilissegundos) {
  TOrvDeviceClass::Conectar(APorta, ATimeOutMilissegundos);
  // Any previous port is closed first, with errors ignored. FpPorta already holds the new text, so
  // its ssDesconectado carries the new port name.
  Desconectar(true);
  FTimeOut = ATimeOutMilissegundos;
  const std::string caminho = CaminhoPortaSerial(APorta);
  // O_NONBLOCK keeps open from waiting on modem lines, and O_NOCTTY keeps the port from becoming
  // the controlling terminal.
  const int fd = open(caminho.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) DoException("Erro ao abrir a porta serial " + APorta + ": " + DescricaoErro(errno));
  termios t{};
  // tcgetattr fails on a descriptor that is not a terminal. The descriptor is closed by hand
  // because FPorta does not own it yet.
  if (tcgetattr(fd, &t) != 0) {
    const int erro = errno;
    close(fd);
    DoException("Erro ao abrir a porta serial " + APorta + ": " + DescricaoErro(erro));
  }
  FPorta.Assumir(fd);
  try {
    Configurar();
  } catch (...) {
    FPorta.Fechar();
    throw;
  }
  Status(ssConectado, APorta);
  // Discards bytes left over from before the connection.
  Limpar();
}

void TOrvDeviceSerial::Desconectar(bool IgnorarErros) {
  TOrvDeviceClass::Desconectar(IgnorarErros);
  // A port that is already closed reports nothing.
  if (!FPorta.Aberto()) return;
  const int erro = FPorta.Fechar();
  // ssDesconectado is reported even when closing returned an error.
  Status(ssDesconectado, FpPorta);
  if (erro != 0 && !IgnorarErros)
    DoException("Erro ao fechar a porta serial " + FpPorta + ": " + DescricaoErro(erro));
}

void TOrvDeviceSerial::Configurar() {
  if (!FPorta.Aberto()) return;
  GravaLog("  ConfigurarSerial");
  const auto vel = std::find_if(std::begin(kVelocidades), std::end(kVelocidades),
                                [this](const Velocidade& v) { return v.baud == Baud; });
  if (vel == std::end(kVelocidades))
    DoException("Velocidade " + std::to_string(Baud) + " não suportada pela porta serial");
  // Unsupported settings raise before termios is touched.
  if (Stop == 1) DoException("1,5 stop bits não suportado pela porta serial");
  if (HandShake == hsDTR_DSR) DoException("Handshake DTR/DSR não suportado pela porta serial");

  const int fd = FPorta.Fd();
  termios t{};
  if (tcgetattr(fd, &t) != 0)
    DoException("Erro ao configurar a porta serial " + FpPorta + ": " + DescricaoErro(errno));
  // cfmakeraw turns off line editing, echo, signal keys and output processing.
  cfmakeraw(&t);
  // CLOCAL ignores modem-control lines and CREAD enables the receiver.
  t.c_cflag |= CLOCAL | CREAD;
  // Every bit set below is cleared first, so earlier settings cannot leak through.
  t.c_cflag &= ~(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS);
  const tcflag_t tamanhos[] = {CS5, CS6, CS7, CS8};
  // Out-of-range sizes are clamped; for example, 9 gives CS8 and 4 gives CS5.
  t.c_cflag |= tamanhos[std::clamp(Data, 5, 8) - 5];
  // 'N' or any other letter leaves parity off. CMSPAR with PARODD gives mark parity, and without
  // it gives space parity.
  switch (Parity) {
    case 'O': t.c_cflag |= PARENB | PARODD; break;
    case 'E': t.c_cflag |= PARENB; break;
    case 'M': t.c_cflag |= PARENB | PARODD | CMSPAR; break;
    case 'S': t.c_cflag |= PARENB | CMSPAR; break;
    default: break;
  }
  // Stop 0 and any other value except 2 give one stop bit; Stop 1 was refused above.
  if (Stop == 2) t.c_cflag |= CSTOPB;
  t.c_iflag &= ~(IXON | IXOFF | IXANY);
  if (SoftFlow) t.c_iflag |= IXON | IXOFF;
  // Flow control comes only from SoftFlow and HardFlow. HandShake never sets IXON or CRTSCTS.
  if (HardFlow) t.c_cflag |= CRTSCTS;
  // With VMIN and VTIME at 0, reads return at once, and the waiting is left to the descriptor's
  // time-outs.
  t.c_cc[VMIN] = 0;
  t.c_cc[VTIME] = 0;
  cfsetispeed(&t, vel->codigo);
  cfsetospeed(&t, vel->codigo);
  if (tcsetattr(fd, TCSANOW, &t) != 0)
    DoException("Erro ao configurar a porta serial " + FpPorta + ": " + DescricaoErro(errno));
  if (HandShake == hsRTS_CTS) {
    GravaLog("  Serial.RTS");
    const int bit = TIOCM_RTS;
    // The ioctl result is not checked.
    ioctl(fd, TIOCMBIS, &bit);  // a pseudo-terminal has no modem lines
  }
}

void TOrvDeviceSerial::EnviaString(const std::string& AString) {
  GravaLog("  TOrvDeviceSerial.EnviaString");
  EnviarComTentativas(
      AString, FpOrvDevice->SendBytesCount, FpOrvDevice->SendBytesInterval,
      [this](const char* p, size_t n) -> size_t {
        // A negative result raises; 0 after waiting FTimeOut counts as one failure in
        // EnviarComTentativas.
        const ptrdiff_t r = FPorta.Escrever(p, n, FTimeOut);
        if (r < 0) DoException("Erro ao enviar dados para a porta: " + FpPorta);
        if (r > 0) {
          Status(ssBytesEscritos, std::to_string(r));
          // The pause is the time those bytes take at FMaxBandwidth bytes per second; for example,
          // 256 bytes at 960 give 266 ms.
          if (FMaxBandwidth > 0) Pausar(static_cast<int32_t>(r * 1000 / FMaxBandwidth));
        }
        return static_cast<size_t>(r);
      },
      [this](const std::string& s) { GravaLog(s); },
      [this] { DoException("Erro ao enviar dados para a porta: " + FpPorta); });
}

std::string TOrvDeviceSerial::LeString(int32_t ATimeOutMilissegundos, int32_t NumBytes,
                                       const std::string& Terminador) {
  // A closed port reads as empty rather than raising.
  if (!FPorta.Aberto()) return "";
  std::string r = FPorta.Ler(ATimeOutMilissegundos, NumBytes, Terminador);
  if (!r.empty()) Status(ssBytesLidos, std::to_string(r.size()));
  return r;
}

void TOrvDeviceSerial::Limpar() {
  if (!FPorta.Aberto()) return;
  // tcflush drops both unread input and unsent output in the driver before FPorta discards its own
  // input.
  tcflush(FPorta.Fd(), TCIOFLUSH);
  FPorta.DescartarEntrada();
}

std::string TOrvDeviceSerial::ParametrosSerial(bool ApenasExcecoes) {
  std::string r;
  // With ApenasExcecoes, only values that differ from the defaults are listed: 9600, 8, N, one
  // stop bit, no handshake and 0.
  if (!ApenasExcecoes || Baud != 9600) r += " BAUD=" + std::to_string(Baud);
  if (!ApenasExcecoes || Data != 8) r += " DATA=" + std::to_string(Data);
  if (!ApenasExcecoes || Parity != 'N') r += std::string(" PARITY=") + Parity;
  if (!ApenasExcecoes || Stop != 0) r += std::string(" STOP=") + (Stop == 0 ? "1" : Stop == 1 ? "1,5" : "2");
  if (!ApenasExcecoes || HandShake != hsNenhum) {
    const char* nomes[] = {"", "XON/XOFF", "RTS/CTS", "DTR/DSR"};
    // The name is picked by the enum's numeric value.
    r += std::string(" HANDSHAKE=") + nomes[HandShake];
  }
  // HARDFLOW and SOFTFLOW appear only when set, whatever ApenasExcecoes is.
  if (HardFlow) r += " HARDFLOW";
  if (SoftFlow) r += " SOFTFLOW";
  const int32_t banda = FMaxBandwidth;
  if (!ApenasExcecoes || banda > 0) r += " MAXBANDWIDTH=" + std::to_string(banda);
  if (!ApenasExcecoes || FpOrvDevice->SendBytesCount > 0)
    r += " SENDBYTESCOUNT=" + std::to_string(FpOrvDevice->SendBytesCount);
  if (!ApenasExcecoes || FpOrvDevice->SendBytesInterval > 0)
    r += " SENDBYTESINTERVAL=" + std::to_string(FpOrvDevice->SendBytesInterval);
  // The leading space is trimmed; with every value at its default and ApenasExcecoes true, the
  // result is "".
  const size_t ini = r.find_first_not_of(' ');
  r = ini == std::string::npos ? "" : r.substr(ini);
  GravaLog("  DeviceToString: " + r);
  return r;
}

}  // namespace orv
