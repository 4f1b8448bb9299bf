// nfe/document/rules/total_rules.cpp - the note's totals against the sums of
// its items, and the payments against the total.
#include "foundation/util/rounding.h"
#include "nfe/document/nfe.h"
#include "nfe/document/rules/rule_run.h"

namespace orv {

namespace {

// Both values are turned to double before the comparison, so the tolerance is in currency units.
bool DifereAlemDe(Currency A, Currency B, double Tolerancia) {
  return CompararComTolerancia(A.ToDouble(), B.ToDouble(), Tolerancia) != 0;
}

// For example, vProd 50.00, vDesc 5.00, vICMSDeson 2.00 and vST 3.00, with all else zero, give
// Comum 43.00. The result is 46.00, or 43.00 for a direct vehicle sale.
Currency TotalEsperado(const TSomasItens& S, Currency vServ) {
  const Currency Comum = S.vProd + S.vFrete + S.vSeg + S.vOutro + S.vII + S.vIPI + vServ +
                         S.vPISST + S.vCOFINSST - (S.vICMSDeson + S.vDesc);
  // A vehicle billed directly by its maker leaves the ST values out of the total.
  if (S.VendaDiretaVeiculo) return Comum;
  // The ST, FCP-ST, retained monophase ICMS and returned IPI are added only on this path.
  return Comum + S.vST + S.vFCPST + S.vICMSMonoReten + S.vIPIDevol;
}

}  // namespace

void RegrasDosTotais(TExecucaoRegras& Run) {
  const TNFe& NFe = Run.NFe;
  const TSomasItens& S = Run.Somas;
  const TICMSTot& Tot = NFe.total.ICMSTot;
  const TISSQNtot& TotISS = NFe.total.ISSQNtot;
  const std::string& UFEmit = NFe.emit.enderEmit.UF;
  // Rules 862, 859 and 863 below apply only to model 55.
  const bool NFe55 = NFe.ide.mod == 55;

  // Fails only when all of these hold: the note is declared interstate, and the recipient's UF
  // equals the emitter's. The recipient must also be someone other than the emitter, and the
  // delivery UF must equal the emitter's. Finally, the items must not have set CombustivelOutraUF.
  // A note to a recipient in another UF therefore passes.
  Run.Regra(!S.CombustivelOutraUF && NFe.ide.idDest == ldoInterestadual &&
                NFe.dest.enderDest.UF == UFEmit && NFe.dest.CNPJCPF != NFe.emit.CNPJCPF &&
                NFe.entrega.UF == UFEmit,
            "772-Rejeição: Operação Interestadual e UF de destino igual à UF do emitente");

  // Most totals are compared exactly, so any difference fails. Only vProd and vNF get the 0.009
  // tolerance.
  Run.Regra(Tot.vBC != S.vBC, "531-Rejeição: Total da BC ICMS difere do somatório dos itens");
  Run.Regra(Tot.vICMS != S.vICMS, "532-Rejeição: Total do ICMS difere do somatório dos itens");
  Run.Regra(Tot.vICMSDeson != S.vICMSDeson,
            "795-Rejeição: Total do ICMS desonerado difere do somatório dos itens");
  Run.Regra(Tot.vBCST != S.vBCST,
            "533-Rejeição: Total da BC ICMS-ST difere do somatório dos itens");
  Run.Regra(Tot.vST != S.vST, "534-Rejeição: Total do ICMS-ST difere do somatório dos itens");
  Run.Regra(DifereAlemDe(Tot.vProd, S.vProd, 0.009),
            "564-Rejeição: Total do Produto / Serviço difere do somatório dos itens");
  Run.Regra(Tot.vFrete != S.vFrete, "535-Rejeição: Total do Frete difere do somatório dos itens");
  Run.Regra(Tot.vSeg != S.vSeg, "536-Rejeição: Total do Seguro difere do somatório dos itens");
  Run.Regra(Tot.vDesc != S.vDesc,
            "537-Rejeição: Total do Desconto difere do somatório dos itens");
  Run.Regra(Tot.vII != S.vII, "601-Rejeição: Total do II difere do somatório dos itens");
  Run.Regra(Tot.vIPI != S.vIPI, "538-Rejeição: Total do IPI difere do somatório dos itens");
  // The ICMS group's PIS and COFINS are checked against the product items' sums. The ISSQN group's
  // PIS and COFINS are checked against the service items' sums.
  Run.Regra(Tot.vPIS != S.vPISProdutos,
            "602-Rejeição: Total do PIS difere do somatório dos itens sujeitos ao ICMS");
  Run.Regra(Tot.vCOFINS != S.vCOFINSProdutos,
            "603-Rejeição: Total da COFINS difere do somatório dos itens sujeitos ao ICMS");
  Run.Regra(Tot.vOutro != S.vOutro,
            "604-Rejeição: Total do vOutro difere do somatório dos itens");
  Run.Regra(TotISS.vPIS != S.vPISServicos,
            "608-Rejeição: Total do PIS difere do somatório dos itens sujeitos ao ISSQN");
  Run.Regra(TotISS.vCOFINS != S.vCOFINSServicos,
            "609-Rejeição: Total da COFINS difere do somatório dos itens sujeitos ao ISSQN");
  Run.Regra(Tot.vFCP != S.vFCP, "861-Rejeição: Total do FCP difere do somatório dos itens");
  Run.Regra(NFe55 && Tot.vFCPST != S.vFCPST,
            "862-Rejeição: Total do FCP ST difere do somatório dos itens");
  Run.Regra(NFe55 && Tot.vFCPSTRet != S.vFCPSTRet,
            "859-Rejeição: Total do FCP retido anteriormente por Substituição Tributária "
            "difere do somatório dos itens");
  Run.Regra(NFe55 && Tot.vIPIDevol != S.vIPIDevol,
            "863-Rejeição: Total do IPI devolvido difere do somatório dos itens");

  // The authority also accepts a total that did not deduct the exempted ICMS.
  const Currency Esperado = TotalEsperado(S, TotISS.vServ);
  // Fails only outside importation, and only when vNF misses both Esperado and Esperado plus
  // vICMSDeson by more than 0.009. The exact test runs first and skips the double comparisons when
  // the values match. For example, with Esperado 48.00 and vICMSDeson 2.00, a vNF of 50.00 passes
  // and 49.00 fails.
  Run.Regra(!S.Importacao && Tot.vNF != Esperado && DifereAlemDe(Tot.vNF, Esperado, 0.009) &&
                DifereAlemDe(Tot.vNF, Esperado + S.vICMSDeson, 0.009),
            "610-Rejeição: Total da NF difere do somatório dos Valores compõe o valor Total da "
            "NF.");
  Run.Regra(Tot.vTotTrib != S.vTotTrib,
            "685-Rejeição: Total do Valor Aproximado dos Tributos difere do somatório dos "
            "itens");
}

void RegrasDosPagamentos(TExecucaoRegras& Run) {
  const TNFe& NFe = Run.NFe;
  const bool NFCe = NFe.ide.mod == 65;
  const Currency vNF = NFe.total.ICMSTot.vNF;
  Currency Pago;
  // Pago is the sum of vPag over all payments; with no payments it stays at the default value, the
  // same value used as Zero below.
  for (const auto& Pag : NFe.pag) Pago += Pag->vPag;

  // Notes before version 4.00 get only rule 767, and only as NFC-e; the return keeps them out of
  // every later rule.
  if (NFe.infNFe.versao < 4.00) {
    Run.Regra(NFCe && Pago != vNF,
              "767-Rejeição: NFC-e com somatório dos pagamentos diferente do total da Nota "
              "Fiscal");
    return;
  }
  const TpcnFinalidadeNFe finNFe = NFe.ide.finNFe;
  if (finNFe == fnNormal || finNFe == fnComplementar) {
    if (NFCe) {
      bool SemPagamento = false;
      // A single payment of kind mpSemPagamento is enough to set the flag.
      for (const auto& Pag : NFe.pag) SemPagamento = SemPagamento || Pag->tPag == mpSemPagamento;
      Run.Regra(SemPagamento, "899-Rejeição: Informado incorretamente o campo meio de pagamento");
      Run.Regra(vNF > Pago, "865-Rejeição: Total dos pagamentos menor que o total da nota");
    }
    const Currency vTroco = NFe.pag.vTroco;
    const Currency Zero;
    // Rules 866 and 869 apply to both models. For example, with vNF 50.00 and payments of 55.00,
    // no change fails 866, and change of 5.00 passes. Change of 4.00 fails 869, because 55.00 −
    // 4.00 is not 50.00.
    Run.Regra(vTroco == Zero && Pago > vNF,
              "866-Rejeição: Ausência de troco quando o valor dos pagamentos informados for "
              "maior que o total da nota");
    Run.Regra(vTroco > Zero && Pago - vTroco != vNF, "869-Rejeição: Valor do troco incorreto");
  } else if (finNFe == fnDevolucao) {
    // Each payment of another kind appends its own line, so two such payments give the message
    // twice. With no payments nothing is checked, and other finNFe values get no payment rules at
    // all.
    for (const auto& Pag : NFe.pag)
      Run.Regra(Pag->tPag != mpSemPagamento,
                "871-Rejeição: O campo Meio de Pagamento deve ser preenchido com a opção Sem "
                "Pagamento");
  }
}

}  // namespace orv
