/*
 * Counts the '.' and ',' in the text: with more than one, only the thousands pattern such as
 * "1.234,56" reaches orv::TextoParaFloat, and anything else raises EConvertError.
 */
#include "pos/data/typed_number.h"

#include <algorithm>
#include <regex>

#include "foundation/base/exceptions.h"
#include "foundation/util/number_format.h"

namespace pdv {

double LerNumeroDigitado(const std::string& texto) {
  const auto separadores = std::count_if(texto.begin(), texto.end(), [](char c) { return c == '.' || c == ','; });
  static const std::regex milhares(R"(\s*[+-]?\d{1,3}(\.\d{3})+,\d*\s*)");
  if (separadores > 1 && !std::regex_match(texto, milhares))
    throw orv::EConvertError("\"" + texto + "\" não é um número válido");
  return orv::TextoParaFloat(texto);
}

}  // namespace pdv
