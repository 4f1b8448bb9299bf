// The generic sender: the caller's message, address and action, and the
// answer's SOAP body handed back unread.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "nfe/services/generic/generic_sender.h"
#include "nfe/services/tests/services_test_util.h"

namespace orv {
namespace {

using teste::FalhaDe;
using teste::RespostaGravada;
using teste::TNFeTeste;
using teste::TTransmissaoSimulada;
using ::testing::HasSubstr;

// Each test gets a fresh component, a simulated transmission bound to it that records requests in
// Pedidos and replies from Respostas, and the generic service working on that component.
class EnvioGenerico : public ::testing::Test {
 protected:
  // The recorded register answer is queued for any test that doesn't replace Respostas; its body
  // holds a retConsCad element.
  EnvioGenerico() { transmissao.Respostas = {RespostaGravada("docs_cadastro.xml")}; }
  TNFeTeste nfe;
  // Members are built in declaration order, so nfe exists before the transmission and the service
  // that take it, and it is destroyed after both.
  TTransmissaoSimulada transmissao{nfe};
  TNFeEnvioWebService servico{&nfe};
};

TEST_F(EnvioGenerico, MensagemDoChamadorECorpoDaRespostaSemLeitura) {
  const std::string acao = "http://www.portalfiscal.inf.br/nfe/wsdl/CadConsultaCadastro4/consultaCadastro";
  const std::string mensagem =
      "<ConsCad xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"2.00\"><infCons>"
      "<xServ>CONS-CAD</xServ><UF>SP</UF><CNPJ>11222333000181</CNPJ></infCons></ConsCad>";
  std::vector<uint8_t> status;
  // The callback fires on every status change, so status holds the whole sequence seen during the
  // call.
  nfe.OnStatusChange = [&](TComponent*) { status.push_back(nfe.Status()); };
  servico.XMLEnvio = mensagem;
  servico.UrlEnvio = "https://sefaz.exemplo/um";
  servico.SoapAction = acao;

  EXPECT_TRUE(servico.ExecutarChamada());
  // Versao comes from the versao attribute of the caller's own message, "2.00" here.
  EXPECT_EQ(servico.Versao, "2.00");
  // Exactly two changes: one to 16, then one back to 0, the last value.
  EXPECT_EQ(status, (std::vector<uint8_t>{16, 0}));
  const auto& pedido = transmissao.Pedidos.at(0);
  EXPECT_EQ(pedido.URL, "https://sefaz.exemplo/um");
  EXPECT_EQ(pedido.SoapAction, acao);
  // The caller's message goes into nfeDadosMsg unchanged, and that element's namespace is the SOAP
  // action itself.
  EXPECT_THAT(pedido.Dados, HasSubstr("<soap12:Body><nfeDadosMsg xmlns=\"" + acao + "\">" +
                                      mensagem + "</nfeDadosMsg></soap12:Body>"));
  EXPECT_THAT(servico.RetWS, HasSubstr("<retConsCad"));
  // RetWS holds only what was inside the answer's SOAP body, so no soap:Body tag is left in it.
  EXPECT_EQ(servico.RetWS.find("soap:Body"), std::string::npos);

  // A second call takes only what the caller gives it now.
  servico.UrlEnvio = "https://sefaz.exemplo/dois";
  servico.XMLEnvio = "<qualquer/>";
  EXPECT_TRUE(servico.ExecutarChamada());
  EXPECT_EQ(transmissao.Pedidos.at(1).URL, "https://sefaz.exemplo/dois");
  // Versao is taken again on each call: "<qualquer/>" has no versao attribute, so it becomes empty
  // instead of keeping "2.00".
  EXPECT_EQ(servico.Versao, "");
}

TEST_F(EnvioGenerico, AcaoAsteriscoVaiVaziaEONamespaceFicaAsterisco) {
  servico.XMLEnvio = "<qualquer/>";
  servico.UrlEnvio = "https://sefaz.exemplo/ws";
  // "*" stands for no action: the SOAPAction header goes out empty, but the literal "*" is still
  // written as the nfeDadosMsg namespace.
  servico.SoapAction = "*";
  EXPECT_TRUE(servico.ExecutarChamada());
  EXPECT_EQ(transmissao.Pedidos.at(0).SoapAction, "");
  EXPECT_THAT(transmissao.Pedidos.at(0).Dados, HasSubstr("<nfeDadosMsg xmlns=\"*\">"));
  EXPECT_EQ(FalhaDe([&] { servico.ExecutarChamada(); }),
            "Servico não definido para: TNFeEnvioWebService");
}

// Checks come in order: a missing URL is reported first, naming the class.
TEST_F(EnvioGenerico, FalhasLevamOServico) {
  servico.SoapAction = "urn:servico";
  EXPECT_EQ(FalhaDe([&] { servico.ExecutarChamada(); }),
            "URL não definida para: TNFeEnvioWebService");
  servico.UrlEnvio = "https://sefaz.exemplo/ws";
  // Only an empty SOAP body in the answer, so the call fails with the inactive-service message,
  // which names the SOAP action.
  transmissao.Respostas = {"<soap:Envelope><soap:Body></soap:Body></soap:Envelope>"};
  EXPECT_THAT(FalhaDe([&] { servico.ExecutarChamada(); }),
              HasSubstr("WebService: urn:servico\r\n- Inativo ou Inoperante tente novamente.\r\n"
                        "Erro ao obter resposta do webservice."));
}

}  // namespace
}  // namespace orv
