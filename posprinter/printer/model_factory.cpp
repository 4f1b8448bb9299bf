// posprinter/printer/model_factory.cpp - one case per model; each model adds
// its own line here.
#include "posprinter/printer/model_factory.h"

#include "posprinter/escpos/escpos_epson.h"
#include "posprinter/printer/printer_model.h"

namespace orv {

std::unique_ptr<TOrvPosPrinterClass> CriarModeloPosPrinter(TOrvPosPrinterModelo AModelo,
                                                           TOrvPosPrinter* APosPrinter) {
  switch (AModelo) {
    case ppTexto: {
      auto texto = std::make_unique<TOrvPosPrinterClass>(APosPrinter);
      texto->RazaoColunaFonte.Condensada = 1.0;
      texto->RazaoColunaFonte.Expandida = 1.0;
      return texto;
    }
    case ppEscPosEpson:
      return std::make_unique<TOrvEscPosEpson>(APosPrinter);
    default:
      break;
  }
  throw EPosPrinterException("Modelo de impressora não disponível: " +
                             TOrvPosPrinterModeloNome(AModelo));
}

}  // namespace orv
