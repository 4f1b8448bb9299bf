// ide with its references, issuer, recipient, places, autXML and the
// agricultural group.
#include <gtest/gtest.h>

#include <string>

#include "nfe/document/tests/writer_fixture.h"

namespace orv {
namespace {

using teste::AlertasCom;
using teste::Contar;
using teste::PreencherNFCe;
using teste::Trecho;

class EscritorPartes : public teste::EscritorTeste {};

TEST_F(EscritorPartes, IdeDeNFCeQuatro) {
  nfe.ide.indIntermed = iiOperacaoSemIntermediador;
  nfe.ide.dhSaiEnt = nfe.ide.dhEmi;
  nfe.ide.indPag = ipPrazo;
  nfe.ide.NFref.IncluirItem().refNFe = "35240511222333000181550010000000011000000019";
  const std::string ide = Grupo("ide");
  // In an NFC-e at 4.00, indPag and dhSaiEnt are left out even when set, and indIntermed follows
  // indPres.
  EXPECT_NE(ide.find("<indFinal>1</indFinal><indPres>1</indPres><indIntermed>0</indIntermed>"
                     "<procEmi>0</procEmi>"),
            std::string::npos)
      << ide;
  EXPECT_EQ(Contar(ide, "indPag"), 0);
  EXPECT_EQ(Contar(ide, "dhSaiEnt"), 0);
  // References are written at the end of ide, after verProc.
  EXPECT_NE(ide.find("</verProc><NFref><refNFe>35240511222333000181550010000000011000000019"
                     "</refNFe></NFref></ide>"),
            std::string::npos);
}

TEST_F(EscritorPartes, IdeDeNFeDoisComDatasAntigas) {
  nfe.infNFe.versao = 2.00;
  nfe.ide.mod = 55;
  nfe.ide.dhSaiEnt = EncodeDateTime(2024, 5, 11, 8, 0, 0, 0);
  nfe.ide.hSaiEnt = EncodeTime(8, 15, 0, 0);
  nfe.ide.NFref.IncluirItem().refCTe = "35240511222333000181570010000000011000000013";
  const std::string ide = Grupo("ide");
  // At 2.00, indPag is written before mod.
  EXPECT_NE(ide.find("<indPag>0</indPag><mod>55</mod>"), std::string::npos) << ide;
  // At 2.00 the dates split into dEmi, dSaiEnt and hSaiEnt. NFref sits after cMunFG and before
  // tpImp, and there is no idDest or indFinal.
  EXPECT_NE(ide.find("<dEmi>2024-05-10</dEmi><dSaiEnt>2024-05-11</dSaiEnt>"
                     "<hSaiEnt>08:15:00</hSaiEnt><tpNF>1</tpNF><cMunFG>3550308</cMunFG><NFref>"),
            std::string::npos)
      << ide;
  EXPECT_NE(ide.find("</NFref><tpImp>"), std::string::npos);
  EXPECT_EQ(Contar(ide, "idDest"), 0);
  EXPECT_EQ(Contar(ide, "indFinal"), 0);
}

TEST_F(EscritorPartes, ContingenciaComDataOuJustificativa) {
  EXPECT_EQ(Contar(Grupo("ide"), "dhCont"), 0);
  nfe.ide.xJust = "SEM CONEXAO COM A SEFAZ DO ESTADO";
  // A justification alone brings in the contingency fields. The unset date is written as
  // 1899-12-30T00:00:00, the zero date-time.
  const std::string ide = Grupo("ide");
  EXPECT_NE(ide.find("<dhCont>1899-12-30T00:00:00"), std::string::npos) << ide;
  EXPECT_NE(ide.find("<xJust>SEM CONEXAO COM A SEFAZ DO ESTADO</xJust>"), std::string::npos);
}

TEST_F(EscritorPartes, ReferenciasNumGrupoELimite) {
  TNFrefCollectionItem& ref = nfe.ide.NFref.IncluirItem();
  ref.refNFe = "35240511222333000181550010000000011000000019";
  ref.refNF.cUF = 35;
  ref.refNF.AAMM = "2413";
  ref.refNF.CNPJ = "11222333000181";
  ref.refNF.mod = 2;
  ref.refNF.serie = 1;
  ref.refNF.nNF = 77;
  ref.refECF.mod = mrECF;
  ref.refECF.nECF = "1";
  ref.refECF.nCOO = "123";
  const std::string nfref = Grupo("NFref");
  // All reference kinds of one item go inside a single NFref. mod is padded to 02, nECF to 3
  // digits and nCOO to 6, and mrECF prints as 2D.
  EXPECT_EQ(nfref,
            "<NFref><refNFe>35240511222333000181550010000000011000000019</refNFe><refNF><cUF>35"
            "</cUF><AAMM>2413</AAMM><CNPJ>11222333000181</CNPJ><mod>02</mod><serie>1</serie>"
            "<nNF>77</nNF></refNF><refECF><mod>2D</mod><nECF>001</nECF><nCOO>000123</nCOO>"
            "</refECF></NFref>");
  // AAMM 2413 has month 13, which raises the period alert while the value is still written.
  EXPECT_EQ(AlertasCom(w, "ID:B16/AAMM(Ano e Mês) - Periodo inválido."), 1);
  EXPECT_EQ(AlertasCom(w, "ID:B18/mod"), 0);  // model 2 is accepted from 4.00

  // 999 more items make 1000. All of them are written, and one alert reports the cap of 999.
  for (int i = 0; i < 999; ++i) nfe.ide.NFref.IncluirItem().refNFe = ref.refNFe;
  const std::string xml = Escrever();
  EXPECT_EQ(Contar(xml, "<NFref>"), 1000);
  EXPECT_EQ(AlertasCom(w, "ID:B12a/NFref(Quantidade de Documento Fiscal) - Número de ocorrências "
                          "maior que o máximo permitido - Máximo 999."),
            1);
}

TEST_F(EscritorPartes, ReferenciaAProdutorRural) {
  TNFrefCollectionItem& ref = nfe.ide.NFref.IncluirItem();
  ref.refNFP.cUF = 99;
  ref.refNFP.AAMM = "2405";
  ref.refNFP.CNPJCPF = "529.982.247-25";
  ref.refNFP.IE = "ISENTO";
  ref.refNFP.mod = "4";
  ref.refNFP.serie = 0;
  ref.refNFP.nNF = 5;
  // The CPF's punctuation is stripped and its 11 digits choose the CPF element; mod "4" is padded
  // to 04.
  EXPECT_EQ(Grupo("refNFP"),
            "<refNFP><cUF>99</cUF><AAMM>2405</AAMM><CPF>52998224725</CPF><IE>ISENTO</IE>"
            "<mod>04</mod><serie>0</serie><nNF>5</nNF></refNFP>");
  // cUF 99 is still written but raises one B20b alert.
  EXPECT_EQ(AlertasCom(w, "ID:B20b/cUF"), 1);
}

TEST_F(EscritorPartes, EmitenteComIEEPais) {
  nfe.emit.enderEmit.cPais = 0;
  nfe.emit.enderEmit.fone = "(11) 3333-4444";
  nfe.emit.IM = "12345";
  nfe.emit.CNAE = "4711302";
  const std::string emit = Grupo("emit");
  // cPais 0 is written as 1058 with BRASIL, and the phone and IE keep only their digits.
  EXPECT_NE(emit.find("<CEP>01001000</CEP><cPais>1058</cPais><xPais>BRASIL</xPais>"
                      "<fone>1133334444</fone></enderEmit><IE>111111111111</IE><IM>12345</IM>"
                      "<CNAE>4711302</CNAE><CRT>1</CRT></emit>"),
            std::string::npos)
      << emit;
  nfe.emit.IE = "ISENTO";
  // ISENTO is kept as text, not reduced to digits.
  EXPECT_NE(Grupo("emit").find("<IE>ISENTO</IE>"), std::string::npos);
}

TEST_F(EscritorPartes, DestinatarioEmHomologacaoSemEndereco) {
  nfe.ide.tpAmb = taHomologacao;
  nfe.dest.CNPJCPF = "52998224725";
  nfe.dest.xNome = "FULANO DE TAL";
  nfe.dest.indIEDest = cdNaoContribuinte;
  // In homologation the recipient's name is replaced by a fixed notice. With no address fields
  // set, no enderDest is written.
  EXPECT_EQ(Grupo("dest"),
            "<dest><CPF>52998224725</CPF><xNome>NF-E EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM "
            "VALOR FISCAL</xNome><indIEDest>9</indIEDest></dest>");
}

TEST_F(EscritorPartes, DestinatarioEstrangeiro) {
  nfe.ide.mod = 55;
  TenderDest& ender = nfe.dest.enderDest;
  ender.cPais = 2496;
  ender.xPais = "ESTADOS UNIDOS";
  ender.xLgr = "MAIN STREET";
  ender.nro = "1";
  ender.xBairro = "DOWNTOWN";
  ender.cMun = 3550308;
  ender.xMun = "NEW YORK";
  ender.UF = "NY";
  nfe.dest.xNome = "JOHN DOE";
  nfe.dest.indIEDest = cdNaoContribuinte;
  const std::string dest = Grupo("dest");
  // A foreign country makes the writer put an empty idEstrangeiro element where CNPJ or CPF would
  // go.
  EXPECT_EQ(dest.rfind("<dest><idEstrangeiro/><xNome>JOHN DOE</xNome>", 0), 0u) << dest;
  // cMun, xMun and UF are overwritten with 9999999, EXTERIOR and EX, whatever was set, and no
  // recipient alert is raised.
  EXPECT_NE(dest.find("<cMun>9999999</cMun><xMun>EXTERIOR</xMun><UF>EX</UF><cPais>2496</cPais>"),
            std::string::npos)
      << dest;
  EXPECT_EQ(AlertasCom(w, "ID:E"), 0) << w.Gerador.ListaDeAlertas.Text();
}

TEST_F(EscritorPartes, IEDoDestinatario) {
  nfe.dest.CNPJCPF = "11222333000181";
  nfe.dest.IE = "111.111.111.111";
  nfe.dest.indIEDest = cdIsento;
  // With indIEDest set to cdIsento the IE is omitted; as a contributor it is written with only its
  // digits.
  EXPECT_EQ(Contar(Grupo("dest"), "<IE>"), 0);
  nfe.dest.indIEDest = cdContribuinte;
  EXPECT_NE(Grupo("dest").find("<indIEDest>1</indIEDest><IE>111111111111</IE>"),
            std::string::npos);
  // Below 3.10 the indicator is not written and is reset to its first member.
  nfe.infNFe.versao = 3.00;
  nfe.dest.indIEDest = cdIsento;
  const std::string dest = Grupo("dest");
  EXPECT_EQ(Contar(dest, "indIEDest"), 0);
  EXPECT_EQ(nfe.dest.indIEDest, cdContribuinte);
  // The IE is still written below 3.10, because the reset indicator is the contributor one.
  EXPECT_NE(dest.find("<IE>111111111111</IE>"), std::string::npos);
}

TEST_F(EscritorPartes, LocaisDeRetiradaEEntrega) {
  for (TRetirada* local : {&nfe.retirada, &nfe.entrega}) {
    local->CNPJCPF = "52998224725";
    local->xLgr = "RUA B";
    local->nro = "5";
    local->xBairro = "BAIRRO";
    local->cMun = 1234567;
    local->xMun = "CIDADE";
    local->UF = "SP";
    local->IE = "ISENTO";
  }
  nfe.entrega.IE = "12.345";
  const std::string xml = Escrever();
  // cMun 1234567 raises one invalid-code alert for retirada (F07) and one for entrega (G07), and
  // both groups are still written.
  EXPECT_EQ(AlertasCom(w, "ID:F07/cMun(Código IBGE do município) - Conteúdo inválido."), 1);
  EXPECT_EQ(AlertasCom(w, "ID:G07/cMun(Código IBGE do município) - Conteúdo inválido."), 1);
  EXPECT_NE(xml.find("</emit><retirada><CPF>52998224725</CPF><xLgr>RUA B</xLgr>"),
            std::string::npos);
  EXPECT_NE(xml.find("<IE>ISENTO</IE></retirada><entrega>"), std::string::npos);
  // The dots in the IE are removed in the delivery group too.
  EXPECT_NE(xml.find("<IE>12345</IE></entrega>"), std::string::npos);
}

TEST_F(EscritorPartes, AutorizadosELimite) {
  for (int i = 0; i < 11; ++i) nfe.autXML.IncluirItem().CNPJCPF = "11222333000181";
  const std::string xml = Escrever();
  // All 11 are written; the cap of 10 only raises one alert.
  EXPECT_EQ(Contar(xml, "<autXML><CNPJ>11222333000181</CNPJ></autXML>"), 11);
  EXPECT_EQ(AlertasCom(w, "ID:G50/autXML() - Número de ocorrências maior que o máximo permitido "
                          "- Máximo 10."),
            1);
}

TEST_F(EscritorPartes, AgropecuarioEscreveUmSoGrupo) {
  EXPECT_EQ(Contar(Escrever(), "agropecuario"), 0);
  nfe.agropecuario.guiaTransito.tpGuia = tpgGTA;
  nfe.agropecuario.guiaTransito.UFGuia = "SP";
  nfe.agropecuario.guiaTransito.nGuia = "123";
  EXPECT_EQ(Grupo("agropecuario"),
            "<agropecuario><guiaTransito><tpGuia>1</tpGuia><UFGuia>SP</UFGuia><nGuia>123</nGuia>"
            "</guiaTransito></agropecuario>");
  nfe.agropecuario.defensivo.nReceituario = "R1";
  nfe.agropecuario.defensivo.CPFRespTec = "52998224725";
  // Once defensivo is filled it is the only child written, and guiaTransito is dropped though
  // still set.
  EXPECT_EQ(Grupo("agropecuario"),
            "<agropecuario><defensivo><nReceituario>R1</nReceituario><CPFRespTec>52998224725"
            "</CPFRespTec></defensivo></agropecuario>");
}

}  // namespace
}  // namespace orv
