// posprinter/models/esc_sunmi.h - TOrvEscSunmi (ppEscSunmi): ESC/POS where
// font B and italic are bits of ESC !, without condensed commands or logos.
#pragma once
#include <string>

#include "posprinter/escpos/escpos_epson.h"

namespace orv {

class TOrvEscSunmi : public TOrvEscPosEpson {
 public:
  explicit TOrvEscSunmi(TOrvPosPrinter* APosPrinter);

  std::string ComandoQrCode(const std::string& ACodigo) override;
  // FS . (Kanji off) before the ESC/POS code page.
  std::string ComandoPaginaCodigo(TOrvPosPaginaCodigo APagCodigo) override;
  // ESC ! for the resulting state; font B counts as condensed (bit 0) and
  // italic is bit 6.
  std::string ComandoFonte(TOrvPosTipoFonte TipoFonte, bool Ligar) override;
  // Empty when the printer gives no firmware.
  std::string LerInfo() override;
  // Bit-image bands with no line feed between them.
  std::string ComandoImprimirImagemRasterStr(const std::string& RasterStr, int32_t AWidth,
                                             int32_t AHeight) override;
  // No stored logos: all three are empty.
  std::string ComandoLogo() override;
  std::string ComandoGravarLogoRasterStr(const std::string& RasterStr, int32_t AWidth,
                                         int32_t AHeight) override;
  std::string ComandoApagarLogo() override;
};

}  // namespace orv
