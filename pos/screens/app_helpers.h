// pos/screens/app_helpers.h - amount in words, the CPF check and small text
// operations used by the screens and the receipts. No state, no database.
#pragma once
#include <cstddef>
#include <string>

namespace pdv {

// The amount in Portuguese words ("Um real e Cinquenta centavos."), with the
// program's own spacing; 0 gives ""; below 0 or above 999999.99 shows a
// message and gives "".
std::string ValorPorExtensoReais(double valor);
// The words of a group of three digit characters ("123" -> "Cento e Vinte e Tres").
std::string CentenaPorExtenso(const std::string& digitos);
std::string TextoSe(bool condicao, const std::string& a, const std::string& b);

// True when the CPF's two check digits hold ("529.982.247-25" or
// "52998224725"); otherwise shows why and gives false. An empty text or the
// blank mask is not examined and passes: the CPF is optional on a sale.
bool CPFConfere(const std::string& cpf);
// The message dialog of the data module's look, without the data module.
void MostrarMensagemSimples(const std::string& titulo, const std::string& texto);

// "0" in front until the text has `tamanho` characters.
std::string CompletarComZeros(const std::string& texto, size_t tamanho);
std::string VirgulaParaPonto(const std::string& texto);
std::string RemoverPontos(const std::string& texto);

}  // namespace pdv
