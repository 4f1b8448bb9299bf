// posprinter/models/esc_zjiang.h - TOrvEscZJiang (ppEscZJiang): ESC/POS
// without page mode, with ESC Z QR codes; logos are the legacy image 1 only.
#pragma once
#include <string>

#include "posprinter/escpos/escpos_epson.h"

namespace orv {

class TOrvEscZJiang : public TOrvEscPosEpson {
 public:
  explicit TOrvEscZJiang(TOrvPosPrinter* APosPrinter);

  std::string ComandoQrCode(const std::string& ACodigo) override;
  // Only KeyCode1 1 with KeyCode2 0.
  void VerificarKeyCodes() override;
};

}  // namespace orv
