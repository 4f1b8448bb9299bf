// The ICMS group by CST and CSOSN, its blocks, version branches and the
// forcing rules, checked as written fragments.
#include <gtest/gtest.h>

#include <string>

#include "nfe/document/tests/nfe_corpus.h"
#include "nfe/document/tests/writer_fixture.h"

namespace orv {
namespace {

using corpus::Valor;
using teste::AlertasCom;
using teste::Trecho;

// The ICMS element of the first item (its situation group may also be named ICMS).
std::string GrupoICMS(const std::string& xml) {
  // The search is kept inside the first imposto group, so later items cannot match.
  const std::string imposto = Trecho(xml, "imposto");
  const size_t ini = imposto.find("<ICMS>");
  // rfind takes the last </ICMS>, so an inner situation group also named ICMS stays inside the
  // slice. 7 is the length of "</ICMS>", and the result is empty when no <ICMS> exists.
  const size_t fim = imposto.rfind("</ICMS>");
  return ini == std::string::npos ? "" : imposto.substr(ini, fim + 7 - ini);
}

class EscritorICMS : public ::testing::Test {
 protected:
  EscritorICMS() {
    // Starts from a corpus note with one item and resets that item's ICMS to defaults, so each
    // test sets only the fields it checks.
    corpus::NotaNFe(nfe, 1);
    icms() = TICMS();
  }
  // Returns a reference, so assignments go straight into the note the writer holds.
  TICMS& icms() { return nfe.det.ItemNaPosicao(0).imposto.ICMS; }
  // Each call writes the whole note again, so the output and alerts reflect every field set so
  // far.
  std::string ICMS() {
    w.WriteNFeXml();
    return GrupoICMS(w.Gerador.ArquivoFormatoXML);
  }
  TNFe nfe;
  TNFeW w{nfe};
};

struct CasoSemCampos {
  const char* nome;
  TSituacaoTributariaICMS cst;
  const char* esperado;
};
// These situations get only orig and CST even though vBC and vICMSDeson are set. cst91 is written
// as 90 and cstVazio as an empty CST element.
const CasoSemCampos kSemCampos[] = {
    {"CST45", cst45, "<ICMS><ICMS><orig>0</orig><CST>45</CST></ICMS></ICMS>"},
    {"CST80", cst80, "<ICMS><ICMS80><orig>0</orig><CST>80</CST></ICMS80></ICMS>"},
    {"CST81", cst81, "<ICMS><ICMS81><orig>0</orig><CST>81</CST></ICMS81></ICMS>"},
    {"Vazio", cstVazio, "<ICMS><ICMS><orig>0</orig><CST/></ICMS></ICMS>"},
    {"OutraUF", cst91, "<ICMS><ICMS><orig>0</orig><CST>90</CST></ICMS></ICMS>"},
    {"SN", cstSN, "<ICMS><ICMS><orig>0</orig><CST>SN</CST></ICMS></ICMS>"},
};
class SituacaoSemGrupoNoSchema : public ::testing::TestWithParam<CasoSemCampos> {};
TEST_P(SituacaoSemGrupoNoSchema, SoOrigemECST) {
  TNFe nfe;
  corpus::NotaNFe(nfe, 1);
  TICMS& icms = nfe.det.ItemNaPosicao(0).imposto.ICMS;
  icms = TICMS();
  icms.CST = GetParam().cst;
  icms.vBC = Valor(100);
  icms.vICMSDeson = Valor(100);
  TNFeW w(nfe);
  w.WriteNFeXml();
  EXPECT_EQ(GrupoICMS(w.Gerador.ArquivoFormatoXML), GetParam().esperado);
}
INSTANTIATE_TEST_SUITE_P(Casos, SituacaoSemGrupoNoSchema, ::testing::ValuesIn(kSemCampos),
                         [](const auto& i) { return std::string(i.param.nome); });

TEST_F(EscritorICMS, CST00ComFCPSemBase) {
  icms().vBC = Valor(1000);
  icms().pICMS = Currency::FromRaw(180000);
  icms().vICMS = Valor(180);
  // Valor(1000) prints as 10.00, so Valor takes hundredths. FromRaw(180000) prints as 18.0000, so
  // raw values are ten-thousandths.
  EXPECT_EQ(ICMS(), "<ICMS><ICMS00><orig>0</orig><CST>00</CST><modBC>0</modBC><vBC>10.00</vBC>"
                    "<pICMS>18.0000</pICMS><vICMS>1.80</vICMS></ICMS00></ICMS>");
  icms().pFCP = Currency::FromRaw(20000);
  icms().vBCFCP = Valor(1000);
  // In ICMS00 the FCP block holds only pFCP and vFCP. vBCFCP is not written, and vFCP stays 0.00
  // instead of being worked out from it.
  EXPECT_NE(ICMS().find("<vICMS>1.80</vICMS><pFCP>2.0000</pFCP><vFCP>0.00</vFCP></ICMS00>"),
            std::string::npos);
}

TEST_F(EscritorICMS, CST10EPartilha) {
  icms().CST = cst10;
  icms().pFCP = Currency::FromRaw(20000);
  icms().vICMSSTDeson = Valor(10);
  icms().motDesICMSST = mdOutros;
  std::string g = ICMS();
  // CST 10 writes vBCFCP before pFCP, and the ST relief motive mdOutros appears as 9.
  EXPECT_NE(g.find("<vBCFCP>0.00</vBCFCP><pFCP>2.0000</pFCP>"), std::string::npos) << g;
  EXPECT_NE(g.find("<vICMSSTDeson>0.10</vICMSSTDeson><motDesICMSST>9</motDesICMSST>"),
            std::string::npos);
  // The shared variant writes ICMSPart with CST 10. It leaves out FCP and relief fields and ends
  // with pBCOp and UFST.
  icms().CST = cstPart10;
  icms().UFST = "RJ";
  g = ICMS();
  EXPECT_EQ(g.find("FCP"), std::string::npos) << g;
  EXPECT_EQ(g.find("Deson"), std::string::npos);
  EXPECT_EQ(g.find("pRedBC>"), std::string::npos);
  EXPECT_NE(g.find("<ICMSPart><orig>0</orig><CST>10</CST>"), std::string::npos);
  EXPECT_NE(g.find("<pBCOp>0.0000</pBCOp><UFST>RJ</UFST></ICMSPart>"), std::string::npos);
  icms().pRedBC = Currency::FromRaw(123456);
  // pRedBC appears once it is nonzero, with two decimals: raw 123456 is 12.3456, written as 12.35.
  EXPECT_NE(ICMS().find("<vBC>0.00</vBC><pRedBC>12.35</pRedBC><pICMS>"), std::string::npos);
}

TEST_F(EscritorICMS, TaxasPorVersao) {
  icms().pICMS = Currency::FromRaw(180000);
  EXPECT_NE(ICMS().find("<pICMS>18.0000</pICMS>"), std::string::npos);
  nfe.infNFe.versao = 3.10;
  EXPECT_NE(ICMS().find("<pICMS>18.0000</pICMS>"), std::string::npos);
  nfe.infNFe.versao = 2.00;
  // Version 2.00 writes rates with two decimals, while 3.10 and 4.00 use four.
  EXPECT_NE(ICMS().find("<pICMS>18.00</pICMS>"), std::string::npos);
  icms().pICMS = Currency::FromRaw(10000000);  // "1000.00": five digits at most
  ICMS();
  EXPECT_EQ(AlertasCom(w, "ID:N16/pICMS(Alíquota do imposto) - Tamanho maior que o máximo "
                          "permitido"),
            1)
      << w.Gerador.ListaDeAlertas.Text();
}

TEST_F(EscritorICMS, CST40PorVersao) {
  icms().CST = cst40;
  EXPECT_EQ(ICMS(), "<ICMS><ICMS40><orig>0</orig><CST>40</CST></ICMS40></ICMS>");
  icms().vICMSDeson = Valor(500);
  icms().motDesICMS = mdSuframa;
  icms().indDeduzDeson = ddNaoDeduz;
  // CST 40 writes the relief fields only when vICMSDeson is set; indDeduzDeson appears only at
  // 4.00.
  EXPECT_EQ(ICMS(), "<ICMS><ICMS40><orig>0</orig><CST>40</CST><vICMSDeson>5.00</vICMSDeson>"
                    "<motDesICMS>7</motDesICMS><indDeduzDeson>0</indDeduzDeson></ICMS40></ICMS>");
  nfe.infNFe.versao = 3.10;
  EXPECT_EQ(ICMS(), "<ICMS><ICMS40><orig>0</orig><CST>40</CST><vICMSDeson>5.00</vICMSDeson>"
                    "<motDesICMS>7</motDesICMS></ICMS40></ICMS>");
  // Raw 123456789012345678 is too long for the field and raises exactly one alert under N13a.
  icms().vICMSDeson = Currency::FromRaw(123456789012345678);
  ICMS();
  EXPECT_EQ(AlertasCom(w, "ID:N13a/vICMSDeson"), 1);
  nfe.infNFe.versao = 2.00;
  // At 2.00 vICMSDeson is not written at all. motDesICMS there appears only once vICMS is nonzero.
  EXPECT_EQ(ICMS(), "<ICMS><ICMS40><orig>0</orig><CST>40</CST></ICMS40></ICMS>");
  icms().vICMS = Valor(300);
  EXPECT_EQ(ICMS(), "<ICMS><ICMS40><orig>0</orig><CST>40</CST><vICMS>3.00</vICMS>"
                    "<motDesICMS>7</motDesICMS></ICMS40></ICMS>");
}

TEST_F(EscritorICMS, CST60ComRegras938E906) {
  icms().CST = cst60;
  EXPECT_EQ(ICMS(), "<ICMS><ICMS60><orig>0</orig><CST>60</CST></ICMS60></ICMS>");
  w.Opcoes.ForcarGerarTagRejeicao938 = fgtSempre;
  // Forcing rule 938 always writes the retained-ST fields, even as zeros.
  EXPECT_EQ(ICMS(), "<ICMS><ICMS60><orig>0</orig><CST>60</CST><vBCSTRet>0.00</vBCSTRet>"
                    "<pST>0.0000</pST><vICMSSubstituto>0.00</vICMSSubstituto><vICMSSTRet>0.00"
                    "</vICMSSTRet></ICMS60></ICMS>");
  w.Opcoes.ForcarGerarTagRejeicao938 = fgtSomenteHomologacao;  // the note is in production
  w.Opcoes.ForcarGerarTagRejeicao906 = fgtSempre;
  EXPECT_EQ(ICMS(), "<ICMS><ICMS60><orig>0</orig><CST>60</CST></ICMS60></ICMS>");
  nfe.ide.indFinal = ocfConsumidorFinal;
  // The 906 fields also need a final consumer; with the corpus note's indFinal, the forced option
  // alone wrote nothing.
  EXPECT_EQ(ICMS(), "<ICMS><ICMS60><orig>0</orig><CST>60</CST><pRedBCEfet>0.0000</pRedBCEfet>"
                    "<vBCEfet>0.00</vBCEfet><pICMSEfet>0.0000</pICMSEfet><vICMSEfet>0.00"
                    "</vICMSEfet></ICMS60></ICMS>");
}

TEST_F(EscritorICMS, RepasseDeSTPorVersao) {
  icms().CST = cstRep60;
  icms().vBCSTRet = Valor(100);
  const std::string corpo = "<orig>0</orig><CST>60</CST><vBCSTRet>1.00</vBCSTRet><vICMSSTRet>"
                            "0.00</vICMSSTRet><vBCSTDest>0.00</vBCSTDest><vICMSSTDest>0.00"
                            "</vICMSSTDest>";
  // Passing on ST is written as ICMSST at 4.00 and as ICMS60 at 3.10, with the same body.
  EXPECT_EQ(ICMS(), "<ICMS><ICMSST>" + corpo + "</ICMSST></ICMS>");
  nfe.infNFe.versao = 3.10;
  EXPECT_EQ(ICMS(), "<ICMS><ICMS60>" + corpo + "</ICMS60></ICMS>");
  icms().vBCSTRet = Currency::FromRaw(123456789012345678);
  ICMS();
  // An overflowing vBCSTRet raises one alert under N26.
  EXPECT_EQ(AlertasCom(w, "ID:N26/vBCSTRet(BC do ICMS ST retido)"), 1);
}

TEST_F(EscritorICMS, CST90SemOperacaoPropria) {
  icms().CST = cst90;
  icms().vBCST = Valor(1000);
  icms().pMVAST = Currency::FromRaw(405000);
  // Without its own operation, CST 90 writes only the ST part, and pMVAST shows two decimals.
  EXPECT_EQ(ICMS(), "<ICMS><ICMS90><orig>0</orig><CST>90</CST><modBCST>0</modBCST><pMVAST>40.50"
                    "</pMVAST><vBCST>10.00</vBCST><pICMSST>0.0000</pICMSST><vICMSST>0.00"
                    "</vICMSST></ICMS90></ICMS>");
}

TEST_F(EscritorICMS, DesoneracaoDo70DesdeTresEDo20DesdeTresDez) {
  nfe.infNFe.versao = 3.00;
  icms().vICMSDeson = Valor(100);
  icms().CST = cst70;
  // At 3.00, CST 70 already writes vICMSDeson while CST 20 does not.
  EXPECT_NE(ICMS().find("<vICMSDeson>1.00</vICMSDeson>"), std::string::npos);
  icms().CST = cst20;
  EXPECT_EQ(ICMS().find("vICMSDeson"), std::string::npos);
}

TEST_F(EscritorICMS, MonofasicoEmQualquerRegime) {
  nfe.emit.CRT = rtSimplesNacional;
  icms().CST = cst02;
  icms().CSOSN = csosn102;
  icms().qBCMono = Currency::FromRaw(100000);
  icms().adRemICMS = Currency::FromRaw(12345);
  icms().vICMSMono = Valor(1234);
  // The single-phase CST group is written even for a Simples Nacional issuer, and the CSOSN is
  // ignored.
  EXPECT_EQ(ICMS(), "<ICMS><ICMS02><orig>0</orig><CST>02</CST><qBCMono>10.0000</qBCMono>"
                    "<adRemICMS>1.2345</adRemICMS><vICMSMono>12.34</vICMSMono></ICMS02></ICMS>");
  icms().CST = cst15;
  // For CST 15, pRedAdRem and motRedAdRem are written only when pRedAdRem is nonzero.
  EXPECT_EQ(ICMS().find("pRedAdRem"), std::string::npos);
  icms().pRedAdRem = Currency::FromRaw(100000);
  EXPECT_NE(ICMS().find("<pRedAdRem>10.00</pRedAdRem><motRedAdRem>1</motRedAdRem></ICMS15>"),
            std::string::npos)
      << ICMS();
}

TEST_F(EscritorICMS, SimplesNacional) {
  nfe.emit.CRT = rtSimplesExcessoSublimite;  // code 2: normal regime groups
  icms().CSOSN = csosn102;
  EXPECT_NE(ICMS().find("<ICMS00>"), std::string::npos);
  nfe.emit.CRT = rtMicroempreendedorIndividual;
  // For a MEI issuer, CSOSN 103, 300 and 400 share the ICMSSN102 group, each keeping its own code.
  for (const auto& [csosn, codigo] : {std::pair{csosn103, "103"}, {csosn300, "300"},
                                      {csosn400, "400"}, {csosn102, "102"}}) {
    icms().CSOSN = csosn;
    EXPECT_EQ(ICMS(), "<ICMS><ICMSSN102><orig>0</orig><CSOSN>" + std::string(codigo) +
                          "</CSOSN></ICMSSN102></ICMS>");
  }
  icms().orig = origVazio;
  // An empty origin drops orig from ICMSSN102, while ICMSSN101 still writes it as an empty
  // element.
  EXPECT_EQ(ICMS(), "<ICMS><ICMSSN102><CSOSN>102</CSOSN></ICMSSN102></ICMS>");
  icms().CSOSN = csosn101;
  EXPECT_EQ(ICMS(), "<ICMS><ICMSSN101><orig/><CSOSN>101</CSOSN><pCredSN>0.0000</pCredSN>"
                    "<vCredICMSSN>0.00</vCredICMSSN></ICMSSN101></ICMS>");
}

TEST_F(EscritorICMS, IDDaAliquotaSuportadaPorSituacao) {
  icms().pST = Currency::FromRaw(123456789);  // too long: the alert names the ID
  icms().CST = cst60;
  ICMS();
  // The same field gets a different ID by group: N26a under CST 60 and N26.1 under CSOSN 500.
  EXPECT_EQ(AlertasCom(w, "ID:N26a/pST"), 1);
  nfe.emit.CRT = rtSimplesNacional;
  icms().CSOSN = csosn500;
  ICMS();
  EXPECT_EQ(AlertasCom(w, "ID:N26.1/pST"), 1);
}

}  // namespace
}  // namespace orv
