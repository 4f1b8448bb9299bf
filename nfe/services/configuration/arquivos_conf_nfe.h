// nfe/services/configuration/arquivos_conf_nfe.h - the NF-e's file settings:
// the folders of notes, events and number voidings.
#pragma once
#include <cstdint>
#include <string>

#include "dfe/configuration/arquivos_conf.h"

namespace orv {

class TArquivosConfNFe : public TArquivosConf {
 public:
  explicit TArquivosConfNFe(TConfiguracoes& AOwner);

  bool EmissaoPathNFe = false;  // date the folder by the emission date
  bool SalvarEvento = false;
  bool SalvarApenasNFeProcessadas = false;
  bool NormatizarMunicipios = false;
  std::string PathNFe;
  std::string PathInu;
  std::string PathEvento;
  std::string PathArquivoMunicipios;

  // Folder of the note files. Model code 0 takes the component's model name
  // ("NFe" without a component), 55 "NFe", 65 "NFCe", any other none.
  std::string CaminhoNFe(TDateTime Data, const std::string& CNPJ, const std::string& IE,
                         int32_t Modelo = 0);
  // Folder of the event files; with AdicionarLiteral a further level named
  // after the event kind.
  std::string CaminhoEvento(TTipoEventoDFe TipoEvento, const std::string& CNPJ,
                            const std::string& IE, TDateTime Data);
  std::string CaminhoInutilizacao(const std::string& CNPJ, const std::string& IE);

  void Assign(const TArquivosConf& Source) override;
  void SalvarEmIni(TMemIniFile& AIni) const override;
  void CarregarDeIni(const TMemIniFile& AIni) override;
};

}  // namespace orv
