// The send thread: what its caller sees once the thread has answered.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "dfe/backends/http_backend.h"
#include "dfe/dfe_ssl.h"
#include "dfe/send_thread.h"
#include "dfe/tests/dfe_test_util.h"

namespace orv {
namespace {

// Answers after a short pause with a status and a header of its own; each
// thread gets a back-end of its own, as a transport's.
class TBackEndAtrasado : public TDFeSSLHttpClass {
 public:
  using TDFeSSLHttpClass::TDFeSSLHttpClass;
  void Executar() override {
    PrepararRequisicao();
    std::this_thread::sleep_for(std::chrono::microseconds(300));
    CabecalhoResposta.Clear();
    CabecalhoResposta.Add("X-Recibo: 351000000000001");
    DadosResposta = "<aceito/>";
    HTTPResultCode = 202;
  }
  std::unique_ptr<TDFeSSLHttpClass> NovaInstancia() const override {
    return std::make_unique<TBackEndAtrasado>(DFeSSL);
  }
};

// A caller polling without pause sees the answer the moment it lands: by
// then the exchange's status and headers must be there too.
TEST(ThreadDeEnvio, StatusECabecalhosChegamComAResposta) {
  teste::TDFeSSLTeste ssl;
  const TBackEndAtrasado modelo(ssl);
  for (int i = 0; i < 300; ++i) {
    TDFeSendThread envio(&ssl, modelo, "<env/>", "https://sefaz.exemplo/ws", "acao",
                         "application/soap+xml", "", true);
    while (!envio.Terminado()) {
    }
    const TResultadoEnvio r = envio.Resultado();
    ASSERT_EQ(r.Resposta, "<aceito/>") << i;
    ASSERT_EQ(r.HTTPResultCode, 202) << i;
    ASSERT_EQ(r.CabecalhoResposta.Text(), "X-Recibo: 351000000000001\r\n") << i;
  }
}

TEST(ThreadDeEnvio, FacadeCopiaStatusECabecalhosDaTroca) {
  teste::TDFeSSLTeste ssl;
  ssl.UseCertificateHTTP = false;
  ssl.TimeOutPorThread = true;
  ssl.TrocarClasseHttp(std::make_unique<TBackEndAtrasado>(ssl));
  ssl.ClasseHttp().CabecalhoResposta.Add("X-Antigo: de outra troca");
  EXPECT_EQ(ssl.EnviarRequisicao("<env/>", "https://sefaz.exemplo/ws", "acao"), "<aceito/>");
  EXPECT_EQ(ssl.CodigoRespostaHttp(), 202);
  EXPECT_EQ(ssl.ClasseHttp().CabecalhoResposta.Text(), "X-Recibo: 351000000000001\r\n");
}

}  // namespace
}  // namespace orv
