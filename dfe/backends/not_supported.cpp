// dfe/backends/not_supported.cpp
#include "dfe/backends/not_supported.h"

#include "foundation/base/exceptions.h"

namespace orv {

// For example, Operacao "Assinar" and Classe "X" give "\"Assinar\" não suportado em: X".
void LevantarNaoSuportado(const std::string& Operacao, const std::string& Classe) {
  throw EOrvDFeException("\"" + Operacao + "\" não suportado em: " + Classe);
}

}  // namespace orv
