// posprinter/printer/printer_model.cpp
#include "posprinter/printer/printer_model.h"

#include <filesystem>
#include <istream>
#include <system_error>

#include "foundation/util/text_utils.h"
#include "posprinter/bitmap.h"
#include "posprinter/images.h"
#include "posprinter/printer/pos_printer.h"

namespace orv {

// APosPrinter may be null; ComandoInicializa then returns nothing.
TOrvPosPrinterClass::TOrvPosPrinterClass(TOrvPosPrinter* APosPrinter) : PosPrinter(APosPrinter) {}

void TOrvPosPrinterClass::AntesDeDecodificarTags(std::string&) {}
void TOrvPosPrinterClass::ReceberTrechoDecodificado(const std::string&) {}
void TOrvPosPrinterClass::DepoisDeDecodificarTags(std::string&) {}

// The base translates no tag itself; false leaves the tag to the caller.
bool TOrvPosPrinterClass::TraduzirTagPropria(const std::string&, std::string&) { return false; }

bool TOrvPosPrinterClass::TraduzirTagBlocoPropria(const std::string&, const std::string&,
                                                  std::string&) {
  return false;
}

std::string TOrvPosPrinterClass::ComandoCodBarras(const std::string&, const std::string& ACodigo) {
  return ACodigo;
}

std::string TOrvPosPrinterClass::ComandoQrCode(const std::string& ACodigo) { return ACodigo; }

std::string TOrvPosPrinterClass::ComandoEspacoEntreLinhas(uint8_t Espacos) {
  // Zero is checked first so it never yields the prefix followed by a zero byte; in the base both
  // entries are empty, so every value gives nothing.
  if (Espacos == 0) return Cmd.EspacoEntreLinhasPadrao;
  if (Cmd.EspacoEntreLinhas.empty()) return "";
  // With a two-byte prefix, Espacos 30 gives those two bytes and then the byte 30, three bytes in
  // all.
  return Cmd.EspacoEntreLinhas + static_cast<char>(Espacos);
}

std::string TOrvPosPrinterClass::ComandoPaginaCodigo(TOrvPosPaginaCodigo) { return ""; }
std::string TOrvPosPrinterClass::ComandoGaveta(int32_t) { return ""; }

std::string TOrvPosPrinterClass::ComandoInicializa() {
  if (!PosPrinter) return "";
  // Spacing comes before the code page, and both read the component's current settings.
  return ComandoEspacoEntreLinhas(PosPrinter->EspacoEntreLinhas) +
         ComandoPaginaCodigo(PosPrinter->PaginaDeCodigo);
}

std::string TOrvPosPrinterClass::ComandoPuloLinhas(int32_t NLinhas) {
  std::string r;
  // NLinhas 2 with the base feed gives blank, LF, blank, LF, four bytes in all; a negative count
  // skips the loop.
  for (int32_t i = 0; i < NLinhas; ++i) r += ' ' + Cmd.PuloDeLinha;
  return r;
}

std::string TOrvPosPrinterClass::ComandoFonte(TOrvPosTipoFonte TipoFonte, bool Ligar) {
  switch (TipoFonte) {
    case ftCondensado: return Ligar ? Cmd.LigaCondensado : Cmd.DesligaCondensado;
    case ftExpandido: return Ligar ? Cmd.LigaExpandido : Cmd.DesligaExpandido;
    case ftNegrito: return Ligar ? Cmd.LigaNegrito : Cmd.DesligaNegrito;
    case ftSublinhado: return Ligar ? Cmd.LigaSublinhado : Cmd.DesligaSublinhado;
    case ftInvertido: return Ligar ? Cmd.LigaInvertido : Cmd.DesligaInvertido;
    case ftItalico: return Ligar ? Cmd.LigaItalico : Cmd.DesligaItalico;
    // Switching Font B off selects Font A, since there is no separate off entry.
    case ftFonteB: return Ligar ? Cmd.FonteB : Cmd.FonteA;
    case ftAlturaDupla: return Ligar ? Cmd.LigaAlturaDupla : Cmd.DesligaAlturaDupla;
    case ftNormal: break;
  }
  // ftNormal, and any value outside the listed kinds, reaches here and sends nothing.
  return "";
}

std::string TOrvPosPrinterClass::ComandoConfiguraModoPagina() { return ""; }
std::string TOrvPosPrinterClass::ComandoPosicionaModoPagina(const TPoint&) { return ""; }
std::string TOrvPosPrinterClass::ComandoCarregaCheque(bool, uint8_t) { return ""; }
std::string TOrvPosPrinterClass::ComandoEjetarCheque() { return ""; }
void TOrvPosPrinterClass::ConfigurarAoAtivar() {}
void TOrvPosPrinterClass::ConsultarStatus(TOrvPosPrinterStatus&) {}
std::string TOrvPosPrinterClass::LerInfo() { return ""; }
std::string TOrvPosPrinterClass::ComandoLerCMC7(uint8_t) { return ""; }
std::string TOrvPosPrinterClass::LeituraCheque() { return ""; }

std::string TOrvPosPrinterClass::ComandoImprimirImagemRasterStr(const std::string&, int32_t,
                                                                int32_t) {
  return "";
}

std::string TOrvPosPrinterClass::ComandoLogo() { return ""; }

std::string TOrvPosPrinterClass::ComandoGravarLogoRasterStr(const std::string&, int32_t, int32_t) {
  return "";
}

std::string TOrvPosPrinterClass::ComandoApagarLogo() { return ""; }

std::string TOrvPosPrinterClass::ComandoImprimirImagemArquivo(const std::string& ArquivoBMP) {
  std::string raster;
  int32_t largura = 0;
  int32_t altura = 0;
  // A path of only spaces counts as blank and skips loading.
  if (!Trim(ArquivoBMP).empty()) {
    std::error_code erro;
    // The error_code overload reports failure instead of throwing, so an unreadable path or a
    // directory also gives the not-found message.
    if (!std::filesystem::is_regular_file(ArquivoBMP, erro))
      throw EPosPrinterException("Arquivo: " + ArquivoBMP + " não encontrado");
    TOrvBitmap bmp;
    bmp.LoadFromFile(ArquivoBMP);
    BitmapParaRasterStr(bmp, true, largura, altura, raster, 127);
  }
  return ComandoImprimirImagemRasterStr(raster, largura, altura);
}

std::string TOrvPosPrinterClass::ComandoImprimirImagemStream(std::istream& ABMPStream) {
  std::string raster;
  int32_t largura = 0;
  int32_t altura = 0;
  // Unlike the file form, there is no blank or existence check before reading.
  BMPMonocromaticoParaRasterStr(ABMPStream, true, largura, altura, raster);
  return ComandoImprimirImagemRasterStr(raster, largura, altura);
}

void TOrvPosPrinterClass::AdicionarInfo(const std::string& AName, const std::string& AValue) {
  std::string valor = Trim(AValue);
  if (valor.empty()) return;
  // Only one character is removed and no second trim follows: ": ABC" stores " ABC", and "::X"
  // stores ":X".
  if (valor.front() == ':' || valor.front() == '_') valor.erase(0, 1);
  const std::string linha = AName + "=" + valor;
  // The prefix includes '=' so the name "Ver" does not match a line "Versao=2".
  const std::string prefixo = AName + "=";
  for (std::string& l : Info.Strings)
    if (l.compare(0, prefixo.size(), prefixo) == 0) {
      // An existing line is replaced where it stands, so it keeps the position of its first
      // addition.
      l = linha;
      return;
    }
  Info.Add(linha);
}

void TOrvPosPrinterClass::AdicionarInfo(const std::string& AName, bool AValue) {
  AdicionarInfo(AName, std::string(AValue ? "1" : "0"));
}

}  // namespace orv
