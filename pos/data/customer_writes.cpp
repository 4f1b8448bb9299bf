// The customer the quick registration stores.
#include "pos/data/data_module.h"

namespace pdv {

void TModuloDadosVendas::IncluirCliente(const std::string& NOME, const std::string& TELEFONE1) {
  ExecutarSQL("INSERT", "CLIENTES", {"NOME", "TELEFONE1"}, {NOME, TELEFONE1}, {});
}

}  // namespace pdv
