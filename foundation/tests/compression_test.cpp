/*
 * Tests for detecting a compression format by its magic bytes, gzip and zlib compression with
 * their checksums, and decompression of gzip, zlib and zip data. Inputs are built in memory, by
 * hand from zlib calls, or by the external gzip and zip programs run through std::system in a
 * temporary folder. The expected outputs are exact bytes, checksum trailers and error-message
 * text. Cut, altered and oversized data must raise EDecompressionError instead of returning part
 * of the content. A forked child with a capped address space checks that a decompression bomb is
 * refused before memory runs out.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <new>
#include <random>
#include <sstream>

#include "foundation/compression/compression.h"
#include "foundation/compression/unzipper.h"
#include "test_support/file_io.h"
#include "test_support/temp_folder.h"

using namespace orv;
namespace fs = std::filesystem;

namespace {

// Each int is truncated to a char, so bytes such as 0x8B can be written without string escapes.
std::string Bytes(std::initializer_list<int> b) {
  std::string s;
  for (int v : b) s += static_cast<char>(v);
  return s;
}

// 300 copies of every byte value 0 to 255, 76800 bytes in all.
std::string TodosOsBytes() {
  std::string s;
  for (int rep = 0; rep < 300; ++rep)
    for (int b = 0; b < 256; ++b) s += static_cast<char>(b);
  return s;
}

// Little-endian 32-bit read, the byte order of gzip trailers: bytes 01 02 03 04 at pos give
// 0x04030201.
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

// Too few bytes is unknown; gzip needs 1F 8B 08; of the zlib headers shown only 78 9C is
// recognised, not 78 DA or 78 01; zip needs "PK\x03\x04".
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

// Positioned at offset 5, detection still reports gzip and must leave tellg at 5.
TEST(DetectarFormato, RestauraAPosicao) {
  std::istringstream s(GZipCompress("abc"));
  s.seekg(5);
  EXPECT_EQ(DetectarFormatoCompactacao(s), cmpGzip);
  EXPECT_EQ(s.tellg(), 5);
}

// Fixed header: magic, method 8, no flags, zero time, XFL 0, OS 0xFF. The last 8 bytes are the
// CRC-32 and the input size, both little-endian; 18 is the 10-byte header plus the 8-byte trailer.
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

// Empty input gives 20 bytes: the header, 03 00 (one final empty deflate block), then a zero CRC
// and zero size.
TEST(GZipCompress, TextoVazioEhMembroCompleto) {
  const std::string gz = GZipCompress("");
  EXPECT_EQ(gz, Bytes({0x1F, 0x8B, 0x08, 0, 0, 0, 0, 0, 0, 0xFF, 0x03, 0x00, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(DeCompress(gz), "");
}

TEST(GZipCompress, IdaEVoltaComQualquerByte) {
  const std::string entrada = TodosOsBytes();
  EXPECT_EQ(DeCompress(GZipCompress(entrada)), entrada);
}

// gzip -d removes the .gz suffix, leaving the file "dados".
TEST(GZipCompress, LidoPeloGzip) {
  TPastaTemporaria pasta;
  const std::string entrada = TodosOsBytes() + "fim";
  GravarArquivo(pasta.Caminho() / "dados.gz", GZipCompress(entrada));
  const std::string comando = "gzip -d " + (pasta.Caminho() / "dados.gz").string();
  ASSERT_EQ(std::system(comando.c_str()), 0);
  EXPECT_EQ(LerArquivo(pasta.Caminho() / "dados"), entrada);
}

// Byte 8 is XFL: 4 for the fastest level, 2 for maximum, 0 otherwise. The zlib header is 78 9C at
// every level and its Adler-32 trailer is big-endian. The same `in` is passed again after the gzip
// pass and the zlib round trip must still equal entrada.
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
    // 1 is the standard starting value of Adler-32.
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

// Our reader reports a trailer that does not match by its result; the
// bytes still come out.
TEST(DescompactarStream, ChecksumErradoDaFalso) {
  // The first trailer byte is the CRC; DescompactarStream returns false, yet the decoded text has
  // already been written.
  std::string gz = GZipCompress("conteudo");
  gz[gz.size() - 8] ^= 0x55;  // CRC
  std::istringstream in(gz);
  std::ostringstream out;
  EXPECT_FALSE(DescompactarStream(in, out));
  EXPECT_EQ(out.str(), "conteudo");
}

std::string Zlib(const std::string& dados, TNivelCompactacao nivel = clPadrao) {
  std::istringstream in(dados);
  std::ostringstream out;
  CompactarStream(in, out, nivel, tcZlib);
  return out.str();
}

// The generator runs only when a case executes, so the large inputs are not built at start-up.
struct CasoQuebrado {
  const char* nome;
  std::function<std::string()> dados;
  const char* motivo;
};
// Failure output shows the case name instead of the generator's bytes.
void PrintTo(const CasoQuebrado& c, std::ostream* os) { *os << c.nome; }

// Substrings expected in the error message: cut deflate data versus a bad or missing trailer.
const char* const kIncompletos = "terminam antes do fim";
const char* const kNaoConfere = "soma de verificação ou o tamanho";

// XORs the byte doFim positions from the end; doFim 8 on gzip hits the first CRC byte and doFim 4
// the first size byte.
std::string Alterado(std::string s, size_t doFim, char mascara = 0x55) {
  s[s.size() - doFim] ^= mascara;
  return s;
}
std::string Metade(const std::string& s) { return s.substr(0, s.size() / 2); }
std::string SemFim(const std::string& s, size_t n) { return s.substr(0, s.size() - n); }

// Deflate data cut short, or a trailer that does not match, is no document.
const CasoQuebrado kCasosQuebrados[] = {
    {"GzipCortadoAoMeio", [] { return Metade(GZipCompress(TodosOsBytes())); }, kIncompletos},
    {"GzipSemTrailer", [] { return SemFim(GZipCompress(TodosOsBytes()), 8); }, kNaoConfere},
    {"GzipCRCErrado", [] { return Alterado(GZipCompress(TodosOsBytes()), 8); }, kNaoConfere},
    {"GzipTamanhoErrado", [] { return Alterado(GZipCompress(TodosOsBytes()), 4, 1); }, kNaoConfere},
    {"GzipComBytesAposOFim", [] { return GZipCompress(TodosOsBytes()) + "lixo"; }, kNaoConfere},
    {"ZlibCortadoAoMeio", [] { return Metade(Zlib(TodosOsBytes())); }, kIncompletos},
    {"ZlibAdlerErrado", [] { return Alterado(Zlib(TodosOsBytes()), 1); }, kNaoConfere},
    {"ZlibDoProprioZlibCortado",
     [] {
       // With 0xDA the header is no longer detected as zlib, so decoding falls to zlib's own
       // header handling; half of it must still be reported as incomplete.
       std::string z = Zlib(TodosOsBytes(), clMaximo);
       z[1] = static_cast<char>(0xDA);  // not detected: zlib reads its own header
       return Metade(z);
     },
     kIncompletos},
};

class DadosQuebradosTest : public ::testing::TestWithParam<CasoQuebrado> {};

// Any returned value, however short, fails the case.
TEST_P(DadosQuebradosTest, LevantamErroEmVezDeDevolverParte) {
  try {
    const std::string parte = DeCompress(GetParam().dados());
    FAIL() << "devolveu " << parte.size() << " bytes";
  } catch (const EDecompressionError& e) {
    EXPECT_NE(std::string(e.what()).find(GetParam().motivo), std::string::npos) << e.what();
  }
}

INSTANTIATE_TEST_SUITE_P(Casos, DadosQuebradosTest, ::testing::ValuesIn(kCasosQuebrados),
                         [](const auto& i) { return std::string(i.param.nome); });

// A gzip member of `megas` megabytes of zeros, made of one deflated
// megabyte repeated (each copy starts from an empty history): about a
// thousandth of what it claims.
std::string BombaGzip(size_t megas) {
  // The claimed content is built from 1 MiB of zero bytes.
  const std::string mega(size_t{1} << 20, '\0');
  z_stream z{};
  // Negative window bits give raw deflate with no zlib wrapper; the gzip header and trailer are
  // added by hand.
  EXPECT_EQ(deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY), Z_OK);
  std::string buffer(mega.size(), '\0');
  auto deflar = [&](const std::string& entrada, int flush) {
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(entrada.data()));
    z.avail_in = static_cast<uInt>(entrada.size());
    z.next_out = reinterpret_cast<Bytef*>(buffer.data());
    z.avail_out = static_cast<uInt>(buffer.size());
    deflate(&z, flush);
    return buffer.substr(0, buffer.size() - z.avail_out);
  };
  // Z_FULL_FLUSH empties the history, so the same compressed copy can be repeated any number of
  // times and still decode.
  const std::string copia = deflar(mega, Z_FULL_FLUSH);
  // The final empty block closes the stream after the last copy.
  const std::string fim = deflar("", Z_FINISH);
  deflateEnd(&z);
  const uLong crcMega = crc32(0, reinterpret_cast<const Bytef*>(mega.data()), static_cast<uInt>(mega.size()));
  uLong crc = 0;
  std::string gz = Bytes({0x1F, 0x8B, 0x08, 0, 0, 0, 0, 0, 0, 0xFF});
  for (size_t i = 0; i < megas; ++i) {
    gz += copia;
    // crc32_combine gives the CRC of the joined data from each part's CRC and length, without
    // building the data.
    crc = crc32_combine(crc, crcMega, static_cast<z_off_t>(mega.size()));
  }
  gz += fim;
  // Trailer: CRC then size, 4 little-endian bytes each; 200 MiB still fits in 32 bits.
  for (uint32_t v : {static_cast<uint32_t>(crc), static_cast<uint32_t>(megas * mega.size())})
    for (int i = 0; i < 4; ++i) gz += static_cast<char>((v >> (8 * i)) & 0xFF);
  return gz;
}

// The exit code of `corpo` run in a child process whose address space may
// grow by `folga` bytes at most; 128 + the signal when it was killed.
int RodarComMemoriaLimitada(size_t folga, const std::function<int()>& corpo) {
  // The limit is set in a child so an exhausted address space cannot take down the test runner.
  const pid_t pid = fork();
  if (pid == 0) {
    std::ifstream statm("/proc/self/statm");
    size_t paginas = 0;
    // The first field of statm is the process's total size in pages.
    statm >> paginas;
    const rlim_t limite = paginas * static_cast<size_t>(sysconf(_SC_PAGESIZE)) + folga;
    const rlimit r{limite, limite};
    // Exit codes: 90 if the limit cannot be set, 92 for bad_alloc, 93 for any other exception.
    if (setrlimit(RLIMIT_AS, &r) != 0) _exit(90);
    int codigo = 91;
    try {
      codigo = corpo();
    } catch (const std::bad_alloc&) {
      codigo = 92;
    } catch (...) {
      codigo = 93;
    }
    _exit(codigo);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // Exit status when the child exited, otherwise 128 plus the signal that killed it.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// 200 MiB claimed in under 300000 compressed bytes; the expected message names 52428800 bytes,
// which is 50 MiB.
TEST(DeCompress, BombaDe200MBRecusadaComMemoriaLimitada) {
  const std::string bomba = BombaGzip(200);
  ASSERT_LT(bomba.size(), 300000u);
  // The default limit: the content may grow to it (and a copy of half of
  // it), never to what the data claims.
  const int codigo = RodarComMemoriaLimitada(size_t{160} << 20, [&] {
    try {
      DeCompress(bomba);
    } catch (const EDecompressionError& e) {
      return std::string(e.what()).find("limite de 52428800 bytes") == std::string::npos ? 2 : 0;
    }
    return 1;
  });
  EXPECT_EQ(codigo, 0) << "1: sem erro; 2: outro erro; 92: faltou memória";
}

// For each input, a limit equal to the content size succeeds and one byte less must raise exactly
// this message; the zip holds 40000 + 30000 = 70000 bytes.
TEST(DeCompress, LimiteDoConteudo) {
  TPastaTemporaria pasta;
  GravarArquivo(pasta.Caminho() / "a.bin", std::string(40000, 'a'));
  GravarArquivo(pasta.Caminho() / "b.bin", std::string(30000, 'b'));
  const std::string comando = "cd " + pasta.Caminho().string() + " && zip -q ab.zip a.bin b.bin";
  ASSERT_EQ(std::system(comando.c_str()), 0);
  std::string zlibProprio = Zlib(TodosOsBytes(), clMaximo);
  zlibProprio[1] = static_cast<char>(0xDA);
  const std::pair<std::string, size_t> casos[] = {
      {GZipCompress(TodosOsBytes()), TodosOsBytes().size()},
      {Zlib(TodosOsBytes()), TodosOsBytes().size()},
      {zlibProprio, TodosOsBytes().size()},
      {LerArquivo(pasta.Caminho() / "ab.zip"), 70000},
      {BombaGzip(3), size_t{3} << 20},
  };
  for (const auto& [dados, tamanho] : casos) {
    EXPECT_EQ(DeCompress(dados, tamanho).size(), tamanho);
    try {
      DeCompress(dados, tamanho - 1);
      ADD_FAILURE() << "sem erro para " << tamanho;
    } catch (const EDecompressionError& e) {
      EXPECT_STREQ(e.what(), ("Falha ao descompactar: o conteúdo passa do limite de " +
                              std::to_string(tamanho - 1) + " bytes")
                                 .c_str());
    }
  }
  EXPECT_EQ(DeCompress(BombaGzip(3), size_t{3} << 20), std::string(size_t{3} << 20, '\0'));
}

// FLG sets FEXTRA 0x04, FNAME 0x08, FCOMMENT 0x10 and FHCRC 0x02; the extra field is a 2-byte
// little-endian length, 3, followed by 3 bytes.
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
  // 0x08 is FNAME, so this input has a stored name that the reader must skip.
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

// The entries' contents come out joined in archive order; the directory entry "sub" adds nothing.
// TOrvUnZipper gives the same bytes through its streams.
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

// Plain text, a gzip header followed by invalid deflate bytes, a zip magic followed by junk, and a
// zlib header followed by invalid data.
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

// 0xCBF43926 and 0x091E01DE are the CRC-32 and Adler-32 of "123456789". From offset 3 both
// checksums are expected to cover "456" and to leave the position at 3; a null stream gives 1.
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
  // Fixed seed, so every run tries the same alterations.
  std::mt19937 aleatorio(12345);
  auto tentar = [](const std::string& dados) {
    try {
      DeCompress(dados);
    } catch (const EDecompressionError&) {
    }
  };
  for (const std::string& amostra : amostras) {
    // The step grows as 1 + n/16, so cuts are dense at the start and sparser further in: 0, 1,
    // ..., 16, 18, 20 and so on.
    for (size_t n = 0; n <= amostra.size(); n += 1 + n / 16) tentar(amostra.substr(0, n));
    for (int i = 0; i < 400; ++i) {
      std::string alterada = amostra;
      // 1 to 4 single-bit flips at random positions per altered copy.
      const int trocas = 1 + static_cast<int>(aleatorio() % 4);
      for (int t = 0; t < trocas; ++t)
        alterada[aleatorio() % alterada.size()] ^= static_cast<char>(1 << (aleatorio() % 8));
      tentar(alterada);
    }
  }
}

}  // namespace
