// posprinter/hooks/elgin_usb_printer.h - Elgin USB printers through the
// vendor library "libHprtPrinter.so" (the program's folder): one printer
// instance, a port opened by name, and raw bytes both ways.
#pragma once
#include <cstdint>
#include <string>

#include "posprinter/hooks/pos_printer_hook.h"

namespace orv {

class TElginUSBPrinter : public TOrvPosPrinterHook {
 public:
  // The library's entry points; text arguments are NUL-terminated UTF-16.
  using TPrtPrinterCreatorW = int32_t(void** handle, const char16_t* model);
  using TPrtPortOpenW = int32_t(void* handle, const char16_t* port);
  using TPrtPortClose = int32_t(void* handle);
  using TPrtDirectIO = int32_t(void* handle, const uint8_t* writeData, uint32_t writeNum,
                               uint8_t* readData, uint32_t readNum, uint32_t* readedNum);

  TElginUSBPrinter();
  ~TElginUSBPrinter() override;

  // True while the library's printer instance exists.
  bool HookInicializado() const override { return FHandle != nullptr; }

  void Inicializar() override;
  void Finalizar() override;
  void Abrir(const std::string& APort) override;
  void Fechar() override;
  // Raises when the library wrote other than every byte.
  void WriteData(const std::string& AData) override;
  // Whatever the library has, up to 1024 bytes; the library decides how
  // long to wait, so both arguments are unused.
  std::string ReadData(int32_t NumBytes, int32_t ATimeOut) override;

  static bool BibliotecaDisponivel();
  static std::string Brand() { return "ELGIN"; }
  std::string NomeClasse() const override { return "TElginUSBPrinter"; }

 protected:
  void CarregarFuncoes() override;
  void DescarregarFuncoes() override;

 private:
  void* FHandle = nullptr;
  TPrtPrinterCreatorW* xPrtPrinterCreatorW = nullptr;
  TPrtPortOpenW* xPrtPortOpenW = nullptr;
  TPrtPortClose* xPrtPortClose = nullptr;
  TPrtDirectIO* xPrtDirectIO = nullptr;
};

// The library's file name on this platform.
inline constexpr const char* CBibliotecaElgin = "libHprtPrinter.so";

}  // namespace orv
