// SOAP requests through the request-layer transport, end to end against a
// local HTTPS server that requires a client certificate from the test CA:
// the certificate taken from a store by the store back-end, or from PKCS#12
// data by the OpenSSL back-end.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "dfe/backends/http_backend.h"
#include "dfe/backends/http_win_http.h"
#include "dfe/dfe_ssl.h"
#include "dfe/tests/dfe_test_util.h"
#include "dfe/tests/fixtures/test_certificates.h"
#include "dfe/tests/fixtures/tls_test_server.h"
#include "dfe/winhttp/win_http_req_resp.h"
#include "foundation/base/exceptions.h"

namespace orv {
namespace {

namespace fs = std::filesystem;
using teste::CaminhoCertificadoTeste;
using teste::Falha;
using teste::TOpcoesServidor;
using teste::TServidorTeste;
using ::testing::HasSubstr;
using ::testing::StartsWith;

struct CasoTransporte {
  const char* nome;
  TSSLCryptLib cripto;
  TSSLHttpLib http;
};

class TransporteWinHttpTest : public ::testing::TestWithParam<CasoTransporte> {
 protected:
  void SetUp() override {
    pasta = fs::temp_directory_path() / ("orv-winhttp-" + std::to_string(::getpid()));
    fs::create_directories(pasta / "My");
    fs::copy_file(CaminhoCertificadoTeste("serie-alta.pfx"), pasta / "My/serie-alta.pfx");
  }
  void TearDown() override { fs::remove_all(pasta); }

  std::unique_ptr<TDFeSSL> NovoFacade() {
    auto ssl = std::make_unique<TDFeSSL>();
    ssl->SetSSLCryptLib(GetParam().cripto);
    ssl->SetSSLHttpLib(GetParam().http);
    ssl->ArquivoCA = CaminhoCertificadoTeste("ca.crt");
    ssl->PastaStoreUsuario = pasta.string();
    ssl->SetSenha(teste::kSenhaCertificadosTeste);
    if (GetParam().cripto == cryWinCrypt)
      ssl->SetNumeroSerie("008A11223344");
    else
      ssl->SetArquivoPFX(CaminhoCertificadoTeste("serie-alta.pfx"));
    return ssl;
  }

  fs::path pasta;
  TServidorTeste servidor{TServidorTeste::HTTPSComCertificadoCliente()};
};

TEST_P(TransporteWinHttpTest, SOAPComCertificadoDoCliente) {
  servidor.Responder("/ws", {200, "<retorno/>", {{"Content-Type", "application/soap+xml"}}});
  auto ssl = NovoFacade();
  EXPECT_EQ(ssl->EnviarRequisicao("<env/>", servidor.URL("/ws"), "http://acao/x"), "<retorno/>");
  EXPECT_EQ(ssl->CodigoRespostaHttp(), 200);
  EXPECT_EQ(ssl->CodigoErroInterno(), 0);
  EXPECT_EQ(ssl->ClasseHttp().CabecalhoResposta.GetHeaderValue("Content-Type"),
            "application/soap+xml");
  const auto p = servidor.Pedidos().at(0);
  EXPECT_EQ(p.Metodo, "POST");
  EXPECT_EQ(p.Corpo, "<env/>");
  EXPECT_EQ(p.Cabecalho("SOAPAction"), "\"http://acao/x\"");
  EXPECT_EQ(p.Cabecalho("Content-Type"), "application/soap+xml; charset=utf-8; charset=utf-8");
  EXPECT_THAT(p.Cliente, HasSubstr("SERIE ALTA:11222333000181"));
  // The default SSLType is TLS 1.2 exactly; WinINet's flavour takes the
  // library's range.
  EXPECT_EQ(p.TLS, GetParam().http == httpWinINet ? "TLSv1.3" : "TLSv1.2");
}

// Each case fails in the handshake: no request reaches the server.
TEST_P(TransporteWinHttpTest, CertificadosQueNaoConferem) {
  struct Caso {
    const char* nome;
    const char* certificadoServidor;
    bool comCertificadoCliente;
    const char* erro;
  } casos[] = {
      {"sem certificado do cliente", "servidor.crt", false, ""},
      {"servidor de outra AC", "servidor-outra-ca.crt", true, "12045"},
      {"nome do servidor errado", "servidor-outro-host.crt", true, "12175"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    TOpcoesServidor opcoes = TServidorTeste::HTTPSComCertificadoCliente();
    opcoes.Certificado = CaminhoCertificadoTeste(c.certificadoServidor);
    TServidorTeste outro(opcoes);
    outro.Responder("*", {200, "nunca"});
    auto ssl = NovoFacade();
    ssl->UseCertificateHTTP = c.comCertificadoCliente;
    const std::string url = outro.URL("/ws");
    const std::string falha = Falha([&] { ssl->EnviarRequisicao("<env/>", url, "a"); });
    EXPECT_THAT(falha, StartsWith("Erro Interno: " + std::to_string(ssl->CodigoErroInterno()) +
                                  "\r\nErro HTTP: 0\r\nURL: " + url + "\r\nErro: "));
    EXPECT_THAT(falha, HasSubstr(c.erro));
    EXPECT_NE(ssl->CodigoErroInterno(), 0);
    EXPECT_TRUE(outro.Pedidos().empty());
  }
}

TEST_P(TransporteWinHttpTest, VersoesDeTLS) {
  servidor.Responder("*", {200, "ok"});
  // WinHTTP's flavour: LT_all asks up to TLS 1.2, SSL 3 alone is refused.
  // WinINet's takes the library's range whatever SSLType says.
  const bool inet = GetParam().http == httpWinINet;
  const std::pair<TSSLType, const char*> casos[] = {{LT_TLSv1_2, inet ? "TLSv1.3" : "TLSv1.2"},
                                                    {LT_TLSv1_3, "TLSv1.3"},
                                                    {LT_all, inet ? "TLSv1.3" : "TLSv1.2"},
                                                    {LT_SSLv3, inet ? "TLSv1.3" : ""}};
  for (const auto& [tipo, versao] : casos) {
    SCOPED_TRACE(int(tipo));
    auto ssl = NovoFacade();
    ssl->SSLType = tipo;
    const size_t antes = servidor.Pedidos().size();
    std::string resposta;
    const std::string falha = Falha(
        [&] { resposta = ssl->EnviarRequisicao("<env/>", servidor.URL("/ws"), "a"); });
    if (*versao == '\0') {
      EXPECT_THAT(falha, HasSubstr("\r\nErro: 12157 - Erro relacionado ao Canal Seguro"));
      EXPECT_EQ(ssl->CodigoErroInterno(), 12157);
      EXPECT_EQ(servidor.Pedidos().size(), antes);
      continue;
    }
    EXPECT_EQ(resposta, "ok") << falha;
    EXPECT_EQ(servidor.Pedidos().back().TLS, versao);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Bibliotecas, TransporteWinHttpTest,
    ::testing::Values(CasoTransporte{"StoreWinHttp", cryWinCrypt, httpWinHttp},
                      CasoTransporte{"StoreWinINet", cryWinCrypt, httpWinINet},
                      CasoTransporte{"OpenSSLWinHttp", cryOpenSSL, httpWinHttp}),
    [](const auto& i) { return std::string(i.param.nome); });

// Switching between the two flavours makes a new back-end of the other.
TEST(TransporteWinHttpEscolhaTest, CadaBibliotecaComSeuPedido) {
  TDFeSSL ssl;
  ssl.SetSSLHttpLib(httpWinINet);
  auto* inet = dynamic_cast<TDFeHttpWinHttp*>(&ssl.ClasseHttp());
  ASSERT_NE(inet, nullptr);
  EXPECT_NE(dynamic_cast<TOrvWinINetReqResp*>(inet->Requisicao.get()), nullptr);
  ssl.SetSSLHttpLib(httpWinHttp);
  auto* http = dynamic_cast<TDFeHttpWinHttp*>(&ssl.ClasseHttp());
  ASSERT_NE(http, nullptr);
  EXPECT_NE(dynamic_cast<TOrvWinHTTPReqResp*>(http->Requisicao.get()), nullptr);
  auto outro = http->NovaInstancia();
  EXPECT_NE(dynamic_cast<TOrvWinHTTPReqResp*>(
                dynamic_cast<TDFeHttpWinHttp&>(*outro).Requisicao.get()),
            nullptr);
}

}  // namespace
}  // namespace orv
