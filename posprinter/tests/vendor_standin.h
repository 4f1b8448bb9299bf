// The tests' handle on a stand-in vendor library (tests/fixtures): the same
// library the hooks load, so the script and the record are shared, and it
// stays loaded between hooks.
#pragma once
#include <dlfcn.h>

#include <cstdint>
#include <stdexcept>
#include <string>

#include "posprinter/hooks/pos_printer_hook.h"

namespace orv::teste {

class StandIn {
 public:
  explicit StandIn(const std::string& arquivo) {
    FHandle = dlopen(CaminhoBibliotecaHook(arquivo).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (FHandle == nullptr) throw std::runtime_error(dlerror());
    Funcao("StandIn_Limpar", FLimpar);
    Funcao("StandIn_Retorno", FRetorno);
    Funcao("StandIn_Texto", FTexto);
    Funcao("StandIn_Registro", FRegistro);
    Funcao("StandIn_Escritos", FEscritos);
    FLimpar();
  }
  ~StandIn() { dlclose(FHandle); }
  void Retorno(const char* funcao, int32_t valor) { FRetorno(funcao, valor); }
  void Texto(const char* funcao, const std::string& t) {
    FTexto(funcao, t.data(), static_cast<int32_t>(t.size()));
  }
  std::string Registro() const { return FRegistro(); }
  std::string Escritos() const {
    int32_t n = 0;
    const char* p = FEscritos(&n);
    return std::string(p, static_cast<size_t>(n));
  }

 private:
  template <typename F>
  void Funcao(const char* nome, F*& f) {
    f = reinterpret_cast<F*>(dlsym(FHandle, nome));
    if (f == nullptr) throw std::runtime_error(nome);
  }
  void* FHandle = nullptr;
  void (*FLimpar)() = nullptr;
  void (*FRetorno)(const char*, int32_t) = nullptr;
  void (*FTexto)(const char*, const char*, int32_t) = nullptr;
  const char* (*FRegistro)() = nullptr;
  const char* (*FEscritos)(int32_t*) = nullptr;
};

}  // namespace orv::teste
