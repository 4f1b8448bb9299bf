// The SEFAZ stand-in's computed answers, which the tests of the sending
// services and of the program rely on: a note authorised, queried, then
// cancelled by an event; a client without certificate and a request that is
// not SOAP 1.2 refused.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "dfe/tests/dfe_test_util.h"
#include "dfe/tests/fixtures/test_certificates.h"
#include "foundation/util/xml_html_text.h"
#include "nfe/services/generic/generic_sender.h"
#include "nfe/services/tests/fixtures/sefaz_standin.h"
#include "nfe/services/tests/services_test_util.h"

namespace orv {
namespace {

using teste::TNFeTeste;
using teste::TSefazSimulada;
using ::testing::HasSubstr;

const std::string kChave = "35261211222333000181650010000000011000000019";
// The namespace attribute is spliced into the root of every message and also into the nested NFe
// and evento elements.
const std::string kNS = "xmlns=\"http://www.portalfiscal.inf.br/nfe\"";

class SefazSimulada : public ::testing::Test {
 protected:
  SefazSimulada() {
    nfe.Configuracoes().Geral().SetModeloDF(moNFCe);
    sefaz.Configurar(nfe);
  }
  // The body of the answer to the message sent to the service's address.
  std::string Enviar(const std::string& servico, const std::string& mensagem) {
    envio.UrlEnvio = sefaz.URLServico(servico);
    // The action is the wsdl namespace plus the service name; for example, NfeAutorizacao gives
    // .../nfe/wsdl/NfeAutorizacao.
    envio.SoapAction = "http://www.portalfiscal.inf.br/nfe/wsdl/" + servico;
    envio.XMLEnvio = mensagem;
    // A failed call is only flagged, not aborted, so RetWS is still returned and the checks that
    // follow show what came back.
    EXPECT_TRUE(envio.ExecutarChamada());
    return envio.RetWS;
  }
  std::string Consultar() {
    // The three queries in AutorizaConsultaECancela expect 217 before authorisation, 100 after it
    // and 101 after the cancelling event.
    return Enviar("NfeConsultaProtocolo", "<consSitNFe " + kNS + " versao=\"4.00\"><tpAmb>2</tpAmb>"
                                          "<xServ>CONSULTAR</xServ><chNFe>" + kChave +
                                          "</chNFe></consSitNFe>");
  }

  teste::TFusoFixo fuso;
  TSefazSimulada sefaz;
  TNFeTeste nfe;
  TNFeEnvioWebService envio{&nfe};
};

TEST_F(SefazSimulada, AutorizaConsultaECancela) {
  EXPECT_THAT(Consultar(), HasSubstr("<cStat>217</cStat>"));

  const std::string lote =
      "<enviNFe " + kNS + " versao=\"4.00\"><idLote>1</idLote><indSinc>1</indSinc><NFe " + kNS +
      "><infNFe Id=\"NFe" + kChave + "\" versao=\"4.00\"><ide><cUF>35</cUF><tpAmb>2</tpAmb></ide>"
      "</infNFe><Signature><SignedInfo><Reference><DigestValue>ZGlnZXN0</DigestValue></Reference>"
      "</SignedInfo></Signature></NFe></enviNFe>";
  // The lot is synchronous (indSinc 1) and carries only a DigestValue as signature, which the
  // protocol must echo as digVal.
  const std::string autorizacao = Enviar("NfeAutorizacao", lote);
  EXPECT_EQ(SeparaDados(autorizacao, "cStat"), "104");
  // 104 is the status of the lot; the note's own status 100 sits inside protNFe, so the protocol
  // is cut out first and read on its own.
  const std::string protocolo = SeparaDados(autorizacao, "protNFe");
  EXPECT_EQ(SeparaDados(protocolo, "cStat"), "100");
  EXPECT_EQ(SeparaDados(protocolo, "chNFe"), kChave);
  EXPECT_EQ(SeparaDados(protocolo, "digVal"), "ZGlnZXN0");
  // Only the length of the protocol number is fixed, at 15 characters.
  EXPECT_EQ(SeparaDados(protocolo, "nProt").size(), 15u);

  EXPECT_THAT(Consultar(), HasSubstr("<cStat>100</cStat>"));

  const std::string evento =
      "<envEvento " + kNS + " versao=\"1.00\"><idLote>2</idLote><evento " + kNS +
      " versao=\"1.00\"><infEvento Id=\"ID110111" + kChave + "01\"><cOrgao>35</cOrgao>"
      "<tpAmb>2</tpAmb><chNFe>" + kChave + "</chNFe><tpEvento>110111</tpEvento>"
      "<nSeqEvento>1</nSeqEvento></infEvento></evento></envEvento>";
  const std::string cancelamento = Enviar("RecepcaoEvento", evento);
  EXPECT_EQ(SeparaDados(cancelamento, "cStat"), "128");
  // 128 is the status of the lot and 135 is the status of the event inside retEvento.
  EXPECT_THAT(SeparaDados(cancelamento, "retEvento"), HasSubstr("<cStat>135</cStat>"));
  EXPECT_THAT(Consultar(), HasSubstr("<cStat>101</cStat>"));
}

TEST_F(SefazSimulada, ClienteSemCertificadoERecusado) {
  TDFeSSL& ssl = nfe.Seguranca();
  ssl.UseCertificateHTTP = false;
  EXPECT_THROW(ssl.EnviarRequisicao("<consStatServ/>", sefaz.URLServico("NfeStatusServico"), ""),
               EOrvDFeException);
  // The refused handshake throws before any request is recorded.
  EXPECT_EQ(sefaz.Pedidos().size(), 0u);
}

TEST_F(SefazSimulada, PedidoQueNaoESOAP12ERecusado) {
  TDFeSSL& ssl = nfe.Seguranca();
  EXPECT_THROW(ssl.EnviarRequisicao("<consStatServ/>", sefaz.URLServico("NfeStatusServico"), "",
                                    "text/xml; charset=utf-8"),
               EOrvDFeException);
  // 415 is the HTTP status for an unsupported media type; text/xml is SOAP 1.1's content type, not
  // application/soap+xml.
  EXPECT_EQ(ssl.CodigoRespostaHttp(), 415);
}

}  // namespace
}  // namespace orv
