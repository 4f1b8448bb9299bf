// dfe/configuration/configuracoes.h - the configuration root of a
// fiscal-document component: five parts, INI persistence and the key that
// protects the secrets in the INI file.
#pragma once
#include <string>

#include "foundation/base/component.h"

namespace orv {

class TOrvDFe;
class TDFeSSL;
class TMemIniFile;
class TGeralConf;
class TWebServicesConf;
class TCertificadosConf;
class TArquivosConf;
class TRespTecConf;

class TConfiguracoes : public TComponent {
 public:
  // Creates the five parts. Raises EOrvDFeException "Owner de TConfiguracoes
  // deve ser do tipo TOrvDFe" for an owner of another type.
  explicit TConfiguracoes(TComponent* AOwner = nullptr);
  ~TConfiguracoes() override;

  TGeralConf& Geral() const { return *FGeral; }
  TWebServicesConf& WebServices() const { return *FWebServices; }
  TCertificadosConf& Certificados() const { return *FCertificados; }
  TArquivosConf& Arquivos() const { return *FArquivos; }
  TRespTecConf& RespTec() const { return *FRespTec; }

  // Section of the document-specific settings; empty: neither saved nor read.
  std::string SecaoIni;
  // Key the secrets of the INI file are enciphered under (ini_secrets.h).
  std::string ChaveCriptografiaINI;

  // The owning component, or nullptr; and its security facade, or nullptr.
  TOrvDFe* DFe() const { return FDFe; }
  TDFeSSL* SSL() const;

  virtual void Assign(const TConfiguracoes& Source);
  virtual void SalvarEmIni(TMemIniFile& AIni) const;
  virtual void CarregarDeIni(const TMemIniFile& AIni);

 protected:
  // For derived configurations: creates no part. A constructor reaches only
  // its own class's overrides, so the derived constructor calls CriarPartes
  // at its end to create its part subclasses through the factories.
  struct TSemPartes {};
  TConfiguracoes(TComponent* AOwner, TSemPartes);
  void CriarPartes();

  virtual void CriarGeralConf();
  virtual void CriarWebServicesConf();
  virtual void CriarCertificadosConf();
  virtual void CriarArquivosConf();
  virtual void CriarRespTecConf();

  // Owned through TComponent; set by the factories.
  TGeralConf* FGeral = nullptr;
  TWebServicesConf* FWebServices = nullptr;
  TCertificadosConf* FCertificados = nullptr;
  TArquivosConf* FArquivos = nullptr;
  TRespTecConf* FRespTec = nullptr;

 private:
  TOrvDFe* FDFe = nullptr;
};

}  // namespace orv
