// nfe/document/nfe.cpp
#include "nfe/document/nfe.h"

namespace orv {

namespace {
constexpr int32_t CodigoPaisBrasil = 1058;
}

TNFe::TNFe() {
  // Addresses are Brazilian unless the caller says otherwise.
  emit.enderEmit.xPais = "BRASIL";
  emit.enderEmit.cPais = CodigoPaisBrasil;
  dest.enderDest.xPais = "BRASIL";
  dest.enderDest.cPais = CodigoPaisBrasil;
}

}  // namespace orv
