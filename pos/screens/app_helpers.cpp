/*
 * Small helpers for the screens: a conditional text pick, a message through the shared operator,
 * CPF check-digit validation, and zero-padding and punctuation rewrites of number text. CPFConfere
 * is the only one with real logic, and it tells the operator itself why a CPF was refused.
 */
#include "pos/screens/app_helpers.h"

#include <algorithm>

#include "pos/data/operator.h"

namespace pdv {

std::string TextoSe(bool condicao, const std::string& a, const std::string& b) {
  return condicao ? a : b;
}

void MostrarMensagemSimples(const std::string& titulo, const std::string& texto) {
  Operador().MostrarMensagem(titulo, texto);
}

bool CPFConfere(const std::string& cpf) {
  if (cpf.empty() || cpf == "   .   .   -  ") return true;
  std::string t = cpf;
  // Characters past the end of a short text are simply absent.
  auto copia = [&cpf](size_t inicio, size_t n) {
    return inicio < cpf.size() ? cpf.substr(inicio, n) : std::string();
  };
  // A masked text is read at the mask's digit positions 0-2, 4-6, 8-10 and 12-13; a text shorter
  // than the mask yields fewer digits.
  if (cpf.find('.') != std::string::npos) t = copia(0, 3) + copia(4, 3) + copia(8, 3) + copia(12, 2);

  std::string b = t.substr(0, std::min<size_t>(9, t.size()));
  bool formatoValido = b.size() == 9;
  // Each round weighs the digits from length+1 down to 2. For 111444777 the sum is 162, and 162 %
  // 11 = 8, so the digit is 3; the second round gives 7. Fewer than nine digits fail the format
  // check.
  for (int rodada = 0; rodada < 2 && formatoValido; ++rodada) {
    int soma = 0;
    int peso = static_cast<int>(b.size()) + 1;
    for (char c : b) {
      if (c < '0' || c > '9') { formatoValido = false; break; }
      soma += (c - '0') * peso--;
    }
    const int resto = soma % 11;
    b += static_cast<char>('0' + (resto < 2 ? 0 : 11 - resto));
  }
  if (!formatoValido) {
    MostrarMensagemSimples("Atenção", "Formato do CPF digitado ou CPF Informado não é valido !!");
    return false;
  }
  if (t == b) return true;
  MostrarMensagemSimples("Atenção", "C.P.F Inválido, corrija no cadastro do cliente!");
  return false;
}

std::string CompletarComZeros(const std::string& texto, size_t tamanho) {
  if (texto.size() >= tamanho) return texto;
  return std::string(tamanho - texto.size(), '0') + texto;
}

std::string VirgulaParaPonto(const std::string& texto) {
  std::string r = texto;
  std::replace(r.begin(), r.end(), ',', '.');
  return r;
}

std::string RemoverPontos(const std::string& texto) {
  std::string r;
  for (char c : texto)
    if (c != '.') r += c;
  return r;
}

}  // namespace pdv
