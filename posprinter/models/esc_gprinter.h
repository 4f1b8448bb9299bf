// posprinter/models/esc_gprinter.h - TOrvEscGPrinter (ppEscGPrinter):
// ESC/POS with its own beep.
#pragma once
#include "posprinter/escpos/escpos_epson.h"

namespace orv {

class TOrvEscGPrinter : public TOrvEscPosEpson {
 public:
  explicit TOrvEscGPrinter(TOrvPosPrinter* APosPrinter);
};

}  // namespace orv
