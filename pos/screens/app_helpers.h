// pos/screens/app_helpers.h - the CPF check and small text operations used by
// the screens. No state, no database.
#pragma once
#include <cstddef>
#include <string>

namespace pdv {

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
