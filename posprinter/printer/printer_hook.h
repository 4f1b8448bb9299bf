// posprinter/printer/printer_hook.h - the base of the vendor-library printer
// hooks and the registry of hook classes. A hook opens, writes to and reads
// from a printer through its vendor's library; the printer component plugs
// it into the device's four hook callbacks for "DLL" ports.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/base/exceptions.h"
#include "posprinter/printer/printer_types.h"

namespace orv {

class EOrvPosPrinterHook : public Exception {
 public:
  using Exception::Exception;
};

class TOrvPosPrinterHook {
 public:
  TOrvPosPrinterHook() = default;
  // Runs the base Finalizar; a hook that overrides Finalizar calls its own
  // from its destructor (virtual calls do not reach it from here).
  virtual ~TOrvPosPrinterHook();
  TOrvPosPrinterHook(const TOrvPosPrinterHook&) = delete;
  TOrvPosPrinterHook& operator=(const TOrvPosPrinterHook&) = delete;

  std::string NomeMarca = "NONE";  // brand, for messages
  std::string NomeBiblioteca;      // vendor library file name
  TOrvPosPrinterModelo ModeloPosPrinter = ppEscPosEpson;
  std::string Porta;  // as given to the library; empty when closed

  virtual bool HookInicializado() const { return FHookInicializado; }
  virtual bool HookConectado() const { return FHookConectado; }
  // "<class> não foi inicializada" / "Não conectado a impressora <brand>".
  virtual void VerificarInicializada();
  virtual void VerificarConectada();
  virtual void CarregarFuncoes() {}
  // Releases NomeBiblioteca when initialised.
  virtual void DescarregarFuncoes();
  virtual void Inicializar();
  virtual void Finalizar();
  // "USB..." and "DLL..." ports become "USB"; others pass unchanged.
  virtual void Abrir(const std::string& APort);
  virtual void Fechar();
  virtual void WriteData(const std::string& AData);
  virtual std::string ReadData(int32_t NumBytes, int32_t ATimeOut);
  // The class name used in messages.
  virtual std::string NomeClasse() const { return "TOrvPosPrinterHook"; }

  // Class operations of the base.
  static bool BibliotecaDisponivel() { return true; }
  static std::string Brand() { return "NONE"; }

 protected:
  // Looks AName up in NomeBiblioteca; raises "Erro ao carregar a função: %s
  // na Biblioteca: %s" (entry cleared) when it or the library is missing.
  void CarregarFuncao(const std::string& AName, void*& AEntry);

  bool FHookInicializado = false;
  bool FHookConectado = false;
};

// A hook class: its class operations and a constructor.
struct TOrvPosPrinterHookClass {
  std::function<std::string()> Brand;
  std::function<bool()> BibliotecaDisponivel;
  std::function<std::unique_ptr<TOrvPosPrinterHook>()> Criar;
};

// Adds the class unless a class of the same brand is registered.
void RegistrarClasseHook(const TOrvPosPrinterHookClass& AClasse);
template <class T>
void RegistrarClasseHook() {
  RegistrarClasseHook(TOrvPosPrinterHookClass{&T::Brand, &T::BibliotecaDisponivel,
                                              [] { return std::make_unique<T>(); }});
}
// In registration order.
const std::vector<TOrvPosPrinterHookClass>& ClassesHookRegistradas();
void LimparClassesHook();

}  // namespace orv
