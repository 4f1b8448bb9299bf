// Loading libxml2 at run time, and the refusal of external entities.
#include <dlfcn.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

#include "foundation/tests/xml_test_util.h"
#include "foundation/util/fast_replace.h"
#include "foundation/xml/libxml2_binding.h"
#include "foundation/xml/xml_document.h"
#include "test_support/build_paths.h"

namespace orv {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

// Each test starts with the library unloaded and leaves the default name.
class LibXml2BindingTest : public ::testing::Test {
 protected:
  // Releasing first gives every test the unloaded state, even if an earlier test left the library
  // mapped.
  void SetUp() override { LiberarLibXml2(); }
  void TearDown() override {
    LiberarLibXml2();
    // An empty name restores the default library lookup, so a test that pointed at a missing file
    // or at libz does not leak into the next one.
    DefinirBibliotecaLibXml2("");
  }
};

TEST_F(LibXml2BindingTest, SemBibliotecaTudoFalhaEDepoisCarregaSemReiniciar) {
  // With an empty folder and a file name that cannot be found, InicializarLibXml2 fails and every
  // binding stays unresolved.
  DefinirBibliotecaLibXml2("", "libxml2-que-nao-existe.so.9");
  EXPECT_FALSE(InicializarLibXml2());
  EXPECT_FALSE(LibXml2Carregada());
  // With nothing loaded, each wrapper returns a failure value instead of calling through: nullptr
  // for pointer results and -1 for int results. The void wrappers xmlFree and __xmlSaveNoEmptyTags
  // must simply return.
  EXPECT_EQ(orv::xmlNewDoc(BAD_CAST "1.0"), nullptr);
  EXPECT_EQ(orv::xmlSaveDoc(nullptr, nullptr), -1);
  EXPECT_EQ(orv::xmlC14NDocDumpMemory(nullptr, nullptr, 0, nullptr, 0, nullptr), -1);
  EXPECT_EQ(orv::xmlSchemaNewParserCtxt("x.xsd"), nullptr);
  EXPECT_EQ(orv::xmlGetLastError(), nullptr);
  orv::xmlFree(nullptr);
  orv::__xmlSaveNoEmptyTags(1);
  EXPECT_EQ(CaminhoLibXml2(), "");

  // The document object can be built without the library. Only loading text needs it, and that
  // raises EOrvXmlException with a fixed message.
  TOrvXmlDocument doc;
  EXPECT_EQ(doc.DocumentoXml(), nullptr);
  try {
    doc.CarregarTexto("<a/>");
    FAIL() << "sem a biblioteca, carregar deve falhar";
  } catch (const EOrvXmlException& e) {
    EXPECT_STREQ(e.what(), "Não foi possível carregar a biblioteca LibXml2.");
  }

  // After a failed attempt, resetting the name is enough to load the default library in the same
  // process. The document created earlier then parses.
  DefinirBibliotecaLibXml2("");
  EXPECT_TRUE(InicializarLibXml2());
  EXPECT_TRUE(LibXml2Carregada());
  EXPECT_THAT(CaminhoLibXml2(), HasSubstr("libxml2.so.2"));
  EXPECT_TRUE(EntradasAusentesLibXml2().empty());
  doc.CarregarTexto("<a>1</a>");
  EXPECT_EQ(doc.Raiz()->Conteudo(), "1");
}

TEST_F(LibXml2BindingTest, ProcuraNaPastaIndicada) {
  ASSERT_TRUE(InicializarLibXml2());
  // Takes the full path the default load resolved to and splits it into folder and file name, to
  // check that an explicit folder is searched.
  const std::filesystem::path caminho = CaminhoLibXml2();
  LiberarLibXml2();

  DefinirBibliotecaLibXml2(caminho.parent_path().string(), caminho.filename().string());
  ASSERT_TRUE(InicializarLibXml2());
  EXPECT_EQ(CaminhoLibXml2(), caminho.string());
  LiberarLibXml2();

  // An explicit folder is used as given. A missing folder fails even though the same file name is
  // found by the default search.
  DefinirBibliotecaLibXml2("/pasta/que/nao/existe", caminho.filename().string());
  EXPECT_FALSE(InicializarLibXml2());
}

// A library without libxml2's exports loads; only its calls fail.
TEST_F(LibXml2BindingTest, EntradasAusentesFalhamSozinhas) {
  // libz loads as a shared object but exports none of these names. So loading succeeds and each
  // missing entry is recorded by name.
  DefinirBibliotecaLibXml2("", "libz.so.1");
  ASSERT_TRUE(InicializarLibXml2());
  EXPECT_TRUE(LibXml2Carregada());
  EXPECT_THAT(EntradasAusentesLibXml2(), Contains("xmlNewDoc"));
  EXPECT_THAT(EntradasAusentesLibXml2(), Contains("xmlFree"));
  EXPECT_EQ(orv::xmlNewDoc(BAD_CAST "1.0"), nullptr);
  EXPECT_EQ(orv::xmlSaveDoc(nullptr, nullptr), -1);
  EXPECT_EQ(orv::xmlRemoveProp(nullptr), -1);
  EXPECT_EQ(orv::xmlSubstituteEntitiesDefault(1), -1);
  // 1 is not a real pointer; this line is harmless only because an unresolved xmlFree makes the
  // wrapper skip the call.
  orv::xmlFree(reinterpret_cast<void*>(1));  // must call nothing
  orv::__xmlLoadExtDtdDefaultValue(6);
}

TEST_F(LibXml2BindingTest, LiberarSemBibliotecaNaoFazNada) {
  LiberarLibXml2();
  EXPECT_FALSE(LibXml2Carregada());
  EXPECT_EQ(CaminhoLibXml2(), "");
}

// The program does not link libxml2, and two first calls at once load it
// once: after one release nothing keeps it mapped.
TEST_F(LibXml2BindingTest, DuasPrimeirasChamadasCarregamUmaVez) {
  // RTLD_NOLOAD only reports a library that is already mapped. nullptr here shows the binary does
  // not link libxml2, so any mapping comes from the binding.
  EXPECT_EQ(dlopen(kNomeBibliotecaLibXml2, RTLD_NOW | RTLD_NOLOAD), nullptr)
      << "libxml2 não deve estar ligada ao programa";
  bool r1 = false, r2 = false;
  // Both threads race on the first load and both must succeed. The final NOLOAD check after a
  // single LiberarLibXml2 shows that only one reference was taken, since a second dlopen would
  // keep the library mapped.
  std::thread t1([&] { r1 = InicializarLibXml2(); });
  std::thread t2([&] { r2 = InicializarLibXml2(); });
  t1.join();
  t2.join();
  EXPECT_TRUE(r1);
  EXPECT_TRUE(r2);
  LiberarLibXml2();
  EXPECT_FALSE(LibXml2Carregada());
  EXPECT_EQ(dlopen(kNomeBibliotecaLibXml2, RTLD_NOW | RTLD_NOLOAD), nullptr);
}

// Released while something else still holds the library: the library keeps
// a working loader of its own, not ours and not none.
TEST_F(LibXml2BindingTest, LiberarDevolveOCarregadorDaBiblioteca) {
  ASSERT_TRUE(InicializarLibXml2());
  const xmlExternalEntityLoader nosso = orv::xmlGetExternalEntityLoader();
  // This NOLOAD open adds its own reference, so the library stays mapped after LiberarLibXml2 and
  // its state can still be read.
  void* outro = dlopen(kNomeBibliotecaLibXml2, RTLD_NOW | RTLD_NOLOAD);
  ASSERT_NE(outro, nullptr);
  LiberarLibXml2();
  // The library's own getter is looked up through dlsym because the orv wrapper is unbound once
  // released.
  auto obter = reinterpret_cast<decltype(&::xmlGetExternalEntityLoader)>(
      dlsym(outro, "xmlGetExternalEntityLoader"));
  ASSERT_NE(obter, nullptr);
  // The loader left behind must be non-null and differ from the one the binding installed. So
  // release put back the library's loader rather than clearing it or leaving ours.
  EXPECT_NE(obter(), nullptr);
  EXPECT_NE(obter(), nosso);
  dlclose(outro);
  ASSERT_TRUE(InicializarLibXml2());
  EXPECT_EQ(orv::xmlGetExternalEntityLoader(), nosso);
}

// ---- external entities

class EntidadeExternaTest : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    // mkstemp rewrites the XXXXXX suffix in place and creates the file, so modelo then holds the
    // real path. The descriptor is closed and the file refilled through ofstream.
    char modelo[] = "/tmp/orv_entidade_XXXXXX";
    const int fd = mkstemp(modelo);
    ASSERT_NE(fd, -1);
    close(fd);
    FArquivo = modelo;
    // Each SEGREDO marker reveals whether refused content reached the parsed tree.
    std::ofstream(FArquivo) << "SEGREDO-DO-ARQUIVO";
    FDtd = FArquivo + ".dtd";
    // The DTD offers three ways to leak a marker: an external entity naming the file, an internal
    // entity, and a default attribute value.
    std::ofstream(FDtd) << "<!ENTITY e SYSTEM \"" << FArquivo << "\">\n"
                        << "<!ENTITY i \"SEGREDO-DA-DTD\">\n"
                        << "<!ATTLIST a x CDATA \"SEGREDO-DO-ATRIBUTO\">\n";
  }
  void TearDown() override {
    std::remove(FArquivo.c_str());
    std::remove(FDtd.c_str());
  }
  // Replaces every @ARQ@ and @DTD@ in the case text with the temporary paths.
  std::string Documento() const {
    const std::string d = FastStringReplace(GetParam(), "@ARQ@", FArquivo, {rfReplaceAll});
    return FastStringReplace(d, "@DTD@", FDtd, {rfReplaceAll});
  }
  std::string FArquivo, FDtd;
};

TEST_P(EntidadeExternaTest, NuncaLeArquivoMesmoComOsPadroesDoAssinador) {
  ASSERT_TRUE(InicializarLibXml2());
  // padroes lives for the whole body, so both the document layer and the raw xmlReadMemory call
  // run while it exists.
  teste::TPadroesDoAssinador padroes;
  const std::string xml = Documento();

  // The document layer refuses the document, rather than lose what the
  // refused parts hold, and keeps what it had.
  TOrvXmlDocument doc;
  // Loading a small document first lets the check at the end show that a refused load keeps the
  // previous root.
  doc.CarregarTexto("<anterior/>");
  try {
    doc.CarregarTexto(xml);
    ADD_FAILURE() << "documento aceito";
  } catch (const EOrvXmlException& e) {
    EXPECT_STREQ(e.what(),
                 "Documento XML recusado: a DTD pede conteúdo externo (DTD ou entidade externa), "
                 "que não é lido.");
  }
  EXPECT_EQ(doc.Raiz()->Nome(), "anterior");

  // Parses directly with the flags that substitute entities, load external DTDs and add DTD
  // default attributes. Even so, the root's text must hold no marker.
  xmlDocPtr lido = orv::xmlReadMemory(xml.data(), static_cast<int>(xml.size()), nullptr, nullptr,
                                      XML_PARSE_NOENT | XML_PARSE_DTDLOAD | XML_PARSE_DTDATTR);
  ASSERT_NE(lido, nullptr);
  EXPECT_THAT(orv::teste::LerConteudo(orv::xmlDocGetRootElement(lido)), Not(HasSubstr("SEGREDO")));
  orv::xmlFreeDoc(lido);
}

// The six cases are: an entity by plain path, an entity by file URL, a parameter entity pulling in
// the DTD, an external DTD by path, an external DTD by file URL, and a PUBLIC DTD at a network
// address.
INSTANTIATE_TEST_SUITE_P(
    Casos, EntidadeExternaTest,
    ::testing::Values(
        "<!DOCTYPE a [<!ENTITY e SYSTEM \"@ARQ@\">]><a>visivel&e;</a>",
        "<!DOCTYPE a [<!ENTITY e SYSTEM \"file://@ARQ@\">]><a>visivel&e;</a>",
        "<!DOCTYPE a [<!ENTITY % p SYSTEM \"@DTD@\">%p;]><a>visivel</a>",
        "<!DOCTYPE a SYSTEM \"@DTD@\"><a>visivel&e;&i;</a>",
        "<!DOCTYPE a SYSTEM \"file://@DTD@\"><a>visivel</a>",
        "<!DOCTYPE a PUBLIC \"-//X//Y//EN\" \"http://127.0.0.1:9/x.dtd\"><a>visivel</a>"));

// Internal subsets keep working.
TEST_F(LibXml2BindingTest, SubconjuntoInternoContinuaValendo) {
  ASSERT_TRUE(InicializarLibXml2());
  teste::TPadroesDoAssinador padroes;
  TOrvXmlDocument doc;
  // An internal subset needs no outside read. The entity expands, and the default attribute x is
  // added beside the given id, giving two attributes.
  doc.CarregarTexto(
      "<!DOCTYPE a [<!ENTITY n \"interno\"><!ATTLIST a x CDATA \"padrao\" id ID #IMPLIED>]>"
      "<a id=\"i1\">&n;</a>");
  EXPECT_EQ(doc.Raiz()->Conteudo(), "interno");
  EXPECT_EQ(doc.Raiz()->Atributos().Count(), 2);
  ASSERT_NE(doc.Raiz()->Atributos().PorNome("x"), nullptr);
  EXPECT_EQ(doc.Raiz()->Atributos().PorNome("x")->Conteudo(), "padrao");
}

// Schema files (and those they include) are still read by the validator.
struct CasoSchema {
  // Becomes the instance's name suffix through the generator passed to INSTANTIATE_TEST_SUITE_P.
  const char* nome;
  const char* documento;
  bool valido;
};
class SchemaTest : public ::testing::TestWithParam<CasoSchema> {};

TEST_P(SchemaTest, ValidaComOsArquivosDoSchema) {
  teste::TPadroesDoAssinador padroes;
  const std::string xml =
      teste::LerArquivo(orv::teste::PastaTestdata() + "/" + GetParam().documento);
  // Validation reads this XSD and any files it includes from disk, so it needs those reads to
  // still work while external entities are refused.
  const std::string xsd = orv::teste::PastaTestdata() + "/schemas/PL_009_V4/nfe_v4.00.xsd";
  xmlDocPtr doc = orv::xmlParseDoc(BAD_CAST xml.c_str());
  ASSERT_NE(doc, nullptr);
  xmlSchemaParserCtxtPtr pctx = orv::xmlSchemaNewParserCtxt(xsd.c_str());
  ASSERT_NE(pctx, nullptr);
  xmlSchemaPtr schema = orv::xmlSchemaParse(pctx);
  ASSERT_NE(schema, nullptr);
  xmlSchemaValidCtxtPtr vctx = orv::xmlSchemaNewValidCtxt(schema);
  ASSERT_NE(vctx, nullptr);
  // xmlSchemaValidateDoc returns 0 for a valid document, so comparing "== 0" with valido covers
  // both the accepted and the rejected sample.
  EXPECT_EQ(orv::xmlSchemaValidateDoc(vctx, doc) == 0, GetParam().valido);
  // Freed in the reverse order of creation.
  orv::xmlSchemaFreeValidCtxt(vctx);
  orv::xmlSchemaFree(schema);
  orv::xmlSchemaFreeParserCtxt(pctx);
  orv::xmlFreeDoc(doc);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, SchemaTest,
    ::testing::Values(CasoSchema{"Valido", "samples/nfce/nfce_com_qrcode.compact.xml", true},
                      CasoSchema{"Invalido", "samples/negative/nfce_schema_invalid_xFant.xml",
                                 false}),
    [](const auto& i) { return std::string(i.param.nome); });

}  // namespace
}  // namespace orv
