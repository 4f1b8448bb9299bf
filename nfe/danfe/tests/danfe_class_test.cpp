// The DANFE class's detail texts, referenced documents, contingency text,
// approximate taxes and the assembled additional information.
#include <gtest/gtest.h>

#include "foundation/dfe/access_key.h"
#include "foundation/util/date_time.h"
#include "nfe/danfe/danfe_class.h"
#include "nfe/document/nfe.h"
#include "nfe/document/tests/nfe_corpus.h"

namespace orv {
namespace {

using corpus::Valor;

class DANFEClasse : public ::testing::Test {
 protected:
  // Each TEST_F builds a new fixture, so the options a test changes on r never carry over to the
  // next test.
  TOrvNFeDANFEClass r;
  TNFe nfe;
  // The corpus note is built with 1 as its item count, and Prod() always reaches item 0.
  void SetUp() override { corpus::NotaNFe(nfe, 1); }
  TProd& Prod() { return nfe.det[0].prod; }
};

TEST_F(DANFEClasse, VeiculoSoComChassi) {
  TveicProd& v = Prod().veicProd;
  v.xCor = "PRATA";
  v.nMotor = "M1";
  // With only the colour and engine number set, the text stays empty. Once chassis, series, fuel
  // code and both years are filled, the text starts with a CRLF and every field is one CRLF-ended
  // line. Fuel code "02" also gains its description.
  EXPECT_EQ(r.TextoDetalheVeiculo(nfe, 0), "");
  v.chassi = "9BWZZZ377VT004251";
  v.nSerie = "S1";
  v.tpComb = "02";
  v.anoMod = 2024;
  v.anoFab = 2023;
  EXPECT_EQ(r.TextoDetalheVeiculo(nfe, 0),
            "\r\nCHASSI: 9BWZZZ377VT004251\r\nNOME DA COR: PRATA\r\nNÚMERO DE SÉRIE: S1\r\nCOMBUSTÍVEL: "
            "02-GASOLINA\r\nNÚMERO DO MOTOR: M1\r\nANO DO MODELO: 2024\r\n"
                "ANO DE FABRICAÇÃO: 2023\r\n");
  // Item index 3 gives an empty text.
  EXPECT_EQ(r.TextoDetalheVeiculo(nfe, 3), "");
}

TEST_F(DANFEClasse, MedicamentoArmaRastroECombustivel) {
  auto& med = Prod().med.IncluirItem();
  med.cProdANVISA = "1234567890123";
  med.nLote = "L1";
  med.vPMC = Valor(1990);
  // Valor takes hundredths, so Valor(1990) prints as R$19,90. Before the version is set to 3.10,
  // the text holds only the ANVISA register and the PMC.
  EXPECT_EQ(r.TextoDetalheMedicamento(nfe, 0), "\r\nRegistro ANVISA 1234567890123\r\nPMC: R$19,90\r\n");
  nfe.infNFe.versao = 3.10;
  med.vPMC = Currency();
  med.qLote = Valor(250);
  // At version 3.10 the text switches to lot, quantity and dates. qLote Valor(250) shows as 2,500
  // with three decimals. The unset dates are TDateTime zero and print as 30/12/1899.
  EXPECT_EQ(r.TextoDetalheMedicamento(nfe, 0), "\r\nLOTE: L1\r\nQTD: 2,500\r\nFAB: 30/12/1899\r\nVAL: 30/12/1899\r\n");

  auto& arma = Prod().arma.IncluirItem();
  arma.nSerie = "A1";
  // With the da_descr flag cleared, no description line appears. The unset type prints as 0-USO
  // PERMITIDO, and the unset barrel serial prints as an empty value.
  r.DetArmamentos.reset(da_descr);
  EXPECT_EQ(r.TextoDetalheArmamento(nfe, 0),
            "\r\nTIPO DE ARMA: 0-USO PERMITIDO\r\nNo. SÉRIE ARMA: A1\r\nNo. SÉRIE CANO: \r\n");

  auto& rastro = Prod().rastro.IncluirItem();
  rastro.nLote = "R9";
  rastro.qLote = Valor(100);
  rastro.dFab = EncodeDate(2024, 1, 2);
  rastro.dVal = EncodeDate(2025, 1, 2);
  EXPECT_EQ(r.TextoDetalheRastro(nfe, 0), "\r\nLOTE: R9\r\nQTD: 1,000\r\nFAB: 02/01/2024\r\nVAL: 02/01/2025\r\n");
  r.DetRastros.reset();
  // Clearing every DetRastros flag empties the text even though the item still has a lot.
  EXPECT_EQ(r.TextoDetalheRastro(nfe, 0), "");

  TComb& comb = Prod().comb;
  comb.cProdANP = 320102001;
  comb.UFCons = "SP";
  r.DetCombustiveis.reset();
  r.DetCombustiveis.set(dc_CIDE);  // selects nothing by itself
  // Only the leading CRLF remains.
  EXPECT_EQ(r.TextoDetalheCombustivel(nfe, 0), "\r\n");
  r.DetCombustiveis.set();
  comb.encerrante.nBico = 3;
  comb.encerrante.nTanque = 1;
  comb.encerrante.vEncIni = Valor(100000);
  comb.encerrante.vEncFin = Valor(104050);
  // With all flags on, the encerrante block follows the ANP code and the state. Valor(104050)
  // shows as 1.040,500, with three decimals and a dot for thousands.
  EXPECT_EQ(r.TextoDetalheCombustivel(nfe, 0),
            "\r\nCÓD. PRODUTO ANP: 320102001\r\nUF DE CONSUMO: SP\r\nENCERRANTE\r\nBICO: 3\r\nTANQUE: 1\r\n"
            "NO INÍCIO: 1.000,000\r\nNO FINAL: 1.040,500\r\n");
}

TEST_F(DANFEClasse, TributosAproximadosDoItem) {
  Prod().vProd = Valor(5000);
  nfe.det[0].imposto.vTotTrib = Valor(500);
  // The figure stays hidden until ExibeTotalTributosItem is set; then 5,00 out of 50,00 in
  // products gives 10,00%.
  EXPECT_EQ(r.TextoTributosAproximados(nfe, 0), "");
  r.ExibeTotalTributosItem = true;
  EXPECT_EQ(r.TextoTributosAproximados(nfe, 0), "\r\nVal Aprox Tributos: 5,00 (10,00%)");
  Prod().vFrete = Valor(5000);
  r.SetTributosPercentual(ptValorNF);
  // Under ptValorNF the freight joins the base, so 5,00 out of 50,00 + 50,00 gives 5,00%.
  EXPECT_EQ(r.TextoTributosAproximados(nfe, 0), "\r\nVal Aprox Tributos: 5,00 (5,00%)");

  r.SetTributosPercentualPersonalizado(10);
  // A custom percentage is ignored while the mode is anything other than ptPersonalizado.
  EXPECT_DOUBLE_EQ(r.TributosPercentualPersonalizado(), 0);
  r.SetTributosPercentual(ptPersonalizado);
  r.SetTributosPercentualPersonalizado(10);
  // In custom mode the arguments play no part: the call returns the stored 10.
  EXPECT_DOUBLE_EQ(r.PercentualTributos(1, 2, 3), 10);
  r.SetTributosPercentual(ptValorProdutos);
  // Switching away from ptPersonalizado resets the stored custom value to 0.
  EXPECT_DOUBLE_EQ(r.TributosPercentualPersonalizado(), 0);
  // Under ptValorProdutos the result is the first argument over the second, as a percentage: 5 /
  // 50 = 10. A zero base gives 0 instead of dividing.
  EXPECT_DOUBLE_EQ(r.PercentualTributos(5, 50, 100), 10);
  EXPECT_DOUBLE_EQ(r.PercentualTributos(5, 0, 100), 0);
}

TEST_F(DANFEClasse, DocumentosReferenciados) {
  const std::string nfe1 = "35240511222333000181550010000012341102030408";
  const std::string nfe2 = "35240511222333000181550010000012351102030400";
  const std::string nfce = "35240511222333000181650010000012341102030408";
  for (const std::string& chave : {nfe1, nfe2, nfce}) nfe.ide.NFref.IncluirItem().refNFe = chave;
  // The references are grouped by model. The first two keys, with model digits 55, share one "NFe
  // Ref." list separated by ", ". The third key differs only in its model digits, 65, and opens an
  // "NFCe Ref." list. Each key is printed in groups.
  EXPECT_EQ(r.TextoDocumentosReferenciados(nfe), "NFe Ref.:(" + ChaveAcessoEmGrupos(nfe1) + "), (" +
                                                     ChaveAcessoEmGrupos(nfe2) + "), NFCe Ref.:(" +
                                                     ChaveAcessoEmGrupos(nfce) + ")\r\n");
  r.ExibeDadosDocReferenciados = false;
  // Turning ExibeDadosDocReferenciados off gives an empty text even though references are present.
  EXPECT_EQ(r.TextoDocumentosReferenciados(nfe), "");
}

TEST_F(DANFEClasse, ContingenciaEDadosAdicionais) {
  EXPECT_EQ(r.TextoContingencia(nfe), "");
  nfe.ide.tpEmis = teOffLine;
  // Each line of the contingency text ends in '|', which the assembled additional information
  // turns into a line break.
  EXPECT_EQ(r.TextoContingencia(nfe), "DANFE EM CONTINGÊNCIA, IMPRESSO EM DECORRÊNCIA DE PROBLEMAS TÉCNICOS|");
  nfe.ide.tpEmis = teDPEC;
  // DPEC adds a start-time line and a reason line, whose values stay blank here.
  EXPECT_EQ(r.TextoContingencia(nfe),
            "DANFE IMPRESSO EM CONTINGÊNCIA - DPEC REGULARMENTE RECEBIDA PELA RECEITA FEDERAL DO BRASIL|"
            "DATA/HORA INÍCIO:  |MOTIVO CONTINGÊNCIA:  |");

  nfe.ide.tpEmis = teContingencia;
  nfe.procNFe.cStat = 100;
  nfe.procNFe.nProt = "135240000123456";
  nfe.procNFe.dhRecbto = EncodeDateTime(2024, 5, 10, 15, 0, 0, 0);
  nfe.dest.ISUF = "123456789";
  nfe.infAdic.infCpl = "Pedido 77|Entrega amanhã";
  r.ExibeCampoDePagamento = eipAdicionais;
  auto& cartao = nfe.pag.IncluirItem();
  cartao.tPag = mpCartaoCredito;
  cartao.vPag = Valor(1000);
  // The fixture's note already carries a bank-slip payment of 25,00, so the card joins it in one
  // parenthesised list. The '|' inside infCpl and the one ending the contingency text both become
  // CRLF.
  EXPECT_EQ(r.MontarDadosAdicionais(nfe),
            "PROTOCOLO DE AUTORIZAÇÃO DE USO: 135240000123456 10/05/2024 15:00:00\r\n"
            "INSCRIÇÃO SUFRAMA: 123456789\r\n"
            "Pagamento(s): (Boleto Bancário R$25,00, Cartão de Crédito R$10,00)\r\n"
            "Pedido 77\r\nEntrega amanhã"
            "DANFE EM CONTINGÊNCIA, IMPRESSO EM DECORRÊNCIA DE PROBLEMAS TÉCNICOS\r\n");
  // By default an item's discount or surcharge is printed even for the value 0.
  EXPECT_TRUE(r.ImprimirDescAcrescItem(0));
  r.ImprimeDescAcrescItem = idaiComValor;
  // idaiComValor prints it only for a nonzero value, and idaiNunca never prints it.
  EXPECT_FALSE(r.ImprimirDescAcrescItem(0));
  EXPECT_TRUE(r.ImprimirDescAcrescItem(1));
  r.ImprimeDescAcrescItem = idaiNunca;
  EXPECT_FALSE(r.ImprimirDescAcrescItem(1));
}

TEST_F(DANFEClasse, DescontoEmPercentual) {
  // By default the discount prints as given: Valor(500) = 5.
  EXPECT_DOUBLE_EQ(r.ValorDescontoImpresso(Valor(500), 12.5, 2), 5);
  r.ImprimeDescPorPercentual = true;
  // With the percentage option, the discount is divided by the unit value times the quantity: 5 /
  // (12,5 × 2) = 20%.
  EXPECT_DOUBLE_EQ(r.ValorDescontoImpresso(Valor(500), 12.5, 2), 20);
  // A zero unit value gives 0 instead of dividing.
  EXPECT_DOUBLE_EQ(r.ValorDescontoImpresso(Valor(500), 0, 2), 0);
}

}  // namespace
}  // namespace orv
