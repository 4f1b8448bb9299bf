/*
 * TOrvDevice owns one object per port back-end and forwards every operation to the one
 * FDeviceAtual points at. Port text flows through DeduzirTipoPorta to a kind, and SetDeviceType
 * maps that kind to a back-end. Serial settings are kept in the serial back-end whatever kind is
 * in use, and each setter calls Configurar after storing its value. The port must be set before
 * Ativar and cannot change while active. Each step is logged when ArqLOG is set, and DoException
 * logs a failure before raising it.
 */
#include "posprinter/device/device.h"

#include "foundation/base/exceptions.h"
#include "foundation/util/date_text.h"
#include "foundation/util/date_time.h"
#include "foundation/util/files.h"
#include "foundation/util/text_utils.h"
#include "posprinter/device/device_class.h"
#include "posprinter/device/device_hook.h"
#include "posprinter/device/device_lpt.h"
#include "posprinter/device/device_raw.h"
#include "posprinter/device/device_serial.h"
#include "posprinter/device/device_tcp.h"
#include "posprinter/device/device_usb.h"

namespace orv {

namespace {

// Indexed by the TOrvDeviceType value, so the order must follow the enum.
const char* const kNomesTipo[] = {"dtNenhum", "dtFile",       "dtSerial", "dtParallel", "dtTCP",
                                  "dtRawPrinter", "dtHook", "dtUSB", "dtBlueTooth"};

// rfind starting at 0 can only match at the start, making this a prefix test.
bool ComecaCom(const std::string& s, const char* prefixo) { return s.rfind(prefixo, 0) == 0; }

// A path under /dev whose name after `prefixo` is all digits (and not empty).
bool DispositivoNumerado(const std::string& porta, const char* prefixo) {
  // Accepts "/dev/pts/3"; rejects "/dev/pts/" and "/dev/pts/x".
  if (!ComecaCom(porta, prefixo)) return false;
  const std::string resto = porta.substr(std::char_traits<char>::length(prefixo));
  return !resto.empty() && TextoSoDigitos(resto);
}

// Linux device nodes, recognised before any rule that reads a path as a file.
TOrvDeviceType TipoDispositivoLinux(const std::string& porta) {
  // ttyS, ttyUSB and ttyACM are matched by prefix alone, so any suffix counts as serial.
  if (ComecaCom(porta, "/dev/ttyS") || ComecaCom(porta, "/dev/ttyUSB") ||
      ComecaCom(porta, "/dev/ttyACM") || DispositivoNumerado(porta, "/dev/pts/"))
    return dtSerial;
  if (DispositivoNumerado(porta, "/dev/usb/lp")) return dtUSB;
  if (DispositivoNumerado(porta, "/dev/lp")) return dtParallel;
  return dtNenhum;
}

// Serial parity letters, in TOrvSerialParity order.
const char kParidades[] = {'N', 'O', 'E', 'M', 'S'};

}  // namespace

std::string TOrvDeviceTypeNome(TOrvDeviceType t) {
  // A value past the last member comes back as its number in text rather than reading outside the
  // array.
  return t <= dtBlueTooth ? kNomesTipo[t] : std::to_string(t);
}
std::string TOrvSerialParityNome(TOrvSerialParity p) {
  const char* const nomes[] = {"pNone", "pOdd", "pEven", "pMark", "pSpace"};
  return p <= pSpace ? nomes[p] : std::to_string(p);
}
std::string TOrvSerialStopNome(TOrvSerialStop s) {
  const char* const nomes[] = {"s1", "s1eMeio", "s2"};
  return s <= s2 ? nomes[s] : std::to_string(s);
}
std::string TOrvHandShakeNome(TOrvHandShake h) {
  const char* const nomes[] = {"hsNenhum", "hsXON_XOFF", "hsRTS_CTS", "hsDTR_DSR"};
  return h <= hsDTR_DSR ? nomes[h] : std::to_string(h);
}

// Every back-end exists from the start; FDeviceAtual begins on the base one, which serves
// dtNenhum.
TOrvDevice::TOrvDevice(TComponent* AOwner) : TComponent(AOwner) {
  FBase = std::make_unique<TOrvDeviceClass>(this);
  FSerial = std::make_unique<TOrvDeviceSerial>(this);
  FTCP = std::make_unique<TOrvDeviceTCP>(this);
  FLPT = std::make_unique<TOrvDeviceLPT>(this);
  FHook = std::make_unique<TOrvDeviceHook>(this);
  FRaw = std::make_unique<TOrvDeviceRaw>(this);
  FWinUSB = std::make_unique<TOrvDeviceWinUSB>(this);
  FDeviceAtual = FBase.get();
  SetDefaultValues();
}

TOrvDevice::~TOrvDevice() {
  GravaLog("Destroy");
  // The back-ends release their ports as they go; no hook is called.
  FHook->HookAtivar = nullptr;
  FHook->HookDesativar = nullptr;
  FHook->HookEnviaString = nullptr;
  FHook->HookLeString = nullptr;
  OnStatus = nullptr;
}

// --- Serial settings --------------------------------------------------------

int32_t TOrvDevice::Baud() const { return FSerial->Baud; }

void TOrvDevice::SetBaud(int32_t AValue) {
  // An unchanged value returns before the range check, the log line and Configurar.
  if (AValue == FSerial->Baud) return;
  GravaLog("SetBaud(" + std::to_string(AValue) + ")");
  // DoException throws, so the old baud stays stored and the port is not reconfigured.
  if (AValue < 50 || AValue > 4000000)
    DoException("Valor deve estar na faixa de 50 a 4000000.\n"
                "Normalmente os equipamentos Seriais utilizam: 9600");
  FSerial->Baud = AValue;
  FSerial->Configurar();
}

int32_t TOrvDevice::Data() const { return FSerial->Data; }

void TOrvDevice::SetData(int32_t AValue) {
  if (AValue == FSerial->Data) return;
  GravaLog("SetData(" + std::to_string(AValue) + ")");
  if (AValue < 5 || AValue > 8)
    DoException("Valor deve estar na faixa de 5 a 8.\n"
                "Normalmente os equipamentos Seriais utilizam: 7 ou 8");
  FSerial->Data = AValue;
  FSerial->Configurar();
}

TOrvSerialParity TOrvDevice::Parity() const {
  // Parity is stored as a letter; its index in kParidades gives the enum, and an unknown letter
  // reads as pNone.
  for (uint8_t i = 0; i < sizeof kParidades; ++i)
    if (kParidades[i] == FSerial->Parity) return static_cast<TOrvSerialParity>(i);
  return pNone;
}

void TOrvDevice::SetParity(TOrvSerialParity AValue) {
  if (AValue == Parity()) return;
  GravaLog("SetParity(" + TOrvSerialParityNome(AValue) + ")");
  // An out-of-range enum value is stored as 'N'.
  FSerial->Parity = kParidades[AValue <= pSpace ? AValue : pNone];
  FSerial->Configurar();
}

TOrvSerialStop TOrvDevice::Stop() const {
  // Stop is kept as a code: 1 is one and a half bits, 2 is two, anything else one.
  return FSerial->Stop == 1 ? s1eMeio : FSerial->Stop == 2 ? s2 : s1;
}

void TOrvDevice::SetStop(TOrvSerialStop AValue) {
  if (AValue == Stop()) return;
  GravaLog("SetStop(" + TOrvSerialStopNome(AValue) + ")");
  FSerial->Stop = AValue == s1eMeio ? 1 : AValue == s2 ? 2 : 0;
  FSerial->Configurar();
}

TOrvHandShake TOrvDevice::HandShake() const { return FSerial->HandShake; }

// No equality shortcut, so the port is reconfigured every time. Both flags are derived, so
// hsDTR_DSR leaves both false.
void TOrvDevice::SetHandShake(TOrvHandShake AValue) {
  GravaLog("SetHandShake(" + TOrvHandShakeNome(AValue) + ")");
  FSerial->HandShake = AValue;
  FSerial->HardFlow = AValue == hsRTS_CTS;
  FSerial->SoftFlow = AValue == hsXON_XOFF;
  FSerial->Configurar();
}

bool TOrvDevice::SoftFlow() const { return FSerial->SoftFlow; }

void TOrvDevice::SetSoftFlow(bool AValue) {
  GravaLog(std::string("SetSoftFlow(") + (AValue ? "True" : "False") + ")");
  // Turning soft flow off resets only an XON/XOFF handshake, so an RTS/CTS setting survives.
  if (AValue)
    SetHandShake(hsXON_XOFF);
  else if (HandShake() == hsXON_XOFF)
    SetHandShake(hsNenhum);
}

bool TOrvDevice::HardFlow() const { return FSerial->HardFlow; }

void TOrvDevice::SetHardFlow(bool AValue) {
  GravaLog(std::string("SetHardFlow(") + (AValue ? "True" : "False") + ")");
  if (AValue)
    SetHandShake(hsRTS_CTS);
  else if (HandShake() == hsRTS_CTS)
    SetHandShake(hsNenhum);
}

// Read from the back-end in use, so with no kind chosen it comes from the base back-end.
int32_t TOrvDevice::MaxBandwidth() const { return FDeviceAtual->GetMaxBandwidth(); }

void TOrvDevice::SetMaxBandwidth(int32_t AValue) {
  GravaLog("SetMaxBandwidth(" + std::to_string(AValue) + ")");
  FDeviceAtual->SetMaxBandwidth(AValue);
}

void TOrvDevice::SetDefaultValues() {
  GravaLog("SetDefaultValues");
  FSerial->Baud = 9600;
  FSerial->Data = 8;
  FSerial->Parity = 'N';
  FSerial->Stop = 0;
  FSerial->HandShake = hsNenhum;
  FSerial->HardFlow = false;
  FSerial->SoftFlow = false;
  // Reset on the serial back-end only, whichever back-end is in use.
  FSerial->SetMaxBandwidth(0);
  SendBytesCount = 0;
  SendBytesInterval = 0;
}

std::string TOrvDevice::DeviceToString(bool OnlyException) {
  const std::string r = FSerial->ParametrosSerial(OnlyException);
  GravaLog("  DeviceToString: " + r);
  return r;
}

// --- Job name, hooks, log ---------------------------------------------------

std::string TOrvDevice::NomeDocumento() const {
  return FNomeDocumento.empty() ? "TOrvDevice" : FNomeDocumento;
}

void TOrvDevice::SetNomeDocumento(const std::string& AValue) {
  GravaLog("SetNomeDocumento(" + AValue + ")");
  // The log shows the text as given; the stored name is trimmed.
  FNomeDocumento = Trim(AValue);
}

const TOrvDeviceHookAtivar& TOrvDevice::HookAtivar() const { return FHook->HookAtivar; }
void TOrvDevice::SetHookAtivar(TOrvDeviceHookAtivar AValue) { FHook->HookAtivar = std::move(AValue); }
const TOrvDeviceHookDesativar& TOrvDevice::HookDesativar() const { return FHook->HookDesativar; }
void TOrvDevice::SetHookDesativar(TOrvDeviceHookDesativar AValue) {
  FHook->HookDesativar = std::move(AValue);
}
const TOrvDeviceHookEnviaString& TOrvDevice::HookEnviaString() const {
  return FHook->HookEnviaString;
}
void TOrvDevice::SetHookEnviaString(TOrvDeviceHookEnviaString AValue) {
  FHook->HookEnviaString = std::move(AValue);
}
const TOrvDeviceHookLeString& TOrvDevice::HookLeString() const { return FHook->HookLeString; }
void TOrvDevice::SetHookLeString(TOrvDeviceHookLeString AValue) {
  FHook->HookLeString = std::move(AValue);
}

void TOrvDevice::SetArqLOG(const std::string& AValue) {
  FArqLOG = AValue;
  // The USB layer writes to the same log file.
  FWinUSB->API().LogFile = AValue;
}

void TOrvDevice::GravaLog(const std::string& AString, bool Traduz) {
  // An empty log path returns before the date and line are built.
  if (FArqLOG.empty()) return;
  AnexarLinhaDeLog(FArqLOG, "-- " + FormatDateTimeBr(Now(), "dd/mm hh:nn:ss:zzz") + " " + AString,
                   Traduz);
}

void TOrvDevice::DoException(const std::string& AMensagem) {
  GravaLog("Exception: " + AMensagem);
  throw Exception(AMensagem);
}

// --- Port and kind ----------------------------------------------------------

TOrvDeviceType TOrvDevice::DeduzirTipoPorta(const std::string& APorta) {
  GravaLog("DeduzirTipoPorta(" + APorta + ")");
  // The upper-cased copy serves the case-free prefixes; the Linux paths and "\\.\" are tested on
  // the original text.
  const std::string porta = UpperCase(APorta);
  const TOrvDeviceType tipoLinux = TipoDispositivoLinux(APorta);
  TOrvDeviceType r = dtNenhum;
  // The first matching rule wins, so "COM1.TXT" becomes dtFile because the ".TXT" test comes
  // before "COM", and "/dev/ttyUSB0" is serial before the path rule could call it a file.
  if (APorta == "*")
    r = dtRawPrinter;
  else if (ComecaCom(porta, "NULL"))
    r = dtNenhum;
  else if (ComecaCom(porta, "TCP:"))
    r = dtTCP;
  else if (ComecaCom(porta, "RAW:"))
    r = dtRawPrinter;
  else if (ComecaCom(porta, "BTH:"))
    r = dtBlueTooth;
  else if (tipoLinux != dtNenhum)
    r = tipoLinux;
  else if ((porta.size() >= 4 && porta.compare(porta.size() - 4, 4, ".TXT") == 0) ||
           ComecaCom(porta, "FILE:"))
    r = dtFile;
  else if (ComecaCom(porta, "LPT"))
    r = dtParallel;
  else if (ComecaCom(porta, "COM") || ComecaCom(APorta, "\\\\.\\"))
    r = dtSerial;
  else if (ComecaCom(porta, "DLL"))
    r = dtHook;
  else if (ComecaCom(porta, "USB") || ComecaCom(LowerCase(APorta), "\\\\?\\usb"))
    r = dtUSB;
  else {
    // Last resort: an exact, case-sensitive match against the installed printers gives
    // dtRawPrinter; otherwise a slash or backslash means a file, and anything else stays dtNenhum.
    int32_t padrao = -1;
    bool impressora = false;
    if (!APorta.empty())
      for (const std::string& nome : ListarImpressoras(FTimeOut, padrao))
        if (nome == APorta) impressora = true;
    if (impressora)
      r = dtRawPrinter;
    else if (APorta.find('\\') != std::string::npos || APorta.find('/') != std::string::npos)
      r = dtFile;
  }
  GravaLog("  " + TOrvDeviceTypeNome(r));
  return r;
}

void TOrvDevice::SetPorta(const std::string& AValue) {
  if (AValue == FPorta) return;
  GravaLog("SetPorta(" + AValue + ")");
  // Checked after the equality test, so setting the same port while active passes quietly.
  if (FAtivo) DoException("Não é possível mudar a Porta com o Dispositivo Ativo");
  std::string porta = Trim(AValue);
  // " com3 " is stored as "COM3"; other ports keep their case after trimming.
  const std::string u = UpperCase(porta.substr(0, 3));
  if (u == "LPT" || u == "COM") porta = UpperCase(porta);
  FPorta = porta;
  // The kind follows each port change; SetDeviceType's own check agrees because it deduces from
  // the same text.
  SetDeviceType(DeduzirTipoPorta(FPorta));
}

void TOrvDevice::SetDeviceType(TOrvDeviceType AValue) {
  if (AValue == FDeviceType) return;
  GravaLog("SetDeviceType(" + TOrvDeviceTypeNome(AValue) + ")");
  // dtNenhum and dtParallel are accepted for any port, and file and serial stand in for each
  // other, so a port deducing to dtFile may be set to dtSerial.
  if (AValue != dtNenhum && AValue != dtParallel) {
    const TOrvDeviceType deduzido = DeduzirTipoPorta(FPorta);
    const bool arquivoOuSerial = AValue == dtFile || AValue == dtSerial;
    const bool condiz = arquivoOuSerial ? (deduzido == dtFile || deduzido == dtSerial)
                                        : deduzido == AValue;
    if (!condiz) DoException("Tipo de dispositivo informado não condiz com o valor da Porta");
  }
  FDeviceType = AValue;
  switch (AValue) {
    case dtFile:
    // File and parallel share the LPT back-end.
    case dtParallel: FDeviceAtual = FLPT.get(); break;
    case dtSerial: FDeviceAtual = FSerial.get(); break;
    case dtTCP: FDeviceAtual = FTCP.get(); break;
    case dtRawPrinter: FDeviceAtual = FRaw.get(); break;
    case dtHook: FDeviceAtual = FHook.get(); break;
    case dtUSB: FDeviceAtual = FWinUSB.get(); break;
    // dtBlueTooth has no back-end of its own and falls to the base one.
    default: FDeviceAtual = FBase.get(); break;
  }
}

void TOrvDevice::SetTimeOut(int32_t AValue) {
  GravaLog("SetTimeOutMilissegundos(" + std::to_string(AValue) + ")");
  FTimeOut = AValue;
  // Only the back-end in use is told; Ativar passes FTimeOut again to Conectar.
  FDeviceAtual->SetTimeOutMilissegundos(AValue);
}

// --- Operations -------------------------------------------------------------

void TOrvDevice::Ativar() {
  if (FAtivo) return;
  // substr(2) drops the "dt" prefix, so dtSerial logs as "Serial".
  GravaLog("Ativar - Porta " + TOrvDeviceTypeNome(FDeviceType).substr(2) + ": " + FPorta);
  // dtNenhum is allowed only for a "NULL" port.
  if (FPorta.empty() || (FDeviceType == dtNenhum && !ComecaCom(UpperCase(FPorta), "NULL")))
    DoException("Porta não definida");
  // FAtivo is set only after Conectar returns, so a failed connect leaves the device inactive.
  FDeviceAtual->Conectar(FPorta, FTimeOut);
  FAtivo = true;
}

void TOrvDevice::Desativar() {
  if (!FAtivo) return;
  GravaLog("Desativar");
  // Failures while disconnecting are swallowed so the device always ends inactive.
  try {
    FDeviceAtual->Desconectar(true);
  } catch (...) {
  }
  FAtivo = false;
}

void TOrvDevice::EnviaString(const std::string& AString) {
  // The check comes first so a large string is not copied into a log line that would be dropped.
  if (!FArqLOG.empty()) GravaLog("EnviaString" + AString + ")", true);  // receipts can be MBs
  FDeviceAtual->EnviaString(AString);
}

std::string TOrvDevice::LeString(int32_t ATimeOutMilissegundos, int32_t NumBytes,
                                 const std::string& Terminador) {
  // 0 or -5 become FTimeOut, 3000 ms by default.
  const int32_t t = ATimeOutMilissegundos < 1 ? FTimeOut : ATimeOutMilissegundos;
  GravaLog("LeString(" + std::to_string(t) + ", " + std::to_string(NumBytes) + ", " +
               Terminador + ")",
           true);
  const std::string r = FDeviceAtual->LeString(t, NumBytes, Terminador);
  GravaLog("  " + r, true);
  return r;
}

void TOrvDevice::Limpar() {
  GravaLog("Limpar");
  FDeviceAtual->Limpar();
}

void TOrvDevice::DetectarTipoEProtocolo(uint8_t& ATipo, int32_t& AProtocolo) {
  AProtocolo = 0;
  // Other kinds return at once with AProtocolo 0 and ATipo untouched; serial ports are also handed
  // to the USB back-end.
  if (FDeviceType != dtSerial && FDeviceType != dtUSB) return;
  FWinUSB->DetectarTipoEProtocolo(FPorta, ATipo, AProtocolo);
}

void TOrvDevice::Assign(const TOrvDevice& Source) {
  // Each setter runs its own checks and reconfiguration; a value that raises stops the copy with
  // the earlier settings already taken.
  SetBaud(Source.Baud());
  SetData(Source.Data());
  SetParity(Source.Parity());
  SetStop(Source.Stop());
  SetMaxBandwidth(Source.MaxBandwidth());
  SendBytesCount = Source.SendBytesCount;
  SendBytesInterval = Source.SendBytesInterval;
  // The flags are copied after the handshake, and since each is derived from it they leave the
  // copied handshake as it is.
  SetHandShake(Source.HandShake());
  SetSoftFlow(Source.SoftFlow());
  SetHardFlow(Source.HardFlow());
  ProcessMessages = Source.ProcessMessages;
  OnStatus = Source.OnStatus;
  SetHookAtivar(Source.HookAtivar());
  SetHookDesativar(Source.HookDesativar());
  SetHookEnviaString(Source.HookEnviaString());
  SetHookLeString(Source.HookLeString());
}

}  // namespace orv
