// posprinter/usb/usb_device_api.h - finds USB printers and USB serial
// adapters through sysfs and drives them through their device nodes
// (/dev/usb/lpN, /dev/ttyACMN, /dev/ttyUSBN). Every wait is bounded by a
// time-out; reads never raise for one.
#pragma once
#include <cstdint>
#include <string>

#include "foundation/base/log.h"
#include "posprinter/device/descritor.h"
#include "posprinter/usb/usb_device.h"

namespace orv {

class TOrvUSBWinDeviceAPI {
 public:
  TOrvUSBWinDeviceAPI();
  ~TOrvUSBWinDeviceAPI();
  TOrvUSBWinDeviceAPI(const TOrvUSBWinDeviceAPI&) = delete;
  TOrvUSBWinDeviceAPI& operator=(const TOrvUSBWinDeviceAPI&) = delete;

  // Where sysfs and the device nodes are; tests point them at a fake tree.
  std::string SysfsRoot = "/sys";
  std::string DevRoot = "/dev";

  TOrvUSBWinDeviceList& DeviceList() { return FDeviceList; }
  const std::string& DeviceName() const { return FDeviceName; }
  int32_t DeviceIndex() const { return FDeviceIndex; }
  // Selects a device of the list (closing the open one); raises
  // "Dispositivo USB num: %d não existe" past the end; negative = none.
  void SetDeviceIndex(int32_t AValue);
  int32_t TimeOut = 1000;  // ms
  std::string LogFile;
  TOrvGravarLog OnLog;
  // Keeps only generic USB devices of this id-table type (0 = any).
  uint8_t HardwareType = 0;

  // Lists the printers (usbmisc lp), the USB serial ports (tty) and the
  // generic USB devices the id table knows, in that order.
  void FindDevices(TOrvUSBWinDeviceList* AList = nullptr);

  // "USB:" + a device name, "USB:" alone (the first device), or a device
  // node path. Raises "Erro, dispositivo [%s] não encontrado", "Nenhum
  // dispositivo USB encontrado" or "Erro %s ao abrir o Porta USB %s".
  void Connect(const std::string& APort);
  void Close();
  bool IsOpen() const { return FHandle.Aberto(); }
  void Purge();

  // A time-out of 0 means TimeOut.
  int32_t SendData(const std::string& AData, int32_t ATimeOut = 0);
  std::string ReceivePacket(int32_t ATimeOut = 0);
  std::string ReceiveNumBytes(int32_t BytesToRead, int32_t ATimeout = 0);
  std::string ReceiveTerminated(const std::string& ATerminator, int32_t ATimeOut = 0);
  // The three reading forms over the receive buffer (see LerFormas).
  std::string Receber(int32_t ATimeOut, int32_t NumBytes, const std::string& Terminador);

 private:
  void GravaLog(const std::string& AMensagem, bool Traduz = false);
  bool LerPacote(std::string& ABuffer, int32_t ATimeOut);
  [[noreturn]] void Falhar(const std::string& AMensagem);
  void ExigirAberto();

  TOrvUSBWinDeviceList FDeviceList;
  TOrvDescritor FHandle;
  std::string FDeviceName;
  int32_t FDeviceIndex = -1;
  std::string FBuffer;
};

}  // namespace orv
