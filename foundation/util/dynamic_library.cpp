/*
 * Thin wrappers over dlopen, dlsym and dlinfo for loading shared libraries at run time and finding
 * their functions; each load takes one reference, which a close or DescarregarBibliotecaPorNome
 * releases.
 */
#include "foundation/util/dynamic_library.h"

#include <dlfcn.h>
#include <link.h>

namespace orv {

bool CarregarFuncaoDaBiblioteca(const std::string& ALibName, const std::string& AMethodName,
                                void*& AMethodEntry) {
  // The handle is dropped here, so only DescarregarBibliotecaPorNome can release this reference.
  TLibHandle handle = nullptr;
  return CarregarFuncaoDaBiblioteca(ALibName, AMethodName, AMethodEntry, handle);
}

bool CarregarFuncaoDaBiblioteca(const std::string& ALibName, const std::string& AMethodName,
                                void*& AMethodEntry, TLibHandle& ALibHandle) {
  AMethodEntry = nullptr;
  // RTLD_NOW resolves every symbol at load, so a library with unresolved symbols fails here rather
  // than on a later call; RTLD_LOCAL keeps its symbols out of lookups for other libraries.
  ALibHandle = ALibName.empty() ? nullptr : dlopen(ALibName.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (ALibHandle == nullptr) return false;
  AMethodEntry = dlsym(ALibHandle, AMethodName.c_str());
  return AMethodEntry != nullptr;
}

bool DescarregarBibliotecaPorNome(const std::string& ALibName) {
  if (ALibName.empty()) return true;
  // A handle without loading: a library that is not loaded has nothing to
  // release. Taking it adds a reference, dropped again before the release.
  void* handle = dlopen(ALibName.c_str(), RTLD_NOW | RTLD_NOLOAD);
  if (handle == nullptr) return true;
  dlclose(handle);
  return dlclose(handle) == 0;
}

TLibHandle AbrirBiblioteca(const std::string& AArquivo) {
  return AArquivo.empty() ? nullptr : dlopen(AArquivo.c_str(), RTLD_NOW | RTLD_LOCAL);
}

void* ProcurarFuncao(TLibHandle AHandle, const std::string& ANome) {
  return AHandle == nullptr ? nullptr : dlsym(AHandle, ANome.c_str());
}

std::string CaminhoDaBiblioteca(TLibHandle AHandle) {
  link_map* mapa = nullptr;
  // dlinfo gives the library's link-map entry, whose l_name is the path of the loaded file.
  if (AHandle == nullptr || dlinfo(AHandle, RTLD_DI_LINKMAP, &mapa) != 0 || mapa == nullptr ||
      mapa->l_name == nullptr)
    return "";
  return mapa->l_name;
}

void FecharBiblioteca(TLibHandle AHandle) {
  if (AHandle != nullptr) dlclose(AHandle);
}

}  // namespace orv
