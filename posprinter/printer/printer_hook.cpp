// posprinter/printer/printer_hook.cpp
#include "posprinter/printer/printer_hook.h"

#include "foundation/util/dynamic_library.h"
#include "foundation/util/text_utils.h"

namespace orv {

namespace {
// A function-local static is built on first use, so registrations made from other files' static
// initialisers find it ready.
std::vector<TOrvPosPrinterHookClass>& Registro() {
  static std::vector<TOrvPosPrinterHookClass> registro;
  return registro;
}
}  // namespace

TOrvPosPrinterHook::~TOrvPosPrinterHook() {
  // Exceptions from closing or unloading are swallowed so the destructor never throws.
  try {
    TOrvPosPrinterHook::Finalizar();
  } catch (...) {
  }
}

void TOrvPosPrinterHook::VerificarInicializada() {
  if (!HookInicializado()) throw EOrvPosPrinterHook(NomeClasse() + " não foi inicializada");
}

void TOrvPosPrinterHook::VerificarConectada() {
  if (!HookConectado()) throw EOrvPosPrinterHook("Não conectado a impressora " + NomeMarca);
}

void TOrvPosPrinterHook::DescarregarFuncoes() {
  if (HookInicializado()) DescarregarBibliotecaPorNome(NomeBiblioteca);
}

void TOrvPosPrinterHook::Inicializar() {
  if (HookInicializado()) return;
  CarregarFuncoes();
  // The flags change only after CarregarFuncoes returns, so a failed load leaves the hook
  // uninitialised and a later call tries again.
  FHookInicializado = true;
  FHookConectado = false;
  Porta.clear();
}

void TOrvPosPrinterHook::Finalizar() {
  if (!HookInicializado()) return;
  // Closing comes first and the flag is cleared last, because DescarregarFuncoes releases the
  // library only while HookInicializado is true.
  Fechar();
  DescarregarFuncoes();
  FHookInicializado = false;
}

void TOrvPosPrinterHook::Abrir(const std::string& APort) {
  if (HookConectado()) return;
  // A port shorter than three characters is compared whole; case is ignored, so "dll" and "Usb2"
  // both become "USB".
  const std::string prefixo = UpperCase(APort.substr(0, 3));
  Porta = (prefixo == "USB" || prefixo == "DLL") ? "USB" : APort;
  VerificarInicializada();
  FHookConectado = true;
}

void TOrvPosPrinterHook::Fechar() {
  if (!HookConectado()) return;
  Porta.clear();
  FHookConectado = false;
}

// The base only enforces the connected state and sends nothing.
void TOrvPosPrinterHook::WriteData(const std::string&) { VerificarConectada(); }

std::string TOrvPosPrinterHook::ReadData(int32_t, int32_t) {
  VerificarConectada();
  return "";
}

void TOrvPosPrinterHook::CarregarFuncao(const std::string& AName, void*& AEntry) {
  if (!CarregarFuncaoDaBiblioteca(NomeBiblioteca, AName, AEntry)) {
    AEntry = nullptr;
    throw EOrvPosPrinterHook("Erro ao carregar a função: " + AName + " na Biblioteca: " +
                             NomeBiblioteca);
  }
}

void RegistrarClasseHook(const TOrvPosPrinterHookClass& AClasse) {
  const std::string marca = AClasse.Brand();
  // The first class registered for a brand wins; later ones are dropped without error.
  for (const TOrvPosPrinterHookClass& c : Registro())
    if (c.Brand() == marca) return;
  Registro().push_back(AClasse);
}

const std::vector<TOrvPosPrinterHookClass>& ClassesHookRegistradas() { return Registro(); }

void LimparClassesHook() { Registro().clear(); }

}  // namespace orv
