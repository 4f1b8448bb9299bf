/*
 * Implements the Daruma command set, which has its own alignment, bar code, QR code, drawer, logo
 * and status bytes. ConfigurarAoAtivar and ComandoInicializa share the Configurado flag.
 * Activation on serial, TCP or hook devices reads the printer's information, stores its column
 * count on the printer, picks the condensed ratio by model number and sends ESC C6 with '1' or
 * '0'. Until that has succeeded, every initialisation string starts with the configuration for
 * '1'. LerInfo reads CR-terminated replies and picks single characters out of one of them by
 * position.
 */
#include "posprinter/models/esc_daruma.h"

#include <algorithm>

#include "foundation/util/binary_hex.h"
#include "foundation/util/text_utils.h"
#include "posprinter/device/device.h"
#include "posprinter/models/model_helpers.h"
#include "posprinter/printer/pos_printer.h"
#include "posprinter/printer/printer_numbers.h"

namespace orv {

using modelos::Byte;
using namespace std::string_literals;

namespace {

// Condensed-column ratio for models numbered below 20001. Newer models get 0.75 in
// ConfigurarAoAtivar.
constexpr double kRazaoCondensadaDaruma = 0.8421;
// Model numbers from here on have the narrower condensed font.
constexpr int32_t kPrimeiroModeloCondensadoEstreito = 20001;

// The character at 1-based position n, empty when the text is shorter.
std::string Caractere(const std::string& s, size_t n) {
  // n counts from 1. Caractere("ABC", 3) gives "C" and Caractere("ABC", 4) gives "".
  return s.size() >= n ? s.substr(n - 1, 1) : std::string();
}

}  // namespace

TOrvEscDaruma::TOrvEscDaruma(TOrvPosPrinter* APosPrinter) : TOrvPosPrinterClass(APosPrinter) {
  Name = "EscDaruma";
  // Set here so the ratio holds before activation. ConfigurarAoAtivar may change it later.
  RazaoColunaFonte.Condensada = kRazaoCondensadaDaruma;
  Cmd.Zera = "\x1B\x40";
  Cmd.PuloDeLinha = "\x0A";
  Cmd.EspacoEntreLinhasPadrao = "\x1B\x32";
  Cmd.EspacoEntreLinhas = "\x1B\x33";
  // The trailing 0x12 is the same byte as DesligaCondensado, so the normal font also ends
  // condensed mode.
  Cmd.FonteNormal = "\x1B\x21\x00\x12"s;
  Cmd.FonteA = "\x14";
  Cmd.FonteB = "\x1B\x0F";
  Cmd.LigaNegrito = "\x1B\x45";
  Cmd.DesligaNegrito = "\x1B\x46";
  Cmd.LigaExpandido = "\x1B\x57\x01";
  Cmd.DesligaExpandido = "\x1B\x57\x00"s;
  Cmd.LigaAlturaDupla = "\x1B\x77\x01";
  Cmd.DesligaAlturaDupla = "\x1B\x77\x00"s;
  Cmd.LigaSublinhado = "\x1B\x2D\x01";
  Cmd.DesligaSublinhado = "\x1B\x2D\x00"s;
  Cmd.LigaItalico = "\x1B\x34\x01";
  Cmd.DesligaItalico = "\x1B\x34\x00"s;
  Cmd.LigaInvertido.clear();
  Cmd.DesligaInvertido.clear();
  Cmd.LigaCondensado = "\x1B\x0F";
  Cmd.DesligaCondensado = "\x12";
  Cmd.AlinhadoEsquerda = "\x1B\x6A\x00"s;
  Cmd.AlinhadoCentro = "\x1B\x6A\x01";
  Cmd.AlinhadoDireita = "\x1B\x6A\x02";
  // Total and partial cut send the same command.
  Cmd.CorteTotal = "\x1B\x6D";
  Cmd.CorteParcial = "\x1B\x6D";
  Cmd.Beep = "\x07";

  for (const char* tag : {"<code128c>", "<mp>"}) TagsNaoSuportadas.Add(tag);
}

std::string TOrvEscDaruma::ComandoConfiguraDaruma(char AByte30) const {
  // 2 + 30 + 1 + 9 = 42 bytes, with AByte30 at offset 32 of the string.
  return "\x1B\xC6" + std::string(30, 'X') + AByte30 + std::string(9, 'X');
}

void TOrvEscDaruma::ConfigurarAoAtivar() {
  // The flag is cleared first, so a skipped activation, or one where LerInfo raises, leaves
  // ComandoInicializa prefixing the configuration.
  Configurado = false;
  TOrvDevice& device = PosPrinter->Device();
  const TOrvDeviceType tipo = device.DeviceType();
  // On other device types nothing is read or sent, and Configurado stays false.
  if (tipo != dtSerial && tipo != dtTCP && tipo != dtHook) return;
  LerInfo();
  // StrToIntDef keeps the current column count when the entry is not a number. A missing model
  // reads as 0 and takes the older branch.
  const int32_t colunas = StrToIntDef(modelos::ValorInfo(Info, "Colunas"),
                                      PosPrinter->ColunasFonteNormal);
  const int32_t modelo = StrToIntDef(modelos::ValorInfo(Info, "Modelo"), 0);
  PosPrinter->ColunasFonteNormal = colunas;
  char c;
  // Model 2000 gives '1' and 0.8421, and model 20001 gives '0' and 0.75.
  if (modelo < kPrimeiroModeloCondensadoEstreito) {
    c = '1';
    RazaoColunaFonte.Condensada = kRazaoCondensadaDaruma;
  } else {
    c = '0';
    RazaoColunaFonte.Condensada = 0.75;
  }
  // The configuration goes to the device at once, outside the command strings the other methods
  // return.
  device.EnviaString(ComandoConfiguraDaruma(c));
  Configurado = true;
}

std::string TOrvEscDaruma::ComandoInicializa() {
  std::string cmd = TOrvPosPrinterClass::ComandoInicializa();
  // The fallback configuration always uses '1', the older-model value.
  if (!Configurado) cmd = ComandoConfiguraDaruma('1') + cmd;
  return cmd;
}

std::string TOrvEscDaruma::ComandoCodBarras(const std::string& ATag, const std::string& ACodigo) {
  struct Tipo { const char* tag; int32_t tipo; };
  static const Tipo kTipos[] = {
      {"<ean13>", 1},   {"<ean8>", 2},    {"<std>", 3},       {"<inter>", 4},   {"<code128>", 5},
      {"<code128a>", 5}, {"<code128b>", 5}, {"<code39>", 6},  {"<code93>", 7},  {"<upca>", 8},
      {"<codabar>", 9}, {"<msi>", 10},    {"<code11>", 11},
  };
  // Tags are matched in lower case. An unknown tag returns the code text unchanged, with no
  // command. The three Code 128 tags all send type 5.
  const std::string tag = LowerCase(ATag);
  const auto it = std::find_if(std::begin(kTipos), std::end(kTipos),
                               [&](const Tipo& t) { return tag == t.tag; });
  if (it == std::end(kTipos)) return ACodigo;
  const TOrvECFConfigBarras& c = PosPrinter->ConfigBarras;
  // Width is kept within 2..5 and height within 50..200. For example, LarguraLinha 1 becomes 2 and
  // Altura 300 becomes 200.
  const int32_t largura = std::clamp(c.LarguraLinha, 2, 5);
  const int32_t altura = std::clamp(c.Altura, 50, 200);
  // The code ends with a NUL byte, which is why that literal needs the s suffix.
  return "\x1B\x62" + Byte(it->tipo) + Byte(largura) + Byte(altura) + Byte(c.MostrarCodigo ? 1 : 0) +
         ACodigo + "\x00"s;
}

std::string TOrvEscDaruma::ComandoQrCode(const std::string& ACodigo) {
  const TOrvConfigQRCode& c = PosPrinter->ConfigQRCode;
  int32_t tamanho = std::clamp(c.LarguraModulo(), 3, 7);
  char nivel;
  // Levels other than 1..3 leave a NUL byte in the level position.
  switch (c.ErrorLevel()) {
    case 1: nivel = 'M'; break;
    case 2: nivel = 'Q'; break;
    case 3: nivel = 'H'; break;
    default: nivel = '\0'; break;
  }
  // Codes over 256 bytes force a module size of at least 4 and level M when none was chosen. For
  // example, a 300-byte code at width 3 and level 0 sends size 4 and 'M'.
  if (ACodigo.size() > 256) {
    tamanho = std::max(tamanho, 4);
    if (nivel == '\0') nivel = 'M';
  }
  // The length adds 2 for the size and level bytes that come before the code.
  return "\x1B\x81" + IntToLEStr(static_cast<int32_t>(ACodigo.size()) + 2) + Byte(tamanho) +
         nivel + ACodigo;
}

// The same fixed bytes are sent whatever ConfigLogo holds.
std::string TOrvEscDaruma::ComandoLogo() { return "\x16\x08\x16\x09"; }

// The drawer number and the pulse times are ignored.
std::string TOrvEscDaruma::ComandoGaveta(int32_t) { return "\x1B\x70"; }

void TOrvEscDaruma::ConsultarStatus(TOrvPosPrinterStatus& AStatus) {
  try {
    // Two independent queries are made. An empty reply only skips that byte's bits, but any raise
    // stops both queries and sets stErroLeitura.
    std::string r = PosPrinter->TxRx("\x05", 1);
    if (!r.empty()) {
      const uint8_t b = static_cast<uint8_t>(r[0]);
      if (BitLigado(b, 0)) AStatus.set(stImprimindo);
      if (BitLigado(b, 3)) AStatus.set(stErro);
      // A clear bit 4 here means offline. In the second byte, a clear bit 4 means the cover is
      // open.
      if (!BitLigado(b, 4)) AStatus.set(stOffLine);
      if (BitLigado(b, 5)) AStatus.set(stSemPapel);
      if (BitLigado(b, 7)) AStatus.set(stTampaAberta);
    }
    r = PosPrinter->TxRx("\x1D\x05", 1);
    if (!r.empty()) {
      const uint8_t b = static_cast<uint8_t>(r[0]);
      if (BitLigado(b, 0)) AStatus.set(stPoucoPapel);
      if (BitLigado(b, 1)) AStatus.set(stSemPapel);
      if (BitLigado(b, 3)) AStatus.set(stOffLine);
      if (!BitLigado(b, 4)) AStatus.set(stTampaAberta);
      if (BitLigado(b, 6)) AStatus.set(stErro);
      if (BitLigado(b, 7)) AStatus.set(stGavetaAberta);
    }
  } catch (const std::exception&) {
    AStatus.set(stErroLeitura);
  }
}

std::string TOrvEscDaruma::LerInfo() {
  Info.Clear();
  AdicionarInfo("Fabricante", "Daruma");
  // The replies end at a CR (BytesToRead is the terminator's value).
  AdicionarInfo("Firmware", PosPrinter->TxRx("\x1B\xC7", 0x0D, 0, true));
  AdicionarInfo("Modelo", PosPrinter->TxRx("\x1B\xC3", 0x0D, 0, true));
  // Characters 9, 12 and 40 (counted from 1) of this reply give the guillotine, the column code
  // and the code page. A shorter reply leaves those entries empty.
  const std::string s = PosPrinter->TxRx("\x1B\xE5", 0x0D, 0, true);
  AdicionarInfo("Guilhotina", Caractere(s, 9));
  const std::string colunas = Caractere(s, 12);
  // "1" gives 52 columns and "2" gives 34. Anything else, an empty character included, gives 48.
  AdicionarInfo("Colunas", colunas == "1" ? "52" : colunas == "2" ? "34" : "48");
  AdicionarInfo("CodPage", Caractere(s, 40));
  return Info.Text();
}

}  // namespace orv
