// nfe/services/tests/services_test_util.h - helpers of the NF-e services tests.
#pragma once
#include <string>

#include "dfe/configuration/arquivos_conf.h"
#include "dfe/configuration/web_services_conf.h"
#include "nfe/services/component/orv_nfe.h"

namespace orv::teste {

inline const std::string kPastaSchemas = ORV_SHARED_TESTDATA "/schemas/PL_009_V4";
inline const std::string kPastaRespostas = ORV_SHARED_TESTDATA "/soap/responses";

// An NF-e component on the shipped services table and the national schemas.
class TNFeTeste : public TOrvNFe {
 public:
  TNFeTeste() {
    Configuracoes().Arquivos().SetPathSchemas(kPastaSchemas);
    Configuracoes().Arquivos().Salvar = false;
    Configuracoes().Geral().Salvar = false;
  }
  // A services table of the test's own in place of the shipped one.
  void UsarTabelaServicos(const std::string& texto) {
    TStringList linhas;
    linhas.SetText(texto);
    Configuracoes().WebServices().SetParams(linhas);
    CarregarServicos(false);
  }
};

}  // namespace orv::teste
