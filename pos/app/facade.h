// pos/app/facade.h - the foundation operations the screens call, under the
// same names, arguments and behaviour; the facade adds nothing.
#pragma once
#include "foundation/util/files.h"
#include "foundation/util/integer_text.h"
#include "foundation/util/number_format.h"
#include "foundation/util/text_utils.h"

namespace pdv {

using orv::ExisteArquivoDaMascara;
using orv::FormatFloatBr;
using orv::PadCenter;
using orv::PadLeft;
using orv::PadRight;
using orv::StrToInt;
using orv::TFormatMask;
using orv::TentarStrToInt;

}  // namespace pdv
