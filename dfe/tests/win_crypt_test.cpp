// The crypto back-end on certificate stores: store folders per location and
// name, selection by serial number, the selection dialog, listings, PKCS#12
// import and export, digests and signatures, and XML signed byte for byte
// with a certificate taken from a store.
#include "dfe/backends/win_crypt.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "dfe/dfe_ssl.h"
#include "dfe/tests/dfe_test_util.h"
#include "dfe/tests/fixtures/test_certificates.h"
#include "foundation/base/exceptions.h"
#include "foundation/util/fast_replace.h"
#include "foundation/util/xml_html_text.h"
#include "test_support/build_paths.h"

namespace orv {
namespace {

namespace fs = std::filesystem;
using teste::CaminhoCertificadoTeste;
using teste::ExecutarOpenSSL;
using teste::kSenhaCertificadosTeste;
using teste::LerArquivoTeste;
using ::testing::ElementsAre;
using ::testing::StrEq;
using ::testing::ThrowsMessage;

const std::string kDados = orv::teste::PastaTestdata() + "/";

class WinCryptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    raiz = fs::temp_directory_path() / ("orv-wincrypt-" + std::to_string(::getpid()));
    fs::remove_all(raiz);
    ssl.SetSSLCryptLib(cryWinCrypt);
    ssl.PastaStoreUsuario = (raiz / "usuario").string();
    ssl.PastaStoreMaquina = (raiz / "maquina").string();
    ssl.SetSenha(kSenhaCertificadosTeste);
  }
  void TearDown() override { fs::remove_all(raiz); }

  // Copies a file into a store folder under the given name.
  void PorNoStore(const std::string& arquivo, const std::string& nome,
                  const std::string& pasta = "usuario/My") {
    fs::create_directories(raiz / pasta);
    fs::copy_file(arquivo, raiz / pasta / nome, fs::copy_options::overwrite_existing);
  }
  void PorDaPKI(const std::string& nome, const std::string& pasta = "usuario/My") {
    PorNoStore(CaminhoCertificadoTeste(nome + ".pfx"), nome + ".pfx", pasta);
  }
  std::vector<std::string> SeriesListadas() {
    ssl.ClasseCripto().LerCertificadosStore();
    std::vector<std::string> series;
    for (const auto& d : ssl.ClasseCripto().ListaCertificados) series.push_back(d->NumeroSerie);
    return series;
  }
  // The SHA-1 thumbprint of a PKI certificate as the openssl command reads it.
  static std::string Impressao(const std::string& nome) {
    std::string saida = ExecutarOpenSSL("x509 -in '" + CaminhoCertificadoTeste(nome + ".crt") +
                                        "' -noout -fingerprint -sha1");
    saida = saida.substr(saida.find('=') + 1);
    return FastStringReplace(FastStringReplace(saida, ":", "", {rfReplaceAll}), "\n", "",
                             {rfReplaceAll});
  }

  teste::TFusoFixo fuso;
  TDFeSSL ssl;
  fs::path raiz;
};

// ---- the store and the serial number

struct CasoSerie {
  const char* digitado;
  const char* certificado;  // of the test PKI
  const char* lido;         // NumeroSerie as the store writes it
};

// Written in any case, with spaces, with or without the sign byte.
TEST_F(WinCryptTest, EscolhePeloNumeroDeSerie) {
  for (const char* nome : {"ecnpj", "serie-zero", "serie-alta", "ecpf"}) PorDaPKI(nome);
  const CasoSerie casos[] = {
      {"008A11223344", "serie-alta", "008A11223344"},
      {"8a 11 22 33 44", "serie-alta", "008A11223344"},
      {"1200ab00cd", "serie-zero", "1200AB00CD"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.digitado);
    ssl.SetNumeroSerie(c.digitado);
    ssl.CarregarCertificadoSeNecessario();
    EXPECT_EQ(ssl.DadosCertificado().NumeroSerie, c.lido);
    EXPECT_EQ(ssl.DadosCertificado().HashSHA1, Impressao(c.certificado));
    EXPECT_EQ(ssl.DadosCertificado().TipoChave, 1);
  }
  ssl.SetNumeroSerie("0A11223344");
  EXPECT_THAT([&] { ssl.CarregarCertificadoSeNecessario(); },
              ThrowsMessage<EOrvDFeException>(
                  StrEq("Certificado Série: \"0A11223344\", não encontrado!")));
  EXPECT_FALSE(ssl.CertificadoLido());
}

// The machine's folder for slLocalMachine, the user's for every other
// location; each store name its own folder.
TEST_F(WinCryptTest, LocalENomeDoStore) {
  PorDaPKI("serie-zero");
  PorDaPKI("serie-alta", "maquina/My");
  PorDaPKI("ecnpj", "usuario/Outro");
  for (auto local : {slMemory, slCurrentUser, slActiveDirectory, slSmartCard}) {
    ssl.StoreLocation = local;
    EXPECT_THAT(SeriesListadas(), ElementsAre("1200AB00CD")) << int(local);
  }
  ssl.StoreLocation = slLocalMachine;
  EXPECT_THAT(SeriesListadas(), ElementsAre("008A11223344"));
  ssl.StoreLocation = slCurrentUser;
  ssl.StoreName = "Outro";
  EXPECT_EQ(SeriesListadas().size(), 1u);
  EXPECT_EQ(ssl.ClasseCripto().ListaCertificados[0].CNPJ, "11222333000181");
}

// A missing folder, or a name that would lead out of the stores' folder,
// does not open.
TEST_F(WinCryptTest, StoreQueNaoAbre) {
  PorDaPKI("ecnpj", "usuario/My");
  PorDaPKI("serie-alta", "fora");
  const std::pair<const char*, TSSLStoreLocation> casos[] = {
      {"Inexistente", slCurrentUser}, {"My", slLocalMachine}, {"..", slCurrentUser},
      {"../fora", slCurrentUser},     {"", slCurrentUser},
  };
  for (const auto& [nome, local] : casos) {
    SCOPED_TRACE(nome);
    ssl.StoreName = nome;
    ssl.StoreLocation = local;
    EXPECT_THAT([&] { ssl.ClasseCripto().LerCertificadosStore(); },
                ThrowsMessage<EOrvDFeException>(
                    StrEq(std::string("TDFeWinCrypt. Erro ao abrir StoreName: ") + nome +
                          " Location: " + std::to_string(local))));
  }
}

// In file-name order; files of other kinds or other passwords left out;
// listing probes no key.
TEST_F(WinCryptTest, ListaOStore) {
  PorDaPKI("serie-zero");
  PorNoStore(CaminhoCertificadoTeste("ecnpj.pfx"), "a-ecnpj.P12");
  PorNoStore(CaminhoCertificadoTeste("ecpf.crt"), "ecpf.crt");
  PorNoStore(kDados + "certs/peer-test/novo_test_certificate_senha_nfephp.pfx", "outra.pfx");
  std::ofstream(raiz / "usuario/My/quebrado.pfx") << "nada";
  const auto series = SeriesListadas();
  ASSERT_EQ(series.size(), 2u);
  EXPECT_EQ(series[1], "1200AB00CD");
  const auto& lista = ssl.ClasseCripto().ListaCertificados;
  EXPECT_EQ(lista[0].NomeTitular, "EMPRESA TESTE LTDA");
  EXPECT_EQ(lista[0].HashSHA1, Impressao("ecnpj"));
  EXPECT_EQ(lista[0].TipoChave, 0);
  EXPECT_FALSE(ssl.CertificadoLido());
}

// ---- the selection dialog

TEST_F(WinCryptTest, DialogoEscolheOuCancela) {
  PorDaPKI("ecnpj");
  PorDaPKI("serie-alta");
  std::vector<std::string> mostrados;
  int32_t resposta = 1;
  ssl.DialogoSelecaoCertificado = [&](const std::string& titulo, const std::string& texto,
                                      const TListaCertificados& lista) {
    EXPECT_EQ(titulo, "Selecione um Certificado");
    EXPECT_EQ(texto, "Selecione o Certificado que deseja utilizar:");
    mostrados.clear();
    for (const auto& d : lista) mostrados.push_back(d->NumeroSerie);
    return resposta;
  };
  auto& cripto = ssl.ClasseCripto();

  EXPECT_EQ(cripto.SelecionarCertificado(), "008A11223344");
  EXPECT_EQ(mostrados.size(), 2u);
  EXPECT_EQ(ssl.NumeroSerie(), "008A11223344");
  EXPECT_TRUE(ssl.CertificadoLido());
  EXPECT_EQ(ssl.DadosCertificado().NumeroSerie, "008A11223344");

  resposta = -1;
  EXPECT_EQ(cripto.SelecionarCertificado(), "");
  EXPECT_FALSE(ssl.CertificadoLido());
  EXPECT_EQ(ssl.NumeroSerie(), "008A11223344");

  ssl.DialogoSelecaoCertificado = nullptr;
  EXPECT_EQ(cripto.SelecionarCertificado(), "");
  EXPECT_FALSE(ssl.CertificadoLido());
}

// ---- PKCS#12 data

// A PKCS#12 file of the PKI's e-CPF certificate without its key.
std::string CriarPFXSemChave(const fs::path& pasta) {
  const fs::path arquivo = pasta / "sem-chave.p12";
  fs::create_directories(pasta);
  ExecutarOpenSSL("pkcs12 -export -nokeys -in '" + CaminhoCertificadoTeste("ecpf.crt") +
                  "' -out '" + arquivo.string() + "' -passout pass:" + kSenhaCertificadosTeste);
  return arquivo.string();
}

TEST_F(WinCryptTest, DadosPFXQueNaoCarregam) {
  const std::string origem = "PFXDataToCertContextWinApi: ";
  const std::pair<std::string, std::string> casos[] = {
      {"não é PKCS#12", origem + "DadosPFX informado não são válidos"},
      {LerArquivoTeste(CaminhoCertificadoTeste("ecnpj.pfx")), ""},
      {LerArquivoTeste(CriarPFXSemChave(raiz)),
       origem + "Falha ao localizar o Certificado com a Chave Privada."},
  };
  for (const auto& [dados, mensagem] : casos) {
    ssl.SetDadosPFX(dados);
    ssl.SetSenha(kSenhaCertificadosTeste);
    if (mensagem.empty()) {  // right data, wrong password
      ssl.SetSenha("errada");
      EXPECT_THAT([&] { ssl.CarregarCertificadoSeNecessario(); },
                  ThrowsMessage<EOrvDFeException>(StrEq(origem + "Senha informada está errada")));
      continue;
    }
    EXPECT_THAT([&] { ssl.CarregarCertificadoSeNecessario(); },
                ThrowsMessage<EOrvDFeException>(StrEq(mensagem)));
  }
  EXPECT_FALSE(ssl.CertificadoLido());
}

// The file's data is handed out as it is; a certificate from the store is
// exported with its key and issuers, and the export loads elsewhere and
// signs alike.
TEST_F(WinCryptTest, ObterDadosPFX) {
  ssl.SetArquivoPFX(CaminhoCertificadoTeste("ecnpj-3des.pfx"));
  EXPECT_EQ(ssl.ClasseCripto().ObterDadosPFX(),
            LerArquivoTeste(CaminhoCertificadoTeste("ecnpj-3des.pfx")));

  PorNoStore(kDados + "certs/peer-test/certificado_teste_senha_associacao.pfx", "a.pfx");
  ssl.SetSenha("associacao");
  ssl.SetNumeroSerie("313838");
  const std::string pfx = ssl.ClasseCripto().ObterDadosPFX();
  const std::string assinatura = ssl.CalcHash("texto", dgstSHA256, fhBinario, true);

  TDFeSSL outro;
  outro.SetSSLCryptLib(cryOpenSSL);
  outro.SetDadosPFX(pfx);
  outro.SetSenha("associacao");
  EXPECT_EQ(outro.DadosCertificado().HashSHA1, "");
  outro.CarregarCertificadoSeNecessario();
  EXPECT_EQ(outro.DadosCertificado().HashSHA1, ssl.DadosCertificado().HashSHA1);
  EXPECT_EQ(outro.CalcHash("texto", dgstSHA256, fhBinario, true), assinatura);

  const fs::path exportado = raiz / "exportado.pfx";
  std::ofstream(exportado, std::ios::binary) << pfx;
  const std::string certificados =
      ExecutarOpenSSL("pkcs12 -nokeys -passin pass:associacao -in '" + exportado.string() + "'");
  size_t n = 0;
  for (size_t p = certificados.find("BEGIN CERTIFICATE"); p != std::string::npos;
       p = certificados.find("BEGIN CERTIFICATE", p + 1))
    ++n;
  EXPECT_EQ(n, 3u);  // the holder's and its two issuers'
}

// A store certificate without its key loads and checks, but neither signs
// nor exports.
TEST_F(WinCryptTest, CertificadoSemChave) {
  CriarPFXSemChave(raiz / "usuario/My");
  ssl.ClasseCripto().LerCertificadosStore();
  ASSERT_EQ(ssl.ClasseCripto().ListaCertificados.Count(), 1);
  ssl.SetNumeroSerie(ssl.ClasseCripto().ListaCertificados[0].NumeroSerie);
  ssl.CarregarCertificadoSeNecessario();
  EXPECT_EQ(ssl.DadosCertificado().TipoChave, 0);
  EXPECT_EQ(ssl.DadosCertificado().CNPJ, "52998224725");
  EXPECT_THAT([&] { ssl.CalcHash("texto", dgstSHA1, fhBinario, true); },
              ThrowsMessage<Exception>(StrEq(
                  "Falha em obter Provedor de Criptografia do Certificado. Erro: 8009200B")));
  EXPECT_THROW(ssl.ClasseCripto().ObterDadosPFX(), EOrvDFeExceptionNoPrivateKey);
}

// ---- digests and signatures

TEST_F(WinCryptTest, DigestsEAssinaturasComoOpenSSL) {
  PorDaPKI("serie-alta");
  ssl.SetNumeroSerie("8A11223344");
  TDFeSSL openssl;
  openssl.SetSSLCryptLib(cryOpenSSL);
  openssl.SetArquivoPFX(CaminhoCertificadoTeste("serie-alta.pfx"));
  openssl.SetSenha(kSenhaCertificadosTeste);
  const std::string dados(70000, 'x');  // more than one read
  for (TSSLDgst digest : {dgstMD5, dgstSHA1, dgstSHA256, dgstSHA512}) {
    SCOPED_TRACE(int(digest));
    EXPECT_EQ(ssl.CalcHash(dados, digest, fhBinario), openssl.CalcHash(dados, digest, fhBinario));
    const std::string assinatura = ssl.CalcHash(dados, digest, fhBinario, true);
    EXPECT_EQ(assinatura, openssl.CalcHash(dados, digest, fhBinario, true));
    EXPECT_TRUE(ssl.ValidarHash(dados, digest, assinatura, true));
    EXPECT_FALSE(ssl.ValidarHash(dados + "y", digest, assinatura, true));
  }
  for (bool assina : {false, true}) {
    EXPECT_THAT([&] { ssl.CalcHash(dados, dgstRMD160, fhBinario, assina); },
                ThrowsMessage<EOrvDFeException>(
                    StrEq("Digest dgstRMD160 não suportado em TDFeWinCrypt")));
  }
}

// A signature whose top bytes are zero keeps them: it is as long as the key,
// as verifiers require.
TEST_F(WinCryptTest, AssinaturaDeChaveLongaComZerosNaFrente) {
  const fs::path pasta = raiz / "usuario/My";
  fs::create_directories(pasta);
  const std::string chave = "'" + (raiz / "longa.key").string() + "'";
  const std::string crt = "'" + (raiz / "longa.crt").string() + "'";
  ExecutarOpenSSL("req -x509 -newkey rsa:3072 -nodes -keyout " + chave + " -out " + crt +
                  " -days 2 -subj /CN=LONGA -set_serial 77");
  ExecutarOpenSSL("pkcs12 -export -inkey " + chave + " -in " + crt + " -out '" +
                  (pasta / "longa.pfx").string() + "' -passout pass:" + kSenhaCertificadosTeste);
  ssl.SetNumeroSerie("4D");
  bool comZero = false;
  for (int i = 0; i < 3000 && !comZero; ++i) {
    const std::string texto = "documento " + std::to_string(i);
    const std::string assinatura = ssl.CalcHash(texto, dgstSHA1, fhBinario, true);
    ASSERT_EQ(assinatura.size(), 384u);
    if (assinatura[0] != '\0') continue;
    comZero = true;
    EXPECT_TRUE(ssl.ValidarHash(texto, dgstSHA1, assinatura, true));
  }
  EXPECT_TRUE(comZero);  // one signature in 256 starts with a zero byte
}

// Checking with a public certificate only; it holds no key to sign with.
TEST_F(WinCryptTest, CertificadoPublico) {
  TDFeSSL openssl;
  openssl.SetSSLCryptLib(cryOpenSSL);
  openssl.SetArquivoPFX(CaminhoCertificadoTeste("ecnpj.pfx"));
  openssl.SetSenha(kSenhaCertificadosTeste);
  const std::string assinatura = openssl.CalcHash("texto", dgstSHA256, fhBinario, true);

  EXPECT_FALSE(ssl.CarregarCertificadoPublico("não é Base64!"));
  EXPECT_FALSE(ssl.CarregarCertificadoPublico("AAAA"));
  ASSERT_TRUE(ssl.CarregarCertificadoPublico(openssl.DadosCertificado().CertificadoBase64));
  EXPECT_EQ(ssl.DadosCertificado().HashSHA1, openssl.DadosCertificado().HashSHA1);
  EXPECT_TRUE(ssl.ValidarHash("texto", dgstSHA256, assinatura, true));
  EXPECT_FALSE(ssl.ValidarHash("texto!", dgstSHA256, assinatura, true));
}

// The context a transport presents: the working certificate with its key,
// from this back-end and, imported from the PKCS#12 data, from OpenSSL's.
TEST_F(WinCryptTest, ContextoDoCertificado) {
  PorDaPKI("serie-alta");
  ssl.SetNumeroSerie("008A11223344");
  auto* contexto = static_cast<TContextoCertificado*>(ssl.ObterContextoCertificado());
  ASSERT_NE(contexto, nullptr);
  EXPECT_EQ(contexto->NumeroSerie(), "008A11223344");
  EXPECT_NE(contexto->ChavePrivada(), nullptr);

  TDFeSSL openssl;
  openssl.SetSSLCryptLib(cryOpenSSL);
  openssl.SetArquivoPFX(CaminhoCertificadoTeste("serie-alta.pfx"));
  openssl.SetSenha(kSenhaCertificadosTeste);
  contexto = static_cast<TContextoCertificado*>(openssl.ObterContextoCertificado());
  ASSERT_NE(contexto, nullptr);
  EXPECT_EQ(contexto->NumeroSerie(), "008A11223344");
  EXPECT_NE(contexto->ChavePrivada(), nullptr);
  EXPECT_EQ(openssl.ObterContextoCertificado(), contexto);
  EXPECT_EQ(openssl.DadosCertificado().NumeroSerie, "8A11223344");  // OpenSSL's own reading

  openssl.SetArquivoPFX(CaminhoCertificadoTeste("ecnpj.pfx"));
  contexto = static_cast<TContextoCertificado*>(openssl.ObterContextoCertificado());
  EXPECT_NE(contexto->NumeroSerie(), "008A11223344");
}

// ---- XML signed byte for byte with a certificate from a store

struct CasoAssinatura {
  const char* nome;
  const char* entrada;
  const char* esperado;
  const char* senha;
  const char* serie;
  const char* container;
  const char* assinado;
};
class AssinaturaDoStoreTest : public WinCryptTest,
                              public ::testing::WithParamInterface<CasoAssinatura> {};

// Both peer certificates sit in the store; only the one whose password is
// configured opens, and the serial picks it.
TEST_P(AssinaturaDoStoreTest, ReproduzOsValoresDaAssinatura) {
  const auto& c = GetParam();
  const std::string peer = kDados + "certs/peer-test/";
  PorNoStore(peer + "certificado_teste_senha_associacao.pfx", "associacao.pfx");
  PorNoStore(peer + "novo_test_certificate_senha_nfephp.pfx", "nfephp.pfx");
  ssl.SetSSLXmlSignLib(xsLibXml2);
  ssl.SetSenha(c.senha);
  ssl.SetNumeroSerie(c.serie);
  const std::string pasta = kDados + "dsig/deterministic/";
  const std::string assinado =
      ssl.AssinarXml(LerArquivoTeste(pasta + c.entrada), c.container, c.assinado);
  const std::string esperado = LerArquivoTeste(pasta + c.esperado);
  for (const char* elemento : {"DigestValue", "SignatureValue", "X509Certificate"}) {
    const auto valor = [&](const std::string& xml) {
      return FastStringReplace(SeparaDados(xml, elemento), "\n", "", {rfReplaceAll});
    };
    EXPECT_EQ(valor(assinado), valor(esperado)) << elemento;
    EXPECT_NE(valor(assinado), "") << elemento;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Documentos, AssinaturaDoStoreTest,
    ::testing::Values(
        CasoAssinatura{"NFe200", "nfe_v2.00_unsigned.xml",
                       "nfe_v2.00_signed_by_peer_certificado_teste.xml", "associacao",
                       "31 38 38", "NFe", "infNFe"},
        CasoAssinatura{"CartaDeCorrecao", "envEvento_110110.template.xml",
                       "envEvento_110110.expected_signed.xml", "nfephp",
                       "f5e3bf4ec443bd9e", "evento", "infEvento"},
        CasoAssinatura{"Cancelamento", "envEvento_110111.template.xml",
                       "envEvento_110111.expected_signed.xml", "nfephp",
                       "00F5E3BF4EC443BD9E", "evento", "infEvento"},
        CasoAssinatura{"CancelamentoPorSubstituicao", "envEvento_110112.template.xml",
                       "envEvento_110112.expected_signed.xml", "nfephp",
                       "00F5E3BF4EC443BD9E", "evento", "infEvento"},
        CasoAssinatura{"Inutilizacao", "inutNFe_4.00.template.xml",
                       "inutNFe_4.00.expected_signed.xml", "nfephp",
                       "00F5E3BF4EC443BD9E", "inutNFe", "infInut"}),
    [](const auto& i) { return std::string(i.param.nome); });

}  // namespace
}  // namespace orv
