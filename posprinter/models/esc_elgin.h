// posprinter/models/esc_elgin.h - TOrvEscElgin (ppEscVox): the Bematech
// command set with Elgin's QR code, drawer and status byte.
#pragma once
#include <string>

#include "posprinter/models/esc_bematech.h"

namespace orv {

class TOrvEscElgin : public TOrvEscBematech {
 public:
  explicit TOrvEscElgin(TOrvPosPrinter* APosPrinter);

  std::string ComandoQrCode(const std::string& ACodigo) override;
  // Drawer 1 whatever the number, for the longer of the two pulse times.
  std::string ComandoGaveta(int32_t NumGaveta = 1) override;
  // One ENQ byte; never raises: a failed exchange adds stErroLeitura.
  void ConsultarStatus(TOrvPosPrinterStatus& AStatus) override;
};

}  // namespace orv
