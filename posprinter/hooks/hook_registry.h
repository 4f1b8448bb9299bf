// posprinter/hooks/hook_registry.h - the registry of printer hook classes
// the printer component chooses from for a "DLL" port.
#pragma once
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "posprinter/hooks/pos_printer_hook.h"

namespace orv {

// A hook class as the registry keeps it: its class operations and a way to
// create an instance.
struct TOrvPosPrinterHookClass {
  std::type_index Tipo;
  std::string (*Brand)();
  bool (*BibliotecaDisponivel)();
  std::unique_ptr<TOrvPosPrinterHook> (*Criar)();
};

template <typename T>
TOrvPosPrinterHookClass ClasseHook() {
  return {std::type_index(typeid(T)), &T::Brand, &T::BibliotecaDisponivel,
          []() -> std::unique_ptr<TOrvPosPrinterHook> { return std::make_unique<T>(); }};
}

// Adds the class to the registry unless it is there already. The registry
// starts with the Elgin hook, then the Epson one.
void RegistrarClasseHook(const TOrvPosPrinterHookClass& AClasse);
template <typename T>
void RegistrarClasseHook() {
  RegistrarClasseHook(ClasseHook<T>());
}
// In registration order; an entry stays valid until the next registration.
const std::vector<TOrvPosPrinterHookClass>& ClassesHookRegistradas();

// What the printer component needs for a "DLL" port: the brand named after
// the port's first ":" (upper-cased, trimmed; empty when there is no ":"),
// the brand of the first registered class whose library is there (empty
// when none is), and the class of a brand, compared exactly (null when none).
std::string MarcaDaPortaHook(const std::string& APorta);
std::string PrimeiraMarcaHookDisponivel();
const TOrvPosPrinterHookClass* ClasseHookDaMarca(const std::string& AMarca);

}  // namespace orv
