// The NF-e reader: real signed notes read field by field, the tolerances and
// defaults of the reading, the errors, and texts whose values hold escaped
// markup.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "foundation/base/exceptions.h"
#include "foundation/conversions/general_enums.h"
#include "foundation/conversions/nfe_layout_enums.h"
#include "foundation/conversions/nfe_tax_codes.h"
#include "foundation/conversions/tax_situation_codes.h"
#include "foundation/util/date_time.h"
#include "nfe/document/nfe_exception.h"
#include "nfe/document/reader/nfe_reader.h"
#include "nfe/document/reader/note_document.h"
#include "test_support/build_paths.h"

namespace orv {
namespace {

// Reads a sample from the testdata folder in binary mode, which keeps CR LF as written. A missing
// file gives an empty string, and callers check for that.
std::string LerArquivo(const std::string& nome) {
  std::ifstream f(orv::teste::PastaTestdata() + "/samples/" + nome, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

// Shorthand that turns a double into Currency for the expected amounts.
Currency C(double v) { return Currency::FromDouble(v); }

// A fixture with one note and one reader bound to it. Several reads in one test reuse both, and a
// later read shows that the item list starts empty again.
class LeitorNFe : public ::testing::Test {
 protected:
  TNFe nfe;
  TNFeR leitor{nfe};

  // A failed read fails the test. Because the helper returns void, ASSERT leaves only the helper,
  // not the test.
  void Ler(const std::string& texto) {
    leitor.Leitor.Arquivo = texto;
    ASSERT_TRUE(leitor.ReadNFeXml());
  }
  // A note of the version with the given groups inside infNFe.
  static std::string Nota(const std::string& versao, const std::string& grupos,
                          const std::string& depois = "") {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><NFe><infNFe versao=\"" + versao +
           "\" Id=\"NFe35240112345678000195650010000000011000000017\">" + grupos + "</infNFe>" +
           depois + "</NFe>";
  }
  // Builds an item with its nItem attribute and the given prod and imposto contents.
  static std::string Item(const std::string& n, const std::string& prod,
                          const std::string& imposto = "") {
    return "<det nItem=\"" + n + "\"><prod>" + prod + "</prod><imposto>" + imposto +
           "</imposto></det>";
  }
};

TEST_F(LeitorNFe, NFeAutorizadaComProtocolo) {
  // Reads a signed, authorized note with its protocol and checks it field by field.
  Ler(LerArquivo("nfe/nfeProc_layout4.compact.xml"));
  EXPECT_EQ(nfe.infNFe.Id, "NFe43180906929383000163550010000000261000010301");
  EXPECT_EQ(nfe.infNFe.versao, 4.0);
  EXPECT_EQ(nfe.ide.cUF, 43);
  EXPECT_EQ(nfe.ide.cNF, 1030);
  EXPECT_EQ(nfe.ide.natOp, "Venda de producao do estabelecimento");
  EXPECT_EQ(nfe.ide.mod, 55);
  EXPECT_EQ(nfe.ide.nNF, 26);
  EXPECT_EQ(nfe.ide.dhEmi, EncodeDate(2018, 9, 25));
  EXPECT_EQ(nfe.ide.dhSaiEnt, EncodeDateTime(2018, 9, 25, 15, 14, 0, 0));
  EXPECT_EQ(nfe.ide.tpNF, tnSaida);
  EXPECT_EQ(LocalDestinoOperacaoParaCodigo(nfe.ide.idDest), "2");
  EXPECT_EQ(nfe.ide.cMunFG, 4307609);
  EXPECT_EQ(nfe.ide.tpAmb, taHomologacao);
  EXPECT_EQ(nfe.ide.cDV, 1);
  EXPECT_EQ(nfe.ide.verProc, "fernando");
  EXPECT_EQ(nfe.emit.CNPJCPF, "06929383000163");
  EXPECT_EQ(nfe.emit.IE, "0018000762");
  EXPECT_EQ(RegimeTributarioParaCodigo(nfe.emit.CRT), "1");
  // Both xCpl's "0" and the phone are kept as text.
  EXPECT_EQ(nfe.emit.enderEmit.xCpl, "0");
  EXPECT_EQ(nfe.emit.enderEmit.CEP, 93800000);
  EXPECT_EQ(nfe.emit.enderEmit.fone, "5190909090");
  EXPECT_EQ(nfe.dest.CNPJCPF, "58716523000119");
  EXPECT_EQ(nfe.dest.IE, "112006603110");
  EXPECT_EQ(nfe.dest.enderDest.xMun, "SAO PAULO");
  // CEP is held as a number.
  EXPECT_EQ(nfe.dest.enderDest.CEP, 4207040);
  ASSERT_EQ(nfe.det.Count(), 1);
  const TDetCollectionItem& item = nfe.det[0];
  EXPECT_EQ(item.prod.nItem, 1);
  EXPECT_EQ(item.prod.cEAN, "SEM GTIN");
  EXPECT_EQ(item.prod.CEST, "1234567");
  EXPECT_EQ(item.prod.CFOP, "6101");
  EXPECT_EQ(item.prod.qCom, 10.0);
  EXPECT_EQ(item.prod.vUnCom, 50.0);
  EXPECT_EQ(item.prod.vProd, C(500));
  EXPECT_EQ(item.imposto.ICMS.CSOSN, csosn202);
  EXPECT_EQ(ModalidadeBaseICMSSTParaCodigo(item.imposto.ICMS.modBCST), "4");
  EXPECT_EQ(SituacaoTributariaPISParaCodigo(item.imposto.PIS.CST), "49");
  EXPECT_EQ(SituacaoTributariaCOFINSParaCodigo(item.imposto.COFINS.CST), "49");
  EXPECT_EQ(nfe.total.ICMSTot.vNF, C(500));
  EXPECT_EQ(ModalidadeFreteParaCodigo(nfe.transp.modFrete), "9");
  EXPECT_EQ(nfe.cobr.fat.nFat, "173");
  EXPECT_EQ(nfe.cobr.fat.vLiq, C(1));
  ASSERT_EQ(nfe.cobr.dup.Count(), 1);
  EXPECT_EQ(nfe.cobr.dup[0].nDup, "001");
  EXPECT_EQ(nfe.cobr.dup[0].dVenc, EncodeDate(2018, 12, 31));
  ASSERT_EQ(nfe.pag.Count(), 1);
  EXPECT_EQ(MeioPagamentoParaCodigo(nfe.pag[0].tPag), "01");
  EXPECT_EQ(nfe.pag[0].vPag, C(500));
  EXPECT_EQ(nfe.Signature.URI, "#NFe43180906929383000163550010000000261000010301");
  EXPECT_EQ(nfe.Signature.DigestValue, "Hwr3X8T6PR7EUzdSHZYeHpn14e4=");
  // Only prefixes are compared for the long base64 values.
  EXPECT_EQ(nfe.Signature.SignatureValue.substr(0, 12), "EK204hk3Mb13");
  EXPECT_EQ(nfe.Signature.X509Certificate.substr(0, 12), "MIIH2DCCBcCg");
  EXPECT_EQ(nfe.procNFe.tpAmb, taHomologacao);
  EXPECT_EQ(nfe.procNFe.verAplic, "RS201809141107");
  EXPECT_EQ(nfe.procNFe.chNFe, "43180906929383000163550010000000261000010301");
  EXPECT_EQ(nfe.procNFe.dhRecbto, EncodeDateTime(2018, 9, 25, 16, 21, 5, 0));
  EXPECT_EQ(nfe.procNFe.nProt, "143180006932433");
  EXPECT_EQ(nfe.procNFe.digVal, "Hwr3X8T6PR7EUzdSHZYeHpn14e4=");
  EXPECT_EQ(nfe.procNFe.cStat, 100);
  EXPECT_EQ(nfe.procNFe.xMotivo, "Autorizado o uso da NF-e");
  // A cMsg absent from the protocol reads as 0.
  EXPECT_EQ(nfe.procNFe.cMsg, 0);
}

TEST_F(LeitorNFe, NFCeEmContingenciaComQRCode) {
  // Reads an NFC-e issued in contingency with a QR code.
  Ler(LerArquivo("nfce/nfce_com_qrcode.compact.xml"));
  EXPECT_EQ(nfe.ide.mod, 65);
  EXPECT_EQ(nfe.ide.tpEmis, teOffLine);
  EXPECT_EQ(nfe.ide.tpImp, tiNFCe);
  EXPECT_EQ(nfe.ide.dhEmi, EncodeDateTime(2018, 10, 1, 7, 28, 14, 0));
  EXPECT_EQ(nfe.ide.dhCont, EncodeDateTime(2018, 10, 1, 14, 54, 34, 0));
  EXPECT_EQ(nfe.ide.xJust, "PROBLEMAS TECNICOS");
  EXPECT_EQ(nfe.emit.IM, "8216");
  EXPECT_EQ(nfe.emit.CNAE, "4530703");
  // No recipient in the note.
  EXPECT_EQ(ContribuinteICMSDestParaCodigo(nfe.dest.indIEDest), "9");
  EXPECT_TRUE(nfe.dest.CNPJCPF.empty());
  ASSERT_EQ(nfe.det.Count(), 2);
  EXPECT_EQ(nfe.det[0].prod.cEAN, "7893049207584");
  EXPECT_EQ(nfe.det[0].imposto.ICMS.CST, cst60);
  EXPECT_EQ(nfe.det[0].imposto.vTotTrib, C(17.32));
  EXPECT_EQ(nfe.det[0].infAdProd, "Valor Aprox. dos Tributos : R$ 17.32");
  EXPECT_EQ(nfe.det[1].prod.nItem, 2);
  EXPECT_EQ(nfe.det[1].prod.cEAN, "");
  EXPECT_EQ(nfe.det[1].imposto.PIS.pPIS, C(1.65));
  EXPECT_EQ(nfe.det[1].imposto.COFINS.vCOFINS, C(4.09));
  EXPECT_EQ(nfe.total.ICMSTot.vProd, C(150));
  // The QR code starts with "http" and has no trace of a CDATA wrapper, so only the section's
  // content was kept.
  EXPECT_EQ(nfe.infNFeSupl.qrCode.rfind("http", 0), 0u);
  EXPECT_EQ(nfe.infNFeSupl.qrCode.find("CDATA"), std::string::npos);
  EXPECT_FALSE(nfe.infNFeSupl.urlChave.empty());
  // The sample has no protocol, so nProt stays empty.
  EXPECT_TRUE(nfe.procNFe.nProt.empty());
}

// Every sample note reads whole: its items, its key and its signature.
TEST_F(LeitorNFe, TodasAsAmostrasSaoLidas) {
  for (const char* nome :
       {"nfe/nfe_layout4.compact.xml", "nfe/nfeProc_cancelada_55.compact.xml",
        "nfe/nfelib_26180875335849000115550010000016871192213331-nfe.xml",
        "nfe/nfelib_35180834128745000152550010000474281920007498-nfe.xml",
        "nfe/nfelib_41170706117473000150550010000463202612756525-procNFe.xml",
        "nfce/nfce_sem_qrcode.compact.xml", "nfce/nfce_unsigned_modelo_65.xml",
        "nfce/nfce_exemplo_envia_lote_modelo_65.xml", "nfce/nfeProc_nfce_pr_4.00.xml",
        "nfce/nfeProc_nfce_v3.10_hom.compact.xml", "nfce/nfeProc_nfce_v3.10_prod.compact.xml"}) {
    const std::string texto = LerArquivo(nome);
    ASSERT_FALSE(texto.empty()) << nome;
    Ler(texto);
    size_t itens = 0;
    // The expected item count is the number of "<det nItem=" occurrences in the raw text. ++p
    // moves the search past each match.
    for (size_t p = 0; (p = texto.find("<det nItem=", p)) != std::string::npos; ++p) ++itens;
    EXPECT_EQ(static_cast<size_t>(nfe.det.Count()), itens) << nome;
    // The Id is "NFe" followed by the 44-digit key, which makes 47 characters.
    EXPECT_EQ(nfe.infNFe.Id.size(), 47u) << nome;
    for (int32_t i = 0; i < nfe.det.Count(); ++i) EXPECT_FALSE(nfe.det[i].prod.cProd.empty()) << nome;
    EXPECT_GT(nfe.total.ICMSTot.vNF, Currency()) << nome;
    if (texto.find("<DigestValue>") != std::string::npos) {
      // Each signed sample's digest reads at its full length of 28 base64 characters.
      EXPECT_EQ(nfe.Signature.DigestValue.size(), 28u) << nome;
    }
  }
}

// Values hold escaped markup; each is decoded once, and an escaped "<total"
// must not end the items.
TEST_F(LeitorNFe, TextosComMarcacaoEscapadaSaoDecodificadosUmaVez) {
  // Item 1's escaped "<total" must not end the items. Item 2's "&amp;lt;" is decoded once to
  // "&lt;". Item 3's escaped det tag must not start a new item.
  Ler(Nota("4.00",
           Item("1", "<cProd>1</cProd><xProd>caixa &lt;total&gt; A&amp;B</xProd>") +
               Item("2", "<cProd>2</cProd><xProd>&amp;lt;</xProd>") +
               Item("3", "<cProd>3</cProd><xProd>&lt;det nItem=\"9\"&gt;</xProd>") +
               "<total><ICMSTot><vNF>1.00</vNF></ICMSTot></total>"));
  ASSERT_EQ(nfe.det.Count(), 3);
  EXPECT_EQ(nfe.det[0].prod.xProd, "caixa <total> A&B");
  EXPECT_EQ(nfe.det[1].prod.xProd, "&lt;");
  EXPECT_EQ(nfe.det[2].prod.xProd, "<det nItem=\"9\">");
  EXPECT_EQ(nfe.total.ICMSTot.vNF, C(1));
}

TEST_F(LeitorNFe, ItensNumeradosPeloAtributoEAteOTotal) {
  // Items stay in document order and keep the number in their own attribute, 3 and then 1, with no
  // renumbering.
  Ler(Nota("4.00", Item("3", "<cProd>C</cProd>") + Item("1", "<cProd>A</cProd>") +
                       "<total></total>"));
  ASSERT_EQ(nfe.det.Count(), 2);
  EXPECT_EQ(nfe.det[0].prod.nItem, 3);
  EXPECT_EQ(nfe.det[0].prod.cProd, "C");
  EXPECT_EQ(nfe.det[1].prod.nItem, 1);

  // Without the totals no item is found.
  Ler(Nota("4.00", Item("1", "<cProd>A</cProd>")));
  // The two items of the previous read are gone as well, which shows that each read starts from an
  // empty item list.
  EXPECT_EQ(nfe.det.Count(), 0);
}

// An item is never dropped: one without its closing tag, before the totals
// or before the next item, stops the reading.
TEST_F(LeitorNFe, ItemSemFechamentoEhErro) {
  // Item 2 without its closing </det>.
  const std::string aberto2 = "<det nItem=\"2\"><prod><cProd>B</cProd></prod>";
  // The cases are: item 2 unclosed before the totals; item 2 unclosed before item 3; item 1's
  // close placed after <total/>; item 1's close placed after item 2's. Each message names the item
  // whose own close is missing.
  const std::pair<std::string, std::string> casos[] = {
      {Item("1", "<cProd>A</cProd>") + aberto2 + "<total/>", "Item 2 sem a tag de fechamento </det>"},
      {aberto2 + Item("3", "<cProd>C</cProd>") + "<total/>", "Item 2 sem a tag de fechamento </det>"},
      {"<det nItem=\"1\"><prod><cProd>A</cProd></prod><total/></det>",
       "Item 1 sem a tag de fechamento </det>"},
      {"<det nItem=\"1\"><prod><cProd>A</cProd></prod>" + Item("2", "<cProd>B</cProd>") +
           "</det><total/>",
       "Item 1 sem a tag de fechamento </det>"},
  };
  for (const auto& [itens, mensagem] : casos) {
    leitor.Leitor.Arquivo = Nota("4.00", itens);
    EXPECT_THAT([&] { leitor.ReadNFeXml(); },
                ::testing::ThrowsMessage<EOrvNFeException>(::testing::StrEq(mensagem)))
        << itens;
  }
}

// An amount or quantity beyond the fixed-point range (a 64-bit count of
// ten-thousandths) is refused naming its element; the layout's largest
// amounts read as they are.
TEST_F(LeitorNFe, ValorForaDoIntervaloEhErro) {
  // Twenty integer digits, far above the largest value of a 64-bit count of ten-thousandths.
  const std::string enorme = "99999999999999999999.99";
  const std::pair<std::string, std::string> casos[] = {
      {Item("1", "<vProd>" + enorme + "</vProd>") + "<total/>", "vProd"},
      {Item("1", "<qCom>-" + enorme + "</qCom>") + "<total/>", "qCom"},
      {Item("1", "<vUnCom>1e300</vUnCom>") + "<total/>", "vUnCom"},
      {"<total><ICMSTot><vNF>" + enorme + "</vNF></ICMSTot></total>", "vNF"},
      {"<pag><detPag><tPag>01</tPag><vPag>922337203685477.58</vPag></detPag></pag>", "vPag"},
  };
  for (const auto& [grupos, tag] : casos) {
    leitor.Leitor.Arquivo = Nota("4.00", grupos);
    try {
      leitor.ReadNFeXml();
      ADD_FAILURE() << grupos;
    } catch (const EOrvNFeException& e) {
      EXPECT_THAT(e.Message(), ::testing::StartsWith("Valor fora do intervalo permitido em <" +
                                                     tag + ">: "));
    }
  }
  // The layout's largest amounts, 13 integer digits with 2 decimals and a quantity of 11 with 4,
  // read exactly, and a negative total reads as well.
  Ler(Nota("4.00", Item("1", "<qCom>99999999999.9999</qCom><vProd>9999999999999.99</vProd>") +
                       "<total><ICMSTot><vNF>-9999999999999.99</vNF></ICMSTot></total>"));
  EXPECT_EQ(nfe.det[0].prod.vProd.ToString(2), "9999999999999.99");
  EXPECT_EQ(nfe.det[0].prod.qCom, 99999999999.9999);
  EXPECT_EQ(nfe.total.ICMSTot.vNF.ToString(2), "-9999999999999.99");
}

// A typed field that holds no number of its type is refused naming the
// field and the text, never read as 0 or as another number; an empty one
// reads as 0.
TEST_F(LeitorNFe, CampoQueNaoEhNumeroDoSeuTipoEhErro) {
  struct Caso {
    std::string grupos, tag, texto;
  };
  std::vector<Caso> casos;
  // Overflow, underflow such as 1e-400, non-numbers, trailing junk, hex, inner blanks, grouping
  // commas, doubled signs and bare signs or points are all refused. None of them is read as 0 or
  // as a nearby number.
  for (const char* texto : {"1e309", "-1e400", "abc", "12.34abc", "NaN", "inf", "0x10", "12 34",
                            "1e-400", "1.0.0", "1,234.56", "+-5", "1e", "-", "."}) {
    casos.push_back({Item("1", std::string("<vProd>") + texto + "</vProd>") + "<total/>", "vProd",
                     texto});
    casos.push_back({std::string("<total><ICMSTot><vNF>") + texto + "</vNF></ICMSTot></total>",
                     "vNF", texto});
  }
  // cUF is an integer, so a fraction, a value beyond 32 bits and hex are refused.
  for (const char* texto : {"3a", "1.0", "99999999999", "0x10"})
    casos.push_back({std::string("<ide><cUF>") + texto + "</cUF></ide>", "cUF", texto});
  // An attribute such as forDia's dia is checked the same way, and the message names the
  // attribute.
  casos.push_back({"<cana><forDia dia=\"1o\"><qtde>1</qtde></forDia></cana>", "dia", "1o"});
  for (const Caso& c : casos) {
    leitor.Leitor.Arquivo = Nota("4.00", c.grupos);
    try {
      leitor.ReadNFeXml();
      ADD_FAILURE() << c.grupos;
    } catch (const EOrvNFeException& e) {
      // The message is either "invalid" or "out of range", and it ends with the tag and the text
      // exactly as written.
      EXPECT_THAT(e.Message(), ::testing::MatchesRegex("Valor (inválido|fora do intervalo "
                                                       "permitido) em <.*>: .*"));
      EXPECT_THAT(e.Message(), ::testing::EndsWith(" em <" + c.tag + ">: " + c.texto)) << c.grupos;
    }
  }

  // What the layout and the reader have always taken still reads.
  Ler(Nota("4.00", Item("1", "<qCom>1,5</qCom><vUnCom>+2</vUnCom><qTrib>1e2</qTrib>"
                             "<vUnTrib>.5</vUnTrib><vProd> 3.50 </vProd><vDesc></vDesc>") +
                       "<total><ICMSTot><vNF>-0.01</vNF></ICMSTot></total>"));
  const TProd& prod = nfe.det[0].prod;
  EXPECT_EQ(prod.qCom, 1.5);
  EXPECT_EQ(prod.vUnCom, 2.0);
  EXPECT_EQ(prod.qTrib, 100.0);
  EXPECT_EQ(prod.vUnTrib, 0.5);
  EXPECT_EQ(prod.vProd, C(3.5));
  EXPECT_EQ(prod.vDesc, C(0));
  EXPECT_EQ(nfe.total.ICMSTot.vNF, C(-0.01));
  // A long text is cut in the message.
  leitor.Leitor.Arquivo = Nota("4.00", "<total><ICMSTot><vNF>" + std::string(5000, 'x') +
                                           "</vNF></ICMSTot></total>");
  // The message shows the first 60 characters of the 5000-character text followed by "...".
  EXPECT_THAT([&] { leitor.ReadNFeXml(); },
              ::testing::ThrowsMessage<EOrvNFeException>(
                  ::testing::StrEq("Valor inválido em <vNF>: " + std::string(60, 'x') + "...")));
}

// A note cut short, or one whose CDATA section never ends, is refused rather
// than read with its missing part taken as absent.
TEST_F(LeitorNFe, NotaIncompletaEhErro) {
  const std::string amostra = LerArquivo("nfce/nfeProc_nfce_pr_4.00.xml");
  const std::pair<std::string, std::string> casos[] = {
      {amostra.substr(0, amostra.find("</infNFe>")) + amostra.substr(amostra.find("</infNFe>") + 9),
       "Nota sem a tag de fechamento </infNFe>"},
      {amostra.substr(0, amostra.find("<total>")), "Nota sem a tag de fechamento </infNFe>"},
      {Nota("4.00", Item("1", "<xProd><![CDATA[A</xProd>") + "<total/>"),
       "Seção <![CDATA[ sem o fechamento ]]>"},
  };
  for (const auto& [texto, mensagem] : casos) {
    leitor.Leitor.Arquivo = texto;
    EXPECT_THAT([&] { leitor.ReadNFeXml(); },
                ::testing::ThrowsMessage<EOrvNFeException>(::testing::StrEq(mensagem)))
        << texto.substr(texto.size() - 40);
  }
}

// Markup inside a CDATA section is the field's text: it neither ends the
// field, nor its item, nor the items.
TEST_F(LeitorNFe, CDATAComMarcacaoEhTextoDoCampo) {
  // Inside CDATA the closing tags, the item start, <total>, the bare "&" and "&amp;" are all
  // literal, so "&amp;" stays five characters.
  const std::string nome = "Caixa </xProd></prod></det><det nItem=\"9\"> <total> & &amp; ]";
  Ler(Nota("4.00",
           Item("1", "<cProd>A</cProd><xProd> <![CDATA[" + nome + "]]> </xProd><vProd>2.00</vProd>") +
               Item("2", "<cProd>B</cProd><xProd>x<![CDATA[<]]>y</xProd>") +
               "<total><ICMSTot><vNF>2.00</vNF></ICMSTot></total>"
               "<infAdic><infCpl><![CDATA[</infAdic>]]></infCpl></infAdic>"));
  ASSERT_EQ(nfe.det.Count(), 2);
  EXPECT_EQ(nfe.det[0].prod.xProd, nome);
  EXPECT_EQ(nfe.det[0].prod.vProd, C(2));
  EXPECT_EQ(nfe.det[1].prod.nItem, 2);
  EXPECT_EQ(nfe.det[1].prod.cProd, "B");
  EXPECT_EQ(nfe.det[1].prod.xProd, "x<y");
  EXPECT_EQ(nfe.total.ICMSTot.vNF, C(2));
  EXPECT_EQ(nfe.infAdic.infCpl, "</infAdic>");
}

// An item's number is the one of its own start tag, in either quote: one
// written with single quotes among double-quoted ones reads itself.
TEST_F(LeitorNFe, NumeroDoItemPelaSuaPropriaTag) {
  const std::string amostra = LerArquivo("nfce/nfeProc_nfce_pr_4.00.xml");
  // Reads the four-item sample in its standard spelling and records each item's fields as the
  // expected values.
  Ler(amostra);
  ASSERT_EQ(nfe.det.Count(), 4);
  std::vector<std::tuple<int32_t, std::string, std::string, std::string>> esperados;
  for (int32_t i = 0; i < nfe.det.Count(); ++i) {
    const TProd& p = nfe.det[i].prod;
    esperados.emplace_back(p.nItem, p.cProd, p.xProd, p.vProd.ToString(2));
  }
  EXPECT_EQ(std::get<2>(esperados[2]), "Agua Mineral 510 ml");

  // Item 3's start tag is rewritten with single quotes, blanks around "=" and before ">", and a
  // double blank. Every item must read the same, so each number comes from the item's own tag and
  // never from a neighbour's.
  for (const char* tag : {"<det nItem='3'>", "<det nItem = '3' >", "<det  nItem=\"3\">"}) {
    std::string texto = amostra;
    const size_t p = texto.find("<det nItem=\"3\">");
    ASSERT_NE(p, std::string::npos);
    texto.replace(p, std::string("<det nItem=\"3\">").size(), tag);
    Ler(texto);
    ASSERT_EQ(nfe.det.Count(), 4) << tag;
    for (int32_t i = 0; i < nfe.det.Count(); ++i) {
      const TProd& lido = nfe.det[i].prod;
      EXPECT_EQ(std::make_tuple(lido.nItem, lido.cProd, lido.xProd, lido.vProd.ToString(2)), esperados[i])
          << tag << " item " << i + 1;
    }
  }
}

// What a signed note says, in every spelling XML allows for it: blanks
// inside tags, comments and processing instructions (which the signature's
// canonical form leaves out or that hold markup) read as the same items,
// names, values, total and payments, never as other ones.
TEST_F(LeitorNFe, GrafiasDoMesmoXmlLeemAMesmaNota) {
  // The sample has six items and one payment.
  const std::string amostra =
      LerArquivo("nfe/nfelib_35180834128745000152550010000474281920007498-nfe.xml");
  ASSERT_FALSE(amostra.empty());
  using Resumo = std::tuple<std::vector<std::tuple<int32_t, std::string, std::string>>,
                            std::string, std::string, std::vector<std::string>>;
  // Gathers what must not change: each item's number, name and amount, the two totals, and each
  // payment as its code and amount.
  auto resumo = [&] {
    Resumo r;
    for (int32_t i = 0; i < nfe.det.Count(); ++i) {
      const TProd& p = nfe.det[i].prod;
      std::get<0>(r).emplace_back(p.nItem, p.xProd, p.vProd.ToString(2));
    }
    std::get<1>(r) = nfe.total.ICMSTot.vProd.ToString(2);
    std::get<2>(r) = nfe.total.ICMSTot.vNF.ToString(2);
    for (int32_t i = 0; i < nfe.pag.Count(); ++i)
      std::get<3>(r).push_back(MeioPagamentoParaCodigo(nfe.pag[i].tPag) + " " +
                               nfe.pag[i].vPag.ToString(2));
    return r;
  };
  Ler(amostra);
  const Resumo esperado = resumo();
  ASSERT_EQ(std::get<0>(esperado).size(), 6u);
  EXPECT_EQ(std::get<0>(esperado)[1],
            std::make_tuple(2, std::string("QUINOA VEGETAIS 100G (2X50G)"), std::string("85.86")));
  EXPECT_EQ(std::get<2>(esperado), "347.28");
  EXPECT_EQ(std::get<3>(esperado), std::vector<std::string>{"15 347.28"});

  // Replaces every occurrence and resumes past the inserted text.
  auto trocarTodos = [&](const std::string& de, const std::string& para) {
    std::string t = amostra;
    for (size_t p = 0; (p = t.find(de, p)) != std::string::npos; p += para.size())
      t.replace(p, de.size(), para);
    return t;
  };
  auto inserirNoNomeDoItem2 = [&](const std::string& marcacao) {
    std::string t = amostra;
    // Finds the xProd that comes after item 2's start tag, so the insertion lands inside item 2's
    // name.
    const size_t p = t.find("<xProd>", t.find("<det nItem=\"2\">"));
    return t.insert(p + std::string("<xProd>").size(), marcacao);
  };
  auto inserirAntes = [&](const std::string& tag, const std::string& marcacao) {
    std::string t = amostra;
    return t.insert(t.find(tag), marcacao);
  };
  // The variants are blanks inside tags (a tab, LF or CR LF after "<det", a blank or newline
  // before ">" in closing tags), comments and processing instructions holding markup inside item
  // 2's name, and a commented-out fake item and fake total placed before the real ones.
  const std::pair<const char*, std::string> variantes[] = {
      {"tab após <det", trocarTodos("<det ", "<det\t")},
      {"quebra de linha após <det", trocarTodos("<det ", "<det\n")},
      {"CR LF após <det", trocarTodos("<det ", "<det\r\n")},
      {"</det >", trocarTodos("</det>", "</det >")},
      {"</prod\\n>", trocarTodos("</prod>", "</prod\n>")},
      {"comentário com </det> no nome", inserirNoNomeDoItem2("<!-- </det> -->")},
      {"comentário com </prod> no nome", inserirNoNomeDoItem2("<!-- </prod> -->")},
      {"comentário com <vProd> no nome", inserirNoNomeDoItem2("<!-- <vProd>0.01</vProd> -->")},
      {"instrução com </det> no nome", inserirNoNomeDoItem2("<?x </det>?>")},
      {"instrução com </prod> no nome", inserirNoNomeDoItem2("<?x </prod>?>")},
      {"instrução com <vProd> no nome", inserirNoNomeDoItem2("<?x <vProd>0.01</vProd>?>")},
      {"comentário com um item antes do primeiro",
       inserirAntes("<det nItem=\"1\">",
                    "<!-- <det nItem=\"0\"><prod><cProd>1</cProd><xProd>FALSO</xProd>"
                    "<vProd>999.00</vProd></prod><imposto></imposto></det> -->")},
      {"comentário com um <total> antes do verdadeiro",
       inserirAntes("<total>", "<!-- <total><ICMSTot><vProd>1.00</vProd><vNF>1.00</vNF>"
                               "</ICMSTot></total> -->")},
  };
  for (const auto& [nome, texto] : variantes) {
    ASSERT_NE(texto, amostra) << nome;
    Ler(texto);
    // Item 2's name must equal the original, so a comment or instruction adds no text to the
    // field.
    EXPECT_EQ(resumo(), esperado) << nome;
  }
}

// Character references and CDATA in a field are its text, in a number field
// too; what is then no number is refused as such.
TEST_F(LeitorNFe, ReferenciasECDATASaoOTextoDoCampo) {
  // Decimal and hex character references are decoded in text and in number fields (&#49;.5 gives
  // 1.5), CDATA works in an amount, blanks around vNF are accepted, and &#13;&#10; stays as CR LF
  // in infCpl.
  Ler(Nota("4.00", Item("1", "<xProd>&#67;AF&#xC9; &amp; CH&#193;</xProd><qCom>&#49;.5</qCom>"
                             "<vProd><![CDATA[12.50]]></vProd>") +
                       "<total><ICMSTot><vNF> &#51;.00 </vNF></ICMSTot></total>"
                       "<infAdic><infCpl>linha 1&#13;&#10;linha 2</infCpl></infAdic>"));
  ASSERT_EQ(nfe.det.Count(), 1);
  EXPECT_EQ(nfe.det[0].prod.xProd, "CAFÉ & CHÁ");
  EXPECT_EQ(nfe.det[0].prod.qCom, 1.5);
  EXPECT_EQ(nfe.det[0].prod.vProd, C(12.5));
  EXPECT_EQ(nfe.total.ICMSTot.vNF, C(3));
  EXPECT_EQ(nfe.infAdic.infCpl, "linha 1\r\nlinha 2");

  // CDATA makes "1<2" the field's text, which is no number. The message shows that text escaped as
  // "1&lt;2".
  leitor.Leitor.Arquivo = Nota("4.00", "<total><ICMSTot><vNF><![CDATA[1<2]]></vNF></ICMSTot></total>");
  EXPECT_THAT([&] { leitor.ReadNFeXml(); },
              ::testing::ThrowsMessage<EOrvNFeException>(::testing::StrEq("Valor inválido em <vNF>: 1&lt;2")));
}

// A text that is no XML, or one with a DTD, is refused saying where and why;
// the text handed over stays as it was, read or refused.
TEST_F(LeitorNFe, XmlIlegivelEhRecusado) {
  // A DTD whose internal entity is used as cUF's value.
  std::string comDTD = Nota("4.00", "<ide><cUF>&x;</cUF></ide>");
  comDTD.insert(comDTD.find("?>") + 2, "<!DOCTYPE NFe [<!ENTITY x \"35\">]>");
  // The three refusals are a bare "&" in a text, an end tag that does not match, and a DTD.
  const std::string notas[] = {
      Nota("4.00", Item("1", "<xProd>A & B</xProd>") + "<total/>"),
      Nota("4.00", "<ide><cUF>35</ide>"),
      comDTD,
  };
  for (const std::string& nota : notas) {
    leitor.Leitor.Arquivo = nota;
    try {
      leitor.ReadNFeXml();
      ADD_FAILURE() << nota;
    } catch (const EOrvNFeException& e) {
      // The message gives either the parser's line and cause or the DTD refusal, followed by the
      // advice to fetch the file again.
      EXPECT_THAT(e.Message(), ::testing::MatchesRegex(
                                   "Não foi possível ler o XML da nota: (linha 1: .+|o documento "
                                   "tem DTD .+)\\. Obtenha de novo o arquivo da nota\\."))
          << nota;
    }
    // The reader leaves Arquivo as it was handed over, even when it refuses the text.
    EXPECT_EQ(leitor.Leitor.Arquivo, nota);
  }
  // Leading CR LF and a blank before the XML declaration, plus a comment inside infNFe, are
  // accepted, and Arquivo keeps those leading blanks.
  const std::string lida = "\r\n " + Nota("4.00", "<!-- x --><ide><cUF>35</cUF></ide>");
  Ler(lida);
  EXPECT_EQ(nfe.ide.cUF, 35);
  EXPECT_EQ(leitor.Leitor.Arquivo, lida);
}

// A text far beyond any note, or an element with more attributes than any
// note's, is refused before the parser sees it: either would cost it
// hundreds of megabytes or seconds.
TEST_F(LeitorNFe, TextoOuAtributosAlemDoQueUmaNotaTemSaoRecusados) {
  using nfereader::kMaximoAtributos;
  using nfereader::kTamanhoMaximoNota;
  const std::string nota = Nota("4.00", "<ide><cUF>35</cUF></ide>");
  std::string noLimite = nota;
  // Pads the note with a comment so that noLimite is exactly kTamanhoMaximoNota bytes; 7 is the
  // length of "<!--" plus "-->".
  noLimite.insert(noLimite.find("<ide>"),
                  "<!--" + std::string(kTamanhoMaximoNota - nota.size() - 7, 'x') + "-->");
  // Builds n attributes named `formato` plus an index, each with its own value. With "xmlns:p"
  // they become n namespace declarations, which count against the same limit.
  auto atributos = [](size_t n, const std::string& formato) {
    std::string s;
    for (size_t i = 0; i < n; ++i)
      s += " " + formato + std::to_string(i) + "=\"urn:" + std::to_string(i) + "\"";
    return s;
  };
  auto ide = [&](size_t n, const std::string& formato) {
    return Nota("4.00", "<ide" + atributos(n, formato) + "><cUF>35</cUF></ide>");
  };
  const std::string grande =
      "O XML da nota tem mais de 4 MiB, muito mais que uma nota de verdade, e não foi lido. "
      "Obtenha de novo o arquivo da nota.";
  const std::string demais = "Não foi possível ler o XML da nota: um elemento tem mais de " +
                             std::to_string(kMaximoAtributos) +
                             " atributos. Obtenha de novo o arquivo da nota.";
  const struct {
    const char* nome;
    std::string texto, mensagem;
  } casos[] = {
      {"NoLimite", noLimite, ""},
      // Well-formed all the same: only its size refuses it.
      {"UmByteAlem", noLimite + " ", grande},
      {"AtributosNoLimite", ide(kMaximoAtributos, "a"), ""},
      {"AtributosAlem", ide(kMaximoAtributos + 1, "a"), demais},
      {"DeclaracoesAlem", ide(kMaximoAtributos + 1, "xmlns:p"), demais},
  };
  for (const auto& c : casos) {
    leitor.Leitor.Arquivo = c.texto;
    // cUF is cleared before each read, so a success proves that this read set it to 35.
    nfe.ide.cUF = 0;
    try {
      leitor.ReadNFeXml();
      // A case that reads must expect no message, and a case that throws must match its message
      // exactly.
      EXPECT_EQ(c.mensagem, "") << c.nome;
      EXPECT_EQ(nfe.ide.cUF, 35) << c.nome;
    } catch (const EOrvNFeException& e) {
      EXPECT_EQ(e.Message(), c.mensagem) << c.nome;
    }
  }
}

TEST_F(LeitorNFe, AspasSimplesNosAtributos) {
  Ler("<NFe><infNFe versao='3.10' Id='NFe35240112345678000195650010000000011000000017'>"
      "<det nItem='7'><prod><cProd>X</cProd></prod></det><total/></infNFe></NFe>");
  // Single-quoted attributes read, and the version text "3.10" becomes 3.1.
  EXPECT_EQ(nfe.infNFe.versao, 3.1);
  ASSERT_EQ(nfe.det.Count(), 1);
  EXPECT_EQ(nfe.det[0].prod.nItem, 7);
  EXPECT_EQ(nfe.det[0].prod.cProd, "X");
}

TEST_F(LeitorNFe, IdEVersaoObrigatorios) {
  struct Caso {
    std::string texto, mensagem;
  } casos[] = {
      {"<NFe><infNFe versao=\"4.00\"></infNFe></NFe>", "Não encontrei o atributo: Id"},
      {"<NFe><infNFe versao=\"4.00\" Id=\"NFe\"></infNFe></NFe>", "Não encontrei o atributo: Id"},
      {"<NFe><infNFe Id=\"NFe123\"></infNFe></NFe>", "Não encontrei o atributo: versao"},
      {"<NFe><infNFe versao=\"x\" Id=\"NFe123\"></infNFe></NFe>",
       "Não encontrei o atributo: versao"},
  };
  for (const Caso& c : casos) {
    leitor.Leitor.Arquivo = c.texto;
    try {
      leitor.ReadNFeXml();
      ADD_FAILURE() << c.texto;
    } catch (const EOrvNFeException& e) {
      EXPECT_EQ(e.Message(), c.mensagem) << c.texto;
    }
  }
}

TEST_F(LeitorNFe, DatasPelaVersao) {
  const std::string ide =
      "<ide><cNF>0</cNF><dEmi>2010-05-04</dEmi><dSaiEnt>2010-05-06</dSaiEnt>"
      "<hSaiEnt>10:20:30</hSaiEnt><dhEmi>2024-01-02T03:04:05-03:00</dhEmi>"
      "<dhSaiEnt>2024-01-03T04:05:06-03:00</dhSaiEnt><idDest>2</idDest></ide>";
  // Version 2.00 takes dEmi, dSaiEnt and hSaiEnt and leaves the dh fields it does not read.
  Ler(Nota("2.00", ide));
  EXPECT_EQ(nfe.ide.dhEmi, EncodeDate(2010, 5, 4));
  EXPECT_EQ(nfe.ide.dhSaiEnt, EncodeDate(2010, 5, 6));
  EXPECT_EQ(nfe.ide.hSaiEnt, EncodeTime(10, 20, 30, 0));
  EXPECT_EQ(nfe.ide.idDest, ldoInterna);  // not read before 3.00
  // A code 0 is kept as the key builder's "code 0".
  EXPECT_EQ(nfe.ide.cNF, -2);

  Ler(Nota("4.00", ide));
  // Version 4.00 takes the dh fields without applying the offset, so "03:04:05-03:00" reads as
  // 03:04:05.
  EXPECT_EQ(nfe.ide.dhEmi, EncodeDateTime(2024, 1, 2, 3, 4, 5, 0));
  EXPECT_EQ(nfe.ide.dhSaiEnt, EncodeDateTime(2024, 1, 3, 4, 5, 6, 0));
  EXPECT_EQ(nfe.ide.idDest, ldoInterestadual);

  leitor.Leitor.Arquivo = Nota("4.00", "<ide><dhEmi>2024-xx-02T03:04:05</dhEmi></ide>");
  // A malformed date throws EConvertError, a different type from the EOrvNFeException used for
  // numbers.
  EXPECT_THROW(leitor.ReadNFeXml(), EConvertError);
}

TEST_F(LeitorNFe, PaisPadraoSoNosEnderecosDoEmitenteEDestinatario) {
  const std::string endereco = "<xLgr>Rua</xLgr><cMun>3550308</cMun>";
  // The recipient's country is cleared first, so reading must restore the preset wherever the
  // address has none.
  nfe.dest.enderDest.cPais = 0;
  Ler(Nota("4.00", "<emit><CPF>12345678909</CPF><enderEmit>" + endereco + "</enderEmit></emit>" +
                       "<dest><CPF>1</CPF><enderDest>" + endereco + "</enderDest></dest>" +
                       "<retirada><CNPJ>2</CNPJ>" + endereco + "</retirada>"));
  EXPECT_EQ(nfe.emit.CNPJCPF, "12345678909");
  for (const TenderEmit* e : {&nfe.emit.enderEmit, &nfe.dest.enderDest}) {
    EXPECT_EQ(e->cPais, 1058);
    EXPECT_EQ(e->xPais, "BRASIL");
  }
  // The pickup address is read, but it gets no country preset.
  EXPECT_EQ(nfe.retirada.cMun, 3550308);
  EXPECT_EQ(nfe.retirada.cPais, 0);
  EXPECT_EQ(nfe.retirada.xPais, "");
}

TEST_F(LeitorNFe, QRCodeComESemCDATA) {
  const std::string qr = "https://www.sefaz.rs.gov.br/NFCE/NFCE-COM.aspx?p=4324|2|1|1|AB";
  // A QR code read with or without CDATA gives the same text, and urlChave is read next to it.
  Ler(Nota("4.00", "", "<infNFeSupl><qrCode><![CDATA[" + qr + "]]></qrCode></infNFeSupl>"));
  EXPECT_EQ(nfe.infNFeSupl.qrCode, qr);
  Ler(Nota("4.00", "", "<infNFeSupl><qrCode>" + qr + "</qrCode><urlChave>x</urlChave>"
                       "</infNFeSupl>"));
  EXPECT_EQ(nfe.infNFeSupl.qrCode, qr);
  EXPECT_EQ(nfe.infNFeSupl.urlChave, "x");
}

// The situation is refined by the inner group the writer chose.
TEST_F(LeitorNFe, VariantesDoCSTPeloGrupoInterno) {
  // The group's name refines the code. ICMSPart with 90 or 10 gives the partition variants, ICMSST
  // with 60 or 41 gives the repass variants, and ICMS90 and ICMS60 give the plain ones.
  struct Caso {
    std::string icms;
    TSituacaoTributariaICMS cst;
  } casos[] = {
      {"<ICMSPart><orig>0</orig><CST>90</CST></ICMSPart>", cstPart90},
      {"<ICMSPart><orig>0</orig><CST>10</CST></ICMSPart>", cstPart10},
      {"<ICMSST><orig>0</orig><CST>60</CST></ICMSST>", cstRep60},
      {"<ICMSST><orig>0</orig><CST>41</CST></ICMSST>", cstRep41},
      {"<ICMS90><orig>0</orig><CST>90</CST></ICMS90>", cst90},
      {"<ICMS60><orig>0</orig><CST>60</CST></ICMS60>", cst60},
  };
  for (const Caso& c : casos) {
    Ler(Nota("4.00", Item("1", "", "<ICMS>" + c.icms + "</ICMS>") + "<total/>"));
    ASSERT_EQ(nfe.det.Count(), 1);
    EXPECT_EQ(nfe.det[0].imposto.ICMS.CST, c.cst) << c.icms;
  }
}

TEST_F(LeitorNFe, CSTDoIPIPresumidoPeloTipoDaNota) {
  struct Caso {
    std::string tpNF, ipi, cst;
  } casos[] = {
      {"1", "<cEnq>999</cEnq>", "03"},
      {"0", "<cEnq>999</cEnq>", "53"},
      {"1", "<cEnq>999</cEnq><IPITrib><CST>50</CST><vIPI>1.00</vIPI></IPITrib>", "50"},
      {"0", "<cEnq>999</cEnq><IPINT><CST>52</CST></IPINT>", "52"},
  };
  for (const Caso& c : casos) {
    Ler(Nota("4.00", "<ide><tpNF>" + c.tpNF + "</tpNF></ide>" +
                         Item("1", "", "<IPI>" + c.ipi + "</IPI>") + "<total/>"));
    ASSERT_EQ(nfe.det.Count(), 1);
    EXPECT_EQ(SituacaoTributariaIPIParaCodigo(nfe.det[0].imposto.IPI.CST), c.cst) << c.ipi;
    EXPECT_EQ(nfe.det[0].imposto.IPI.cEnq, "999");
  }
}

TEST_F(LeitorNFe, CombustivelDaVersao310) {
  // In version 3.10 the fuel's UFCons is read and also copied to ICMSCons.UFcons, and pMixGN keeps
  // four decimals.
  Ler(Nota("3.10", Item("1", "<comb><cProdANP>210203001</cProdANP><pMixGN>12.3456</pMixGN>"
                             "<UFCons>SP</UFCons><CIDE><vCIDE>1.50</vCIDE></CIDE></comb>") +
                       "<total/>"));
  ASSERT_EQ(nfe.det.Count(), 1);
  const TComb& comb = nfe.det[0].prod.comb;
  EXPECT_EQ(comb.cProdANP, 210203001);
  EXPECT_EQ(comb.pMixGN, C(12.3456));
  EXPECT_EQ(comb.UFCons, "SP");
  EXPECT_EQ(comb.ICMSCons.UFcons, "SP");
  EXPECT_EQ(comb.CIDE.vCIDE, C(1.5));
}

TEST_F(LeitorNFe, PagamentosPelaVersao) {
  const std::string pags =
      "<pag><tPag>01</tPag><vPag>1.00</vPag></pag><pag><tPag>03</tPag><vPag>2.00</vPag>"
      "<card><tpIntegra>2</tpIntegra><tBand>02</tBand></card></pag>";
  // In 3.10 each pag holds tPag, vPag and card directly, and a tBand of 02 gives ocMasterCard.
  // Version 2.00 reads no payments at all.
  Ler(Nota("3.10", pags));
  ASSERT_EQ(nfe.pag.Count(), 2);
  EXPECT_EQ(nfe.pag[1].vPag, C(2));
  EXPECT_EQ(nfe.pag[1].tBand, ocMasterCard);
  Ler(Nota("2.00", pags));
  EXPECT_EQ(nfe.pag.Count(), 0);

  // In 4.00 payments sit in detPag with vTroco beside them. With no card, tBand is ocNenhuma.
  Ler(Nota("4.00", "<pag><detPag><tPag>01</tPag><vPag>5.00</vPag></detPag>"
                   "<vTroco>0.50</vTroco></pag>"));
  ASSERT_EQ(nfe.pag.Count(), 1);
  EXPECT_EQ(nfe.pag.vTroco, C(0.5));
  EXPECT_EQ(nfe.pag[0].tBand, ocNenhuma);
}

TEST_F(LeitorNFe, GuiaDeTransito) {
  Ler(Nota("4.00", "<agropecuario><guiaTransito><tpGuia>1</tpGuia><UFGuia>MT</UFGuia>"
                   "<nGuia>000123</nGuia></guiaTransito></agropecuario>"));
  EXPECT_EQ(nfe.agropecuario.guiaTransito.tpGuia, tpgGTA);
  // The guide number loses its leading zeros: "000123" reads as "123".
  EXPECT_EQ(nfe.agropecuario.guiaTransito.nGuia, "123");
  leitor.Leitor.Arquivo =
      Nota("4.00", "<agropecuario><guiaTransito><tpGuia>9</tpGuia></guiaTransito></agropecuario>");
  try {
    leitor.ReadNFeXml();
    ADD_FAILURE();
  } catch (const EOrvException& e) {
    // An unknown guide type is refused by the conversion with its own message, which names the
    // type and the text.
    EXPECT_EQ(e.Message(), "Valor string inválido para TtpGuia: 9");
  }
}

}  // namespace
}  // namespace orv
