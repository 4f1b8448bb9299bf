// foundation/util/integer_text.cpp
#include "foundation/util/integer_text.h"

#include <charconv>

#include "foundation/base/exceptions.h"
#include "foundation/util/text_utils.h"

namespace orv {

// Trims blanks, skips one '+', then reads decimal digits with from_chars. valor changes only on
// success: " +42 " gives 42, while "4 2" and "2147483648" (out of range) give false.
bool TentarStrToInt(const std::string& texto, int32_t& valor) {
  const std::string aparado = Trim(texto);
  const char* inicio = aparado.data();
  const char* fim = aparado.data() + aparado.size();
  // from_chars takes '-' but not '+'; "+-5" stays refused.
  if (inicio != fim && *inicio == '+') {
    ++inicio;
    if (inicio != fim && *inicio == '-') return false;
  }
  // Refuses an empty text and a lone "+".
  if (inicio == fim) return false;
  int32_t lido = 0;
  const auto r = std::from_chars(inicio, fim, lido, 10);
  // A remainder such as "12a" is refused, not read as 12.
  if (r.ec != std::errc() || r.ptr != fim) return false;
  valor = lido;
  return true;
}

int32_t StrToInt(const std::string& texto) {
  int32_t valor = 0;
  if (!TentarStrToInt(texto, valor)) throw EConvertError("'" + texto + "' não é um valor inteiro válido");
  return valor;
}

// The default is used for any text TentarStrToInt refuses, with no exception.
int32_t StrToIntDef(const std::string& texto, int32_t padrao) {
  int32_t valor = 0;
  return TentarStrToInt(texto, valor) ? valor : padrao;
}

}  // namespace orv
