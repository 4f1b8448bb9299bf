// pos/printing/dav_printing.h - the sales screen's non-fiscal receipt, the DAV:
// the A5 receipt, the template "DAV.lrf" ("TIPO_1") or a 48-column text in the
// receipt printer's tag language ("TIPO_2") on the data module's first
// receipt printer.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/util/date_time.h"
#include "pos/data/records.h"

class QPlainTextEdit;

namespace pdv {

class TModuloDadosVendas;

// What the thermal DAV shows of a sale.
struct TItemDAV {
  double QTDE = 0;
  std::string UN, PRODUTO;
  double VALORUNITARIO = 0, VALORTOTAL = 0;
};
struct TDadosDAV {
  TEmitente emitente;
  double DATAVENDA = 0;
  double HORA = 0;  // of the sale's first payment, the only time a sale keeps
  int32_t CDCONTROLE = 0;
  std::string cliente;
  std::vector<TItemDAV> itens;
  std::vector<TFormaPagamento> pagamentos;
  double TOTALDAVENDA = 0;
};

// The thermal DAV's lines: a reprint says when the sale was made, not when it
// is printed.
std::vector<std::string> TextoCupomDAV(const TDadosDAV& dados);

// The receipt text buffer (the sales screen's hidden memo mm_cupom) and the
// DAV operations on it.
class TCupomDAV {
 public:
  // `memo`: the sales screen's hidden memo, which then shows the buffer.
  explicit TCupomDAV(TModuloDadosVendas& modulo, QPlainTextEdit* memo = nullptr)
      : FModulo(modulo), FMemo(memo) {}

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
  QPlainTextEdit* FMemo;
};

// The closing road's and the sales list's entries, on the sales screen's
// memo when the screen exists (each DAV starts from an empty buffer).
void ImprimirDAV(int32_t NrVenda);
void ImprimirCupomDAV(int32_t NrVenda);

}  // namespace pdv
