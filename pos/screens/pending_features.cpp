#include "pos/screens/pending_features.h"

#include "pos/data/data_module.h"

namespace pdv {

void FuncaoIndisponivel(const std::string& funcao) {
  ModuloDadosVendas->MostrarMensagem(
      "Atenção", funcao + ": esta função ainda não está disponível nesta versão do PDV.");
}

}  // namespace pdv
