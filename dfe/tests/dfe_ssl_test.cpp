// The security facade: back-end choice, certificate sources and their
// loading order, the PFX download cache, the CNPJ check, hashes and the
// checks made before a back-end is reached.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>

#include "dfe/backends/http_backend.h"
#include "dfe/backends/xml_sign_backend.h"
#include "dfe/certificate_data.h"
#include "dfe/dfe_ssl.h"
#include "dfe/tests/dfe_test_util.h"
#include "dfe/tests/fixtures/test_certificates.h"
#include "foundation/base/exceptions.h"

namespace orv {
namespace {

namespace fs = std::filesystem;
using teste::CaminhoCertificadoTeste;
using teste::kSenhaCertificadosTeste;
using teste::LerArquivoTeste;
using ::testing::StrEq;
using ::testing::ThrowsMessage;

// Serves fixed bytes and records what it was asked.
class TServidorDeTeste : public TDFeSSLHttpClass {
 public:
  using TDFeSSLHttpClass::TDFeSSLHttpClass;
  // Stands in for the network: the base preparation runs first, then the request details are
  // recorded and Corpo is returned with Status.
  void Executar() override {
    PrepararRequisicao();
    ++Pedidos;
    UltimaURL = URL;
    UltimoMetodo = Metodo;
    // Captured at request time, so a test can see the flag was off during a download even though
    // it is back on afterwards.
    ComCertificado = DFeSSL.UseCertificateHTTP;
    DadosResposta = Corpo;
    HTTPResultCode = Status;
  }
  std::string Corpo;
  int32_t Status = 200;
  int Pedidos = 0;
  std::string UltimaURL, UltimoMetodo;
  // Starts true, so only a request made with the flag off turns it false.
  bool ComCertificado = true;
};

// Every test uses the OpenSSL crypt back-end, the test password, the fake server in place of the
// HTTP class, and a temporary folder that is removed after each test.
class DFeSSLTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ssl.SetSSLCryptLib(cryOpenSSL);
    ssl.SetSenha(kSenhaCertificadosTeste);
    auto s = std::make_unique<TServidorDeTeste>(ssl);
    // The raw pointer is kept before ownership moves into ssl, and stays valid while ssl holds the
    // object.
    servidor = s.get();
    ssl.TrocarClasseHttp(std::move(s));
    // The process id in the name keeps test processes that run in parallel out of each other's
    // folders.
    pasta = fs::temp_directory_path() / ("orv-dfe-ssl-" + std::to_string(::getpid()));
    fs::create_directories(pasta);
  }
  void TearDown() override { fs::remove_all(pasta); }

  // A cache file holding a PFX of the test PKI, written `diasAtras` ago.
  std::string Cache(const std::string& pfx, int diasAtras) {
    // Always the same name, so each call overwrites the one cache file.
    const fs::path arquivo = pasta / "cache.pfx";
    fs::copy_file(CaminhoCertificadoTeste(pfx), arquivo, fs::copy_options::overwrite_existing);
    // Backdates the write time: Cache("vence-15d.pfx", 3) leaves a file last written 72 hours ago.
    fs::last_write_time(arquivo, fs::file_time_type::clock::now() - std::chrono::hours(24 * diasAtras));
    return arquivo.string();
  }

  teste::TDFeSSLTeste ssl;
  TServidorDeTeste* servidor = nullptr;
  fs::path pasta;
  const std::string url = "https://certificados.exemplo/empresa.pfx";
};

TEST(DFeSSLPadroesTest, ValoresIniciais) {
  TDFeSSL ssl;
  EXPECT_EQ(ssl.SSLCryptLib(), cryNone);
  EXPECT_EQ(ssl.SSLHttpLib(), httpNone);
  EXPECT_EQ(ssl.SSLXmlSignLib(), xsNone);
  EXPECT_EQ(ssl.SSLType, LT_TLSv1_2);
  EXPECT_EQ(ssl.StoreLocation, slCurrentUser);
  EXPECT_EQ(ssl.StoreName, "My");
  EXPECT_EQ(ssl.TimeOut, 5000);
  EXPECT_FALSE(ssl.TimeOutPorThread);
  EXPECT_TRUE(ssl.UseCertificateHTTP);
  EXPECT_EQ(ssl.SSLDgst, dgstSHA1);
  EXPECT_FALSE(ssl.CertificadoLido());
  // The base back-ends send nothing and load nothing.
  EXPECT_EQ(ssl.HTTPGet("http://127.0.0.1:1/"), "");
  EXPECT_EQ(ssl.CodigoRespostaHttp(), 0);
  EXPECT_THAT([&] { ssl.CalcHash("abc", dgstSHA1); },
              ThrowsMessage<EOrvDFeException>(
                  StrEq("\"CalcHash\" não suportado em: TDFeSSLCryptClass")));
}

// Stored ordinals: the program keeps them.
TEST(DFeSSLPadroesTest, OrdinaisDasEnumeracoes) {
  // One value is pinned per enumeration, so any change to the declaration order fails here.
  EXPECT_EQ(libCustom, 5);
  EXPECT_EQ(cryWinCrypt, 3);
  EXPECT_EQ(httpOpenSSL, 3);
  EXPECT_EQ(httpIndy, 4);
  EXPECT_EQ(xsLibXml2, 4);
  EXPECT_EQ(LT_TLSv1_2, 5);
  EXPECT_EQ(LT_SSHv2, 7);
  EXPECT_EQ(slSmartCard, 4);
  EXPECT_EQ(fhBinario, 2);
}

// One refused choice: the setter to call and the exact message it must throw.
struct CasoRecusa {
  const char* nome;
  std::function<void(TDFeSSL&)> escolher;
  std::string mensagem;
};

// Each refused choice throws and leaves the previous back-ends and the loaded certificate as they
// were; hashing still works afterwards, giving 40 uppercase hex digits.
TEST_F(DFeSSLTest, BibliotecaRecusadaMantemAAnterior) {
  const CasoRecusa casos[] = {
      {"capicom", [](TDFeSSL& s) { s.SetSSLCryptLib(cryCapicom); },
       "Suporte a libCapicom foi desativado por compilação DFE_SEM_CAPICOM"},
      {"indy", [](TDFeSSL& s) { s.SetSSLHttpLib(httpIndy); },
       "Suporte a \"httpIndy\" não está disponível nesta versão"},
      {"xmlsec", [](TDFeSSL& s) { s.SetSSLXmlSignLib(xsXmlSec); },
       "Suporte a \"xsXmlSec\" foi desativado por compilação DFE_SEM_OPENSSL ou DFE_SEM_XMLSEC"},
      {"msxml", [](TDFeSSL& s) { s.SetSSLXmlSignLib(xsMsXml); },
       "Suporte a \"xsMsXml\" foi desativado por compilação DFE_SEM_MSXML"},
      {"msxmlcapicom", [](TDFeSSL& s) { s.SetSSLXmlSignLib(xsMsXmlCapicom); },
       "Suporte a \"xsMsXmlCapicom\" disponível apenas em MSWINDOWS, e sem a diretiva de "
       "compilação DFE_SEM_MSXML"},
  };
  ssl.SetArquivoPFX(CaminhoCertificadoTeste("ecnpj.pfx"));
  ssl.CarregarCertificadoSeNecessario();
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    EXPECT_THAT([&] { c.escolher(ssl); }, ThrowsMessage<EOrvDFeException>(StrEq(c.mensagem)));
  }
  EXPECT_EQ(ssl.SSLCryptLib(), cryOpenSSL);
  EXPECT_EQ(ssl.SSLXmlSignLib(), xsNone);
  EXPECT_TRUE(ssl.CertificadoLido());
  EXPECT_EQ(ssl.CalcHash("abc", dgstSHA1), "A9993E364706816ABA3E25717850C26C9CD0D89D");
}

TEST_F(DFeSSLTest, TrocarDeBibliotecaLiberaOCertificado) {
  ssl.SetArquivoPFX(CaminhoCertificadoTeste("ecnpj.pfx"));
  ssl.CarregarCertificadoSeNecessario();
  // Setting the same crypt back-end again changes nothing; a different one frees the certificate
  // and clears its data.
  ssl.SetSSLCryptLib(cryOpenSSL);  // the same: nothing happens
  EXPECT_TRUE(ssl.CertificadoLido());
  ssl.SetSSLCryptLib(cryNone);
  EXPECT_FALSE(ssl.CertificadoLido());
  EXPECT_EQ(ssl.DadosCertificado().NumeroSerie, "");
}

// The sources replace one another: setting one clears the others. An empty ArquivoPFX clears
// nothing, and ArquivoPFX survives SetURLPFX because it holds the download cache.
TEST_F(DFeSSLTest, FontesDoCertificadoSeExcluem) {
  ssl.SetDadosPFX("bytes");
  ssl.SetArquivoPFX("");  // empty: the others stay
  EXPECT_EQ(ssl.DadosPFX(), "bytes");
  ssl.SetNumeroSerie(" 1a 2b 3c ");
  // Spaces are dropped and letters upper-cased: " 1a 2b 3c " becomes "1A2B3C".
  EXPECT_EQ(ssl.NumeroSerie(), "1A2B3C");
  EXPECT_EQ(ssl.DadosPFX(), "");
  ssl.SetArquivoPFX("/x.pfx");
  EXPECT_EQ(ssl.NumeroSerie(), "");
  ssl.SetURLPFX(url);
  EXPECT_EQ(ssl.ArquivoPFX(), "/x.pfx");  // the download cache
  ssl.SetDadosPFX("bytes");
  EXPECT_EQ(ssl.ArquivoPFX(), "");
  EXPECT_EQ(ssl.URLPFX(), "");
}

// The load fails when no source is given, when the file is missing, when the serial number is one
// the OpenSSL back-end cannot load from, and when PFX bytes are given to the None back-end; no
// failure leaves a certificate loaded.
TEST_F(DFeSSLTest, FalhasDeCarregamento) {
  EXPECT_THAT([&] { ssl.CarregarCertificadoSeNecessario(); },
              ThrowsMessage<EOrvDFeException>(
                  StrEq("DadosPFX, ArquivoPFX, URLPFX ou NumeroSerie não especificados !")));
  ssl.SetArquivoPFX("/nao/existe.pfx");
  EXPECT_THAT([&] { ssl.CarregarCertificadoSeNecessario(); },
              ThrowsMessage<EOrvDFeException>(StrEq("Arquivo: /nao/existe.pfx não encontrado")));
  ssl.SetNumeroSerie("1001");
  EXPECT_THAT([&] { ssl.CarregarCertificadoSeNecessario(); },
              ThrowsMessage<EOrvDFeException>(
                  StrEq("\"CarregarCertificadoDeNumeroSerie\" não suportado em: TDFeOpenSSL")));
  ssl.SetSSLCryptLib(cryNone);
  ssl.SetDadosPFX("bytes");
  EXPECT_THAT([&] { ssl.CarregarCertificadoSeNecessario(); },
              ThrowsMessage<EOrvDFeException>(StrEq(
                  "\"CarregarCertificadoDeDadosPFX\" não implementado em: TDFeSSLCryptClass")));
  EXPECT_FALSE(ssl.CertificadoLido());
}

// After a load from a file, ArquivoPFX reads empty and DadosPFX holds the file's bytes.
TEST_F(DFeSSLTest, ArquivoViraDadosPFX) {
  ssl.SetArquivoPFX(CaminhoCertificadoTeste("ecnpj.pfx"));
  ssl.CarregarCertificadoSeNecessario();
  EXPECT_EQ(ssl.ArquivoPFX(), "");
  EXPECT_EQ(ssl.DadosPFX(), LerArquivoTeste(CaminhoCertificadoTeste("ecnpj.pfx")));
}

// Setting the same password keeps the certificate; a different one frees it and is stored.
TEST_F(DFeSSLTest, SenhaNovaLiberaOCertificadoEAMesmaNao) {
  ssl.SetArquivoPFX(CaminhoCertificadoTeste("ecnpj.pfx"));
  ssl.CarregarCertificadoSeNecessario();
  ssl.SetSenha(kSenhaCertificadosTeste);
  EXPECT_TRUE(ssl.CertificadoLido());
  ssl.SetSenha("outra");
  EXPECT_FALSE(ssl.CertificadoLido());
  EXPECT_EQ(ssl.Senha(), "outra");
}

// A certificate read from a file stays loaded while the file stays as it
// was; once the file is replaced, written again or removed, the next use
// reads it again.
TEST_F(DFeSSLTest, CertificadoDoArquivoMudadoNoDiscoELidoDeNovo) {
  const fs::path arquivo = pasta / "empresa.pfx";
  auto escrever = [&](const std::string& pfx) {
    std::ofstream(arquivo, std::ios::binary | std::ios::trunc)
        << LerArquivoTeste(CaminhoCertificadoTeste(pfx));
  };
  // How the file is changed, and the CNPJ expected from the next load.
  struct Caso {
    const char* oque;
    std::function<void()> mudar;
    std::string cnpj;  // empty: the load fails
  };
  const Caso casos[] = {
      {"intocado", [] {}, "11222333000181"},
      {"substituído", [&] {
         // Copying and then renaming puts a new file in place, unlike "reescrito", which writes
         // into the same file; both must be detected.
         fs::copy_file(CaminhoCertificadoTeste("ecpf.pfx"), pasta / "novo.pfx");
         fs::rename(pasta / "novo.pfx", arquivo);
       }, "52998224725"},
      {"reescrito", [&] { escrever("ecnpj-sem-cn.pfx"); }, "11444777000161"},
      {"removido", [&] { fs::remove(arquivo); }, ""},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.oque);
    // Each case starts by loading a fresh ecnpj.pfx from the file, so no case depends on an
    // earlier one.
    escrever("ecnpj.pfx");
    ssl.SetArquivoPFX(arquivo.string());
    ssl.LiberarCertificado();
    ASSERT_EQ(ssl.CNPJDoCertificado(), "11222333000181");
    // The same password does not free the certificate, so only the file check can free it.
    ssl.SetSenha(kSenhaCertificadosTeste);  // the next note: the same settings
    caso.mudar();
    ssl.LiberarCertificadoSeArquivoMudou();
    // Only the untouched file keeps the certificate loaded.
    EXPECT_EQ(ssl.CertificadoLido(), caso.oque == std::string("intocado"));
    if (caso.cnpj.empty()) {
      EXPECT_THAT([&] { ssl.CarregarCertificadoSeNecessario(); },
                  ThrowsMessage<EOrvDFeException>(
                      StrEq("Arquivo: " + arquivo.string() + " não encontrado")));
      continue;
    }
    EXPECT_EQ(ssl.CNPJDoCertificado(), caso.cnpj);
    // The reloaded bytes are the file's current contents.
    EXPECT_EQ(ssl.DadosPFX(), LerArquivoTeste(arquivo.string()));
  }
}

// Bytes set by hand, or read from a file that was then named no more, have
// no file to follow.
TEST_F(DFeSSLTest, DadosPFXSemArquivoNaoSeguemArquivo) {
  const fs::path arquivo = pasta / "empresa.pfx";
  fs::copy_file(CaminhoCertificadoTeste("ecnpj.pfx"), arquivo);
  ssl.SetArquivoPFX(arquivo.string());
  ssl.CarregarCertificadoSeNecessario();
  // DadosPFX replaces the file as the source, so removing the file afterwards frees nothing.
  ssl.SetDadosPFX(LerArquivoTeste(CaminhoCertificadoTeste("ecpf.pfx")));
  ssl.CarregarCertificadoSeNecessario();
  fs::remove(arquivo);
  ssl.LiberarCertificadoSeArquivoMudou();
  EXPECT_TRUE(ssl.CertificadoLido());
  EXPECT_EQ(ssl.CNPJDoCertificado(), "52998224725");
}

// A cache of the address that changed on disk sends the next use through
// the address again.
TEST_F(DFeSSLTest, CacheDaURLMudadoVoltaAURL) {
  servidor->Corpo = LerArquivoTeste(CaminhoCertificadoTeste("ecnpj.pfx"));
  ssl.SetURLPFX(url);
  // This cache was written 3 days ago and, by its name, expires in more than 15 days, so the first
  // load uses it without a request.
  ssl.SetArquivoPFX(Cache("vence-16d.pfx", 3));
  ssl.CarregarCertificadoSeNecessario();
  ASSERT_EQ(servidor->Pedidos, 0);
  ssl.LiberarCertificadoSeArquivoMudou();
  EXPECT_TRUE(ssl.CertificadoLido());
  // Overwriting the cache makes the check free the certificate and put the address back in URLPFX,
  // so the next load downloads.
  Cache("vence-15d.pfx", 3);
  ssl.LiberarCertificadoSeArquivoMudou();
  EXPECT_EQ(ssl.URLPFX(), url);
  ssl.CarregarCertificadoSeNecessario();
  EXPECT_EQ(servidor->Pedidos, 1);
  EXPECT_EQ(ssl.DadosPFX(), servidor->Corpo);
}

// The address wins over other sources; the download is a GET sent with UseCertificateHTTP off, and
// the flag is on again afterwards.
TEST_F(DFeSSLTest, URLTemPrioridadeEBaixaSemCertificadoDoCliente) {
  servidor->Corpo = LerArquivoTeste(CaminhoCertificadoTeste("ecnpj.pfx"));
  ssl.SetURLPFX(url);
  ssl.CarregarCertificadoSeNecessario();
  EXPECT_EQ(servidor->Pedidos, 1);
  EXPECT_EQ(servidor->UltimaURL, url);
  EXPECT_EQ(servidor->UltimoMetodo, "GET");
  EXPECT_FALSE(servidor->ComCertificado);
  EXPECT_TRUE(ssl.UseCertificateHTTP);
  EXPECT_EQ(ssl.CNPJDoCertificado(), "11222333000181");
  EXPECT_EQ(ssl.DadosPFX(), servidor->Corpo);
}

TEST_F(DFeSSLTest, CacheDaURL) {
  struct Caso {
    const char* pfx;
    int diasAtras;
    bool baixa;
  } casos[] = {
      {"vence-16d.pfx", 3, false},  // more than 15 days left
      {"vence-15d.pfx", 3, true},   // 15 days left, written earlier
      {"vence-15d.pfx", 0, false},  // 15 days left, written today
  };
  servidor->Corpo = LerArquivoTeste(CaminhoCertificadoTeste("ecnpj.pfx"));
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.pfx) + " " + std::to_string(c.diasAtras));
    // Reset so each case counts only its own requests.
    servidor->Pedidos = 0;
    ssl.SetURLPFX(url);
    ssl.SetArquivoPFX(Cache(c.pfx, c.diasAtras));
    // Freed so that each case loads again.
    ssl.LiberarCertificado();
    ssl.CarregarCertificadoSeNecessario();
    EXPECT_EQ(servidor->Pedidos, c.baixa ? 1 : 0);
    const std::string usado = c.baixa ? "ecnpj.pfx" : c.pfx;
    EXPECT_EQ(ssl.DadosPFX(), LerArquivoTeste(CaminhoCertificadoTeste(usado)));
    EXPECT_EQ(LerArquivoTeste((pasta / "cache.pfx").string()),
              LerArquivoTeste(CaminhoCertificadoTeste(usado)));
  }
}

// Statuses 404 and 203 are refused, while 202 passes the status check; an empty or non-PFX body is
// invalid, and a certificate whose CNPJ differs from the current one is refused.
TEST_F(DFeSSLTest, FalhasDoDownload) {
  struct Caso {
    int32_t status;
    std::string corpo, mensagem;
  } casos[] = {
      {404, "x", "Http erro 404, baixando Certificado de " + url},
      {203, "x", "Http erro 203, baixando Certificado de " + url},
      {200, "", "Certificado obtido de " + url + " é inválido"},
      {200, "não é um PFX", "Certificado obtido de " + url + " é inválido"},
      {202, LerArquivoTeste(CaminhoCertificadoTeste("ecnpj-sem-cn.pfx")),
       "CNPJ do Certificado obtido de " + url + " é diferente do CNPJ atual"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.mensagem);
    servidor->Status = c.status;
    servidor->Corpo = c.corpo;
    ssl.SetURLPFX(url);
    ssl.SetArquivoPFX(Cache("vence-15d.pfx", 3));
    ssl.LiberarCertificado();
    EXPECT_THAT([&] { ssl.CarregarCertificadoSeNecessario(); },
                ThrowsMessage<EOrvDFeException>(StrEq(c.mensagem)));
    // After any failure no certificate is loaded and the client-certificate flag is back on.
    EXPECT_FALSE(ssl.CertificadoLido());
    EXPECT_TRUE(ssl.UseCertificateHTTP);
    // The cache is only replaced by a good download.
    EXPECT_EQ(LerArquivoTeste((pasta / "cache.pfx").string()),
              LerArquivoTeste(CaminhoCertificadoTeste("vence-15d.pfx")));
  }
}

TEST_F(DFeSSLTest, ConferirCNPJComCertificado) {
  // No explicit load: the check must read the certificate's CNPJ itself to reject a mismatch.
  ssl.SetArquivoPFX(CaminhoCertificadoTeste("ecnpj.pfx"));  // 11222333000181
  // Accepted: the exact CNPJ, a punctuated one sharing its first eight digits, an 11-digit number,
  // an empty value and a short one.
  for (const char* aceito : {"11222333000181", "11.222.333/0002-62", "52998224725", "", "123"}) {
    SCOPED_TRACE(aceito);
    EXPECT_NO_THROW(ssl.ConferirCNPJComCertificado(aceito));
  }
  EXPECT_THAT([&] { ssl.ConferirCNPJComCertificado("11444777000161"); },
              ThrowsMessage<EOrvDFeException>(
                  StrEq("O CNPJ do Documento é diferente do CNPJ do Certificado Digital")));
  // The certificate's number with only the last digit changed gets a different error from the
  // mismatch above.
  EXPECT_THAT([&] { ssl.ConferirCNPJComCertificado("11222333000182"); },
              ThrowsMessage<EOrvDFeException>(::testing::StartsWith("Erro CNPJ Documento: ")));

  // A certificate holding a CPF checks nothing.
  ssl.SetArquivoPFX(CaminhoCertificadoTeste("ecpf.pfx"));
  // The CPF certificate accepts a CNPJ that the CNPJ certificate rejected.
  EXPECT_NO_THROW(ssl.ConferirCNPJComCertificado("11444777000161"));
}

TEST_F(DFeSSLTest, HashRecusaStreamsVaziosOuAusentes) {
  // Null, empty stream and empty expected hash are each refused with their own message.
  EXPECT_THAT([&] { ssl.CalcHash(static_cast<std::istream*>(nullptr), dgstSHA1); },
              ThrowsMessage<EOrvDFeException>(StrEq("Stream inválido")));
  EXPECT_THAT([&] { ssl.CalcHash(std::string(), dgstSHA1); },
              ThrowsMessage<EOrvDFeException>(StrEq("Stream vazio")));
  EXPECT_THAT([&] { ssl.ValidarHash(std::string(), dgstSHA1, "x"); },
              ThrowsMessage<EOrvDFeException>(StrEq("Stream vazio")));
  EXPECT_THAT([&] { ssl.ValidarHash("abc", dgstSHA1, ""); },
              ThrowsMessage<EOrvDFeException>(StrEq("Hash vazio")));
}

// The callback may replace the XML; when it leaves the XML as given, AssinarXml falls through to
// the signing back-end.
TEST_F(DFeSSLTest, AntesDeAssinarSubstituiOAssinadorQuandoMuda) {
  ssl.AntesDeAssinar = [](std::string& xml, const std::string& doc, const std::string& inf,
                          const std::string&, const std::string&, const std::string&) {
    if (inf == "infNFe") xml = "<" + doc + ">assinado</" + doc + ">";
  };
  EXPECT_EQ(ssl.AssinarXml("<NFe/>", "NFe", "infNFe"), "<NFe>assinado</NFe>");
  // Unchanged: the back-end signs (the base one refuses).
  EXPECT_THAT([&] { ssl.AssinarXml("<evento/>", "evento", "infEvento"); },
              ThrowsMessage<EOrvDFeException>(StrEq("TDFeSSLXmlSignClass.Assinar, não implementado")));
}

TEST_F(DFeSSLTest, ValidarComSchemaConfereOArquivo) {
  std::string msg = "antiga";
  // The schema path must be given and the file must exist, and that message puts the path between
  // CRLFs.
  EXPECT_THAT([&] { ssl.ValidarXmlComSchema("<a/>", "", msg); },
              ThrowsMessage<EOrvDFeException>(StrEq("Arquivo de Schema não especificado")));
  EXPECT_THAT([&] { ssl.ValidarXmlComSchema("<a/>", "/nao/existe.xsd", msg); },
              ThrowsMessage<EOrvDFeException>(StrEq("Arquivo \r\n/nao/existe.xsd\r\nNão encontrado")));
  const std::string xsd = (pasta / "a.xsd").string();
  std::ofstream(xsd) << "<schema/>";
  EXPECT_THAT([&] { ssl.ValidarXmlComSchema("<a/>", xsd, msg); },
              ThrowsMessage<EOrvDFeException>(StrEq("\"Validar\" não suportado em: TDFeSSLXmlSignClass")));
  // msg is cleared before the back-end runs, even though validation then throws.
  EXPECT_EQ(msg, "");
}

// The digest comes from the Algorithm of SignatureMethod: letter case is ignored, and the text
// after '#' is what the message quotes when it is refused.
TEST(DigestDaAssinaturaTest, AlgoritmoDoSignatureMethod) {
  TDFeSSL ssl;
  const std::string dsig = "http://www.w3.org/2000/09/xmldsig#";
  const std::string more = "http://www.w3.org/2001/04/xmldsig-more#";
  auto metodo = [](const std::string& alg) {
    return "<SignedInfo><SignatureMethod Algorithm=\"" + alg + "\"/></SignedInfo>";
  };
  const std::pair<std::string, TSSLDgst> aceitos[] = {
      {dsig + "rsa-sha1", dgstSHA1}, {dsig + "RSA-SHA1", dgstSHA1},
      {more + "rsa-sha256", dgstSHA256}, {more + "rsa-sha512", dgstSHA512}};
  for (const auto& [alg, esperado] : aceitos) {
    SCOPED_TRACE(alg);
    EXPECT_EQ(ssl.ClasseAssinaturaXml().DigestDaAssinatura(metodo(alg)), esperado);
  }
  EXPECT_THAT([&] { ssl.ClasseAssinaturaXml().DigestDaAssinatura(metodo(more + "rsa-md5")); },
              ThrowsMessage<EOrvDFeException>(StrEq("Digest Algorithm, \"rsa-md5\" não suportado")));
  // XML with no SignatureMethod gives a separate error.
  EXPECT_THAT([&] { ssl.ClasseAssinaturaXml().DigestDaAssinatura("<Signature/>"); },
              ThrowsMessage<EOrvDFeException>(
                  StrEq("Não foi possivel recuperar o \"Digest Algorithm\" do XML")));
}

// NomeTitular is the CN up to ':' and CNPJ is the number after it; the number is left empty when
// its last digit is off or when there is no ':', and both are empty without a CN.
TEST(DadosCertificadoTest, NomesDerivados) {
  struct Caso {
    std::string subject, nome, cnpj;
  } casos[] = {
      {"C=BR, O=ICP-Brasil, CN=EMPRESA LTDA:11222333000181", "EMPRESA LTDA", "11222333000181"},
      {"CN=FULANO:52998224725, OU=x", "FULANO", "52998224725"},
      {"CN=EMPRESA LTDA:11222333000182", "EMPRESA LTDA", ""},  // check digits fail
      {"O=ICP-Brasil, CN=SEM NUMERO, OU=y", "SEM NUMERO", ""},
      {"O=ICP-Brasil, OU=sem nome comum", "", ""},
  };
  TDadosCertificado d;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.subject);
    d.SetSubjectName(c.subject);
    EXPECT_EQ(d.NomeTitular, c.nome);
    EXPECT_EQ(d.CNPJ, c.cnpj);
  }
  // Emissor is cut from the issuer's CN: a four-word CN keeps its first two words, and a two-word
  // CN stays whole.
  d.SetIssuerName("C=BR, CN=AC SERASA RFB v5");
  EXPECT_EQ(d.Emissor, "AC SERASA");
  d.SetIssuerName("C=BR, CN=AC RAIZ, O=x");
  EXPECT_EQ(d.Emissor, "AC RAIZ");
}

}  // namespace
}  // namespace orv
