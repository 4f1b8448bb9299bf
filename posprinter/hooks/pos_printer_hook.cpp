/*
 * Implements the base hook's life cycle. Inicializar loads the vendor library's functions through
 * the descendant's CarregarFuncoes, Abrir marks the port open, Fechar closes it, and Finalizar
 * closes the port and releases the library. Each function lookup that loads the library adds one
 * to FReferencias, and LiberarBiblioteca unloads it that many times. WriteData and ReadData here
 * only check the connection; descendants move the data.
 */
#include "posprinter/hooks/pos_printer_hook.h"

#include "foundation/util/dynamic_library.h"
#include "foundation/util/files.h"
#include "foundation/util/text_utils.h"

namespace orv {

std::string CaminhoBibliotecaHook(const std::string& ANomeBiblioteca) {
  return ApplicationPath() + ANomeBiblioteca;
}

TOrvPosPrinterHook::TOrvPosPrinterHook() = default;

TOrvPosPrinterHook::~TOrvPosPrinterHook() {
  try {
    TOrvPosPrinterHook::Finalizar();
  } catch (...) {
    // A destructor cannot report a port that failed to close.
  }
}

void TOrvPosPrinterHook::Inicializar() {
  if (HookInicializado()) return;
  try {
    CarregarFuncoes();
  } catch (...) {
    // A partial load has already taken references for the functions found so far, so they are
    // given back before the error propagates.
    LiberarBiblioteca();
    throw;
  }
  FHookInicializado = true;
  FHookConectado = false;
  Porta.clear();
}

void TOrvPosPrinterHook::Finalizar() {
  if (!HookInicializado()) return;
  Fechar();
  DescarregarFuncoes();
  FHookInicializado = false;
}

void TOrvPosPrinterHook::DescarregarFuncoes() {
  if (HookInicializado()) LiberarBiblioteca();
}

void TOrvPosPrinterHook::LiberarBiblioteca() {
  const std::string caminho = CaminhoBibliotecaHook(NomeBiblioteca);
  // Unloads once per reference taken, and ends at 0, so a second call does nothing.
  for (; FReferencias > 0; --FReferencias) DescarregarBibliotecaPorNome(caminho);
}

void* TOrvPosPrinterHook::CarregarPonteiro(const std::string& AFuncao) {
  void* entrada = nullptr;
  TLibHandle biblioteca = nullptr;
  const bool ok = CarregarFuncaoDaBiblioteca(CaminhoBibliotecaHook(NomeBiblioteca), AFuncao,
                                             entrada, biblioteca);
  // Counted whenever a library handle came back, even when the function was missing, so that load
  // is released too.
  if (biblioteca != nullptr) ++FReferencias;
  if (!ok) {
    throw EOrvPosPrinterHook("Erro ao carregar a função: " + AFuncao +
                             " na Biblioteca: " + NomeBiblioteca);
  }
  return entrada;
}

void TOrvPosPrinterHook::Abrir(const std::string& APort) {
  if (HookConectado()) return;
  const std::string inicio = UpperCase(APort.substr(0, 3));
  // Example: "usb001" gives "USB", which is found, so the port becomes "USB"; "COM1" gives "COM",
  // which is not found, so the text is kept. A shorter text such as "U" also matches. An empty
  // text is excluded, because find("") matches anywhere.
  if (!inicio.empty() && std::string("USB|DLL").find(inicio) != std::string::npos)
    Porta = "USB";
  else
    Porta = APort;
  // Porta is already set if this throws; descendants' Abrir clears it in their catch.
  VerificarInicializada();
  FHookConectado = true;
}

void TOrvPosPrinterHook::Fechar() {
  if (!HookConectado()) return;
  Porta.clear();
  FHookConectado = false;
}

void TOrvPosPrinterHook::WriteData(const std::string&) { VerificarConectada(); }

std::string TOrvPosPrinterHook::ReadData(int32_t, int32_t) {
  VerificarConectada();
  return {};
}

void TOrvPosPrinterHook::VerificarInicializada() const {
  if (!HookInicializado()) throw EOrvPosPrinterHook(NomeClasse() + " não foi inicializada");
}

void TOrvPosPrinterHook::VerificarConectada() const {
  if (!HookConectado()) throw EOrvPosPrinterHook("Não conectado a impressora " + NomeMarca);
}

}  // namespace orv
