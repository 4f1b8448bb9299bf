// test_support/temp_folder.cpp
#include "test_support/temp_folder.h"

#include <stdlib.h>

#include <stdexcept>

namespace orv::teste {

TPastaTemporaria::TPastaTemporaria() {
  std::string modelo = (std::filesystem::temp_directory_path() / "orv-teste-XXXXXX").string();
  // mkdtemp replaces the XXXXXX in the buffer itself, so the finished name is read back from
  // modelo.
  if (!mkdtemp(modelo.data())) throw std::runtime_error("não foi possível criar " + modelo);
  FCaminho = modelo;
}

TPastaTemporaria::~TPastaTemporaria() {
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::error_code ignorado;
  std::filesystem::remove_all(FCaminho, ignorado);
}

}  // namespace orv::teste
