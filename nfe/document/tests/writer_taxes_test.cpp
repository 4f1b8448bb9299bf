// The item's taxes other than ICMS and the order of the imposto body.
#include <gtest/gtest.h>

#include <string>

#include "nfe/document/tests/nfe_corpus.h"
#include "nfe/document/tests/writer_fixture.h"

namespace orv {
namespace {

using corpus::Valor;
using teste::AlertasCom;
using teste::Contar;
using teste::Trecho;

// Builds a one-item NF-e through the corpus helper. Imposto writes the whole note on each call and
// cuts out the imposto element, and Grupo cuts a tag from inside that.
class EscritorTributos : public ::testing::Test {
 protected:
  EscritorTributos() { corpus::NotaNFe(nfe, 1); }
  TDetCollectionItem& det() { return nfe.det.ItemNaPosicao(0); }
  TImposto& imposto() { return det().imposto; }
  std::string Imposto() {
    w.WriteNFeXml();
    return Trecho(w.Gerador.ArquivoFormatoXML, "imposto");
  }
  std::string Grupo(const std::string& tag) { return Trecho(Imposto(), tag); }
  TNFe nfe;
  // Members are built in declaration order, so nfe must come before w, which keeps a reference to
  // it.
  TNFeW w{nfe};
};

// With cSitTrib set, ISSQN replaces ICMS, and it also replaces II even with an import CFOP. IPI
// stays and comes right before ISSQN.
TEST_F(EscritorTributos, ServicoTrocaICMSEIIPorISSQN) {
  imposto().ISSQN.cSitTrib = tsqNormal;
  imposto().ISSQN.vBC = Valor(100);
  imposto().IPI.pIPI = Currency::FromRaw(50000);
  det().prod.CFOP = "3102";
  std::string imp = Imposto();
  EXPECT_EQ(Contar(imp, "<ICMS>"), 0);
  EXPECT_EQ(Contar(imp, "<II>"), 0);
  EXPECT_NE(imp.find("</IPI><ISSQN>"), std::string::npos) << imp;
  // At 2.00 the service item writes no IPI, and tsqNormal is written as cSitTrib N.
  nfe.infNFe.versao = 2.00;
  imp = Imposto();
  EXPECT_EQ(Contar(imp, "<IPI>"), 0);
  EXPECT_NE(imp.find("<cSitTrib>N</cSitTrib>"), std::string::npos);

  // A service list item alone chooses the service path only above 3.00.
  imposto().ISSQN.cSitTrib = tsqNenhuma;
  imposto().ISSQN.cListServ = "1401";
  nfe.infNFe.versao = 3.00;
  // At 3.00 a cListServ alone still leaves the item on the ICMS path.
  EXPECT_EQ(Contar(Imposto(), "<ICMS>"), 1);
  nfe.infNFe.versao = 3.10;
  // At 3.10 the dotted list item is written as given, followed by indISS 1 and no cSitTrib.
  imposto().ISSQN.cListServ = "14.01";
  imp = Imposto();
  EXPECT_EQ(Contar(imp, "<ICMS>"), 0);
  EXPECT_NE(imp.find("<cListServ>14.01</cListServ><indISS>1</indISS>"), std::string::npos) << imp;
  EXPECT_EQ(Contar(imp, "cSitTrib"), 0);
  // This very large deduction raises one U07 alert.
  imposto().ISSQN.vDeducao = Currency::FromRaw(123456789012345678);
  Imposto();
  EXPECT_EQ(AlertasCom(w, "ID:U07/vDeducao"), 1);
}

TEST_F(EscritorTributos, IPI) {
  EXPECT_EQ(Contar(Imposto(), "IPI"), 0);  // CST 00, no framing code, no values
  // The raw pIPI 50000 is written as 5.0000. The default framing code 999 is written and also
  // stored back into the model.
  imposto().IPI.pIPI = Currency::FromRaw(50000);
  EXPECT_EQ(Grupo("IPI"), "<IPI><cEnq>999</cEnq><IPITrib><CST>00</CST><vBC>0.00</vBC>"
                          "<pIPI>5.0000</pIPI><vIPI>0.00</vIPI></IPITrib></IPI>");
  EXPECT_EQ(imposto().IPI.cEnq, "999");

  // CST 50 writes qUnid and vUnid in place of vBC and pIPI. pIPI is still set from before, so one
  // O07 alert is raised as well.
  imposto().IPI.CST = ipi50;
  imposto().IPI.qUnid = Currency::FromRaw(20000);
  imposto().IPI.vUnid = Currency::FromRaw(15000);
  EXPECT_EQ(Grupo("IPITrib"), "<IPITrib><CST>50</CST><qUnid>2.0000</qUnid><vUnid>1.5000</vUnid>"
                              "<vIPI>0.00</vIPI></IPITrib>");
  EXPECT_EQ(AlertasCom(w, "ID:O07/IPITrib(IPI Tributável) - As TAG <vBC> e <pIPI> não podem ser "
                          "informadas em conjunto com as TAG <qUnid> e <vUnid>."),
            1);

  // CST 53 writes IPINT with only the CST. At 3.10 clEnq comes before cEnq, and model 65 writes no
  // IPI at all.
  imposto().IPI.CST = ipi53;
  EXPECT_EQ(Grupo("IPI"), "<IPI><cEnq>999</cEnq><IPINT><CST>53</CST></IPINT></IPI>");
  nfe.infNFe.versao = 3.10;
  imposto().IPI.clEnq = "ABC";
  EXPECT_EQ(Grupo("IPI").rfind("<IPI><clEnq>ABC</clEnq><cEnq>999</cEnq>", 0), 0u);
  nfe.ide.mod = 65;
  EXPECT_EQ(Contar(Imposto(), "IPI"), 0);
}

// The default CFOP writes no II. The dotted import CFOP 3.102 brings II with all values at zero.
TEST_F(EscritorTributos, ImpostoDeImportacaoPorCFOP) {
  EXPECT_EQ(Contar(Imposto(), "<II>"), 0);
  det().prod.CFOP = "3.102";
  EXPECT_EQ(Grupo("II"), "<II><vBC>0.00</vBC><vDespAdu>0.00</vDespAdu><vII>0.00</vII>"
                         "<vIOF>0.00</vIOF></II>");
}

struct CasoPIS {
  const char* nome;
  int32_t modelo;
  TSituacaoTributariaPIS cst;
  const char* esperado;  // empty: no PIS
};
// In an NFC-e, CST 01 with zero values writes no PIS, while 07 and 99 are written. In an NF-e, 01
// is written with zeros, and CST 03 takes the quantity form.
const CasoPIS kCasosPIS[] = {
    {"NFCeAliquotaZerada", 65, pis01, ""},
    {"NFCeNaoTributado", 65, pis07, "<PIS><PISNT><CST>07</CST></PISNT></PIS>"},
    {"NFCeOutrasZerada", 65, pis99,
     "<PIS><PISOutr><CST>99</CST><vBC>0.00</vBC><pPIS>0.0000</pPIS><vPIS>0.00</vPIS></PISOutr>"
     "</PIS>"},
    {"NFeAliquotaZerada", 55, pis01,
     "<PIS><PISAliq><CST>01</CST><vBC>0.00</vBC><pPIS>0.0000</pPIS><vPIS>0.00</vPIS></PISAliq>"
     "</PIS>"},
    {"NFeQuantidade", 55, pis03,
     "<PIS><PISQtde><CST>03</CST><qBCProd>0.0000</qBCProd><vAliqProd>0.0000</vAliqProd>"
     "<vPIS>0.00</vPIS></PISQtde></PIS>"},
};
class GrupoPIS : public ::testing::TestWithParam<CasoPIS> {};
TEST_P(GrupoPIS, PorModeloESituacao) {
  TNFe nfe;
  if (GetParam().modelo == 65)
    corpus::NotaNFCe(nfe, 1);
  else
    corpus::NotaNFe(nfe, 1);
  // PIS is reset to its defaults, so the model and the CST are the only things that vary.
  nfe.det.ItemNaPosicao(0).imposto.PIS = TPIS{};
  nfe.det.ItemNaPosicao(0).imposto.PIS.CST = GetParam().cst;
  TNFeW w(nfe);
  w.WriteNFeXml();
  EXPECT_EQ(Trecho(w.Gerador.ArquivoFormatoXML, "PIS"), GetParam().esperado);
}
INSTANTIATE_TEST_SUITE_P(Casos, GrupoPIS, ::testing::ValuesIn(kCasosPIS),
                         [](const auto& i) { return std::string(i.param.nome); });

// Both groups carry a base value and quantity values at once. The quantity form is written, and
// one alert is raised for each. Raw 20000 becomes 2.0000, raw 500 becomes 0.0500, and Valor(1)
// gives 0.01, so Valor counts in cents.
TEST_F(EscritorTributos, OutrasOperacoesComAliquotaEQuantidade) {
  imposto().PIS = TPIS{pis99, Valor(100), {}, Valor(1), Currency::FromRaw(20000),
                       Currency::FromRaw(500)};
  imposto().COFINS = TCOFINS{cof99, Valor(100), {}, Valor(2), Currency::FromRaw(1000),
                             Currency::FromRaw(20000)};
  const std::string imp = Imposto();
  EXPECT_EQ(Trecho(imp, "PISOutr"), "<PISOutr><CST>99</CST><qBCProd>2.0000</qBCProd><vAliqProd>"
                                    "0.0500</vAliqProd><vPIS>0.01</vPIS></PISOutr>");
  EXPECT_EQ(Trecho(imp, "COFINSOutr"),
            "<COFINSOutr><CST>99</CST><qBCProd>2.0000</qBCProd><vAliqProd>0.1000</vAliqProd>"
            "<vCOFINS>0.02</vCOFINS></COFINSOutr>");
  EXPECT_EQ(AlertasCom(w, "ID:Q05/PISOutr(Grupo PIS outras operações) - As TAG <vBC> e <pPIS> "
                          "não podem ser informadas em conjunto com as TAG <qBCProd> e "
                          "<vAliqProd>."),
            1);
  EXPECT_EQ(AlertasCom(w, "ID:S05/COFINSOutr(Grupo PIS outras operações) - As TAG <vBC> e "
                          "<pCOFINS> não"),
            1);
}

TEST_F(EscritorTributos, SubstituicaoTributaria) {
  imposto().PISST = TPISST{Valor(100), Currency::FromRaw(16500), Currency::FromRaw(20000),
                           Currency::FromRaw(500), Valor(2), spsSoma};
  // Base and quantity values together give two PISST groups: the first with vBC 1.00, pPIS 1.6500,
  // vPIS 0.02 and indSomaPISST 1, the second starting with qBCProd. One R01 alert is also raised.
  std::string imp = Imposto();
  EXPECT_EQ(Contar(imp, "<PISST>"), 2);
  EXPECT_NE(imp.find("<PISST><vBC>1.00</vBC><pPIS>1.6500</pPIS><vPIS>0.02</vPIS><indSomaPISST>1"
                     "</indSomaPISST></PISST><PISST><qBCProd>2.0000</qBCProd>"),
            std::string::npos)
      << imp;
  EXPECT_EQ(AlertasCom(w, "ID:R01/PISST(Grupo PIS outras operações)"), 1);
  // spsNenhum leaves indSomaPISST out. At 3.10 even spsNaoSoma leaves it out.
  imposto().PISST.indSomaPISST = spsNenhum;
  EXPECT_EQ(Contar(Imposto(), "indSomaPISST"), 0);
  imposto().PISST.indSomaPISST = spsNaoSoma;
  nfe.infNFe.versao = 3.10;
  EXPECT_EQ(Contar(Imposto(), "indSomaPISST"), 0);

  // COFINSST with only quantity values writes a single group, and scsNaoSoma is written as 0.
  imposto().COFINSST = TCOFINSST{{}, {}, Currency::FromRaw(20000), Currency::FromRaw(500),
                                 Valor(1), scsNaoSoma};
  nfe.infNFe.versao = 4.00;
  EXPECT_EQ(Grupo("COFINSST"), "<COFINSST><qBCProd>2.0000</qBCProd><vAliqProd>0.0500</vAliqProd>"
                               "<vCOFINS>0.01</vCOFINS><indSomaCOFINSST>0</indSomaCOFINSST>"
                               "</COFINSST>");
}

// ICMSUFDest is written only once pICMSInterPart is set, even when vBCUFDest is already filled,
// and it follows COFINS. The raw pICMSInter 120000 is written with two decimals as 12.00, while
// pICMSInterPart is written with four. At 3.10 vBCFCPUFDest is dropped.
TEST_F(EscritorTributos, PartilhaSoComPercentualProvisorio) {
  imposto().ICMSUFDest.vBCUFDest = Valor(100);
  EXPECT_EQ(Contar(Imposto(), "ICMSUFDest"), 0);
  imposto().ICMSUFDest.pICMSInterPart = Currency::FromRaw(1000000);
  imposto().ICMSUFDest.pICMSInter = Currency::FromRaw(120000);
  EXPECT_NE(Imposto().find("</COFINS><ICMSUFDest><vBCUFDest>1.00</vBCUFDest><vBCFCPUFDest>0.00"
                           "</vBCFCPUFDest><pFCPUFDest>0.0000</pFCPUFDest><pICMSUFDest>0.0000"
                           "</pICMSUFDest><pICMSInter>12.00</pICMSInter><pICMSInterPart>100.0000"
                           "</pICMSInterPart>"),
            std::string::npos);
  nfe.infNFe.versao = 3.10;
  EXPECT_EQ(Contar(Imposto(), "vBCFCPUFDest"), 0);
}

// Valor(10000) is written as pDevol 100.00 and Valor(150) as vIPIDevol 1.50. impostoDevol and
// obsItem follow imposto and close the det. An xCampo of 21 characters is still written but raises
// one VA06 alert.
TEST_F(EscritorTributos, DevolucaoEObservacoesDoItem) {
  det().pDevol = Valor(10000);
  det().vIPIDevol = Valor(150);
  det().obsFisco = TobsItem{std::string(21, 'F'), "TEXTO"};
  w.WriteNFeXml();
  const std::string item = Trecho(w.Gerador.ArquivoFormatoXML, "det");
  EXPECT_NE(item.find("</imposto><impostoDevol><pDevol>100.00</pDevol><IPI><vIPIDevol>1.50"
                      "</vIPIDevol></IPI></impostoDevol><obsItem><obsFisco xCampo=\"" +
                      std::string(21, 'F') + "\"><xTexto>TEXTO</xTexto></obsFisco></obsItem>"
                      "</det>"),
            std::string::npos)
      << item;
  EXPECT_EQ(AlertasCom(w, "ID:VA06/xCampo(Identificação do Campo) - Tamanho maior que o máximo "
                          "permitido."),
            1);
}

}  // namespace
}  // namespace orv
