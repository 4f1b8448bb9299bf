/*
 * Builds the Bematech command strings. The constructor fills the inherited Cmd table and the
 * unsupported-tag list, and each override turns one of the printer's settings (ConfigBarras,
 * ConfigQRCode, ConfigGaveta, ConfigLogo) into bytes. Status and identification are exchanged
 * through the printer's TxRx with GS F8 and GS F9 requests. Images go out as column bands through
 * the shared helper. Logos are stored and erased only as the legacy image 1, and the key codes are
 * checked before any bytes are built.
 */
#include "posprinter/models/esc_bematech.h"

#include <algorithm>

#include "foundation/util/binary_hex.h"
#include "posprinter/escpos/escpos_commands.h"
#include "posprinter/models/model_helpers.h"
#include "posprinter/printer/pos_printer.h"

namespace orv {

using modelos::Byte;
using namespace std::string_literals;

TOrvEscBematech::TOrvEscBematech(TOrvPosPrinter* APosPrinter) : TOrvPosPrinterClass(APosPrinter) {
  Name = "EscBematech";
  Cmd.Zera = "\x1B\x40";
  Cmd.PuloDeLinha = "\x0A";
  Cmd.EspacoEntreLinhasPadrao = "\x1B\x32";
  Cmd.EspacoEntreLinhas = "\x1B\x33";
  Cmd.LigaNegrito = "\x1B\x45";
  Cmd.DesligaNegrito = "\x1B\x46";
  Cmd.LigaExpandido = "\x1B\x57\x01";
  // The s literal keeps the trailing NUL byte. A plain literal would stop at that NUL and leave
  // only ESC W, and the same holds for every other command here that ends in or holds a zero byte.
  Cmd.DesligaExpandido = "\x1B\x57\x00"s;
  Cmd.LigaAlturaDupla = "\x1B\x64\x01";
  Cmd.DesligaAlturaDupla = "\x1B\x64\x00"s;
  Cmd.LigaSublinhado = "\x1B\x2D\x01";
  Cmd.DesligaSublinhado = "\x1B\x2D\x00"s;
  // This model has no inverted-text command, so both strings are left empty.
  Cmd.LigaInvertido.clear();
  Cmd.DesligaInvertido.clear();
  Cmd.LigaItalico = "\x1B\x34";
  Cmd.DesligaItalico = "\x1B\x35";
  Cmd.LigaCondensado = "\x1B\x0F";
  Cmd.DesligaCondensado = "\x1B\x48";
  Cmd.AlinhadoEsquerda = "\x1B\x61\x00"s;
  Cmd.AlinhadoCentro = "\x1B\x61\x01";
  Cmd.AlinhadoDireita = "\x1B\x61\x02";
  Cmd.CorteTotal = "\x1B\x77";
  Cmd.CorteParcial = "\x1B\x6D";
  // Returning to the normal font also sends condensed off and italic off, so those states do not
  // outlive a font reset.
  Cmd.FonteNormal = "\x1B\x21\x00"s + Cmd.DesligaCondensado + Cmd.DesligaItalico;
  // Font A and font B are the condensed off and condensed on commands, not separate font
  // selections.
  Cmd.FonteA = Cmd.DesligaCondensado;
  Cmd.FonteB = Cmd.LigaCondensado;
  Cmd.Beep = "\x1B\x28\x41\x04\x00\x01\x02\x01\x00"s;

  for (const char* tag : {"<msi>", "<code128c>", "<mp>"}) TagsNaoSuportadas.Add(tag);
}

std::string TOrvEscBematech::ComandoCodBarras(const std::string& ATag, const std::string& ACodigo) {
  const TOrvECFConfigBarras& c = PosPrinter->ConfigBarras;
  // Display flag, height and line width go to the helper unchanged from ConfigBarras.
  return ComandoCodBarrasEscPosNo128ABC(ATag, ACodigo, c.MostrarCodigo, c.Altura, c.LarguraLinha);
}

std::string TOrvEscBematech::ComandoQrCode(const std::string& ACodigo) {
  const TOrvConfigQRCode& c = PosPrinter->ConfigQRCode;
  // The module width is sent doubled: LarguraModulo 3 gives the byte 6. The code's length follows
  // in the little-endian form IntToLEStr gives, and then the code itself.
  return "\x1D\x6B\x51" + Byte(c.ErrorLevel()) + Byte(2 * c.LarguraModulo()) + "\x00\x01"s +
         IntToLEStr(static_cast<int32_t>(ACodigo.size())) + ACodigo;
}

std::string TOrvEscBematech::ComandoPaginaCodigo(TOrvPosPaginaCodigo APagCodigo) {
  int32_t n;
  switch (APagCodigo) {
    case pc437: n = 3; break;
    case pc850: n = 2; break;
    case pc860: n = 4; break;
    case pcUTF8: n = 8; break;
    // Code pages outside these four send nothing, so the printer keeps whatever page it has.
    default: return "";
  }
  return "\x1B\x74" + Byte(n);
}

std::string TOrvEscBematech::ComandoGaveta(int32_t NumGaveta) {
  const TOrvConfigGaveta& g = PosPrinter->ConfigGaveta;
  // Only one pulse time is sent. For example, TempoON 50 and TempoOFF 200 send 200.
  const std::string tempo = Byte(std::max(g.TempoOFF, g.TempoON));
  // Only drawer numbers above 1 take the second command. Drawer 1, and also 0 or a negative
  // number, take ESC v.
  return (NumGaveta > 1 ? "\x1B\x80" : "\x1B\x76") + tempo;
}

std::string TOrvEscBematech::ComandoInicializa() {
  // The GS F9 prefix comes before the base's initialisation, so it reaches the printer first.
  return "\x1D\xF9\x20\x00"s + TOrvPosPrinterClass::ComandoInicializa();
}

void TOrvEscBematech::ConsultarStatus(TOrvPosPrinterStatus& AStatus) {
  try {
    // Up to 5 bytes are asked for, but only the first two are read here. A shorter reply raises,
    // and the catch below turns that into stErroLeitura.
    const std::string r = PosPrinter->TxRx("\x1D\xF8\x31", 5);
    if (r.size() < 2) throw EPosPrinterException("Leitura Status, retorno inválido");
    const uint8_t b1 = static_cast<uint8_t>(r[0]);
    const uint8_t b2 = static_cast<uint8_t>(r[1]);
    // Bits 2 and 4 of the first byte both mean printing.
    if (BitLigado(b1, 2)) AStatus.set(stImprimindo);
    if (BitLigado(b1, 3)) AStatus.set(stOffLine);
    if (BitLigado(b1, 4)) AStatus.set(stImprimindo);
    if (BitLigado(b2, 1)) AStatus.set(stPoucoPapel);
    if (BitLigado(b2, 2)) AStatus.set(stSemPapel);
    // The drawer (bit 4) and the cover (bit 7, below) are reported in the opposite sense: a clear
    // bit sets the flag.
    if (!BitLigado(b2, 4)) AStatus.set(stGavetaAberta);
    if (BitLigado(b2, 5)) AStatus.set(stSemPapel);
    if (BitLigado(b2, 6)) AStatus.set(stErro);
    if (!BitLigado(b2, 7)) AStatus.set(stTampaAberta);
  } catch (const std::exception&) {
    AStatus.set(stErroLeitura);
  }
}

// Unlike ConsultarStatus, nothing here catches a failed TxRx, so an exchange error leaves LerInfo
// with the exception.
std::string TOrvEscBematech::LerInfo() {
  Info.Clear();
  AdicionarInfo("Modelo", PosPrinter->TxRx("\x1D\xF9\x27\x00"s, 10));
  AdicionarInfo("Serial", PosPrinter->TxRx("\x1D\xF9\x27\x01", 0));
  AdicionarInfo("Firmware", PosPrinter->TxRx("\x1D\xF9\x27\x03", 3));
  const std::string r = PosPrinter->TxRx("\x1D\xF8\x31", 5);
  // The guillotine entry is added only when the status reply has a third byte. A clear bit 2 there
  // gives true.
  if (r.size() >= 3) AdicionarInfo("Guilhotina", !BitLigado(static_cast<uint8_t>(r[2]), 2));
  return Info.Text();
}

std::string TOrvEscBematech::ComandoImprimirImagemRasterStr(const std::string& RasterStr,
                                                            int32_t AWidth, int32_t AHeight) {
  return ComandoImprimirImagemColumnStr(*PosPrinter, RasterStr, AWidth, AHeight, true);
}

std::string TOrvEscBematech::ComandoLogo() {
  const TOrvConfigLogo& l = PosPrinter->ConfigLogo;
  // KeyCode2 0 means the legacy numbering from KeyCode1. Any other KeyCode2 reads the two key
  // codes as one number, with 1 as the fallback.
  const int32_t n =
      l.KeyCode2 == 0 ? KeyCodeLegado(l.KeyCode1) : modelos::NumeroDosKeyCodes(l, 1);
  // Each scale factor above 1 doubles one axis. FatorX 2 with FatorY 1 gives m = 1, FatorY alone
  // gives 2, and both give 3.
  const int32_t m = (l.FatorX > 1 ? 1 : 0) + (l.FatorY > 1 ? 2 : 0);
  return "\x1C\x70" + Byte(n) + Byte(m);
}

std::string TOrvEscBematech::ComandoGravarLogoRasterStr(const std::string& RasterStr,
                                                        int32_t AWidth, int32_t AHeight) {
  const TOrvConfigLogo& l = PosPrinter->ConfigLogo;
  // The key-code check comes first, so a bad configuration raises before any image bytes are
  // built.
  modelos::ExigirKeyCodes1e0(l, "Bematech apenas aceitas KeyCode1=1, KeyCode2=0");
  return ComandoGravarLogoColumnStr(RasterStr, AWidth, AHeight, l.KeyCode1);
}

std::string TOrvEscBematech::ComandoApagarLogo() {
  const TOrvConfigLogo& l = PosPrinter->ConfigLogo;
  // Erasing applies the same key-code rule as storing and raises the same message.
  modelos::ExigirKeyCodes1e0(l, "Bematech apenas aceitas KeyCode1=1, KeyCode2=0");
  // A blank 1 x 1 image over number 1.
  return ComandoGravarLogoColumnStr(std::string(1, '\0'), 1, 1, l.KeyCode1);
}

}  // namespace orv
