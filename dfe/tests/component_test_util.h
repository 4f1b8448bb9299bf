// Helpers of the fiscal-document infrastructure tests.
#pragma once
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "dfe/configuration/configuracoes.h"
#include "dfe/configuration/web_services_conf.h"
#include "dfe/dfe_component.h"
#include "test_support/file_io.h"
#include "test_support/temp_folder.h"

namespace orv::teste {

// A document component as a derived one is made: its own configuration
// (section "NFe", the shipped services table) and model name.
class TConfiguracoesTeste : public TConfiguracoes {
 public:
  explicit TConfiguracoesTeste(TComponent* AOwner) : TConfiguracoes(AOwner, TSemPartes{}) {
    CriarPartes();
    SecaoIni = "NFe";
    WebServices().NomeRecursoServicos = "OrvNFeServicos";
  }
};

class TDFeTeste : public TOrvDFe {
 public:
  explicit TDFeTeste(TComponent* AOwner = nullptr) : TOrvDFe(AOwner, TSemConfiguracao{}) {
    CriarConfiguracaoEServicos();
  }
  std::string NomeModeloDFe() override { return "NFCe"; }
  std::string NameSpaceDFe() override { return "http://www.portalfiscal.inf.br/nfe"; }
  std::string NomeSchema(const std::string& Servico) override { return Schemas(Servico); }

  std::function<std::string(const std::string&)> Schemas = [](const std::string&) { return ""; };

 protected:
  TConfiguracoes* CriarConfiguracoes() override { return new TConfiguracoesTeste(this); }
};

}  // namespace orv::teste
