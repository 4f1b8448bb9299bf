/*
 * The GPrinter model is Epson ESC/POS with only the beep command replaced.
 */
#include "posprinter/models/esc_gprinter.h"

namespace orv {

TOrvEscGPrinter::TOrvEscGPrinter(TOrvPosPrinter* APosPrinter) : TOrvEscPosEpson(APosPrinter) {
  Name = "EscGPrinter";
  Cmd.Beep = "\x1B\x42\x01\x03";
}

}  // namespace orv
