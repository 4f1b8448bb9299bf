/*
 * Names the USB devices found by enumeration and finds them again by sysfs name or by display
 * name. Each TOrvUSBWinDevice checks that its ids are hexadecimal and stores them in lower case
 * when built. On first use it asks the id table of its owning list for vendor, model, type and
 * protocol, and keeps the answers. Its name comes from those table values, and the friendly name
 * is used instead when the table yields only the ids or when the friendly name starts with the
 * vendor. The two free functions cut a "(COMn)" or "(ttyX)" port out of a name, so that lookups by
 * name ignore the port number.
 */
#include "posprinter/usb/usb_device.h"

#include "foundation/base/exceptions.h"
#include "foundation/util/text_utils.h"

namespace orv {

// "(COM" is looked for before "(tty", and the result is the text between that '(' and the next
// ')'. For example, "Elgin I9 (ttyACM0)" gives "ttyACM0", and "Sem porta (COM3" gives "" because
// no ')' follows.
std::string FindCOMPortInDeviceName(const std::string& AName) {
  size_t p = AName.find("(COM");
  if (p == std::string::npos) p = AName.find("(tty");
  if (p == std::string::npos) return "";
  const size_t fim = AName.find(')', p);
  if (fim == std::string::npos) return "";
  return AName.substr(p + 1, fim - p - 1);
}

std::string DeviceNameWithoutCOMPort(const std::string& AName) {
  const std::string porta = FindCOMPortInDeviceName(AName);
  if (porta.empty()) return AName;
  std::string r = AName;
  // The search restarts at p+4, just past the four characters of the inserted "VCOM", so every
  // occurrence is replaced and the replacement itself is not searched again. For example, "X
  // (COM12) COM12" becomes "X (VCOM) VCOM".
  for (size_t p = r.find(porta); p != std::string::npos; p = r.find(porta, p + 4))
    r.replace(p, porta.size(), "VCOM");
  return r;
}

TOrvUSBWinDevice::TOrvUSBWinDevice(TOrvUSBWinDeviceList* AOwner, const std::string& AVendorID,
                                   const std::string& AProductID)
    : FOwner(AOwner) {
  // The ids are checked before anything is stored, so a rejected id throws and no device is built.
  // The message carries the raw text, as in "VendorID inválido [04g8]".
  if (!TextoSoHexadecimal(AVendorID)) throw Exception("VendorID inválido [" + AVendorID + "]");
  if (!TextoSoHexadecimal(AProductID)) throw Exception("ProductID inválido [" + AProductID + "]");
  FVendorID = LowerCase(AVendorID);
  FProductID = LowerCase(AProductID);
}

// FConsultado is set before the lookup, so a lookup that throws is not retried by later getters.
// FOwner must be non-null here, because the table belongs to the owning list.
void TOrvUSBWinDevice::ConsultarTabela() {
  if (FConsultado) return;
  FConsultado = true;
  FOwner->USBIDDataBase().FindUSBPrinter(FVendorID, FProductID, FVendorName, FProductModel,
                                         FHardwareType, FProtocol);
}

std::string TOrvUSBWinDevice::GetVendorName() {
  ConsultarTabela();
  return FVendorName;
}
std::string TOrvUSBWinDevice::GetProductModel() {
  ConsultarTabela();
  return FProductModel;
}
uint8_t TOrvUSBWinDevice::HardwareType() {
  ConsultarTabela();
  return FHardwareType;
}
int32_t TOrvUSBWinDevice::Protocol() {
  ConsultarTabela();
  return FProtocol;
}

std::string TOrvUSBWinDevice::GetDeviceOrvName() {
  std::string nome;
  auto juntar = [&nome](const std::string& parte) {
    const std::string a = Trim(nome), b = Trim(parte);
    // The ", " goes in only when both trimmed parts are non-empty. Otherwise whichever part is
    // present is kept on its own.
    nome = !a.empty() && !b.empty() ? a + ", " + b : a + b;
  };
  const std::string modelo = GetProductModel();
  // A model that holds a comma, such as "Tanca, TS-1000", is used alone, without the vendor in
  // front.
  if (modelo.find(',') == std::string::npos) juntar(GetVendorName());
  juntar(modelo);
  // When the table knows neither vendor nor model, the name is the two ids, for example "1234,
  // abcd".
  if (nome.empty()) nome = FVendorID + ", " + FProductID;
  return nome;
}

std::string TOrvUSBWinDevice::GetDeviceName() {
  const std::string nome = GetDeviceOrvName();
  if (FriendlyName.empty()) return nome;
  // Without a comma the Orv name can't be split, so it is returned as it is.
  const size_t p = nome.find(',');
  if (p == std::string::npos) return nome;
  const std::string a = Trim(nome.substr(0, p)), b = Trim(nome.substr(p + 1));
  // Position 5 (1-based): the name was only "vvvv, pppp".
  const bool soIds = p == 4 && TextoSoHexadecimal(a) && TextoSoHexadecimal(b);
  // The prefix test is case-sensitive. For example, with Orv name "Epson, TM-T20", a friendly name
  // "EPSON TM-T20" does not start with "Epson", so the Orv name wins.
  if (soIds || FriendlyName.rfind(a, 0) == 0) return FriendlyName;
  return nome;
}

TOrvUSBWinDevice& TOrvUSBWinDeviceList::New(const std::string& AVendorID,
                                            const std::string& AProductID) {
  Add(std::make_unique<TOrvUSBWinDevice>(this, AVendorID, AProductID));
  // The list takes ownership through the unique_ptr. The reference returned points at the newly
  // added last item.
  return Items(Count() - 1);
}

int32_t TOrvUSBWinDeviceList::FindByClassGUID(const std::string& AClassGUID) const {
  // A blank text returns -1 at once, so devices whose ClassGUID is empty are never matched by it.
  if (Trim(AClassGUID).empty()) return -1;
  const std::string alvo = LowerCase(AClassGUID);
  for (int32_t i = 0; i < Count(); ++i)
    if (Items(i).ClassGUID == alvo) return i;
  return -1;
}

int32_t TOrvUSBWinDeviceList::FindDeviceByName(const std::string& AName) {
  if (Count() == 0) return -1;
  // An empty name selects the first device.
  if (AName.empty()) return 0;
  const std::string alvo = UpperCase(DeviceNameWithoutCOMPort(AName));
  for (int32_t i = 0; i < Count(); ++i) {
    const std::string nome = UpperCase(DeviceNameWithoutCOMPort(Items(i).GetDeviceName()));
    // substr clamps to the name's length, so a target longer than the device name never matches.
    if (nome.substr(0, alvo.size()) == alvo) return i;
  }
  return -1;
}

}  // namespace orv
