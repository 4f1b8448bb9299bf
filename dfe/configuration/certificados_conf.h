// dfe/configuration/certificados_conf.h - where the certificate comes from
// and its password; every change is forwarded to the facade.
#pragma once
#include <string>

#include "dfe/masked_password.h"
#include "foundation/base/component.h"

namespace orv {

class TConfiguracoes;
class TDFeSSL;
class TMemIniFile;

class TCertificadosConf : public TComponent {
 public:
  explicit TCertificadosConf(TConfiguracoes& AOwner);

  const std::string& URLPFX() const { return FURLPFX; }
  void SetURLPFX(const std::string& AValue);
  const std::string& ArquivoPFX() const { return FArquivoPFX; }
  void SetArquivoPFX(const std::string& AValue);
  // The PFX bytes.
  const std::string& DadosPFX() const { return FDadosPFX; }
  void SetDadosPFX(const std::string& AValue);
  // Stored without spaces, in upper case, trimmed.
  const std::string& NumeroSerie() const { return FNumeroSerie; }
  void SetNumeroSerie(const std::string& AValue);

  // Held masked in memory; the getter gives the plain password.
  std::string Senha() const { return FSenha.Senha(); }
  void SetSenha(const std::string& AValue);

  bool VerificarValidade = true;

  virtual void Assign(const TCertificadosConf& Source);
  virtual void SalvarEmIni(TMemIniFile& AIni) const;
  virtual void CarregarDeIni(const TMemIniFile& AIni);

 protected:
  TConfiguracoes& FConfiguracoes;

 private:
  // Stores a changed value and gives the facade every source again.
  void Repassar(std::string& Campo, const std::string& Valor);

  std::string FURLPFX, FArquivoPFX, FDadosPFX, FNumeroSerie;
  TSenhaMascarada FSenha;
};

}  // namespace orv
