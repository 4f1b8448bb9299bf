// test_support/shell_command.cpp
#include "test_support/shell_command.h"

#include <cstdlib>

#include "test_support/file_io.h"

namespace orv::teste {

std::string Executar(const std::string& comando, const std::filesystem::path& log) {
  if (std::system((comando + " > '" + log.string() + "' 2>&1").c_str()) == 0) return "";
  return comando + " falhou: " + LerArquivo(log);
}

}  // namespace orv::teste
