// nfe/services/configuration/configuracoes_nfe.cpp
#include "nfe/services/configuration/configuracoes_nfe.h"

#include "dfe/configuration/web_services_conf.h"

namespace orv {

// The base is built without parts, and CriarPartes runs here, where virtual calls reach this
// class's CriarGeralConf and CriarArquivosConf.
TConfiguracoesNFe::TConfiguracoesNFe(TComponent* AOwner) : TConfiguracoes(AOwner, TSemPartes{}) {
  CriarPartes();
  SecaoIni = "NFe";
  // The services resource name is set through the WebServices part, so this follows CriarPartes.
  WebServices().NomeRecursoServicos = "OrvNFeServicos";
}

// Geral() and Arquivos() cast these parts to the NF-e kinds, which holds because they are created
// here.
void TConfiguracoesNFe::CriarGeralConf() { FGeral = new TGeralConfNFe(*this); }
void TConfiguracoesNFe::CriarArquivosConf() { FArquivos = new TArquivosConfNFe(*this); }

}  // namespace orv
