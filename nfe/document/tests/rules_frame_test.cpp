// Notes without faults pass every rule; faults of every group come out in
// the order the groups run.
#include <gtest/gtest.h>

#include "nfe/document/tests/nfe_corpus.h"
#include "nfe/document/tests/rules_table.h"

namespace orv::teste {
namespace {

using N = TNFe;
using C = TContextoRegrasNegocio;

// Both fixture notes, checked against the fixed clock and a matching context, must give an empty
// text: no header and no message.
TEST(RegrasNegocio, NotasSemFalhasPassamEmTodasAsRegras) {
  TNFe nfce, nfe;
  PreencherNFCeValida(nfce);
  PreencherNFeValida(nfe);
  EXPECT_EQ(VerificarRegrasNegocio(nfce, ContextoRegras()), "");
  EXPECT_EQ(VerificarRegrasNegocio(nfe, ContextoRegras()), "");
}

// Only the environment differs from the note's homologation setting, so 252 is the single message.
// Two runs on the same note and context must give the same text, so a run keeps nothing between
// calls.
TEST(RegrasNegocio, UmaSegundaVerificacaoDaOMesmoTexto) {
  TNFe nfe;
  PreencherNFCeValida(nfe);
  TContextoRegrasNegocio contexto = ContextoRegras();
  contexto.Ambiente = taProducao;
  const std::string primeira = VerificarRegrasNegocio(nfe, contexto);
  EXPECT_EQ(VerificarRegrasNegocio(nfe, contexto), primeira);
  EXPECT_EQ(primeira, CabecalhoErros(nfe) +
                          "252-Rejeição: Ambiente informado diverge do Ambiente de recebimento "
                          "(Tipo do ambiente da NF-e difere do ambiente do Web Service)\r\n");
}

// The writer's corpus is built for the schema: completed with what the
// authority also checks (a valid IE, the tax totals, a non-taxpayer consumer)
// its notes of several items pass every rule.
void CompletarParaAsRegras(TNFe& nfe) {
  // Recomputes the key from the corpus note's own fields, as AtualizarChave does for the fixture
  // notes, so the key rule passes.
  nfe.infNFe.Id = "NFe" + corpus::ChaveDaNota(nfe);
  nfe.emit.IE = "110.042.490.114";
  // Only the NFC-e gets the non-taxpayer consumer; the goods note keeps the corpus value.
  if (nfe.ide.mod == 65) nfe.dest.indIEDest = cdNaoContribuinte;
  TICMSTot& tot = nfe.total.ICMSTot;
  // Adds each item's ICMS base, ICMS, PIS, COFINS and approximate taxes into the totals that the
  // sum rules compare against.
  for (const auto& det : nfe.det) {
    tot.vBC += det->imposto.ICMS.vBC;
    tot.vICMS += det->imposto.ICMS.vICMS;
    tot.vPIS += det->imposto.PIS.vPIS;
    tot.vCOFINS += det->imposto.COFINS.vCOFINS;
    tot.vTotTrib += det->imposto.vTotTrib;
  }
}

TEST(RegrasNegocio, NotasDoCorpusPassamEmTodasAsRegras) {
  for (int32_t modelo : {55, 65}) {
    SCOPED_TRACE(modelo);
    TNFe nfe;
    if (modelo == 65)
      corpus::NotaNFCe(nfe, 3);
    else
      corpus::NotaNFe(nfe, 3);
    CompletarParaAsRegras(nfe);
    TContextoRegrasNegocio contexto = ContextoRegras();
    // The context follows the note's own environment. Its clock is one minute after emission, the
    // same gap the fixture notes keep.
    contexto.Ambiente = nfe.ide.tpAmb;
    const TDateTime agora = nfe.ide.dhEmi + kMinuto;
    contexto.Agora = [agora] { return agora; };
    EXPECT_EQ(VerificarRegrasNegocio(nfe, contexto), "");
  }
}

// Each change trips one group, so the expected list shows the run order: environment, model,
// billing, download authorisation, items, totals, payments. The added item raises the item sums to
// 22 while vProd and vNF stay 11, giving 564 and 610. Its number is set to 7, and the message tag
// follows nItem.
const CasoRegra kOrdemDasRegras[] = {
    {"GruposNaOrdemDaExecucao", kNFCe,
     [](N& n, C& c) {
       c.Ambiente = taProducao;
       n.ide.indFinal = ocfNormal;
       TDupCollectionItem& dup = n.cobr.dup.IncluirItem();
       dup.dVenc = DateOf(n.ide.dhEmi) + 1;
       n.autXML.IncluirItem().CNPJCPF = "52998224724";
       IncluirItem(n).prod.nItem = 7;
       n.det[1].prod.NCM = "0901";
       n.pag[0].tPag = mpSemPagamento;
     },
     {"252-Rejeição: Ambiente informado diverge do Ambiente de recebimento (Tipo do ambiente "
      "da NF-e difere do ambiente do Web Service)",
      "716-Rejeição: NFC-e em operação não destinada a consumidor final",
      "760-Rejeição: NFC-e com dados de cobrança (Fatura, Duplicata)",
      "857-Rejeição: Número da parcela inválido ou não informado",
      "325-Rejeição: CPF autorizado para download inválido",
      "777-Rejeição: Obrigatória a informação do NCM completo [nItem: 7]",
      "564-Rejeição: Total do Produto / Serviço difere do somatório dos itens",
      "610-Rejeição: Total da NF difere do somatório dos Valores compõe o valor Total da NF.",
      "899-Rejeição: Informado incorretamente o campo meio de pagamento"}},
    {"OutroModeloSemRegrasDeModelo", kNFe,
     [](N& n, C&) {
       // Model 57 is neither 55 nor 65. An NFC-e print type and an empty recipient name raise
       // nothing, so no model rule runs.
       n.ide.mod = 57;
       n.ide.tpImp = tiNFCe;
       n.dest.xNome = "";
     },
     {}},
};
// Runs each case through the shared table fixture, naming each test with NomeDoCaso.
INSTANTIATE_TEST_SUITE_P(Execucao, TabelaRegrasTest, ::testing::ValuesIn(kOrdemDasRegras),
                         NomeDoCaso);

}  // namespace
}  // namespace orv::teste
