// dfe/configuration/geral_conf.h - general settings: the security back-ends
// (forwarded to the facade), emission type and the writer's text options.
#pragma once
#include <cstdint>
#include <string>

#include "dfe/ssl_types.h"
#include "foundation/base/component.h"
#include "foundation/conversions/general_enums.h"

namespace orv {

class TConfiguracoes;
class TMemIniFile;

class TGeralConf : public TComponent {
 public:
  explicit TGeralConf(TConfiguracoes& AOwner);

  // Sets the three libraries of the preset (libCustom leaves them). When one
  // of them is refused, the error passes on and SSLLib keeps its value.
  TSSLLib SSLLib() const { return FSSLLib; }
  void SetSSLLib(TSSLLib AValue);

  // Passed to the owning component's facade first: a value it refuses raises
  // its error and leaves this setting as it was.
  TSSLCryptLib SSLCryptLib() const { return FSSLCryptLib; }
  void SetSSLCryptLib(TSSLCryptLib AValue);
  TSSLHttpLib SSLHttpLib() const { return FSSLHttpLib; }
  void SetSSLHttpLib(TSSLHttpLib AValue);
  TSSLXmlSignLib SSLXmlSignLib() const { return FSSLXmlSignLib; }
  void SetSSLXmlSignLib(TSSLXmlSignLib AValue);

  TpcnTipoEmissao FormaEmissao = teNormal;
  // The emission-type code of FormaEmissao (1 for teNormal).
  int32_t FormaEmissaoCodigo() const;

  bool Salvar = true;
  bool ExibirErroSchema = true;

  // The stored text when it holds one of %TAGNIVEL% %TAG% %ID% %MSG%
  // %DESCRICAO%; otherwise the default format.
  std::string FormatoAlerta() const;
  void SetFormatoAlerta(const std::string& AValue) { FFormatoAlerta = AValue; }

  bool RetirarAcentos = true;
  bool RetirarEspacos = true;
  bool IdentarXML = false;
  bool ValidarDigest = true;

  virtual void Assign(const TGeralConf& Source);
  virtual void SalvarEmIni(TMemIniFile& AIni) const;
  virtual void CarregarDeIni(const TMemIniFile& AIni);

 protected:
  TConfiguracoes& FConfiguracoes;

 private:
  void RecalcularSSLLib();

  TSSLLib FSSLLib = libNone;
  TSSLCryptLib FSSLCryptLib = cryNone;
  TSSLHttpLib FSSLHttpLib = httpNone;
  TSSLXmlSignLib FSSLXmlSignLib = xsNone;
  std::string FFormatoAlerta = "TAG:%TAGNIVEL% ID:%ID%/%TAG%(%DESCRICAO%) - %MSG%.";
  bool FRecalcularSSLLib = true;  // off while a preset sets the three libraries
};

}  // namespace orv
