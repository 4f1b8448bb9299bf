// The processed note: the NFe element of whatever text holds it, followed by
// the protocol from an answer, a saved answer file or the members.
#include <fstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "dfe/tests/component_test_util.h"
#include "dfe/tests/dfe_test_util.h"
#include "foundation/util/fast_replace.h"
#include "foundation/util/time_zone.h"
#include "nfe/services/messages/proc_nfe_writer.h"

namespace orv {
namespace {

using ::testing::HasSubstr;

void Gravar(const std::string& caminho, const std::string& texto) {
  // Binary mode writes the text byte for byte; the temporary stream flushes and closes at the end
  // of the statement.
  std::ofstream(caminho, std::ios::binary) << texto;
}

const std::string kDeclaracao = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
const std::string kNFe =
    "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe Id=\"NFe3524\"/></NFe>";
const std::string kProt = "<protNFe versao=\"4.00\"><infProt><nProt>2</nProt></infProt></protNFe>";
// The exact expected output: declaration, nfeProc with version and namespace, then the note and
// the protocol with nProt 2.
const std::string kEsperado = kDeclaracao +
                              "<nfeProc versao=\"4.00\" "
                              "xmlns=\"http://www.portalfiscal.inf.br/nfe\">" +
                              kNFe + kProt + "</nfeProc>";

// Builds with version 4.00 and returns the generated text; if ok is given, it receives MontarXml's
// result.
std::string Montar(const std::string& nfe, const std::string& prot, bool* ok = nullptr) {
  TProcNFeW proc;
  proc.XML_NFe = nfe;
  proc.XML_Prot = prot;
  proc.Versao = "4.00";
  const bool resultado = proc.MontarXml();
  if (ok) *ok = resultado;
  return proc.Gerador.ArquivoFormatoXML;
}

// Only the NFe element is taken: a declaration, or an earlier nfeProc and its
// protocol, never reach the output.
TEST(ProcNFe, SoOElementoNFeSeguidoDoProtocolo) {
  // Three inputs: the bare note, the note after a declaration, and the note inside an earlier
  // nfeProc with protocol nProt 1; every one must give kEsperado, so only nProt 2 appears.
  const std::string casos[] = {
      kNFe, kDeclaracao + kNFe,
      kDeclaracao + "<nfeProc versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\">" +
          kNFe + "<protNFe versao=\"4.00\"><infProt><nProt>1</nProt></infProt></protNFe>"
                 "</nfeProc>"};
  for (const std::string& nfe : casos) EXPECT_EQ(Montar(nfe, kProt), kEsperado) << nfe;
}

TEST(ProcNFe, SemProtocoloNaoEscreveNada) {
  bool ok = false;
  // An empty protocol gives empty output, yet MontarXml still reports success.
  EXPECT_EQ(Montar(kNFe, "", &ok), "");
  EXPECT_TRUE(ok);
}

// The note comes from a saved file and the protocol from the members, with no answer file.
class ProcNFeDosMembros : public ::testing::Test {
 protected:
  ProcNFeDosMembros() {
    Gravar(pasta / "nota.xml", kDeclaracao + kNFe);
    proc.PathNFe = pasta / "nota.xml";
    proc.Protocolo.tpAmb = taHomologacao;
    proc.Protocolo.dhRecbto = EncodeDateTime(2024, 5, 10, 14, 31, 5, 0);
    proc.Protocolo.nProt = "135240000000077";
    proc.Protocolo.cStat = 100;
    proc.Protocolo.xMotivo = "Autorizado o uso da NF-e";
  }
  teste::TFusoFixo fuso;
  teste::TPastaTemporaria pasta;
  TProcNFeW proc;
};

TEST_F(ProcNFeDosMembros, FusoDoRecebimentoPelaVersaoEPeloAplicativo) {
  // The offsets by state, not the machine's.
  TTimeZoneConf& fusos = TimeZoneConfCompartilhado();
  const TTimeZoneModoDeteccao modo = fusos.ModoDeteccao();
  // tzPCN takes offsets by state instead of the machine's zone; the previous mode is put back
  // after the cases.
  fusos.SetModoDeteccao(tzPCN);
  // Version 4.00 with an SP application gives -03:00; version 2.00 writes no offset, so "<"
  // follows the seconds; an application starting with "SV" uses the state of the note's key.
  struct Caso {
    std::string versao, verAplic, dhRecbto;
  } casos[] = {
      {"4.00", "SP_NFE_PL009_V4", "2024-05-10T14:31:05-03:00"},
      {"2.00", "SP_NFE_PL009_V4", "2024-05-10T14:31:05<"},
      // A virtual authoriser's clock is the key's state's (Acre, five hours behind).
      {"4.00", "SVRS202405", "2024-05-10T14:31:05-05:00"},
  };
  for (const Caso& c : casos) {
    TProcNFeW p;
    p.PathNFe = proc.PathNFe;
    p.Protocolo = proc.Protocolo;
    p.Versao = c.versao;
    p.Protocolo.verAplic = c.verAplic;
    if (c.verAplic.rfind("SV", 0) == 0) {
      // The key comes from the note file.
      Gravar(pasta / "acre.xml", FastStringReplace(kNFe, "NFe3524", "NFe1224"));
      p.PathNFe = pasta / "acre.xml";
    }
    ASSERT_TRUE(p.MontarXml()) << p.Gerador.ListaDeAlertas.Text();
    EXPECT_THAT(p.Gerador.ArquivoFormatoXML, HasSubstr("<dhRecbto>" + c.dhRecbto)) << c.verAplic;
    EXPECT_THAT(p.Gerador.ArquivoFormatoXML,
                HasSubstr("<infProt Id=\"ID135240000000077\"><tpAmb>2</tpAmb>"));
  }
  fusos.SetModoDeteccao(modo);
}

TEST_F(ProcNFeDosMembros, ProtocoloJaComIdETextoComEComercial) {
  proc.Versao = "4.00";
  // nProt already starting with "ID" is not prefixed a second time.
  proc.Protocolo.nProt = "ID135240000000077";
  proc.Protocolo.xMotivo = "Autorizado & conferido";
  ASSERT_TRUE(proc.MontarXml());
  EXPECT_THAT(proc.Gerador.ArquivoFormatoXML, HasSubstr("<infProt Id=\"ID135240000000077\">"));
  // The ampersand is escaped as &amp; in the generated text.
  EXPECT_THAT(proc.Gerador.ArquivoFormatoXML, HasSubstr("<xMotivo>Autorizado &amp; conferido"));
  EXPECT_THAT(proc.Gerador.ArquivoFormatoXML, HasSubstr(kNFe));
}

TEST_F(ProcNFeDosMembros, RespostaDeSituacaoCanceladaTomaDataEProtocoloDoInfCanc) {
  Gravar(
      pasta / "sit.xml",
      "<retConsSitNFe><tpAmb>2</tpAmb><verAplic>SP</verAplic><cStat>101</cStat><xMotivo>"
      "Cancelamento de NF-e homologado</xMotivo><chNFe>3524</chNFe><protNFe><infProt><nProt>1"
      "</nProt><dhRecbto>A</dhRecbto><digVal>D</digVal></infProt></protNFe><retCancNFe><infCanc>"
      "<nProt>2</nProt><dhRecbto>B</dhRecbto></infCanc></retCancNFe></retConsSitNFe>");
  proc.PathRetConsSitNFe = pasta / "sit.xml";
  proc.Versao = "4.00";
  ASSERT_TRUE(proc.MontarXml()) << proc.Gerador.ListaDeAlertas.Text();
  // With a cancellation in the answer, dhRecbto and nProt come from infCanc (B and 2), digVal from
  // protNFe (D) and cStat 101 from the answer's top level.
  EXPECT_THAT(proc.Gerador.ArquivoFormatoXML,
              HasSubstr("<protNFe versao=\"4.00\"><infProt Id=\"ID2\"><tpAmb>2</tpAmb><verAplic>SP"
                        "</verAplic><chNFe>3524</chNFe><dhRecbto>B</dhRecbto><nProt>2</nProt>"
                        "<digVal>D</digVal><cStat>101</cStat>"));
}

TEST_F(ProcNFeDosMembros, ArquivosAusentesViramAlertas) {
  proc.PathNFe = pasta / "nenhum.xml";
  proc.PathRetConsReciNFe = pasta / "nenhum-rec.xml";
  // Missing files make MontarXml fail with no output and an XR04 alert saying the file was not
  // found.
  EXPECT_FALSE(proc.MontarXml());
  EXPECT_EQ(proc.Gerador.ArquivoFormatoXML, "");
  EXPECT_THAT(proc.Gerador.ListaDeAlertas.Text(), HasSubstr("XR04"));
  EXPECT_THAT(proc.Gerador.ListaDeAlertas.Text(), HasSubstr("Arquivo não encontrado"));
}

}  // namespace
}  // namespace orv
