// test_support/shell_command.h - a shell command run to its end.
#pragma once
#include <filesystem>
#include <string>

namespace orv::teste {

// Runs `comando` with its output sent to `log`; "" on success, else the
// command and what it printed.
std::string Executar(const std::string& comando, const std::filesystem::path& log);

// What `comando` printed on its standard output (its errors are dropped).
std::string Saida(const std::string& comando);

}  // namespace orv::teste
