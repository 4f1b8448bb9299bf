// dfe/tests/integrator_test.cpp - the integrator exchange against a fake
// integrator that watches the input folder, on an injected clock.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "dfe/integrator/orv_integrador.h"
#include "dfe/tests/test_servers.h"
#include "foundation/util/date_time.h"
#include "foundation/util/xml_html_text.h"

namespace orv {
namespace {

namespace fs = std::filesystem;
using teste::LerArquivo;
using ::testing::ElementsAre;
using ::testing::StrEq;
using ::testing::ThrowsMessage;

// Time moves only when the component sleeps; each sleep lets the fake
// integrator look at its folders.
class RelogioFalso : public TRelogioIntegrador {
 public:
  // Drives the file exchange of TOrvIntegrador, which writes requests as XML into an input folder
  // and reads answers from an output folder, on time supplied by RelogioFalso. The fake clock
  // advances only when the component sleeps and runs AoDormir on each sleep. The fixture's fake
  // integrator runs in that callback, consuming requests and writing answers, so there is no real
  // waiting and no second thread. Inicio is the fixed start time that appears in file names as
  // 20261214100000.
  TDateTime Inicio = EncodeDateTime(2026, 12, 14, 10, 0, 0, 0);
  int64_t DecorridoMs = 0;
  std::function<void()> AoDormir;

  // TDateTime counts in days, so milliseconds are divided by 86400000; 5000 ms moves the time by
  // five seconds, which gives the -100005 suffix seen later.
  TDateTime Agora() override { return Inicio + DecorridoMs / 86400000.0; }
  void Dormir(int32_t AMs) override {
    DecorridoMs += AMs;
    // Time advances before the callback runs, so the fake integrator sees the clock already moved.
    if (AoDormir) AoDormir();
  }
};

// "%s" of an answer template made the session number.
std::string ComSessao(std::string AResposta, const std::string& ASessao) {
  // Only the first "%s" is replaced.
  const size_t pos = AResposta.find("%s");
  if (pos != std::string::npos) AResposta.replace(pos, 2, ASessao);
  return AResposta;
}

class IntegradorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(FPasta + "/in");
    fs::create_directories(FPasta + "/out");
    Integrador.SetPastaInput(FPasta + "/in");
    Integrador.SetPastaOutput(FPasta + "/out");
    // The component's command object is given the fake clock; without it, waits would be real.
    Integrador.ComandoIntegrador().Relogio = Relogio;
    Integrador.NomeComponente = "MF-e";
    Integrador.DefinirNomeMetodo("EnviarDadosVenda", false);
    // Every session number is 1234 unless a test sets a different callback.
    Integrador.OnGetNumeroSessao = [](int32_t& n) { n = 1234; };
  }

  std::vector<std::string> Arquivos(const std::string& ASubpasta) {
    std::vector<std::string> r;
    for (const auto& e : fs::directory_iterator(FPasta + "/" + ASubpasta))
      r.push_back(e.path().filename().string());
    // directory_iterator order is unspecified, so names are sorted before comparing.
    std::sort(r.begin(), r.end());
    return r;
  }

  // The fake integrator: takes each request and answers it with AResposta,
  // "%s" standing for the request's session number.
  void Responder(const std::string& AResposta) {
    Relogio->AoDormir = [this, AResposta] {
      for (const auto& e : fs::directory_iterator(FPasta + "/in")) {
        if (e.path().extension() != ".xml") continue;
        const std::string pedido = LerArquivo(e.path().string());
        Pedidos.push_back(pedido);
        fs::remove(e.path());
        // The session number is read from Identificador/Valor of the request and used both in the
        // answer file's name and in its body.
        const std::string sessao = SeparaDados(SeparaDados(pedido, "Identificador"), "Valor");
        std::ofstream(FPasta + "/out/resposta-" + sessao + ".xml") << ComSessao(AResposta, sessao);
      }
    };
  }

  teste::TPastaTemporaria FTemp;
  const std::string FPasta = FTemp.Caminho();
  std::shared_ptr<RelogioFalso> Relogio = std::make_shared<RelogioFalso>();
  TOrvIntegrador Integrador;
  std::vector<std::string> Pedidos;
};

std::string Envelope(const std::string& AMiolo) {
  // The "%s" is left for ComSessao to fill with the request's session.
  return "<Integrador><Identificador><Valor>%s</Valor></Identificador>" + AMiolo + "</Integrador>";
}

// With true as the second argument the method name is sent with an H prefix. The numeroSessao
// parameter is inserted first. A CDATA value passes through untouched while a plain "&" is
// escaped.
TEST_F(IntegradorTest, PedidoVaiComSessaoComponenteMetodoEParametros) {
  Responder(Envelope("<Resposta><retorno>123|OK</retorno></Resposta>"));
  Integrador.DefinirNomeMetodo("EnviarDadosVenda", true);
  Integrador.Parametros.Add("nomeArquivo=<![CDATA[<CFe>a&b</CFe>]]>");
  Integrador.Parametros.Add("chave=a&b");

  EXPECT_EQ(Integrador.Enviar(), "123|OK");
  ASSERT_EQ(Pedidos.size(), 1u);
  EXPECT_EQ(Pedidos[0],
            "<Integrador><Identificador><Valor>1234</Valor></Identificador>"
            "<Componente Nome=\"MF-e\"><Metodo Nome=\"HEnviarDadosVenda\"><Parametros>"
            "<Parametro><Nome>numeroSessao</Nome><Valor>1234</Valor></Parametro>"
            "<Parametro><Nome>nomeArquivo</Nome><Valor><![CDATA[<CFe>a&b</CFe>]]></Valor></Parametro>"
            "<Parametro><Nome>chave</Nome><Valor>a&amp;b</Valor></Parametro>"
            "</Parametros></Metodo></Componente></Integrador>");
  // The returned text is split on "|" into RespostaCampos.
  EXPECT_THAT(Integrador.RespostaCampos.Strings, ElementsAre("123", "OK"));
  EXPECT_EQ(Integrador.Parametros[0], "numeroSessao=1234");
  EXPECT_EQ(Integrador.ComandoIntegrador().IntegradorResposta.Identificador, 1234);
  EXPECT_TRUE(Arquivos("in").empty());
  EXPECT_TRUE(Arquivos("out").empty());  // the answer is taken
}

// A request nobody takes is removed and written again every 5 s, under a name with a time suffix,
// until the deadline passes. Per the expectations, a timeout of 10 gives 25 s, a timeout of 40
// gives 40 s, and a command value of 60 overrides a timeout of 10. The number of names seen is the
// deadline divided by 5000, e.g. 25000 / 5000 = 5.
TEST_F(IntegradorTest, PedidoNaoTomadoERefeitoACada5sAteOPrazo) {
  struct Caso { int32_t timeout, comando; int64_t esperadoMs; };
  for (const Caso c : {Caso{10, 0, 25000}, Caso{40, 0, 40000}, Caso{10, 60, 60000}}) {
    SCOPED_TRACE(c.esperadoMs);
    Relogio->DecorridoMs = 0;
    std::vector<std::string> vistos;
    Relogio->AoDormir = [&] {
      for (const auto& e : fs::directory_iterator(FPasta + "/in")) {
        const std::string nome = e.path().filename().string();
        if (std::find(vistos.begin(), vistos.end(), nome) == vistos.end()) vistos.push_back(nome);
      }
    };
    Integrador.SetTimeout(c.timeout);
    auto& comando = Integrador.ComandoIntegrador();
    EXPECT_THAT([&] { comando.EnviaComando(77, "EnviarDadosVenda-20261214100000", "<x/>", c.comando); },
                ThrowsMessage<EComandoIntegradorException>(StrEq("Sem Resposta do Integrador")));
    EXPECT_TRUE(comando.ErroTimeout);
    EXPECT_GE(Relogio->DecorridoMs, c.esperadoMs);
    EXPECT_LT(Relogio->DecorridoMs, c.esperadoMs + 1000);
    EXPECT_TRUE(Arquivos("in").empty());
    ASSERT_GE(vistos.size(), 2u);
    // The first request file name is lower-cased and ends with the session, 77.
    EXPECT_EQ(vistos[0], "enviardadosvenda-20261214100000-77.xml");
    EXPECT_EQ(vistos[1], "enviardadosvenda-20261214100000-77-100005.xml");  // time suffix
    EXPECT_EQ(vistos.size(), static_cast<size_t>(c.esperadoMs / 5000));
  }
}

// An answer carrying session 99 is left in the output folder while the component waits for its
// own.
TEST_F(IntegradorTest, RespostaDeOutraSessaoFicaNaPasta) {
  std::ofstream(FPasta + "/out/outra.xml") << ComSessao(Envelope("<retorno>x</retorno>"), "99");
  Responder(Envelope("<retorno>meu</retorno>"));
  EXPECT_EQ(Integrador.Enviar(), "meu");
  EXPECT_THAT(Arquivos("out"), ElementsAre("outra.xml"));
}

struct CasoResposta {
  const char* nome;
  std::string resposta;   // "%s" is the session number
  std::string retorno;    // what Enviar returns
  std::string erro;       // EIntegradorException message, when it raises
};
// Enviar returns retorno when present, otherwise Resposta, and otherwise the whole answer. An EE
// code also returns the whole answer, an answer holding only Erro raises, and a backslash and
// quote are stripped from the returned text.
const CasoResposta kCasosResposta[] = {
    {"Retorno", Envelope("<retorno>1|2</retorno><Resposta>r</Resposta>"), "1|2", ""},
    {"Resposta", Envelope("<Resposta>r</Resposta>"), "r", ""},
    {"SemGruposVemInteira", Envelope("<outro>z</outro>"),
     ComSessao(Envelope("<outro>z</outro>"), "1234"), ""},
    {"CodigoEEVemInteira",
     Envelope("<IntegradorResposta><Codigo>EE</Codigo><Valor>v</Valor></IntegradorResposta>"
              "<retorno>ignorado</retorno>"),
     ComSessao(Envelope("<IntegradorResposta><Codigo>EE</Codigo><Valor>v</Valor></IntegradorResposta>"
              "<retorno>ignorado</retorno>"), "1234"),
     ""},
    {"SoErro", Envelope("<Erro>Falha no MF-e</Erro>"), "", "Falha no MF-e"},
    {"BarraEAspasRetiradas", Envelope("<retorno>\\\"a|b</retorno>"), "a|b", ""},
};
class RespostaIntegradorTest : public IntegradorTest,
                               public ::testing::WithParamInterface<CasoResposta> {};
TEST_P(RespostaIntegradorTest, RetornoOuErro) {
  Responder(GetParam().resposta);
  if (GetParam().erro.empty()) {
    EXPECT_EQ(Integrador.Enviar(), GetParam().retorno);
  } else {
    EXPECT_THAT([&] { Integrador.Enviar(); },
                ThrowsMessage<EIntegradorException>(StrEq(GetParam().erro)));
  }
}
INSTANTIATE_TEST_SUITE_P(Casos, RespostaIntegradorTest, ::testing::ValuesIn(kCasosResposta),
                         [](const auto& i) { return std::string(i.param.nome); });

// A session number of 0 or -5 is replaced by one between 0 and 999998.
TEST_F(IntegradorTest, SessaoENomeDoMetodo) {
  Responder(Envelope("<retorno>ok</retorno>"));
  for (int32_t dada : {0, -5}) {
    Integrador.OnGetNumeroSessao = [dada](int32_t& n) { n = dada; };
    Integrador.ReiniciarComando();
    Integrador.DefinirNomeMetodo("ConsultarMFe", false);
    EXPECT_EQ(Integrador.Enviar(), "ok");
    EXPECT_GE(Integrador.NumeroSessao, 0);
    EXPECT_LE(Integrador.NumeroSessao, 999998);
    EXPECT_NE(Integrador.NumeroSessao, dada < 0 ? dada : -1);
  }
  // ReiniciarComando clears the method name, so Enviar without DefinirNomeMetodo raises.
  Integrador.ReiniciarComando();
  EXPECT_THAT([&] { Integrador.Enviar(); },
              ThrowsMessage<EIntegradorException>(StrEq("NomeMetodo não definido")));
}

TEST_F(IntegradorTest, LogECopiasDeSeguranca) {
  Responder(Envelope("<retorno>ok</retorno>"));
  std::vector<std::string> linhas;
  // Lines on which the handler sets Tratado stay out of the log file, as the absent
  // AguardaArqResposta shows.
  Integrador.OnGravarLog = [&](const std::string& l, bool& Tratado) {
    linhas.push_back(l);
    Tratado = l.find("AguardaArqResposta") != std::string::npos;
  };
  Integrador.ArqLOG = FPasta + "/integrador.log";
  Integrador.SetPastaBackup(FPasta + "/bkp");
  Integrador.Enviar();
  const std::string log = LerArquivo(Integrador.ArqLOG);
  EXPECT_THAT(log, ::testing::HasSubstr(" - Sessão: 1234, Dados: <Integrador>"));
  EXPECT_THAT(log, ::testing::Not(::testing::HasSubstr("AguardaArqResposta")));
  // Backups go under a folder named for the day, holding the response copy and the lower-cased
  // request name.
  EXPECT_THAT(Arquivos("bkp/20261214"),
              ElementsAre("EnviarDadosVenda-20261214100000-resposta-1234.xml",
                          "enviardadosvenda-20261214100000-1234.xml"));
}

}  // namespace
}  // namespace orv
