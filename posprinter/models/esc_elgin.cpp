/*
 * Reuses the Bematech command set for Elgin printers and replaces only the QR code, drawer and
 * status commands. Everything else, logos and identification included, comes from TOrvEscBematech.
 */
#include "posprinter/models/esc_elgin.h"

#include <algorithm>

#include "foundation/util/binary_hex.h"
#include "posprinter/models/model_helpers.h"
#include "posprinter/printer/pos_printer.h"

namespace orv {

using modelos::Byte;
using namespace std::string_literals;

TOrvEscElgin::TOrvEscElgin(TOrvPosPrinter* APosPrinter) : TOrvEscBematech(APosPrinter) {
  Name = "EscElgin";
}

std::string TOrvEscElgin::ComandoQrCode(const std::string& ACodigo) {
  const TOrvConfigQRCode& c = PosPrinter->ConfigQRCode;
  char nivel;
  switch (c.ErrorLevel()) {
    case 1: nivel = 'M'; break;
    case 2: nivel = 'Q'; break;
    case 3: nivel = 'H'; break;
    // Levels 1..3 map to M, Q and H. Every other level falls to L.
    default: nivel = 'L'; break;
  }
  // The code ends with a NUL byte. The module width and the QR type each go as a single byte.
  return "\x1D\x6F\x00"s + Byte(c.LarguraModulo()) + "\x00"s + Byte(c.Tipo()) + "\x1D\x6B\x0B" +
         nivel + "\x41\x2C" + ACodigo + "\x00"s;
}

std::string TOrvEscElgin::ComandoGaveta(int32_t) {
  const TOrvConfigGaveta& g = PosPrinter->ConfigGaveta;
  // The drawer number is ignored. The longer of the two pulse times is sent after the fixed bytes.
  return "\x1B\x76\x6E" + Byte(std::max(g.TempoOFF, g.TempoON));
}

void TOrvEscElgin::ConsultarStatus(TOrvPosPrinterStatus& AStatus) {
  try {
    const std::string r = PosPrinter->TxRx("\x05", 1);
    // An empty reply leaves the status unchanged and does not add stErroLeitura.
    if (r.empty()) return;
    const uint8_t b = static_cast<uint8_t>(r[0]);
    // Bits 0 and 3 are read in the opposite sense: a clear bit 0 means offline, and a clear bit 3
    // means the cover is open.
    if (!BitLigado(b, 0)) AStatus.set(stOffLine);
    if (BitLigado(b, 1)) AStatus.set(stSemPapel);
    if (BitLigado(b, 2)) AStatus.set(stGavetaAberta);
    if (!BitLigado(b, 3)) AStatus.set(stTampaAberta);
    if (BitLigado(b, 4)) AStatus.set(stPoucoPapel);
  } catch (const std::exception&) {
    AStatus.set(stErroLeitura);
  }
}

}  // namespace orv
