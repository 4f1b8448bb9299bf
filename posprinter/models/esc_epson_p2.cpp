/*
 * Sets up the Epson ESC/P2 dot-matrix model. The constructor fills the command table with ESC/P2
 * sequences and marks as unsupported every tag these printers have no command for. Nothing else is
 * overridden, so all other behaviour comes from the base model.
 */
#include "posprinter/models/esc_epson_p2.h"

namespace orv {

TOrvEscEpsonP2::TOrvEscEpsonP2(TOrvPosPrinter* APosPrinter) : TOrvPosPrinterClass(APosPrinter) {
  Name = "EscEpsonP2";
  Cmd.Zera = "\x1B\x40\x0F";
  Cmd.PuloDeLinha = "\x0A";
  Cmd.EspacoEntreLinhasPadrao = "\x1B\x32";
  Cmd.EspacoEntreLinhas = "\x1B\x30";
  Cmd.LigaNegrito = "\x1B\x47";
  Cmd.DesligaNegrito = "\x1B\x48";
  Cmd.LigaExpandido = "\x1B\x57\x31";
  Cmd.DesligaExpandido = "\x1B\x57\x30";
  Cmd.LigaSublinhado = "\x1B\x2D\x01";
  // Built with an explicit length of 3, because a plain literal would stop at the NUL and lose the
  // final byte.
  Cmd.DesligaSublinhado = std::string("\x1B\x2D\x00", 3);
  Cmd.LigaItalico = "\x1B\x34";
  Cmd.DesligaItalico = "\x1B\x35";
  Cmd.LigaCondensado = "\x0F";
  Cmd.DesligaCondensado = "\x12";
  // "Normal" text on these printers is condensed.
  Cmd.FonteNormal = Cmd.LigaCondensado;
  Cmd.FonteA = Cmd.DesligaCondensado;
  Cmd.FonteB = Cmd.LigaCondensado;

  for (const char* tag :
       {"<ean8>", "<ean13>", "<std>", "<inter>", "<code11>", "<code39>", "<code93>", "<code128>",
        "<upca>", "<upce>", "<codabar>", "<msi>", "<code128a>", "<code128b>", "<code128c>",
        "<qrcode>", "<ad>", "<ae>", "<ce>", "<in>", "</in>", "</corte_parcial>", "</corte_total>",
        "<logo_imprimir>", "</abre_gaveta>", "<abre_gaveta>", "</beep>", "<mp>"})
    TagsNaoSuportadas.Add(tag);
}

}  // namespace orv
