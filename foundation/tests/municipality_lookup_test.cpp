// Municipality look-ups through the shared component, here a fake.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/base/exceptions.h"
#include "foundation/dfe/municipality_lookup.h"
#include "foundation/util/files.h"

using namespace orv;
using ::testing::StrEq;
using ::testing::ThrowsMessage;

namespace {

// Stands for the component's own exception type.
class EErroDoComponente : public Exception {
 public:
  using Exception::Exception;
};

// Answers searches from a fixed three-row table, records what it was asked, and throws when erro
// is set.
class IBGEFalso : public TOrvIBGEPesquisa {
 public:
  // Keeps whatever path the shared-instance code assigns, so the checks can read the name it
  // built.
  std::string cache;
  std::vector<TMunicipioIBGE> tabela = {
      {3550308, "SP", "São Paulo"},
      {3509502, "SP", "Campinas"},
      {3304557, "RJ", "Rio de Janeiro"},
  };
  std::string erro;  // when set, every search raises it
  // Counts every search, including those that throw.
  int32_t pesquisas = 0;
  std::string ufPesquisada;
  bool exataPesquisada = true;

  std::string CacheArquivo() override { return cache; }
  void SetCacheArquivo(const std::string& AValue) override { cache = AValue; }

  // Matches the code exactly. Results replace earlier ones because Pesquisar clears them first.
  int32_t PesquisarCodigoMunicipio(int32_t ACodigo) override {
    Pesquisar();
    for (const auto& m : tabela)
      if (m.CodMunicipio == ACodigo) resultado.push_back(m);
    return static_cast<int32_t>(resultado.size());
  }
  // UF must match exactly and the city only as a prefix, since rfind at 0 means "starts with".
  // Exata is only recorded. For example, "Camp" in SP finds Campinas, while "Rio" in SP finds
  // nothing because Rio de Janeiro is in RJ.
  int32_t PesquisarNomeMunicipio(const std::string& ACidade, const std::string& AUF,
                                 bool Exata) override {
    Pesquisar();
    ufPesquisada = AUF;
    exataPesquisada = Exata;
    for (const auto& m : tabela)
      if (m.UF == AUF && m.Municipio.rfind(ACidade, 0) == 0) resultado.push_back(m);
    return static_cast<int32_t>(resultado.size());
  }
  // at() throws std::out_of_range for an index past the last result.
  TMunicipioIBGE MunicipioEncontrado(int32_t AIndice) const override {
    return resultado.at(static_cast<size_t>(AIndice));
  }

 private:
  // Clears before checking erro, so a failed search leaves no stale results behind.
  void Pesquisar() {
    ++pesquisas;
    resultado.clear();
    if (!erro.empty()) throw EErroDoComponente(erro);
  }
  std::vector<TMunicipioIBGE> resultado;
};

// Installs a factory of fakes and keeps the last one created.
class ConsultaMunicipioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Every fake gets cacheInicial preset. Ownership passes to the caller, while falso keeps a raw
    // pointer to the latest one.
    RegistrarFabricaIBGE([this] {
      ++criados;
      auto ibge = std::make_unique<IBGEFalso>();
      ibge->cache = cacheInicial;
      falso = ibge.get();
      return ibge;
    });
  }
  // Clearing the factory keeps later tests from building fakes whose factory refers to this
  // fixture.
  void TearDown() override { RegistrarFabricaIBGE(nullptr); }

  IBGEFalso* falso = nullptr;
  int32_t criados = 0;
  std::string cacheInicial;
};

}  // namespace

TEST_F(ConsultaMunicipioTest, InstanciaCriadaUmaVezComOArquivoNaPastaDada) {
  InstanciaIBGECompartilhada("/tmp/cache");
  ASSERT_NE(falso, nullptr);
  EXPECT_EQ(falso->cache, "/tmp/cache/OrvIBGE.txt");
  // A second call with another folder reuses the same instance (criados stays 1) but moves the
  // cache path. The trailing slash is not doubled.
  TOrvIBGEPesquisa& segunda = InstanciaIBGECompartilhada("/tmp/outra/");
  EXPECT_EQ(&segunda, falso);
  EXPECT_EQ(criados, 1);
  EXPECT_EQ(falso->cache, "/tmp/outra/OrvIBGE.txt");
}

// Only the file name of the current cache is kept and placed in the new folder. A Windows path
// still yields cache.txt. A path ending in a slash has no name, so OrvIBGE.txt is used. An empty
// folder falls back to ApplicationPath().
TEST_F(ConsultaMunicipioTest, GuardaONomeDoArquivoDeCache) {
  const struct {
    std::string atual, pasta, esperado;
  } casos[] = {
      {"/var/lib/orv/municipios.txt", "/tmp/c", "/tmp/c/municipios.txt"},
      {"C:\\dados\\cache.txt", "/tmp/c", "/tmp/c/cache.txt"},
      {"/var/lib/orv/", "/tmp/c", "/tmp/c/OrvIBGE.txt"},
      {"cache.txt", "", ApplicationPath() + "cache.txt"},
  };
  for (const auto& c : casos) {
    cacheInicial = c.atual;
    SetUp();  // a new factory frees the shared instance
    InstanciaIBGECompartilhada(c.pasta);
    EXPECT_EQ(falso->cache, c.esperado) << c.atual;
  }
}

TEST_F(ConsultaMunicipioTest, NomePorCodigoDaONomeEAUF) {
  std::string nome = "x", uf = "y";
  NomeMunicipioPorCodigo(3550308, nome, "/tmp/c", false, uf);
  EXPECT_EQ(nome, "São Paulo");
  EXPECT_EQ(uf, "SP");
  // 3550309 is not in the table, so both outputs are cleared rather than left holding earlier
  // values.
  NomeMunicipioPorCodigo(3550309, nome, "/tmp/c", true, uf);
  EXPECT_EQ(nome, "");
  EXPECT_EQ(uf, "");
}

TEST_F(ConsultaMunicipioTest, CodigoDeEstadoInvalidoNemTocaNoComponente) {
  // Each of these codes is rejected before any component is built: criados stays 0 and both
  // outputs come back empty.
  for (int32_t codigo : {0, 5, 1050308, -3550308}) {
    std::string nome = "x", uf = "y";
    NomeMunicipioPorCodigo(codigo, nome, "", true, uf);
    EXPECT_EQ(nome, "") << codigo;
    EXPECT_EQ(uf, "") << codigo;
  }
  EXPECT_EQ(criados, 0);
}

TEST_F(ConsultaMunicipioTest, ErroDaConsultaSoSobeQuandoPedido) {
  InstanciaIBGECompartilhada("/tmp/c");
  falso->erro = "Falha ao consultar o serviço";
  std::string nome = "x", uf = "y";
  // With the fourth argument false, the component's error is swallowed and the outputs cleared.
  // With true, the error comes back as EOrvDFeException carrying the same message.
  NomeMunicipioPorCodigo(3550308, nome, "/tmp/c", false, uf);
  EXPECT_EQ(nome, "");
  EXPECT_EQ(uf, "");
  EXPECT_THAT([&] { NomeMunicipioPorCodigo(3550308, nome, "/tmp/c", true, uf); },
              ThrowsMessage<EOrvDFeException>(StrEq("Falha ao consultar o serviço")));
}

TEST_F(ConsultaMunicipioTest, CodigoPorNomeBuscaPeloInicioNaUF) {
  // A prefix is enough. The search is made with Exata false, in the given UF, and the cache path
  // comes from the folder argument.
  EXPECT_EQ(CodigoMunicipioPorNome("Camp", "SP", "/tmp/c"), 3509502);
  EXPECT_EQ(falso->ufPesquisada, "SP");
  EXPECT_FALSE(falso->exataPesquisada);
  EXPECT_EQ(CodigoMunicipioPorNome("Rio", "SP", "/tmp/c"), 0);
  EXPECT_EQ(falso->cache, "/tmp/c/OrvIBGE.txt");
}

TEST_F(ConsultaMunicipioTest, CodigoPorNomeDeixaPassarOsErrosDoComponente) {
  InstanciaIBGECompartilhada("/tmp/c");
  falso->erro = "Nome do Município deve ser informado";
  // Unlike NomeMunicipioPorCodigo, the component's own exception type reaches the caller
  // unchanged.
  EXPECT_THAT([] { CodigoMunicipioPorNome("", "SP", "/tmp/c"); },
              ThrowsMessage<EErroDoComponente>(StrEq("Nome do Município deve ser informado")));
}

TEST(ConsultaMunicipioSemComponente, FaltaDeComponenteEhUmErroClaro) {
  // With no factory, InstanciaIBGECompartilhada and CodigoMunicipioPorNome always throw.
  // NomeMunicipioPorCodigo throws only when asked to, and otherwise clears the name.
  RegistrarFabricaIBGE(nullptr);
  const std::string msg = "Consulta de municípios do IBGE não disponível";
  EXPECT_THAT([] { InstanciaIBGECompartilhada(""); },
              ThrowsMessage<EOrvDFeException>(StrEq(msg)));
  std::string nome = "x", uf = "y";
  NomeMunicipioPorCodigo(3550308, nome, "", false, uf);
  EXPECT_EQ(nome, "");
  EXPECT_THAT([&] { NomeMunicipioPorCodigo(3550308, nome, "", true, uf); },
              ThrowsMessage<EOrvDFeException>(StrEq(msg)));
  EXPECT_THAT([] { CodigoMunicipioPorNome("Campinas", "SP", ""); },
              ThrowsMessage<EOrvDFeException>(StrEq(msg)));
}
