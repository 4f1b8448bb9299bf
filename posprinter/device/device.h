// posprinter/device/device.h - TOrvDevice: the one object through which the
// receipt printer reaches its port. The port text chooses the kind of port
// and the back-end; every step is written to the device's own log.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "foundation/base/component.h"

namespace orv {

enum TOrvDeviceType : uint8_t {
  dtNenhum, dtFile, dtSerial, dtParallel, dtTCP, dtRawPrinter, dtHook, dtUSB, dtBlueTooth
};
enum TOrvSerialParity : uint8_t { pNone, pOdd, pEven, pMark, pSpace };
enum TOrvSerialStop : uint8_t { s1, s1eMeio, s2 };
enum TOrvHandShake : uint8_t { hsNenhum, hsXON_XOFF, hsRTS_CTS, hsDTR_DSR };

// Member names as written ("dtSerial", "pNone", "s1eMeio", "hsRTS_CTS").
std::string TOrvDeviceTypeNome(TOrvDeviceType t);
std::string TOrvSerialParityNome(TOrvSerialParity p);
std::string TOrvSerialStopNome(TOrvSerialStop s);
std::string TOrvHandShakeNome(TOrvHandShake h);

class TOrvDevice;
class TOrvDeviceClass;
class TOrvDeviceSerial;
class TOrvDeviceTCP;
class TOrvDeviceLPT;
class TOrvDeviceHook;
class TOrvDeviceRaw;
class TOrvDeviceWinUSB;

// What the serial port reports to `OnStatus`.
enum TOrvSerialStatus : uint8_t { ssConectado, ssDesconectado, ssBytesEscritos, ssBytesLidos };
// Sender, reason, value (the port for connect/disconnect, else a byte count).
using TOrvSerialStatusEvent =
    std::function<void(TOrvDevice* Sender, TOrvSerialStatus Reason, const std::string& Value)>;

using TOrvDeviceHookAtivar = std::function<void(const std::string& APort, const std::string& Params)>;
using TOrvDeviceHookDesativar = std::function<void(const std::string& APort)>;
using TOrvDeviceHookEnviaString = std::function<void(const std::string& cmd)>;
using TOrvDeviceHookLeString =
    std::function<void(int32_t NumBytes, int32_t ATimeOut, std::string& Retorno)>;

class TOrvDevice : public TComponent {
 public:
  explicit TOrvDevice(TComponent* AOwner = nullptr);
  ~TOrvDevice() override;

  // Serial settings; they live in the serial back-end and reconfigure an
  // open serial port. Out-of-range values raise and keep the old value.
  int32_t Baud() const;
  void SetBaud(int32_t AValue);  // 50 to 4000000
  int32_t Data() const;
  void SetData(int32_t AValue);  // 5 to 8
  TOrvSerialParity Parity() const;
  void SetParity(TOrvSerialParity AValue);
  TOrvSerialStop Stop() const;
  void SetStop(TOrvSerialStop AValue);
  TOrvHandShake HandShake() const;
  void SetHandShake(TOrvHandShake AValue);
  bool SoftFlow() const;  // true exactly when HandShake is hsXON_XOFF
  void SetSoftFlow(bool AValue);
  bool HardFlow() const;  // true exactly when HandShake is hsRTS_CTS
  void SetHardFlow(bool AValue);
  // Bytes per second, kept by the back-end in use (serial and TCP; 0 = none).
  int32_t MaxBandwidth() const;
  void SetMaxBandwidth(int32_t AValue);

  int32_t SendBytesCount = 0;     // chunk size of a write; 0 = all at once
  int32_t SendBytesInterval = 0;  // pause in ms after each chunk

  // Spooler job title; empty reads as "TOrvDevice".
  std::string NomeDocumento() const;
  void SetNomeDocumento(const std::string& AValue);

  // There is no message loop at this layer; kept for callers that set it.
  bool ProcessMessages = true;
  TOrvSerialStatusEvent OnStatus;

  // The four callbacks of a "DLL" port; they live in the hook back-end.
  const TOrvDeviceHookAtivar& HookAtivar() const;
  void SetHookAtivar(TOrvDeviceHookAtivar AValue);
  const TOrvDeviceHookDesativar& HookDesativar() const;
  void SetHookDesativar(TOrvDeviceHookDesativar AValue);
  const TOrvDeviceHookEnviaString& HookEnviaString() const;
  void SetHookEnviaString(TOrvDeviceHookEnviaString AValue);
  const TOrvDeviceHookLeString& HookLeString() const;
  void SetHookLeString(TOrvDeviceHookLeString AValue);

  // The device's log file, also used by the USB layer; empty = no log.
  const std::string& ArqLOG() const { return FArqLOG; }
  void SetArqLOG(const std::string& AValue);

  const std::string& Porta() const { return FPorta; }
  // Refused while active. "COM"/"LPT" ports are stored upper-cased.
  void SetPorta(const std::string& AValue);
  TOrvDeviceType DeviceType() const { return FDeviceType; }
  // Refused when the port text deduces to another kind.
  void SetDeviceType(TOrvDeviceType AValue);
  int32_t TimeOut() const { return FTimeOut; }  // ms
  void SetTimeOut(int32_t AValue);
  bool Ativo() const { return FAtivo; }

  void Ativar();
  void Desativar();
  void EnviaString(const std::string& AString);
  // With NumBytes > 0 reads that many bytes, else with a terminator reads up
  // to it (dropped), else whatever arrives; all within the time-out (below 1
  // means TimeOut). Never waits longer.
  std::string LeString(int32_t ATimeOutMilissegundos = 0, int32_t NumBytes = 0,
                       const std::string& Terminador = "");
  void Limpar();  // discards pending input

  TOrvDeviceType DeduzirTipoPorta(const std::string& APorta);
  std::string DeviceToString(bool OnlyException);
  void SetDefaultValues();
  // For serial and USB ports: the kind and protocol the USB id table gives
  // for the device behind the port. ATipo is left as it was and AProtocolo
  // is 0 when nothing is found. A USB port served by a virtual serial port
  // is switched to that serial port.
  void DetectarTipoEProtocolo(uint8_t& ATipo, int32_t& AProtocolo);
  // Copies the serial settings, chunking, ProcessMessages, OnStatus and the
  // hooks; not the port, time-out, job name or log file.
  void Assign(const TOrvDevice& Source);

  // Appends "-- dd/mm hh:nn:ss:zzz " + AString to ArqLOG; never raises.
  void GravaLog(const std::string& AString, bool Traduz = false);
  // Logs "Exception: " + AMensagem, then raises orv::Exception with it.
  [[noreturn]] void DoException(const std::string& AMensagem);

  // The back-end in use and each of the back-ends.
  TOrvDeviceClass& DeviceAtual() const { return *FDeviceAtual; }
  TOrvDeviceSerial& Serial() const { return *FSerial; }
  TOrvDeviceTCP& TCP() const { return *FTCP; }
  TOrvDeviceLPT& LPT() const { return *FLPT; }
  TOrvDeviceHook& Hook() const { return *FHook; }
  TOrvDeviceRaw& Raw() const { return *FRaw; }
  TOrvDeviceWinUSB& WinUSB() const { return *FWinUSB; }

 private:
  std::unique_ptr<TOrvDeviceClass> FBase;
  std::unique_ptr<TOrvDeviceSerial> FSerial;
  std::unique_ptr<TOrvDeviceTCP> FTCP;
  std::unique_ptr<TOrvDeviceLPT> FLPT;
  std::unique_ptr<TOrvDeviceHook> FHook;
  std::unique_ptr<TOrvDeviceRaw> FRaw;
  std::unique_ptr<TOrvDeviceWinUSB> FWinUSB;
  TOrvDeviceClass* FDeviceAtual = nullptr;

  std::string FPorta;
  TOrvDeviceType FDeviceType = dtNenhum;
  int32_t FTimeOut = 3000;
  bool FAtivo = false;
  std::string FNomeDocumento;
  std::string FArqLOG;
};

}  // namespace orv
