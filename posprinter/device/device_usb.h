// posprinter/device/device_usb.h - USB printers through the USB layer, and
// the look-up of the printer model behind a USB or serial port.
#pragma once
#include <cstdint>
#include <string>

#include "posprinter/device/device_class.h"
#include "posprinter/usb/usb_device_api.h"

namespace orv {

class TOrvDeviceWinUSB : public TOrvDeviceClass {
 public:
  using TOrvDeviceClass::TOrvDeviceClass;

  int32_t GetTimeOutMilissegundos() override { return FAPI.TimeOut; }
  void SetTimeOutMilissegundos(int32_t AValue) override { FAPI.TimeOut = AValue; }
  void Conectar(const std::string& APorta, int32_t ATimeOutMilissegundos) override;
  void Desconectar(bool IgnorarErros = true) override;
  void EnviaString(const std::string& AString) override;
  std::string LeString(int32_t ATimeOutMilissegundos = 0, int32_t NumBytes = 0,
                       const std::string& Terminador = "") override;
  void Limpar() override;
  std::string NomeClasse() const override { return "TOrvDeviceWinUSB"; }

  TOrvUSBWinDeviceAPI& API() { return FAPI; }

  // Finds the device behind `APorta` ("COMn", a /dev/tty path, "USB:" +
  // name, or a device path) and gives its id-table type and protocol. For a
  // USB port whose device is a virtual serial port, the device component's
  // port becomes that serial port. False when nothing matches.
  bool DetectarTipoEProtocolo(const std::string& APorta, uint8_t& ATipo, int32_t& AProtocolo);

 private:
  TOrvUSBWinDeviceAPI FAPI;
};

}  // namespace orv
