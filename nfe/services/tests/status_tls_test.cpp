// The service status end to end: HTTPS with the client certificate against
// the SEFAZ stand-in, whose CA is trusted through the CA file.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "dfe/tests/dfe_test_util.h"
#include "nfe/services/status/status_service.h"
#include "nfe/services/tests/fixtures/sefaz_standin.h"
#include "nfe/services/tests/services_test_util.h"

namespace orv {
namespace {

using teste::FalhaDe;
using teste::TNFeTeste;
using teste::TRespostaServidor;
using teste::TSefazSimulada;
using ::testing::HasSubstr;
using ::testing::StartsWith;

const std::string kInativo =
    "WebService Consulta Status serviço:\r\n- Inativo ou Inoperante tente novamente.\r\n";

class StatusPorTLS : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { sefaz = new TSefazSimulada; }
  static void TearDownTestSuite() {
    delete sefaz;
    sefaz = nullptr;
  }
  StatusPorTLS() {
    nfe.Configuracoes().Geral().SetModeloDF(moNFCe);
    sefaz->Configurar(nfe);
  }
  // An answer of the stand-in's service path, scripted for this test only.
  void Roteirizar(const TRespostaServidor& resposta) {
    sefaz->Responder("/ws/NfeStatusServico", resposta);
  }
  // This runs after every test, even one that scripted nothing, so a scripted answer never carries
  // over.
  ~StatusPorTLS() override { sefaz->Esquecer("/ws/NfeStatusServico"); }

  static TSefazSimulada* sefaz;
  teste::TFusoFixo fuso;  // the stand-in answers in Brasília time
  TNFeTeste nfe;
  TNFeStatusServico servico{&nfe};
};
TSefazSimulada* StatusPorTLS::sefaz = nullptr;

TEST_F(StatusPorTLS, ServicoEmOperacaoComCertificadoDoCliente) {
  const size_t antes = sefaz->Pedidos().size();
  ASSERT_TRUE(servico.ExecutarChamada()) << servico.Msg;
  EXPECT_EQ(servico.cStat, 107);
  EXPECT_EQ(servico.xMotivo, "Serviço em Operação");
  EXPECT_EQ(servico.cUF, 35);
  EXPECT_EQ(servico.tpAmb, taHomologacao);
  // The receipt time must be within 120 seconds of now, out of the 86400 seconds in a day.
  EXPECT_NEAR(servico.dhRecbto, Now(), 120.0 / 86400);

  const auto pedidos = sefaz->Pedidos();
  ASSERT_EQ(pedidos.size(), antes + 1);
  const auto& pedido = pedidos.back();
  EXPECT_EQ(pedido.Caminho, "/ws/NfeStatusServico");
  // The subject of the configured client certificate reached the server.
  EXPECT_THAT(pedido.Cliente, HasSubstr("EMPRESA TESTE LTDA:11222333000181"));
  EXPECT_THAT(pedido.Cabecalho("Content-Type"), StartsWith("application/soap+xml"));
  EXPECT_THAT(pedido.Corpo, HasSubstr("<consStatServ xmlns=\"http://www.portalfiscal.inf.br/nfe\" "
                                      "versao=\"4.00\"><tpAmb>2</tpAmb><cUF>35</cUF>"));
}

TEST_F(StatusPorTLS, ServicoParalisadoDevolveFalso) {
  const std::string resposta = teste::RespostaStatus(109, "Serviço Paralisado sem Previsão");
  Roteirizar({200, resposta, {{"Content-Type", "application/soap+xml; charset=utf-8"}}});
  EXPECT_FALSE(servico.ExecutarChamada());
  EXPECT_EQ(servico.cStat, 109);
  EXPECT_EQ(servico.xMotivo, "Serviço Paralisado sem Previsão");
}

TEST_F(StatusPorTLS, FalhasDoServidorLevamOTextoDoServico) {
  // A 500 status and a dropped connection both raise an exception that begins with the inactive
  // text.
  Roteirizar({500, "erro interno"});
  EXPECT_THAT(FalhaDe([&] { servico.ExecutarChamada(); }), StartsWith(kInativo));
  Roteirizar(TRespostaServidor::Derrubada());
  EXPECT_THAT(FalhaDe([&] { servico.ExecutarChamada(); }), StartsWith(kInativo));
  EXPECT_EQ(nfe.Status(), 0);
}

TEST_F(StatusPorTLS, ServidorInalcancavel) {
  TStringList tabela;
  // Nothing listens on port 1 of localhost, so the failure must carry a reason after the prefix.
  tabela.SetText("[NFCe_SP_H]\nNfeStatusServico_4.00=https://localhost:1/ws/status\n");
  nfe.Configuracoes().WebServices().SetParams(tabela);
  nfe.CarregarServicos(false);
  const std::string falha = FalhaDe([&] { servico.ExecutarChamada(); });
  EXPECT_THAT(falha, StartsWith(kInativo));
  EXPECT_GT(falha.size(), kInativo.size());
}

TEST_F(StatusPorTLS, ServidorForaDasACsConfiadasERecusado) {
  // Without the test CA in the CA file the stand-in is not trusted.
  nfe.Seguranca().ArquivoCA.clear();
  EXPECT_THAT(FalhaDe([&] { servico.ExecutarChamada(); }), StartsWith(kInativo));
}

TEST_F(StatusPorTLS, OnTransmitErrorRepeteAteOTransporteResponder) {
  // Each attempt fails until the handler, on its second call, forgets the scripted drop; the third
  // attempt then gets the computed answer 107.
  Roteirizar(TRespostaServidor::Derrubada());
  int tentativas = 0;
  nfe.OnTransmitError = [&](int32_t, int32_t, const std::string&, const std::string&,
                            const std::string&, bool& retentar, bool&) {
    // The second failure puts the computed answer back.
    if (++tentativas == 2) sefaz->Esquecer("/ws/NfeStatusServico");
    retentar = true;
  };
  EXPECT_TRUE(servico.ExecutarChamada());
  EXPECT_EQ(tentativas, 2);
  EXPECT_EQ(servico.cStat, 107);
}

}  // namespace
}  // namespace orv
