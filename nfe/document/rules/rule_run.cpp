// nfe/document/rules/rule_run.cpp
#include "nfe/document/rules/rule_run.h"

#include "foundation/util/integer_text.h"
#include "foundation/util/text_utils.h"
#include "nfe/document/model/closing_groups.h"

namespace orv {

// Failed rules pile up in Erros in call order. A passing rule leaves nothing, so an empty Erros
// means no rule failed.
void TExecucaoRegras::Regra(bool Falhou, std::string_view Mensagem) {
  if (!Falhou) return;
  Erros.append(Mensagem);
  Erros.append("\r\n");
}

// For example, 35123 gives the text "35123", then "35", then 35; a one-digit X such as 7 gives 7.
int32_t DoisPrimeirosDigitos(int64_t X) {
  return StrToIntDef(std::to_string(X).substr(0, 2), 0);
}

bool Preenchido(const std::string& Texto) { return !Trim(Texto).empty(); }

std::string DigitosDe(const std::string& Texto) { return OnlyNumber(Trim(Texto)); }

bool VeiculoInformado(const TveicTransp& Veic) {
  return Preenchido(Veic.placa) || Preenchido(Veic.UF) || Preenchido(Veic.RNTC);
}

}  // namespace orv
