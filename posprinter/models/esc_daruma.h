// posprinter/models/esc_daruma.h - TOrvEscDaruma (ppEscDaruma): Daruma's
// command set. On activation it reads the printer's columns and model and
// sends a one-time configuration; until then every initialisation carries
// that configuration.
#pragma once
#include <string>

#include "posprinter/printer/printer_model.h"

namespace orv {

class TOrvEscDaruma : public TOrvPosPrinterClass {
 public:
  explicit TOrvEscDaruma(TOrvPosPrinter* APosPrinter);

  // The configuration went to the printer since the last activation.
  bool Configurado = false;

  std::string ComandoCodBarras(const std::string& ATag, const std::string& ACodigo) override;
  std::string ComandoQrCode(const std::string& ACodigo) override;
  std::string ComandoGaveta(int32_t NumGaveta = 1) override;
  // The base's, behind the configuration while it has not been sent.
  std::string ComandoInicializa() override;
  // On serial, TCP and hook ports: reads the printer's columns into the
  // printer's ColunasFonteNormal, picks the condensed ratio by its model
  // number and sends the configuration.
  void ConfigurarAoAtivar() override;
  // Never raises: a failed exchange adds stErroLeitura.
  void ConsultarStatus(TOrvPosPrinterStatus& AStatus) override;
  std::string LerInfo() override;
  std::string ComandoLogo() override;

  // ESC C6, thirty "X", AByte30, nine "X".
  std::string ComandoConfiguraDaruma(char AByte30) const;
};

}  // namespace orv
