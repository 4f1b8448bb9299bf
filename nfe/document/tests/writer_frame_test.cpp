// The document frame: key, wrappers, version attributes, infNFeSupl,
// Signature, protNFe and the conditions of the groups.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "foundation/util/text_utils.h"
#include "nfe/document/tests/writer_fixture.h"

namespace orv {
namespace {

using teste::AlertasCom;
using teste::Contar;
using teste::PreencherNFCe;
using teste::Trecho;

class EscritorNFe : public teste::EscritorTeste {};

TEST_F(EscritorNFe, SemProtocoloEscreveDeclaracaoENFe) {
  const std::string xml = Escrever();
  EXPECT_TRUE(ok) << w.Gerador.ListaDeAlertas.Text();
  // Using rfind at position 0 tests for a prefix. Without a protocol the text starts with the XML
  // declaration and the NFe root, with no nfeProc wrapper. infNFe carries versao before Id.
  EXPECT_EQ(xml.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?><NFe xmlns=\"http://www.portalfiscal"
                      ".inf.br/nfe\"><infNFe versao=\"4.00\" Id=\"NFe",
                      0),
            0u);
  // The last 15 characters are exactly the two closing tags. So nothing such as infNFeSupl or
  // Signature follows when no qrCode and no signature values are set.
  EXPECT_EQ(xml.substr(xml.size() - 15), "</infNFe></NFe>");
  EXPECT_EQ(Contar(xml, "nfeProc"), 0);
  EXPECT_EQ(Contar(xml, "protNFe"), 0);
}

TEST_F(EscritorNFe, ChaveMontadaEGuardadaNaNota) {
  Escrever();
  // cUF 35, 2405, CNPJ, mod 65, serie 001, nNF 42, tpEmis 1, cNF, DV.
  EXPECT_EQ(nfe.infNFe.Id, "NFe35240511222333000181650010000000421123456788");
  EXPECT_EQ(nfe.ide.cDV, 8);
  EXPECT_EQ(nfe.ide.cNF, 12345678);
}

TEST_F(EscritorNFe, CNPJDaAvulsaEntraNaChave) {
  nfe.avulsa.CNPJ = "99888777000100";
  Escrever();
  // The CNPJ starts at offset 9, after "NFe" (3) and cUF plus AAMM (6), and runs 14 digits. A
  // filled avulsa CNPJ takes the place of the issuer's.
  EXPECT_EQ(nfe.infNFe.Id.substr(9, 14), "99888777000100");
}

TEST_F(EscritorNFe, CodigoNumericoZeroEhSorteadoUmaVez) {
  // A zero cNF makes the writer draw a code and store it in ide.cNF.
  nfe.ide.cNF = 0;
  Escrever();
  const int32_t sorteado = nfe.ide.cNF;
  EXPECT_NE(sorteado, 0);
  // cNF sits at offset 38 for 8 digits: 23 after the CNPJ, plus mod (2), serie (3), nNF (9) and
  // tpEmis (1). The cNF element pads it with zeros the same way.
  EXPECT_EQ(nfe.infNFe.Id.substr(38, 8), IntToStrZero(sorteado, 8));
  EXPECT_NE(Trecho(w.Gerador.ArquivoFormatoXML, "cNF").find(IntToStrZero(sorteado, 8)),
            std::string::npos);
  const std::string chave = nfe.infNFe.Id;
  // The drawn code was stored in the note, so a second writing no longer sees zero and keeps both
  // the code and the key.
  Escrever();
  EXPECT_EQ(nfe.ide.cNF, sorteado);
  EXPECT_EQ(nfe.infNFe.Id, chave);
}

TEST_F(EscritorNFe, ProtocoloEnvolveEmNfeProc) {
  // A filled nProt is what switches the output to the nfeProc wrapper, with a protNFe after the
  // NFe.
  nfe.procNFe.nProt = "135240000000001";
  nfe.procNFe.tpAmb = taHomologacao;
  nfe.procNFe.verAplic = "SP_NFCE_PL_009";
  nfe.procNFe.chNFe = "35240511222333000181650010000000421123456788";
  nfe.procNFe.dhRecbto = EncodeDateTime(2024, 5, 10, 14, 31, 5, 0);
  nfe.procNFe.digVal = "abc=";
  nfe.procNFe.cStat = 100;
  nfe.procNFe.xMotivo = "Autorizado o uso da NF-e & cia";
  const std::string xml = Escrever();
  const std::string inicio = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><nfeProc versao=\"4.00\" "
                             "xmlns=\"http://www.portalfiscal.inf.br/nfe\"><NFe ";
  EXPECT_EQ(xml.rfind(inicio, 0), 0u);
  // The protocol's own tpAmb is written (2 for homologation), apart from the note's production
  // ide.tpAmb.
  EXPECT_NE(xml.find("</NFe><protNFe versao=\"4.00\"><infProt><tpAmb>2</tpAmb><verAplic>"
                     "SP_NFCE_PL_009</verAplic><chNFe>35240511222333000181650010000000421123456788"
                     "</chNFe><dhRecbto>2024-05-10T14:31:05"),
            std::string::npos);
  // The ampersand in xMotivo is escaped to &amp;. With cMsg zero and xMsg empty, no message
  // elements appear.
  EXPECT_NE(xml.find("<nProt>135240000000001</nProt><digVal>abc=</digVal><cStat>100</cStat>"
                     "<xMotivo>Autorizado o uso da NF-e &amp; cia</xMotivo></infProt></protNFe>"
                     "</nfeProc>"),
            std::string::npos);
  EXPECT_EQ(Contar(xml, "<cMsg>"), 0);
}

// Each case gives the protocol's message code and text, and the exact pair expected right after
// xMotivo.
struct CasoMensagem {
  const char* nome;
  int32_t cMsg;
  const char* xMsg;
  const char* esperado;  // empty: neither element
};
const CasoMensagem kCasosMensagem[] = {
    {"Nenhuma", 0, "", ""},
    {"SoCodigo", 5, "", "<cMsg>5</cMsg><xMsg></xMsg>"},
    {"SoTexto", 0, "Aviso", "<cMsg>0</cMsg><xMsg>Aviso</xMsg>"},
};
class MensagemDoProtocolo : public ::testing::TestWithParam<CasoMensagem> {};
// cMsg and xMsg are written together as soon as the code is nonzero or the text is non-empty.
// "Msg>" matches the tags of either.
TEST_P(MensagemDoProtocolo, SoQuandoHaCodigoOuTexto) {
  TNFe nfe;
  PreencherNFCe(nfe);
  nfe.procNFe.nProt = "1";
  nfe.procNFe.cMsg = GetParam().cMsg;
  nfe.procNFe.xMsg = GetParam().xMsg;
  TNFeW w(nfe);
  w.WriteNFeXml();
  const std::string infProt = Trecho(w.Gerador.ArquivoFormatoXML, "infProt");
  const std::string esperado = GetParam().esperado;
  if (esperado.empty())
    EXPECT_EQ(Contar(infProt, "Msg>"), 0) << infProt;
  else
    EXPECT_NE(infProt.find("</xMotivo>" + esperado + "</infProt>"), std::string::npos) << infProt;
}
INSTANTIATE_TEST_SUITE_P(Casos, MensagemDoProtocolo, ::testing::ValuesIn(kCasosMensagem),
                         [](const auto& i) { return std::string(i.param.nome); });

TEST_F(EscritorNFe, VersaoTresDezEmTodosOsAtributos) {
  nfe.infNFe.versao = 3.10;
  nfe.procNFe.nProt = "1";
  const std::string xml = Escrever();
  // With a protocol present, three attributes carry the version: nfeProc, infNFe and protNFe. All
  // of them follow infNFe.versao.
  EXPECT_EQ(Contar(xml, "versao=\"3.10\""), 3);
  EXPECT_EQ(Contar(xml, "versao=\"4.00\""), 0);
}

TEST_F(EscritorNFe, QRCodeEmCDATASalvoNoFormatoDeEndereco) {
  const std::string url = "https://www.homologacao.nfce.fazenda.sp.gov.br/NFCeConsultaPublica"
                          "/Paginas/ConsultaQRCode.aspx";
  nfe.infNFeSupl.qrCode = url + "?p=35240511222333000181650010000000421123456788|2|2|1|ABCDEF";
  nfe.infNFeSupl.urlChave = "https://www.nfce.fazenda.sp.gov.br/consulta";
  std::string xml = Escrever();
  // This qrCode is written as given. Together with urlChave it goes into infNFeSupl, placed
  // between </infNFe> and </NFe>.
  EXPECT_NE(xml.find("</infNFe><infNFeSupl><qrCode>" + nfe.infNFeSupl.qrCode +
                     "</qrCode><urlChave>https://www.nfce.fazenda.sp.gov.br/consulta</urlChave>"
                     "</infNFeSupl></NFe>"),
            std::string::npos);
  EXPECT_TRUE(ok) << w.Gerador.ListaDeAlertas.Text();

  // 90 characters alone are too short; wrapped in CDATA markers they pass.
  nfe.infNFeSupl.qrCode = std::string(90, 'A');
  // Here the writer itself adds the CDATA markers around the value, and no qrCode alert is raised.
  xml = Escrever();
  EXPECT_NE(xml.find("<qrCode><![CDATA[" + std::string(90, 'A') + "]]></qrCode>"),
            std::string::npos);
  EXPECT_EQ(AlertasCom(w, "qrCode"), 0);
}

TEST_F(EscritorNFe, SemQRCodeNaoHaSuplementoEVersaoAntigaNaoTemUrlChave) {
  // With no qrCode, the infNFeSupl group is left out entirely.
  EXPECT_EQ(Contar(Escrever(), "infNFeSupl"), 0);
  nfe.infNFe.versao = 3.10;
  nfe.infNFeSupl.qrCode = std::string(120, 'Q');
  nfe.infNFeSupl.urlChave = "https://exemplo.gov.br/consulta";
  const std::string xml = Escrever();
  EXPECT_EQ(Contar(xml, "<qrCode>"), 1);
  // At 3.10 the supplement holds only qrCode; urlChave is dropped even when filled.
  EXPECT_EQ(Contar(xml, "urlChave"), 0);
}

// Writing again only what follows </infNFe> gives what a whole writing
// gives; where the text up to there is no longer at hand, or the TXT form is
// being built, the whole note is written.
TEST(EscritorNFeReescrita, AposInfNFeComoEscritaInteira) {
  // Each case changes the note or the writer before the first whole writing. It changes them again
  // after the supplement and signature values are replaced.
  struct Caso {
    const char* oque;
    std::function<void(TNFe&, TNFeW&)> antes, depois;  // around the first writing
  };
  const auto nada = [](TNFe&, TNFeW&) {};
  const Caso casos[] = {
      {"suplemento e assinatura novos", nada, nada},
      // The first writing has alerts inside infNFe and in a former supplement.
      {"identado, com alertas antes e depois",
       [](TNFe& nfe, TNFeW& w) {
         w.Gerador.Opcoes.IdentarXML = true;
         nfe.emit.xFant = std::string(70, 'F');
         nfe.infNFeSupl.qrCode = "https://curto?p=1";
       },
       [](TNFe& nfe, TNFeW&) { nfe.infNFeSupl.urlChave = std::string(90, 'u'); }},
      {"gerador esvaziado", nada,
       [](TNFe&, TNFeW& w) {
         // Clearing the stored text and alerts leaves nothing to build on, and the result must
         // still equal a whole writing.
         w.Gerador.ArquivoFormatoXML.clear();
         w.Gerador.ListaDeAlertas.Clear();
       }},
      {"gerador com outro texto, mais longo", nada,
       [](TNFe&, TNFeW& w) {
         // Wrapping the stored text changes its length and content, so the part up to </infNFe> is
         // no longer the one written.
         w.Gerador.ArquivoFormatoXML = "<outro>" + w.Gerador.ArquivoFormatoXML + "</outro>";
       }},
      {"protocolo chegado depois", nada,
       [](TNFe& nfe, TNFeW&) { nfe.procNFe.nProt = "135240000000001"; }},
      {"forma TXT", [](TNFe&, TNFeW& w) { w.Opcoes.GerarTXTSimultaneamente = true; }, nada},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.oque);
    TNFe nfe;
    PreencherNFCe(nfe);
    TNFeW w(nfe);
    caso.antes(nfe, w);
    w.WriteNFeXml();
    // The new qrCode holds &, < and >. The rewrite must treat them exactly as a whole writing
    // does.
    nfe.infNFeSupl.qrCode = "https://qr.exemplo.br/nfce?a=1&b=<2>?p=" + std::string(60, '1');
    nfe.infNFeSupl.urlChave = "https://www.nfce.fazenda.sp.gov.br/consulta";
    nfe.Signature.DigestValue = "AAAAAAAAAAAAAAAAAAAAAAAAAAA=";
    nfe.Signature.SignatureValue = "QUJDREVGR0g=";
    nfe.Signature.X509Certificate = "TUlJQ0VydGlmaWNhZG8=";
    caso.depois(nfe, w);
    // The result and the three outputs are copied before WriteNFeXml runs, because that call
    // overwrites the same Gerador fields.
    const bool semAlertas = w.ReescreverAposInfNFe();
    const std::string xml = w.Gerador.ArquivoFormatoXML, txt = w.Gerador.ArquivoFormatoTXT,
                      alertas = w.Gerador.ListaDeAlertas.Text();
    EXPECT_EQ(Contar(xml, "<infNFeSupl>"), 1);
    // The rewrite's return value must equal the whole writing's, so both report alerts alike.
    EXPECT_EQ(semAlertas, w.WriteNFeXml());
    EXPECT_EQ(xml, w.Gerador.ArquivoFormatoXML);
    EXPECT_EQ(txt, w.Gerador.ArquivoFormatoTXT);
    EXPECT_EQ(alertas, w.Gerador.ListaDeAlertas.Text());
  }
}

// A case gives the option, which of the three signature values are filled, and whether a Signature
// element is expected.
struct CasoAssinatura {
  const char* nome;
  TpcnTagAssinatura opcao;
  bool digest, valor, certificado;
  bool escrita;
};
// taSomenteSeAssinada writes only when all three values are present; taSempre always writes;
// taNunca never does. taSomenteParaNaoAssinada writes only when none is present, so a lone
// certificate is enough to suppress it.
const CasoAssinatura kCasosAssinatura[] = {
    {"SeAssinadaSemValores", taSomenteSeAssinada, false, false, false, false},
    {"SeAssinadaSoDigest", taSomenteSeAssinada, true, false, false, false},
    {"SeAssinadaCompleta", taSomenteSeAssinada, true, true, true, true},
    {"SempreSemValores", taSempre, false, false, false, true},
    {"NuncaCompleta", taNunca, true, true, true, false},
    {"NaoAssinadaSemValores", taSomenteParaNaoAssinada, false, false, false, true},
    {"NaoAssinadaSoCertificado", taSomenteParaNaoAssinada, false, false, true, false},
};
class AssinaturaPorOpcao : public ::testing::TestWithParam<CasoAssinatura> {};
TEST_P(AssinaturaPorOpcao, EscritaConformeAOpcao) {
  const CasoAssinatura& c = GetParam();
  TNFe nfe;
  PreencherNFCe(nfe);
  if (c.digest) nfe.Signature.DigestValue = "ZGlnZXN0";
  if (c.valor) nfe.Signature.SignatureValue = "dmFsb3I=";
  if (c.certificado) nfe.Signature.X509Certificate = "Y2VydA==";
  TNFeW w(nfe);
  w.Opcoes.GerarTagAssinatura = c.opcao;
  w.WriteNFeXml();
  const std::string& xml = w.Gerador.ArquivoFormatoXML;
  EXPECT_EQ(Contar(xml, "<Signature "), c.escrita ? 1 : 0);
  if (c.escrita) {
    EXPECT_NE(xml.find("</infNFe><Signature "), std::string::npos);
    // The Reference URI is "#" plus the key that the writing stored in infNFe.Id.
    EXPECT_NE(xml.find("URI=\"#" + nfe.infNFe.Id + "\""), std::string::npos);
    // The 18 characters are </Signature></NFe>, so the signature is the last child of NFe.
    EXPECT_EQ(xml.substr(xml.size() - 18), "</Signature></NFe>");
  }
}
INSTANTIATE_TEST_SUITE_P(Casos, AssinaturaPorOpcao, ::testing::ValuesIn(kCasosAssinatura),
                         [](const auto& i) { return std::string(i.param.nome); });

TEST_F(EscritorNFe, DestinatarioSoQuandoIdentificadoOuNFe) {
  // An NFC-e with no recipient CNPJ/CPF and no foreign UF gets no dest group.
  EXPECT_EQ(Contar(Escrever(), "<dest>"), 0);
  // UF "EX" alone marks a foreign recipient and brings dest in.
  nfe.dest.enderDest.UF = "EX";
  EXPECT_EQ(Contar(Escrever(), "<dest>"), 1);
  nfe.dest.enderDest.UF = "SP";
  nfe.dest.CNPJCPF = "52998224725";
  EXPECT_EQ(Contar(Escrever(), "<dest>"), 1);
  nfe.dest.CNPJCPF.clear();
  // Model 55 writes dest even when nothing identifies the recipient.
  nfe.ide.mod = 55;
  EXPECT_EQ(Contar(Escrever(), "<dest>"), 1);
}

TEST_F(EscritorNFe, UmAlertaNaoInterrompeODocumento) {
  // Emptying a required field gives one alert, but the writing still reaches the closing tags, and
  // ok is false.
  nfe.emit.xNome.clear();
  const std::string xml = Escrever();
  EXPECT_FALSE(ok);
  ASSERT_EQ(w.Gerador.ListaDeAlertas.Count(), 1);
  EXPECT_NE(w.Gerador.ListaDeAlertas[0].find("ID:C03/xNome(Razão social ou Nome) - Nenhum valor "
                                             "informado."),
            std::string::npos);
  // The path of open groups starts at infNFe's children.
  EXPECT_EQ(w.Gerador.ListaDeAlertas[0].rfind("TAG:<emit> ID:C03", 0), 0u);
  EXPECT_EQ(xml.substr(xml.size() - 15), "</infNFe></NFe>");
  // A second run starts from an empty list.
  nfe.emit.xNome = "LOJA";
  // The direct call returns true, which shows the alert list from the previous run was cleared at
  // the start.
  EXPECT_TRUE(w.WriteNFeXml());
}

TEST_F(EscritorNFe, QuebraDeLinhaViraBarraSoNosTextosEscapados) {
  nfe.det.ItemNaPosicao(0).infAdProd = "linha 1\nlinha 2";
  nfe.infNFeSupl.qrCode = std::string(100, 'Q') + "\n?p=1";
  const std::string xml = Escrever();
  // In infAdProd the newline becomes "|". The qrCode does not get that treatment and keeps its raw
  // newline.
  EXPECT_NE(xml.find("<infAdProd>linha 1|linha 2</infAdProd>"), std::string::npos);
  EXPECT_NE(xml.find(std::string(100, 'Q') + "\n?p=1</qrCode>"), std::string::npos);
}

}  // namespace
}  // namespace orv

namespace orv {
namespace {

// Repeated writings with a full signature must give the same text each time. They must not grow
// the signature's path of open tags.
TEST(EscritorNFeRepetido, AssinaturaNaoCresceEntreExecucoes) {
  TNFe nfe;
  teste::PreencherNFCe(nfe);
  nfe.Signature.DigestValue = "ZGlnZXN0";
  nfe.Signature.SignatureValue = "dmFsb3I=";
  nfe.Signature.X509Certificate = "Y2VydA==";
  TNFeW w(nfe);
  w.WriteNFeXml();
  const std::string primeira = w.Gerador.ArquivoFormatoXML;
  // TagNivel of the Signature's own generator is sampled after the first run and compared again
  // after three more runs.
  const size_t caminho = nfe.Signature.Gerador.TagNivel.size();
  for (int i = 0; i < 3; ++i) w.WriteNFeXml();
  EXPECT_EQ(w.Gerador.ArquivoFormatoXML, primeira);
  EXPECT_EQ(nfe.Signature.Gerador.TagNivel.size(), caminho);
}

}  // namespace
}  // namespace orv
