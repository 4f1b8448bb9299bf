// The HTTP client component against a local server: URL building,
// redirects, compressed bodies, errors, the log and its secrets.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "dfe/http/http_client.h"
#include "dfe/tests/dfe_test_util.h"
#include "dfe/tests/fixtures/test_certificates.h"
#include "dfe/tests/fixtures/tls_test_server.h"
#include "foundation/compression/compression.h"
#include "foundation/dfe/base64.h"

namespace orv {
namespace {

namespace fs = std::filesystem;
using teste::TRespostaServidor;
using teste::TServidorTeste;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

TEST(URLHelpersTest, PartesDaURL) {
  // GetURLBasePath keeps everything up to the last slash before the query, and a string with no
  // slash gives "".
  EXPECT_EQ(GetURLBasePath("http://h/a/b?x=1"), "http://h/a/");
  EXPECT_EQ(GetURLBasePath("sem-barra"), "");
  // GetURLRoot keeps the scheme, host and port, or the text before the first slash when there is
  // no scheme.
  EXPECT_EQ(GetURLRoot("https://h:8080/a/b"), "https://h:8080");
  EXPECT_EQ(GetURLRoot("https://h"), "https://h");
  EXPECT_EQ(GetURLRoot("h/a/b"), "h");
  // URLWithDelim trims spaces and adds one trailing slash, even to "", while URLWithoutDelim
  // removes every trailing slash.
  EXPECT_EQ(URLWithDelim(" http://h/a "), "http://h/a/");
  EXPECT_EQ(URLWithDelim(""), "/");
  EXPECT_EQ(URLWithoutDelim("http://h/a///"), "http://h/a");
  for (const char* absoluta : {"//h/a", "HTTP://h", "https://h", "ftp://h", "www.h.com"})
    EXPECT_TRUE(IsAbsoluteURL(absoluta)) << absoluta;
  for (const char* relativa : {"/a", "a/b", "httpx://h", "mailto:x"})
    EXPECT_FALSE(IsAbsoluteURL(relativa)) << relativa;
  // Only a single leading slash is relative to the root; "//" starts an absolute URL.
  EXPECT_TRUE(IsRelativeToRoot("/a"));
  EXPECT_FALSE(IsRelativeToRoot("//a"));
  EXPECT_FALSE(IsRelativeToRoot("a"));
  // Every character except letters, digits and "~-_.!*" is percent-encoded, and "ç" becomes its
  // two UTF-8 bytes.
  EXPECT_EQ(EncodeURLElement("a b/ç\"%<>[\\]^`{|}#&+:;=?@~-_.!*"),
            "a%20b%2F%C3%A7%22%25%3C%3E%5B%5C%5D%5E%60%7B%7C%7D%23%26%2B%3A%3B%3D%3F%40~-_.!*");
  TStringList linhas;
  linhas.SetText("Content-Type: text/xml\nCONTENT-ENCODING:  gzip ");
  // The header name is matched without regard to case, with its spaces and colon trimmed, and the
  // value comes back trimmed; an empty name matches nothing.
  EXPECT_EQ(GetHeaderValue(" content-encoding:", linhas), "gzip");
  EXPECT_EQ(GetHeaderValue("", linhas), "");
}

// Each test gets its own local server and a client with a 10-second time-out.
class HTTPClienteTest : public ::testing::Test {
 protected:
  void SetUp() override { http.TimeOut = 10000; }
  TServidorTeste servidor{teste::TOpcoesServidor{}};
  TOrvHTTP http;
};

TEST_F(HTTPClienteTest, SegmentosConsultaECabecalhos) {
  servidor.Responder("*", {200, "ok"});
  // Each path parameter becomes one encoded segment, so a slash inside it becomes "%2F".
  http.URLPathParams.Add("a b");
  http.URLPathParams.Add("x/");
  // A line with no name is dropped, the repeated "x" keeps its place, and the "&" inside a value
  // is escaped.
  http.URLQueryParams.SetText("x=1\ny=a&b\n=sem nome\nx=2");
  // Each encoding flag set here is advertised in Accept-Encoding, in the order shown.
  http.ContentsEncodingCompress.set(ecGzip).set(ecDeflate);
  http.HTTPGet(servidor.URL("/base"));
  EXPECT_EQ(http.RespHTTP, "ok");
  EXPECT_EQ(http.HTTPResultCode, 200);
  const auto p = servidor.Pedidos().at(0);
  EXPECT_EQ(p.Caminho, "/base/a%20b/x%2F?x=1&y=a%26b&x=2");
  EXPECT_EQ(p.Cabecalho("Accept-Encoding"), "gzip, deflate");
  EXPECT_EQ(p.Cabecalho("Accept-Charset"), "utf-8;q=*;q=0.7");
  // After the call, URL holds the full URL that was actually requested.
  EXPECT_EQ(http.URL, servidor.URL("/base/a%20b/x%2F?x=1&y=a%26b&x=2"));
}

TEST_F(HTTPClienteTest, AntesDeAbrirPodeTrocarAURL) {
  servidor.Responder("/trocada", {200, "trocada"});
  // The hook gets the URL by reference just before the request opens, and whatever it stores there
  // is what gets requested.
  http.OnAntesAbrirHTTP = [&](std::string& url) { url = servidor.URL("/trocada"); };
  http.HTTPGet(servidor.URL("/original"));
  EXPECT_EQ(http.RespHTTP, "trocada");
}

TEST_F(HTTPClienteTest, Redirecionamentos) {
  servidor.Responder("/post302", {302, "", {{"Location", "/destino;jsessionid=1"}}});
  servidor.Responder("/post307", {307, "", {{"Location", "http://127.0.0.1:" +
                                                         std::to_string(servidor.Porta()) +
                                                         "/destino"}}});
  // A relative Location is resolved against the folder of the current URL, giving "/pasta/outro".
  servidor.Responder("/pasta/rel", {303, "", {{"Location", "outro"}}});
  servidor.Responder("/destino", {200, "fim"});
  servidor.Responder("/pasta/outro", {200, "relativo"});

  http.HTTPPost(servidor.URL("/post302"), "<corpo/>");
  EXPECT_EQ(http.RespHTTP, "fim");
  http.HTTPPost(servidor.URL("/post307"), "<corpo/>");
  EXPECT_EQ(http.RespHTTP, "fim");
  http.HTTPPost(servidor.URL("/pasta/rel"), "<corpo/>");
  EXPECT_EQ(http.RespHTTP, "relativo");
  EXPECT_EQ(http.URL, servidor.URL("/pasta/outro"));

  std::vector<std::string> vistos;
  for (const auto& p : servidor.Pedidos()) vistos.push_back(p.Metodo + " " + p.Caminho + " " + p.Corpo);
  // 302 and 303 turn the POST into a GET with no body; 307 keeps POST, though the server records
  // an empty body; the server records the 302 target as "/destino".
  EXPECT_THAT(vistos, ElementsAre("POST /post302 <corpo/>", "GET /destino ",
                                  "POST /post307 <corpo/>", "POST /destino ",
                                  "POST /pasta/rel <corpo/>", "GET /pasta/outro "));
}

// The resource redirects to itself: the client sends 12 requests and then throws, and
// HTTPResultCode keeps the last status, 302.
TEST_F(HTTPClienteTest, DecimoSegundoRedirecionamentoNaoESeguido) {
  servidor.Responder("/laco", {302, "", {{"Location", "/laco"}}});
  EXPECT_THROW(http.HTTPGet(servidor.URL("/laco")), EOrvHTTPError);
  EXPECT_EQ(http.HTTPResultCode, 302);
  EXPECT_EQ(servidor.Pedidos().size(), 12u);
}

TEST_F(HTTPClienteTest, CorpoCompactado) {
  // A body marked gzip is inflated, and one marked gzip that is not gzip data comes back
  // unchanged.
  servidor.Responder("/gz", {200, GZipCompress("conteúdo compactado"), {{"Content-Encoding", "gzip"}}});
  servidor.Responder("/falso", {200, "texto simples", {{"Content-Encoding", "gzip"}}});
  http.HTTPGet(servidor.URL("/gz"));
  EXPECT_EQ(http.RespHTTP, "conteúdo compactado");
  http.HTTPGet(servidor.URL("/falso"));
  EXPECT_EQ(http.RespHTTP, "texto simples");
}

// A body over TamanhoMaximoResposta, as sent or once inflated, fails the
// request; one at the limit passes. A body cut short is no answer either.
TEST_F(HTTPClienteTest, CorpoAlemDoLimiteOuCortadoFalha) {
  // With a 1000-byte limit, exactly 1000 bytes pass and 1001 fail.
  http.TamanhoMaximoResposta = 1000;
  servidor.Responder("/cabe", {200, std::string(1000, 'a')});
  servidor.Responder("/anunciado", {200, std::string(1001, 'b')});
  // Without Content-Length the body is read until the server closes, and the limit is enforced as
  // the bytes arrive.
  servidor.Responder("/sem-tamanho", TRespostaServidor::SemTamanho(std::string(300000, 'c')));
  auto cortado = TRespostaServidor::SemTamanho(std::string(500, 'd'));
  // Content-Length promises 900 bytes but only 500 are sent.
  cortado.Cabecalhos = {{"Content-Length", "900"}};
  servidor.Responder("/cortado", cortado);
  // The compressed body is small but inflates to 1001 bytes; this case throws EDecompressionError,
  // not EOrvHTTPError.
  servidor.Responder("/bomba", {200, GZipCompress(std::string(1001, '\0')), {{"Content-Encoding", "gzip"}}});

  http.HTTPGet(servidor.URL("/cabe"));
  EXPECT_EQ(http.RespHTTP, std::string(1000, 'a'));
  for (const char* caminho : {"/anunciado", "/sem-tamanho"}) {
    try {
      http.HTTPGet(servidor.URL(caminho));
      ADD_FAILURE() << caminho << " aceito";
    } catch (const EOrvHTTPError& e) {
      // The status still reads "200 OK", because the size limit is reported as a socket error.
      EXPECT_THAT(e.what(), StartsWith("Erro HTTP: 200 OK\r\nSocket Error: "));
      EXPECT_THAT(e.what(), HasSubstr(" Resposta maior que o limite de 1000 bytes\r\n")) << caminho;
    }
  }
  try {
    http.HTTPGet(servidor.URL("/cortado"));
    ADD_FAILURE() << "corpo cortado aceito";
  } catch (const EOrvHTTPError& e) {
    EXPECT_THAT(e.what(), StartsWith("Erro HTTP: 200 OK\r\nSocket Error: 18 "));
  }
  EXPECT_THROW(
      {
        try {
          http.HTTPGet(servidor.URL("/bomba"));
        } catch (const EDecompressionError& e) {
          EXPECT_THAT(e.what(), HasSubstr("limite de 1000 bytes"));
          throw;
        }
      },
      EDecompressionError);
}

// The message holds the status, the socket error, the URL and the body split into lines of 80
// characters, each ended by "\n", while RespHTTP keeps the whole body.
TEST_F(HTTPClienteTest, ErroHTTPLevaStatusURLERespostaQuebrada) {
  const std::string longa(200, 'x');
  servidor.Responder("/nao", {404, longa});
  try {
    http.HTTPGet(servidor.URL("/nao"));
    FAIL() << "404 deve falhar";
  } catch (const EOrvHTTPError& e) {
    EXPECT_EQ(std::string(e.what()),
              "Erro HTTP: 404 Not Found\r\nSocket Error: 0 \r\nURL: " + servidor.URL("/nao") +
                  "\r\n\r\nResposta HTTP:\r\n" + longa.substr(0, 80) + "\n" +
                  longa.substr(80, 80) + "\n" + longa.substr(160) + "\n");
  }
  EXPECT_EQ(http.HTTPResultCode, 404);
  EXPECT_EQ(http.RespHTTP, longa);
}

TEST_F(HTTPClienteTest, FalhaDeConexaoTrazOErroDoSocket) {
  // Nothing listens on port 1, so the connection fails with no HTTP status.
  const std::string url = "http://127.0.0.1:1/x";
  try {
    http.HTTPGet(url);
    FAIL() << "nada escuta na porta 1";
  } catch (const EOrvHTTPError& e) {
    EXPECT_THAT(e.what(), StartsWith("Erro HTTP: 0 \r\nSocket Error: 7 "));
    EXPECT_THAT(e.what(), HasSubstr("URL: " + url));
  }
}

// The system does not trust the test CA: the server is refused.
TEST(HTTPClienteTLSTest, CertificadoDoServidorEVerificado) {
  // The server's certificate comes from the test CA, which this client is not given to trust.
  TServidorTeste servidor(teste::TOpcoesServidor{teste::CaminhoCertificadoTeste("servidor.crt"),
                                                  teste::CaminhoCertificadoTeste("folha.key"), ""});
  servidor.Responder("*", {200, "não devia chegar"});
  TOrvHTTP http;
  EXPECT_THROW(http.HTTPGet(servidor.URL("/x")), EOrvHTTPError);
  // The refusal leaves a non-zero SockLastError, and the server records no request.
  EXPECT_NE(http.HTTPSend.SockLastError, 0);
  EXPECT_TRUE(servidor.Pedidos().empty());
}

TEST_F(HTTPClienteTest, RespostaEmUTF8) {
  // UTF-8 is detected from a Content-Type charset, an XML declaration's encoding, or a meta
  // charset inside the HTML head; a charset attribute on another tag does not count.
  struct Caso {
    std::string tipo, corpo;
    bool utf8;
  } casos[] = {
      {"text/plain; charset=UTF-8", "x", true},
      {"application/xhtml+xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><a/>", true},
      {"application/xhtml+xml", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a/>", false},
      {"text/html", "<HTML><HEAD><meta charset=\"utf-8\"></HEAD></HTML>", true},
      {"text/html", "<html><head></head><body charset=\"utf-8\"></body></html>", false},
      {"text/plain", "x", false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.tipo + " " + c.corpo);
    servidor.Responder("/r", {200, c.corpo, {{"Content-Type", c.tipo}}});
    http.HTTPGet(servidor.URL("/r"));
    EXPECT_EQ(http.RespIsUTF8(), c.utf8);
  }
}

TEST_F(HTTPClienteTest, AvisoDeOcupadoTambemNoErro) {
  servidor.Responder("/nao", {500, ""});
  std::vector<bool> avisos;
  // OnOcupado is called with true before the request and false after it, even when the request
  // throws.
  http.OnOcupado = [&](bool ocupado) { avisos.push_back(ocupado); };
  EXPECT_THROW(http.HTTPGet(servidor.URL("/nao")), EOrvHTTPError);
  EXPECT_THAT(avisos, ElementsAre(true, false));
}

class HTTPClienteLogTest : public HTTPClienteTest {
 protected:
  // Each test logs to a file named after the process id; the hook records every line and marks
  // "Req.Body" lines as handled, so they never reach the file.
  void SetUp() override {
    HTTPClienteTest::SetUp();
    arquivo = fs::temp_directory_path() / ("orv-http-" + std::to_string(::getpid()) + ".log");
    http.ArqLOG = arquivo.string();
    http.OnQuandoGravarLog = [&](const std::string& linha, bool& tratado) {
      linhas.push_back(linha);
      tratado = linha.rfind("Req.Body", 0) == 0;  // kept out of the file
    };
  }
  void TearDown() override { fs::remove(arquivo); }
  std::string Arquivo() {
    std::ifstream f(arquivo, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
  }
  fs::path arquivo;
  std::vector<std::string> linhas;
};

// At the default level 0, the log gets only the request body, the method line and the error.
TEST_F(HTTPClienteLogTest, NivelZeroSoPedidoCorpoEErro) {
  servidor.Responder("/nao", {400, "ruim"});
  EXPECT_THROW(http.HTTPPost(servidor.URL("/nao"), "<dados/>"), EOrvHTTPError);
  ASSERT_EQ(linhas.size(), 3u);
  EXPECT_EQ(linhas[0], "Req.Body: <dados/>");
  EXPECT_EQ(linhas[1], "HTTPMethod( POST, URL: " + servidor.URL("/nao") + " )");
  EXPECT_THAT(linhas[2], StartsWith("Erro HTTP: 400 Bad Request\r\n"));
  const std::string log = Arquivo();
  EXPECT_THAT(log, Not(HasSubstr("Req.Body")));
  // File lines start with the date, the time with milliseconds, and " - ".
  EXPECT_THAT(log, ::testing::ContainsRegex(
                       "^[0-9]{2}/[0-9]{2}/[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}:[0-9]{3} - HTTPMethod"));
}

// At level 4 the PFX appears only as its byte count, and TSegredos finds neither the password nor
// any slice of the PFX anywhere in the log.
TEST_F(HTTPClienteLogTest, NivelQuatroNaoEscreveOPFXNemASenha) {
  servidor.Responder("*", {200, "ok"});
  const std::string pfx =
      teste::LerArquivoTeste(teste::CaminhoCertificadoTeste("ecnpj.pfx"));
  http.NivelLog = 4;
  http.SetPFX(pfx);
  http.SetSenhaPFX(teste::kSenhaCertificadosTeste);
  http.HTTPGet(servidor.URL("/x"));
  std::string tudo = Arquivo();
  for (const auto& l : linhas) tudo += l;
  EXPECT_THAT(tudo, HasSubstr("Http.Sock.SSL.Certificate: <PFX, " + std::to_string(pfx.size()) +
                              " bytes>"));
  EXPECT_THAT(tudo, HasSubstr("  ResultCode: 200 - OK"));
  EXPECT_THAT(tudo, HasSubstr("  Socket Status: "));
  EXPECT_EQ(teste::TSegredos().Encontrado(tudo), "");
}

// Each pair of sources excludes the other: setting one clears the other, and file paths are
// trimmed; the Usa* checks are true while any source of that kind is set.
TEST(HTTPClienteCertificadoTest, FontesSeExcluemESenhaMascarada) {
  TOrvHTTP http;
  http.SetPFX("bytes");
  http.SetArquivoPFX("  /a.pfx ");
  EXPECT_EQ(http.PFX(), "");
  EXPECT_EQ(http.ArquivoPFX(), "/a.pfx");
  http.SetCertificado("cert");
  http.SetArquivoCertificado(" /c.pem");
  EXPECT_EQ(http.Certificado(), "");
  EXPECT_EQ(http.ArquivoCertificado(), "/c.pem");
  http.SetArquivoChavePrivada("/k.pem");
  http.SetChavePrivada("chave");
  EXPECT_EQ(http.ArquivoChavePrivada(), "");
  http.SetSenhaPFX("segredo");
  EXPECT_EQ(http.SenhaPFX(), "segredo");
  EXPECT_TRUE(http.UsaPFX("GET", "x"));
  EXPECT_TRUE(http.UsaCertificado("GET", "x"));
  EXPECT_TRUE(http.UsaChavePrivada("GET", "x"));
}

}  // namespace
}  // namespace orv
