// posprinter/models/esc_diebold.h - TOrvEscDiebold (ppEscDiebold): ESC/POS
// with italic, ESC ( k QR codes aligned by the printer, and logos by number.
#pragma once
#include <string>

#include "posprinter/escpos/escpos_epson.h"

namespace orv {

class TOrvEscDiebold : public TOrvEscPosEpson {
 public:
  explicit TOrvEscDiebold(TOrvPosPrinter* APosPrinter);

  // The printer picks the Code 128 subset itself.
  std::string ComandoCodBarras(const std::string& ATag, const std::string& ACodigo) override;
  // Centred by the printer unless the text is aligned left.
  std::string ComandoQrCode(const std::string& ACodigo) override;
  // Only the manufacturer; nothing is asked of the printer.
  std::string LerInfo() override;
  // Logo 0..9: the two key codes read as a number (0 when not one).
  std::string ComandoLogo() override;
};

}  // namespace orv
