// posprinter/models/esc_epson_p2.h - TOrvEscEpsonP2, the Epson ESC/P2
// dot-matrix language (ppEscEpsonP2): fonts and spacing only, no bar codes,
// alignment, cuts, drawer, logo or page mode.
#pragma once
#include "posprinter/printer/printer_model.h"

namespace orv {

class TOrvEscEpsonP2 : public TOrvPosPrinterClass {
 public:
  explicit TOrvEscEpsonP2(TOrvPosPrinter* APosPrinter);
};

}  // namespace orv
