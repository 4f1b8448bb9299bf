// posprinter/models/esc_pos_star.h - TOrvEscPosStar (ppEscPosStar): Star
// printers in their ESC/POS mode, with Star's drawer, status and beep.
#pragma once
#include <string>

#include "posprinter/escpos/escpos_epson.h"

namespace orv {

class TOrvEscPosStar : public TOrvEscPosEpson {
 public:
  explicit TOrvEscPosStar(TOrvPosPrinter* APosPrinter);

  // FS . (Kanji off) before the ESC/POS code page.
  std::string ComandoPaginaCodigo(TOrvPosPaginaCodigo APagCodigo) override;
  std::string ComandoGaveta(int32_t NumGaveta = 1) override;
  // Activates the printer; never raises: a failure adds stErroLeitura.
  void ConsultarStatus(TOrvPosPrinterStatus& AStatus) override;
  // Empty when the printer gives no firmware.
  std::string LerInfo() override;
  // Bit-image bands with no line feed between them.
  std::string ComandoImprimirImagemRasterStr(const std::string& RasterStr, int32_t AWidth,
                                             int32_t AHeight) override;
};

}  // namespace orv
