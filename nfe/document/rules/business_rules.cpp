// nfe/document/rules/business_rules.cpp - the run: clock, rule groups in
// their order, and the heading of the error text.
#include "nfe/document/rules/business_rules.h"

#include "nfe/document/nfe.h"
#include "nfe/document/rules/rule_run.h"

namespace orv {

namespace {
// The authority receives the note a little after it is checked here.
constexpr double kAtrasoRecebimento = 5.0 / (24 * 60);
}  // namespace

std::string VerificarRegrasNegocio(const TNFe& NFe, const TContextoRegrasNegocio& Contexto) {
  const TDateTime Inicio = Contexto.Agora ? Contexto.Agora() : Now();
  TExecucaoRegras Run(NFe, Contexto, Inicio + kAtrasoRecebimento);

  RegrasDoDocumento(Run);
  if (NFe.ide.mod == 65)
    RegrasDaNFCe(Run);
  else if (NFe.ide.mod == 55)
    RegrasDaNFe(Run);
  RegrasDasParcelas(Run);
  RegrasDosAutorizados(Run);
  RegrasDosItens(Run);
  RegrasDosTotais(Run);
  RegrasDosPagamentos(Run);

  if (Run.Erros.empty()) return "";
  return "Erro(s) nas Regras de negócios da nota: " + std::to_string(NFe.ide.nNF) + "\r\n" +
         Run.Erros;
}

}  // namespace orv
