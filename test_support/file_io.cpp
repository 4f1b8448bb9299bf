// test_support/file_io.cpp
#include "test_support/file_io.h"

#include <fstream>
#include <sstream>

namespace orv::teste {

std::string LerArquivo(const std::filesystem::path& arquivo) {
  // Binary mode keeps the bytes as they are. A file that does not open yields no characters, so
  // the result is "".
  std::ifstream entrada(arquivo, std::ios::binary);
  std::ostringstream texto;
  texto << entrada.rdbuf();
  return texto.str();
}

void GravarArquivo(const std::filesystem::path& arquivo, const std::string& conteudo) {
  // A bare file name has no parent, so no folder is made for it.
  if (arquivo.has_parent_path()) std::filesystem::create_directories(arquivo.parent_path());
  std::ofstream saida(arquivo, std::ios::binary | std::ios::trunc);
  saida << conteudo;
}

}  // namespace orv::teste
