// posprinter/device/device_serial.h - serial ports over termios: raw mode,
// speed, parity, stop bits and flow control. Accepts "COMn" (the n-th
// /dev/ttyS), "\\.\COMn" and Linux device paths.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "posprinter/device/descritor.h"
#include "posprinter/device/device.h"
#include "posprinter/device/device_class.h"

namespace orv {

// Writes `AString` in chunks of `ATamanhoBloco` (all at once when 0) through
// `AEscrever`, which returns the bytes it wrote. A write of 0 bytes is a
// failure; any success resets the count. After 10 failures in a row raises
// through `AFalhou`. `ALog` gets the "  BytesToSend:", "  FailCount:" and
// "  Sleep(" lines; `AIntervalo` ms pass after each chunk.
void EnviarComTentativas(const std::string& AString, int32_t ATamanhoBloco, int32_t AIntervalo,
                         const std::function<size_t(const char*, size_t)>& AEscrever,
                         const std::function<void(const std::string&)>& ALog,
                         const std::function<void()>& AFalhou);

// The device path of a serial port text: "COM1" -> "/dev/ttyS0"; other
// texts unchanged, without a leading "\\.\".
std::string CaminhoPortaSerial(const std::string& APorta);

class TOrvDeviceSerial : public TOrvDeviceClass {
 public:
  using TOrvDeviceClass::TOrvDeviceClass;
  ~TOrvDeviceSerial() override;

  bool HardFlow = false;
  bool SoftFlow = false;
  TOrvHandShake HandShake = hsNenhum;
  char Parity = 'N';   // N, O, E, M or S
  int32_t Data = 8;
  int32_t Baud = 9600;
  int32_t Stop = 0;    // 0 one, 1 one and a half, 2 two

  int32_t GetMaxBandwidth() override { return FMaxBandwidth; }
  int32_t GetTimeOutMilissegundos() override { return FTimeOut; }
  void SetMaxBandwidth(int32_t AValue) override { FMaxBandwidth = AValue; }
  void SetTimeOutMilissegundos(int32_t AValue) override { FTimeOut = AValue; }
  void Conectar(const std::string& APorta, int32_t ATimeOutMilissegundos) override;
  void Desconectar(bool IgnorarErros = true) override;
  void EnviaString(const std::string& AString) override;
  std::string LeString(int32_t ATimeOutMilissegundos = 0, int32_t NumBytes = 0,
                       const std::string& Terminador = "") override;
  void Limpar() override;
  std::string NomeClasse() const override { return "TOrvDeviceSerial"; }

  // Applies the settings to the open port; nothing while closed. Settings
  // Linux cannot do (1.5 stop bits, DTR/DSR handshake, a speed outside the
  // standard table) raise instead of doing something else.
  void Configurar();
  bool Aberto() const { return FPorta.Aberto(); }
  std::string ParametrosSerial(bool ApenasExcecoes = true);

 private:
  void Status(TOrvSerialStatus AMotivo, const std::string& AValor);
  TOrvDescritor FPorta;
  int32_t FTimeOut = 3000;
  int32_t FMaxBandwidth = 0;
};

}  // namespace orv
