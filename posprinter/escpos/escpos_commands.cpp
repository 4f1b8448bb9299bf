// posprinter/escpos/escpos_commands.cpp
#include "posprinter/escpos/escpos_commands.h"

#include <algorithm>

#include "foundation/base/string_list.h"
#include "foundation/util/binary_hex.h"
#include "foundation/util/text_utils.h"
#include "posprinter/images.h"
#include "posprinter/printer/pos_printer.h"
#include "posprinter/printer/printer_model.h"
#include "posprinter/printer/printer_types.h"

namespace orv {
namespace {

// These are the lead bytes of the escape, group and file-separator command families used below.
const std::string ESC = "\x1B";
const std::string GS = "\x1D";
const std::string FS = "\x1C";

// Only the low 8 bits are kept: Byte(300) gives 300 & 0xFF = 44.
std::string Byte(int32_t n) { return std::string(1, static_cast<char>(n & 0xFF)); }

// GS k function B symbology of a tag, 0 when ESC/POS has none; `subconjunto`
// gets the Code 128 selector.
uint8_t Simbologia(const std::string& tag, std::string& subconjunto) {
  struct Par { const char* tag; uint8_t m; const char* subconjunto; };
  static const Par kPares[] = {
      {"<upca>", 'A', ""},     {"<upce>", 'B', ""},      {"<ean13>", 'C', ""},    {"<ean8>", 'D', ""},
      {"<code39>", 'E', ""},   {"<inter>", 'F', ""},     {"<codabar>", 'G', ""},  {"<code93>", 'H', ""},
      {"<code128>", 'I', "{B"}, {"<code128b>", 'I', "{B"}, {"<code128a>", 'I', "{A"}, {"<code128c>", 'I', "{C"},
  };
  // The tag is lower-cased, so "<EAN13>" matches. All four Code 128 tags share m 'I' and differ
  // only in the selector. An unknown tag returns 0 and leaves subconjunto untouched.
  const std::string t = LowerCase(tag);
  for (const Par& p : kPares) {
    if (t == p.tag) {
      subconjunto = p.subconjunto;
      return p.m;
    }
  }
  return 0;
}

// Code 128 subset C: the digits two at a time, a "0" in front of an odd count.
std::string EmParesDeDigitos(const std::string& codigo) {
  std::string digitos = OnlyNumber(codigo);
  // For example, "12345" becomes "012345" and then the bytes 1, 23 and 45.
  if (digitos.size() % 2 != 0) digitos.insert(0, "0");
  std::string bytes;
  // Each pair becomes a single byte with a value from 0 to 99.
  for (size_t i = 0; i < digitos.size(); i += 2) bytes += Byte((digitos[i] - '0') * 10 + (digitos[i + 1] - '0'));
  return bytes;
}

std::string MontarCodBarras(uint8_t m, std::string dados, bool mostrarCodigo, int32_t altura, int32_t largura) {
  // A width of 0 means 2, and other widths are clamped (7 becomes 4, -3 becomes 1). A height of 0
  // means 50, and 300 becomes 255.
  const int32_t l = largura == 0 ? 2 : std::clamp(largura, 1, 4);
  const int32_t a = altura == 0 ? 50 : std::clamp(altura, 1, 255);
  // GS k carries the data length in one byte, so anything past 255 bytes is dropped.
  if (dados.size() > 255) dados.resize(255);
  // The order is GS w, GS h, GS H (2 puts text below, 0 prints none), then GS k m n and the data.
  return GS + "w" + Byte(l) + GS + "h" + Byte(a) + GS + "H" + Byte(mostrarCodigo ? 2 : 0) + GS + "k" +
         static_cast<char>(m) + Byte(static_cast<int32_t>(dados.size())) + dados;
}

std::string DadosCode128(const std::string& tag, const std::string& codigo, const std::string& subconjunto) {
  // Packed subset C bytes range from 0 to 99 and can never start with '{' (123), so "<code128c>"
  // always gets its "{C" selector.
  const std::string dados = LowerCase(tag) == "<code128c>" ? EmParesDeDigitos(codigo) : codigo;
  // Data that already opens with a selector is kept as it stands; for example, "{A123" is sent
  // unchanged.
  if (!dados.empty() && dados[0] == '{') return dados;
  return subconjunto + dados;
}

}  // namespace

std::string ComandoCodBarrasEscPosEpson(const std::string& ATag, const std::string& ACodigo, bool AMostrarCodigo,
                                        int32_t AAltura, int32_t ALarguraLinha) {
  std::string subconjunto;
  const uint8_t m = Simbologia(ATag, subconjunto);
  if (m == 0) return ACodigo;
  // Only Code 128 gets selector handling; every other symbology sends ACodigo unchanged.
  const std::string dados = m == 'I' ? DadosCode128(ATag, ACodigo, subconjunto) : ACodigo;
  return MontarCodBarras(m, dados, AMostrarCodigo, AAltura, ALarguraLinha);
}

std::string ComandoCodBarrasEscPosNo128ABC(const std::string& ATag, const std::string& ACodigo, bool AMostrarCodigo,
                                           int32_t AAltura, int32_t ALarguraLinha) {
  const std::string tag = LowerCase(ATag);
  // These three tags skip DadosCode128 entirely. "<code128c>" and all other tags go through the
  // Epson builder.
  if (tag == "<code128>" || tag == "<code128a>" || tag == "<code128b>")
    return MontarCodBarras('I', ACodigo, AMostrarCodigo, AAltura, ALarguraLinha);
  return ComandoCodBarrasEscPosEpson(ATag, ACodigo, AMostrarCodigo, AAltura, ALarguraLinha);
}

std::string ComandoImprimirImagemColumnStr(TOrvPosPrinter& APosPrinter, const std::string& RasterStr,
                                           int32_t AWidth, int32_t AHeight, bool AddLF) {
  TOrvPosPrinterClass& modelo = APosPrinter.ModeloClasse();
  return modelo.ComandoEspacoEntreLinhas(16) + escpos::BandasImagemBits(RasterStr, AWidth, AHeight, AddLF) +
         modelo.ComandoEspacoEntreLinhas(APosPrinter.EspacoEntreLinhas);
}

std::string ComandoGravarLogoColumnStr(const std::string& RasterStr, int32_t AWidth, int32_t AHeight,
                                       uint8_t KeyCode) {
  if (KeyCode != 1)
    throw EPosPrinterException(
        "OrvPosPrinter gravando Logo em modo Legado (FS q), somente aceita a posição \"1\"");
  TAnsiStringList colunas;
  RasterStrParaColunas(RasterStr, AWidth, colunas, 0);
  // This is the height in 8-dot bytes, rounded up: 20 rows give 3.
  const int32_t y = (AHeight + 7) / 8;
  std::string dados = colunas.GetText();
  // For example, width 10 and height 20 need 10 × 3 × 8 = 240 bytes. The product is taken in
  // size_t, and shorter column text is padded with NUL bytes.
  const size_t tamanho = static_cast<size_t>(AWidth) * static_cast<size_t>(y) * 8;
  if (dados.size() < tamanho) dados.append(tamanho - dados.size(), '\0');
  // FS q 1 stores one image, followed by the width and the byte height y, each in IntToLEStr's
  // little-endian form.
  return FS + "q" + Byte(1) + IntToLEStr(AWidth) + IntToLEStr(y) + dados;
}

uint8_t KeyCodeLegado(uint8_t KeyCode) {
  // '7' gives 7, a raw 7 stays 7, and 'A' stays 'A'.
  return KeyCode >= '0' && KeyCode <= '9' ? static_cast<uint8_t>(KeyCode - '0') : KeyCode;
}

void ValidarKeyCode(uint8_t Valor, const std::string& Nome) {
  if (Valor < 32 || Valor > 126) throw EPosPrinterException(Nome + " deve estar entre 32 a 126");
}

namespace escpos {

std::string BandasImagemBits(const std::string& RasterStr, int32_t AWidth, int32_t AHeight, bool AddLF) {
  // A width or height below 1 gives no bytes at all.
  if (AWidth < 1 || AHeight < 1) return "";
  TAnsiStringList fatias;
  RasterStrParaColunas(RasterStr, AWidth, fatias, 3);
  std::string bandas;
  for (int32_t i = 0; i < fatias.ItemCount(); ++i) {
    // A slice holds whole bytes of columns; only the AWidth announced are sent.
    const std::string fatia = fatias.GetItem(i).substr(0, static_cast<size_t>(AWidth) * 3);
    // Each slice becomes one band: ESC * with mode 33, the column count in little-endian form,
    // then the column bytes.
    bandas += ESC + "*" + Byte(33) + IntToLEStr(AWidth) + fatia;
    if (AddLF) bandas += "\x0A";
  }
  return bandas;
}

std::string QrCode(int32_t Tipo, int32_t LarguraModulo, int32_t ErrorLevel, const std::string& Data) {
  // Every GS ( k is followed by its parameter length, then '1' and the function letter. The counts
  // cover those bytes: "1A" plus the model digit plus 00 makes 4. The model and error level travel
  // as ASCII digits, so Tipo 2 is sent as '2'.
  const std::string k = GS + "(k";
  return k + IntToLEStr(4) + "1A" + std::to_string(Tipo) + Byte(0) +          // model
         k + IntToLEStr(3) + "1C" + Byte(LarguraModulo) +                     // module size
         k + IntToLEStr(3) + "1E" + std::to_string(ErrorLevel) +              // error correction
         k + IntToLEStr(static_cast<int32_t>(Data.size()) + 3) + "1P0" + Data +  // store
         k + IntToLEStr(3) + "1Q0";                                           // print
}

std::string Gaveta(int32_t NumGaveta, uint8_t TempoON, uint8_t TempoOFF) {
  // NumGaveta 1 or lower selects m 0, and any higher number selects m 1. TempoON and TempoOFF are
  // sent as given.
  return ESC + "p" + Byte(NumGaveta > 1 ? 1 : 0) + Byte(TempoON) + Byte(TempoOFF);
}

std::string GraficoNV(const std::string& Corpo) {
  const int32_t tamanho = static_cast<int32_t>(Corpo.size());
  // Up to 65535 bytes, GS ( L is used with a 2-byte length. Beyond that, GS 8 L takes a 4-byte
  // length, so 70000 bytes go as GS 8 L.
  if (tamanho <= 0xFFFF) return GS + "(L" + IntToLEStr(tamanho) + Corpo;
  return GS + "8L" + IntToLEStr(tamanho, 4) + Corpo;
}

std::string ImprimirLogoLegado(uint8_t n, uint8_t FatorX, uint8_t FatorY) {
  // FatorX above 1 sets bit 0 and FatorY above 1 sets bit 1, so factors 2 and 1 give 1, and 2 and
  // 2 give 3.
  return FS + "p" + Byte(n) + Byte((FatorX > 1 ? 1 : 0) + (FatorY > 1 ? 2 : 0));
}

std::string ImprimirLogoKeyCodes(uint8_t KeyCode1, uint8_t KeyCode2, uint8_t FatorX, uint8_t FatorY) {
  return GraficoNV("0E" + Byte(KeyCode1) + Byte(KeyCode2) + Byte(FatorX) + Byte(FatorY));
}

std::string GravarLogoKeyCodes(uint8_t KeyCode1, uint8_t KeyCode2, const std::string& RasterStr, int32_t AWidth,
                               int32_t AHeight) {
  // The body holds function C with format '0', the key codes, 1, the width and height in
  // little-endian form, colour '1', then the raster.
  return GraficoNV("0C0" + Byte(KeyCode1) + Byte(KeyCode2) + Byte(1) + IntToLEStr(AWidth) + IntToLEStr(AHeight) +
                   "1" + RasterStr + Byte(1));
}

std::string ApagarLogoKeyCodes(uint8_t KeyCode1, uint8_t KeyCode2) {
  return GraficoNV("0B" + Byte(KeyCode1) + Byte(KeyCode2));
}

std::string ImprimirImagemRaster(const std::string& RasterStr, int32_t AWidth, int32_t AHeight) {
  // Function p stores the raster in the print buffer with scale 1 × 1 and colour '1'. The second
  // frame, function 2, prints it.
  return GraficoNV("0p0" + Byte(1) + Byte(1) + "1" + IntToLEStr(AWidth) + IntToLEStr(AHeight) + RasterStr) +
         GraficoNV("02");
}

std::string ModoImpressao(bool Condensado, bool Negrito, bool AlturaDupla, bool Expandido, bool Sublinhado) {
  // For example, Negrito with Sublinhado gives 0x08 | 0x80 = 0x88.
  const int32_t n = (Condensado ? 0x01 : 0) | (Negrito ? 0x08 : 0) | (AlturaDupla ? 0x10 : 0) |
                    (Expandido ? 0x20 : 0) | (Sublinhado ? 0x80 : 0);
  return ESC + "!" + Byte(n);
}

std::string CMC7DaResposta(const std::string& Resposta) {
  size_t p = 0;  // 1-based place of the status byte; 1 for a bare line
  if (Resposta.rfind("_", 0) == 0) p = 2;
  else if (Resposta.rfind("7*", 0) == 0) p = 3;
  else if (Resposta.rfind("=", 0) == 0) p = 1;
  // An unknown prefix, or a reply too short to hold its status byte, gives the empty text; "7*"
  // alone has size 2, which is below 3.
  if (p == 0 || Resposta.size() < p) return "";
  std::string linha;
  if (p == 1) {
    linha = Trim(Resposta);
  } else {
    if (BitLigado(static_cast<uint8_t>(Resposta[p - 1]), 5)) return "";
    // The status byte is left out of the line, which starts right after it.
    linha = Trim(Resposta.substr(p));
  }
  // For example, "7*", a status byte with bit 5 clear, and " AB =12 34" trim to "AB =12 34", lose
  // their blanks to give "AB=1234", and return "=1234".
  linha.erase(std::remove(linha.begin(), linha.end(), ' '), linha.end());
  const size_t igual = linha.find('=');
  return igual == std::string::npos ? linha : linha.substr(igual);
}

namespace {

// Bits are counted from 0, the least significant bit.
bool Bit(uint8_t b, int32_t n) { return (b >> n) & 1; }

void StatusImpressora(uint8_t b, TOrvPosPrinterStatus& s) {  // DLE EOT 1
  // The drawer flag comes from a clear bit 2; the other three flags come from set bits.
  if (!Bit(b, 2)) s.set(stGavetaAberta);
  if (Bit(b, 3)) s.set(stOffLine);
  if (Bit(b, 5)) s.set(stErro);
  if (Bit(b, 6)) s.set(stImprimindo);
}

void StatusOffLine(uint8_t b, TOrvPosPrinterStatus& s) {  // DLE EOT 2
  if (Bit(b, 2)) s.set(stTampaAberta);
  if (Bit(b, 3)) s.set(stImprimindo);
  if (Bit(b, 5)) s.set(stSemPapel);
  if (Bit(b, 6)) s.set(stErro);
}

void StatusSensorPapel(uint8_t b, TOrvPosPrinterStatus& s) {  // DLE EOT 4
  // Both bits of a pair must be on: 0x0C sets stPoucoPapel, and 0x60 sets stSemPapel.
  if (Bit(b, 2) && Bit(b, 3)) s.set(stPoucoPapel);
  if (Bit(b, 5) && Bit(b, 6)) s.set(stSemPapel);
}

void StatusFolhaSolta(uint8_t b, TOrvPosPrinterStatus& s, TOrvPosTipoStatus presenca) {
  // Slip and MICR share this decoding and differ only in the flag a clear bit 2 sets. TOF and BOF
  // also come from clear bits.
  if (!Bit(b, 2)) s.set(presenca);
  if (Bit(b, 3)) s.set(stAguardandoSlip);
  if (!Bit(b, 5)) s.set(stTOF);
  if (!Bit(b, 6)) s.set(stBOF);
}

void StatusSlip(uint8_t b, TOrvPosPrinterStatus& s) { StatusFolhaSolta(b, s, stSlip); }  // DLE EOT 5
void StatusMICR(uint8_t b, TOrvPosPrinterStatus& s) { StatusFolhaSolta(b, s, stMICR); }  // DLE EOT 8 1

}  // namespace

const std::vector<TConsultaStatus>& ConsultasStatus() {
  // The decoders only ever set flags into the one shared status. stErro, stImprimindo and
  // stSemPapel can each be set by two different queries.
  static const std::vector<TConsultaStatus> kConsultas = {
      {"\x10\x04\x01", false, StatusImpressora},
      {"\x10\x04\x02", false, StatusOffLine},
      {"\x10\x04\x04", false, StatusSensorPapel},
      {"\x10\x04\x05", true, StatusSlip},
      {"\x10\x04\x08\x01", true, StatusMICR},
  };
  return kConsultas;
}

}  // namespace escpos
}  // namespace orv
