// dfe/services_table/embedded_resources.cpp
#include "dfe/services_table/embedded_resources.h"

#include <string_view>

#include "foundation/base/exceptions.h"
#include "foundation/util/text_utils.h"

namespace orv {

// Defined by the sources that dfe/CMakeLists.txt generates.
std::string_view RecursoOrvNFeServicos();

namespace {

// Pairs a resource name with the function that returns its bytes.
struct RecursoEmbutido {
  const char* nome;
  std::string_view (*dados)();
};

const RecursoEmbutido kRecursos[] = {
    {"OrvNFeServicos", &RecursoOrvNFeServicos},
};

}  // namespace

std::string LerRecursoEmbutido(const std::string& Nome) {
  for (const RecursoEmbutido& r : kRecursos)
    if (UpperCase(r.nome) == UpperCase(Nome)) return std::string(r.dados());
  throw EOrvException("Recurso \"" + Nome + "\" não encontrado");
}

}  // namespace orv
