/*
 * The Sunmi model, built on Epson ESC/POS. Font changes go out as a single ESC ! byte computed
 * from the printer's current font state, and QR codes use a sequence of GS ( k functions. Images
 * print as column bands, the logo commands return nothing, and printer info adds a cutter flag
 * derived from the maker and model replies.
 */
#include "posprinter/models/esc_sunmi.h"

#include "foundation/util/binary_hex.h"
#include "foundation/util/text_utils.h"
#include "posprinter/escpos/escpos_commands.h"
#include "posprinter/models/model_helpers.h"
#include "posprinter/printer/pos_printer.h"

namespace orv {

using modelos::Byte;
using namespace std::string_literals;

TOrvEscSunmi::TOrvEscSunmi(TOrvPosPrinter* APosPrinter) : TOrvEscPosEpson(APosPrinter) {
  Name = "EscSunmi";
  // The s suffix keeps the trailing NUL byte of the font-A selection; without it the literal would
  // end before that byte.
  Cmd.FonteA = "\x1B\x4D\x00"s;
  Cmd.Zera = "\x1B\x40\x1B\x4D\x00"s;
  Cmd.Beep = "\x1B\x1D\x07\x31\x02\x05";
  // Condensed has no command of its own here; ComandoFonte sets it as bit 0 of ESC !.
  Cmd.LigaCondensado.clear();
  Cmd.DesligaCondensado.clear();
  for (const char* tag : {"</logo>", "<logo_kc1>", "<logo_kc2>", "<logo_fatorx>", "<logo_fatory>"})
    TagsNaoSuportadas.Add(tag);
}

std::string TOrvEscSunmi::ComandoFonte(TOrvPosTipoFonte TipoFonte, bool Ligar) {
  // Normal and inverted are left to the Epson version, because ESC ! has no bit for either.
  if (TipoFonte == ftNormal || TipoFonte == ftInvertido)
    return TOrvEscPosEpson::ComandoFonte(TipoFonte, Ligar);
  // Copies the current font state and applies only this change, so the one ESC ! byte repeats
  // every other attribute. For example, with bold already on, turning italic on gives 0x08|0x40 =
  // 0x48.
  TOrvPosFonte f = PosPrinter->FonteStatus();
  f.set(TipoFonte, Ligar);
  std::string cmd = modelos::ModoImpressaoComItalico(f, true);
  // ESC ! cannot carry inverted, so when the resulting state has it, its command is appended.
  if (f.test(ftInvertido)) cmd += Cmd.LigaInvertido;
  return cmd;
}

std::string TOrvEscSunmi::ComandoPaginaCodigo(TOrvPosPaginaCodigo APagCodigo) {
  return "\x1C\x2E" + TOrvEscPosEpson::ComandoPaginaCodigo(APagCodigo);
}

std::string TOrvEscSunmi::ComandoQrCode(const std::string& ACodigo) {
  const TOrvConfigQRCode& c = PosPrinter->ConfigQRCode;
  const std::string k = "\x1D\x28\x6B";  // GS ( k
  // Sends, in order: select the model, the module size, the error level, store the data and print
  // it. The store length counts the data plus its three fixed bytes 0x31 0x50 0x30, so a 10-byte
  // code gives 13 in little-endian form. The error level is written as the decimal text of
  // ErrorLevel.
  return k + "\x04\x00\x31\x41\x00\x00"s +
         k + "\x03\x00\x31\x43"s + Byte(c.LarguraModulo()) +
         k + "\x03\x00\x31\x45"s + std::to_string(c.ErrorLevel()) +
         k + IntToLEStr(static_cast<int32_t>(ACodigo.size()) + 3) + "\x31\x50\x30" + ACodigo +
         k + "\x03\x00\x31\x51\x30"s;
}

std::string TOrvEscSunmi::ComandoImprimirImagemRasterStr(const std::string& RasterStr,
                                                         int32_t AWidth, int32_t AHeight) {
  return ComandoImprimirImagemColumnStr(*PosPrinter, RasterStr, AWidth, AHeight, false);
}

std::string TOrvEscSunmi::ComandoLogo() { return ""; }
std::string TOrvEscSunmi::ComandoGravarLogoRasterStr(const std::string&, int32_t, int32_t) {
  return "";
}
std::string TOrvEscSunmi::ComandoApagarLogo() { return ""; }

std::string TOrvEscSunmi::LerInfo() {
  Info.Clear();
  // GS I answers up to a NUL (BytesToRead is the terminator's value).
  const std::string firmware = PosPrinter->TxRx("\x1D\x49\x41", 0, 0, true);
  if (firmware.empty()) return "";
  AdicionarInfo("Firmware", firmware);
  const std::string fabricante = PosPrinter->TxRx("\x1D\x49\x42", 0, 0, true);
  AdicionarInfo("Fabricante", fabricante);
  const std::string modelo = PosPrinter->TxRx("\x1D\x49\x43", 0, 0, true);
  AdicionarInfo("Modelo", modelo);
  AdicionarInfo("Serial", PosPrinter->TxRx("\x1D\x49\x44", 0, 0, true));
  // The cutter is reported only when the maker reply contains "sunmi" and the model reply contains
  // "nt", both compared in lower case.
  const bool guilhotina = LowerCase(fabricante).find("sunmi") != std::string::npos &&
                          LowerCase(modelo).find("nt") != std::string::npos;
  AdicionarInfo("Guilhotina", guilhotina);
  return Info.Text();
}

}  // namespace orv
