// posprinter/device/device_class.h - TOrvDeviceClass, the inert back-end
// that every port kind derives from; it also serves "NULL" and Bluetooth
// ports (they open and send nothing).
#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace orv {

class TComponent;
class TOrvDevice;

class TOrvDeviceClass {
 public:
  // Refuses an owner that is not a TOrvDevice.
  explicit TOrvDeviceClass(TComponent* AOwner);
  virtual ~TOrvDeviceClass() = default;
  TOrvDeviceClass(const TOrvDeviceClass&) = delete;
  TOrvDeviceClass& operator=(const TOrvDeviceClass&) = delete;

  virtual int32_t GetMaxBandwidth();
  virtual int32_t GetTimeOutMilissegundos();
  virtual void SetMaxBandwidth(int32_t AValue);
  virtual void SetTimeOutMilissegundos(int32_t AValue);
  virtual void Conectar(const std::string& APorta, int32_t ATimeOutMilissegundos);
  virtual void Desconectar(bool IgnorarErros = true);
  virtual void EnviaString(const std::string& AString);
  virtual std::string LeString(int32_t ATimeOutMilissegundos = 0, int32_t NumBytes = 0,
                               const std::string& Terminador = "");
  virtual void Limpar();  // reads with a 100 ms time-out until nothing comes

  // The class name used in log lines ("TOrvDeviceSerial").
  virtual std::string NomeClasse() const { return "TOrvDeviceClass"; }
  const std::string& Porta() const { return FpPorta; }

 protected:
  void GravaLog(const std::string& AString, bool Traduz = false);
  [[noreturn]] void DoException(const std::string& AMensagem);

  // Cuts the bytes into chunks of the device's SendBytesCount (all at once
  // when 0), logging "  BytesToSend:" before and pausing SendBytesInterval
  // ms (logged "  Sleep(") after each one handed to `AEnviar`.
  void EnviarEmBlocos(const std::string& AString,
                      const std::function<void(const std::string&)>& AEnviar);

  TOrvDevice* FpOrvDevice;
  std::string FpPorta;
};

}  // namespace orv
