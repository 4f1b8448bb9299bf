// test_support/database_file.cpp
#include "test_support/database_file.h"

#include <unistd.h>

#include <functional>

#include "test_support/file_io.h"
#include "test_support/shell_command.h"
#include "test_support/temp_folder.h"
#include "test_support/build_paths.h"

namespace orv::teste {

std::string CriarBancoDeDados(const std::filesystem::path& arquivo, bool demo,
                              const std::string& pastaBase) {
  std::filesystem::create_directories(arquivo.parent_path());
  return Executar("'" + orv::teste::PastaFontes() + "/scripts/create-database' '" + arquivo.string() + "'" +
                      (demo ? " --demo" : "") +
                      (pastaBase.empty() ? "" : " --pasta-base '" + pastaBase + "'"),
                  arquivo.parent_path() / "criar-banco.log");
}

std::string CopiarBancoModelo(const std::filesystem::path& arquivo, bool demo,
                              std::string& pastaDoModelo) {
  // The model is named for the scripts it was made by, so a changed schema
  // makes a new one.
  const std::string fontes = LerArquivo(orv::teste::PastaFontes() + "/pos/database/schema.sql") +
                             (demo ? LerArquivo(orv::teste::PastaFontes() + "/pos/database/demo_data.sql") : "") +
                             LerArquivo(orv::teste::PastaFontes() + "/scripts/create-database");
  const std::filesystem::path pasta =
      std::filesystem::path(orv::teste::PastaBuild()) / "pos" /
      ("banco-modelo-" + std::to_string(std::hash<std::string>{}(fontes)) + (demo ? "-demo" : ""));
  const std::filesystem::path modelo = pasta / "BANCO.FDB";
  pastaDoModelo = pasta.string();
  if (!std::filesystem::exists(modelo)) {
    // Built beside and renamed into place, so parallel tests never see half a file.
    TPastaTemporaria rascunho;
    const std::filesystem::path novo = rascunho.Caminho() / "BANCO.FDB";
    // Folders named after the model's own folder, which each test replaces by its own.
    std::string erro = CriarBancoDeDados(novo, demo, pasta.string());
    if (erro.empty())
      erro = Executar("gfix -write async '" + novo.string() + "'", rascunho.Caminho() / "gfix.log");
    if (!erro.empty()) return erro;
    std::filesystem::create_directories(pasta);
    const std::filesystem::path parcial = pasta / ("BANCO.FDB." + std::to_string(getpid()));
    std::filesystem::copy_file(novo, parcial);
    std::filesystem::rename(parcial, modelo);
  }
  std::filesystem::create_directories(arquivo.parent_path());
  std::filesystem::copy_file(modelo, arquivo);
  return "";
}

}  // namespace orv::teste
