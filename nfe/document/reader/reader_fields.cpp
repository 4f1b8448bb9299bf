// nfe/document/reader/reader_fields.cpp
#include "nfe/document/reader/reader_fields.h"

#include <cmath>
#include <string_view>
#include <system_error>

#include "foundation/util/integer_text.h"
#include "foundation/util/number_format.h"

namespace orv::nfereader {
namespace {

// The field's text as the message shows it: a long one is cut, on a
// character's first byte.
std::string Trecho(const std::string& Texto) {
  constexpr size_t kMaximo = 60;
  if (Texto.size() <= kMaximo) return Texto;
  size_t n = kMaximo;
  while (n > 0 && (static_cast<unsigned char>(Texto[n]) & 0xC0) == 0x80) --n;
  return Texto.substr(0, n) + "...";
}

[[noreturn]] void Recusar(const char* Motivo, const std::string& Tag, const std::string& Texto) {
  throw EOrvNFeException(std::string(Motivo) + " em <" + Tag + ">: " + Trecho(Texto));
}

}  // namespace

int32_t InteiroDoCampo(const std::string& Tag, const std::string& Texto) {
  int32_t v = 0;
  if (!Texto.empty() && !TentarStrToInt(Texto, v)) Recusar("Valor inválido", Tag, Texto);
  return v;
}

double DecimalDoCampo(const std::string& Tag, const std::string& Texto) {
  constexpr double kMaior = 922337203685477.0;
  double v = 0;
  if (Texto.empty()) return v;
  const std::errc r = TextoParaFloatEstrito(Texto, v);
  if (r == std::errc::invalid_argument) Recusar("Valor inválido", Tag, Texto);
  if (r != std::errc() || !(std::fabs(v) < kMaior))
    Recusar("Valor fora do intervalo permitido", Tag, Texto);
  return v;
}

}  // namespace orv::nfereader
