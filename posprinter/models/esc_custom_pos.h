// posprinter/models/esc_custom_pos.h - TOrvEscCustomPos (ppCustomPos):
// ESC/POS without page mode, beep or condensed commands; italic is a bit of
// ESC !, logos are the legacy image 1 only and cannot be stored from here.
#pragma once
#include <string>

#include "posprinter/escpos/escpos_epson.h"

namespace orv {

class TOrvEscCustomPos : public TOrvEscPosEpson {
 public:
  explicit TOrvEscCustomPos(TOrvPosPrinter* APosPrinter);

  std::string ComandoQrCode(const std::string& ACodigo) override;
  // ESC ! for the resulting state, italic included (bit 6).
  std::string ComandoFonte(TOrvPosTipoFonte TipoFonte, bool Ligar) override;
  std::string ComandoConfiguraModoPagina() override;  // empty: no page mode
  std::string LerInfo() override;
  // Bit-image bands, a line feed after each.
  std::string ComandoImprimirImagemRasterStr(const std::string& RasterStr, int32_t AWidth,
                                             int32_t AHeight) override;
  // Both raise: storing and erasing logos is not supported here.
  std::string ComandoGravarLogoRasterStr(const std::string& RasterStr, int32_t AWidth,
                                         int32_t AHeight) override;
  std::string ComandoApagarLogo() override;
  // Only KeyCode1 1 with KeyCode2 0.
  void VerificarKeyCodes() override;
};

}  // namespace orv
