// posprinter/printer/pos_printer.h - TOrvPosPrinter, the receipt printer
// component: text with formatting tags goes in, the chosen model's commands
// come out through the device. It also reads the printer's status and
// information and helps callers lay out a receipt.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/base/component.h"
#include "foundation/base/log.h"
#include "posprinter/printer/printer_buffer.h"
#include "posprinter/printer/printer_config.h"
#include "posprinter/printer/printer_types.h"

namespace orv {

class TOrvDevice;
class TOrvPosPrinterClass;
class TOrvPosPrinterHook;
class TOrvTagProcessor;
class TStringList;

class TOrvPosPrinter : public TOrvComponent {
 public:
  explicit TOrvPosPrinter(TComponent* AOwner = nullptr);
  ~TOrvPosPrinter() override;

  // --- Settings ------------------------------------------------------------
  TOrvPosPrinterModelo Modelo() const { return FModelo; }
  // Deactivates, then replaces the model object. ppExterno needs
  // ModeloExterno ("Nenhum Modelo Externo atribuído" otherwise).
  void SetModelo(TOrvPosPrinterModelo AValue);
  // The device's port text; the device refuses a change while active.
  std::string Porta() const;
  void SetPorta(const std::string& AValue);
  TOrvDevice& Device() const { return *FDevice; }

  TOrvPosPaginaCodigo PaginaDeCodigo = pc850;
  int32_t ColunasFonteNormal = 48;
  uint8_t EspacoEntreLinhas = 0;  // sent at initialisation; 0 = printer default
  TOrvECFConfigBarras ConfigBarras;
  TOrvConfigQRCode ConfigQRCode;
  TOrvConfigLogo ConfigLogo;
  TOrvConfigGaveta ConfigGaveta;
  TOrvConfigModoPagina ConfigModoPagina;
  int32_t LinhasEntreCupons = 21;  // fed before a cut and by "</pular_linhas>"
  bool CortaPapel = true;
  TOrvPosTipoCorte TipoCorte = ctTotal;
  // Held by the tag processor.
  bool TraduzirTags() const;
  void SetTraduzirTags(bool AValue);
  bool IgnorarTags() const;
  void SetIgnorarTags(bool AValue);
  int32_t LinhasBuffer = 0;  // above 0: the most lines Buffer holds unprinted
  bool ControlePorta = false;        // open the port for each send, close after
  bool VerificarImpressora = false;  // check the status before each print
  TOrvGravarLog OnGravarLog;         // sees every log line first
  std::string ArqLOG;                // empty = no log file
  TOrvGravarLog OnEnviarStringDevice;  // may take over each write
  TOrvPosOnAguardarCheque OnAguardarCheque;

  // A model supplied by the caller for ppExterno; never freed here.
  TOrvPosPrinterClass* ModeloExterno = nullptr;
  // The model object in use.
  TOrvPosPrinterClass& ModeloClasse() const { return *FModeloClasse; }
  TOrvTagProcessor& TagProcessor() const { return *FTagProcessor; }

  // --- State ---------------------------------------------------------------
  bool Ativo() const { return FAtivo; }
  void SetAtivo(bool AValue) { DefinirAtivo(AValue); }
  // ComandoInicializa went out since activation.
  bool Inicializada = false;
  const TOrvPosFonte& FonteStatus() const { return FFonteStatus; }
  int32_t Alinhamento() const { return FAlinhamento; }  // 0 left, 1 centre, 2 right
  bool ModoPaginaLigado() const { return FModoPaginaLigado; }
  // Lines printed ahead of the next text.
  TOrvPosPrinterBuffer& Buffer() { return FBuffer; }

  // --- Activation and ports ------------------------------------------------
  void Ativar();
  void Desativar();
  void DefinirAtivo(bool AValue);
  // Opens / closes the device when needed; closing a non-serial port also
  // clears Inicializada.
  void AtivarPorta();
  void DesativarPorta();
  // Connects or releases the vendor-library hook of a "DLL" port.
  void SelecionarHook();
  void LiberarHook();
  TOrvPosPrinterHook* Hook() const { return FHook.get(); }

  // --- Printing --------------------------------------------------------------
  // Buffer's lines joined by the line feed, then AString; code page, line
  // breaks, tags; sent Copias times (nothing below 1).
  void Imprimir(const std::string& AString = "", bool PulaLinha = false,
                bool DecodificarTags = true, bool CodificarPagina = true, int32_t Copias = 1);
  std::string DecodificarTagsFormatacao(const std::string& ABinaryString);
  // UTF-8 -> Windows-1252 -> PaginaDeCodigo; pcNone removes the accents.
  std::string CodificarPaginaDeCodigo(const std::string& ATexto);
  // Puts ComandoInicializa in front of the first bytes after activation.
  void EnviarStringDevice(const std::string& AString);
  // Traduz: control bytes by name; AdicionaTempo: a time prefix in the file.
  void GravarLog(const std::string& AString, bool Traduz = false, bool AdicionaTempo = false);
  // Someone receives the log (a handler or a file); saves building big lines.
  bool LogAtivo() const;

  // --- Tag handlers ----------------------------------------------------------
  std::string TraduzirTag(const std::string& ATag);
  std::string TraduzirTagBloco(const std::string& ATag, const std::string& ConteudoBloco);
  // The code filtered and filled for the bar-code tag, cut to 255 bytes.
  std::string AjustarCodBarras(const std::string& ABarCode, const std::string& ABarCodeTag);
  std::string ProcessarComandoBMP(const std::string& ConteudoBloco);
  std::string ProcessarPosicionaXY(const std::string& ConteudoBloco);

  // --- Status, information and layout ----------------------------------------
  TOrvPosPrinterStatus LerStatusImpressora(int32_t AQuantidadeTentativas = 1);
  std::string LerInfoImpressora();
  // The cached "Cheque" feature: -1 on a port that cannot be read.
  int32_t TemCheque();
  // Writes ACmd straight to the device and reads the reply: BytesToRead
  // bytes, or with WaitForTerminator up to the byte of that value.
  std::string TxRx(const std::string& ACmd, uint8_t BytesToRead = 1, int32_t ATimeOut = 0,
                   bool WaitForTerminator = false);
  int32_t ColunasDaFonteAtual() const;
  int32_t ColunasEmCondensado() const;
  int32_t ColunasEmExpandido() const;
  int32_t AlturaDeLinhasEmPontos(int32_t NLinhas) const;
  // Raises "QRCode muito grande" for 600 bytes or more.
  int32_t AlturaDoQRCodeEmPontos(const std::string& ACodigo) const;
  // The tags that store a page-mode region and send it.
  std::string ConfigurarRegiaoModoPagina(int32_t AEsquerda, int32_t ATopo, int32_t AAltura,
                                         int32_t ALargura,
                                         TOrvPosDirecao ADirecao = dirEsquerdaParaDireita) const;
  const TStringList& GetTagsSemSuporte() const;
  // A "BM" file of one plane and one bit per pixel.
  static bool ArquivoBMPMonocromatico(const std::string& ArqBMP);

 private:
  void RegistrarTags();
  void CriarModelo(TOrvPosPrinterModelo AValue);
  void BufferMudou();
  bool PortaLegivel() const;
  void ZerarFuncionalidades();
  void LerFuncionalidades();
  std::string TraduzirTagTabela(const std::string& ATag);
  std::string TraduzirTagBlocoTabela(const std::string& ATag, const std::string& ConteudoBloco);

  TOrvDevice* FDevice = nullptr;  // owned as a sub-component
  std::unique_ptr<TOrvPosPrinterClass> FModeloProprio;
  TOrvPosPrinterClass* FModeloClasse = nullptr;
  std::unique_ptr<TOrvTagProcessor> FTagProcessor;
  std::unique_ptr<TOrvPosPrinterHook> FHook;
  std::string FHookMarca;  // Brand of the class FHook was made from
  TOrvPosPrinterBuffer FBuffer;
  TOrvGravarLog FOnEnviarStringDeviceOriginal;
  TOrvPosPrinterModelo FModelo = ppTexto;
  bool FAtivo = false;
  TOrvPosFonte FFonteStatus;
  int32_t FAlinhamento = 0;
  bool FModoPaginaLigado = false;
  // "Guilhotina", "Cheque", "Autenticacao", " MICR"; -2 = not read yet.
  std::array<int32_t, 4> FFuncionalidades{-2, -2, -2, -2};
};

}  // namespace orv
