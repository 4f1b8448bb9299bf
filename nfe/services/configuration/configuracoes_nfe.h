// nfe/services/configuration/configuracoes_nfe.h - the NF-e component's
// configuration: the base parts with the NF-e's general and file settings,
// the INI section "NFe" and the services table "OrvNFeServicos".
#pragma once
#include "dfe/configuration/configuracoes.h"
#include "nfe/services/configuration/arquivos_conf_nfe.h"
#include "nfe/services/configuration/geral_conf_nfe.h"

namespace orv {

class TConfiguracoesNFe : public TConfiguracoes {
 public:
  explicit TConfiguracoesNFe(TComponent* AOwner = nullptr);

  TGeralConfNFe& Geral() const { return static_cast<TGeralConfNFe&>(TConfiguracoes::Geral()); }
  TArquivosConfNFe& Arquivos() const {
    return static_cast<TArquivosConfNFe&>(TConfiguracoes::Arquivos());
  }

 protected:
  void CriarGeralConf() override;
  void CriarArquivosConf() override;
};

}  // namespace orv
