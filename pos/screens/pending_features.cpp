/*
 * Each NFC-e entry point ignores its sale number, shows FuncaoIndisponivel's "Atenção" message
 * naming the feature, and then calls Abort so its caller stops.
 */
#include "pos/screens/pending_features.h"

#include "pos/data/abort.h"
#include "pos/data/data_module.h"

namespace pdv {

void FuncaoIndisponivel(const std::string& funcao) {
  ModuloDadosVendas->MostrarMensagem(
      "Atenção", funcao + ": esta função ainda não está disponível nesta versão do PDV.");
}

void RecuperarNFCe(int32_t) {
  FuncaoIndisponivel("Consulta da NFC-e pendente");
  Abort();
}

void ReimprimirNFCe(int32_t) {
  FuncaoIndisponivel("Imprimir NFC-e");
  Abort();
}

void EmitirNFCeDaVenda(int32_t) {
  FuncaoIndisponivel("Gerar NFC-e da venda");
  Abort();
}

}  // namespace pdv
