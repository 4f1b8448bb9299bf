// posprinter/printer/model_factory.h - the model object of each printer
// model (ppExterno excepted: the caller supplies that one).
#pragma once
#include <memory>

#include "posprinter/printer/printer_types.h"

namespace orv {

class TOrvPosPrinter;
class TOrvPosPrinterClass;

// A new model object for AModelo, reading its settings from APosPrinter.
// Raises EPosPrinterException for ppExterno and for a model this build
// does not hold.
std::unique_ptr<TOrvPosPrinterClass> CriarModeloPosPrinter(TOrvPosPrinterModelo AModelo,
                                                           TOrvPosPrinter* APosPrinter);

}  // namespace orv
