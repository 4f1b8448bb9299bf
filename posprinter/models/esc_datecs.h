// posprinter/models/esc_datecs.h - TOrvEscDatecs (ppEscDatecs): ESC/POS
// with GS Q QR codes and its own identification; logos are the legacy
// image 1 only.
#pragma once
#include <string>

#include "posprinter/escpos/escpos_epson.h"

namespace orv {

class TOrvEscDatecs : public TOrvEscPosEpson {
 public:
  explicit TOrvEscDatecs(TOrvPosPrinter* APosPrinter);

  std::string ComandoQrCode(const std::string& ACodigo) override;
  // Model and firmware from ESC Z, serial from ESC N (empty when that fails).
  std::string LerInfo() override;
  // Only KeyCode1 1 with KeyCode2 0.
  void VerificarKeyCodes() override;
};

}  // namespace orv
