// nfe/services/configuration/geral_conf_nfe.h - the NF-e's general settings:
// model, layout version, the NFC-e CSC and QR-code version, and the writer's
// tag options.
#pragma once
#include <cstdint>
#include <string>

#include "dfe/configuration/geral_conf.h"
#include "foundation/conversions/nfe_layout_enums.h"
#include "foundation/conversions/nfe_layouts.h"

namespace orv {

class TGeralConfNFe : public TGeralConf {
 public:
  explicit TGeralConfNFe(TConfiguracoes& AOwner);

  // Setting the model also sets its code (55 or 65).
  TpcnModeloDF ModeloDF() const { return FModeloDF; }
  void SetModeloDF(TpcnModeloDF AValue);
  int32_t ModeloDFCodigo() const { return FModeloDFCodigo; }

  TpcnVersaoDF VersaoDF = ve400;
  bool AtualizarXMLCancelado = false;

  // Kept as six digits: "1" is "000001", text that is no number "000000",
  // a longer number its first six digits.
  const std::string& IdCSC() const { return FIdCSC; }
  void SetIdCSC(const std::string& AValue);
  // Kept without blanks and control characters at either end.
  const std::string& CSC() const { return FCSC; }
  void SetCSC(const std::string& AValue);

  TpcnVersaoQrCode VersaoQRCode = veqr200;
  bool CamposFatObrigatorios = true;
  TForcarGeracaoTag ForcarGerarTagRejeicao938 = fgtNunca;
  TForcarGeracaoTag ForcarGerarTagRejeicao906 = fgtNunca;

  void Assign(const TGeralConf& Source) override;
  void SalvarEmIni(TMemIniFile& AIni) const override;
  void CarregarDeIni(const TMemIniFile& AIni) override;

 private:
  TpcnModeloDF FModeloDF = moNFe;
  int32_t FModeloDFCodigo = 55;
  std::string FIdCSC;
  std::string FCSC;
};

}  // namespace orv
