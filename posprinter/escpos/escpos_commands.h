// posprinter/escpos/escpos_commands.h - ESC/POS command builders shared by
// the ESC/POS model and the models that reuse parts of it.
//
// Every routine returns the 8-bit bytes to send as they stand; no text
// conversion is ever applied to them. A raster is the image row by row from
// the top, Ceil(width / 8) bytes a row, the most significant bit the leftmost
// dot (images.h).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "posprinter/printer/printer_types.h"

namespace orv {

class TOrvPosPrinter;

// GS k function B for the bar-code tag ATag ("<ean13>", "<code128c>", ...),
// after GS w (module width: ALarguraLinha kept to 1..4, 0 = 2), GS h (height:
// AAltura kept to 1..255, 0 = 50) and GS H (text below when AMostrarCodigo).
// Code 128 data gets the subset selector "{B" ("{A", "{C") in front unless it
// already begins with "{"; "<code128c>" data is packed two digits a byte.
// A tag without an ESC/POS symbology ("<std>", "<code11>", "<msi>") gives
// ACodigo itself, to print as text. Data past 255 bytes is cut off, since the
// length travels in one byte.
std::string ComandoCodBarrasEscPosEpson(const std::string& ATag, const std::string& ACodigo, bool AMostrarCodigo,
                                        int32_t AAltura, int32_t ALarguraLinha);

// As ComandoCodBarrasEscPosEpson for printers that choose the Code 128 subset
// themselves: "<code128a>" and "<code128b>" act as "<code128>", whose data is
// exactly ACodigo (no selector added). "<code128c>" keeps its packing.
std::string ComandoCodBarrasEscPosNo128ABC(const std::string& ATag, const std::string& ACodigo, bool AMostrarCodigo,
                                           int32_t AAltura, int32_t ALarguraLinha);

// The raster as ESC * bands (escpos::BandasImagemBits) with the line spacing
// of the printer's model set to 16 dots before them and put back to the
// printer's EspacoEntreLinhas after.
std::string ComandoImprimirImagemColumnStr(TOrvPosPrinter& APosPrinter, const std::string& RasterStr,
                                           int32_t AWidth, int32_t AHeight, bool AddLF = true);

// Stores the raster as the printer's legacy NV bit image number 1 (FS q), as
// column data padded with 00 up to AWidth x Ceil(AHeight / 8) x 8 bytes.
// Raises EPosPrinterException for any KeyCode but 1.
std::string ComandoGravarLogoColumnStr(const std::string& RasterStr, int32_t AWidth, int32_t AHeight,
                                       uint8_t KeyCode);

// The legacy NV image number of a key code: an ASCII digit gives its value
// ("7" -> 7), any other byte itself.
uint8_t KeyCodeLegado(uint8_t KeyCode);

// Raises EPosPrinterException Nome + " deve estar entre 32 a 126" when Valor
// is outside 32..126.
void ValidarKeyCode(uint8_t Valor, const std::string& Nome);

namespace escpos {

// ESC * 33 (24-dot double density) bands of the raster, one per 24 rows,
// each of AWidth columns of 3 bytes and followed by LF when AddLF. The
// spacing commands around them are the caller's. An image without width or
// height gives no band.
std::string BandasImagemBits(const std::string& RasterStr, int32_t AWidth, int32_t AHeight, bool AddLF);

// The five GS ( k commands that print Data as a QR code: model Tipo (1 or 2),
// module size LarguraModulo, error level ErrorLevel (0..3 = L, M, Q, H).
std::string QrCode(int32_t Tipo, int32_t LarguraModulo, int32_t ErrorLevel, const std::string& Data);

// ESC p: pulse on drawer pin 5 for NumGaveta above 1, else pin 2.
std::string Gaveta(int32_t NumGaveta, uint8_t TempoON, uint8_t TempoOFF);

// A GS ( L frame around Corpo, or GS 8 L when Corpo is longer than 65535
// bytes.
std::string GraficoNV(const std::string& Corpo);

// FS p: prints legacy NV bit image n, doubled in width and/or height when the
// factor is above 1.
std::string ImprimirLogoLegado(uint8_t n, uint8_t FatorX, uint8_t FatorY);

// NV graphics addressed by the key codes (GS ( L functions 69, 67 and 66);
// the caller checks the key codes.
std::string ImprimirLogoKeyCodes(uint8_t KeyCode1, uint8_t KeyCode2, uint8_t FatorX, uint8_t FatorY);
std::string GravarLogoKeyCodes(uint8_t KeyCode1, uint8_t KeyCode2, const std::string& RasterStr, int32_t AWidth,
                               int32_t AHeight);
std::string ApagarLogoKeyCodes(uint8_t KeyCode1, uint8_t KeyCode2);

// The raster stored in the print buffer as graphics (GS ( L function 112)
// and printed (function 50).
std::string ImprimirImagemRaster(const std::string& RasterStr, int32_t AWidth, int32_t AHeight);

// ESC ! with the bits of the given attributes set.
std::string ModoImpressao(bool Condensado, bool Negrito, bool AlturaDupla, bool Expandido, bool Sublinhado);

// The MICR (CMC-7) line in a reply to FS b: "_" and "7*" replies carry a
// status byte whose bit 5 set means failure, "=" replies are the line
// itself. Blanks are removed and the text starts at its first "=" when it
// has one. Unknown or failed replies give the empty text.
std::string CMC7DaResposta(const std::string& Resposta);

// The real-time status queries (DLE EOT) in the order they are sent, each
// with the flags its one reply byte gives. The last two only make sense on a
// printer with a cheque station.
struct TConsultaStatus {
  std::string Comando;
  bool SoComCheque;
  void (*Decodificar)(uint8_t ARetorno, TOrvPosPrinterStatus& AStatus);
};
const std::vector<TConsultaStatus>& ConsultasStatus();

}  // namespace escpos
}  // namespace orv
