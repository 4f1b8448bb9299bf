// posprinter/escpos/escpos_epson.cpp
#include "posprinter/escpos/escpos_epson.h"

#include <algorithm>
#include <exception>

#include "foundation/util/binary_hex.h"
#include "posprinter/device/device.h"
#include "posprinter/escpos/escpos_commands.h"
#include "posprinter/printer/pos_printer.h"

namespace orv {
namespace {

std::string Byte(int32_t n) { return std::string(1, static_cast<char>(n & 0xFF)); }

}  // namespace

// Literals that hold a 00 byte are built with an explicit length, because a plain literal would
// stop at the NUL; "\x1B" "a\x00" alone would give only 2 bytes.
TOrvEscPosEpson::TOrvEscPosEpson(TOrvPosPrinter* APosPrinter) : TOrvPosPrinterClass(APosPrinter) {
  Name = "EscPosEpson";
  Cmd.Beep = std::string("\x1B(A\x05\x00", 5) + "ad\x01" "22";
  // The literal is split after "\x1B" because "\x1Ba" would be read as one longer hex escape.
  Cmd.AlinhadoCentro = std::string("\x1B" "a\x01");
  Cmd.AlinhadoDireita = std::string("\x1B" "a\x02");
  Cmd.AlinhadoEsquerda = std::string("\x1B" "a\x00", 3);
  Cmd.CorteParcial = "\x1DV\x01";
  Cmd.DesligaAlturaDupla = std::string("\x1D!\x00", 3);
  Cmd.DesligaInvertido = std::string("\x1D" "B\x00", 3);
  Cmd.DesligaModoPagina = "\x1BS";
  Cmd.EspacoEntreLinhasPadrao = "\x1B" "2";
  Cmd.ImprimePagina = "\x1B\x0C";
  Cmd.LigaAlturaDupla = "\x1D!\x01";
  Cmd.LigaInvertido = "\x1D" "B\x01";
  Cmd.FonteNormal = std::string("\x1B!\x00", 3);
  Cmd.LigaCondensado = "\x0F";
  Cmd.CorteTotal = std::string("\x1DV\x00", 3);
  Cmd.EspacoEntreLinhas = "\x1B" "3";
  Cmd.LigaExpandido = "\x1D!\x10";
  Cmd.DesligaCondensado = "\x12";
  Cmd.DesligaExpandido = std::string("\x1D!\x00", 3);
  Cmd.DesligaNegrito = std::string("\x1B" "E\x00", 3);
  Cmd.DesligaSublinhado = std::string("\x1B-\x00", 3);
  Cmd.FonteA = std::string("\x1BM\x00", 3);
  Cmd.FonteB = "\x1BM\x01";
  Cmd.LigaModoPagina = "\x1BL";
  Cmd.LigaNegrito = "\x1B" "E\x01";
  Cmd.LigaSublinhado = "\x1B-\x01";
  Cmd.PuloDeLinha = "\x0A";
  Cmd.PuloDePagina = "\x0C";
  Cmd.Zera = "\x1B@";
  TagsNaoSuportadas.Add("<msi>");
  TagsNaoSuportadas.Add("<i>");
  TagsNaoSuportadas.Add("</i>");
}

std::string TOrvEscPosEpson::ComandoCodBarras(const std::string& ATag, const std::string& ACodigo) {
  const TOrvECFConfigBarras& c = PosPrinter->ConfigBarras;
  // The bar-code height, line width and text flag come from the printer's ConfigBarras on every
  // call.
  return ComandoCodBarrasEscPosEpson(ATag, ACodigo, c.MostrarCodigo, c.Altura, c.LarguraLinha);
}

std::string TOrvEscPosEpson::ComandoQrCode(const std::string& ACodigo) {
  const TOrvConfigQRCode& c = PosPrinter->ConfigQRCode;
  return escpos::QrCode(c.Tipo(), c.LarguraModulo(), c.ErrorLevel(), ACodigo);
}

std::string TOrvEscPosEpson::ComandoPaginaCodigo(TOrvPosPaginaCodigo APagCodigo) {
  // These are the ESC t table numbers for each page. Any other page gives an empty command, which
  // leaves the printer's table unchanged.
  int32_t n;
  switch (APagCodigo) {
    case pc437: n = 0; break;
    case pc850: n = 2; break;
    case pc852: n = 18; break;
    case pc860: n = 3; break;
    case pc1252: n = 16; break;
    default: return "";  // pcNone, pcUTF8
  }
  return "\x1Bt" + Byte(n);
}

std::string TOrvEscPosEpson::ComandoGaveta(int32_t NumGaveta) {
  const TOrvConfigGaveta& c = PosPrinter->ConfigGaveta;
  return escpos::Gaveta(NumGaveta, c.TempoON, c.TempoOFF);
}

std::string TOrvEscPosEpson::ComandoFonte(TOrvPosTipoFonte TipoFonte, bool Ligar) {
  switch (TipoFonte) {
    // Only these five attributes are encoded by ESC !; any other font type goes to the base class.
    case ftCondensado: case ftExpandido: case ftNegrito: case ftSublinhado: case ftAlturaDupla: break;
    default: return TOrvPosPrinterClass::ComandoFonte(TipoFonte, Ligar);
  }
  // ESC ! rewrites all of its attributes at once, so a copy of the current state gets the one
  // change and the whole set is re-sent. Inverted and italic, which ESC ! does not carry, are
  // appended again when they are on.
  TOrvPosFonte f = PosPrinter->FonteStatus();
  f.set(TipoFonte, Ligar);
  std::string cmd = escpos::ModoImpressao(f.test(ftCondensado), f.test(ftNegrito), f.test(ftAlturaDupla),
                                          f.test(ftExpandido), f.test(ftSublinhado));
  if (f.test(ftInvertido)) cmd += Cmd.LigaInvertido;
  if (f.test(ftItalico)) cmd += Cmd.LigaItalico;
  return cmd;
}

std::string TOrvEscPosEpson::ComandoConfiguraModoPagina() {
  const TOrvConfigModoPagina& c = PosPrinter->ConfigModoPagina;
  int32_t d;
  // ESC T takes 3 for top to bottom, 2 for right to left, 1 for bottom to top, and 0 otherwise.
  switch (c.Direcao) {
    case dirTopoParaBaixo: d = 3; break;
    case dirDireitaParaEsquerda: d = 2; break;
    case dirBaixoParaTopo: d = 1; break;
    default: d = 0; break;
  }
  // After the line spacing, ESC W gives the area as left, top, width and height, each in
  // little-endian form.
  return "\x1BT" + Byte(d) + ComandoEspacoEntreLinhas(c.EspacoEntreLinhas) + "\x1BW" + IntToLEStr(c.Esquerda) +
         IntToLEStr(c.Topo) + IntToLEStr(c.Largura) + IntToLEStr(c.Altura);
}

std::string TOrvEscPosEpson::ComandoPosicionaModoPagina(const TPoint& APoint) {
  // ESC $ sets the horizontal position to X, and GS $ sets the vertical position to Y.
  return "\x1B$" + IntToLEStr(APoint.X) + "\x1D$" + IntToLEStr(APoint.Y);
}

std::string TOrvEscPosEpson::ComandoEsperaCheque(uint8_t SegundosEspera) {
  // Seconds are sent multiplied by 10, so 5 s goes out as the byte 50.
  return "\x1B=\x01" + std::string("\x1B" "f\x00", 3) + Byte(SegundosEspera * 10) + std::string("\x1BJ\x00", 3);
}

std::string TOrvEscPosEpson::ComandoCarregaCheque(bool LerCMC7, uint8_t SegundosEspera) {
  // When reading CMC7, the wait comes from ComandoLerCMC7 with 0 seconds; otherwise it is a plain
  // cheque wait. Either way, the same two GS ( G commands follow.
  return (LerCMC7 ? ComandoLerCMC7(0) : ComandoEsperaCheque(SegundosEspera)) +
         std::string("\x1D(G\x02\x00" "0\x04", 7) + std::string("\x1D(G\x02\x00" "T\x01", 7);
}

std::string TOrvEscPosEpson::ComandoEjetarCheque() {
  return "\x10\x05\x03\x18" + Cmd.DesligaModoPagina + "\x1C" "a2" + Cmd.PuloDePagina;
}

std::string TOrvEscPosEpson::ComandoLerCMC7(uint8_t SegundosEspera) {
  // This block holds NUL bytes, so its 13-byte length is given explicitly.
  return ComandoEsperaCheque(SegundosEspera) + std::string("\x1C(f\x08\x00\x00\xFF\x01\x01\x02\x01\x03\x00", 13) +
         "\x1C" "a0\x01";
}

std::string TOrvEscPosEpson::LeituraCheque() {
  // The wait is the device timeout but never below 2000 ms: 500 becomes 2000, and 5000 stays 5000.
  const int32_t espera = std::max(PosPrinter->Device().TimeOut(), 2000);
  return escpos::CMC7DaResposta(PosPrinter->TxRx("\x1C" "b", 0, espera, true));
}

void TOrvEscPosEpson::ConsultarStatus(TOrvPosPrinterStatus& AStatus) {
  try {
    // Any exception from a query ends the loop and adds stErroLeitura. Flags already decoded are
    // kept.
    PosPrinter->DefinirAtivo(true);
    for (const escpos::TConsultaStatus& consulta : escpos::ConsultasStatus()) {
      // The slip and MICR queries run only when TemCheque() returns exactly 1.
      if (consulta.SoComCheque && PosPrinter->TemCheque() != 1) continue;
      const std::string retorno = PosPrinter->TxRx(consulta.Comando, 1);
      // An empty reply leaves the status untouched for that query.
      if (!retorno.empty()) consulta.Decodificar(static_cast<uint8_t>(retorno[0]), AStatus);
    }
  } catch (const std::exception&) {
    AStatus.set(stErroLeitura);
  }
}

std::string TOrvEscPosEpson::LerInfo() {
  // Info is cleared first, so the text holds only this call's entries.
  Info.Clear();
  // GS I answers in text up to a NUL, read with BytesToRead 0 as terminator.
  AdicionarInfo("Fabricante", PosPrinter->TxRx("\x1DIB", 0, 0, true));
  AdicionarInfo("Firmware", PosPrinter->TxRx("\x1DI" "A", 0, 0, true));
  AdicionarInfo("Modelo", PosPrinter->TxRx("\x1DI" "C", 0, 0, true));
  std::string serial;
  try {
    // The first serial query swallows its errors. When it yields nothing, the query is repeated
    // with false as its last argument, unguarded, so a failure there reaches the caller.
    serial = PosPrinter->TxRx("\x1DI" "D", 0, 0, true);
  } catch (const std::exception&) {
  }
  if (serial.empty()) serial = PosPrinter->TxRx("\x1DI" "D", 0, 0, false);
  AdicionarInfo("Serial", serial);
  const std::string funcoes = PosPrinter->TxRx("\x1DI" "2", 1);
  if (!funcoes.empty()) {
    // In the GS I 2 reply, bit 1 reports the cutter, bit 3 feeds both the cheque and MICR entries,
    // and bit 6 reports authentication.
    const uint8_t b = static_cast<uint8_t>(funcoes[0]);
    AdicionarInfo("Guilhotina", BitLigado(b, 1));
    AdicionarInfo("Cheque", BitLigado(b, 3));
    AdicionarInfo(" MICR", BitLigado(b, 3));
    AdicionarInfo("Autenticacao", BitLigado(b, 6));
  }
  return Info.Text();
}

std::string TOrvEscPosEpson::ComandoImprimirImagemRasterStr(const std::string& RasterStr, int32_t AWidth,
                                                            int32_t AHeight) {
  // Throughout this class, KeyCode2 == 0 selects the legacy route: ESC * bands for images and FS p
  // or FS q for logos. Any other value uses GS ( L graphics addressed by key codes.
  if (PosPrinter->ConfigLogo.KeyCode2 == 0)
    return ComandoImprimirImagemColumnStr(*PosPrinter, RasterStr, AWidth, AHeight, true);
  return escpos::ImprimirImagemRaster(RasterStr, AWidth, AHeight);
}

std::string TOrvEscPosEpson::ComandoLogo() {
  const TOrvConfigLogo& c = PosPrinter->ConfigLogo;
  if (c.KeyCode2 == 0) return escpos::ImprimirLogoLegado(KeyCodeLegado(c.KeyCode1), c.FatorX, c.FatorY);
  // Key codes are checked only on the GS ( L route, and both must lie within 32..126.
  VerificarKeyCodes();
  return escpos::ImprimirLogoKeyCodes(c.KeyCode1, c.KeyCode2, c.FatorX, c.FatorY);
}

std::string TOrvEscPosEpson::ComandoGravarLogoRasterStr(const std::string& RasterStr, int32_t AWidth,
                                                        int32_t AHeight) {
  const TOrvConfigLogo& c = PosPrinter->ConfigLogo;
  // The legacy store throws unless KeyCodeLegado gives 1, so KeyCode1 must be 1 or '1'.
  if (c.KeyCode2 == 0) return ComandoGravarLogoColumnStr(RasterStr, AWidth, AHeight, KeyCodeLegado(c.KeyCode1));
  VerificarKeyCodes();
  return escpos::GravarLogoKeyCodes(c.KeyCode1, c.KeyCode2, RasterStr, AWidth, AHeight);
}

std::string TOrvEscPosEpson::ComandoApagarLogo() {
  const TOrvConfigLogo& c = PosPrinter->ConfigLogo;
  // FS q replaces every legacy image: an empty one over number 1 erases them.
  if (c.KeyCode2 == 0) return ComandoGravarLogoColumnStr(std::string(1, '\0'), 1, 1, 1);
  VerificarKeyCodes();
  return escpos::ApagarLogoKeyCodes(c.KeyCode1, c.KeyCode2);
}

void TOrvEscPosEpson::VerificarKeyCodes() {
  ValidarKeyCode(PosPrinter->ConfigLogo.KeyCode1, "KeyCode1");
  ValidarKeyCode(PosPrinter->ConfigLogo.KeyCode2, "KeyCode2");
}

}  // namespace orv
