// dfe/backends/not_supported.h - the refusal of an operation a back-end
// does not provide.
#pragma once
#include <string>

namespace orv {

// Raises EOrvDFeException "\"<operation>\" não suportado em: <class>".
[[noreturn]] void LevantarNaoSuportado(const std::string& Operacao, const std::string& Classe);

}  // namespace orv
