// The OpenSSL crypto back-end against independent readings by the openssl
// command, on certificates of the test PKI.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "dfe/backends/openssl_crypt.h"
#include "dfe/dfe_ssl.h"
#include "dfe/tests/dfe_test_util.h"
#include "dfe/tests/fixtures/test_certificates.h"
#include "foundation/base/exceptions.h"
#include "foundation/dfe/base64.h"
#include "foundation/util/date_time.h"
#include "foundation/util/text_utils.h"
#include "test_support/build_paths.h"

namespace orv {
namespace {

using teste::CaminhoCertificadoTeste;
using teste::ExecutarOpenSSL;
using teste::kSenhaCertificadosTeste;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// The value after "<campo>=" in openssl's output, line end dropped.
std::string Campo(const std::string& saida, const std::string& campo) {
  const size_t p = saida.find(campo + "=");
  if (p == std::string::npos) return "";
  const size_t de = p + campo.size() + 1;
  return saida.substr(de, saida.find('\n', de) - de);
}

// "Jan  1 12:00:00 2025 GMT" read as UTC and moved to -03:00.
TDateTime DataOpenSSLEmSaoPaulo(const std::string& texto) {
  static const char* meses[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::istringstream in(texto);
  std::string mes, hora;
  int dia = 0, ano = 0;
  in >> mes >> dia >> hora >> ano;
  uint16_t m = 0;
  for (uint16_t i = 0; i < 12; ++i)
    if (mes == meses[i]) m = i + 1;
  const int h = std::stoi(hora.substr(0, 2)), n = std::stoi(hora.substr(3, 2)),
            s = std::stoi(hora.substr(6, 2));
  return EncodeDateTime(static_cast<uint16_t>(ano), m, static_cast<uint16_t>(dia),
                        static_cast<uint16_t>(h), static_cast<uint16_t>(n),
                        static_cast<uint16_t>(s), 0) -
         3.0 / 24.0;
}

class OpenSSLCryptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ssl.SetSSLCryptLib(cryOpenSSL);
    ssl.SetSenha(kSenhaCertificadosTeste);
  }
  void CarregarPFX(const std::string& nome) {
    ssl.SetArquivoPFX(CaminhoCertificadoTeste(nome));
    ssl.CarregarCertificadoSeNecessario();
  }
  teste::TFusoFixo fuso;
  TDFeSSL ssl;
};

// Each certificate's fields as the openssl command reads them.
class CamposDoCertificadoTest : public OpenSSLCryptTest,
                                public ::testing::WithParamInterface<const char*> {};

TEST_P(CamposDoCertificadoTest, IguaisALeituraDoOpenSSL) {
  const std::string nome = GetParam();
  CarregarPFX(nome + ".pfx");
  const std::string crt = "'" + CaminhoCertificadoTeste(nome + ".crt") + "'";
  const std::string saida = ExecutarOpenSSL(
      "x509 -in " + crt +
      " -noout -serial -fingerprint -sha1 -subject -issuer -startdate -enddate "
      "-nameopt sep_comma_plus_space,utf8");
  const TDadosCertificado& d = ssl.DadosCertificado();

  EXPECT_EQ(d.NumeroSerie, Campo(saida, "serial"));
  std::string sha1 = Campo(saida, "sha1 Fingerprint");
  sha1.erase(std::remove(sha1.begin(), sha1.end(), ':'), sha1.end());
  EXPECT_EQ(d.HashSHA1, sha1);
  EXPECT_EQ(d.SubjectName(), Campo(saida, "subject"));
  EXPECT_EQ(d.IssuerName(), Campo(saida, "issuer"));
  EXPECT_EQ(d.Emissor, "AC TESTE ORVELIN");
  EXPECT_NEAR(d.DataInicio, DataOpenSSLEmSaoPaulo(Campo(saida, "notBefore")), 0.5 / 86400);
  EXPECT_NEAR(d.DataVencimento, DataOpenSSLEmSaoPaulo(Campo(saida, "notAfter")), 0.5 / 86400);
  EXPECT_EQ(d.TipoChave, 1);
  const std::string der = ExecutarOpenSSL("x509 -in " + crt + " -outform DER");
  EXPECT_EQ(d.CertificadoBase64, CodificarBase64(der));
  EXPECT_TRUE(ssl.CertificadoLido());
}

INSTANTIATE_TEST_SUITE_P(PKI, CamposDoCertificadoTest,
                         ::testing::Values("ecnpj", "ecnpj-sem-cn", "ecpf", "serie-zero",
                                           "serie-alta", "expirado", "vencendo"),
                         [](const auto& i) {
                           std::string n = i.param;
                           std::replace(n.begin(), n.end(), '-', '_');
                           return n;
                         });

struct CasoTitular {
  const char* arquivo;
  std::string nome, documento;
};
const CasoTitular kCasosTitular[] = {
    {"ecnpj.pfx", "EMPRESA TESTE LTDA", "11222333000181"},      // from the common name
    {"ecnpj-sem-cn.pfx", "OUTRA EMPRESA SA", "11444777000161"},  // from 2.16.76.1.3.3
    {"ecpf.pfx", "FULANO DE TAL", "52998224725"},                // from 2.16.76.1.3.1
};

TEST_F(OpenSSLCryptTest, TitularECNPJDoNomeComumOuDosCamposICPBrasil) {
  for (const auto& c : kCasosTitular) {
    SCOPED_TRACE(c.arquivo);
    CarregarPFX(c.arquivo);
    EXPECT_EQ(ssl.DadosCertificado().NomeTitular, c.nome);
    EXPECT_EQ(ssl.CNPJDoCertificado(), c.documento);
  }
}

TEST_F(OpenSSLCryptTest, VencimentoEmUTCTimeVaiParaAHoraLocal) {
  CarregarPFX("expirado.pfx");
  EXPECT_DOUBLE_EQ(ssl.DataVencimentoCertificado(), EncodeDateTime(2025, 1, 1, 9, 0, 0, 0));
}

TEST_F(OpenSSLCryptTest, TresCifrasDePKCS12Carregam) {
  for (const char* arquivo : {"ecnpj.pfx", "ecnpj-3des.pfx", "ecnpj-rc2.pfx"}) {
    SCOPED_TRACE(arquivo);
    ssl.SetDadosPFX(teste::LerArquivoTeste(CaminhoCertificadoTeste(arquivo)));
    ssl.CarregarCertificadoSeNecessario();
    EXPECT_EQ(ssl.DadosCertificado().NumeroSerie, "1001");
    EXPECT_EQ(ssl.CalcHash("x", dgstSHA256, fhBase64, true).size(), 344u);
  }
  // The shared legacy file made by another tool.
  ssl.SetSenha("teste123");
  ssl.SetArquivoPFX(orv::teste::PastaTestdata() +
                    "/certs/selfmade/legacy_rc2_3des_senha_teste123.p12");
  ssl.CarregarCertificadoSeNecessario();
  EXPECT_EQ(ssl.CNPJDoCertificado(), "11222333000181");
}

TEST_F(OpenSSLCryptTest, SenhaErradaOuDadosQueNaoSaoPKCS12) {
  const std::string inicio =
      "Erro ao ler informações do Certificado.\r\nProvavelmente a senha está errada\r\nError: ";
  ssl.SetSenha("senha errada");
  ssl.SetArquivoPFX(CaminhoCertificadoTeste("ecnpj.pfx"));
  try {
    ssl.CarregarCertificadoSeNecessario();
    FAIL() << "a senha errada deve falhar";
  } catch (const EOrvDFeException& e) {
    EXPECT_THAT(e.what(), StartsWith(inicio));
    EXPECT_THAT(e.what(), ::testing::Not(HasSubstr("senha errada\r")));
  }
  EXPECT_FALSE(ssl.CertificadoLido());

  ssl.SetSenha(kSenhaCertificadosTeste);
  ssl.SetDadosPFX("isto não é um PFX");
  try {
    ssl.CarregarCertificadoSeNecessario();
    FAIL() << "dados inválidos devem falhar";
  } catch (const EOrvDFeException& e) {
    EXPECT_THAT(e.what(), StartsWith(inicio));
  }
}

TEST_F(OpenSSLCryptTest, CarregarDuasVezesTrocaOCertificado) {
  CarregarPFX("ecnpj.pfx");
  ssl.SetArquivoPFX(CaminhoCertificadoTeste("serie-alta.pfx"));
  EXPECT_FALSE(ssl.CertificadoLido());
  ssl.CarregarCertificadoSeNecessario();
  EXPECT_EQ(ssl.DadosCertificado().NumeroSerie, "8A11223344");
  ssl.LiberarCertificado();
  EXPECT_FALSE(ssl.CertificadoLido());
  EXPECT_EQ(ssl.DadosCertificado().NumeroSerie, "");
}

// Digests against openssl dgst on the same bytes, across the 32 KiB reads.
class DigestTest : public OpenSSLCryptTest {
 protected:
  void SetUp() override {
    OpenSSLCryptTest::SetUp();
    dados.resize(100000);
    for (size_t i = 0; i < dados.size(); ++i) dados[i] = static_cast<char>((i * 7919) % 251);
    arquivo = std::filesystem::temp_directory_path() /
              ("orv-digest-" + std::to_string(::getpid()) + ".bin");
    std::ofstream(arquivo, std::ios::binary) << dados;
  }
  void TearDown() override { std::filesystem::remove(arquivo); }
  std::string Dgst(const std::string& argumentos) {
    return ExecutarOpenSSL("dgst " + argumentos + " -binary '" + arquivo.string() + "'");
  }
  std::string dados;
  std::filesystem::path arquivo;
};

TEST_F(DigestTest, DigestsIguaisAoOpenSSL) {
  const std::pair<TSSLDgst, const char*> casos[] = {
      {dgstMD5, "-md5"}, {dgstSHA1, "-sha1"}, {dgstSHA256, "-sha256"}, {dgstSHA512, "-sha512"}};
  for (const auto& [digest, opcao] : casos) {
    SCOPED_TRACE(opcao);
    const std::string esperado = Dgst(opcao);
    EXPECT_EQ(ssl.CalcHash(dados, digest, fhBinario), esperado);
    std::istringstream stream(dados);
    EXPECT_EQ(ssl.CalcHash(&stream, digest, fhBase64), CodificarBase64(esperado));
    EXPECT_TRUE(ssl.ValidarHash(dados, digest, esperado));
    EXPECT_TRUE(ssl.ValidarHash(dados, digest, "antes" + esperado + "depois"));
    EXPECT_FALSE(ssl.ValidarHash(dados + "x", digest, esperado));
  }
  EXPECT_EQ(ssl.CalcHash("abc", dgstSHA1), "A9993E364706816ABA3E25717850C26C9CD0D89D");
}

TEST_F(DigestTest, AssinaturaIgualAoOpenSSLEConfereComAChavePublica) {
  CarregarPFX("ecnpj.pfx");
  const std::string chave = "'" + CaminhoCertificadoTeste("folha.key") + "'";
  for (const auto& [digest, opcao] :
       {std::pair{dgstSHA1, "-sha1"}, std::pair{dgstSHA256, "-sha256"}}) {
    SCOPED_TRACE(opcao);
    const std::string assinatura = ssl.CalcHash(dados, digest, fhBinario, true);
    EXPECT_EQ(assinatura, Dgst(std::string(opcao) + " -sign " + chave));
    EXPECT_TRUE(ssl.ValidarHash(dados, digest, assinatura, true));
    std::string adulterada = assinatura;
    adulterada[10] = static_cast<char>(adulterada[10] ^ 1);
    EXPECT_FALSE(ssl.ValidarHash(dados, digest, adulterada, true));
    EXPECT_FALSE(ssl.ValidarHash(dados + "x", digest, assinatura, true));
  }
}

TEST_F(DigestTest, AssinarSemCertificadoCarregaOConfigurado) {
  ssl.SetArquivoPFX(CaminhoCertificadoTeste("ecnpj.pfx"));
  EXPECT_EQ(ssl.CalcHash(dados, dgstSHA256, fhBinario, true),
            Dgst("-sha256 -sign '" + CaminhoCertificadoTeste("folha.key") + "'"));
  EXPECT_TRUE(ssl.CertificadoLido());
}

TEST_F(DigestTest, CertificadoPublicoConfereMasNaoAssina) {
  CarregarPFX("ecnpj.pfx");
  const std::string base64 = ssl.DadosCertificado().CertificadoBase64;
  const std::string assinatura = ssl.CalcHash(dados, dgstSHA256, fhBinario, true);

  TDFeSSL outro;
  outro.SetSSLCryptLib(cryOpenSSL);
  EXPECT_TRUE(outro.CarregarCertificadoPublico(base64));
  EXPECT_EQ(outro.DadosCertificado().NumeroSerie, "1001");
  EXPECT_TRUE(outro.ValidarHash(dados, dgstSHA256, assinatura, true));
  // No key and no configured source: signing asks for one.
  EXPECT_THROW(outro.CalcHash(dados, dgstSHA256, fhBinario, true), EOrvDFeException);

  EXPECT_FALSE(outro.CarregarCertificadoPublico(""));
  EXPECT_FALSE(outro.CarregarCertificadoPublico(CodificarBase64("não é um certificado")));
  EXPECT_FALSE(outro.CarregarCertificadoPublico("***"));
}

TEST_F(OpenSSLCryptTest, DigestQueABibliotecaNaoConhece) {
  try {
    ssl.CalcHash("abc", dgstMD2);
    FAIL() << "md2 não existe no OpenSSL 3";
  } catch (const EOrvDFeException& e) {
    EXPECT_THAT(e.what(), StartsWith("Erro ao carregar Digest: md2\r\nError: "));
  }
}

TEST_F(OpenSSLCryptTest, VersaoDaBiblioteca) {
  auto& cripto = static_cast<TDFeOpenSSL&>(ssl.ClasseCripto());
  EXPECT_THAT(cripto.VersaoBiblioteca(), StartsWith("OpenSSL 3."));
  EXPECT_THAT(cripto.VersaoOpenSSL, ::testing::MatchesRegex("03\\.00\\.[0-9A-F]{2}\\.[0-9A-F]{3}"));
  EXPECT_FALSE(cripto.VersaoAntiga);
}

}  // namespace
}  // namespace orv
