/*
 * Finds USB printers, USB serial ports and other known USB devices by walking a sysfs tree, and
 * talks to one of them through its device node. FindDevices fills a device list (the member one or
 * one passed in) in three passes, and Connect later picks an entry by name, takes a node path
 * directly, or picks the first entry. Connect opens the node and hands the descriptor to FHandle.
 * SendData and the receive methods need an open handle and use TimeOut when given a time-out of 0
 * or less. Receber reads through FBuffer, which Connect, Close and Purge empty. Errors are raised
 * through Falhar, which logs before throwing; read failures are only logged.
 */
#include "posprinter/usb/usb_device_api.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

#include "foundation/base/exceptions.h"
#include "foundation/util/date_text.h"
#include "foundation/util/date_time.h"
#include "foundation/util/files.h"
#include "foundation/util/text_utils.h"

namespace orv {

namespace fs = std::filesystem;

namespace {

// Interface classes, kept as the identifiers the device list reports.
const char kGuidImpressoraUSB[] = "{28d78fad-5a12-11d1-ae5b-0000f803a8c2}";
const char kGuidPortas[] = "{4d36e978-e325-11ce-bfc1-08002be10318}";
const char kGuidDispositivoUSB[] = "{a5dcbf10-6530-11d2-901f-00c04fb951ed}";

// Returns the first line of a sysfs attribute, cut at any NUL and trimmed. A missing file gives an
// empty string, and find returning npos keeps the whole line.
std::string LerAtributo(const fs::path& ADir, const char* ANome) {
  std::ifstream f(ADir / ANome);
  std::string linha;
  if (f) std::getline(f, linha);
  return Trim(linha.substr(0, linha.find('\0')));
}

// The USB device (the directory holding idVendor) above a sysfs node,
// without leaving the sysfs root.
fs::path DispositivoUSBAcima(const fs::path& ANo, const fs::path& ARaiz) {
  std::error_code ec;
  fs::path p = fs::canonical(ANo, ec);
  const fs::path raiz = fs::canonical(ARaiz, ec);
  if (p.empty() || raiz.empty()) return {};
  // The walk stops at the sysfs root or the filesystem root, so a node outside the tree yields
  // nothing.
  for (; !p.empty() && p != raiz && p != p.root_path(); p = p.parent_path())
    if (fs::exists(p / "idVendor", ec) && fs::exists(p / "idProduct", ec)) return p;
  return {};
}

// Sorted so that the device order is the same on every run; an unreadable directory gives an empty
// or partial list instead of throwing.
std::vector<fs::path> EntradasOrdenadas(const fs::path& ADir) {
  std::vector<fs::path> r;
  std::error_code ec;
  for (fs::directory_iterator it(ADir, ec), fim; !ec && it != fim; it.increment(ec))
    r.push_back(it->path());
  std::sort(r.begin(), r.end());
  return r;
}

// One candidate device handed to incluir by the three passes.
struct Encontrado {
  fs::path usb;          // the USB device directory
  std::string caminho;   // the device node
  std::string porta;     // a tty name, or empty
};

}  // namespace

TOrvUSBWinDeviceAPI::TOrvUSBWinDeviceAPI() = default;

// Closes the descriptor directly and ignores its result, so the destructor never raises the way
// Close can.
TOrvUSBWinDeviceAPI::~TOrvUSBWinDeviceAPI() { FHandle.Fechar(); }

// Traduz passes the text through TranslateUnprintable first. An OnLog handler that sets tratado
// keeps the line out of LogFile; with no LogFile nothing is written.
void TOrvUSBWinDeviceAPI::GravaLog(const std::string& AMensagem, bool Traduz) {
  const std::string msg = Traduz ? TranslateUnprintable(AMensagem) : AMensagem;
  bool tratado = false;
  if (OnLog) OnLog(msg, tratado);
  if (tratado || LogFile.empty()) return;
  AnexarLinhaDeLog(LogFile, "-- " + FormatDateTimeBr(Now(), "dd/mm hh:nn:ss:zzz") + " - " + msg,
                   false);
}

// Logs and then throws, so no code after a call to it runs.
void TOrvUSBWinDeviceAPI::Falhar(const std::string& AMensagem) {
  GravaLog("Exception: " + AMensagem);
  throw Exception(AMensagem);
}

void TOrvUSBWinDeviceAPI::FindDevices(TOrvUSBWinDeviceList* AList) {
  // With no list given, the member list is filled, and that is the list Connect searches.
  TOrvUSBWinDeviceList& lista = AList ? *AList : FDeviceList;
  lista.Clear();
  const fs::path raiz(SysfsRoot);

  // Returns null when idVendor or idProduct is not exactly four hex digits; otherwise adds an
  // entry to the list. For example, vid "04b8" and pid "0e03" give HardwareID "usb:v04B8p0E03".
  // ClassGUID and LocationInformation both hold the sysfs device directory name, which pass 3 uses
  // to spot duplicates.
  auto incluir = [&](const Encontrado& e, const char* AGuid) -> TOrvUSBWinDevice* {
    const std::string vid = LerAtributo(e.usb, "idVendor");
    const std::string pid = LerAtributo(e.usb, "idProduct");
    if (vid.size() != 4 || pid.size() != 4 || !TextoSoHexadecimal(vid + pid)) return nullptr;
    TOrvUSBWinDevice& d = lista.New(vid, pid);
    d.GUID = AGuid;
    d.ClassGUID = e.usb.filename().string();
    d.LocationInformation = d.ClassGUID;
    d.HardwareID = "usb:v" + UpperCase(vid) + "p" + UpperCase(pid);
    // Trim drops the blank when manufacturer or product is empty.
    d.FriendlyName =
        Trim(LerAtributo(e.usb, "manufacturer") + " " + LerAtributo(e.usb, "product"));
    if (!e.porta.empty()) d.FriendlyName = Trim(d.FriendlyName + " (" + e.porta + ")");
    d.DeviceInterface = e.caminho;
    return &d;
  };

  // 1. USB printers (usblp).
  for (const fs::path& no : EntradasOrdenadas(raiz / "class" / "usbmisc")) {
    const std::string nome = no.filename().string();
    // Only usbmisc entries whose names start with "lp" count; the node becomes DevRoot/usb/<name>.
    if (nome.rfind("lp", 0) != 0) continue;
    const fs::path usb = DispositivoUSBAcima(no / "device", raiz);
    if (!usb.empty()) incluir({usb, DevRoot + "/usb/" + nome, ""}, kGuidImpressoraUSB);
  }
  // 2. Serial ports of USB adapters (cdc_acm, usb-serial).
  for (const fs::path& no : EntradasOrdenadas(raiz / "class" / "tty")) {
    const std::string nome = no.filename().string();
    const fs::path usb = DispositivoUSBAcima(no / "device", raiz);
    // Every tty whose device lies under a USB device is kept, and its name goes into FriendlyName.
    if (!usb.empty()) incluir({usb, DevRoot + "/" + nome, nome}, kGuidPortas);
  }
  // 3. Other USB devices the id table knows, each physical device once.
  for (const fs::path& usb : EntradasOrdenadas(raiz / "bus" / "usb" / "devices")) {
    std::error_code ec;
    const fs::path real = fs::canonical(usb, ec);
    // Entries without idVendor, such as interface directories, are skipped.
    if (ec || !fs::exists(real / "idVendor", ec)) continue;
    char no[64];
    // busnum 1 and devnum 5 give "/bus/usb/001/005", which is appended to DevRoot.
    std::snprintf(no, sizeof no, "/bus/usb/%03d/%03d",
                  std::atoi(LerAtributo(real, "busnum").c_str()),
                  std::atoi(LerAtributo(real, "devnum").c_str()));
    // Only entries added before this device are checked for duplicates, so a printer or port found
    // earlier hides its generic twin.
    const int32_t antes = lista.Count();
    TOrvUSBWinDevice* d = incluir({real, DevRoot + no, ""}, kGuidDispositivoUSB);
    if (!d) continue;
    // The entry stays only if it matches HardwareType (0 matches any), has a non-empty vendor name
    // and shares its ClassGUID with no earlier entry.
    bool fica = (HardwareType == 0 || d->HardwareType() == HardwareType) &&
                !d->GetVendorName().empty();
    for (int32_t i = 0; fica && i < antes; ++i)
      if (lista[i].ClassGUID == d->ClassGUID) fica = false;
    // Drops the last entry of the list, which is the one incluir just added.
    if (!fica) lista.Delete(lista.Count() - 1);
  }
}

void TOrvUSBWinDeviceAPI::Connect(const std::string& APort) {
  // Any open device is closed first, even when the new one then fails to open.
  Close();
  std::string porta = Trim(APort);
  // Removes "USB" plus one more character, usually the colon. std::min keeps this within the
  // string, so "USB" alone becomes empty and selects the first device.
  if (UpperCase(porta.substr(0, 3)) == "USB") porta.erase(0, std::min<size_t>(4, porta.size()));
  // A list left by an earlier FindDevices is reused as it is; only an empty list triggers a
  // search.
  if (FDeviceList.Count() == 0) FindDevices();

  std::string caminho;
  // Text that starts with neither '/' nor "\\\\" is taken as a device name; a path is opened as
  // given and sets the index to -1.
  if (!porta.empty() && porta[0] != '/' && porta.rfind("\\\\", 0) != 0) {
    const int32_t i = FDeviceList.FindDeviceByName(porta);
    if (i < 0) Falhar("Erro, dispositivo [" + APort + "] não encontrado");
    FDeviceIndex = i;
  } else if (!porta.empty()) {
    FDeviceIndex = -1;
    caminho = porta;
  } else {
    if (FDeviceList.Count() == 0) Falhar("Nenhum dispositivo USB encontrado");
    FDeviceIndex = 0;
  }
  if (FDeviceIndex >= 0) caminho = FDeviceList[FDeviceIndex].DeviceInterface;

  // O_NOCTTY keeps a tty from becoming the process's controlling terminal; O_NONBLOCK keeps open
  // and I/O from blocking.
  const int fd = open(caminho.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) Falhar("Erro " + GetLastErrorAsHexaStr(static_cast<uint32_t>(errno)) + " ao abrir o Porta USB " + APort);
  FHandle.Assumir(fd);
  // Bytes buffered from a previous device are dropped; FDeviceName keeps the caller's text, not
  // the resolved path.
  FBuffer.clear();
  FDeviceName = APort;
}

void TOrvUSBWinDeviceAPI::SetDeviceIndex(int32_t AValue) {
  // The same index leaves an open connection untouched. Any other valid index closes it and does
  // not reopen.
  if (AValue == FDeviceIndex) return;
  if (AValue >= FDeviceList.Count())
    Falhar("Dispositivo USB num: " + std::to_string(AValue) + " não existe");
  Close();
  FDeviceIndex = AValue < 0 ? -1 : AValue;
}

void TOrvUSBWinDeviceAPI::Close() {
  if (!FHandle.Aberto()) return;
  // The name is copied and the state cleared before raising, so the object is already closed when
  // the error is thrown.
  const int erro = FHandle.Fechar();
  const std::string nome = FDeviceName;
  FDeviceName.clear();
  FBuffer.clear();
  if (erro != 0) Falhar("Erro " + GetLastErrorAsHexaStr(static_cast<uint32_t>(erro)) + " ao fechar a Porta USB " + nome);
}

void TOrvUSBWinDeviceAPI::Purge() {
  GravaLog("Purge");
  if (!FHandle.Aberto()) return;
  GravaLog("  RX");
  tcflush(FHandle.Fd(), TCIFLUSH);  // not a tty (usblp): nothing to purge
  FBuffer.clear();
  // The local buffer and the handle's pending input are discarded as well as the tty queues.
  FHandle.DescartarEntrada();
  GravaLog("  TX");
  tcflush(FHandle.Fd(), TCOFLUSH);
}

void TOrvUSBWinDeviceAPI::ExigirAberto() {
  if (!FHandle.Aberto()) Falhar("Dispositivo USB não está aberto");
}

int32_t TOrvUSBWinDeviceAPI::SendData(const std::string& AData, int32_t ATimeOut) {
  ExigirAberto();
  const int32_t prazo = ATimeOut > 0 ? ATimeOut : TimeOut;
  const ptrdiff_t n = FHandle.Escrever(AData.data(), AData.size(), prazo);
  const std::string tamanho = std::to_string(AData.size());
  if (n < 0) Falhar("Erro " + GetLastErrorAsHexaStr(static_cast<uint32_t>(errno)) + ", ao enviar " + tamanho + " bytes para USB");
  // A short count after the time-out discards what is still queued and raises, so a returned count
  // always equals the data size.
  if (static_cast<size_t>(n) < AData.size()) {
    tcflush(FHandle.Fd(), TCOFLUSH);
    Falhar("Erro TimeOut, ao enviar " + tamanho + " bytes para USB");
  }
  return static_cast<int32_t>(n);
}

bool TOrvUSBWinDeviceAPI::LerPacote(std::string& ABuffer, int32_t ATimeOut) {
  GravaLog("ReceivePacket: TimeOut: " + std::to_string(ATimeOut));
  std::string lido;
  // Appends to ABuffer instead of replacing it, so Receber can build up FBuffer across packets.
  // The return value is what the handle reports; errno is logged only when nothing was read and
  // that value is false.
  const bool continua = FHandle.LerPacote(lido, ATimeOut);
  if (lido.empty()) {
    GravaLog(continua ? "  ReadFile: TimeOut" : "  ReadFile: Err: " + std::to_string(errno));
  } else {
    GravaLog("  BytesReaded: " + std::to_string(lido.size()));
    GravaLog("  Buffer Lido: " + lido, true);
  }
  ABuffer += lido;
  return continua;
}

std::string TOrvUSBWinDeviceAPI::ReceivePacket(int32_t ATimeOut) {
  ExigirAberto();
  std::string r;
  // Reads into a fresh string and does not go through FBuffer, so bytes Receber left buffered are
  // not returned here.
  LerPacote(r, ATimeOut > 0 ? ATimeOut : TimeOut);
  return r;
}

std::string TOrvUSBWinDeviceAPI::Receber(int32_t ATimeOut, int32_t NumBytes,
                                         const std::string& Terminador) {
  ExigirAberto();
  return LerFormas(FBuffer, ATimeOut > 0 ? ATimeOut : TimeOut, NumBytes, Terminador,
                   [this](std::string& b, int32_t t) { return LerPacote(b, t); });
}

std::string TOrvUSBWinDeviceAPI::ReceiveNumBytes(int32_t BytesToRead, int32_t ATimeout) {
  // A count below 1 returns at once, without checking that the device is open.
  if (BytesToRead < 1) return "";
  const int32_t t = ATimeout > 0 ? ATimeout : TimeOut;
  GravaLog("ReceiveNumBytes: BytesToRead: " + std::to_string(BytesToRead) +
           ", TimeOut: " + std::to_string(t));
  return Receber(t, BytesToRead, "");
}

std::string TOrvUSBWinDeviceAPI::ReceiveTerminated(const std::string& ATerminator,
                                                   int32_t ATimeOut) {
  // An empty terminator returns at once; NumBytes 0 below selects reading up to the terminator.
  if (ATerminator.empty()) return "";
  const int32_t t = ATimeOut > 0 ? ATimeOut : TimeOut;
  GravaLog("ReceiveTerminated: Terminator: " + ATerminator + ", TimeOut: " + std::to_string(t),
           true);
  return Receber(t, 0, ATerminator);
}

}  // namespace orv
