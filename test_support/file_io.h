// test_support/file_io.h - whole files read and written as bytes.
#pragma once
#include <filesystem>
#include <string>

namespace orv::teste {

// The file's bytes; "" when it cannot be read.
std::string LerArquivo(const std::filesystem::path& arquivo);

// Replaces the file by `conteudo`, creating its folders first.
void GravarArquivo(const std::filesystem::path& arquivo, const std::string& conteudo);

}  // namespace orv::teste
