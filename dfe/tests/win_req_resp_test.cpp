// The step-by-step request layer: URL splitting, the header block,
// redirects, error texts, the TLS flags, the step log and aborting, against
// a local HTTP server.
#include "dfe/winhttp/win_req_resp.h"

#include <curl/curl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "dfe/tests/fixtures/test_certificates.h"
#include "dfe/tests/fixtures/tls_test_server.h"
#include "dfe/winhttp/win_http_req_resp.h"

namespace orv {
namespace {

namespace fs = std::filesystem;
using teste::TRespostaServidor;
using teste::TServidorTeste;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::MatchesRegex;
using ::testing::Not;
using ::testing::StrEq;
using ::testing::ThrowsMessage;

struct CasoUrl {
  const char* url;
  const char* protocolo;
  const char* host;
  const char* porta;
  const char* uri;
};

TEST(WinReqRespTest, SeparaAURL) {
  const CasoUrl casos[] = {
      {"https://nfce.fazenda.sp.gov.br/ws/Autorizacao4.asmx?wsdl", "https",
       "nfce.fazenda.sp.gov.br", "443", "/ws/Autorizacao4.asmx?wsdl"},
      {"http://usuario:senha@servidor:8080/a/b", "http", "servidor", "8080", "/a/b"},
      {"servidor.com.br", "http", "servidor.com.br", "80", "/"},
      {"HTTPS://servidor?x=1", "HTTPS", "servidor", "443", "/?x=1"},
      {"ftp://arquivos/x.zip", "ftp", "arquivos", "21", "/x.zip"},
      {"https://[::1]:8443/p", "https", "[::1]", "8443", "/p"},
  };
  TOrvWinHTTPReqResp r;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.url);
    r.SetUrl(c.url);
    EXPECT_EQ(r.Protocol, c.protocolo);
    EXPECT_EQ(r.Host, c.host);
    EXPECT_EQ(r.Port, c.porta);
    EXPECT_EQ(r.URI, c.uri);
  }
}

struct CasoCabecalho {
  const char* url;
  const char* mime;
  const char* charsets;
  const char* acao;
  const char* esperado;
};

TEST(WinReqRespTest, BlocoDeCabecalhos) {
  const CasoCabecalho casos[] = {
      {"https://h/ws", "text/xml", "utf-8", "",
       "Host: h\r\nContent-Type: text/xml; charset=utf-8\r\nAccept-Charset: utf-8\r\n"},
      {"https://h:8443/ws", "", "", "", "Host: h:8443\r\n"},
      {"http://h:443/ws", "", "", "", "Host: h:443\r\n"},
      {"http://h/ws", "application/soap+xml; charset=utf-8", "utf-8", "urn:a\"b",
       "Host: h\r\nContent-Type: application/soap+xml; charset=utf-8; charset=utf-8\r\n"
       "Accept-Charset: utf-8\r\nSOAPAction: \"urn:a\"\"b\"\r\n"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.url);
    TOrvWinHTTPReqResp r;
    r.SetUrl(c.url);
    r.MimeType = c.mime;
    r.Charsets = c.charsets;
    r.SOAPAction = c.acao;
    EXPECT_EQ(r.CalculateHeaderReq(), c.esperado);
    EXPECT_EQ(r.CalculateHeaderReq(), c.esperado);  // again: still one Host line
  }
  TOrvWinHTTPReqResp r;
  r.SetUrl("http://h/");
  r.MimeType = "";
  r.HeaderReq.Add("Authorization: Bearer x");
  EXPECT_EQ(r.CalculateHeaderReq(),
            "Host: h\r\nAuthorization: Bearer x\r\nAccept-Charset: utf-8\r\n");
}

TEST(WinReqRespTest, TextosDeErro) {
  TOrvWinHTTPReqResp r;
  EXPECT_EQ(r.GetWinInetError(0), "");
  EXPECT_EQ(r.GetWinInetError(12002), "Erro: 12002 - TimeOut de Requisição");
  EXPECT_EQ(r.GetWinInetError(12157), "Erro: 12157 - Erro relacionado ao Canal Seguro");
  EXPECT_EQ(r.GetWinInetError(12345), "Erro: 12345 - ");
}

TEST(WinReqRespTest, CamposECampoLimpo) {
  TOrvWinINetReqResp r;
  r.SetMethod("post");
  EXPECT_EQ(r.Method(), "POST");
  r.ProxyHost = "proxy";
  for (const auto& [porta, esperado] : {std::pair{"3128", "proxy:3128"}, std::pair{"0", "proxy"},
                                        std::pair{"x", "proxy"}, std::pair{"", "proxy"}}) {
    r.ProxyPort = porta;
    EXPECT_EQ(r.GetProxyHostAndPort(), esperado);
  }
  r.SetUrl("https://h/x");
  r.LogFile = "log.txt";
  r.Data = "corpo";
  r.MimeType = "x/y";
  r.SSLType = LT_TLSv1_3;
  r.TimeOut = 0;
  r.Clear();
  EXPECT_EQ(r.Method(), "GET");
  EXPECT_EQ(r.Data, "");
  EXPECT_EQ(r.MimeType, "text/html");
  EXPECT_EQ(r.SSLType, LT_all);
  EXPECT_EQ(r.TimeOut, 10000);
  EXPECT_EQ(r.ProxyHost, "proxy");
  EXPECT_EQ(r.Url(), "https://h/x");
  EXPECT_EQ(r.LogFile, "log.txt");
}

TEST(WinReqRespTest, ProtocolosSegurosEFaixaDeTLS) {
  struct Caso {
    TSSLType tipo;
    uint32_t flags;
    long minima, maxima;
  } casos[] = {
      {LT_all, 0xAA8, CURL_SSLVERSION_TLSv1_0, CURL_SSLVERSION_MAX_TLSv1_2},
      {LT_SSHv2, 0xAA8, CURL_SSLVERSION_TLSv1_0, CURL_SSLVERSION_MAX_TLSv1_2},
      {LT_TLSv1, 0x80, CURL_SSLVERSION_TLSv1_0, CURL_SSLVERSION_MAX_TLSv1_0},
      {LT_TLSv1_1, 0x200, CURL_SSLVERSION_TLSv1_1, CURL_SSLVERSION_MAX_TLSv1_1},
      {LT_TLSv1_2, 0x800, CURL_SSLVERSION_TLSv1_2, CURL_SSLVERSION_MAX_TLSv1_2},
      {LT_TLSv1_3, 0x2000, CURL_SSLVERSION_TLSv1_3, CURL_SSLVERSION_MAX_TLSv1_3},
      {LT_SSLv2, 0x8, 0, 0},
      {LT_SSLv3, 0x20, 0, 0},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(int(c.tipo));
    EXPECT_EQ(FlagsProtocolosSeguros(c.tipo), c.flags);
    TFaixaTLS faixa{-1, -1};
    EXPECT_EQ(FaixaTLSDosFlags(c.flags, faixa), c.minima != 0);
    EXPECT_EQ(faixa.Minima, c.minima);
    EXPECT_EQ(faixa.Maxima, c.maxima);
  }
}

// ---- against a local server

class WinReqRespServidorTest : public ::testing::Test {
 protected:
  TServidorTeste servidor{teste::TOpcoesServidor{}};
};

TEST_F(WinReqRespServidorTest, EnviaCabecalhosECorpo) {
  servidor.Responder("/ws", {200, "<ret/>", {{"X-Resposta", "sim"}}});
  for (bool inet : {false, true}) {
    std::unique_ptr<TOrvWinReqResp> r;
    if (inet)
      r = std::make_unique<TOrvWinINetReqResp>();
    else
      r = std::make_unique<TOrvWinHTTPReqResp>();
    r->SetUrl(servidor.URL("/ws"));
    r->SetMethod("POST");
    r->MimeType = "application/soap+xml";
    r->SOAPAction = "urn:acao";
    r->HeaderReq.Add("X-Extra: 1");
    r->Data = "<env/>";
    std::string resposta;
    r->Execute(resposta);
    EXPECT_EQ(resposta, "<ret/>");
    EXPECT_EQ(r->HTTPResultCode, 200);
    EXPECT_EQ(r->InternalErrorCode, 0u);
    EXPECT_EQ(r->HeaderResp.GetHeaderValue("X-Resposta"), "sim");
    const auto p = servidor.Pedidos().back();
    EXPECT_EQ(p.Metodo, "POST");
    EXPECT_EQ(p.Corpo, "<env/>");
    EXPECT_EQ(p.Cabecalho("Host"), "localhost:" + std::to_string(servidor.Porta()));
    EXPECT_EQ(p.Cabecalho("Content-Type"), "application/soap+xml; charset=utf-8");
    EXPECT_EQ(p.Cabecalho("Accept-Charset"), "utf-8");
    EXPECT_EQ(p.Cabecalho("SOAPAction"), "\"urn:acao\"");
    EXPECT_EQ(p.Cabecalho("X-Extra"), "1");
    EXPECT_EQ(p.Cabecalho("User-Agent"), inet ? "WinINet Orv/1.0" : "WinHTTP Orv/1.0");
  }
}

struct CasoRedirecao {
  const char* nome;
  int status;
  const char* local;
  const char* metodoDepois;
  const char* caminhoDepois;
};

// A POST redirected: 302 and 303 repeat it as GET, 307 as POST; the
// repetition has no body and the MIME type "text/html".
TEST_F(WinReqRespServidorTest, Redirecoes) {
  const CasoRedirecao casos[] = {
      {"302 nome de arquivo", 302, "destino", "GET", "/pasta/destino"},
      {"303 da raiz", 303, "/outra/destino", "GET", "/outra/destino"},
      {"307 endereco completo", 307, "", "POST", "/final"},
      {"301 com parametro", 301, "destino; x=1", "GET", "/pasta/destino"},
  };
  servidor.Responder("*", {200, "fim"});
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    const std::string local = *c.local ? c.local : servidor.URL("/final");
    servidor.Responder("/pasta/origem", {c.status, "", {{"Location", local}}});
    const size_t antes = servidor.Pedidos().size();
    TOrvWinHTTPReqResp r;
    r.SetUrl(servidor.URL("/pasta/origem"));
    r.SetMethod("POST");
    r.Data = "<env/>";
    r.MimeType = "text/xml";
    std::string resposta;
    r.Execute(resposta);
    EXPECT_EQ(resposta, "fim");
    EXPECT_EQ(r.HTTPResultCode, 200);
    EXPECT_EQ(r.RedirectCount, 1);
    const auto pedidos = servidor.Pedidos();
    ASSERT_EQ(pedidos.size(), antes + 2);
    const auto& depois = pedidos.back();
    EXPECT_EQ(depois.Metodo, c.metodoDepois);
    EXPECT_EQ(depois.Caminho, c.caminhoDepois);
    EXPECT_EQ(depois.Corpo, "");
    EXPECT_EQ(depois.Cabecalho("Content-Type"), "text/html; charset=utf-8");
  }
}

TEST_F(WinReqRespServidorTest, DecimaPrimeiraRedirecaoNaoESeguida) {
  servidor.Responder("/volta", {302, "ainda", {{"Location", "volta"}}});
  TOrvWinINetReqResp r;
  r.SetUrl(servidor.URL("/volta"));
  std::string resposta;
  r.Execute(resposta);
  EXPECT_EQ(r.HTTPResultCode, 302);
  EXPECT_EQ(r.RedirectCount, 10);
  EXPECT_EQ(resposta, "ainda");
  EXPECT_EQ(servidor.Pedidos().size(), 11u);
}

TEST_F(WinReqRespServidorTest, FalhasDeTransporte) {
  servidor.Responder("/lento", TRespostaServidor::Atrasada(5, "tarde"));
  servidor.Responder("/cai", TRespostaServidor::Derrubada());
  struct Caso {
    std::string url;
    int32_t tempo;
    uint32_t codigo;
    const char* texto;
  } casos[] = {
      {servidor.URL("/lento"), 500, 12002, "Erro: 12002 - TimeOut de Requisição"},
      {servidor.URL("/cai"), 5000, 12030,
       "Erro: 12030 - A conexão com o servidor foi redefinida ou encerrada, ou um protocolo SSL "
       "incompatível foi encontrado"},
      {"http://127.0.0.1:1/x", 5000, 12029, "Erro: 12029 - Conexão com o Servidor falhou"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.url);
    TOrvWinHTTPReqResp r;
    r.SetUrl(c.url);
    r.TimeOut = c.tempo;
    std::string resposta;
    EXPECT_THAT([&] { r.Execute(resposta); },
                ThrowsMessage<EOrvWinReqResp>(
                    StrEq(std::string("Falha Enviando a Requisição. ") + c.texto)));
    EXPECT_EQ(r.InternalErrorCode, c.codigo);
    EXPECT_EQ(r.HTTPResultCode, 0);
  }
}

// Every step in the log, each line with its time; credentials left out.
TEST_F(WinReqRespServidorTest, RegistroDosPassos) {
  servidor.Responder("/ws", {200, "ok"});
  const fs::path log =
      fs::temp_directory_path() / ("orv-winreq-" + std::to_string(::getpid()) + ".log");
  fs::remove(log);
  TOrvWinHTTPReqResp r;
  r.LogFile = log.string();
  r.SetUrl(servidor.URL("/ws"));
  r.SetMethod("POST");
  r.Data = "<env/>";
  r.HeaderReq.Add("Authorization: Bearer segredo");
  std::string resposta;
  r.Execute(resposta);
  const std::string texto = teste::LerArquivoTeste(log.string());
  fs::remove(log);
  EXPECT_THAT(texto, Not(HasSubstr("segredo")));
  EXPECT_THAT(texto, HasSubstr("Authorization: ***"));
  size_t ultimo = 0;
  for (const char* passo :
       {"OpenSession, URL: ", "  SetConnectionTimeOut 10000", "OpenConnection, Port: ",
        "OpenRequest, Method: POST, URI: /ws, UseSSL: False", "Send", "  SendData: 6 bytes\r\n<env/>",
        "Receive", "  ReceiveResponse", "  BytesRead: 2", "  Response Data: 2 bytes\r\nok"}) {
    const size_t p = texto.find(passo, ultimo);
    EXPECT_NE(p, std::string::npos) << passo;
    if (p != std::string::npos) ultimo = p;
  }
  EXPECT_THAT(texto.substr(0, 15), MatchesRegex("[0-9]{2}:[0-9]{2}:[0-9]{2}:[0-9]{3} - "));
}

// Ended long before the server would answer, however loaded the machine.
TEST_F(WinReqRespServidorTest, AbortarDeOutraThread) {
  servidor.Responder("/lento", TRespostaServidor::Atrasada(60, "tarde"));
  TOrvWinHTTPReqResp r;
  r.SetUrl(servidor.URL("/lento"));
  r.TimeOut = 120000;  // beyond the server's answer: only the abort ends it
  const auto inicio = std::chrono::steady_clock::now();
  std::thread abortar([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    r.Abort();
  });
  std::string resposta;
  EXPECT_THROW(r.Execute(resposta), EOrvWinReqResp);
  abortar.join();
  EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count(), 30.0);

  servidor.Responder("/ok", {200, "de novo"});
  r.SetUrl(servidor.URL("/ok"));
  r.Execute(resposta);  // a later request runs as usual
  EXPECT_EQ(resposta, "de novo");
}

}  // namespace
}  // namespace orv
