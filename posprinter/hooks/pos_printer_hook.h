// posprinter/hooks/pos_printer_hook.h - printer hooks: USB receipt printers
// driven through their vendor's shared library instead of a port. The
// printer component plugs a hook into its device's four "DLL" callbacks.
#pragma once
#include <cstdint>
#include <string>

#include "foundation/base/exceptions.h"
#include "posprinter/printer/printer_types.h"

namespace orv {

// The hooks' errors. Messages are UTF-8.
class EOrvPosPrinterHook : public EOrvException {
 public:
  using EOrvException::EOrvException;
};

class TOrvPosPrinterHook {
 public:
  TOrvPosPrinterHook();
  // Runs Finalizar; descendants that override it run their own first.
  virtual ~TOrvPosPrinterHook();
  TOrvPosPrinterHook(const TOrvPosPrinterHook&) = delete;
  TOrvPosPrinterHook& operator=(const TOrvPosPrinterHook&) = delete;

  // The library functions are loaded and the hook is ready.
  virtual bool HookInicializado() const { return FHookInicializado; }
  // The port is open.
  virtual bool HookConectado() const { return FHookConectado; }

  // Loads the library functions; nothing when already initialised.
  virtual void Inicializar();
  // Closes the port and releases the library.
  virtual void Finalizar();
  // "USB..."/"DLL..." ports become "USB"; any other text is passed as is.
  virtual void Abrir(const std::string& APort);
  virtual void Fechar();
  virtual void WriteData(const std::string& AData);
  virtual std::string ReadData(int32_t NumBytes, int32_t ATimeOut);

  // The base's class operations; each hook class has its own.
  static bool BibliotecaDisponivel() { return true; }
  static std::string Brand() { return "NONE"; }

  // The printer brand used in messages.
  std::string NomeMarca = "NONE";
  // The vendor library's file name, looked for in the program's folder.
  std::string NomeBiblioteca;
  // The model the printer must use with this hook; every hook here speaks
  // ESC/POS.
  TOrvPosPrinterModelo ModeloPosPrinter = ppEscPosEpson;
  // The port text given to the library; empty while closed.
  std::string Porta;

  // The class name used in "não foi inicializada".
  virtual std::string NomeClasse() const { return "TOrvPosPrinterHook"; }

  // "<class> não foi inicializada" / "Não conectado a impressora <brand>".
  virtual void VerificarInicializada() const;
  virtual void VerificarConectada() const;

 protected:
  virtual void CarregarFuncoes() {}
  // Releases the library when initialised.
  virtual void DescarregarFuncoes();
  // Gives back every reference CarregarFuncao took on the library.
  void LiberarBiblioteca();

  // Looks AFuncao up in NomeBiblioteca, loading it from the program's
  // folder; raises "Erro ao carregar a função..." and clears the entry
  // point when either is missing.
  template <typename F>
  void CarregarFuncao(const std::string& AFuncao, F*& AEntrada) {
    AEntrada = reinterpret_cast<F*>(CarregarPonteiro(AFuncao));
  }

  bool FHookInicializado = false;
  bool FHookConectado = false;

 private:
  void* CarregarPonteiro(const std::string& AFuncao);
  int32_t FReferencias = 0;  // taken by CarregarFuncao
};

// The full name of a vendor library in the program's folder.
std::string CaminhoBibliotecaHook(const std::string& ANomeBiblioteca);

}  // namespace orv
