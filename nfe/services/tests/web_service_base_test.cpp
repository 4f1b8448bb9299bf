// The web-service base and the NF-e base offline: missing overrides, the
// action "*", the certificate's expiry, the fiscal integrator and the model
// of a key.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "dfe/configuration/certificados_conf.h"
#include "dfe/integrator/orv_integrador.h"
#include "dfe/tests/fixtures/test_certificates.h"
#include "foundation/dfe/base64.h"
#include "foundation/util/xml_html_text.h"
#include "nfe/services/status/status_service.h"
#include "nfe/services/tests/services_test_util.h"

namespace orv {
namespace {

namespace fs = std::filesystem;
using teste::FalhaDe;
using teste::RespostaGravada;
using teste::TNFeTeste;
using teste::TTransmissaoSimulada;
using ::testing::HasSubstr;

// Tests shared behaviour of TNFeWebService and TNFeStatusServico offline. Subclasses leave out or
// replace DefinirServicoEAction to see what the base does with no service, a "*" action or an
// empty one, and TTransmissaoSimulada stands in for the network when a call must get that far. The
// integrator tests replace the transport with a folder exchange: the component writes a request
// into in, and IntegradorFalso's Dormir, called while the component waits, answers it in out on a
// clock that advances only by the time slept.
class TServicoVazio : public TNFeWebService {
 public:
  using TNFeWebService::TNFeWebService;
  // Only the address is supplied, so the call fails at the service and action step, with the class
  // name in the message.
  void DefinirURL() override { URL = "https://sefaz.exemplo/ws"; }
};

TEST(BaseWebService, OperacaoNaoImplementadaNomeiaAClasse) {
  TNFeTeste nfe;
  TServicoVazio servico(&nfe);
  EXPECT_EQ(FalhaDe([&] { servico.ExecutarChamada(); }),
            "DefinirServicoEAction não implementado para: TServicoVazio");
  // The failure leaves the component at status 0.
  EXPECT_EQ(nfe.Status(), 0);
}

// A service whose address and action come from its caller.
class TServicoAcao : public TNFeStatusServico {
 public:
  using TNFeStatusServico::TNFeStatusServico;
  std::string Acao;

 protected:
  void DefinirServicoEAction() override {
    Servico = "http://www.portalfiscal.inf.br/nfe/wsdl/NFeStatusServico4";
    // Acao is passed as it stands: "*" goes out as an empty action, while an empty Acao stops the
    // call with a message naming the class.
    SoapAction = Acao;
  }
};

TEST(BaseWebService, AcaoAsteriscoEnviaAcaoVazia) {
  TNFeTeste nfe;
  TTransmissaoSimulada transmissao(nfe);
  transmissao.Respostas = {RespostaGravada("recorded_status_sp.xml")};
  TServicoAcao servico(&nfe);
  servico.Acao = "*";
  EXPECT_TRUE(servico.ExecutarChamada());
  EXPECT_EQ(transmissao.Pedidos[0].SoapAction, "");
  servico.Acao = "";
  EXPECT_EQ(FalhaDe([&] { servico.ExecutarChamada(); }),
            "SoapAction não definido para: TServicoAcao");
}

TEST(BaseWebService, CertificadoVencidoSoRecusadoQuandoVerificado) {
  TNFeTeste nfe;
  nfe.Configuracoes().Geral().SetSSLLib(libOpenSSL);
  nfe.Configuracoes().Certificados().SetSenha(teste::kSenhaCertificadosTeste);
  nfe.Configuracoes().Certificados().SetArquivoPFX(teste::CaminhoCertificadoTeste("expirado.pfx"));
  TTransmissaoSimulada transmissao(nfe);
  transmissao.Respostas = {RespostaGravada("recorded_status_sp.xml")};
  TNFeStatusServico servico(&nfe);

  // The expired certificate fails the call before anything is transmitted.
  EXPECT_THAT(FalhaDe([&] { servico.ExecutarChamada(); }),
              HasSubstr("\r\nData de Validade do Certificado já expirou: 01/01/2025"));
  EXPECT_TRUE(transmissao.Pedidos.empty());
  // With the validity check off, the same certificate is accepted.
  nfe.Configuracoes().Certificados().VerificarValidade = false;
  EXPECT_TRUE(servico.ExecutarChamada());
}

TEST(BaseWebService, ModeloDaChave) {
  TNFeTeste nfe;
  nfe.Configuracoes().Geral().SetModeloDF(moNFCe);
  TNFeStatusServico servico(&nfe);
  // The keys differ only in two digits. One gives moNFe, the padded one gives moNFCe once trimmed,
  // and the third falls back to the configured model like an empty key does; switching to moNFe
  // below confirms the fallback.
  const struct {
    const char* chave;
    TpcnModeloDF modelo;
  } casos[] = {{"", moNFCe},
               {"35170800156225000131550110000151341562040824", moNFe},
               {" 35170800156225000131650110000151341562040824 ", moNFCe},
               {"35170800156225000131570110000151341562040824", moNFCe}};
  for (const auto& c : casos) EXPECT_EQ(servico.ModeloDaChave(c.chave), c.modelo) << c.chave;
  nfe.Configuracoes().Geral().SetModeloDF(moNFe);
  EXPECT_EQ(servico.ModeloDaChave("35170800156225000131570110000151341562040824"), moNFe);
}

// The fiscal integrator's folders and an integrator that answers each command
// with the fields given, on a clock that moves only when the component waits.
class IntegradorFalso : public TRelogioIntegrador {
 public:
  explicit IntegradorFalso(const std::string& pasta) : FPasta(pasta) {}
  std::string Campos;  // the answer's "retorno"
  std::vector<std::string> Pedidos;

  // The clock starts at a fixed date and moves only through Dormir, in milliseconds turned into
  // days (86400000 per day).
  TDateTime Agora() override { return EncodeDate(2026, 12, 14) + FMs / 86400000.0; }
  void Dormir(int32_t ms) override {
    FMs += ms;
    // Every request file is read, recorded and removed so it is not answered twice, and a response
    // with Campos as retorno is written to out.
    for (const auto& e : fs::directory_iterator(FPasta + "/in")) {
      const std::string pedido = teste::LerArquivo(e.path().string());
      Pedidos.push_back(pedido);
      fs::remove(e.path());
      // The session is the Valor inside Identificador, echoed in both the response file name and
      // its content.
      const std::string sessao = SeparaDados(SeparaDados(pedido, "Identificador"), "Valor");
      std::ofstream(FPasta + "/out/resposta-" + sessao + ".xml")
          << "<Integrador><Identificador><Valor>" << sessao
          << "</Valor></Identificador><Resposta><retorno>" << Campos
          << "</retorno></Resposta></Integrador>";
    }
  }

 private:
  std::string FPasta;
  int64_t FMs = 0;
};

class ServicoPeloIntegrador : public ::testing::Test {
 protected:
  ServicoPeloIntegrador() {
    fs::create_directories(pasta / "in");
    fs::create_directories(pasta / "out");
    integrador.SetPastaInput(pasta / "in");
    integrador.SetPastaOutput(pasta / "out");
    // With the fake clock on the command, waiting for a response calls Dormir, which writes it.
    integrador.ComandoIntegrador().Relogio = falso;
    nfe.Configuracoes().Geral().SetModeloDF(moNFCe);
    nfe.SetIntegrador(&integrador);
  }
  teste::TPastaTemporaria pasta;
  // Declared after pasta so its path exists when the fake is built; the shared_ptr lets tests set
  // Campos and read Pedidos.
  std::shared_ptr<IntegradorFalso> falso = std::make_shared<IntegradorFalso>(pasta.Caminho());
  TNFeTeste nfe;
  TOrvIntegrador integrador;
  TNFeStatusServico servico{&nfe};
};

TEST_F(ServicoPeloIntegrador, NFCeVaiPeloIntegrador) {
  // The seventh pipe-separated field carries the recorded answer in Base64.
  falso->Campos = "1|2|3|4|5|6|" + CodificarBase64(RespostaGravada("recorded_status_sp.xml"));
  EXPECT_TRUE(servico.ExecutarChamada());
  ASSERT_EQ(falso->Pedidos.size(), 1u);
  const std::string& pedido = falso->Pedidos[0];
  EXPECT_THAT(pedido, HasSubstr("<Componente Nome=\"NFCE\"><Metodo Nome=\"HNfeStatusServico2Soap12\">"));
  EXPECT_THAT(pedido, HasSubstr("<Nome>versaoDados</Nome><Valor>4.00</Valor>"));
  EXPECT_THAT(pedido, HasSubstr("<Nome>cUF</Nome><Valor>35</Valor>"));
  // The dados parameter is found by its Nome, and its Valor is then Base64-decoded to reach the
  // status request.
  const std::string dados = SeparaDados(pedido.substr(pedido.find("<Nome>dados</Nome>")), "Valor");
  EXPECT_THAT(DecodificarBase64(dados), HasSubstr("<consStatServ"));
  EXPECT_EQ(servico.cStat, 107);
}

TEST_F(ServicoPeloIntegrador, RespostaComSeisCamposFalhaComOTerceiro) {
  // With six fields, the third becomes the failure text; with only two, the response is called
  // invalid.
  falso->Campos = "1|2|Integrador sem SEFAZ|4|5|6";
  EXPECT_THAT(FalhaDe([&] { servico.ExecutarChamada(); }), HasSubstr("\r\nIntegrador sem SEFAZ"));
  falso->Campos = "1|2";
  EXPECT_THAT(FalhaDe([&] { servico.ExecutarChamada(); }),
              HasSubstr("\r\nResposta do Integrador inválida"));
}

TEST_F(ServicoPeloIntegrador, NFeNuncaVaiPeloIntegrador) {
  nfe.Configuracoes().Geral().SetModeloDF(moNFe);
  TTransmissaoSimulada transmissao(nfe);
  transmissao.Respostas = {RespostaGravada("recorded_status_sp.xml")};
  bool semIntegrador = false;
  // The simulated handler is wrapped so it checks, at the moment of sending, that the component
  // has no integrator; afterwards the integrator is back and received nothing.
  auto transmitir = nfe.OnTransmit;
  nfe.OnTransmit = [&](const std::string& d, const std::string& u, const std::string& a,
                       const std::string& m, std::string& r, int32_t& h, int32_t& i) {
    semIntegrador = nfe.Integrador() == nullptr;
    transmitir(d, u, a, m, r, h, i);
  };
  EXPECT_TRUE(servico.ExecutarChamada());
  EXPECT_TRUE(semIntegrador);
  EXPECT_EQ(nfe.Integrador(), &integrador);
  EXPECT_TRUE(falso->Pedidos.empty());
}

}  // namespace
}  // namespace orv
