// posprinter/printer/printer_model.h - TOrvPosPrinterClass, the base of the
// printer models and itself the plain-text model. A model turns abstract
// requests (bold on, cut, this bar code, drawer 2) into the byte strings its
// printer family expects; most of it is its command table, the rest the
// virtual operations below, which a model overrides where it needs more than
// a table entry. Every command is a byte string sent unchanged; empty means
// nothing is sent.
#pragma once
#include <cstdint>
#include <iosfwd>
#include <string>

#include "foundation/base/string_list.h"
#include "posprinter/printer/printer_config.h"
#include "posprinter/printer/printer_types.h"

namespace orv {

class TOrvPosPrinter;

class TOrvPosPrinterClass {
 public:
  // APosPrinter is the owning component, whose settings the commands read.
  explicit TOrvPosPrinterClass(TOrvPosPrinter* APosPrinter);
  virtual ~TOrvPosPrinterClass() = default;
  TOrvPosPrinterClass(const TOrvPosPrinterClass&) = delete;
  TOrvPosPrinterClass& operator=(const TOrvPosPrinterClass&) = delete;

  TOrvPosComandos Cmd;
  TOrvPosRazaoColunaFonte RazaoColunaFonte;
  // Lower-case tags ("<ce>") this model cannot render; the component
  // translates them to nothing (a block keeps its content).
  TStringList TagsNaoSuportadas;
  // name=value lines built by LerInfo, in the order added.
  TStringList Info;
  std::string Name = "Texto";
  TOrvPosPrinter* PosPrinter;  // not owned

  // --- Hooks around the tag translation -------------------------------------
  virtual void AntesDeDecodificarTags(std::string& ABinaryString);
  // Each piece of top-level decoded output, in order.
  virtual void ReceberTrechoDecodificado(const std::string& ATrecho);
  virtual void DepoisDeDecodificarTags(std::string& ABinaryString);
  // True when the model translated the tag itself (TagTraduzida holds it).
  virtual bool TraduzirTagPropria(const std::string& ATag, std::string& TagTraduzida);
  virtual bool TraduzirTagBlocoPropria(const std::string& ATag, const std::string& ConteudoBloco,
                                       std::string& BlocoTraduzido);

  // --- Commands ----------------------------------------------------------------
  // ATag is the bar-code tag ("<ean13>"), ACodigo the code already adjusted
  // for it. The base prints the code as text.
  virtual std::string ComandoCodBarras(const std::string& ATag, const std::string& ACodigo);
  // The base prints the text itself.
  virtual std::string ComandoQrCode(const std::string& ACodigo);
  // 0 gives EspacoEntreLinhasPadrao; otherwise the EspacoEntreLinhas prefix
  // and the byte, or nothing when the model has no prefix.
  virtual std::string ComandoEspacoEntreLinhas(uint8_t Espacos);
  virtual std::string ComandoPaginaCodigo(TOrvPosPaginaCodigo APagCodigo);
  virtual std::string ComandoGaveta(int32_t NumGaveta = 1);
  // The component's line spacing, then its code page.
  virtual std::string ComandoInicializa();
  // A blank and PuloDeLinha, NLinhas times; nothing for 0 or less.
  virtual std::string ComandoPuloLinhas(int32_t NLinhas);
  // The table entry for the kind and the on/off flag; ftNormal gives nothing.
  virtual std::string ComandoFonte(TOrvPosTipoFonte TipoFonte, bool Ligar);
  virtual std::string ComandoConfiguraModoPagina();
  virtual std::string ComandoPosicionaModoPagina(const TPoint& APoint);
  virtual std::string ComandoCarregaCheque(bool LerCMC7 = true, uint8_t SegundosEspera = 5);
  virtual std::string ComandoEjetarCheque();
  // Called right after the component opens its port on activation.
  virtual void ConfigurarAoAtivar();
  // AStatus comes empty; the model adds what the printer reports.
  virtual void ConsultarStatus(TOrvPosPrinterStatus& AStatus);
  // name=value lines, one a line (built through AdicionarInfo).
  virtual std::string LerInfo();
  virtual std::string ComandoLerCMC7(uint8_t SegundosEspera = 0);
  virtual std::string LeituraCheque();
  // A raster string (see posprinter/images.h) of AWidth x AHeight dots.
  virtual std::string ComandoImprimirImagemRasterStr(const std::string& RasterStr, int32_t AWidth,
                                                     int32_t AHeight);
  virtual std::string ComandoLogo();
  virtual std::string ComandoGravarLogoRasterStr(const std::string& RasterStr, int32_t AWidth,
                                                 int32_t AHeight);
  virtual std::string ComandoApagarLogo();

  // --- Images and information (not virtual) ---------------------------------
  // The image command of a BMP file (colours inverted, luminosity threshold
  // 127). A blank path gives the command of an empty 0 x 0 raster; a missing
  // file raises EPosPrinterException "Arquivo: <path> não encontrado".
  std::string ComandoImprimirImagemArquivo(const std::string& ArquivoBMP);
  // The image command of a monochrome BMP read from the stream, inverted.
  std::string ComandoImprimirImagemStream(std::istream& ABMPStream);
  // Adds or replaces the line AName=AValue: the value is trimmed, loses one
  // leading ':' or '_', and adds nothing when empty. The boolean form
  // stores "1" or "0".
  void AdicionarInfo(const std::string& AName, const std::string& AValue);
  void AdicionarInfo(const std::string& AName, bool AValue);
  // Keeps a literal from choosing the boolean form.
  void AdicionarInfo(const std::string& AName, const char* AValue) {
    AdicionarInfo(AName, std::string(AValue));
  }
};

}  // namespace orv
