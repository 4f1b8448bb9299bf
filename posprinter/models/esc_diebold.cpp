/*
 * Adapts the Epson ESC/POS set to Diebold printers. Italic has its own command pair, so the italic
 * tags are accepted again. QR codes are sent with ESC ( k, and their alignment byte follows the
 * printer's text alignment. Logos are chosen by number through GS 0 9, and identification holds
 * only the manufacturer.
 */
#include "posprinter/models/esc_diebold.h"

#include <algorithm>

#include "foundation/util/binary_hex.h"
#include "posprinter/escpos/escpos_commands.h"
#include "posprinter/models/model_helpers.h"
#include "posprinter/printer/pos_printer.h"

namespace orv {

using modelos::Byte;
using namespace std::string_literals;

TOrvEscDiebold::TOrvEscDiebold(TOrvPosPrinter* APosPrinter) : TOrvEscPosEpson(APosPrinter) {
  Name = "EscDiebold";
  // Expanded off is an ESC ! with value 0, which rewrites the whole ESC ! byte rather than one
  // style.
  Cmd.DesligaExpandido = "\x1B\x21\x00"s;
  Cmd.LigaItalico = "\x1B\x34";
  Cmd.DesligaItalico = "\x1B\x35";
  modelos::RemoverTag(TagsNaoSuportadas, "<i>");
  modelos::RemoverTag(TagsNaoSuportadas, "</i>");
  TagsNaoSuportadas.Add("<code128c>");
}

std::string TOrvEscDiebold::ComandoCodBarras(const std::string& ATag, const std::string& ACodigo) {
  const TOrvECFConfigBarras& c = PosPrinter->ConfigBarras;
  return ComandoCodBarrasEscPosNo128ABC(ATag, ACodigo, c.MostrarCodigo, c.Altura, c.LarguraLinha);
}

std::string TOrvEscDiebold::ComandoQrCode(const std::string& ACodigo) {
  const TOrvConfigQRCode& c = PosPrinter->ConfigQRCode;
  const std::string k = "\x1B\x28\x6B";  // ESC ( k
  // Alignment 0 sends '0' and any other sends '1'. The error level goes as an ASCII digit, so
  // level 2 sends '2'. The length adds 3 for the bytes 31 50 30.
  return k + "\x03\x00\x31\x42"s + (PosPrinter->Alinhamento() == 0 ? '0' : '1') +
         k + "\x03\x00\x31\x43"s + Byte(c.LarguraModulo()) +
         k + "\x03\x00\x31\x45"s + std::to_string(c.ErrorLevel()) +
         k + IntToLEStr(static_cast<int32_t>(ACodigo.size()) + 3) + "\x31\x50\x30" + ACodigo +
         k + "\x03\x00\x31\x51\x30"s;
}

std::string TOrvEscDiebold::ComandoLogo() {
  // The number is capped at 9, so key codes that read as 12 print logo 9.
  const int32_t n = std::min(modelos::NumeroDosKeyCodes(PosPrinter->ConfigLogo, 0), 9);
  return "\x1D\x30\x39" + Byte(n);
}

std::string TOrvEscDiebold::LerInfo() {
  Info.Clear();
  AdicionarInfo("Fabricante", "Diebold");
  return Info.Text();
}

}  // namespace orv
