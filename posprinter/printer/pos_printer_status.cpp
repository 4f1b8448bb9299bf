// posprinter/printer/pos_printer_status.cpp - status and information
// reading, the feature cache, the request-and-reply exchange, and the
// layout helpers (columns, heights, page-mode region).
#include <chrono>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <thread>

#include "foundation/util/text_utils.h"
#include "posprinter/device/device.h"
#include "posprinter/images.h"
#include "posprinter/printer/pos_printer.h"
#include "posprinter/printer/printer_model.h"
#include "posprinter/printer/printer_numbers.h"

namespace orv {

namespace {

// The feature cache, in the order of FFuncionalidades.
const char* const kFuncionalidades[] = {"Guilhotina", "Cheque", "Autenticacao", " MICR"};
// Index of "Cheque" in kFuncionalidades and FFuncionalidades; TemCheque reads only this slot.
constexpr size_t kCheque = 1;
// Lower bound for the reply time-out on a TCP device, used only when TxRx is given 0. A device
// time-out of 500 becomes 1500, while 3000 stays 3000.
constexpr int32_t kTimeOutMinimoTCP = 1500;

// Puts the component back in its earlier active state and, with port
// control, closes the port; runs on every way out of a read.
class TRestauraAtivo {
 public:
  // The active state is captured here, before the caller runs Ativar, so the destructor puts back
  // the state the printer had before the read and not the one the read forced.
  explicit TRestauraAtivo(TOrvPosPrinter& p) : FPrinter(p), FEraAtivo(p.Ativo()) {}
  // Exceptions are swallowed because this runs while a read's exception may already be unwinding,
  // and a second throw there would terminate the program.
  ~TRestauraAtivo() {
    try {
      FPrinter.DefinirAtivo(FEraAtivo);
      if (FPrinter.ControlePorta) FPrinter.DesativarPorta();
    } catch (...) {
    }
  }
  // A copy would restore the state and close the port a second time, so copying is not allowed.
  TRestauraAtivo(const TRestauraAtivo&) = delete;
  TRestauraAtivo& operator=(const TRestauraAtivo&) = delete;

 private:
  TOrvPosPrinter& FPrinter;
  bool FEraAtivo;
};

}  // namespace

// File, parallel and raw-printer ports can only be written. Every other device type is treated as
// able to reply. Status, information and feature reads all test this first.
bool TOrvPosPrinter::PortaLegivel() const {
  switch (FDevice->DeviceType()) {
    case dtFile:
    case dtParallel:
    case dtRawPrinter: return false;
    default: return true;
  }
}

TOrvPosPrinterStatus TOrvPosPrinter::LerStatusImpressora(int32_t AQuantidadeTentativas) {
  // A count below 2 means one attempt, so 0 or -3 still reads once.
  const int32_t tentativas = AQuantidadeTentativas < 2 ? 1 : AQuantidadeTentativas;
  GravarLog("LerStatusImpressora( " + std::to_string(tentativas) + " )", false, true);

  TOrvPosPrinterStatus result;
  // On a write-only port the device is never touched, and the only bit set is stApenasEscrita.
  if (!PortaLegivel()) {
    result.set(stApenasEscrita);
  } else {
    // Declared before Ativar so that a throw from Ativar, AtivarPorta or ConsultarStatus still
    // restores the earlier state.
    TRestauraAtivo restaura(*this);
    Ativar();
    AtivarPorta();
    for (int32_t i = 0; i < tentativas; ++i) {
      // Cleared on each pass so only the last attempt's bits come back. The loop stops at the
      // first reply without stErroLeitura. If every attempt fails, the result keeps that bit.
      result.reset();
      FModeloClasse->ConsultarStatus(result);
      if (!result.test(stErroLeitura)) break;
    }
    // The inverted-signal setting flips the drawer bit after the loop, even when the last read
    // failed.
    if (ConfigGaveta.SinalInvertido) result.flip(stGavetaAberta);
  }

  // Names are logged only when a bit is set. Indices run from 0 through kUltimoTipoStatus
  // inclusive, each followed by ", ".
  if (result.any()) {
    std::string nomes = "   ";
    for (int32_t s = 0; s <= kUltimoTipoStatus; ++s)
      if (result.test(static_cast<size_t>(s)))
        nomes += TOrvPosTipoStatusNome(static_cast<TOrvPosTipoStatus>(s)) + ", ";
    GravarLog(nomes, false, true);
  }
  return result;
}

std::string TOrvPosPrinter::LerInfoImpressora() {
  GravarLog("LerInfoImpressora", false, true);
  // Throws before any activation, so a write-only port is left exactly as it was.
  if (!PortaLegivel())
    throw EPosPrinterException("Leitura de Informações não disponível na porta: " +
                               TOrvDeviceTypeNome(FDevice->DeviceType()));
  TRestauraAtivo restaura(*this);
  Ativar();
  AtivarPorta();
  const std::string result = FModeloClasse->LerInfo();
  // Logged with translation so any control bytes in the reply show by name.
  if (!result.empty()) GravarLog("   " + result, true, true);
  return result;
}

// On a write-only port every feature becomes -1 without a read. Otherwise each feature takes the
// integer after its "Name=" line in the information text; a missing line or a non-number gives 0.
// For example, "Cheque=1" gives 1. If LerInfoImpressora throws, the cache keeps -2 and the next
// call reads again.
void TOrvPosPrinter::LerFuncionalidades() {
  if (!PortaLegivel()) {
    FFuncionalidades.fill(-1);
    return;
  }
  TStringList linhas;
  linhas.SetText(LerInfoImpressora());
  for (size_t i = 0; i < FFuncionalidades.size(); ++i) {
    const std::string prefixo = std::string(kFuncionalidades[i]) + "=";
    int32_t valor = 0;
    for (const std::string& l : linhas.Strings)
      if (l.compare(0, prefixo.size(), prefixo) == 0) {
        valor = StrToIntDef(l.substr(prefixo.size()), 0);
        break;
      }
    FFuncionalidades[i] = valor;
  }
}

int32_t TOrvPosPrinter::TemCheque() {
  // -2 means not read yet, so the information is read at most once. After that the cached value,
  // even 0, is returned.
  if (FFuncionalidades[kCheque] == -2) LerFuncionalidades();
  return FFuncionalidades[kCheque];
}

std::string TOrvPosPrinter::TxRx(const std::string& ACmd, uint8_t BytesToRead, int32_t ATimeOut,
                                 bool WaitForTerminator) {
  FDevice->Limpar();
  GravarLog("TX -> " + ACmd, true, true);

  // 0 means use the device's own time-out, raised on TCP to kTimeOutMinimoTCP. Any non-zero value
  // is used as given, on TCP too.
  int32_t timeOut = ATimeOut;
  if (timeOut == 0) {
    timeOut = FDevice->TimeOut();
    if (FDevice->DeviceType() == dtTCP) timeOut = std::max(timeOut, kTimeOutMinimoTCP);
  }

  // Saved so both the normal path and the catch below can put the device's time-out and byte
  // interval back. The catch rethrows after restoring.
  const int32_t timeOutAnterior = FDevice->TimeOut();
  const int32_t intervaloAnterior = FDevice->SendBytesInterval;
  std::string result;
  try {
    FDevice->SetTimeOut(timeOut);
    if (!ACmd.empty()) {
      // The interval is zeroed so the command goes out in one burst. An empty ACmd skips the send
      // and only reads.
      FDevice->SendBytesInterval = 0;
      FDevice->EnviaString(ACmd);
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // With WaitForTerminator, BytesToRead stops being a count and becomes the terminator byte: 13
    // reads up to the byte of value 13.
    if (WaitForTerminator)
      result = FDevice->LeString(timeOut, 0, std::string(1, static_cast<char>(BytesToRead)));
    else
      result = FDevice->LeString(timeOut, BytesToRead);
  } catch (...) {
    FDevice->SetTimeOut(timeOutAnterior);
    FDevice->SendBytesInterval = intervaloAnterior;
    throw;
  }
  FDevice->SetTimeOut(timeOutAnterior);
  FDevice->SendBytesInterval = intervaloAnterior;

  GravarLog("RX <- " + result, true, true);
  return result;
}

// --- Layout ------------------------------------------------------------------------

int32_t TOrvPosPrinter::ColunasEmCondensado() const {
  // The normal column count is divided by the model's ratio and truncated. For example, 48 / 0.75
  // gives 64. A ratio of 0 or below falls back to the normal count.
  const double razao = FModeloClasse->RazaoColunaFonte.Condensada;
  return razao > 0 ? static_cast<int32_t>(ColunasFonteNormal / razao) : ColunasFonteNormal;
}

int32_t TOrvPosPrinter::ColunasEmExpandido() const {
  // Same rule with the expanded ratio: 48 columns with a ratio of 2 gives 24.
  const double razao = FModeloClasse->RazaoColunaFonte.Expandida;
  return razao > 0 ? static_cast<int32_t>(ColunasFonteNormal / razao) : ColunasFonteNormal;
}

int32_t TOrvPosPrinter::ColunasDaFonteAtual() const {
  // Condensed is tested first, so it wins when both condensed and expanded are on.
  if (FFonteStatus.test(ftCondensado)) return ColunasEmCondensado();
  if (FFonteStatus.test(ftExpandido)) return ColunasEmExpandido();
  return ColunasFonteNormal;
}

int32_t TOrvPosPrinter::AlturaDeLinhasEmPontos(int32_t NLinhas) const {
  // A spacing of 0 is counted as 60 dots, and each line adds 2. Three lines at the default give 3
  // × 62 = 186.
  const int32_t espaco = EspacoEntreLinhas == 0 ? 60 : EspacoEntreLinhas;
  return NLinhas * (espaco + 2);
}

int32_t TOrvPosPrinter::AlturaDoQRCodeEmPontos(const std::string& ACodigo) const {
  // Upper length bound (exclusive) and module count of each QR size.
  static const struct {
    size_t ate;
    int32_t modulos;
  } kTamanhos[] = {{20, 21},  {38, 25},  {61, 29},  {90, 33},  {122, 37},
                   {154, 41}, {178, 45}, {221, 49}, {262, 53}, {311, 57},
                   {366, 61}, {419, 65}, {483, 69}, {528, 73}, {600, 77}};
  // The first row whose bound exceeds the length decides the size. A 50-byte code picks 29
  // modules, giving (29 + 10) × 8 = 312.
  for (const auto& t : kTamanhos)
    if (ACodigo.size() < t.ate) return (t.modulos + 10) * 8;
  throw EPosPrinterException("QRCode muito grande");
}

std::string TOrvPosPrinter::ConfigurarRegiaoModoPagina(int32_t AEsquerda, int32_t ATopo,
                                                       int32_t AAltura, int32_t ALargura,
                                                       TOrvPosDirecao ADirecao) const {
  // Each value becomes a block tag that TraduzirTagBlocoTabela stores in ConfigModoPagina. The
  // trailing "</mp_configurar>" then sends the stored region, so it must come last. The spacing
  // comes from the component's EspacoEntreLinhas.
  auto bloco = [](const std::string& nome, int32_t valor) {
    return "<" + nome + ">" + std::to_string(valor) + "</" + nome + ">";
  };
  return bloco("mp_direcao", ADirecao) + bloco("mp_esquerda", AEsquerda) +
         bloco("mp_topo", ATopo) + bloco("mp_altura", AAltura) +
         bloco("mp_largura", ALargura) + bloco("mp_espaco", EspacoEntreLinhas) +
         "</mp_configurar>";
}

const TStringList& TOrvPosPrinter::GetTagsSemSuporte() const {
  // The list belongs to the current model object.
  return FModeloClasse->TagsNaoSuportadas;
}

bool TOrvPosPrinter::ArquivoBMPMonocromatico(const std::string& ArqBMP) {
  std::error_code erro;
  // The error_code overload keeps a bad or missing path from throwing. A blank name or a
  // non-regular file returns false without opening anything.
  if (Trim(ArqBMP).empty() || !std::filesystem::is_regular_file(ArqBMP, erro)) return false;
  std::ifstream arquivo(ArqBMP, std::ios::binary);
  if (!arquivo) return false;
  return StreamBMPMonocromatico(arquivo, true);
}

}  // namespace orv
