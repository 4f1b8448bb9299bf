/*
 * Drives an Elgin USB printer through four functions of its vendor library. CarregarFuncoes binds
 * the entry points, and Inicializar creates the library's printer instance, whose handle is what
 * marks the hook initialised. Abrir opens the port by its UTF-16 name, and WriteData and ReadData
 * pass raw bytes through PrtDirectIO. Inicializar must run, then Abrir, before any data moves;
 * Fechar and Finalizar undo them. A failed Inicializar or Abrir leaves the hook as it was before
 * the call.
 */
#include "posprinter/hooks/elgin_usb_printer.h"

#include <filesystem>

#include "posprinter/qrcode/utf16.h"

namespace orv {

TElginUSBPrinter::TElginUSBPrinter() {
  NomeMarca = "ELGIN";
  NomeBiblioteca = CBibliotecaElgin;
}

TElginUSBPrinter::~TElginUSBPrinter() {
  try {
    Finalizar();
  } catch (...) {
    // A destructor cannot report a port that failed to close.
  }
}

bool TElginUSBPrinter::BibliotecaDisponivel() {
  std::error_code ec;
  return std::filesystem::is_regular_file(CaminhoBibliotecaHook(CBibliotecaElgin), ec);
}

void TElginUSBPrinter::CarregarFuncoes() {
  // Initialised means the handle exists, so bound entry points are not looked up again and no
  // second set of library references is taken.
  if (HookInicializado()) return;
  CarregarFuncao("PrtPrinterCreatorW", xPrtPrinterCreatorW);
  CarregarFuncao("PrtPortOpenW", xPrtPortOpenW);
  CarregarFuncao("PrtPortClose", xPrtPortClose);
  CarregarFuncao("PrtDirectIO", xPrtDirectIO);
}

void TElginUSBPrinter::DescarregarFuncoes() {
  TOrvPosPrinterHook::DescarregarFuncoes();
  xPrtPrinterCreatorW = nullptr;
  xPrtPortOpenW = nullptr;
  xPrtPortClose = nullptr;
  xPrtDirectIO = nullptr;
}

void TElginUSBPrinter::Inicializar() {
  if (HookInicializado()) return;
  TOrvPosPrinterHook::Inicializar();
  FHandle = nullptr;
  // The handle the library writes here is what HookInicializado tests from now on.
  const int32_t ret = xPrtPrinterCreatorW(&FHandle, u"i7");
  if (ret != 0) {
    // The hook stays as if never initialised.
    FHandle = nullptr;
    // FHandle is already null, so the base DescarregarFuncoes would skip the release; the library
    // is released directly, and DescarregarFuncoes then only clears the pointers.
    FHookInicializado = false;
    LiberarBiblioteca();
    DescarregarFuncoes();
    throw EOrvPosPrinterHook("Erro ao criar instância do Objeto da impressora ELGIN: " +
                             std::to_string(ret));
  }
}

void TElginUSBPrinter::Finalizar() {
  TOrvPosPrinterHook::Finalizar();
  // Cleared only after the base has closed the port and released the library, because the base
  // checks HookInicializado, which is the handle, before doing either.
  FHandle = nullptr;
}

void TElginUSBPrinter::Abrir(const std::string& APort) {
  if (HookConectado()) return;
  try {
    TOrvPosPrinterHook::Abrir(APort);
    // Uses Porta, not APort: the base has already turned any "USB…" or "DLL…" text into "USB".
    const std::u16string porta = Utf8ParaUtf16(Porta);
    if (xPrtPortOpenW(FHandle, porta.c_str()) != 0)
      throw Exception("Erro ao Abrir porta " + Porta + " da impressora " + NomeMarca);
  } catch (...) {
    // Undoes the connected state the base set, so a later Abrir tries again instead of returning
    // early.
    FHookConectado = false;
    Porta.clear();
    throw;
  }
}

void TElginUSBPrinter::Fechar() {
  if (!HookConectado()) return;
  // On failure the port stays marked open, so Fechar can be called again.
  if (xPrtPortClose(FHandle) != 0)
    throw Exception("Erro ao Fechar a porta " + Porta + " da impressora " + NomeMarca);
  TOrvPosPrinterHook::Fechar();
}

void TElginUSBPrinter::WriteData(const std::string& AData) {
  VerificarConectada();
  // The library answers the count of bytes written: anything else (a
  // negative code, a short write) means the receipt did not reach the printer.
  const int32_t escritos = xPrtDirectIO(FHandle, reinterpret_cast<const uint8_t*>(AData.data()),
                                        static_cast<uint32_t>(AData.size()), nullptr, 0, nullptr);
  if (escritos < 0 || static_cast<size_t>(escritos) != AData.size())
    throw Exception("Erro ao Enviar Dados para porta " + Porta + " da impressora " + NomeMarca +
                    ": PrtDirectIO retornou " + std::to_string(escritos) + " para " +
                    std::to_string(AData.size()) + " bytes");
}

std::string TElginUSBPrinter::ReadData(int32_t, int32_t) {
  VerificarConectada();
  uint8_t buffer[1024];
  uint32_t lidos = 0;
  xPrtDirectIO(FHandle, nullptr, 0, buffer, sizeof buffer, &lidos);
  // lidos starts at 0, so nothing reported gives an empty string; a count above the buffer is
  // capped so the string never reaches past its 1024 bytes.
  if (lidos > sizeof buffer) lidos = sizeof buffer;
  return std::string(reinterpret_cast<const char*>(buffer), lidos);
}

}  // namespace orv
