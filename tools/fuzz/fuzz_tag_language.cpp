// The receipt printer's tag language over any text, through the model the
// first byte picks: the bytes a receipt, a DANFCe or a template would send.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>

#include "posprinter/printer/pos_printer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
  if (tamanho == 0) return 0;
  // ppExterno needs a model object of the caller's: the others only.
  const auto modelo = static_cast<orv::TOrvPosPrinterModelo>(dados[0] % orv::ppExterno);
  const std::string texto(reinterpret_cast<const char*>(dados) + 1, tamanho - 1);
  orv::TOrvPosPrinter impressora;
  try {
    impressora.SetModelo(modelo);
    impressora.DecodificarTagsFormatacao(texto);
  } catch (const std::exception&) {
  }
  return 0;
}
