// foundation/conversions/conversion.h - the one scheme by which every layout
// enumeration converts to and from the short codes the XML carries.
#pragma once
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace orv {

// One entry of a conversion table. A table may list one value under several
// codes, one code for several values, and the empty text as a code; the order
// of its entries is part of its meaning (see below).
template <typename T>
struct TEntradaCodigo {
  std::string_view Codigo;
  T Valor;
};

namespace detail {
// Codes match without regard to ASCII letter case and without trimming.
bool CodigosIguais(std::string_view a, std::string_view b);
}  // namespace detail

// The code of `valor`. When the value is listed more than once the LAST entry
// gives the code; an unlisted value gives the empty text.
template <typename T>
std::string EnumeradoParaCodigo(
    T valor, std::span<const TEntradaCodigo<std::type_identity_t<T>>> tabela) {
  std::string_view codigo;
  for (const auto& e : tabela)
    if (e.Valor == valor) codigo = e.Codigo;
  return std::string(codigo);
}

// The value of `codigo`, compared without regard to letter case; the LAST
// matching entry wins and `ok` is true. An unlisted code gives the value of
// the table's FIRST entry with `ok` false: callers that must reject unlisted
// codes test `ok`, never the value.
template <typename T>
T CodigoParaEnumerado(bool& ok, std::string_view codigo,
                      std::span<const TEntradaCodigo<std::type_identity_t<T>>> tabela) {
  ok = false;
  T valor{};
  if (!tabela.empty()) valor = tabela.front().Valor;
  for (const auto& e : tabela) {
    if (detail::CodigosIguais(codigo, e.Codigo)) {
      valor = e.Valor;
      ok = true;
    }
  }
  return valor;
}

}  // namespace orv
