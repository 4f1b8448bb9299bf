// dfe/backends/icp_brasil_fields.cpp
#include "dfe/backends/icp_brasil_fields.h"

namespace orv {
namespace {

// The last three bytes of the encoded identifier, then the tag of the
// other-name's explicit value.
const std::string kPadraoCNPJ("\x01\x03\x03\xA0", 4);  // 2.16.76.1.3.3
const std::string kPadraoCPF("\x01\x03\x01\xA0", 4);   // 2.16.76.1.3.1

// The value after the pattern in the first extension holding it; an octet
// string's own header is dropped. Lengths never reach past the data.
std::string ValorDoCampo(const std::vector<std::string>& extensoes, const std::string& padrao) {
  for (const std::string& dados : extensoes) {
    const size_t p = dados.find(padrao);
    if (p == std::string::npos) continue;
    const size_t posTamanho = p + padrao.size();
    if (posTamanho >= dados.size()) return "";
    const size_t tamanho = static_cast<unsigned char>(dados[posTamanho]);
    std::string valor = dados.substr(posTamanho + 1, tamanho);
    if (valor.size() > 1 && valor[0] == '\x04') {
      const size_t interno = static_cast<unsigned char>(valor[1]);
      valor = valor.substr(2, interno);
    }
    return valor;
  }
  return "";
}

std::string AparaControles(const std::string& s) {
  size_t de = 0, ate = s.size();
  while (de < ate && static_cast<unsigned char>(s[de]) < 33) ++de;
  while (ate > de && static_cast<unsigned char>(s[ate - 1]) < 33) --ate;
  return s.substr(de, ate - de);
}

}  // namespace

std::string DocumentoDosCamposICPBrasil(const std::vector<std::string>& Extensoes) {
  const std::string cnpj = AparaControles(ValorDoCampo(Extensoes, kPadraoCNPJ)).substr(0, 14);
  if (!cnpj.empty()) return cnpj;
  const std::string pessoa = AparaControles(ValorDoCampo(Extensoes, kPadraoCPF));
  return pessoa.size() > 8 ? pessoa.substr(8, 11) : "";
}

}  // namespace orv
