// Schema validation of fiscal documents through the libxml2 binding.
#include "dfe/backends/libxml2_schema_validation.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <thread>
#include <vector>

#include "dfe/tests/fixtures/test_certificates.h"
#include "foundation/xml/libxml2_binding.h"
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

// A schema in a folder of its own: principal.xsd includes tipos.xsd, where
// a <nota> of at most three characters is defined.
class SchemaGuardadoTest : public ::testing::Test {
 protected:
  const std::filesystem::path FPasta = std::filesystem::temp_directory_path() /
                                       ("orv_schema_guardado_" + std::to_string(getpid()));
  void SetUp() override {
    std::filesystem::create_directories(FPasta);
    Escrever("principal.xsd", Principal("TNota"));
    Escrever("tipos.xsd", Tipos(3));
  }
  void TearDown() override { std::filesystem::remove_all(FPasta); }

  static std::string Principal(const std::string& tipo) {
    return "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">"
           "<xs:include schemaLocation=\"tipos.xsd\"/>"
           "<xs:element name=\"nota\" type=\"" + tipo + "\"/></xs:schema>";
  }
  static std::string Tipos(int maximo) {
    return "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">"
           "<xs:simpleType name=\"TNota\"><xs:restriction base=\"xs:string\">"
           "<xs:maxLength value=\"" + std::to_string(maximo) + "\"/></xs:restriction>"
           "</xs:simpleType></xs:schema>";
  }
  void Escrever(const std::string& nome, const std::string& texto) {
    std::ofstream(FPasta / nome, std::ios::binary | std::ios::trunc) << texto;
  }
  // A new file renamed over the old one, as an update puts it in place.
  void Substituir(const std::string& nome, const std::string& texto) {
    Escrever(nome + ".novo", texto);
    std::filesystem::rename(FPasta / (nome + ".novo"), FPasta / nome);
  }
  bool Valida(const std::string& xml, std::string& mensagem) {
    return ValidarComSchema(xml, (FPasta / "principal.xsd").string(), mensagem);
  }
};

// The compiled schema is kept, but a file of it changed on disk is read
// again by the next validation: the one named and the one it includes,
// renamed over or written in place.
TEST_F(SchemaGuardadoTest, ArquivoMudadoNoDiscoValeNaProximaValidacao) {
  struct Caso {
    const char* oque;
    std::function<void()> mudar;  // each lets "abcd" through
  };
  const Caso casos[] = {
      {"incluído substituído", [&] { Substituir("tipos.xsd", Tipos(5)); }},
      {"incluído reescrito", [&] { Escrever("tipos.xsd", Tipos(10)); }},
      {"principal substituído", [&] { Substituir("principal.xsd", Principal("xs:string")); }},
      {"principal reescrito", [&] { Escrever("principal.xsd", Principal("xs:token")); }},
  };
  std::string mensagem;
  for (const Caso& caso : casos) {
    Escrever("principal.xsd", Principal("TNota"));
    Escrever("tipos.xsd", Tipos(3));
    ASSERT_TRUE(Valida("<nota>abc</nota>", mensagem)) << caso.oque << mensagem;
    ASSERT_FALSE(Valida("<nota>abcd</nota>", mensagem)) << caso.oque;
    caso.mudar();
    EXPECT_TRUE(Valida("<nota>abcd</nota>", mensagem)) << caso.oque << mensagem;
  }
}

// A schema that no longer reads is refused with its reason, and the one
// kept from before is not used in its place.
TEST_F(SchemaGuardadoTest, SchemaQueDeixouDeSerLidoERecusado) {
  std::string mensagem;
  ASSERT_TRUE(Valida("<nota>abc</nota>", mensagem)) << mensagem;
  Substituir("tipos.xsd", "<xs:schema");
  EXPECT_FALSE(Valida("<nota>abc</nota>", mensagem));
  EXPECT_THAT(mensagem, StartsWith("Erro: Schema inválido --> "));
  std::filesystem::remove(FPasta / "principal.xsd");
  EXPECT_FALSE(Valida("<nota>abc</nota>", mensagem));
  EXPECT_THAT(mensagem, StartsWith("Erro: Schema inválido --> "));
}

// Threads validate against the same kept schema at once, each getting its
// own document's answer.
TEST(SchemaTest, ValidacoesAoMesmoTempo) {
  const std::string valida = LerArquivoTeste(kDados + "samples/nfce/nfce_com_qrcode.compact.xml");
  const std::string invalida =
      LerArquivoTeste(kDados + "samples/negative/nfce_schema_invalid_xFant.xml");
  std::vector<std::thread> threads;
  std::vector<int> erros(6, 0);
  for (size_t t = 0; t < erros.size(); ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < 10; ++i) {
        std::string mensagem;
        const bool esperado = (t + i) % 2 == 0;
        const bool valido =
            ValidarComSchema(esperado ? valida : invalida, kSchemas + "nfe_v4.00.xsd", mensagem);
        if (valido != esperado || (!valido && mensagem.find("xFant") == std::string::npos))
          ++erros[t];
      }
    });
  for (auto& t : threads) t.join();
  EXPECT_THAT(erros, ::testing::Each(0));
}

// The kept schemas go before libxml2 is unloaded; loaded again, it compiles
// them anew.
TEST(SchemaTest, BibliotecaLiberadaECarregadaDeNovo) {
  const std::string nfce = LerArquivoTeste(kDados + "samples/nfce/nfce_com_qrcode.compact.xml");
  std::string mensagem;
  ASSERT_TRUE(ValidarComSchema(nfce, kSchemas + "nfe_v4.00.xsd", mensagem)) << mensagem;
  orv::LiberarLibXml2();
  EXPECT_TRUE(ValidarComSchema(nfce, kSchemas + "nfe_v4.00.xsd", mensagem)) << mensagem;
}

}  // namespace
}  // namespace orv::libxml2sign
