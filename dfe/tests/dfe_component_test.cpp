// The base component: saving XML files, errors through the log, its links
// to the mail and integrator components, the facade it loads and the
// issuer's time.
#include <filesystem>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "dfe/configuration/arquivos_conf.h"
#include "dfe/integrator/orv_integrador.h"
#include "dfe/mail/orv_mail.h"
#include "dfe/tests/component_test_util.h"
#include "foundation/dfe/component_time_zone.h"
#include "foundation/util/file_stamp.h"

namespace orv {
namespace {

using ::testing::ElementsAre;
using ::testing::StrEq;
using ::testing::ThrowsMessage;

// The save puts this declaration in front of content that lacks it, so saved files are compared
// against this prefix plus the body.
const std::string kDeclaracao = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

// Each test gets a temporary folder, a component whose configured save folder is pasta/Docs, and a
// log hook that records every line and reports it as handled according to tratar.
class SalvarXmlTest : public ::testing::Test {
 protected:
  SalvarXmlTest() {
    dfe.Configuracoes().Arquivos().SetPathSalvar(pasta / "Docs");
    // The hook copies tratar into tratado, so a test that sets tratar to true makes errors return
    // false instead of throwing (see SemNomeDeArquivo).
    dfe.OnGerarLog = [this](const std::string& linha, bool& tratado) {
      log.push_back(linha);
      tratado = tratar;
    };
  }
  teste::TPastaTemporaria pasta;
  TOrvDFe dfe;
  std::vector<std::string> log;
  bool tratar = false;
};

TEST_F(SalvarXmlTest, PastaDoNomeDoArgumentoOuDaConfiguracao) {
  // The file name carries its own folder, which wins over the folder argument; the "<->" sequences
  // in the content are gone from the saved bytes, which read "<a>1</a>".
  EXPECT_TRUE(dfe.SalvarArquivoXml(pasta / "propria/a.xml", "<a><-><->1</a>", pasta / "arg"));
  EXPECT_EQ(teste::LerArquivo(pasta / "propria/a.xml"), kDeclaracao + "<a>1</a>");
  // The folder argument is not even created when the file name already names a folder.
  EXPECT_FALSE(std::filesystem::exists(pasta / "arg"));

  // A bare name goes into the folder argument, and nested folders such as arg/sub are created.
  EXPECT_TRUE(dfe.SalvarArquivoXml("b.xml", "<b/>", pasta / "arg/sub"));
  EXPECT_EQ(teste::LerArquivo(pasta / "arg/sub/b.xml"), kDeclaracao + "<b/>");

  // With no folder argument the configured Docs folder is used; content that already starts with
  // the declaration gets no second one.
  EXPECT_TRUE(dfe.SalvarArquivoXml("c.xml", kDeclaracao + "<c/>"));
  EXPECT_EQ(teste::LerArquivo(pasta / "Docs/c.xml"), kDeclaracao + "<c/>");

  // Replaces what was there.
  EXPECT_TRUE(dfe.SalvarArquivoXml("c.xml", "<d/>", "", false));
  EXPECT_EQ(teste::LerArquivo(pasta / "Docs/c.xml"), kDeclaracao + "<d/>");
  // Successful saves write nothing to the log.
  EXPECT_TRUE(log.empty());
}

// A file that already holds the bytes is not written again (each write
// waits for the disk); other bytes replace it.
TEST_F(SalvarXmlTest, MesmoConteudoNaoEGravadoDeNovo) {
  const std::string arquivo = pasta / "a.xml";
  ASSERT_TRUE(dfe.SalvarArquivoXml(arquivo, "<a>1</a>"));
  // The file stamp taken after the first save; an equal stamp after the next call shows no write
  // happened.
  const TSeloArquivo selo = SeloDoArquivo(arquivo);
  // Adding the declaration gives exactly the bytes already stored, so this counts as the same
  // content.
  EXPECT_TRUE(dfe.SalvarArquivoXml(arquivo, kDeclaracao + "<a>1</a>"));
  EXPECT_EQ(SeloDoArquivo(arquivo), selo);
  // Each value differs from the stored bytes, even by one trailing space; the empty string is
  // saved as the bare declaration.
  for (const std::string outro : {"<a>2</a>", "<a>1</a> ", ""}) {
    SCOPED_TRACE(outro);
    EXPECT_TRUE(dfe.SalvarArquivoXml(arquivo, outro));
    EXPECT_EQ(teste::LerArquivo(arquivo), kDeclaracao + outro);
  }
}

TEST_F(SalvarXmlTest, SemNomeDeArquivo) {
  // A path ending in a separator has no file name; with tratar false the error is logged with the
  // "ERRO: " prefix and then thrown.
  EXPECT_THAT([&] { dfe.SalvarArquivoXml(pasta / "x/", "<a/>"); },
              ThrowsMessage<EOrvDFeException>(
                  StrEq("Erro ao salvar.\nNome de arquivo não informado")));
  EXPECT_THAT(log, ElementsAre("ERRO: Erro ao salvar.\nNome de arquivo não informado"));

  // The hook now reports errors as handled, so the empty name makes the call return false rather
  // than throw.
  tratar = true;
  EXPECT_FALSE(dfe.SalvarArquivoXml("", "<a/>"));
}

TEST_F(SalvarXmlTest, PastaQueNaoPodeSerCriada) {
  // A regular file named "ocupado" blocks creating a folder with that name.
  teste::GravarArquivo(pasta / "ocupado", "um arquivo");
  EXPECT_THROW(dfe.SalvarArquivoXml(pasta / "ocupado/a.xml", "<a/>"), EOrvDFeException);
  ASSERT_EQ(log.size(), 1u);
  // rfind at position 0 tests only the prefix; the rest of the message is not pinned.
  EXPECT_EQ(log[0].rfind("ERRO: Erro ao salvar.\n", 0), 0u);
}

// Without a hook LevantarErro throws the message unchanged; with a hook that reports handled it
// only logs, joining the cause's what() after a newline.
TEST(LevantarErroTest, RegistraELevantaSalvoSeTratado) {
  TOrvDFe dfe;
  EXPECT_THAT([&] { dfe.LevantarErro("Falha"); },
              ThrowsMessage<EOrvDFeException>(StrEq("Falha")));

  std::vector<std::string> log;
  dfe.OnGerarLog = [&](const std::string& linha, bool& tratado) {
    log.push_back(linha);
    tratado = true;
  };
  const std::runtime_error causa("detalhe");
  dfe.LevantarErro("Falha", &causa);
  EXPECT_THAT(log, ElementsAre("ERRO: Falha\ndetalhe"));

  // Starting at true shows that ChamarOnGerarLog resets the flag; an empty line never reaches the
  // hook, so the log keeps one entry.
  bool tratado = true;
  dfe.ChamarOnGerarLog("", tratado);
  EXPECT_FALSE(tratado);
  EXPECT_EQ(log.size(), 1u);
}


TEST(LigacoesTest, EmailSemComponenteAssociado) {
  TOrvDFe dfe;
  // With no mail component linked, the call throws before anything is sent.
  EXPECT_THAT([&] { dfe.EnviarPorEmail("contador@loja.com.br", "Notas"); },
              ThrowsMessage<EOrvDFeException>(StrEq("Componente OrvMail não associado")));
}

// Deleting a linked component clears the base component's link to it; deleting an unlinked one of
// the same type leaves the link alone, and the mail and integrator links are tracked separately.
TEST(LigacoesTest, LigacoesSomemQuandoOComponenteEhLiberado) {
  TOrvDFe dfe;
  auto* mail = new TOrvMail;
  auto* outroMail = new TOrvMail;
  auto* integrador = new TOrvIntegrador;
  dfe.SetMAIL(mail);
  dfe.SetIntegrador(integrador);

  delete outroMail;  // not linked: the link stays
  EXPECT_EQ(dfe.MAIL(), mail);
  delete mail;
  EXPECT_EQ(dfe.MAIL(), nullptr);
  EXPECT_EQ(dfe.Integrador(), integrador);
  delete integrador;
  EXPECT_EQ(dfe.Integrador(), nullptr);
}

TEST(LigacoesTest, ComponenteLiberadoAntesDoEmail) {
  // The mail component is created first, so it is destroyed after the base component that linked
  // to it.
  TOrvMail mail;
  {
    TOrvDFe dfe;
    dfe.SetMAIL(&mail);
  }
  SUCCEED();  // the mail component outlives it without a dangling notice
}

// Building the component copies its configuration into the security facade, and a callback set on
// the component is installed in the facade too.
TEST(FachadaTest, CarregadaDaConfiguracaoAoCriar) {
  teste::TDFeTeste dfe;
  EXPECT_EQ(dfe.Seguranca().NameSpaceURI, "http://www.portalfiscal.inf.br/nfe");
  EXPECT_EQ(dfe.Seguranca().TimeOut, 5000);

  bool chamado = false;
  dfe.SetOnAntesDeAssinar([&](std::string&, const std::string&, const std::string&,
                              const std::string&, const std::string&, const std::string&) {
    chamado = true;
  });
  // The cast to bool on a std::function reports whether a target is set.
  ASSERT_TRUE(static_cast<bool>(dfe.Seguranca().AntesDeAssinar));
  std::string xml;
  // Calling through the component's getter reaches the same callback that was installed.
  dfe.OnAntesDeAssinar()(xml, "", "", "", "", "");
  EXPECT_TRUE(chamado);
}

// In tzPCN mode the time follows the configured state: the local time converted to UTC, minus 240
// minutes; in system mode it is the plain local time.
TEST(FusoDoComponenteTest, HoraDoEmitenteEmOutroEstado) {
  teste::TDFeTeste dfe;
  TWebServicesConf& ws = dfe.Configuracoes().WebServices();
  ws.SetUF("AM");  // -04:00 all year
  ws.TimeZoneConf.SetModoDeteccao(tzPCN);
  // Times are counted in days, so one minute is 1/1440 of a day, about 0.000694; it serves as the
  // tolerance.
  constexpr double kUmMinuto = 1.0 / (24 * 60);
  EXPECT_NEAR(AgoraNoFusoDoComponente(dfe), DataHoraLocalParaUTC("", Now()) - 240 * kUmMinuto,
              kUmMinuto);

  ws.TimeZoneConf.SetModoDeteccao(tzSistema);
  EXPECT_NEAR(AgoraNoFusoDoComponente(dfe), Now(), kUmMinuto);
  // Sets the shared time-zone setting to system mode as well, so it does not stay in another mode
  // after this test.
  TimeZoneConfCompartilhado().SetModoDeteccao(tzSistema);
}

}  // namespace
}  // namespace orv
