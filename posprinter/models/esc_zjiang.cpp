/*
 * The ZJiang model: Epson ESC/POS with its own full cut and beep. Page mode is turned off by
 * emptying its commands and marking its tags unsupported. QR codes go through ESC Z, and logos are
 * accepted only with key codes 1 and 0.
 */
#include "posprinter/models/esc_zjiang.h"

#include <algorithm>

#include "foundation/util/binary_hex.h"
#include "posprinter/models/model_helpers.h"
#include "posprinter/printer/pos_printer.h"

namespace orv {

using modelos::Byte;
using namespace std::string_literals;

TOrvEscZJiang::TOrvEscZJiang(TOrvPosPrinter* APosPrinter) : TOrvEscPosEpson(APosPrinter) {
  Name = "EscZJiang";
  Cmd.CorteTotal = "\x1D\x56\x01";
  Cmd.Beep = "\x1B\x42\x01\x03";
  Cmd.LigaModoPagina.clear();
  Cmd.DesligaModoPagina.clear();
  Cmd.ImprimePagina.clear();
  for (const char* tag : modelos::kTagsModoPagina) TagsNaoSuportadas.Add(tag);
}

std::string TOrvEscZJiang::ComandoQrCode(const std::string& ACodigo) {
  const TOrvConfigQRCode& c = PosPrinter->ConfigQRCode;
  static const char kNiveis[] = "LMQH";
  const int32_t e = c.ErrorLevel();
  // ErrorLevel 0 to 3 picks L, M, Q or H, and any other value falls back to L; for example, 2
  // gives 'Q'.
  const char nivel = e >= 0 && e <= 3 ? kNiveis[e] : 'L';
  // The module width is capped at 8, and the data length follows in little-endian form.
  return "\x1B\x5A\x00"s + nivel + Byte(std::min(c.LarguraModulo(), 8)) +
         IntToLEStr(static_cast<int32_t>(ACodigo.size())) + ACodigo;
}

void TOrvEscZJiang::VerificarKeyCodes() {
  modelos::ExigirKeyCodes1e0(PosPrinter->ConfigLogo, Name + " apenas aceitas KeyCode1=1, KeyCode2=0");
}

}  // namespace orv
