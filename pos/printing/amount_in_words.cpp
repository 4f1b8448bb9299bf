/*
 * Spells an amount of reais in Portuguese words. ValorPorExtensoReais checks the range, then fixes
 * the amount as six integer digits and two cents through FormatarSeisInteirosDuasCasas. It spells
 * the thousands, units and cents groups with CentenaPorExtenso and joins them with the program's
 * fixed connectors and spacing.
 */
#include "pos/printing/amount_in_words.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "pos/data/operator.h"

namespace pdv {

namespace {

const char* const kUnidades[] = {"", "Um", "Dois", "Tres", "Quatro", "Cinco",
                                 "Seis", "Sete", "Oito", "Nove"};
const char* const kDezenoves[] = {"", "Onze", "Doze", "Treze", "Quatorze", "Quinze",
                                  "Dezesseis", "Dezessete", "Dezoito", "Dezenove"};
const char* const kDezenas[] = {"", "Dez", "Vinte", "Trinta", "Quarenta", "Cinquenta",
                                "Sessenta", "Setenta", "Oitenta", "Noventa"};
const char* const kCentenas[] = {"", "Cento", "Duzentos", "Trezentos", "Quatrocentos",
                                 "Quinhentos", "Seiscentos", "Setecentos", "Oitocentos",
                                 "Novecentos"};

// Any character other than a digit counts as 0, so a short or odd group still spells.
int Digito(char c) { return (c >= '0' && c <= '9') ? c - '0' : 0; }

// The amount as "000000.00", rounded half away from zero on its 15
// significant decimal digits, as the run-time library's formatting does.
std::string FormatarSeisInteirosDuasCasas(double valor) {
  char fixo[64];
  // Counts the digits before the point, at least 1. For 123.456 this gives 3, so the printf
  // precision of 12 keeps 15 significant digits.
  const int inteiros = valor >= 1 ? static_cast<int>(std::floor(std::log10(valor))) + 1 : 1;
  std::snprintf(fixo, sizeof fixo, "%.*f", std::max(15 - inteiros, 2), valor);
  std::string s = fixo;
  const size_t ponto = s.find('.');
  std::string digitos = s.substr(0, ponto) + s.substr(ponto + 1, 2);  // integer + cents
  // Rounds the cents on the third decimal. "123.456000000000" gives "12345", and the 6 carries it
  // to "12346", returned as "000123.46". When the text reads "9.99500000000000", the carry runs
  // through every 9 to "1000" and ends as "000010.00".
  if (s.size() > ponto + 3 && s[ponto + 3] >= '5') {
    for (size_t i = digitos.size(); i-- > 0;) {
      if (digitos[i] != '9') { ++digitos[i]; break; }
      digitos[i] = '0';
      if (i == 0) digitos.insert(digitos.begin(), '1');
    }
  }
  while (digitos.size() < 8) digitos.insert(digitos.begin(), '0');
  // Pads to at least eight digits, then puts the point before the last two.
  return digitos.substr(0, digitos.size() - 2) + "." + digitos.substr(digitos.size() - 2);
}

}  // namespace

std::string CentenaPorExtenso(const std::string& digitos) {
  const int c = Digito(digitos.size() > 0 ? digitos[0] : '0');
  const int d = Digito(digitos.size() > 1 ? digitos[1] : '0');
  const int u = Digito(digitos.size() > 2 ? digitos[2] : '0');
  std::string dezena, unidade, centena;
  // Ten to nineteen use a single word: "015" gives "Quinze". "010" takes the else branch and gives
  // "Dez".
  if (d == 1 && u != 0) {
    unidade = kDezenoves[u];
  } else {
    dezena = kDezenas[d];
    unidade = kUnidades[u];
  }
  // Exactly one hundred is "cem"; "101" keeps "Cento" and becomes "Cento e Um".
  if (c == 1 && dezena.empty() && unidade.empty())
    centena = "cem";
  else
    centena = kCentenas[c];
  const std::string e1 = !centena.empty() && (!dezena.empty() || !unidade.empty()) ? " e " : "";
  const std::string e2 = !dezena.empty() && !unidade.empty() ? " e " : "";
  return centena + e1 + dezena + e2 + unidade;
}

std::string ValorPorExtensoReais(double valor) {
  if (valor > 999999.99 || valor < 0) {
    ShowMessage(std::string("O valor está fora do intervalo permitido.") +
                "O número deve ser maior ou igual a zero e menor que 999.999,99." +
                " Se não for corrigido o número não será escrito por extenso.");
    return "";
  }
  if (valor == 0) return "";
  const std::string s = FormatarSeisInteirosDuasCasas(valor);
  // s is "XXXXXX.YY", so the thousands are its first three characters, the units the next three,
  // and the cents the two after the point.
  const std::string milhar = s.substr(0, 3), unidades = s.substr(3, 3), centavos = s.substr(7, 2);
  const std::string M = CentenaPorExtenso(milhar);
  const std::string C = CentenaPorExtenso(unidades);
  // The cents are padded to three digits so they spell as a group: "50" gives "Cinquenta".
  const std::string K = CentenaPorExtenso("0" + centavos);

  std::string r = M;
  // Round thousands carry the currency here. 3000.00 gives "Tres Mil reais", and the units add
  // nothing more.
  if (!M.empty()) r += unidades == "000" ? " Mil reais" : " mil, ";
  // Two blanks go before the units words in two cases. After thousands with units 1 to 9, 2005.00
  // gives "Dois mil,   Cinco reais". When there are no cents, 5.00 gives "  Cinco reais".
  if (s.substr(3, 2) == "00" && !M.empty() && s[5] != '0') {
    if (!C.empty()) r += "  ";
  } else if (K.empty() && !C.empty()) {
    r += "  ";
  }
  r += C;
  if (M.empty() && unidades == "001")
    r += " real";
  else if (unidades != "000")
    r += " reais";
  if (K.empty()) return r;
  // With no integer part the cents stand alone: 0.25 gives "Vinte e Cinco centavos.". Otherwise
  // they follow with " e ": 1.50 gives "Um real e Cinquenta centavos.".
  r = (M.empty() && C.empty()) ? K : r + " e " + K;
  return r + (centavos == "01" ? " centavo." : " centavos.");
}

}  // namespace pdv
