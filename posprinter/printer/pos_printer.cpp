// posprinter/printer/pos_printer.cpp - creation, model selection,
// activation, vendor hooks, port control, printing and logging.
#include "posprinter/printer/pos_printer.h"

#include "foundation/util/code_pages.h"
#include "foundation/util/date_text.h"
#include "foundation/util/date_time.h"
#include "foundation/util/files.h"
#include "foundation/util/text_utils.h"
#include "posprinter/device/device.h"
#include "posprinter/device/device_usb.h"
#include "posprinter/hooks/hook_registry.h"
#include "posprinter/printer/model_factory.h"
#include "posprinter/printer/printer_model.h"
#include "posprinter/printer/tag_processor.h"

namespace orv {

namespace {

// Banner line of 80 dashes placed around the activation and deactivation log entries.
const std::string kSeparador(80, '-');
constexpr const char* kCRLF = "\r\n";
constexpr uint8_t kTipoImpressoraRecibo = 1;  // receipt printers in the USB id table

std::string DataHoraLog() { return FormatDateTimeBr(Now(), "dd/mm/yy hh:nn:ss:zzz"); }

// Every CR LF, lone CR and lone LF becomes APulo, in one pass.
std::string TrocarQuebrasDeLinha(const std::string& ATexto, const std::string& APulo) {
  // Text with no line break is returned as is, with no copy built.
  size_t quebra = ATexto.find_first_of("\r\n");
  if (quebra == std::string::npos) return ATexto;
  std::string r;
  // Reserves some extra room, because APulo may be longer than the one or two bytes it replaces.
  r.reserve(ATexto.size() + ATexto.size() / 16);
  size_t inicio = 0;
  while (quebra != std::string::npos) {
    r.append(ATexto, inicio, quebra - inicio);
    r += APulo;
    inicio = quebra + 1;
    // A CR directly followed by LF counts as one break, so "a\r\nb" gives a, APulo, b. But
    // "a\n\rb" gives two breaks: a, APulo, APulo, b.
    if (ATexto[quebra] == '\r' && inicio < ATexto.size() && ATexto[inicio] == '\n') ++inicio;
    quebra = ATexto.find_first_of("\r\n", inicio);
  }
  r.append(ATexto, inicio, std::string::npos);
  return r;
}

}  // namespace

TOrvPosPrinter::TOrvPosPrinter(TComponent* AOwner) : TOrvComponent(AOwner) {
  // The device is created with this component as owner and a timeout of 300, which the activation
  // log shows as milliseconds.
  FDevice = new TOrvDevice(this);
  FDevice->Name = "OrvDevice";
  FDevice->SetTimeOut(300);
  FDevice->WinUSB().API().HardwareType = kTipoImpressoraRecibo;

  // Starts with the plain text model. FModeloClasse is the pointer every call goes through; it
  // points either at the owned FModeloProprio or at ModeloExterno.
  FModeloProprio = CriarModeloPosPrinter(ppTexto, this);
  FModeloClasse = FModeloProprio.get();

  FTagProcessor = std::make_unique<TOrvTagProcessor>();
  // The tag processor calls back into this printer and the current model. FModeloClasse is read at
  // call time, so a model change needs no rewiring.
  FTagProcessor->OnTraduzirTag = [this](const std::string& ATag, std::string& TagTraduzida) {
    TagTraduzida = TraduzirTag(ATag);
  };
  FTagProcessor->OnTraduzirTagBloco = [this](const std::string& ATag,
                                             const std::string& ConteudoBloco,
                                             std::string& BlocoTraduzido) {
    BlocoTraduzido = TraduzirTagBloco(ATag, ConteudoBloco);
  };
  FTagProcessor->OnAdicionarTrecho = [this](const std::string& ATrecho) {
    FModeloClasse->ReceberTrechoDecodificado(ATrecho);
  };
  RegistrarTags();

  // Every buffer change checks LinhasBuffer, which may print the buffer.
  FBuffer.OnChange = [this] { BufferMudou(); };
  FFonteStatus.set(ftNormal);
}

TOrvPosPrinter::~TOrvPosPrinter() {
  // The hook is released first so the device callbacks that capture it are cleared. OnChange is
  // dropped so that no buffer change can reach a printer being destroyed.
  LiberarHook();
  FBuffer.OnChange = nullptr;
  FModeloProprio.reset();
  FTagProcessor.reset();
  // The device goes last, with the owned components.
}

// --- Settings ------------------------------------------------------------------

std::string TOrvPosPrinter::Porta() const { return FDevice->Porta(); }

void TOrvPosPrinter::SetPorta(const std::string& AValue) { FDevice->SetPorta(AValue); }

bool TOrvPosPrinter::TraduzirTags() const { return FTagProcessor->TraduzirTags; }
void TOrvPosPrinter::SetTraduzirTags(bool AValue) { FTagProcessor->TraduzirTags = AValue; }
bool TOrvPosPrinter::IgnorarTags() const { return FTagProcessor->IgnorarTags; }
void TOrvPosPrinter::SetIgnorarTags(bool AValue) { FTagProcessor->IgnorarTags = AValue; }

void TOrvPosPrinter::SetModelo(TOrvPosPrinterModelo AValue) {
  // Setting the same model again does nothing, so an active printer is not deactivated by it.
  if (AValue == FModelo) return;
  // A model change deactivates an active printer, and nothing here activates it again.
  if (FAtivo) Desativar();
  GravarLog("SetModelo(" + TOrvPosPrinterModeloNome(AValue) + ")", false, true);
  if (AValue == ppExterno && !ModeloExterno)
    throw EPosPrinterException("Nenhum Modelo Externo atribuído");

  // The new model is built before the old one goes, so a failure keeps the
  // previous model in place.
  std::unique_ptr<TOrvPosPrinterClass> novo;
  if (AValue != ppExterno) novo = CriarModeloPosPrinter(AValue, this);

  // Leaving the external model puts back the send handler that was saved when it was chosen.
  if (FModeloClasse == ModeloExterno && FModelo == ppExterno)
    OnEnviarStringDevice = FOnEnviarStringDeviceOriginal;
  if (AValue == ppExterno) {
    // Taken here: an external model may replace the handler while it is in use.
    FOnEnviarStringDeviceOriginal = OnEnviarStringDevice;
    // The owned model is destroyed, and from here on calls go to ModeloExterno, which this printer
    // does not own.
    FModeloProprio.reset();
    FModeloClasse = ModeloExterno;
  } else {
    FModeloProprio = std::move(novo);
    FModeloClasse = FModeloProprio.get();
  }
  FModelo = AValue;
}

// --- Activation ----------------------------------------------------------------

void TOrvPosPrinter::Ativar() {
  if (FAtivo) return;

  // substr(2) drops the first two characters of the device type name in the log text.
  std::string porta = "  - Porta..: " + Porta() + kCRLF + "  - Tipo...: " +
                      TOrvDeviceTypeNome(FDevice->DeviceType()).substr(2);
  if (FDevice->DeviceType() == dtSerial)
    porta += std::string(kCRLF) + "  - Params.: " + FDevice->DeviceToString(false);
  GravarLog(kCRLF + kSeparador + kCRLF + "ATIVAR - " + DataHoraLog() + kCRLF +
            "  - Modelo.: " + FModeloClasse->Name + kCRLF +
            "  - TimeOut: " + std::to_string(FDevice->TimeOut()) + " milissegundos" + kCRLF +
            porta + kCRLF + kSeparador + kCRLF);

  // Done before detection: a hook may switch the model and installs the port functions the device
  // then uses.
  SelecionarHook();

  uint8_t tipo = 0;
  int32_t protocolo = 0;
  // A detected type of 2 or more means the port does not lead to a printer. A protocol within the
  // model range switches to the model with that value.
  FDevice->DetectarTipoEProtocolo(tipo, protocolo);
  if (tipo >= 2)
    throw EPosPrinterException("Porta: " + Porta() + " não está conectada a uma Impressora");
  if (protocolo > 0 && protocolo <= kUltimoModeloPosPrinter)
    SetModelo(static_cast<TOrvPosPrinterModelo>(protocolo));

  // FAtivo is already true while ConfigurarAoAtivar runs. If that call fails, the port is closed
  // and the flag cleared before the exception is rethrown.
  FDevice->Ativar();
  FAtivo = true;
  try {
    FModeloClasse->ConfigurarAoAtivar();
  } catch (...) {
    FDevice->Desativar();
    FAtivo = false;
    throw;
  }
  // The set-up goes out again with the next send, and every cached feature is reset to -2.
  Inicializada = false;
  ZerarFuncionalidades();
}

void TOrvPosPrinter::Desativar() {
  if (!FAtivo) return;
  // Clears the same state as Ativar, so the next activation starts over.
  GravarLog(kCRLF + kSeparador + kCRLF + "DESATIVAR - " + DataHoraLog() + kCRLF + kSeparador +
            kCRLF);
  FDevice->Desativar();
  FAtivo = false;
  Inicializada = false;
  ZerarFuncionalidades();
}

void TOrvPosPrinter::DefinirAtivo(bool AValue) {
  if (AValue)
    Ativar();
  else
    Desativar();
}

void TOrvPosPrinter::ZerarFuncionalidades() { FFuncionalidades.fill(-2); }

// --- Vendor hooks ----------------------------------------------------------------

void TOrvPosPrinter::SelecionarHook() {
  // Any port that is not a hook releases a hook left from earlier.
  if (FDevice->DeviceType() != dtHook) {
    LiberarHook();
    return;
  }
  // The brand is taken from the port name, otherwise from the first brand whose library is
  // available.
  std::string marca = MarcaDaPortaHook(Porta());
  if (marca.empty()) {
    marca = PrimeiraMarcaHookDisponivel();
    if (marca.empty()) throw EPosPrinterException("Nenhuma biblioteca de modo USB encontrada");
  }

  // If the same brand is already loaded, nothing is recreated and the model is left as it is.
  if (FHook && FHookMarca == marca) return;
  LiberarHook();

  const TOrvPosPrinterHookClass* classe = ClasseHookDaMarca(marca);
  if (!classe) throw EPosPrinterException("Marca " + marca + ", não tem suporte em modo USB");
  FHook = classe->Criar();
  FHookMarca = marca;

  SetModelo(FHook->ModeloPosPrinter);
  FHook->Inicializar();

  // Each device callback captures this raw pointer. It stays valid because LiberarHook clears the
  // callbacks before destroying the hook.
  TOrvPosPrinterHook* hook = FHook.get();
  FDevice->SetHookAtivar([hook](const std::string& APort, const std::string&) { hook->Abrir(APort); });
  FDevice->SetHookDesativar([hook](const std::string&) { hook->Fechar(); });
  FDevice->SetHookEnviaString([hook](const std::string& cmd) { hook->WriteData(cmd); });
  FDevice->SetHookLeString([hook](int32_t NumBytes, int32_t ATimeOut, std::string& Retorno) {
    Retorno = hook->ReadData(NumBytes, ATimeOut);
  });
}

void TOrvPosPrinter::LiberarHook() {
  if (!FHook) return;
  FDevice->SetHookAtivar(nullptr);
  FDevice->SetHookDesativar(nullptr);
  FDevice->SetHookEnviaString(nullptr);
  FDevice->SetHookLeString(nullptr);
  FHook.reset();
  FHookMarca.clear();
}

// --- Port control ----------------------------------------------------------------

void TOrvPosPrinter::AtivarPorta() {
  // Opening and closing the port are kept apart from Ativar, so with ControlePorta the port can be
  // opened and closed around each send.
  if (FDevice->Ativo()) return;
  GravarLog("Ativando a porta: " + Porta(), false, true);
  FDevice->Ativar();
}

void TOrvPosPrinter::DesativarPorta() {
  if (!FDevice->Ativo()) return;
  GravarLog("Desativando a porta: " + Porta(), false, true);
  FDevice->Desativar();
  // Closing a port that is not serial clears Inicializada, so the next send puts the set-up in
  // front again; a serial port keeps it.
  if (FDevice->DeviceType() != dtSerial) Inicializada = false;
}

// --- Printing --------------------------------------------------------------------

void TOrvPosPrinter::Imprimir(const std::string& AString, bool PulaLinha, bool DecodificarTags,
                              bool CodificarPagina, int32_t Copias) {
  // Without ControlePorta the caller must activate first; with it, the printer activates itself
  // here.
  if (!ControlePorta && !FAtivo) throw EPosPrinterException("Não está Ativo");
  if (!FAtivo) Ativar();

  // The first problem found, checked in the order cover, paper, offline, error, raises an
  // exception before anything leaves the buffer.
  if (VerificarImpressora) {
    const TOrvPosPrinterStatus status = LerStatusImpressora(1);
    std::string problema;
    if (status.test(stTampaAberta))
      problema = "com Tampa Aberta";
    else if (status.test(stSemPapel))
      problema = "Sem Papel";
    else if (status.test(stOffLine))
      problema = "Desligada";
    else if (status.test(stErro))
      problema = "em Erro";
    if (!problema.empty()) throw EPosPrinterException("Impressora " + problema);
  }

  const std::string& pulo = FModeloClasse->Cmd.PuloDeLinha;
  std::string texto;
  {
    // Taken out of the buffer first, so it is empty whatever happens next.
    std::vector<std::string> linhas;
    // Buffered lines are joined with the model's line feed, and AString follows the last line with
    // no feed in between.
    linhas.swap(FBuffer.Strings);
    FBuffer.Clear();
    for (size_t i = 0; i < linhas.size(); ++i) {
      if (i > 0) texto += pulo;
      texto += linhas[i];
    }
  }
  texto += AString;

  GravarLog("Imprimir, Copias:" + std::to_string(Copias) +
                ", DecodificarTags:" + (DecodificarTags ? "SIM" : "NAO") +
                ", TraduzirTags:" + (TraduzirTags() ? "SIM" : "NAO"),
            false, true);
  // Logged before encoding and tag decoding, so the log shows the text as given.
  if (LogAtivo()) GravarLog(texto, true, true);

  // Order matters here. Encoding comes before tag decoding, so the command bytes produced from
  // tags are not re-encoded. Line breaks become the model's feed before the PulaLinha feed is
  // added.
  if (CodificarPagina) texto = CodificarPaginaDeCodigo(texto);
  texto = TrocarQuebrasDeLinha(texto, pulo);
  if (PulaLinha) texto += pulo;
  if (DecodificarTags) texto = DecodificarTagsFormatacao(texto);

  // Each copy is sent separately; a Copias of zero or less sends nothing.
  for (int32_t i = 0; i < Copias; ++i) EnviarStringDevice(texto);
}

// The model may rewrite the text just before and just after the tag processor runs.
std::string TOrvPosPrinter::DecodificarTagsFormatacao(const std::string& ABinaryString) {
  std::string texto = ABinaryString;
  FModeloClasse->AntesDeDecodificarTags(texto);
  std::string result = FTagProcessor->DecodificarTagsFormatacao(texto);
  FModeloClasse->DepoisDeDecodificarTags(result);
  return result;
}

std::string TOrvPosPrinter::CodificarPaginaDeCodigo(const std::string& ATexto) {
  uint32_t pagina = 0;
  switch (PaginaDeCodigo) {
    // pcNone strips accents and skips the code-page conversion entirely.
    case pcNone: return TiraAcentos(ATexto);
    case pc437: pagina = 437; break;
    case pc850: pagina = 850; break;
    case pc852: pagina = 852; break;
    case pc860: pagina = 860; break;
    case pcUTF8: pagina = CP_UTF8; break;
    case pc1252: pagina = 1252; break;
  }
  // Through Windows-1252, so what it cannot hold is lost on the way.
  const std::string ansi = NativeStringToAnsi(ATexto);
  // For pc1252 the ANSI text is already the output.
  if (pagina == 1252) return ansi;
  return TranslateString(ansi, pagina, 1252);
}

void TOrvPosPrinter::EnviarStringDevice(const std::string& AString) {
  // An empty string sends nothing and does not open the port.
  if (AString.empty()) return;
  try {
    AtivarPorta();
    std::string comPrefixo;  // only built when the set-up goes in front
    if (!Inicializada) {
      const std::string inicializa = FModeloClasse->ComandoInicializa();
      // Counts as already done when the model has no set-up or AString already carries it.
      Inicializada = inicializa.empty() || AString.find(inicializa) != std::string::npos;
      // A lone reset must not be followed by the set-up it would undo.
      if (!Inicializada && AString != FModeloClasse->Cmd.Zera) {
        GravarLog("EnviarStringDevice - Inicializando: " + inicializa, true, true);
        comPrefixo = inicializa + AString;
        Inicializada = true;
      }
    }
    const std::string& bytes = comPrefixo.empty() ? AString : comPrefixo;
    bool tratado = false;
    // A handler that sets tratado takes over the bytes, and then the device is not written; the
    // log shows which path sent them.
    if (OnEnviarStringDevice) OnEnviarStringDevice(bytes, tratado);
    const char* origem = tratado ? "OnEnviarStringDevice(" : "EnviarStringDevice(";
    if (LogAtivo()) GravarLog(origem + bytes + ")", true, true);
    if (!tratado) FDevice->EnviaString(bytes);
  } catch (...) {
    // With ControlePorta the port is closed after every send, failed or not, and any error is
    // passed on.
    if (ControlePorta) DesativarPorta();
    throw;
  }
  if (ControlePorta) DesativarPorta();
}

void TOrvPosPrinter::BufferMudou() {
  // Prints only when LinhasBuffer is positive and the buffer holds more lines than that; for
  // example, with LinhasBuffer 10 the 11th line flushes all 11.
  if (LinhasBuffer <= 0 || FBuffer.Count() <= LinhasBuffer) return;
  GravarLog("Esvaziando Buffer: " + std::to_string(FBuffer.Count()) + " linhas", false, true);
  // Flushes one copy with tags decoded and the code page applied, and no extra line feed.
  Imprimir("", false, true, true, 1);
}

bool TOrvPosPrinter::LogAtivo() const { return OnGravarLog || !ArqLOG.empty(); }

void TOrvPosPrinter::GravarLog(const std::string& AString, bool Traduz, bool AdicionaTempo) {
  if (!LogAtivo()) return;
  std::string linha = Traduz ? TranslateUnprintable(AString) : AString;
  bool tratado = false;
  if (OnGravarLog) OnGravarLog(linha, tratado);
  // A handler that sets tratado keeps the line out of the file, and the timestamp is added only to
  // file lines.
  if (tratado || ArqLOG.empty()) return;
  if (AdicionaTempo)
    linha = "-- " + FormatDateTimeBr(Now(), "dd/mm hh:nn:ss:zzz") + " - " + linha;
  AnexarLinhaDeLog(ArqLOG, linha);
}

}  // namespace orv
