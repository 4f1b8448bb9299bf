// tools/fuzz/libxml2_kept.h - keeps libxml2 mapped until the fuzzer's leak
// check at exit. The program unloads libxml2 when it ends, and the libraries
// it brought in with it (ICU, for an encoding it does not know itself) go
// too: their caches, alive till then, would be reported as leaks with no
// name to tell whose they are.
#pragma once
#include <dlfcn.h>

#include "foundation/xml/libxml2_binding.h"

inline int ManterLibXml2Carregada() {
  if (orv::InicializarLibXml2())
    dlopen(orv::CaminhoLibXml2().c_str(), RTLD_NOW | RTLD_NOLOAD);
  return 0;
}
