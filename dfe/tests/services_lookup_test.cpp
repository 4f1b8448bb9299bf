// Look-ups in the services table: versions, "Usar" redirects, the auxiliary
// sections and where the table comes from. The table of these tests points
// at 127.0.0.1 only.
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "dfe/configuration/arquivos_conf.h"
#include "dfe/tests/component_test_util.h"
#include "foundation/util/ini_file.h"
#include "test_support/build_paths.h"

namespace orv {
namespace {

using ::testing::StartsWith;
using ::testing::StrEq;
using ::testing::ThrowsMessage;

// The rules table is read from the source tree, so it is found wherever the tests are built.
const std::string kTabelaTeste = orv::teste::PastaFontes() + "/dfe/tests/data/servicos_regras.ini";

class ServicosTest : public ::testing::Test {
 protected:
  // Every test of this fixture starts from the rules table rather than the table compiled into the
  // library.
  ServicosTest() { dfe.Configuracoes().Arquivos().SetIniServicos(kTabelaTeste); }
  teste::TDFeTeste dfe;
};

// When erro is not empty, the look-up must throw with exactly that text, and url and versaoFinal
// are not checked.
struct CasoServico {
  const char* nome;
  const char* modelo;
  const char* uf;
  const char* servico;
  double versao;
  const char* url;
  double versaoFinal;
  const char* erro;  // empty when the look-up succeeds
};

// A version between two versioned keys takes the lower one (4.5 gives 4.0). A version below every
// versioned key falls back to the key without a version and keeps the version asked for (2.5 stays
// 2.5). A key written with a comma still matches (3.0 gives 2.0). Section names are model, UF and
// "_P" for production, as the messages show with "NFCe_MG_P".
const CasoServico kCasos[] = {
    {"QRCodeNaPropriaSecaoSemSeguirUsar", "NFCe", "AC", "URL-QRCode", 0,
     "http://127.0.0.1/ac/qrcode", 0, ""},
    {"ServicoSoNoDestinoDoUsar", "NFCe", "AC", "NfeAutorizacao", 4.0,
     "https://127.0.0.1/svrs/autorizacao4", 4.0, ""},
    {"VersaoEntreChavesFicaNaMenor", "NFCe", "AC", "NfeAutorizacao", 4.5,
     "https://127.0.0.1/svrs/autorizacao4", 4.0, ""},
    {"VersaoAbaixoDasChavesUsaASemVersao", "NFCe", "AC", "NfeStatusServico", 2.5,
     "https://127.0.0.1/svrs/status", 2.5, ""},
    {"SemVersaoNemChaveSemVersaoSegueUsar", "NFe", "XX", "NfeStatusServico", 2.5,
     "https://127.0.0.1/yy/status", 2.5, ""},
    {"VersaoExata", "NFe", "XX", "NfeStatusServico", 4.0, "https://127.0.0.1/xx/status400", 4.0,
     ""},
    {"VersaoComVirgulaNaChave", "NFe", "YY", "NfeInutilizacao", 3.0,
     "https://127.0.0.1/yy/inut200", 2.0, ""},
    {"ChaveVaziaSegueUsar", "NFe", "XX", "NfeConsultaCadastro", 4.0,
     "https://127.0.0.1/yy/cadastro", 4.0, ""},
    {"ChaveVaziaSemUsar", "NFCe", "MG", "NfeConsultaCadastro", 4.0, "", 0,
     "URL para o serviço \"NfeConsultaCadastro\" não encontrada na sessão \"NFCe_MG_P\" no "
     "arquivo \"OrvNFeServicos\""},
    {"RedirecionamentoCircular", "NFe", "A", "NfeStatusServico", 4.0, "", 0,
     "Redirecionamento circular detectado: Sessão \"NFe_A_P\" no arquivo \"OrvNFeServicos\""},
    {"NomeContidoEmSecaoVisitadaContaComoVisitado", "NFe", "SUB", "NfeStatusServico", 4.0, "", 0,
     "Redirecionamento circular detectado: Sessão \"SUB_P\" no arquivo \"OrvNFeServicos\""},
    {"UsarParaSecaoInexistente", "NFe", "SEM", "NfeStatusServico", 4.0, "", 0,
     "Sessão \"NFe_NADA_P\", não encontrada no arquivo \"OrvNFeServicos\""},
    {"SecaoInexistente", "NFe", "ZZ", "NfeStatusServico", 4.0, "", 0,
     "Sessão \"NFe_ZZ_P\", não encontrada no arquivo \"OrvNFeServicos\""},
    {"ModeloVazio", "", "AC", "NfeStatusServico", 4.0, "", 0, "ModeloDFe não pode ser vazio"},
    {"UFVazia", "NFe", "", "NfeStatusServico", 4.0, "", 0, "UF não pode ser vazia"},
};

// Shows a case by its name in failure messages.
void PrintTo(const CasoServico& c, std::ostream* os) { *os << c.nome; }

class LocalizarServicoTest : public ServicosTest,
                             public ::testing::WithParamInterface<CasoServico> {};

// The version is copied because LocalizarServico rewrites it with the version of the key it used.
TEST_P(LocalizarServicoTest, EnderecoEVersao) {
  const CasoServico& c = GetParam();
  double versao = c.versao;
  std::string url;
  // Failing cases stop after the exception check, since url and version are then left as they
  // were.
  if (*c.erro) {
    EXPECT_THAT([&] { dfe.LocalizarServico(c.modelo, c.uf, taProducao, c.servico, versao, url); },
                ThrowsMessage<EOrvDFeException>(StrEq(c.erro)));
    return;
  }
  dfe.LocalizarServico(c.modelo, c.uf, taProducao, c.servico, versao, url);
  EXPECT_EQ(url, c.url);
  EXPECT_DOUBLE_EQ(versao, c.versaoFinal);
  // UrlServico and VersaoServico are called with the original version and must agree with the full
  // look-up.
  EXPECT_EQ(dfe.UrlServico(c.modelo, c.uf, taProducao, c.servico, c.versao), c.url);
  EXPECT_DOUBLE_EQ(dfe.VersaoServico(c.modelo, c.uf, taProducao, c.servico, c.versao),
                   c.versaoFinal);
}

INSTANTIATE_TEST_SUITE_P(Casos, LocalizarServicoTest, ::testing::ValuesIn(kCasos),
                         [](const auto& i) { return std::string(i.param.nome); });

// The longer overload also returns the service namespace and the SOAP action, read from the
// sections the matched section names.
TEST_F(ServicosTest, NamespaceEAcaoDasSecoesNomeadas) {
  double versao = 4.0;
  std::string url, servico, soap;
  // Section NFe_XX_P matches version 4.0 exactly and names its own auxiliary sections.
  dfe.LocalizarServico("NFe", "XX", taProducao, "NfeStatusServico", versao, url, servico, soap);
  EXPECT_EQ(url, "https://127.0.0.1/xx/status400");
  EXPECT_EQ(servico, "http://127.0.0.1/wsdl/status4");
  EXPECT_EQ(soap, "http://127.0.0.1/wsdl/status4/acao");

  // After a redirect all three come from the new section, which names none.
  dfe.LocalizarServico("NFe", "XX", taProducao, "NfeConsultaCadastro", versao, url, servico, soap);
  EXPECT_EQ(url, "https://127.0.0.1/yy/cadastro");
  EXPECT_EQ(servico, "");
  EXPECT_EQ(soap, "");
}

// When Schemas maps a service to a schema name, the version of the schema file found for it
// replaces the version asked for: 4.0 becomes 1.0 from envEvento_v1.00.xsd, while the address
// still comes from the 4.0 key.
TEST_F(ServicosTest, VersaoDoSchemaSubstituiADaTabela) {
  teste::TPastaTemporaria schemas;
  teste::GravarArquivo(schemas / "envEvento_v1.00.xsd", "<xs:schema/>");
  dfe.Configuracoes().Arquivos().SetPathSchemas(schemas.Caminho());
  // Every other service maps to empty text, meaning no schema is looked up for it.
  dfe.Schemas = [](const std::string& s) { return s == "RecepcaoEvento" ? "envEvento" : ""; };

  double versao = 4.0;
  std::string url;
  dfe.LocalizarServico("NFe", "XX", taProducao, "RecepcaoEvento", versao, url);
  EXPECT_EQ(url, "https://127.0.0.1/xx/evento4");
  EXPECT_DOUBLE_EQ(versao, 1.0);
}

// Text put into Params by the program answers before the file and the compiled-in table; here a
// homologation section, "_H", with a versioned key.
TEST_F(ServicosTest, ParamsDoProgramaValemSobreArquivoETabelaEmbutida) {
  TWebServicesConf& ws = dfe.Configuracoes().WebServices();
  ws.Params().SetText("[NFe_SP_H]\r\nNfeStatusServico_4.00=https://127.0.0.1/programa\r\n");
  EXPECT_EQ(dfe.UrlServico("NFe", "SP", taHomologacao, "NfeStatusServico", 4), "https://127.0.0.1/programa");
}

// The services file is read into Params once; later look-ups and CarregarServicos(false) keep
// Params while it holds anything.
TEST_F(ServicosTest, TabelaCarregadaUmaVezERecarregadaDosParams) {
  teste::TPastaTemporaria pasta;
  const std::string arquivo = pasta / "servicos.ini";
  teste::GravarArquivo(arquivo, "[NFe_SP_P]\nNfeStatusServico=https://127.0.0.1/primeiro\n");
  dfe.Configuracoes().Arquivos().SetIniServicos(arquivo);
  EXPECT_EQ(dfe.UrlServico("NFe", "SP", taProducao, "NfeStatusServico", 4), "https://127.0.0.1/primeiro");

  // The file is not read again: not on the next look-up, not on a reload.
  teste::GravarArquivo(arquivo, "[NFe_SP_P]\nNfeStatusServico=https://127.0.0.1/segundo\n");
  EXPECT_EQ(dfe.UrlServico("NFe", "SP", taProducao, "NfeStatusServico", 4), "https://127.0.0.1/primeiro");
  dfe.CarregarServicos(false);
  EXPECT_EQ(dfe.UrlServico("NFe", "SP", taProducao, "NfeStatusServico", 4), "https://127.0.0.1/primeiro");

  // Emptied Params are filled from the file again.
  dfe.Configuracoes().WebServices().Params().Clear();
  dfe.CarregarServicos(false);
  EXPECT_EQ(dfe.UrlServico("NFe", "SP", taProducao, "NfeStatusServico", 4), "https://127.0.0.1/segundo");
}

// A services file that does not exist makes the look-up fall back to the table compiled into the
// library.
TEST_F(ServicosTest, SemArquivoUsaORecursoEmbutido) {
  teste::TPastaTemporaria pasta;
  dfe.Configuracoes().Arquivos().SetIniServicos(pasta / "nao_existe.ini");
  EXPECT_THAT(dfe.UrlServico("NFe", "SP", taProducao, "NfeStatusServico", 4),
              StartsWith("https://nfe.fazenda.sp.gov.br/"));
}

// A plain TOrvDFe with no services file looks for a compiled-in resource under its own name, finds
// none and throws.
TEST(ServicosRecursoTest, RecursoInexistenteFalha) {
  TOrvDFe dfe;  // the base component's resource name, "OrvServicos", names none
  teste::TPastaTemporaria pasta;
  dfe.Configuracoes().Arquivos().SetIniServicos(pasta / "nao_existe.ini");
  EXPECT_THAT([&] { dfe.UrlServico("NFe", "SP", taProducao, "NfeStatusServico", 4); },
              ThrowsMessage<EOrvException>(StrEq("Recurso \"OrvServicos\" não encontrado")));
}

}  // namespace
}  // namespace orv
