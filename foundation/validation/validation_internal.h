// foundation/validation/validation_internal.h - shared by the validator and
// the state-registration engine; not part of the public interface.
#pragma once
#include <string>

namespace orv::validacao {

// "" when `uf` is one of the 27 codes or EX (case-sensitive substring test on
// ",AC,AL,...,EX,"), else "UF inválido: " + uf.
std::string MensagemUF(const std::string& uf);

// Non-empty and every byte '0'..'9'.
bool SoDigitos(const std::string& s);

struct TVerificacaoIE {
  std::string docto;           // cleaned value in, possibly padded out
  std::string mensagem;        // "" when valid
  std::string digitoCalculado;
};

// The state-registration check on a cleaned value for `uf`.
void VerificarInscricaoEstadual(TVerificacaoIE& v, const std::string& uf, bool ajustarTamanho,
                                bool exibeDigitoCorreto);

}  // namespace orv::validacao
