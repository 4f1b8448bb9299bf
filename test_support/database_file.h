// test_support/database_file.h - a Firebird database file for each test.
//
// The embedded engine lets one process open a file, so every test, in
// whatever process, works on a file of its own: a copy of a model made once
// per build from pos/database/schema.sql (and the demo data) by
// scripts/create-database, since starting the engine and running the schema
// costs seconds.
#pragma once
#include <filesystem>
#include <string>

namespace orv::teste {

// Creates `arquivo` with scripts/create-database; "" on success, else its
// output. The demo's folders are taken under `pastaBase` (by default the
// file's folder).
std::string CriarBancoDeDados(const std::filesystem::path& arquivo, bool demo = true,
                              const std::string& pastaBase = "");

// Copies the model of the current scripts to `arquivo`, making the model
// first when this build has none; "" on success, else why not. The demo's
// folders in the copy name `pastaDoModelo`, which the caller replaces by its
// own. Writes are not forced to disk (gfix -write async): a test database
// needs no fsync.
std::string CopiarBancoModelo(const std::filesystem::path& arquivo, bool demo,
                              std::string& pastaDoModelo);

}  // namespace orv::teste
