// posprinter/usb/usb_device.h - one USB device found by the enumeration,
// named from the id table, and the list that owns them.
#pragma once
#include <cstdint>
#include <string>

#include "foundation/base/object_list.h"
#include "posprinter/usb/usb_id_database.h"

namespace orv {

class TOrvUSBWinDeviceList;

// The serial port name in parentheses in a device name: "COM3" from
// "... (COM3)", or on Linux "ttyACM0" from "... (ttyACM0)"; empty when none.
std::string FindCOMPortInDeviceName(const std::string& AName);
// The name with that port name replaced by "VCOM", so that names that
// differ only in the port number compare equal.
std::string DeviceNameWithoutCOMPort(const std::string& AName);

class TOrvUSBWinDevice {
 public:
  // Ids must be hexadecimal; they are stored in lower case.
  TOrvUSBWinDevice(TOrvUSBWinDeviceList* AOwner, const std::string& AVendorID,
                   const std::string& AProductID);

  std::string GUID;                 // the class of interfaces it was found in, lower case
  std::string FriendlyName;         // "<manufacturer> <product>", plus " (ttyX)" for ports
  // On Linux the USB device's sysfs name ("1-1.2"): one physical device is
  // listed once even when found through several interfaces.
  std::string ClassGUID;
  std::string HardwareID;           // "usb:vVVVVpPPPP"
  std::string DeviceInterface;      // the device node to open
  std::string LocationInformation;  // the USB device's sysfs name

  const std::string& VendorID() const { return FVendorID; }
  const std::string& ProductID() const { return FProductID; }
  // From the id table, consulted once on first use.
  std::string GetVendorName();
  std::string GetProductModel();
  uint8_t HardwareType();
  int32_t Protocol();
  // Vendor and model joined by ", " (the model alone when it holds a comma);
  // the two ids when the table knows neither.
  std::string GetDeviceOrvName();
  // The Orv name, or the friendly name where that says more.
  std::string GetDeviceName();

 private:
  void ConsultarTabela();
  TOrvUSBWinDeviceList* FOwner;
  std::string FVendorID, FProductID;
  std::string FVendorName, FProductModel;
  uint8_t FHardwareType = 0;
  int32_t FProtocol = 0;
  bool FConsultado = false;
};

class TOrvUSBWinDeviceList : public TOrvObjectList<TOrvUSBWinDevice> {
 public:
  explicit TOrvUSBWinDeviceList(const std::string& AArquivoIDs = "") : FIDs(AArquivoIDs) {}

  TOrvUSBWinDevice& New(const std::string& AVendorID, const std::string& AProductID);
  // -1 for a blank text or none; else the first device of that ClassGUID.
  int32_t FindByClassGUID(const std::string& AClassGUID) const;
  // -1 when the list is empty; 0 for an empty name; else the first device
  // whose GetDeviceName starts with the name, port names set aside and
  // letter case ignored; -1 when none.
  int32_t FindDeviceByName(const std::string& AName);
  TOrvUSBIDDataBase& USBIDDataBase() { return FIDs; }

 private:
  TOrvUSBIDDataBase FIDs;
};

}  // namespace orv
