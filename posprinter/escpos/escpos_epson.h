// posprinter/escpos/escpos_epson.h - TOrvEscPosEpson, the model for the
// ESC/POS command language (ppEscPosEpson). The ESC/POS variants derive from
// it and change only parts of it.
#pragma once
#include <cstdint>
#include <string>

#include "posprinter/printer/printer_model.h"

namespace orv {

class TOrvEscPosEpson : public TOrvPosPrinterClass {
 public:
  explicit TOrvEscPosEpson(TOrvPosPrinter* APosPrinter);

  // GS k with the printer's ConfigBarras (ComandoCodBarrasEscPosEpson).
  std::string ComandoCodBarras(const std::string& ATag, const std::string& ACodigo) override;
  // GS ( k with the printer's ConfigQRCode.
  std::string ComandoQrCode(const std::string& ACodigo) override;
  // ESC t; pcNone and pcUTF8 give nothing.
  std::string ComandoPaginaCodigo(TOrvPosPaginaCodigo APagCodigo) override;
  std::string ComandoGaveta(int32_t NumGaveta = 1) override;
  // ESC ! for the font state the change leads to (condensed, bold, double
  // height, expanded, underline), then GS B 1 while inverse is on. The other
  // kinds take the command table.
  std::string ComandoFonte(TOrvPosTipoFonte TipoFonte, bool Ligar) override;
  // Direction, line spacing and print area from ConfigModoPagina.
  std::string ComandoConfiguraModoPagina() override;
  std::string ComandoPosicionaModoPagina(const TPoint& APoint) override;
  // Waits SegundosEspera seconds for a cheque to be inserted.
  std::string ComandoEsperaCheque(uint8_t SegundosEspera);
  // With LerCMC7 the wait is the MICR reading's (0 s), not SegundosEspera.
  std::string ComandoCarregaCheque(bool LerCMC7 = true, uint8_t SegundosEspera = 5) override;
  std::string ComandoEjetarCheque() override;
  // Activates the printer and asks DLE EOT 1, 2 and 4 (and 5 and 8 with a
  // cheque station); never raises: a failure adds stErroLeitura.
  void ConsultarStatus(TOrvPosPrinterStatus& AStatus) override;
  // Manufacturer, firmware, model, serial and features, from GS I.
  std::string LerInfo() override;
  std::string ComandoLerCMC7(uint8_t SegundosEspera = 0) override;
  // The MICR line read with FS b; empty when unreadable.
  std::string LeituraCheque() override;
  // KeyCode2 0: bit-image bands; otherwise a GS ( L raster.
  std::string ComandoImprimirImagemRasterStr(const std::string& RasterStr, int32_t AWidth,
                                             int32_t AHeight) override;
  // KeyCode2 0 selects the legacy NV bit image (FS p / FS q) numbered by
  // KeyCode1; any other value the NV graphics of the two key codes.
  std::string ComandoLogo() override;
  std::string ComandoGravarLogoRasterStr(const std::string& RasterStr, int32_t AWidth,
                                         int32_t AHeight) override;
  std::string ComandoApagarLogo() override;

  // Raises EPosPrinterException when a key code is outside 32..126
  // (KeyCode1 first).
  virtual void VerificarKeyCodes();
};

}  // namespace orv
