// foundation/util/dynamic_library.h - functions of shared libraries loaded at
// run time (printer vendors' libraries and the like), through dlopen.
#pragma once
#include <string>

namespace orv {

using TLibHandle = void*;

// Loads the library (each call takes one reference to it) and looks the
// function up; true when both succeed, AMethodEntry null otherwise.
bool CarregarFuncaoDaBiblioteca(const std::string& ALibName, const std::string& AMethodName,
                                void*& AMethodEntry);
// The same, also giving the library's handle (null when it did not load).
// The library stays loaded when only the function is missing.
bool CarregarFuncaoDaBiblioteca(const std::string& ALibName, const std::string& AMethodName,
                                void*& AMethodEntry, TLibHandle& ALibHandle);

// Releases one reference taken by CarregarFuncaoDaBiblioteca; the library
// is unloaded with its last one. True for an empty name or a library that
// is not loaded; otherwise whether the release succeeded.
bool DescarregarBibliotecaPorNome(const std::string& ALibName);

// A library held by its handle: opened (each call takes one reference; null
// when it does not load), its functions looked up (null when missing), the
// full path of the file it was loaded from, and released.
TLibHandle AbrirBiblioteca(const std::string& AArquivo);
void* ProcurarFuncao(TLibHandle AHandle, const std::string& ANome);
std::string CaminhoDaBiblioteca(TLibHandle AHandle);
void FecharBiblioteca(TLibHandle AHandle);

}  // namespace orv
