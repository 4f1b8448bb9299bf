/*
 * Connects a device component to a USB printer through its FAPI object. Conectar runs the base
 * connect, gives FAPI the owning device's log file, opens the port and then stores the timeout.
 * Sends go through EnviarEmBlocos, and reads give the empty string while the API is closed.
 * DetectarTipoEProtocolo matches a port name against the API's device list, filling the list on
 * first use, with one of three rules chosen by the port's prefix. It reports the first match's
 * hardware type and protocol, and for a dtUSB device it may rewrite the device's port to the
 * serial port found in the device name.
 */
#include "posprinter/device/device_usb.h"

#include "foundation/util/text_utils.h"
#include "posprinter/device/device.h"

namespace orv {

void TOrvDeviceWinUSB::Conectar(const std::string& APorta, int32_t ATimeOutMilissegundos) {
  TOrvDeviceClass::Conectar(APorta, ATimeOutMilissegundos);
  // LogFile is set before Connect, so Connect already sees the owning device's log file.
  FAPI.LogFile = FpOrvDevice->ArqLOG();
  FAPI.Connect(APorta);
  // The timeout is stored only after Connect returns; if Connect throws, FAPI keeps its previous
  // TimeOut.
  FAPI.TimeOut = ATimeOutMilissegundos;
}

void TOrvDeviceWinUSB::Desconectar(bool IgnorarErros) {
  // The base disconnect always runs first. A failure in Close reaches the caller only when
  // IgnorarErros is false.
  TOrvDeviceClass::Desconectar(IgnorarErros);
  try {
    FAPI.Close();
  } catch (...) {
    if (!IgnorarErros) throw;
  }
}

void TOrvDeviceWinUSB::EnviaString(const std::string& AString) {
  GravaLog("  TOrvDeviceWinUSB.EnviaString");
  // Each block that EnviarEmBlocos produces is handed to its own SendData call.
  EnviarEmBlocos(AString, [this](const std::string& bloco) { FAPI.SendData(bloco); });
}

std::string TOrvDeviceWinUSB::LeString(int32_t ATimeOutMilissegundos, int32_t NumBytes,
                                       const std::string& Terminador) {
  // A read on a closed API gives the empty string without calling Receber.
  if (!FAPI.IsOpen()) return "";
  return FAPI.Receber(ATimeOutMilissegundos, NumBytes, Terminador);
}

void TOrvDeviceWinUSB::Limpar() { FAPI.Purge(); }

bool TOrvDeviceWinUSB::DetectarTipoEProtocolo(const std::string& APorta, uint8_t& ATipo,
                                              int32_t& AProtocolo) {
  TOrvUSBWinDeviceList& lista = FAPI.DeviceList();
  // The list is filled lazily: FindDevices runs only while the list is empty, and a list still
  // empty afterwards means no match.
  if (lista.Count() == 0) FAPI.FindDevices();
  if (lista.Count() == 0) return false;

  const std::string porta = UpperCase(APorta);
  // The first three upper-cased characters pick the rule: "COM", the "\\?" device-path prefix, or
  // "USB".
  const std::string busca = porta.substr(0, 3);
  // This is the text after the four-character prefix; for example, "USB:PRINTER" passes "PRINTER".
  // A port of four characters or fewer passes the empty string.
  const std::string nomeBuscado = UpperCase(DeviceNameWithoutCOMPort(APorta.size() > 4 ? APorta.substr(4) : ""));
  // A Linux serial device is searched by its tty name, "(ttyACM0)".
  const bool portaTty = porta.rfind("/DEV/TTY", 0) == 0;
  // For example, "/dev/ttyACM0" upper-cases to "/DEV/TTYACM0", substr(5) gives "TTYACM0", and the
  // search text is "(TTYACM0)". "com3" gives "(COM3)".
  const std::string entreParenteses = "(" + (portaTty ? porta.substr(5) : porta) + ")";

  for (int32_t i = 0; i < lista.Count(); ++i) {
    TOrvUSBWinDevice& d = lista[i];
    bool achou = false;
    // Tty paths are tested here first, so they never reach the wider "/DEV/" rule below.
    if (busca == "COM" || portaTty) {
      achou = UpperCase(d.FriendlyName).find(entreParenteses) != std::string::npos;
    } else if (busca == "\\\\?" || porta.rfind("/DEV/", 0) == 0) {
      // Under the device-path rule, the first porta.size() characters of the interface,
      // upper-cased, must equal the whole port.
      achou = UpperCase(d.DeviceInterface.substr(0, porta.size())) == porta;
    } else if (busca == "USB") {
      const std::string nome = UpperCase(DeviceNameWithoutCOMPort(d.GetDeviceName()));
      // Under the USB rule, the wanted name is a prefix of the device's name, both upper-cased. A
      // port with any other prefix leaves achou false for every device.
      achou = nome.substr(0, nomeBuscado.size()) == nomeBuscado;
    }
    if (!achou) continue;
    // The first matching device wins, and the devices after it are not examined.
    ATipo = d.HardwareType();
    AProtocolo = d.Protocol();
    const std::string serial = FindCOMPortInDeviceName(d.GetDeviceName());
    // The port changes only for a dtUSB device whose name yields a serial port. A name beginning
    // with "tty" gets "/dev/" in front ("ttyUSB0" becomes "/dev/ttyUSB0"), and any other name is
    // used as found.
    if (FpOrvDevice->DeviceType() == dtUSB && !serial.empty())
      FpOrvDevice->SetPorta(serial.rfind("tty", 0) == 0 ? "/dev/" + serial : serial);
    return true;
  }
  return false;
}

}  // namespace orv
