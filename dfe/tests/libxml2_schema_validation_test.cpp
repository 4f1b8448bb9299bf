// Schema validation of fiscal documents through the libxml2 binding.
#include "dfe/backends/libxml2_schema_validation.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "dfe/tests/fixtures/test_certificates.h"
#include "foundation/xml/xml_external_content.h"
#include "test_support/build_paths.h"

namespace orv::libxml2sign {
namespace {

using teste::LerArquivoTeste;
using ::testing::HasSubstr;
using ::testing::StartsWith;

const std::string kDados = orv::teste::PastaTestdata() + "/";
const std::string kSchemas = kDados + "schemas/PL_009_V4/";

struct CasoSchema {
  const char* nome;
  const char* documento;
  const char* schema;
  const char* erro;  // nullptr when valid; else a part of the message
};
class SchemaTest : public ::testing::TestWithParam<CasoSchema> {};

TEST_P(SchemaTest, ValidaOuDizPorQue) {
  std::string mensagem = "anterior";
  const bool valido = ValidarComSchema(LerArquivoTeste(kDados + GetParam().documento),
                                       kSchemas + GetParam().schema, mensagem);
  if (GetParam().erro == nullptr) {
    EXPECT_TRUE(valido) << mensagem;
    EXPECT_EQ(mensagem, "");
  } else {
    EXPECT_FALSE(valido);
    // Only the last error, as the library words it.
    EXPECT_THAT(mensagem, StartsWith(" --> 18"));
    EXPECT_THAT(mensagem, HasSubstr(GetParam().erro));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Documentos, SchemaTest,
    ::testing::Values(
        CasoSchema{"NFe4", "samples/nfe/nfe_layout4.compact.xml", "nfe_v4.00.xsd", nullptr},
        CasoSchema{"NFeProc4", "samples/nfe/nfeProc_layout4.compact.xml", "procNFe_v4.00.xsd",
                   nullptr},
        CasoSchema{"NFCe4", "samples/nfce/nfce_com_qrcode.compact.xml", "nfe_v4.00.xsd", nullptr},
        CasoSchema{"Inutilizacao4", "samples/inutilizacao/inutNFe_4.00_cnpj.xml",
                   "inutNFe_v4.00.xsd", nullptr},
        CasoSchema{"EventoComRetorno", "samples/events/procEventoNFe_110110_real.xml",
                   "procEventoNFe_v1.00.xsd", nullptr},
        CasoSchema{"NFCeProc310", "samples/nfce/nfeProc_nfce_v3.10_hom.compact.xml",
                   "procNFe_v3.10.xsd", nullptr},
        CasoSchema{"NFe310", "samples/negative/nfe_v3.10_signed_OK.compact.xml", "nfe_v3.10.xsd",
                   nullptr},
        CasoSchema{"SemAssinatura", "samples/nfce/nfce_unsigned_modelo_65.xml", "nfe_v4.00.xsd",
                   "Signature"},
        CasoSchema{"XFantForaDoLugar", "samples/negative/nfce_schema_invalid_xFant.xml",
                   "nfe_v4.00.xsd", "xFant"},
        // The CPF too long comes first; a bad infCpl is the last error.
        CasoSchema{"SoOUltimoErro", "samples/negative/nfeProc_schema_invalid_CPF_length.xml",
                   "procNFe_v4.00.xsd", "infCpl"},
        CasoSchema{"InutilizacaoComCPF", "samples/inutilizacao/inutNFe_4.00_cpf.xml",
                   "inutNFe_v4.00.xsd", "CPF"}),
    [](const auto& i) { return std::string(i.param.nome); });

TEST(SchemaTest, DocumentoOuSchemaQueNaoSeLe) {
  const std::string nfe = LerArquivoTeste(kDados + "samples/nfe/nfe_layout4.compact.xml");
  std::string mensagem;
  EXPECT_FALSE(ValidarComSchema("<NFe><infNFe>", kSchemas + "nfe_v4.00.xsd", mensagem));
  EXPECT_THAT(mensagem, StartsWith("Erro: Falha ao interpretar o XML \"xmlParseDoc\" --> "));

  EXPECT_FALSE(ValidarComSchema(nfe, kSchemas + "nao_existe.xsd", mensagem));
  EXPECT_THAT(mensagem, StartsWith("Erro: Schema inválido --> "));

  // An XML file that is not a schema.
  const std::string naoSchema = kDados + "samples/nfe/nfe_layout4.compact.xml";
  EXPECT_FALSE(ValidarComSchema(nfe, naoSchema, mensagem));
  EXPECT_THAT(mensagem, StartsWith("Erro: Schema inválido --> "));
}

// The library's defaults that the signer sets do not let a document read a
// file: it is refused before validation.
TEST(SchemaTest, EntidadeExternaRecusada) {
  const std::filesystem::path arquivo =
      std::filesystem::temp_directory_path() / ("orv_schema_segredo_" + std::to_string(getpid()));
  std::ofstream(arquivo) << "SEGREDO";
  std::string mensagem;
  const std::string xml = "<!DOCTYPE NFe [<!ENTITY e SYSTEM \"" + arquivo.string() +
                          "\">]><NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\">&e;</NFe>";
  EXPECT_FALSE(ValidarComSchema(xml, kSchemas + "nfe_v4.00.xsd", mensagem));
  EXPECT_EQ(mensagem, CMsgConteudoExterno);
  std::filesystem::remove(arquivo);
}

}  // namespace
}  // namespace orv::libxml2sign
