// Finding schema files by name and version, and the version texts.
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "dfe/configuration/arquivos_conf.h"
#include "dfe/tests/component_test_util.h"

namespace orv {
namespace {

using ::testing::StartsWith;
using ::testing::StrEq;
using ::testing::ThrowsMessage;

class ArquivoSchemaTest : public ::testing::Test {
 protected:
  // Writes five files into the temporary folder, four schemas and one text file, each holding an
  // empty schema element, and points the component's schema path at that folder before any test
  // runs.
  ArquivoSchemaTest() {
    // The official names are in lower case where the schema names are not.
    for (const char* nome : {"nfe_v4.00.xsd", "nfe_v3.10.xsd", "consStatServ_v4.00.xsd",
                             "retornoSimples.xsd", "leiame.txt"})
      teste::GravarArquivo(pasta / nome, "<xs:schema/>");
    dfe.Configuracoes().Arquivos().SetPathSchemas(pasta.Caminho());
  }
  teste::TPastaTemporaria pasta;
  TOrvDFe dfe;
};

// versao is the version passed in; LocalizarArquivoSchema takes it by reference, so versaoFinal is
// what the variable must hold after the call.
struct CasoSchema {
  const char* nome;
  const char* schema;
  double versao;
  const char* arquivo;  // empty: none
  double versaoFinal;
};

// Lets failure messages show a case by its name instead of its raw bytes.
void PrintTo(const CasoSchema& c, std::ostream* os) { *os << c.nome; }

// With nfe_v4.00 and nfe_v3.10 present, asking for 3.5 expects 3.10: the highest version not above
// the request. Asking for 2.0, below both, expects no file and the version set to 0. An empty
// schema name expects no file and the version left as given.
const CasoSchema kCasos[] = {
    {"VersaoExata", "nfe", 4.0, "nfe_v4.00.xsd", 4.0},
    {"VersaoMaiorCaiNaMaisAlta", "nfe", 5.0, "nfe_v4.00.xsd", 4.0},
    {"VersaoEntreDuasCaiNaMenor", "nfe", 3.5, "nfe_v3.10.xsd", 3.1},
    {"VersaoAbaixoDeTodas", "nfe", 2.0, "", 0},
    {"NomeEmOutraCaixaExato", "Nfe", 4.0, "nfe_v4.00.xsd", 4.0},
    {"NomeEmOutraCaixaPelaVersao", "NFe", 5.0, "nfe_v4.00.xsd", 4.0},
    {"SemVersaoPedeONomeSozinho", "retornoSimples", 0, "retornoSimples.xsd", 0},
    {"SemVersaoENomeAusente", "nfe", 0, "", 0},
    {"NomeVazioNaoMudaAVersao", "", 4.0, "", 4.0},
    {"OutroSchemaNaoServe", "consReciNFe", 4.0, "", 0},
};

class LocalizarArquivoSchemaTest : public ArquivoSchemaTest,
                                   public ::testing::WithParamInterface<CasoSchema> {};

// Copies the version into a local, since the call may rewrite it.
TEST_P(LocalizarArquivoSchemaTest, ArquivoEVersao) {
  const CasoSchema& c = GetParam();
  double versao = c.versao;
  const std::string arquivo = dfe.LocalizarArquivoSchema(c.schema, versao);
  // A non-empty file name is expected as folder, "/", name; an empty one expects an empty result.
  EXPECT_EQ(arquivo, *c.arquivo ? pasta.Caminho().string() + "/" + c.arquivo : "");
  EXPECT_NEAR(versao, c.versaoFinal, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Casos, LocalizarArquivoSchemaTest, ::testing::ValuesIn(kCasos),
                         [](const auto& i) { return std::string(i.param.nome); });

// The folder listing is kept per schema path, so a file added later is found only once the path
// setting changes.
TEST_F(ArquivoSchemaTest, PastaRelidaSoQuandoOCaminhoMuda) {
  double versao = 1.0;
  EXPECT_EQ(dfe.LocalizarArquivoSchema("envEvento", versao), "");

  // A file added to the same folder is not seen...
  teste::GravarArquivo(pasta / "envEvento_v1.00.xsd", "<xs:schema/>");
  versao = 1.0;
  EXPECT_EQ(dfe.LocalizarArquivoSchema("envEvento", versao), "");

  // ...until the folder setting changes.
  dfe.Configuracoes().Arquivos().SetPathSchemas(pasta.Caminho().string() + "/.");
  versao = 1.0;
  EXPECT_THAT(dfe.LocalizarArquivoSchema("envEvento", versao), testing::EndsWith("envEvento_v1.00.xsd"));
  // Six files are now in the folder but five are counted: the four .xsd of the fixture plus
  // envEvento_v1.00.xsd, so leiame.txt is left out.
  EXPECT_EQ(dfe.ArquivosSchema.Count(), 5);
  EXPECT_EQ(dfe.ArquivosSchema[0], "consStatServ_v4.00.xsd");  // sorted
}

// With no schema at all the look-up throws, and the message ends with the folder followed by "/".
TEST(SchemaPastaVaziaTest, FalhaNomeandoAPasta) {
  teste::TPastaTemporaria pasta;
  TOrvDFe dfe;
  dfe.Configuracoes().Arquivos().SetPathSchemas(pasta.Caminho());
  double versao = 4.0;
  EXPECT_THAT([&] { dfe.LocalizarArquivoSchema("nfe", versao); },
              ThrowsMessage<EOrvDFeException>(
                  StrEq("Nenhum arquivo de Schema encontrado na pasta: \n" + pasta.Caminho().string() + "/")));
}

// FormatarVersao gives two decimals and empty text for zero or below; LerVersao takes a comma as
// well as a point and gives 0 for text that is not a number; VersaoDoNomeSchema takes the digits
// after "_v", with or without anything after them.
TEST(VersaoTextoTest, FormatarLerEVersaoDoNome) {
  TOrvDFe dfe;
  EXPECT_EQ(dfe.FormatarVersao(4), "4.00");
  EXPECT_EQ(dfe.FormatarVersao(3.1), "3.10");
  EXPECT_EQ(dfe.FormatarVersao(0), "");
  EXPECT_EQ(dfe.FormatarVersao(-1), "");

  EXPECT_DOUBLE_EQ(dfe.LerVersao("4.00"), 4.0);
  EXPECT_DOUBLE_EQ(dfe.LerVersao("3,10"), 3.1);
  EXPECT_DOUBLE_EQ(dfe.LerVersao(""), 0);
  EXPECT_DOUBLE_EQ(dfe.LerVersao("v4"), 0);

  EXPECT_EQ(dfe.VersaoDoNomeSchema("consStatServ_v4.00.xsd"), "4.00");
  EXPECT_EQ(dfe.VersaoDoNomeSchema("retornoSimples.xsd"), "");
  EXPECT_EQ(dfe.VersaoDoNomeSchema("nfe_v4.00"), "4.00");
  EXPECT_EQ(dfe.VersaoDoNomeSchema("nfe_v4.00.xsd.bak"), "4.00");
}

}  // namespace
}  // namespace orv
