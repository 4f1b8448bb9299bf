// pos/app/facade.h - the foundation operations the screens call, under the
// same names, arguments and behaviour; the facade adds nothing.
#pragma once
#include "foundation/util/files.h"

namespace pdv {

using orv::ExisteArquivoDaMascara;

}  // namespace pdv
