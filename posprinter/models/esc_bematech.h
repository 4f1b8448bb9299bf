// posprinter/models/esc_bematech.h - TOrvEscBematech, the Bematech command
// set (ppEscBematech): ESC/POS-like, with its own QR code, drawer, code
// pages, status and identification (GS F8/F9).
#pragma once
#include <string>

#include "posprinter/printer/printer_model.h"

namespace orv {

class TOrvEscBematech : public TOrvPosPrinterClass {
 public:
  explicit TOrvEscBematech(TOrvPosPrinter* APosPrinter);

  // ESC/POS bar codes; the printer picks the Code 128 subset itself.
  std::string ComandoCodBarras(const std::string& ATag, const std::string& ACodigo) override;
  std::string ComandoQrCode(const std::string& ACodigo) override;
  std::string ComandoPaginaCodigo(TOrvPosPaginaCodigo APagCodigo) override;
  // The longer of the two pulse times, on drawer 1 or 2.
  std::string ComandoGaveta(int32_t NumGaveta = 1) override;
  // Switches the printer to its ESC/POS mode before the base's commands.
  std::string ComandoInicializa() override;
  // Never raises: a failed exchange adds stErroLeitura.
  void ConsultarStatus(TOrvPosPrinterStatus& AStatus) override;
  std::string LerInfo() override;
  std::string ComandoImprimirImagemRasterStr(const std::string& RasterStr, int32_t AWidth,
                                             int32_t AHeight) override;
  // FS p of image KeyCode1 (legacy number) when KeyCode2 is 0, else of the
  // two key codes read as a number (1 when they are not one).
  std::string ComandoLogo() override;
  // Only the legacy image 1: KeyCode1 1 and KeyCode2 0, else
  // "Bematech apenas aceitas KeyCode1=1, KeyCode2=0".
  std::string ComandoGravarLogoRasterStr(const std::string& RasterStr, int32_t AWidth,
                                         int32_t AHeight) override;
  std::string ComandoApagarLogo() override;
};

}  // namespace orv
