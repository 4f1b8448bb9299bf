// dfe/tests/ibge_test.cpp - the municipality look-up against a loopback JSON
// server and a seeded cache file, directly and through the foundation.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <utime.h>

#include <ctime>
#include <filesystem>

#include "dfe/ibge/orv_ibge.h"
#include "dfe/tests/component_test_util.h"
#include "dfe/tests/fixtures/tls_test_server.h"
#include "foundation/compression/compression.h"
#include "foundation/dfe/municipality_lookup.h"
#include "test_support/build_paths.h"

namespace orv {
namespace {

namespace fs = std::filesystem;
using teste::LerArquivo;
using teste::TRespostaServidor;
using teste::TServidorTeste;
using ::testing::ElementsAre;
using ::testing::StrEq;
using ::testing::ThrowsMessage;

// Tests the municipality look-up of TOrvIBGE against a loopback server and against cache files.
// The server answers four JSON paths from files in the data folder, and the caches are either
// copied from a seeded file or written by hand. Each test builds a look-up through Novo, then
// checks the matches in Cidades together with the paths the server received, so the number and
// order of downloads is part of most assertions. The last test goes through the foundation
// functions that a registered factory serves. kDados is the source-tree folder holding the JSON
// answers and the seeded cache.
const std::string kDados = orv::teste::PastaFontes() + "/dfe/tests/data/ibge/";
const char* const kEstados = "/api/v1/localidades/estados/";
// State-scoped lists are addressed by the two-digit state code, 35 for SP and 51 for MT, which is
// also the first two digits of each municipality code looked up below (3550308 -> 35).
const char* const kSP = "/api/v1/localidades/estados/35/municipios";
const char* const kMT = "/api/v1/localidades/estados/51/municipios";
const char* const kTodos = "/api/v1/localidades/municipios";

class IBGETest : public ::testing::Test {
 protected:
  // Every test starts with all four paths answered with status 200 and a JSON content type; a test
  // may register a path again to give it a different body, as the gzip tests do for kEstados.
  IBGETest() {
    for (const auto& [caminho, arquivo] :
         {std::pair{kEstados, "estados.json"}, std::pair{kSP, "municipios-35.json"},
          std::pair{kMT, "municipios-51.json"}, std::pair{kTodos, "municipios-todos.json"}})
      Servidor.Responder(caminho, TRespostaServidor(200, LerArquivo(kDados + arquivo),
                                                    {{"Content-Type", "application/json"}}));
  }
  // Passing nullptr drops any factory registered during the test, so a later test does not find
  // the foundation look-up still registered.
  ~IBGETest() override { RegistrarFabricaIBGE(nullptr); }

  std::unique_ptr<TOrvIBGE> Novo(const std::string& ACache) {
    auto ibge = std::make_unique<TOrvIBGE>();
    ibge->URLServico = Servidor.URL("", "127.0.0.1");
    ibge->SetCacheArquivo(ACache);
    return ibge;
  }
  // The cache of a run that looked up a capital of each of the 27 states.
  std::string CacheSemeado(const std::string& ANome = "OrvIBGE.txt") {
    // Overwrites any existing file, so calling it again in a test puts the cache back to the
    // seeded content.
    const std::string cache = Pasta / ANome;
    fs::copy_file(kDados + "cache-27-estados.txt", cache, fs::copy_options::overwrite_existing);
    return cache;
  }
  std::vector<std::string> Caminhos() const {
    std::vector<std::string> r;
    // Keeps only the request paths in arrival order, so ElementsAre checks both which downloads
    // happened and in what order.
    for (const auto& p : Servidor.Pedidos()) r.push_back(p.Caminho);
    return r;
  }
  static std::vector<std::string> Nomes(const TOrvIBGE& ibge) {
    std::vector<std::string> r;
    for (const auto& c : ibge.Cidades) r.push_back(c->Municipio + "/" + c->UF);
    return r;
  }

  teste::TPastaTemporaria Pasta;
  TServidorTeste Servidor{teste::TOpcoesServidor{}};
};

// The first code look-up fetches the state list and then state 35's municipalities. The second SP
// code is answered from memory, and the unknown 3599999 still falls in state 35, so no further
// request is made. OnBuscaEfetuada counts all three calls, whether or not they found a match.
TEST_F(IBGETest, BuscaPorCodigoBaixaUmaVezPorEstadoEGravaOCache) {
  const std::string cache = Pasta / "OrvIBGE.txt";
  auto ibge = Novo(cache);
  int buscas = 0;
  ibge->OnBuscaEfetuada = [&](TOrvIBGE&) { ++buscas; };

  ASSERT_EQ(ibge->PesquisarCodigoMunicipio(3550308), 1);
  const TOrvIBGECidade& sp = ibge->Cidades[0];
  EXPECT_EQ(sp.Municipio, "São Paulo");
  EXPECT_EQ(sp.UF, "SP");
  EXPECT_EQ(sp.CodUF, 35);
  EXPECT_EQ(ibge->PesquisarCodigoMunicipio(3509502), 1);  // same state: from memory
  EXPECT_EQ(ibge->PesquisarCodigoMunicipio(3599999), 0);  // its state, but no such code
  EXPECT_EQ(buscas, 3);
  EXPECT_THAT(Caminhos(), ElementsAre(kEstados, kSP));
  // The client advertises deflate and gzip on its first request.
  EXPECT_EQ(Servidor.Pedidos().at(0).Cabecalho("Accept-Encoding"), "deflate, gzip");
  // The cache holds one CRLF-terminated line per downloaded state (code|UF|name|region
  // initials|region|0|0) and one per municipality (code|name|state code|UF|0|0); only SP's towns
  // appear because only SP was fetched.
  EXPECT_EQ(LerArquivo(cache),
            "35|SP|São Paulo|SE|Sudeste|0|0\r\n"
            "3507506|Botucatu|35|SP|0|0\r\n3509502|Campinas|35|SP|0|0\r\n"
            "3548500|Santos|35|SP|0|0\r\n3548708|São Bernardo do Campo|35|SP|0|0\r\n"
            "3548906|São Carlos|35|SP|0|0\r\n3550308|São Paulo|35|SP|0|0\r\n");

  // A cache of fewer than 27 states makes the states be asked again; the
  // state it holds keeps its municipalities.
  auto outro = Novo(cache);
  // Reading this six-line cache, a single state is too few, so the state list is fetched again,
  // while Santos is found among the cached SP towns without requesting kSP a second time.
  EXPECT_EQ(outro->PesquisarCodigoMunicipio(3548500), 1);
  EXPECT_THAT(Caminhos(), ElementsAre(kEstados, kSP, kEstados));
}

// The state list is served gzipped with Content-Encoding set; 27 parsed states show that the body
// was inflated before parsing.
TEST_F(IBGETest, EstadosCompactadosComGzip) {
  Servidor.Responder(kEstados, TRespostaServidor(200, GZipCompress(LerArquivo(kDados + "estados.json")),
                                                 {{"Content-Encoding", "gzip"}}));
  auto ibge = Novo("");
  ASSERT_EQ(ibge->PesquisarCodigoMunicipio(3550308), 1);
  EXPECT_EQ(ibge->UFs.Count(), 27);
}

// The body is inflated by its magic even without Content-Encoding: within
// the same limit as the HTTP client's.
TEST_F(IBGETest, RespostaCompactadaAlemDoLimiteFalha) {
  // 200000 spaces compress to a small body that inflates past the 100000-byte limit; no
  // Content-Encoding header is sent, so only the body's own magic triggers inflation.
  Servidor.Responder(kEstados, TRespostaServidor(200, GZipCompress(std::string(200000, ' '))));
  auto ibge = Novo("");
  ibge->TamanhoMaximoResposta = 100000;
  EXPECT_THAT([&] { ibge->PesquisarCodigoMunicipio(3550308); },
              ThrowsMessage<EDecompressionError>(
                  StrEq("Falha ao descompactar: o conteúdo passa do limite de 100000 bytes")));
}

// The state is taken from the code's first two digits, 51 -> MT, and the town is found in that
// state's list.
TEST_F(IBGETest, MunicipioSemMicrorregiaoFicaNoEstadoDoCodigo) {
  auto ibge = Novo("");
  ASSERT_EQ(ibge->PesquisarCodigoMunicipio(5101837), 1);
  EXPECT_EQ(ibge->Cidades[0].Municipio, "Boa Esperança do Norte");
  EXPECT_EQ(ibge->Cidades[0].CodUF, 51);
  EXPECT_EQ(ibge->Cidades[0].UF, "MT");
}

TEST_F(IBGETest, CacheSemeadoServeComOServidorFora) {
  auto ibge = Novo(CacheSemeado());
  // Nothing answers on that port, so any request would fail; the seeded cache must answer every
  // call below.
  ibge->URLServico = "http://127.0.0.1:9";  // nobody listens there
  ASSERT_EQ(ibge->PesquisarCodigoMunicipio(4314902), 1);
  EXPECT_EQ(ibge->Cidades[0].Municipio, "Porto Alegre");
  // The UF argument is accepted with a leading space and in lower case, " sc" matching SC.
  ASSERT_EQ(ibge->PesquisarNomeMunicipio("Florianópolis", " sc", true), 1);
  EXPECT_EQ(ibge->Cidades[0].CodMunicipio, 4205407);
  // A code inside a cached state that is not in the cache gives 0 rather than a download.
  EXPECT_EQ(ibge->PesquisarCodigoMunicipio(4399999), 0);
  EXPECT_TRUE(Servidor.Pedidos().empty());
  // Without the cache the service is needed, and it is down.
  auto sem_cache = Novo("");
  sem_cache->URLServico = "http://127.0.0.1:9";
  // With no cache, the unreachable service raises EOrvHTTPError and leaves UFs empty.
  EXPECT_THROW(sem_cache->PesquisarCodigoMunicipio(4314902), EOrvHTTPError);
  EXPECT_EQ(sem_cache->UFs.Count(), 0);
}

TEST_F(IBGETest, BuscaPorNome) {
  auto ibge = Novo("");
  // With the last argument false, "São" matches three longer names.
  EXPECT_EQ(ibge->PesquisarNomeMunicipio("São", "SP", false), 3);
  EXPECT_THAT(Nomes(*ibge),
              ElementsAre("São Bernardo do Campo/SP", "São Carlos/SP", "São Paulo/SP"));
  EXPECT_EQ(ibge->PesquisarNomeMunicipio("Sãx", "SP", false), 0);
  EXPECT_EQ(ibge->PesquisarNomeMunicipio("são paulo", "SP", true), 0);  // case and accents count

  // Every state: the whole list, once.
  EXPECT_EQ(ibge->PesquisarNomeMunicipio("Bom Jesus", "", false), 2);
  // With an empty UF, the whole-country list kTodos is downloaded once and reused by the following
  // calls, as the final path list shows.
  EXPECT_EQ(ibge->PesquisarNomeMunicipio("Bom Jesus", "", true), 1);
  EXPECT_EQ(ibge->PesquisarNomeMunicipio("Bom Jesus", "RS", true), 1);
  EXPECT_EQ(ibge->Cidades[0].CodMunicipio, 4302402);  // not Piauí's

  // From here on, case and accents are ignored, so "SAO PAULO" finds "São Paulo".
  ibge->SetIgnorarCaixaEAcentos(true);
  EXPECT_EQ(ibge->PesquisarNomeMunicipio("SAO PAULO", "sp", true), 1);
  EXPECT_EQ(ibge->Cidades[0].Municipio, "São Paulo");
  // The SP search reused kSP and the UF-less searches reused kTodos, so there is one request per
  // list.
  EXPECT_THAT(Caminhos(), ElementsAre(kEstados, kSP, kTodos));
}

TEST_F(IBGETest, Erros) {
  struct Caso {
    const char* nome;
    std::function<void(TOrvIBGE&)> busca;
    std::string mensagem;
  };
  const Caso casos[] = {
      {"CodigoZero", [](TOrvIBGE& i) { i.PesquisarCodigoMunicipio(0); },
       "Código do Município deve ser informado"},
      {"EstadoInexistente", [](TOrvIBGE& i) { i.PesquisarCodigoMunicipio(9912345); },
       "Código da UF: 99 inválido"},
      {"NomeEmBranco", [](TOrvIBGE& i) { i.PesquisarNomeMunicipio("  ", "SP", false); },
       "Nome do Município deve ser informado"},
      {"UFDesconhecida", [](TOrvIBGE& i) { i.PesquisarNomeMunicipio("Santos", "xx ", false); },
       "UF xx  não encontrada"},
  };
  // The UF message echoes the argument as given, untrimmed: "xx " yields two spaces before "não".
  auto ibge = Novo(CacheSemeado());
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // SCOPED_TRACE labels each failure with the case name.
    EXPECT_THAT([&] { c.busca(*ibge); }, ThrowsMessage<EOrvIBGEException>(StrEq(c.mensagem)));
  }
}

TEST_F(IBGETest, CacheVencidoEApagadoEBaixadoDeNovo) {
  const std::string cache = CacheSemeado();
  // Both access and modification times are set back by exactly 31 days. With 31 days of validity
  // the cache is still used; with 30 it is discarded, the lists are downloaded again and the file
  // is rewritten.
  const std::time_t ha31dias = std::time(nullptr) - 31 * 86400;
  const utimbuf tempos{ha31dias, ha31dias};
  ASSERT_EQ(utime(cache.c_str(), &tempos), 0);
  {
    auto ibge = Novo(cache);
    ibge->CacheDiasValidade = 31;  // 31 whole days: still good
    EXPECT_EQ(ibge->PesquisarCodigoMunicipio(3550308), 1);
    EXPECT_TRUE(Servidor.Pedidos().empty());
  }
  auto ibge = Novo(cache);
  ibge->CacheDiasValidade = 30;
  EXPECT_EQ(ibge->PesquisarCodigoMunicipio(3550308), 1);
  EXPECT_THAT(Caminhos(), ElementsAre(kEstados, kSP));
  EXPECT_THAT(LerArquivo(cache), ::testing::StartsWith("35|SP|"));  // written again
}

// A line with too few fields and a line with a non-numeric code are skipped while the lines around
// them still load. The "Bo" search then matches only Bom Jesus, and the skipped 4300000 cannot be
// found.
TEST_F(IBGETest, LinhasRuinsDoCacheSaoPuladas) {
  const std::string cache = Pasta / "ruim.txt";
  teste::GravarArquivo(cache,
                       "43|RS|Rio Grande do Sul|S|Sul|0|0\r\n"
                       "4314902|Porto Alegre|43|RS|0|0\r\n"
                       "4300000|Sem Campos\r\n"
                       "43x0001|Codigo Ruim|43|RS|0|0\r\n"
                       "4302402|Bom Jesus|43|RS|0|0\r\n");
  auto ibge = Novo(cache);
  EXPECT_EQ(ibge->PesquisarNomeMunicipio("Bo", "RS", false), 1);
  EXPECT_EQ(ibge->Cidades[0].CodMunicipio, 4302402);
  EXPECT_EQ(ibge->PesquisarCodigoMunicipio(4314902), 1);
  EXPECT_EQ(ibge->PesquisarCodigoMunicipio(4300000), 0);
  // One state cached: the states are asked for, RS's towns are not.
  EXPECT_THAT(Caminhos(), ElementsAre(kEstados));
}

// Until RegistrarConsultaIBGE is called, the foundation reports the look-up as unavailable.
// Afterwards it uses OrvIBGE.txt inside the given folder as the cache, which is why CacheSemeado's
// default name is used.
TEST_F(IBGETest, PelaFundacaoComAFabricaRegistrada) {
  std::string nome, uf;
  EXPECT_THAT([&] { CodigoMunicipioPorNome("Porto", "RS", Pasta.Caminho()); },
              ThrowsMessage<EOrvDFeException>(StrEq("Consulta de municípios do IBGE não disponível")));

  CacheSemeado();
  RegistrarConsultaIBGE("http://127.0.0.1:9");  // the cache alone answers
  // Fills both the name and the UF of the code.
  NomeMunicipioPorCodigo(2927408, nome, Pasta.Caminho(), true, uf);
  EXPECT_EQ(nome, "Salvador");
  EXPECT_EQ(uf, "BA");
  EXPECT_EQ(CodigoMunicipioPorNome("Porto", "RS", Pasta.Caminho()), 4314902);
  // CodigoMunicipioPorNome returns 0 when no town matches.
  EXPECT_EQ(CodigoMunicipioPorNome("Lugar Nenhum", "RS", Pasta.Caminho()), 0);

  // Pointed at the working loopback server with an empty folder, the look-up downloads MT's list,
  // matches the partial name "Boa Esperança" and writes OrvIBGE.txt into that folder.
  RegistrarConsultaIBGE(Servidor.URL("", "127.0.0.1"));
  fs::create_directories(Pasta / "vazia");
  EXPECT_EQ(CodigoMunicipioPorNome("Boa Esperança", "MT", (Pasta / "vazia")), 5101837);
  EXPECT_TRUE(fs::exists(Pasta / "vazia/OrvIBGE.txt"));
}

}  // namespace
}  // namespace orv
