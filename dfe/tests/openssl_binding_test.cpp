// Loading OpenSSL at run time, its neutral values without the library, the
// PEM conversion, and that dfe/ reaches OpenSSL only through the binding.
#include <dlfcn.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <link.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "dfe/backends/openssl_crypt.h"
#include "dfe/dfe_ssl.h"
#include "dfe/openssl/openssl_binding.h"
#include "dfe/openssl/pem_text.h"
#include "dfe/tests/fixtures/test_certificates.h"
#include "foundation/base/exceptions.h"
#include "foundation/dfe/base64.h"
#include "test_support/build_paths.h"

namespace orv {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::StartsWith;
using ::testing::StrEq;
using ::testing::ThrowsMessage;

class OpenSSLBindingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    LiberarOpenSSL();
    pasta = fs::temp_directory_path() / ("orv-openssl-" + std::to_string(::getpid()));
    fs::create_directories(pasta);
  }
  void TearDown() override {
    LiberarOpenSSL();
    DefinirPastaOpenSSL("");
    fs::remove_all(pasta);
  }
  fs::path pasta;
};

TEST_F(OpenSSLBindingTest, CarregaOsDoisArquivosDaVersao3) {
  EXPECT_TRUE(IniciarOpenSSL());
  EXPECT_THAT(CaminhoLibCrypto(), HasSubstr("libcrypto.so.3"));
  EXPECT_THAT(CaminhoLibSSL(), HasSubstr("libssl.so.3"));
  EXPECT_TRUE(OpenSSL11OuSuperior());
  EXPECT_TRUE(OpenSSL3OuSuperior());
  EXPECT_THAT(VersaoOpenSSLTexto(), StartsWith("03.00."));
  EXPECT_TRUE(LiberarOpenSSL());
  EXPECT_EQ(CaminhoLibCrypto(), "");
  EXPECT_TRUE(LiberarOpenSSL());  // twice: nothing to do
}

TEST_F(OpenSSLBindingTest, SemBibliotecaTudoDevolveNeutroEDepoisCarrega) {
  DefinirPastaOpenSSL(pasta.string());  // empty folder
  EXPECT_FALSE(IniciarOpenSSL());
  EXPECT_EQ(orv::OpenSSL_version_num(), 0u);
  EXPECT_EQ(orv::OpenSSL_version(0), "");
  EXPECT_EQ(orv::BIO_s_mem(), nullptr);
  EXPECT_EQ(orv::BIO_read(nullptr, nullptr, 0), -2);
  EXPECT_EQ(orv::EVP_DigestInit(nullptr, nullptr), -1);
  EXPECT_EQ(orv::PKCS12_parse(nullptr, "", nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(orv::X509_get0_notAfter(nullptr), nullptr);
  orv::X509_free(nullptr);
  EXPECT_EQ(UltimoErroOpenSSL(), "Error: 1 - Failed to load OpenSSL library");
  EXPECT_FALSE(OpenSSL3OuSuperior());

  TDFeSSL ssl;
  ssl.SetSSLCryptLib(cryOpenSSL);
  ssl.SetDadosPFX("bytes");
  EXPECT_THAT([&] { ssl.CarregarCertificadoSeNecessario(); },
              ThrowsMessage<EOrvDFeException>(StrEq("Erro ao carregar bibliotecas do OpenSSL")));
  EXPECT_EQ(ssl.ClasseCripto().VersaoBiblioteca(), "Erro ao carregar bibliotecas do OpenSSL");

  DefinirPastaOpenSSL("");
  EXPECT_TRUE(IniciarOpenSSL());
  EXPECT_NE(orv::BIO_s_mem(), nullptr);
}

// The path of libcrypto as this process already maps it.
std::string ArquivoLibCrypto() {
  void* h = dlopen("libcrypto.so.3", RTLD_NOW | RTLD_NOLOAD);
  link_map* mapa = nullptr;
  std::string caminho;
  if (h != nullptr && dlinfo(h, RTLD_DI_LINKMAP, &mapa) == 0) caminho = mapa->l_name;
  if (h != nullptr) dlclose(h);
  return caminho;
}

TEST_F(OpenSSLBindingTest, LibCryptoSemLibSSLNaoCarregaETentaDeNovo) {
  const std::string libcrypto = ArquivoLibCrypto();
  ASSERT_FALSE(libcrypto.empty());
  fs::create_symlink(libcrypto, pasta / "libcrypto.so.3");
  DefinirPastaOpenSSL(pasta.string());
  EXPECT_FALSE(IniciarOpenSSL());
  EXPECT_EQ(CaminhoLibCrypto(), "");
  fs::create_symlink(fs::path(libcrypto).parent_path() / "libssl.so.3", pasta / "libssl.so.3");
  EXPECT_TRUE(IniciarOpenSSL());
  EXPECT_THAT(CaminhoLibSSL(), HasSubstr("libssl.so.3"));
}

TEST(PEMTest, ConverteOPrimeiroBloco) {
  const std::string cert = CodificarBase64("certificado DER");
  const std::string chave = CodificarBase64("chave DER");
  const std::string pem = "-----BEGIN CERTIFICATE-----\n" + cert.substr(0, 8) + "\n" +
                          cert.substr(8) + "\n-----END CERTIFICATE-----\n" +
                          "-----BEGIN PRIVATE KEY-----\n" + chave + "\n-----END PRIVATE KEY-----\n";
  EXPECT_TRUE(EhTextoPEM(pem));
  EXPECT_EQ(ConverterPEMparaDER(pem), "certificado DER");

  const std::string cifrada = "-----BEGIN RSA PRIVATE KEY-----\r\nProc-Type: 4,ENCRYPTED\r\n"
                              "DEK-Info: AES-128-CBC,00\r\n\r\n" + chave +
                              "\r\n-----END RSA PRIVATE KEY-----\r\n";
  EXPECT_EQ(ConverterPEMparaDER(cifrada), "chave DER");

  EXPECT_FALSE(EhTextoPEM("END antes de BEGIN"));
  EXPECT_EQ(ConverterPEMparaDER("END antes de BEGIN"), "");
  EXPECT_EQ(ConverterPEMparaDER("texto qualquer"), "");
}

TEST(PEMTest, CertificadoRealDaPKIDeTeste) {
  const std::string crt = teste::CaminhoCertificadoTeste("ecnpj.crt");
  EXPECT_EQ(ConverterPEMparaDER(teste::LerArquivoTeste(crt)),
            teste::ExecutarOpenSSL("x509 -in '" + crt + "' -outform DER"));
}

// A direct call would link libcrypto's own function and skip the binding.
TEST(OpenSSLLigacaoTest, DfeNaoChamaOOpenSSLDiretamente) {
  const std::string biblioteca = orv::teste::PastaBuild() + "/dfe/liborv_dfe.a";
  ASSERT_TRUE(fs::exists(biblioteca));
  FILE* p = ::popen(("nm -u --format=just-symbols '" + biblioteca + "'").c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::string diretas;
  char linha[512];
  const char* prefixos[] = {"BIO_", "EVP_", "X509", "PKCS12", "ERR_", "OPENSSL_", "OpenSSL_",
                            "OSSL_", "ASN1_", "d2i_", "i2d_", "SSL_", "CRYPTO_"};
  while (std::fgets(linha, sizeof linha, p) != nullptr) {
    const std::string s = linha;
    for (const char* pre : prefixos)
      if (s.rfind(pre, 0) == 0) diretas += s;
  }
  EXPECT_EQ(::pclose(p), 0);
  EXPECT_EQ(diretas, "");
}

}  // namespace
}  // namespace orv
