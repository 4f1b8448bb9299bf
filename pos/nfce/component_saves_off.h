// pos/nfce/component_saves_off.h - the NF-e component's own file saves off
// for a scope: the roads write their files themselves, once the database
// holds what they copy, and a file that cannot be written never hides the
// authority's answer.
#pragma once
#include "nfe/services/component/orv_nfe.h"
#include "nfe/services/configuration/arquivos_conf_nfe.h"

namespace pdv {

class TSemArquivosDoComponente {
 public:
  explicit TSemArquivosDoComponente(orv::TOrvNFe& nfe)
      : FArquivos(nfe.Configuracoes().Arquivos()), FSalvar(FArquivos.Salvar) {
    FArquivos.Salvar = false;
  }
  ~TSemArquivosDoComponente() { FArquivos.Salvar = FSalvar; }
  TSemArquivosDoComponente(const TSemArquivosDoComponente&) = delete;
  TSemArquivosDoComponente& operator=(const TSemArquivosDoComponente&) = delete;

 private:
  orv::TArquivosConfNFe& FArquivos;
  bool FSalvar;
};

}  // namespace pdv
