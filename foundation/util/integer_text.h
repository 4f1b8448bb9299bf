// foundation/util/integer_text.h - whole numbers read from text as the
// run-time library reads them: decimal with an optional sign, blanks around
// it allowed.
#pragma once
#include <cstdint>
#include <string>

namespace orv {

bool TentarStrToInt(const std::string& texto, int32_t& valor);
// EConvertError "'texto' não é um valor inteiro válido" when it is not one.
int32_t StrToInt(const std::string& texto);
int32_t StrToIntDef(const std::string& texto, int32_t padrao);

}  // namespace orv
