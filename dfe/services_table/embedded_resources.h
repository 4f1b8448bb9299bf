// dfe/services_table/embedded_resources.h - raw data compiled into the
// library (generated from the files beside this one), found by name.
#pragma once
#include <string>

namespace orv {

// The bytes of the resource named `Nome` (compared without regard to case).
// Raises EOrvException "Recurso \"<Nome>\" não encontrado" when there is none.
std::string LerRecursoEmbutido(const std::string& Nome);

}  // namespace orv
