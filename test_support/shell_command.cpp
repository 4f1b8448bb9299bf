// test_support/shell_command.cpp
#include "test_support/shell_command.h"

#include <cstdio>
#include <cstdlib>

#include "test_support/file_io.h"

namespace orv::teste {

std::string Executar(const std::string& comando, const std::filesystem::path& log) {
  // Both output and errors go to the log, which is replaced on each run; any nonzero status counts
  // as failure.
  if (std::system((comando + " > '" + log.string() + "' 2>&1").c_str()) == 0) return "";
  return comando + " falhou: " + LerArquivo(log);
}

std::string Saida(const std::string& comando) {
  std::string texto;
  // Reads standard output in 4096-byte blocks up to its end. The exit status is not looked at, and
  // a failed popen gives "".
  if (FILE* p = popen((comando + " 2>/dev/null").c_str(), "r")) {
    char bloco[4096];
    for (size_t n; (n = fread(bloco, 1, sizeof bloco, p)) > 0;) texto.append(bloco, n);
    pclose(p);
  }
  return texto;
}

}  // namespace orv::teste
