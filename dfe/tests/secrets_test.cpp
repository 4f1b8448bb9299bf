// No password or PFX byte, raw or in Base64, in what the library says: its
// failure messages, and the whole output of a run of the other dfe tests.
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <functional>
#include <vector>

#include "dfe/backends/http_backend.h"
#include "dfe/dfe_ssl.h"
#include "dfe/tests/dfe_test_util.h"
#include "dfe/tests/fixtures/test_certificates.h"
#include "foundation/dfe/base64.h"

namespace orv {
namespace {

using teste::CaminhoCertificadoTeste;
using teste::kSenhaCertificadosTeste;
using teste::LerArquivoTeste;

constexpr const char* kSenhaErrada = "Senha-Errada#9";
using teste::TSegredos;

class TServidorDePFX : public TDFeSSLHttpClass {
 public:
  using TDFeSSLHttpClass::TDFeSSLHttpClass;
  void Executar() override {
    PrepararRequisicao();
    DadosResposta = Corpo;
    HTTPResultCode = Status;
  }
  std::string Corpo;
  int32_t Status = 200;
};

TEST(SegredosTest, MensagensDeFalhaNaoTrazemSenhaNemPFX) {
  const TSegredos segredos({kSenhaErrada});
  const std::string pfx = LerArquivoTeste(CaminhoCertificadoTeste("ecnpj.pfx"));
  teste::TDFeSSLTeste ssl;
  ssl.SetSSLCryptLib(cryOpenSSL);
  auto servidor = std::make_unique<TServidorDePFX>(ssl);
  auto* s = servidor.get();
  ssl.TrocarClasseHttp(std::move(servidor));

  const std::vector<std::function<void()>> falhas = {
      [&] {  // wrong password
        ssl.SetSenha(kSenhaErrada);
        ssl.SetDadosPFX(pfx);
        ssl.CarregarCertificadoSeNecessario();
      },
      [&] {  // right password, truncated PFX
        ssl.SetSenha(kSenhaCertificadosTeste);
        ssl.SetDadosPFX(pfx.substr(0, pfx.size() / 2));
        ssl.CarregarCertificadoSeNecessario();
      },
      [&] {  // a download the server refuses, with the PFX as its body
        ssl.SetURLPFX("https://exemplo/a.pfx");
        s->Corpo = pfx;
        s->Status = 500;
        ssl.CarregarCertificadoSeNecessario();
      },
      [&] {  // a downloaded PFX with another password
        ssl.SetSenha(kSenhaErrada);
        ssl.SetURLPFX("https://exemplo/b.pfx");
        s->Status = 200;
        ssl.CarregarCertificadoSeNecessario();
      },
      [&] {  // a CNPJ that does not match the certificate
        ssl.SetSenha(kSenhaCertificadosTeste);
        ssl.SetDadosPFX(pfx);
        ssl.ConferirCNPJComCertificado("11444777000161");
      },
  };
  for (size_t i = 0; i < falhas.size(); ++i) {
    SCOPED_TRACE(i);
    try {
      falhas[i]();
      ADD_FAILURE() << "devia falhar";
    } catch (const std::exception& e) {
      EXPECT_EQ(segredos.Encontrado(e.what()), "") << e.what();
    }
  }
}

TEST(SegredosTest, SaidaDeUmaExecucaoCompletaNaoTrazSegredos) {
  char executavel[PATH_MAX] = {0};
  ASSERT_GT(::readlink("/proc/self/exe", executavel, sizeof executavel - 1), 0);
  const std::string comando =
      std::string("'") + executavel + "' --gtest_filter=-SegredosTest.* 2>&1";
  FILE* p = ::popen(comando.c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::string saida;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) saida.append(buf, n);
  ::pclose(p);
  ASSERT_NE(saida.find("PASSED"), std::string::npos) << saida;
  EXPECT_EQ(TSegredos({kSenhaErrada}).Encontrado(saida), "");
}

}  // namespace
}  // namespace orv
