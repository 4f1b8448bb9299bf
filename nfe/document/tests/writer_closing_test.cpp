// total, transp, cobr and pag.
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

// Fixture on corpus NFe 1. Grupo writes the whole XML again and cuts out one tag, so each call
// sees every change made so far. w is declared after nfe so that nfe exists when w is built from
// it.
class EscritorFechamento : public ::testing::Test {
 protected:
  EscritorFechamento() { corpus::NotaNFe(nfe, 1); }
  std::string Grupo(const std::string& tag) {
    w.WriteNFeXml();
    return Trecho(w.Gerador.ArquivoFormatoXML, tag);
  }
  TNFe nfe;
  TNFeW w{nfe};
};

TEST_F(EscritorFechamento, TotaisPorVersao) {
  // Raw 12345 is written with two decimals as 1.23. In 4.00 the FCP totals and qBCMono appear
  // between vICMSDeson and vProd.
  nfe.total.ICMSTot.qBCMono = Currency::FromRaw(12345);
  std::string tot = Grupo("ICMSTot");
  EXPECT_NE(tot.find("<vICMSDeson>0.00</vICMSDeson><vFCP>0.00</vFCP><vBCST>0.00</vBCST><vST>0.00"
                     "</vST><vFCPST>0.00</vFCPST><vFCPSTRet>0.00</vFCPSTRet><qBCMono>1.23"
                     "</qBCMono><vProd>25.00</vProd>"),
            std::string::npos)
      << tot;
  nfe.infNFe.versao = 3.10;
  nfe.total.ICMSTot.vICMSUFDest = Valor(100);
  tot = Grupo("ICMSTot");
  // In 3.10, vICMSUFDest follows vICMSDeson directly, and the 4.00-only totals are left out.
  EXPECT_NE(tot.find("<vICMSDeson>0.00</vICMSDeson><vICMSUFDest>1.00</vICMSUFDest><vBCST>"),
            std::string::npos)
      << tot;
  // The closing ">" keeps "vFCP" from matching inside vFCPST or vFCPSTRet.
  for (const char* ausente : {"vFCP>", "vFCPST>", "vFCPSTRet>", "vIPIDevol", "qBCMono"})
    EXPECT_EQ(tot.find(ausente), std::string::npos) << ausente;
}

TEST_F(EscritorFechamento, ServicosRetencoesERegime) {
  const std::string total = Grupo("total");
  // The last 18 characters are "</ICMSTot></total>", meaning nothing follows ICMSTot while no
  // service or retention totals are set.
  EXPECT_EQ(total.substr(total.size() - 18), "</ICMSTot></total>");
  nfe.total.ISSQNtot.vServ = Valor(1000);
  // With reNenhum, cRegTrib is not written, while dCompet is written empty and raises an alert.
  // reCooperativa is written as 4.
  nfe.total.ISSQNtot.cRegTrib = reNenhum;
  EXPECT_EQ(Grupo("ISSQNtot"), "<ISSQNtot><vServ>10.00</vServ><dCompet/></ISSQNtot>");
  EXPECT_EQ(AlertasCom(w, "ID:W22a/dCompet(Data da Prestação do Serviço) - Nenhum valor "
                          "informado."),
            1);
  nfe.total.ISSQNtot.cRegTrib = reCooperativa;
  EXPECT_NE(Grupo("ISSQNtot").find("<cRegTrib>4</cRegTrib>"), std::string::npos);
  // retTrib is left out until one of its values is set.
  EXPECT_EQ(Contar(Grupo("total"), "retTrib"), 0);
  nfe.total.retTrib.vIRRF = Valor(150);
  EXPECT_EQ(Grupo("retTrib"), "<retTrib><vIRRF>1.50</vIRRF></retTrib>");
}

TEST_F(EscritorFechamento, TransporteMinimoETransportadora) {
  // A transport group with nothing set still writes modFrete 0.
  EXPECT_EQ(Grupo("transp"), "<transp><modFrete>0</modFrete></transp>");
  nfe.transp.transporta.IE = "ISENTO";
  EXPECT_EQ(Grupo("transporta"), "<transporta><IE>ISENTO</IE></transporta>");
  // The fields are in order CPF, xNome, IE, two empty fields, then UF. Empty fields are skipped,
  // punctuation is stripped from IE, and "XX" is flagged as an invalid UF.
  nfe.transp.transporta = TTransporta{"52998224725", "JOSE", "12.345.678", "", "", "XX"};
  EXPECT_EQ(Grupo("transporta"), "<transporta><CPF>52998224725</CPF><xNome>JOSE</xNome><IE>"
                                 "12345678</IE><UF>XX</UF></transporta>");
  EXPECT_EQ(AlertasCom(w, "ID:X10/UF(Sigla da UF) - Conteúdo inválido."), 1);
}

TEST_F(EscritorFechamento, ReboquesAlemDoLimite) {
  // All six trailers are written against a maximum of 5, with one alert. The invalid UF on the
  // sixth adds its own alert.
  for (int i = 0; i < 6; ++i) nfe.transp.reboque.IncluirItem().placa = "ABC1234";
  nfe.transp.reboque.ItemNaPosicao(5).UF = "ZZ";
  EXPECT_EQ(Contar(Grupo("transp"), "<reboque><placa>ABC1234</placa>"), 6);
  EXPECT_EQ(AlertasCom(w, "ID:X22/reboque(Reboque) - Número de ocorrências maior que o máximo "
                          "permitido - Máximo 5."),
            1);
  EXPECT_EQ(AlertasCom(w, "ID:X24/UF"), 1);
}

TEST_F(EscritorFechamento, RetencaoDoTransporte) {
  nfe.transp.retTransp.cMunFG = 1234567;
  // Unset values are written as 0.00 and CFOP is written empty. The seven-digit municipality code
  // is still flagged as invalid.
  EXPECT_EQ(Grupo("retTransp"), "<retTransp><vServ>0.00</vServ><vBCRet>0.00</vBCRet><pICMSRet>"
                                "0.00</pICMSRet><vICMSRet>0.00</vICMSRet><CFOP/><cMunFG>1234567"
                                "</cMunFG></retTransp>");
  EXPECT_EQ(AlertasCom(w, "ID:X17/cMunFG(Código do Município FG) - Conteúdo inválido."), 1);
}

TEST_F(EscritorFechamento, FaturaComCamposObrigatorios) {
  nfe.cobr.fat.vLiq = Valor(2500);
  // With CamposFatObrigatorios on, nFat, vOrig and vDesc are written even when unset. Turning it
  // off leaves only the fields that have a value.
  EXPECT_EQ(Grupo("cobr"), "<cobr><fat><nFat/><vOrig>0.00</vOrig><vDesc>0.00</vDesc><vLiq>25.00"
                           "</vLiq></fat></cobr>");
  w.Opcoes.CamposFatObrigatorios = false;
  EXPECT_EQ(Grupo("cobr"), "<cobr><fat><vLiq>25.00</vLiq></fat></cobr>");
}

TEST_F(EscritorFechamento, DuplicatasPorVersaoELimite) {
  TDupCollectionItem& dup = nfe.cobr.dup.IncluirItem();
  dup.vDup = Valor(100);
  // In 4.00, nDup and dVenc are written empty with an alert; in 3.10 only vDup is written.
  EXPECT_EQ(Grupo("cobr"), "<cobr><dup><nDup/><dVenc/><vDup>1.00</vDup></dup></cobr>");
  EXPECT_EQ(AlertasCom(w, "ID:Y08/nDup(Número da duplicata) - Nenhum valor informado."), 1);
  nfe.infNFe.versao = 3.10;
  EXPECT_EQ(Grupo("cobr"), "<cobr><dup><vDup>1.00</vDup></dup></cobr>");
  // 121 duplicates are all written against a maximum of 120, with one alert.
  for (int i = 0; i < 120; ++i) nfe.cobr.dup.IncluirItem().vDup = Valor(100);
  EXPECT_EQ(Contar(Grupo("cobr"), "<dup>"), 121);
  EXPECT_EQ(AlertasCom(w, "ID:Y07/dup(Numero do item) - Número de ocorrências maior que o máximo "
                          "permitido - Máximo 120."),
            1);
}

// Corpus NFC-e 1 already has a cash payment of 30.00 and change of 5.00. The added card has only
// tpIntegra set, so its card group holds only tpIntegra 2. Valor takes cents: 1000 is 10.00.
TEST(Pagamentos, PorVersaoEModelo) {
  TNFe nfe;
  corpus::NotaNFCe(nfe, 1);
  TpagCollectionItem& cartao = nfe.pag.IncluirItem();
  cartao.tPag = mpCartaoCredito;
  cartao.vPag = Valor(1000);
  cartao.tpIntegra = itNaoIntegrado;
  TNFeW w(nfe);
  w.WriteNFeXml();
  EXPECT_EQ(Trecho(w.Gerador.ArquivoFormatoXML, "pag"),
            "<pag><detPag><tPag>01</tPag><vPag>30.00</vPag></detPag><detPag><tPag>03</tPag>"
            "<vPag>10.00</vPag><card><tpIntegra>2</tpIntegra></card></detPag><vTroco>5.00"
            "</vTroco></pag>");

  // Version 3.10 writes one pag group per payment, with no detPag and no vTroco. Switching the
  // model to 55 drops pag entirely.
  nfe.infNFe.versao = 3.10;
  w.WriteNFeXml();
  const std::string& xml = w.Gerador.ArquivoFormatoXML;
  EXPECT_NE(xml.find("</transp><pag><tPag>01</tPag><vPag>30.00</vPag></pag><pag><tPag>03</tPag>"),
            std::string::npos)
      << xml;
  EXPECT_EQ(Contar(xml, "vTroco"), 0);
  nfe.ide.mod = 55;
  w.WriteNFeXml();
  EXPECT_EQ(Contar(w.Gerador.ArquivoFormatoXML, "<pag>"), 0);
}

TEST(Pagamentos, SemPagamentosELimite) {
  TNFe nfe;
  corpus::NotaNFe(nfe, 1);
  // With no payments, 4.00 still writes an empty pag group.
  nfe.pag.Clear();
  TNFeW w(nfe);
  w.WriteNFeXml();
  EXPECT_EQ(Trecho(w.Gerador.ArquivoFormatoXML, "pag"), "<pag></pag>");
  // 101 payments are all written against a maximum of 100, with one alert. vTroco is written last,
  // and Valor(1) appears as 0.01.
  for (int i = 0; i < 101; ++i) nfe.pag.IncluirItem().vPag = Valor(1);
  nfe.pag.vTroco = Valor(1);
  w.WriteNFeXml();
  const std::string pag = Trecho(w.Gerador.ArquivoFormatoXML, "pag");
  EXPECT_EQ(Contar(pag, "<detPag>"), 101);
  EXPECT_NE(pag.find("<vTroco>0.01</vTroco></pag>"), std::string::npos);
  EXPECT_EQ(AlertasCom(w, "ID:YA01/pag() - Número de ocorrências maior que o máximo permitido - "
                          "Máximo 100."),
            1);
}

}  // namespace
}  // namespace orv
