#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "foundation/compression/compression.h"
#include "foundation/compression/unzipper.h"
#include "test_support/file_io.h"
#include "test_support/temp_folder.h"

using namespace orv;
namespace fs = std::filesystem;

namespace {

std::string Bytes(std::initializer_list<int> b) {
  std::string s;
  for (int v : b) s += static_cast<char>(v);
  return s;
}

std::string TodosOsBytes() {
  std::string s;
  for (int rep = 0; rep < 300; ++rep)
    for (int b = 0; b < 256; ++b) s += static_cast<char>(b);
  return s;
}

uint32_t LE32(const std::string& s, size_t pos) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(s[pos + i]);
  return v;
}

using teste::GravarArquivo;
using teste::LerArquivo;
using teste::TPastaTemporaria;

struct CasoDeteccao {
  const char* nome;
  std::string bytes;
  TFormatoCompactacao formato;
};

const CasoDeteccao kCasosDeteccao[] = {
    {"Vazio", "", cmpDesconhecido},
    {"UmByte", Bytes({0x1F}), cmpDesconhecido},
    {"GzipTresBytes", Bytes({0x1F, 0x8B, 0x08}), cmpGzip},
    {"GzipComFlags", Bytes({0x1F, 0x8B, 0x08, 0x18}), cmpGzip},
    {"Zlib789C", Bytes({0x78, 0x9C, 0x01, 0x02}), cmpZlib},
    {"Zlib78DA", Bytes({0x78, 0xDA, 0x01, 0x02}), cmpDesconhecido},
    {"Zlib7801", Bytes({0x78, 0x01}), cmpDesconhecido},
    {"BitsDe789C", Bytes({0x79, 0xDE}), cmpZlib},  // bit-mask test, as defined
    {"Zip", "PK\x03\x04", cmpZip},
    {"Texto", "<xml/>", cmpDesconhecido},
};

class DetectarFormatoTest : public ::testing::TestWithParam<CasoDeteccao> {};

TEST_P(DetectarFormatoTest, PeloMagico) {
  std::istringstream s(GetParam().bytes);
  EXPECT_EQ(DetectarFormatoCompactacao(s), GetParam().formato);
}

INSTANTIATE_TEST_SUITE_P(Casos, DetectarFormatoTest, ::testing::ValuesIn(kCasosDeteccao),
                         [](const auto& i) { return std::string(i.param.nome); });

TEST(DetectarFormato, RestauraAPosicao) {
  std::istringstream s(GZipCompress("abc"));
  s.seekg(5);
  EXPECT_EQ(DetectarFormatoCompactacao(s), cmpGzip);
  EXPECT_EQ(s.tellg(), 5);
}

TEST(GZipCompress, CabecalhoETrailer) {
  const std::string entrada = "Nota fiscal de consumidor eletrônica";
  const std::string gz = GZipCompress(entrada);
  ASSERT_GT(gz.size(), 18u);
  EXPECT_EQ(gz.substr(0, 10), Bytes({0x1F, 0x8B, 0x08, 0, 0, 0, 0, 0, 0, 0xFF}));
  std::istringstream s(entrada);
  EXPECT_EQ(LE32(gz, gz.size() - 8), CRC32DoStream(s));
  EXPECT_EQ(LE32(gz, gz.size() - 4), entrada.size());
  EXPECT_EQ(DeCompress(gz), entrada);
}

TEST(GZipCompress, TextoVazioEhMembroCompleto) {
  const std::string gz = GZipCompress("");
  EXPECT_EQ(gz, Bytes({0x1F, 0x8B, 0x08, 0, 0, 0, 0, 0, 0, 0xFF, 0x03, 0x00, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(DeCompress(gz), "");
}

TEST(GZipCompress, IdaEVoltaComQualquerByte) {
  const std::string entrada = TodosOsBytes();
  EXPECT_EQ(DeCompress(GZipCompress(entrada)), entrada);
}

TEST(GZipCompress, LidoPeloGzip) {
  TPastaTemporaria pasta;
  const std::string entrada = TodosOsBytes() + "fim";
  GravarArquivo(pasta.Caminho() / "dados.gz", GZipCompress(entrada));
  const std::string comando = "gzip -d " + (pasta.Caminho() / "dados.gz").string();
  ASSERT_EQ(std::system(comando.c_str()), 0);
  EXPECT_EQ(LerArquivo(pasta.Caminho() / "dados"), entrada);
}

TEST(CompactarStream, NiveisEFormatoZlib) {
  const std::string entrada(100000, 'x');
  struct Caso { TNivelCompactacao nivel; int extra; };
  for (const Caso c : {Caso{clNenhum, 0}, Caso{clMaisRapido, 4}, Caso{clPadrao, 0}, Caso{clMaximo, 2}}) {
    std::istringstream in(entrada);
    std::ostringstream gz;
    CompactarStream(in, gz, c.nivel, tcGzip);
    EXPECT_EQ(static_cast<uint8_t>(gz.str()[8]), c.extra) << int(c.nivel);
    EXPECT_EQ(DeCompress(gz.str()), entrada);

    std::ostringstream zl;
    CompactarStream(in, zl, c.nivel, tcZlib);
    const std::string z = zl.str();
    EXPECT_EQ(z.substr(0, 2), Bytes({0x78, 0x9C}));
    std::istringstream paraAdler(entrada);
    const uint32_t adler = Adler32DoStream(1, &paraAdler);
    const uint32_t trailer = (uint32_t(uint8_t(z[z.size() - 4])) << 24) |
                             (uint32_t(uint8_t(z[z.size() - 3])) << 16) |
                             (uint32_t(uint8_t(z[z.size() - 2])) << 8) | uint8_t(z[z.size() - 1]);
    EXPECT_EQ(trailer, adler);
    std::istringstream zin(z);
    std::ostringstream volta;
    EXPECT_TRUE(DescompactarStream(zin, volta));
    EXPECT_EQ(volta.str(), entrada);
  }
}

TEST(DescompactarStream, ChecksumErradoAindaDevolveOsDados) {
  std::string gz = GZipCompress("conteudo");
  gz[gz.size() - 8] ^= 0x55;  // CRC
  std::istringstream in(gz);
  std::ostringstream out;
  EXPECT_FALSE(DescompactarStream(in, out));
  EXPECT_EQ(out.str(), "conteudo");
  EXPECT_EQ(DeCompress(gz), "conteudo");

  std::string semTrailer = GZipCompress("conteudo");
  semTrailer.resize(semTrailer.size() - 8);
  EXPECT_EQ(DeCompress(semTrailer), "conteudo");
}

TEST(DeCompress, GzipComNomeComentarioExtraECRCDeCabecalho) {
  const std::string simples = GZipCompress("mesmos bytes");
  std::string completo = simples.substr(0, 10);
  completo[3] = 0x04 | 0x08 | 0x10 | 0x02;
  completo += Bytes({3, 0, 'a', 'b', 'c'});  // extra field
  completo += std::string("nota.xml") + '\0';
  completo += std::string("um comentario") + '\0';
  completo += Bytes({0x12, 0x34});  // header CRC, not checked
  completo += simples.substr(10);
  EXPECT_EQ(DeCompress(completo), "mesmos bytes");
}

TEST(DeCompress, GzipDoPrograma) {
  TPastaTemporaria pasta;
  GravarArquivo(pasta.Caminho() / "nota.xml", "<NFe>conteúdo</NFe>");
  const std::string comando = "gzip -9 " + (pasta.Caminho() / "nota.xml").string();  // keeps the name
  ASSERT_EQ(std::system(comando.c_str()), 0);
  const std::string gz = LerArquivo(pasta.Caminho() / "nota.xml.gz");
  ASSERT_TRUE(static_cast<uint8_t>(gz[3]) & 0x08);
  std::istringstream in(gz);
  std::ostringstream out;
  EXPECT_TRUE(DescompactarStream(in, out));
  EXPECT_EQ(out.str(), "<NFe>conteúdo</NFe>");
}

TEST(DeCompress, ZlibDeOutrosNiveisPeloProprioZlib) {
  // 78 DA is not recognised as zlib, but inflating it still works.
  std::istringstream in(std::string(5000, 'a'));
  std::ostringstream zl;
  CompactarStream(in, zl, clMaximo, tcZlib);
  std::string z = zl.str();
  z[1] = static_cast<char>(0xDA);  // same FCHECK group: 0x78DA % 31 == 0
  std::istringstream det(z);
  EXPECT_EQ(DetectarFormatoCompactacao(det), cmpDesconhecido);
  EXPECT_EQ(DeCompress(z), std::string(5000, 'a'));
}

TEST(DeCompress, ZipDoProgramaJuntaAsEntradas) {
  TPastaTemporaria pasta;
  GravarArquivo(pasta.Caminho() / "a.xml", "<a>primeiro</a>");
  GravarArquivo(pasta.Caminho() / "b.txt", std::string(20000, 'b'));
  fs::create_directory(pasta.Caminho() / "sub");
  GravarArquivo(pasta.Caminho() / "sub" / "c.bin", TodosOsBytes());
  const std::string comando = "cd " + pasta.Caminho().string() +
                              " && zip -q -r arquivo.zip a.xml b.txt sub";
  ASSERT_EQ(std::system(comando.c_str()), 0);
  const std::string zip = LerArquivo(pasta.Caminho() / "arquivo.zip");
  std::istringstream det(zip);
  EXPECT_EQ(DetectarFormatoCompactacao(det), cmpZip);
  EXPECT_EQ(DeCompress(zip), "<a>primeiro</a>" + std::string(20000, 'b') + TodosOsBytes());

  std::istringstream in(zip);
  std::ostringstream out;
  TOrvUnZipper unzipper;
  unzipper.InputStream = &in;
  unzipper.OutputStream = &out;
  unzipper.UnZipAllFiles();
  EXPECT_EQ(out.str(), "<a>primeiro</a>" + std::string(20000, 'b') + TodosOsBytes());
}

TEST(DeCompress, DadosInvalidosLevantamErro) {
  EXPECT_THROW(DeCompress("isto nao esta compactado"), EDecompressionError);
  EXPECT_THROW(DeCompress(Bytes({0x1F, 0x8B, 0x08, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF})),
               EDecompressionError);
  EXPECT_THROW(DeCompress("PK\x03\x04 lixo que nao eh zip"), EDecompressionError);
  try {
    DeCompress(Bytes({0x78, 0x9C, 0xFF, 0xFF}));
    FAIL();
  } catch (const EDecompressionError& e) {
    EXPECT_NE(std::string(e.what()).find("Falha ao descompactar"), std::string::npos);
  }
}

TEST(DeCompress, EntradaVaziaNaoEhErro) {
  EXPECT_EQ(DeCompress(""), "");
}

TEST(Checksums, ValoresConhecidos) {
  std::istringstream s("123456789");
  EXPECT_EQ(CRC32DoStream(s), 0xCBF43926u);
  EXPECT_EQ(Adler32DoStream(1, &s), 0x091E01DEu);
  EXPECT_EQ(Adler32DoStream(7, nullptr), 1u);
  s.seekg(3);
  EXPECT_EQ(CRC32DoStream(s, 6), CRC32DoStream(*std::make_unique<std::istringstream>("456")));
  EXPECT_EQ(s.tellg(), 3);
  EXPECT_EQ(Adler32DoStream(1, &s, 3), Adler32DoStream(1, std::make_unique<std::istringstream>("456").get()));
  EXPECT_EQ(s.tellg(), 3);
}

// Cut and bit-flipped inputs either decode or raise EDecompressionError;
// run under AddressSanitizer this also shows no invalid memory access.
TEST(DeCompress, EntradasCortadasEAlteradasNuncaQuebram) {
  TPastaTemporaria pasta;
  GravarArquivo(pasta.Caminho() / "x.xml", "<x>" + std::string(3000, 'x') + "</x>");
  GravarArquivo(pasta.Caminho() / "y.bin", TodosOsBytes().substr(0, 4000));
  const std::string comando = "cd " + pasta.Caminho().string() + " && zip -q a.zip x.xml y.bin";
  ASSERT_EQ(std::system(comando.c_str()), 0);
  std::istringstream texto(TodosOsBytes().substr(0, 3000) + "texto repetido texto repetido");
  std::ostringstream zl;
  CompactarStream(texto, zl, clPadrao, tcZlib);
  const std::string amostras[] = {GZipCompress(TodosOsBytes().substr(0, 5000)), zl.str(),
                                  LerArquivo(pasta.Caminho() / "a.zip")};
  std::mt19937 aleatorio(12345);
  auto tentar = [](const std::string& dados) {
    try {
      DeCompress(dados);
    } catch (const EDecompressionError&) {
    }
  };
  for (const std::string& amostra : amostras) {
    for (size_t n = 0; n <= amostra.size(); n += 1 + n / 16) tentar(amostra.substr(0, n));
    for (int i = 0; i < 400; ++i) {
      std::string alterada = amostra;
      const int trocas = 1 + static_cast<int>(aleatorio() % 4);
      for (int t = 0; t < trocas; ++t)
        alterada[aleatorio() % alterada.size()] ^= static_cast<char>(1 << (aleatorio() % 8));
      tentar(alterada);
    }
  }
}

}  // namespace
