// posprinter/printer/model_factory.cpp - one case per model; each model adds
// its own line here.
#include "posprinter/printer/model_factory.h"

#include "posprinter/escpos/escpos_epson.h"
#include "posprinter/models/esc_bematech.h"
#include "posprinter/models/esc_custom_pos.h"
#include "posprinter/models/esc_daruma.h"
#include "posprinter/models/esc_datecs.h"
#include "posprinter/models/esc_diebold.h"
#include "posprinter/models/esc_elgin.h"
#include "posprinter/models/esc_epson_p2.h"
#include "posprinter/models/esc_gprinter.h"
#include "posprinter/models/esc_pos_star.h"
#include "posprinter/models/esc_sunmi.h"
#include "posprinter/models/esc_zjiang.h"
#include "posprinter/printer/printer_model.h"

namespace orv {

// Returns a new object owned by the caller. Values without a case, ppExterno included, fall
// through to the exception below.
std::unique_ptr<TOrvPosPrinterClass> CriarModeloPosPrinter(TOrvPosPrinterModelo AModelo,
                                                           TOrvPosPrinter* APosPrinter) {
  switch (AModelo) {
    case ppTexto: {
      auto texto = std::make_unique<TOrvPosPrinterClass>(APosPrinter);
      // Plain text uses the base class with both font column ratios set to 1.0, so condensed and
      // expanded count the same as normal.
      texto->RazaoColunaFonte.Condensada = 1.0;
      texto->RazaoColunaFonte.Expandida = 1.0;
      return texto;
    }
    case ppEscPosEpson:
      return std::make_unique<TOrvEscPosEpson>(APosPrinter);
    case ppEscBematech:
      return std::make_unique<TOrvEscBematech>(APosPrinter);
    case ppEscDaruma:
      return std::make_unique<TOrvEscDaruma>(APosPrinter);
    // ppEscVox is served by the Elgin class.
    case ppEscVox:
      return std::make_unique<TOrvEscElgin>(APosPrinter);
    case ppEscDiebold:
      return std::make_unique<TOrvEscDiebold>(APosPrinter);
    case ppEscEpsonP2:
      return std::make_unique<TOrvEscEpsonP2>(APosPrinter);
    case ppCustomPos:
      return std::make_unique<TOrvEscCustomPos>(APosPrinter);
    case ppEscPosStar:
      return std::make_unique<TOrvEscPosStar>(APosPrinter);
    case ppEscZJiang:
      return std::make_unique<TOrvEscZJiang>(APosPrinter);
    case ppEscGPrinter:
      return std::make_unique<TOrvEscGPrinter>(APosPrinter);
    case ppEscDatecs:
      return std::make_unique<TOrvEscDatecs>(APosPrinter);
    case ppEscSunmi:
      return std::make_unique<TOrvEscSunmi>(APosPrinter);
    default:
      break;
  }
  // Reached for ppExterno, whose object the caller supplies, and for any value without a case
  // above; the message carries the model's name.
  throw EPosPrinterException("Modelo de impressora não disponível: " +
                             TOrvPosPrinterModeloNome(AModelo));
}

}  // namespace orv
