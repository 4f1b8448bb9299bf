// test_support/temp_folder.h - a fresh folder for one test.
#pragma once
#include <filesystem>
#include <string>

namespace orv::teste {

// A new, empty folder under the system's temporary folder, removed with
// everything in it when the object goes. Throws when it cannot be made.
class TPastaTemporaria {
 public:
  TPastaTemporaria();
  ~TPastaTemporaria();
  TPastaTemporaria(const TPastaTemporaria&) = delete;
  TPastaTemporaria& operator=(const TPastaTemporaria&) = delete;

  const std::filesystem::path& Caminho() const { return FCaminho; }
  // The path of `nome` inside the folder.
  std::string operator/(const std::string& nome) const { return (FCaminho / nome).string(); }

 private:
  std::filesystem::path FCaminho;
};

}  // namespace orv::teste
