// SOAP requests over the OpenSSL transport, end to end against a local
// HTTPS server that requires a client certificate from the test CA.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <chrono>
#include <cstddef>
#include <memory>

#include "dfe/backends/http_backend.h"
#include "dfe/dfe_ssl.h"
#include "dfe/tests/dfe_test_util.h"
#include "dfe/tests/fixtures/test_certificates.h"
#include "dfe/tests/fixtures/tls_test_server.h"
#include "foundation/base/exceptions.h"

namespace orv {
namespace {

using teste::CaminhoCertificadoTeste;
using teste::Falha;
using teste::LerArquivoTeste;
using teste::TOpcoesServidor;
using teste::TRespostaServidor;
using teste::TServidorTeste;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::StartsWith;
using Relogio = std::chrono::steady_clock;

// The steady clock is used so elapsed times cannot jump with the wall clock.
double Segundos(Relogio::time_point desde) {
  return std::chrono::duration<double>(Relogio::now() - desde).count();
}

// A facade using OpenSSL for crypto and HTTP, trusting the test CA, loaded with the chosen PFX and
// the test password; the caller owns it.
std::unique_ptr<TDFeSSL> NovoFacade(const std::string& pfx = "ecnpj.pfx") {
  auto ssl = std::make_unique<TDFeSSL>();
  ssl->SetSSLCryptLib(cryOpenSSL);
  ssl->SetSSLHttpLib(httpOpenSSL);
  ssl->ArquivoCA = CaminhoCertificadoTeste("ca.crt");
  ssl->SetSenha(teste::kSenhaCertificadosTeste);
  ssl->SetDadosPFX(LerArquivoTeste(CaminhoCertificadoTeste(pfx)));
  return ssl;
}

class TransporteHTTPSTest : public ::testing::Test {
 protected:
  TServidorTeste servidor{TServidorTeste::HTTPSComCertificadoCliente()};
};

TEST_F(TransporteHTTPSTest, SOAPComCadaCifraDoPFX) {
  servidor.Responder("/ws", {200, "<retorno/>", {{"Content-Type", "application/soap+xml"}}});
  // Three PFX files must each load and authenticate against the server.
  for (const char* pfx : {"ecnpj.pfx", "ecnpj-3des.pfx", "ecnpj-rc2.pfx"}) {
    SCOPED_TRACE(pfx);
    auto ssl = NovoFacade(pfx);
    EXPECT_EQ(ssl->EnviarRequisicao("<env/>", servidor.URL("/ws"), "http://acao/x"), "<retorno/>");
    EXPECT_EQ(ssl->CodigoRespostaHttp(), 200);
    EXPECT_EQ(ssl->ClasseHttp().CabecalhoResposta.GetHeaderValue("Content-Type"),
              "application/soap+xml");
  }
  const auto pedidos = servidor.Pedidos();
  ASSERT_EQ(pedidos.size(), 3u);
  // Only the last request is checked in detail.
  const auto& p = pedidos.back();
  EXPECT_EQ(p.Metodo, "POST");
  EXPECT_EQ(p.Corpo, "<env/>");
  EXPECT_EQ(p.Cabecalho("Content-Type"), "application/soap+xml; charset=utf-8");
  // The action is sent quoted, Expect is absent and the connection is closed after each exchange.
  EXPECT_EQ(p.Cabecalho("SOAPAction"), "\"http://acao/x\"");
  EXPECT_EQ(p.Cabecalho("User-Agent"), "Synapse OpenSSL Orv/1.0");
  EXPECT_EQ(p.Cabecalho("Connection"), "close");
  EXPECT_EQ(p.Cabecalho("Expect"), "");
  // The server sees the subject of the client certificate, with the company name and CNPJ.
  EXPECT_THAT(p.Cliente, HasSubstr("EMPRESA TESTE LTDA:11222333000181"));
  EXPECT_EQ(p.TLS, "TLSv1.2");  // the default SSLType is TLS 1.2 exactly
}

TEST_F(TransporteHTTPSTest, GetAutorizacaoEMimeType) {
  servidor.Responder("*", {200, "ok"});
  auto ssl = NovoFacade();
  // An empty body makes the facade send a GET, and the fifth argument is sent as the Authorization
  // header; an empty action sends no SOAPAction.
  EXPECT_EQ(ssl->EnviarRequisicao("", servidor.URL("/consulta?x=1"), "", "text/xml", "Bearer abc"),
            "ok");
  const auto p = servidor.Pedidos().at(0);
  EXPECT_EQ(p.Metodo, "GET");
  EXPECT_EQ(p.Caminho, "/consulta?x=1");
  EXPECT_EQ(p.Corpo, "");
  EXPECT_EQ(p.Cabecalho("Authorization"), "Bearer abc");
  EXPECT_EQ(p.Cabecalho("SOAPAction"), "");
}

TEST_F(TransporteHTTPSTest, StatusHTTP) {
  struct Caso {
    int status;
    bool levantar;
    bool falha;
  } casos[] = {{500, false, false}, {500, true, true}, {202, true, false}, {203, true, true}};
  auto ssl = NovoFacade();
  for (const auto& c : casos) {
    SCOPED_TRACE(std::to_string(c.status) + (c.levantar ? " levantar" : ""));
    servidor.Responder("/ws", {c.status, "<erro>corpo</erro>"});
    std::string resposta;
    const std::string falha = Falha([&] {
      resposta = ssl->EnviarRequisicao("<env/>", servidor.URL("/ws"), "a", "", "", c.levantar);
    });
    EXPECT_EQ(ssl->CodigoRespostaHttp(), c.status);
    if (c.falha) {
      // The failure text holds the internal code, the status, the URL and the body.
      EXPECT_EQ(falha, "Erro Interno: 0\r\nErro HTTP: " + std::to_string(c.status) +
                           "\r\nURL: " + servidor.URL("/ws") + "\r\n\r\n<erro>corpo</erro>");
    } else {
      EXPECT_EQ(falha, "");
      EXPECT_EQ(resposta, "<erro>corpo</erro>");
    }
  }
}

// Each case fails in the handshake: no request reaches the server.
TEST(TransporteHTTPSFalhasTest, CertificadosQueNaoConferem) {
  // Each case breaks one side of mutual TLS: no client certificate, a server certificate from
  // another CA, or a wrong host name.
  struct Caso {
    const char* nome;
    const char* certificadoServidor;
    bool comCertificadoCliente;
  } casos[] = {
      {"sem certificado do cliente", "servidor.crt", false},
      {"servidor de outra AC", "servidor-outra-ca.crt", true},
      {"nome do servidor errado", "servidor-outro-host.crt", true},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    TOpcoesServidor opcoes = TServidorTeste::HTTPSComCertificadoCliente();
    opcoes.Certificado = CaminhoCertificadoTeste(c.certificadoServidor);
    TServidorTeste servidor(opcoes);
    servidor.Responder("*", {200, "nunca"});
    auto ssl = NovoFacade();
    // UseCertificateHTTP false makes the facade send no client certificate.
    ssl->UseCertificateHTTP = c.comCertificadoCliente;
    const std::string url = servidor.URL("/ws");
    const std::string falha = Falha([&] { ssl->EnviarRequisicao("<env/>", url, "a"); });
    EXPECT_THAT(falha, StartsWith("Erro Interno: "));
    EXPECT_THAT(falha, HasSubstr("\r\nErro HTTP: 0\r\nURL: " + url + "\r\n"));
    // A handshake failure leaves HTTP status 0 and a non-zero internal code, which also appears in
    // the message.
    EXPECT_NE(ssl->CodigoErroInterno(), 0);
    EXPECT_TRUE(servidor.Pedidos().empty());
  }
}

TEST_F(TransporteHTTPSTest, ConexaoDerrubada) {
  // The server drops the connection without answering.
  servidor.Responder("/ws", TRespostaServidor::Derrubada());
  auto ssl = NovoFacade();
  const std::string falha =
      Falha([&] { ssl->EnviarRequisicao("<env/>", servidor.URL("/ws"), "a"); });
  EXPECT_THAT(falha, StartsWith("Erro Interno: " + std::to_string(ssl->CodigoErroInterno()) +
                                "\r\nErro HTTP: 0\r\nURL: "));
  EXPECT_NE(ssl->CodigoErroInterno(), 0);
}

TEST_F(TransporteHTTPSTest, VersoesDeTLS) {
  servidor.Responder("*", {200, "ok"});
  // LT_all negotiates the highest version the server offers, TLS 1.3.
  const std::pair<TSSLType, const char*> aceitos[] = {
      {LT_TLSv1_2, "TLSv1.2"}, {LT_TLSv1_3, "TLSv1.3"}, {LT_all, "TLSv1.3"}};
  for (const auto& [tipo, versao] : aceitos) {
    SCOPED_TRACE(versao);
    auto ssl = NovoFacade();
    ssl->SSLType = tipo;
    EXPECT_EQ(ssl->EnviarRequisicao("<env/>", servidor.URL("/ws"), "a"), "ok");
    EXPECT_EQ(servidor.Pedidos().back().TLS, versao);
  }
  // The facade refuses SSLv2 and SSLv3 with a message naming the type.
  for (TSSLType tipo : {LT_SSLv2, LT_SSLv3}) {
    auto ssl = NovoFacade();
    ssl->SSLType = tipo;
    const std::string nome = tipo == LT_SSLv2 ? "LT_SSLv2" : "LT_SSLv3";
    EXPECT_THAT(Falha([&] { ssl->EnviarRequisicao("<env/>", servidor.URL("/ws"), "a"); }),
                HasSubstr(", não suporta " + nome));
  }
}

// Ended long before the server would answer, however loaded the machine.
TEST_F(TransporteHTTPSTest, ServidorAtrasadoEstouraOTempo) {
  // The server waits 60 seconds and the client 1 second; the 30-second bound leaves room for a
  // slow machine.
  servidor.Responder("/ws", TRespostaServidor::Atrasada(60, "tarde"));
  auto ssl = NovoFacade();
  ssl->TimeOut = 1000;
  const auto inicio = Relogio::now();
  const std::string falha =
      Falha([&] { ssl->EnviarRequisicao("<env/>", servidor.URL("/ws"), "a"); });
  EXPECT_THAT(falha, StartsWith("Erro Interno: 28\r\nErro HTTP: 0\r\n"));
  EXPECT_LT(Segundos(inicio), 30.0);
}

TEST_F(TransporteHTTPSTest, PorThreadRespondeECopiaOsCodigos) {
  servidor.Responder("/ws", {202, "<aceito/>"});
  auto ssl = NovoFacade();
  // The exchange runs on its own thread; its status codes are copied back, and its errors come
  // prefixed with "Erro na thread de envio: ".
  ssl->TimeOutPorThread = true;
  EXPECT_EQ(ssl->EnviarRequisicao("<env/>", servidor.URL("/ws"), "a"), "<aceito/>");
  EXPECT_EQ(ssl->CodigoRespostaHttp(), 202);

  servidor.Responder("/ws", {500, "<falha/>"});
  EXPECT_THAT(Falha([&] { ssl->EnviarRequisicao("<env/>", servidor.URL("/ws"), "a"); }),
              StartsWith("Erro na thread de envio: Erro Interno: 0\r\nErro HTTP: 500\r\n"));
  EXPECT_EQ(ssl->CodigoRespostaHttp(), 500);

  // An empty body is rejected before anything is sent.
  EXPECT_EQ(Falha([&] { ssl->EnviarRequisicao("", servidor.URL("/ws"), "a"); }),
            "TDFeSendThread, parâmetros inválidos");
}

// The deadline is the whole seconds of TimeOut (2 s); the transport's own
// time-out (3 s) would end the exchange later. Freeing the facade right
// after waits for the aborted exchange, which ends at once.
TEST_F(TransporteHTTPSTest, PorThreadDesisteNoPrazoEAbortaATroca) {
  servidor.Responder("/ws", TRespostaServidor::Atrasada(20, "tarde"));
  auto ssl = NovoFacade();
  ssl->TimeOutPorThread = true;
  // 2999 ms rounds down to a 2-second deadline.
  ssl->TimeOut = 2999;
  const auto inicio = Relogio::now();
  EXPECT_EQ(Falha([&] { ssl->EnviarRequisicao("<env/>", servidor.URL("/ws"), "a"); }),
            "Timeout - Não foi possível obter a resposta do servidor");
  const double prazo = Segundos(inicio);
  EXPECT_GE(prazo, 2.0);
  EXPECT_LT(prazo, 2.6);
  // Freeing the facade waits for the aborted exchange, which must finish well before the
  // transport's own time-out.
  ssl.reset();
  EXPECT_LT(Segundos(inicio), 2.8);
}

TEST_F(TransporteHTTPSTest, PrazoAbaixoDeUmSegundoNaoEspera) {
  servidor.Responder("/ws", TRespostaServidor::Atrasada(20, "tarde"));
  auto ssl = NovoFacade();
  ssl->TimeOutPorThread = true;
  // 900 ms is 0 whole seconds, so the facade gives up at once.
  ssl->TimeOut = 900;
  const auto inicio = Relogio::now();
  EXPECT_EQ(Falha([&] { ssl->EnviarRequisicao("<env/>", servidor.URL("/ws"), "a"); }),
            "Timeout - Não foi possível obter a resposta do servidor");
  ssl.reset();
  EXPECT_LT(Segundos(inicio), 0.8);
}

// The peak of the process's resident memory so far.
size_t PicoDeMemoria() {
  rusage uso{};
  getrusage(RUSAGE_SELF, &uso);
  // On Linux, ru_maxrss is in kilobytes, so it is multiplied by 1024 to get bytes.
  return static_cast<size_t>(uso.ru_maxrss) * 1024;
}

// With each transport, an answer of 60 MiB ends the exchange as it passes
// the limit: announced (refused before its body comes, under the default
// limit) or just coming until the server closes (cut at a limit of 1 MiB).
// Nothing past the limit is held: the process grows far less than 60 MiB.
TEST_F(TransporteHTTPSTest, RespostaAlemDoLimiteAcabaATroca) {
  constexpr size_t kMiB = size_t{1024} * 1024;
  const struct Caso {
    bool semTamanho;
    size_t limite;  // 0: the facade's default
  } casos[] = {{false, 0}, {true, kMiB}};
  const TSSLHttpLib transportes[] = {httpOpenSSL, httpWinHttp, httpWinINet};
  // What the first exchange of each sets up once is not the answer's.
  servidor.Responder("/ws", {200, "ok"});
  for (TSSLHttpLib http : transportes) {
    auto ssl = NovoFacade();
    ssl->SetSSLHttpLib(http);
    EXPECT_EQ(ssl->EnviarRequisicao("<env/>", servidor.URL("/ws"), "a"), "ok");
  }
  const size_t antes = PicoDeMemoria();
  for (TSSLHttpLib http : transportes) {
    for (const Caso& c : casos) {
      SCOPED_TRACE(std::to_string(http) + (c.semTamanho ? " sem tamanho" : " com tamanho"));
      // The answer is 1 MiB repeated 60 times, sent without Content-Length when semTamanho is set.
      servidor.Responder("/ws", TRespostaServidor::Repetida(std::string(kMiB, 'x'), 60, c.semTamanho));
      auto ssl = NovoFacade();
      ssl->SetSSLHttpLib(http);
      if (c.limite > 0) ssl->TamanhoMaximoResposta = c.limite;
      // The facade's default limit is 50 MiB, and the message quotes whichever limit applied.
      const std::string limite = std::to_string(c.limite > 0 ? c.limite : 50 * kMiB);
      EXPECT_THAT(Falha([&] { ssl->EnviarRequisicao("<env/>", servidor.URL("/ws"), "a"); }),
                  HasSubstr("Resposta maior que o limite de " + limite + " bytes\r\n"));
    }
  }
  // The peak grows by less than 20 MiB, although each answer is 60 MiB.
  EXPECT_LT(PicoDeMemoria() - antes, 20 * kMiB);
}

TEST_F(TransporteHTTPSTest, CertificadoSeCarregaAntesDaRede) {
  auto ssl = NovoFacade();
  // A wrong password fails when the certificate is read, before any connection is made.
  ssl->SetSenha("errada");
  EXPECT_THAT(Falha([&] { ssl->EnviarRequisicao("<env/>", servidor.URL("/ws"), "a"); }),
              StartsWith("Erro ao ler informações do Certificado."));
  EXPECT_TRUE(servidor.Pedidos().empty());
}

}  // namespace
}  // namespace orv
