// dfe/configuration/web_services_conf.h - web-service settings: the state and
// environment, proxy and time-outs (forwarded to the facade), retries, the
// time zone and the text of the services table.
#pragma once
#include <cstdint>
#include <string>

#include "dfe/ssl_types.h"
#include "foundation/base/component.h"
#include "foundation/base/string_list.h"
#include "foundation/conversions/general_enums.h"
#include "foundation/util/time_zone.h"

namespace orv {

class TConfiguracoes;
class TDFeSSL;
class TMemIniFile;

class TWebServicesConf : public TComponent {
 public:
  explicit TWebServicesConf(TConfiguracoes& AOwner);

  bool Visualizar = false;

  // A UF outside the 27 states (matched exactly, upper case) changes nothing.
  const std::string& UF() const { return FUF; }
  void SetUF(const std::string& AValue);
  int32_t UFCodigo() const { return FUFCodigo; }

  TpcnTipoAmbiente Ambiente = taHomologacao;
  int32_t AmbienteCodigo() const;  // 1 production, 2 homologation

  // Changed values are forwarded to the facade.
  const std::string& ProxyHost() const { return FProxyHost; }
  void SetProxyHost(const std::string& AValue);
  const std::string& ProxyPort() const { return FProxyPort; }
  void SetProxyPort(const std::string& AValue);
  const std::string& ProxyUser() const { return FProxyUser; }
  void SetProxyUser(const std::string& AValue);
  const std::string& ProxyPass() const { return FProxyPass; }
  void SetProxyPass(const std::string& AValue);

  uint32_t AguardarConsultaRet = 0;  // milliseconds
  // 0 or less stores 5.
  int32_t Tentativas() const { return FTentativas; }
  void SetTentativas(int32_t AValue);
  // Milliseconds; never less than 1000.
  uint32_t IntervaloTentativas() const { return FIntervaloTentativas; }
  void SetIntervaloTentativas(uint32_t AValue);
  bool AjustaAguardaConsultaRet = false;
  bool Salvar = false;

  // The services table's text (see the services look-up of TOrvDFe).
  const TStringList& Params() const { return FParams; }
  TStringList& Params() { return FParams; }
  void SetParams(const TStringList& AValue) { FParams.Strings = AValue.Strings; }

  int32_t TimeOut() const { return FTimeOut; }  // milliseconds
  void SetTimeOut(int32_t AValue);
  bool TimeOutPorThread() const { return FTimeOutPorThread; }
  void SetTimeOutPorThread(bool AValue);

  std::string QuebradeLinha = "|";
  TTimeZoneConf TimeZoneConf;

  TSSLType SSLType() const { return FSSLType; }
  void SetSSLType(TSSLType AValue);

  // Name of the services table resource and of its default file.
  std::string NomeRecursoServicos = "OrvServicos";

  // The text of the file at Arquivos.IniServicos; empty when that name is
  // blank or names no file.
  virtual std::string LerServicosDoArquivo() const;
  // The bytes of the resource NomeRecursoServicos; raises when there is none.
  virtual std::string LerServicosDoRecurso() const;
  virtual void Assign(const TWebServicesConf& Source);
  virtual void SalvarEmIni(TMemIniFile& AIni) const;
  virtual void CarregarDeIni(const TMemIniFile& AIni);
  // Params becomes the file's text, or the resource's when the file gives none.
  virtual void CarregarParams();

 protected:
  TConfiguracoes& FConfiguracoes;

 private:
  // Stores a changed value and gives it to the facade's same setting.
  template <typename T>
  void Repassar(T& Campo, const T& Valor, T TDFeSSL::*NaFachada);

  std::string FUF = "SP";
  int32_t FUFCodigo = 35;
  std::string FProxyHost, FProxyPort, FProxyUser, FProxyPass;
  int32_t FTentativas = 5;
  uint32_t FIntervaloTentativas = 1000;
  TStringList FParams;
  int32_t FTimeOut = 5000;
  bool FTimeOutPorThread = false;
  TSSLType FSSLType = LT_TLSv1_2;
};

}  // namespace orv
