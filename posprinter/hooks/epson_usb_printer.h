// posprinter/hooks/epson_usb_printer.h - Epson USB printers through the
// vendor library "libInterfaceEpsonNF.so" (the program's folder). The
// library passes no printer replies through, so the hook answers the
// ESC/POS status (DLE EOT) and identification (GS I) queries itself from
// the library's query functions.
#pragma once
#include <cstdint>
#include <string>

#include "posprinter/hooks/pos_printer_hook.h"

namespace orv {

class TEpsonUSBPrinter : public TOrvPosPrinterHook {
 public:
  // The library's entry points; texts are 8-bit and NUL-terminated, and the
  // query buffers are 32 characters (4 for the slip flags).
  using TIniciaPorta = int32_t(const char* porta);
  using TFechaPorta = int32_t();
  using TComandoTX = int32_t(const char* comando, int32_t tamanho);
  using TLe_Status = int32_t();
  using TLe_Status_Gaveta = int32_t();
  using TLe_Status_Slip = int32_t(char* flags);
  using TLeModelo = int32_t(char* modelo);
  using TLeNumeroSerie = int32_t(char* serie);
  using TLeMICR = int32_t(char* micr);

  TEpsonUSBPrinter();
  ~TEpsonUSBPrinter() override;

  void Inicializar() override;
  void Abrir(const std::string& APort) override;
  void Fechar() override;
  // Status and identification queries are kept for the next ReadData;
  // anything else goes to the printer.
  void WriteData(const std::string& AData) override;
  // The reply to the pending query; both arguments are unused.
  std::string ReadData(int32_t NumBytes, int32_t ATimeOut) override;

  static bool BibliotecaDisponivel();
  static std::string Brand() { return "EPSON"; }
  std::string NomeClasse() const override { return "TEpsonUSBPrinter"; }

 protected:
  void CarregarFuncoes() override;
  void DescarregarFuncoes() override;

 private:
  std::string RespostaStatus(int32_t AConsulta);
  std::string RespostaIdentificacao(char APedido);
  std::string Modelo();

  TIniciaPorta* xIniciaPorta = nullptr;
  TFechaPorta* xFechaPorta = nullptr;
  TComandoTX* xComandoTX = nullptr;
  TLe_Status* xLe_Status = nullptr;
  TLe_Status_Gaveta* xLe_Status_Gaveta = nullptr;
  TLe_Status_Slip* xLe_Status_Slip = nullptr;
  TLeModelo* xLeModelo = nullptr;
  TLeNumeroSerie* xLeNumeroSerie = nullptr;
  TLeMICR* xLeMICR = nullptr;

  int32_t FConsultaPendente = 0;   // DLE EOT n; 0 = none
  char FPedidoPendente = ' ';      // GS I n, "b" for a MICR read; blank = none
  std::string FModelo;             // read once from the library
};

// The library's file name on this platform.
inline constexpr const char* CBibliotecaEpson = "libInterfaceEpsonNF.so";

}  // namespace orv
