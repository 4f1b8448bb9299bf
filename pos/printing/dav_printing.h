// pos/printing/dav_printing.h - the sales screen's non-fiscal receipt, the DAV:
// the A5 receipt, the template "DAV.lrf" ("TIPO_1") or a 48-column text in the
// receipt printer's tag language ("TIPO_2") on the data module's first
// receipt printer.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "pos/printing/thermal_texts.h"

namespace pdv {

class TModuloDadosVendas;

// Where the receipt buffer shows as it is built: the sales screen's hidden
// memo (pos/screens/receipt_memo.h). Empty members: nowhere.
struct TVisorCupom {
  std::function<void()> Limpar;
  std::function<void(const std::string& linha)> Adicionar;
};

// The receipt text buffer (the sales screen's hidden memo mm_cupom) and the
// DAV operations on it.
class TCupomDAV {
 public:
  explicit TCupomDAV(TModuloDadosVendas& modulo, TVisorCupom visor = {})
      : FModulo(modulo), FVisor(std::move(visor)) {}

  // Asks "Deseja imprimir o cupom não fiscal ?" and prints by
  // ESTILOIMPRESSAORECIBOVENDA: "TERMICA" the DAV, "A5" the A5 receipt.
  void ImprimirDAV(int32_t NrVenda);
  // The DAV of a sale by TIPOIMPRESSAODAV. A missing setting, template or
  // sale shows its message and stops the caller silently (EAbort); printer
  // errors pass through.
  void ImprimirCupomDAV(int32_t NrVenda);
  void AdicionarLinhaCupom(const std::string& texto);
  // Prints the buffer as it stands, without rebuilding it.
  void ImprimirCupom();

  std::vector<std::string> mm_cupom;

 private:
  void DAVModelo(int32_t NrVenda);
  TDadosDAV LerDadosDAV(int32_t NrVenda);
  void LimparCupom();
  TModuloDadosVendas& FModulo;
  TVisorCupom FVisor;
};

// The closing road's and the sales list's entries, on the program's data
// module (each DAV starts from an empty buffer).
void ImprimirDAV(int32_t NrVenda, const TVisorCupom& visor = {});
void ImprimirCupomDAV(int32_t NrVenda, const TVisorCupom& visor = {});

}  // namespace pdv
