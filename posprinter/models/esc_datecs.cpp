/*
 * Adapts the Epson ESC/POS set to Datecs printers: a single-byte beep, a GS Q QR code command, a
 * key-code check that allows only the legacy logo, and identification from the ESC Z and ESC N
 * replies.
 */
#include "posprinter/models/esc_datecs.h"

#include <algorithm>

#include "foundation/util/binary_hex.h"
#include "foundation/util/text_utils.h"
#include "posprinter/models/model_helpers.h"
#include "posprinter/printer/pos_printer.h"

namespace orv {

using modelos::Byte;
using namespace std::string_literals;

TOrvEscDatecs::TOrvEscDatecs(TOrvPosPrinter* APosPrinter) : TOrvEscPosEpson(APosPrinter) {
  Name = "EscDatecs";
  Cmd.Beep = "\x07";
}

std::string TOrvEscDatecs::ComandoQrCode(const std::string& ACodigo) {
  const TOrvConfigQRCode& c = PosPrinter->ConfigQRCode;
  // The module width is capped at 14, and the error level is sent one higher, so level 0 goes out
  // as 1.
  return "\x1D\x53\x00\x1D\x51\x06"s + Byte(std::min(c.LarguraModulo(), 14)) +
         Byte(c.ErrorLevel() + 1) + IntToLEStr(static_cast<int32_t>(ACodigo.size())) + ACodigo;
}

void TOrvEscDatecs::VerificarKeyCodes() {
  // The message starts with Name, so it reads "EscDatecs apenas aceitas ...".
  modelos::ExigirKeyCodes1e0(PosPrinter->ConfigLogo, Name + " apenas aceitas KeyCode1=1, KeyCode2=0");
}

std::string TOrvEscDatecs::LerInfo() {
  Info.Clear();
  AdicionarInfo("Fabricante", "Datecs");
  // Characters 1-22 name the model, 23-25 the firmware.
  const std::string r = PosPrinter->TxRx("\x1B\x5A", 0);
  AdicionarInfo("Firmware", Trim(r.size() > 22 ? r.substr(22, 3) : std::string()));
  // substr(0, 22) also accepts a shorter reply and takes all of it. A failure of the ESC Z
  // exchange itself is not caught.
  AdicionarInfo("Modelo", Trim(r.substr(0, 22)));
  std::string serial;
  // Only the serial query is allowed to fail. It leaves an empty Serial entry.
  try {
    serial = Trim(PosPrinter->TxRx("\x1B\x4E", 0));
  } catch (const std::exception&) {
  }
  AdicionarInfo("Serial", serial);
  // The guillotine is always reported as "0", without asking the printer.
  AdicionarInfo("Guilhotina", "0");
  return Info.Text();
}

}  // namespace orv
