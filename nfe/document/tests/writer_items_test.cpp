// det and prod with the product's groups.
#include <gtest/gtest.h>

#include <string>

#include "nfe/document/tests/writer_fixture.h"

namespace orv {
namespace {

using teste::AlertasCom;
using teste::Contar;
using teste::PreencherNFCe;
using teste::Trecho;

class EscritorItens : public teste::EscritorTeste {
 protected:
  // Each call writes the whole note again, so edits made through prod() between calls show up in
  // the next cut.
  std::string Prod() { return Trecho(Escrever(), "prod"); }
  // Tests in this fixture change only the first item, position 0, which Prod then shows.
  TProd& prod() { return nfe.det.ItemNaPosicao(0).prod; }
};

// One GTIN case: the note version, the code put into both cEAN and cEANTrib, the text the XML must
// hold, and whether each of the two fields raises one alert.
struct CasoGTIN {
  const char* nome;
  double versao;
  const char* codigo;
  const char* escrito;
  bool alerta;
};
// Empty or all-blank codes become "SEM GTIN" only from version 4.00, while at 3.10 an empty code
// writes an empty cEAN element. "DigitoErrado" differs from "Valido" only in its last digit. It is
// still written as given, but it raises one alert per field.
const CasoGTIN kCasosGTIN[] = {
    {"VazioViraSemGTIN", 4.00, "", "<cEAN>SEM GTIN</cEAN>", false},
    {"BrancoViraSemGTIN", 4.00, "  ", "<cEAN>SEM GTIN</cEAN>", false},
    {"Valido", 4.00, "7891000315507", "<cEAN>7891000315507</cEAN>", false},
    {"DigitoErrado", 4.00, "7891000315508", "<cEAN>7891000315508</cEAN>", true},
    {"VazioAntesDe4", 3.10, "", "<cEAN/>", false},
};
class GTINDoProduto : public ::testing::TestWithParam<CasoGTIN> {};
TEST_P(GTINDoProduto, RegraDoSemGTINEConferencia) {
  const CasoGTIN& c = GetParam();
  TNFe nfe;
  PreencherNFCe(nfe);
  nfe.infNFe.versao = c.versao;
  // Both fields get the same code, so the cEAN and cEANTrib alert counts follow the same
  // expectation.
  nfe.det.ItemNaPosicao(0).prod.cEAN = c.codigo;
  nfe.det.ItemNaPosicao(0).prod.cEANTrib = c.codigo;
  TNFeW w(nfe);
  w.WriteNFeXml();
  const std::string xml = w.Gerador.ArquivoFormatoXML;
  EXPECT_NE(xml.find(c.escrito), std::string::npos) << xml;
  EXPECT_EQ(AlertasCom(w, "ID:I03/cEAN(Código de Barra do Item) - "), c.alerta ? 1 : 0);
  EXPECT_EQ(AlertasCom(w, "ID:I12/cEANTrib"), c.alerta ? 1 : 0);
  // find_first_not_of(' ') finds nothing for an empty or all-space code. For such codes at 4.00
  // the writer changes the model itself, not only the output, so the field reads "SEM GTIN"
  // afterwards.
  if (c.versao >= 4.00 && std::string(c.codigo).find_first_not_of(' ') == std::string::npos) {
    EXPECT_EQ(nfe.det.ItemNaPosicao(0).prod.cEAN, "SEM GTIN");
  }
}
// Each case's nome becomes its test name, so the names must be unique and valid identifiers.
INSTANTIATE_TEST_SUITE_P(Casos, GTINDoProduto, ::testing::ValuesIn(kCasosGTIN),
                         [](const auto& i) { return std::string(i.param.nome); });

// Items are numbered by prod.nItem, not by their position, so 5 and 7 are written. The
// homologation description goes only to the item numbered 1. With no such item it never appears.
// Once the second item is renumbered 1, its xProd "PAO" is replaced, while the first item keeps
// "CAFE".
TEST_F(EscritorItens, ItensNumeradosPeloNItemEDescricaoDeHomologacao) {
  nfe.ide.tpAmb = taHomologacao;
  prod().nItem = 5;
  TDetCollectionItem& outro = nfe.det.IncluirItem();
  // Starts the second item from an empty product, so only nItem and xProd are set on it.
  outro.prod = TProd();
  outro.prod.nItem = 7;
  outro.prod.xProd = "PAO";
  std::string xml = Escrever();
  EXPECT_EQ(Contar(xml, "<det nItem=\"5\">"), 1);
  EXPECT_EQ(Contar(xml, "<det nItem=\"7\">"), 1);
  EXPECT_EQ(Contar(xml, "HOMOLOGACAO"), 0);  // no item numbered 1
  outro.prod.nItem = 1;
  xml = Escrever();
  EXPECT_NE(xml.find("<xProd>CAFE</xProd>"), std::string::npos);
  EXPECT_NE(xml.find("<xProd>NOTA FISCAL EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL"
                     "</xProd>"),
            std::string::npos);
  EXPECT_EQ(Contar(xml, "<xProd>PAO</xProd>"), 0);
}

TEST_F(EscritorItens, NCMComDoisOuOitoDigitos) {
  // NCM with two digits ("00") or eight digits passes with no alert. Four digits raises exactly
  // one I05 alert. The alert list is reset on each write, so the counts do not build up across the
  // loop.
  for (const auto& [ncm, alertas] : {std::pair{"00", 0}, {"09012100", 0}, {"1234", 1}}) {
    prod().NCM = ncm;
    Escrever();
    EXPECT_EQ(AlertasCom(w, "ID:I05/NCM(Código NCM) - Conteúdo inválido."), alertas) << ncm;
  }
}

// At 4.00 without CEST, neither indEscala nor CNPJFab is written, even with CNPJFab set, and
// cBenef sits between NCM and CFOP.
TEST_F(EscritorItens, CESTEBeneficioPorVersao) {
  prod().cBenef = "SP123456";
  prod().CNPJFab = "11222333000181";
  std::string p = Prod();
  EXPECT_EQ(Contar(p, "indEscala"), 0);
  EXPECT_EQ(Contar(p, "CNPJFab"), 0);
  EXPECT_NE(p.find("</NCM><cBenef>SP123456</cBenef><CFOP>"), std::string::npos) << p;

  // CEST is written without its dots ("28.038.00" becomes 2803800). ieRelevante is written as S,
  // followed by CNPJFab and then cBenef.
  prod().CEST = "28.038.00";
  prod().indEscala = ieRelevante;
  p = Prod();
  EXPECT_NE(p.find("</NCM><CEST>2803800</CEST><indEscala>S</indEscala><CNPJFab>11222333000181"
                   "</CNPJFab><cBenef>SP123456</cBenef>"),
            std::string::npos)
      << p;

  // At 3.10 cBenef is no longer written, and a three-digit CEST raises one I05w alert.
  nfe.infNFe.versao = 3.10;
  Escrever();
  EXPECT_EQ(Contar(Trecho(w.Gerador.ArquivoFormatoXML, "prod"), "cBenef"), 0);
  prod().CEST = "123";
  Escrever();
  EXPECT_EQ(AlertasCom(w, "ID:I05w/CEST"), 1);
}

// From version 2.00 vUnCom carries ten decimals (1.23456789 becomes 1.2345678900). At 1.10 it
// carries four and rounds to 1.2346. qCom has four decimals in both cases.
TEST_F(EscritorItens, CasasDoValorUnitarioPorVersao) {
  prod().vUnCom = 1.23456789;
  prod().qCom = 1.5;
  EXPECT_NE(Prod().find("<qCom>1.5000</qCom><vUnCom>1.2345678900</vUnCom>"), std::string::npos);
  nfe.infNFe.versao = 1.10;
  EXPECT_NE(Prod().find("<qCom>1.5000</qCom><vUnCom>1.2346</vUnCom>"), std::string::npos);
}

// Two med groups are both written at 4.00, but the second one raises the K01 limit alert "Máximo
// 1". One K01a alert is also expected across the 13-digit and 6-digit codes. The raw vPMC of 99900
// is written as 9.99. At 3.10 the limit of one does not apply.
TEST_F(EscritorItens, MedicamentosComLimitePorVersao) {
  for (int i = 0; i < 2; ++i) {
    TmedCollectionItem& med = prod().med.IncluirItem();
    med.cProdANVISA = i == 0 ? "1234567890123" : "123456";
    med.vPMC = Currency::FromRaw(99900);
  }
  const std::string p = Prod();
  EXPECT_EQ(Contar(p, "<med>"), 2);
  EXPECT_NE(p.find("<med><cProdANVISA>1234567890123</cProdANVISA><vPMC>9.99</vPMC></med>"),
            std::string::npos);
  EXPECT_EQ(AlertasCom(w, "ID:K01a/cProdANVISA(Código de Produto da ANVISA) - Valor inválido.."),
            1);
  EXPECT_EQ(AlertasCom(w, "ID:K01/med(Numero do item) - Número de ocorrências maior que o máximo "
                          "permitido - Máximo 1."),
            1);
  nfe.infNFe.versao = 3.10;
  Escrever();
  EXPECT_EQ(AlertasCom(w, "Máximo"), 0);
}

// Raw Currency values carry four decimals: 1000000 becomes 100.00 in pGLP and 455000 becomes
// 45.5000 in pGNn. pGNi and vPart were never set, but they are still written as zeros between them
// and UFCons.
TEST_F(EscritorItens, CombustivelGLP) {
  TComb& comb = prod().comb;
  comb.cProdANP = 210203001;
  comb.descANP = "GLP";
  comb.pGLP = Currency::FromRaw(1000000);
  comb.pGNn = Currency::FromRaw(455000);
  comb.UFCons = "SP";
  std::string c = Trecho(Escrever(), "comb");
  EXPECT_EQ(c,
            "<comb><cProdANP>210203001</cProdANP><descANP>GLP</descANP><pGLP>100.00</pGLP>"
            "<pGNn>45.5000</pGNn><pGNi>0.0000</pGNi><vPart>0.00</vPart><UFCons>SP</UFCons>"
            "</comb>");
}

// With no optional values, comb holds only the code, the description and the UF. An unknown UF
// "XX" is still written but raises one L120 alert.
TEST_F(EscritorItens, CombustivelComGruposOpcionais) {
  TComb& comb = prod().comb;
  comb.cProdANP = 320102001;
  comb.descANP = "GASOLINA C COMUM";
  comb.UFCons = "XX";
  EXPECT_EQ(Trecho(Escrever(), "comb"),
            "<comb><cProdANP>320102001</cProdANP><descANP>GASOLINA C COMUM</descANP>"
            "<UFCons>XX</UFCons></comb>");
  EXPECT_EQ(AlertasCom(w, "ID:L120/UFcons(Sigla da UF de consumo) - Conteúdo inválido."), 1);

  // The optional groups follow UFCons in this order: CIDE, encerrante, pBio, origComb. Unset
  // qBCProd and vAliqProd in CIDE are written as zeros. vEncIni's raw 10000000 is written with
  // three decimals as 1000.000. indImport is written as 0 when left unset.
  comb.UFCons = "SP";
  comb.CIDE.vCIDE = Currency::FromRaw(1000);
  comb.encerrante.nBico = 3;
  comb.encerrante.nTanque = 1;
  comb.encerrante.vEncIni = Currency::FromRaw(10000000);
  comb.encerrante.vEncFin = Currency::FromRaw(10500000);
  comb.pBio = Currency::FromRaw(120000);
  TorigCombCollectionItem& orig = comb.origComb.IncluirItem();
  orig.cUFOrig = 35;
  orig.pOrig = Currency::FromRaw(1000000);
  EXPECT_EQ(Trecho(Escrever(), "comb"),
            "<comb><cProdANP>320102001</cProdANP><descANP>GASOLINA C COMUM</descANP>"
            "<UFCons>SP</UFCons><CIDE><qBCProd>0.0000</qBCProd><vAliqProd>0.0000</vAliqProd>"
            "<vCIDE>0.10</vCIDE></CIDE><encerrante><nBico>3</nBico><nTanque>1</nTanque>"
            "<vEncIni>1000.000</vEncIni><vEncFin>1050.000</vEncFin></encerrante>"
            "<pBio>12.0000</pBio><origComb><indImport>0</indImport><cUFOrig>35</cUFOrig>"
            "<pOrig>100.0000</pOrig></origComb></comb>");
}

// Dates are written as YYYY-MM-DD, vtiAerea as 4 and fimContaPropria as 1. adi is nested inside
// DI, and detExport follows DI.
TEST_F(EscritorItens, ImportacaoEExportacao) {
  nfe.ide.mod = 55;
  TDICollectionItem& di = prod().DI.IncluirItem();
  di.nDI = "123";
  di.dDI = EncodeDate(2024, 5, 1);
  di.xLocDesemb = "SANTOS";
  di.UFDesemb = "SP";
  di.dDesemb = EncodeDate(2024, 5, 2);
  di.tpViaTransp = vtiAerea;
  di.tpIntermedio = fimContaPropria;
  di.cExportador = "EXP";
  TAdiCollectionItem& adi = di.adi.IncluirItem();
  adi.nAdicao = 1;
  adi.nSeqAdic = 1;
  adi.cFabricante = "FAB";
  prod().detExport.IncluirItem().nDraw = "20240000000";
  const std::string p = Prod();
  EXPECT_NE(p.find("<DI><nDI>123</nDI><dDI>2024-05-01</dDI><xLocDesemb>SANTOS</xLocDesemb>"
                   "<UFDesemb>SP</UFDesemb><dDesemb>2024-05-02</dDesemb><tpViaTransp>4"
                   "</tpViaTransp><tpIntermedio>1</tpIntermedio><cExportador>EXP</cExportador>"
                   "<adi><nAdicao>1</nAdicao><nSeqAdic>1</nSeqAdic><cFabricante>FAB"
                   "</cFabricante></adi></DI><detExport><nDraw>20240000000</nDraw></detExport>"),
            std::string::npos)
      << p;
  // Maritime transport is written as 1 and brings vAFRMM, which is written as 0.00 even though it
  // was never set.
  di.tpViaTransp = vtiMaritima;
  EXPECT_NE(Prod().find("<tpViaTransp>1</tpViaTransp><vAFRMM>0.00</vAFRMM>"), std::string::npos);
}

// veicProd is written only once chassi is set, so pot alone gives nothing. tpOp is written as 1
// when left unset.
TEST_F(EscritorItens, VeiculoSoComChassiERastroDesdeQuatro) {
  prod().veicProd.pot = "100";
  EXPECT_EQ(Contar(Prod(), "veicProd"), 0);
  prod().veicProd.chassi = "9BWZZZ377VT004251";
  EXPECT_NE(Prod().find("<veicProd><tpOp>1</tpOp><chassi>9BWZZZ377VT004251</chassi>"),
            std::string::npos);
  // The rastro raw qLote 10000 is written with three decimals as 1.000. The whole group is dropped
  // at 3.10.
  TRastroCollectionItem& r = prod().rastro.IncluirItem();
  r.nLote = "L1";
  r.qLote = Currency::FromRaw(10000);
  r.dFab = EncodeDate(2024, 1, 1);
  r.dVal = EncodeDate(2025, 1, 1);
  EXPECT_NE(Prod().find("<rastro><nLote>L1</nLote><qLote>1.000</qLote><dFab>2024-01-01</dFab>"
                        "<dVal>2025-01-01</dVal></rastro>"),
            std::string::npos);
  nfe.infNFe.versao = 3.10;
  EXPECT_EQ(Contar(Prod(), "rastro"), 0);
}

}  // namespace
}  // namespace orv
