/*
 * Keeps the process-wide list of hook classes, seeded on first use with the Elgin hook and then
 * the Epson hook. It answers lookups by brand or by port text. Every lookup scans the list in
 * order, so registration order decides which brand PrimeiraMarcaHookDisponivel picks.
 */
#include "posprinter/hooks/hook_registry.h"

#include "foundation/util/text_utils.h"
#include "posprinter/hooks/elgin_usb_printer.h"
#include "posprinter/hooks/epson_usb_printer.h"

namespace orv {

namespace {

std::vector<TOrvPosPrinterHookClass>& Registro() {
  // A function-local static, so the list exists before any registration or lookup, whatever order
  // static objects start in.
  static std::vector<TOrvPosPrinterHookClass> registro{ClasseHook<TElginUSBPrinter>(),
                                                       ClasseHook<TEpsonUSBPrinter>()};
  return registro;
}

}  // namespace

void RegistrarClasseHook(const TOrvPosPrinterHookClass& AClasse) {
  auto& registro = Registro();
  for (const auto& c : registro)
    if (c.Tipo == AClasse.Tipo) return;
  registro.push_back(AClasse);
}

const std::vector<TOrvPosPrinterHookClass>& ClassesHookRegistradas() { return Registro(); }

std::string MarcaDaPortaHook(const std::string& APorta) {
  const std::string porta = UpperCase(APorta);
  // Example: "dll: epson " upper-cases to "DLL: EPSON ", and the text after ':' trims to "EPSON".
  const size_t p = porta.find(':');
  return p == std::string::npos ? std::string() : Trim(porta.substr(p + 1));
}

std::string PrimeiraMarcaHookDisponivel() {
  for (const auto& c : Registro())
    if (c.BibliotecaDisponivel()) return c.Brand();
  return {};
}

const TOrvPosPrinterHookClass* ClasseHookDaMarca(const std::string& AMarca) {
  for (const auto& c : Registro())
    if (c.Brand() == AMarca) return &c;
  return nullptr;
}

}  // namespace orv
