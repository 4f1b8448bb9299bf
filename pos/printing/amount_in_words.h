// pos/printing/amount_in_words.h - an amount in Portuguese words, as the
// thermal receipts print it.
#pragma once
#include <string>

namespace pdv {

// The amount in Portuguese words ("Um real e Cinquenta centavos."), with the
// program's own spacing; 0 gives ""; below 0 or above 999999.99 shows a
// message and gives "".
std::string ValorPorExtensoReais(double valor);
// The words of a group of three digit characters ("123" -> "Cento e Vinte e Tres").
std::string CentenaPorExtenso(const std::string& digitos);

}  // namespace pdv
