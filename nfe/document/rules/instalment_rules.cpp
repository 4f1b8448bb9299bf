// nfe/document/rules/instalment_rules.cpp - the instalments of the invoice
// and the parties authorised to download the note; both run on every note.
#include "foundation/dfe/fiscal_code_validators.h"
#include "nfe/document/nfe.h"
#include "nfe/document/rules/rule_run.h"

namespace orv {

void RegrasDasParcelas(TExecucaoRegras& Run) {
  const TNFe& NFe = Run.NFe;
  const TDupCollection& Parcelas = NFe.cobr.dup;
  const TDateTime DataEmissao = DateOf(NFe.ide.dhEmi);
  TDateTime VencimentoAnterior = DataEmissao;
  Currency Soma;
  for (const auto& Parcela : Parcelas) {
    Soma += Parcela->vDup;
    Run.Regra(Parcela->nDup.empty(),
              "857-Rejeição: Número da parcela inválido ou não informado");
    Run.Regra(Parcela->dVenc < DataEmissao,
              "894-Rejeição: Data de vencimento da parcela não informada ou menor que Data de "
              "Emissão");
    Run.Regra(Parcela->dVenc < VencimentoAnterior,
              "867-Rejeição: Data de vencimento da parcela não informada ou menor que a Data "
              "de vencimento da parcela anterior");
    VencimentoAnterior = Parcela->dVenc;
  }
  if (Parcelas.Count() == 0) return;

  // A net value of zero means it was not given: the instalments must then
  // cover the original value less the discount.
  const TFat& Fat = NFe.cobr.fat;
  const bool Falta = Fat.vLiq > Currency() ? Fat.vLiq > Soma : Soma < Fat.vOrig - Fat.vDesc;
  Run.Regra(Falta, "872-Rejeição: Soma do valor das parcelas difere do Valor Líquido da Fatura");
}

void RegrasDosAutorizados(TExecucaoRegras& Run) {
  for (const auto& Autorizado : Run.NFe.autXML) {
    const std::string& Documento = Autorizado->CNPJCPF;
    const size_t Digitos = DigitosDe(Documento).size();
    Run.Regra(Digitos <= 11 && !CPFValido(Documento),
              "325-Rejeição: CPF autorizado para download inválido");
    Run.Regra(Digitos > 11 && !CNPJValido(Documento),
              "323-Rejeição: CNPJ autorizado para download inválido");
  }
}

}  // namespace orv
