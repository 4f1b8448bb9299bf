#include "posprinter/models/esc_custom_pos.h"

#include <algorithm>

#include "foundation/util/binary_hex.h"
#include "foundation/util/files.h"
#include "posprinter/escpos/escpos_commands.h"
#include "posprinter/models/model_helpers.h"
#include "posprinter/printer/pos_printer.h"

namespace orv {

using modelos::Byte;
using namespace std::string_literals;

TOrvEscCustomPos::TOrvEscCustomPos(TOrvPosPrinter* APosPrinter) : TOrvEscPosEpson(APosPrinter) {
  Name = "EscCustomPos";
  Cmd.CorteTotal = "\x1B\x69";
  Cmd.CorteParcial = "\x1B\x6D";
  Cmd.Beep.clear();
  Cmd.ImprimePagina.clear();
  Cmd.LigaModoPagina.clear();
  Cmd.DesligaModoPagina.clear();
  Cmd.LigaItalico.clear();
  Cmd.DesligaItalico.clear();
  Cmd.LigaCondensado.clear();
  Cmd.DesligaCondensado.clear();
  // The italic tags are accepted again because ComandoFonte now carries italic inside ESC !.
  // </beep> is refused because Beep is empty.
  modelos::RemoverTag(TagsNaoSuportadas, "<i>");
  modelos::RemoverTag(TagsNaoSuportadas, "</i>");
  TagsNaoSuportadas.Add("</beep>");
  for (const char* tag : modelos::kTagsModoPagina) TagsNaoSuportadas.Add(tag);
}

// Only these six styles go through the combined ESC ! path. Every other font type is left to the
// Epson implementation.
std::string TOrvEscCustomPos::ComandoFonte(TOrvPosTipoFonte TipoFonte, bool Ligar) {
  switch (TipoFonte) {
    case ftCondensado: case ftExpandido: case ftNegrito: case ftSublinhado: case ftItalico:
    case ftAlturaDupla:
      break;
    default:
      return TOrvEscPosEpson::ComandoFonte(TipoFonte, Ligar);
  }
  // The printer's current font state is copied and the requested change applied to the copy. For
  // example, turning bold on while underline is already on gives one ESC ! with both bits set.
  TOrvPosFonte f = PosPrinter->FonteStatus();
  f.set(TipoFonte, Ligar);
  std::string cmd = modelos::ModoImpressaoComItalico(f, false);
  // Inverted text is not part of the ESC ! byte, so its command is added whenever the resulting
  // state has it.
  if (f.test(ftInvertido)) cmd += Cmd.LigaInvertido;
  return cmd;
}

std::string TOrvEscCustomPos::ComandoQrCode(const std::string& ACodigo) {
  const TOrvConfigQRCode& c = PosPrinter->ConfigQRCode;
  const std::string k = "\x1D\x28\x6B";  // GS ( k
  // QR type 2 sends 0 and every other type sends 1. The module width is at least 2. The length
  // counts the three bytes 31 50 31 before the code, so a 10-byte code sends 13.
  return k + "\x03\x00\x31\x41"s + Byte(c.Tipo() == 2 ? 0 : 1) +
         k + "\x03\x00\x31\x42"s + Byte(std::max(c.LarguraModulo(), 2)) +
         k + "\x03\x00\x31\x45"s + Byte(c.ErrorLevel()) +
         k + IntToLEStr(static_cast<int32_t>(ACodigo.size()) + 3) + "\x31\x50\x31" + ACodigo +
         k + "\x03\x00\x31\x51\x31"s;
}

std::string TOrvEscCustomPos::ComandoConfiguraModoPagina() { return ""; }

void TOrvEscCustomPos::VerificarKeyCodes() {
  // The message is raised by ExigirKeyCodes1e0 for any other pair of key codes.
  modelos::ExigirKeyCodes1e0(PosPrinter->ConfigLogo, "Custom apenas aceitas KeyCode1=1, KeyCode2=0");
}

std::string TOrvEscCustomPos::ComandoImprimirImagemRasterStr(const std::string& RasterStr,
                                                             int32_t AWidth, int32_t AHeight) {
  return ComandoImprimirImagemColumnStr(*PosPrinter, RasterStr, AWidth, AHeight, true);
}

// Always raises, whatever image it is given.
std::string TOrvEscCustomPos::ComandoGravarLogoRasterStr(const std::string&, int32_t, int32_t) {
  throw EPosPrinterException("Comando GravarLogoRasterStr ainda não suportado na CustomPos");
}

std::string TOrvEscCustomPos::ComandoApagarLogo() {
  throw EPosPrinterException("Comando ApagarLogo ainda não suportado na CustomPos");
}

std::string TOrvEscCustomPos::LerInfo() {
  Info.Clear();
  AdicionarInfo("Fabricante", "CUSTOM");
  AdicionarInfo("Firmware", PosPrinter->TxRx("\x1D\x49\x03", 4));
  std::string resposta = PosPrinter->TxRx("\x1D\x49\x01", 1);
  std::string modelo;
  // Two groups of replies to the first query each lead to a second query. Only the listed second
  // replies name a model.
  if (resposta == "\x8E" || resposta == "\xFF") {
    resposta = PosPrinter->TxRx("\x1D\x49\xFF", 2);
    if (resposta == "\x02\x0A") modelo = "K3";
    else if (resposta == "\x02\x29") modelo = "Q3X";
    else if (resposta == "\x02\x4F") modelo = "Q3X ETH";
  } else if (resposta == "_" || resposta == "e") {
    resposta = PosPrinter->TxRx("\x1D\x49\x05", 1);
    if (resposta == "\xBC") modelo = "KUBE II";
    else if (resposta == "\xA6") modelo = "KUBE II ETH";
  }
  // With no model named, the entry holds the printable form of the last reply, which is the second
  // query's reply whenever one was made.
  AdicionarInfo("Modelo", modelo.empty() ? TranslateUnprintable(resposta) : modelo);
  const std::string funcoes = PosPrinter->TxRx("\x1D\x49\x02", 1);
  // The guillotine entry is added only when the function reply is not empty, and it reads bit 1 of
  // that reply.
  if (!funcoes.empty()) AdicionarInfo("Guilhotina", modelos::BitDaResposta(funcoes, 1));
  return Info.Text();
}

}  // namespace orv
