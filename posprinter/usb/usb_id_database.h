// posprinter/usb/usb_id_database.h - the table of known USB vendor and
// product ids: "OrvUSBID.ini" in the program's folder when it exists,
// otherwise the table built into the program.
#pragma once
#include <cstdint>
#include <string>

#include "foundation/util/ini_file.h"

namespace orv {

// The built-in table, in "OrvUSBID.ini" form.
const std::string& TabelaUSBIDEmbutida();

class TOrvUSBIDDataBase {
 public:
  // Empty names become the program's folder + "OrvUSBID.ini", and "OrvUSBID".
  explicit TOrvUSBIDDataBase(const std::string& AFileName = "",
                             const std::string& AResourceName = "");

  const std::string& FileName() const { return FFileName; }
  const std::string& ResourceName() const { return FResourceName; }
  // The table is read again on the next look-up.
  void Clear();

  // Looks up a vendor and a product (hexadecimal ids, any case; raises
  // "VendorID inválido [x]" / "ProductID inválido [x]" otherwise). Type and
  // protocol are 0 when the table has none. True when the vendor or the
  // product is known.
  bool FindUSBPrinter(const std::string& VendorID, const std::string& ProductID,
                      std::string& VendorName, std::string& ProductModel, uint8_t& HardwareType,
                      int32_t& Protocol);

 private:
  void Carregar();
  std::string FFileName;
  std::string FResourceName;
  TMemIniFile FIni;
  bool FCarregado = false;
};

}  // namespace orv
