/*
 * Checks the foundation's file helpers against real files, each test working in its own
 * TPastaTemporaria so no state leaks between tests. Timestamps are set with MudarHora so ordering
 * by date gives a fixed result. The replacement test runs one scenario over every writer in
 * kSubstituicoes: an open reader must still see the old bytes, permissions must carry over, and a
 * write cut short by TLimiteDeTamanho must leave only the old file. The dynamic-library test needs
 * libuuid on the system and skips itself otherwise.
 */
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/file.h>
#include <fcntl.h>
#include <unistd.h>
#include <utime.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <vector>

#include "foundation/base/exceptions.h"
#include "foundation/compression/compression.h"
#include "foundation/util/dynamic_library.h"
#include "foundation/util/files.h"
#include "foundation/util/ini_file.h"
#include "test_support/file_io.h"
#include "test_support/temp_folder.h"

using namespace orv;
namespace fs = std::filesystem;

namespace {

using teste::GravarArquivo;
using teste::LerArquivo;
using teste::TPastaTemporaria;

// Sets both access and modification time. Its ASSERT, on failure, returns only from this helper,
// not from the calling test.
void MudarHora(const std::string& arquivo, time_t quando) {
  utimbuf t{quando, quando};
  ASSERT_EQ(utime(arquivo.c_str(), &t), 0);
}

// A blank path stays empty rather than becoming "/", surrounding blanks are trimmed, and a
// trailing backslash already counts as a delimiter.
TEST(PathWithDelim, Casos) {
  EXPECT_EQ(PathWithDelim(" /tmp/nfe "), "/tmp/nfe/");
  EXPECT_EQ(PathWithDelim("/tmp/nfe/"), "/tmp/nfe/");
  EXPECT_EQ(PathWithDelim("C:\\NFE\\"), "C:\\NFE\\");
  EXPECT_EQ(PathWithDelim(""), "");
  EXPECT_EQ(PathWithDelim("   "), "");
}

TEST(ApplicationPath, PastaDoExecutavel) {
  const std::string pasta = ApplicationPath();
  ASSERT_FALSE(pasta.empty());
  EXPECT_EQ(pasta.back(), '/');
  // The returned folder must hold the test binary itself, named orv_foundation_tests.
  EXPECT_TRUE(fs::exists(pasta + "orv_foundation_tests"));
}

TEST(ListarArquivosDaMascara, FiltraEOrdena) {
  TPastaTemporaria pasta;
  GravarArquivo(pasta / "b.xml", "b");
  GravarArquivo(pasta / "A.XML", "a");
  GravarArquivo(pasta / "c.txt", "c");
  fs::create_directory(pasta / "d.xml");
  MudarHora(pasta / "b.xml", 1700000000);
  MudarHora(pasta / "A.XML", 1700000100);
  MudarHora(pasta / "d.xml", 1600000000);

  // "sobra" is there to show the list is cleared before filling: the count is 3, not 4.
  TStringList lista;
  lista.Add("sobra");
  // The match ignores case ("A.XML" fits "*.xml"), folders are listed too, and with true each
  // entry carries the full path.
  ListarArquivosDaMascara(pasta / "*.xml", lista, true, oaPorNome, sdCrescente);
  ASSERT_EQ(lista.Count(), 3);
  EXPECT_EQ(lista[0], pasta / "A.XML");
  EXPECT_EQ(lista[1], pasta / "b.xml");
  EXPECT_EQ(lista[2], pasta / "d.xml");  // folders count

  // By date descending: A.XML (1700000100), then b.xml (1700000000), then the folder d.xml
  // (1600000000).
  ListarArquivosDaMascara(pasta / "*.xml", lista, false, oaPorDataHora, sdDecrescente);
  ASSERT_EQ(lista.Count(), 3);
  EXPECT_EQ(lista[0], "A.XML");  // newest first
  EXPECT_EQ(lista[1], "b.xml");
  EXPECT_EQ(lista[2], "d.xml");

  // "*.*" takes all four entries, c.txt included, and name order descending puts d.xml first.
  ListarArquivosDaMascara(pasta / "*.*", lista, false, oaPorNome, sdDecrescente);
  EXPECT_EQ(lista.Count(), 4);
  EXPECT_EQ(lista[0], "d.xml");

  // "?" stands for exactly one character, and the case of "TXT" does not matter.
  ListarArquivosDaMascara(pasta / "?.TXT", lista, false, oaNenhuma);
  ASSERT_EQ(lista.Count(), 1);
  EXPECT_EQ(lista[0], "c.txt");

  // With no match, or a folder that does not exist, the list comes back empty instead of raising.
  ListarArquivosDaMascara(pasta / "*.pdf", lista);
  EXPECT_EQ(lista.Count(), 0);
  ListarArquivosDaMascara(pasta / "nao_existe/*", lista);
  EXPECT_EQ(lista.Count(), 0);
}

TEST(ExisteArquivoDaMascara, ArquivosEPastas) {
  TPastaTemporaria pasta;
  // An empty folder gives false for "*".
  EXPECT_FALSE(ExisteArquivoDaMascara(pasta / "*"));  // "." and ".." do not count
  fs::create_directory(pasta / "sub");
  EXPECT_TRUE(ExisteArquivoDaMascara(pasta / "s*"));
  // The double dot still matches "*.fr3", and "RELATORIO*" matches because case is ignored.
  GravarArquivo(pasta / "relatorio..fr3", "x");
  EXPECT_TRUE(ExisteArquivoDaMascara(pasta / "*.fr3"));
  EXPECT_TRUE(ExisteArquivoDaMascara(pasta / "RELATORIO*"));
  EXPECT_FALSE(ExisteArquivoDaMascara(pasta / "*.pdf"));
}

TEST(EscreverTextoEmArquivo, AnexaSubstituiENuncaTrunca) {
  TPastaTemporaria pasta;
  const std::string arq = pasta / "texto.txt";
  // Arguments as exercised here: the third appends when true, the fourth adds "\r\n", and the
  // fifth creates missing folders.
  EscreverTextoEmArquivo(arq, "um", false, true, false);
  EXPECT_EQ(LerArquivo(arq), "um\r\n");
  EscreverTextoEmArquivo(arq, "dois", true, false, false);
  EXPECT_EQ(LerArquivo(arq), "um\r\ndois");
  // An empty text leaves an existing file untouched, even though a line break was asked for.
  EscreverTextoEmArquivo(arq, "", false, true, false);  // existing file, empty text
  EXPECT_EQ(LerArquivo(arq), "um\r\ndois");
  // NUL and 0xFF bytes are written exactly as given.
  EscreverTextoEmArquivo(arq, std::string("tr\0s\xFF", 5), false, false, false);
  EXPECT_EQ(LerArquivo(arq), std::string("tr\0s\xFF", 5));
  GravarTextoNoArquivo(arq, "quatro");
  EXPECT_EQ(LerArquivo(arq), "quatro");

  const std::string vazio = pasta / "vazio.txt";
  // A new file with empty text is still created and gets just the "\r\n".
  EscreverTextoEmArquivo(vazio, "", false, true, false);
  EXPECT_EQ(LerArquivo(vazio), "\r\n");
  // An empty file name must not raise.
  EscreverTextoEmArquivo("", "nada", true, true, true);
}

TEST(EscreverTextoEmArquivo, PastasEErros) {
  TPastaTemporaria pasta;
  const std::string fundo = pasta / "a/b/c.txt";
  // Without the fifth flag, a missing folder raises EFCreateError; with it, a/b is created.
  EXPECT_THROW(EscreverTextoEmArquivo(fundo, "x", false, false, false), EFCreateError);
  EscreverTextoEmArquivo(fundo, "x", false, false, true);
  EXPECT_EQ(LerArquivo(fundo), "x");

  // A file another writer holds is left as it was.
  const int fd = open(fundo.c_str(), O_RDWR);
  ASSERT_GE(fd, 0);
  // flock locks belong to the open file description, so this lock conflicts with any separate open
  // of the file, even one from this same process.
  ASSERT_EQ(flock(fd, LOCK_EX), 0);
  EXPECT_THROW(EscreverTextoEmArquivo(fundo, "y", false, false, false), EFOpenError);
  // The log helper drops its line without raising while the lock is held.
  AnexarLinhaDeLog(fundo, "perdida");
  close(fd);
  EXPECT_EQ(LerArquivo(fundo), "x");
}

// Every way of replacing a file: the foundation's writes and the INI's.
struct TSubstituicao {
  const char* nome;
  // Each entry is a captureless lambda, which converts to this plain function pointer.
  void (*gravar)(const std::string& arquivo, const std::string& texto);
};

const TSubstituicao kSubstituicoes[] = {
    {"GravarTextoNoArquivo", [](const std::string& a, const std::string& t) { GravarTextoNoArquivo(a, t); }},
    {"EscreverTextoEmArquivo", [](const std::string& a, const std::string& t) {
       EscreverTextoEmArquivo(a, t, false, true, false);
     }},
    {"SubstituirArquivo", [](const std::string& a, const std::string& t) { SubstituirArquivo(a, t); }},
    // A copy that leaves the waits for the disk to the system: still whole or nothing.
    {"SubstituirArquivoSemAguardarDisco",
     [](const std::string& a, const std::string& t) { SubstituirArquivo(a, t, false, false); }},
    {"TMemIniFile", [](const std::string& a, const std::string& t) {
       TMemIniFile ini(a);
       ini.WriteString("S", "K", t);
       ini.UpdateFile();
     }},
};

// Files may not grow beyond `bytes` while it lives: a write past that fails
// as on a full disk.
class TLimiteDeTamanho {
 public:
  explicit TLimiteDeTamanho(rlim_t bytes) {
    // Past RLIMIT_FSIZE the kernel sends SIGXFSZ, whose default action ends the process; ignoring
    // it makes the write fail with EFBIG instead, which the writers must report.
    FSinal = std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &FAnterior);
    rlimit limite = FAnterior;
    // Only the soft limit is lowered and the hard limit stays, so the destructor can raise it back
    // without privileges.
    limite.rlim_cur = bytes;
    EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &limite), 0);
  }
  ~TLimiteDeTamanho() {
    // The old limit and signal action come back, so writes after this scope have no size limit.
    setrlimit(RLIMIT_FSIZE, &FAnterior);
    std::signal(SIGXFSZ, FSinal);
  }

 private:
  rlimit FAnterior{};
  void (*FSinal)(int) = nullptr;
};

// Sorted names make the comparison with an expected vector independent of directory order, and
// they reveal any temporary file a writer left behind.
std::vector<std::string> NomesNaPasta(const fs::path& pasta) {
  std::vector<std::string> nomes;
  for (const auto& e : fs::directory_iterator(pasta)) nomes.push_back(e.path().filename().string());
  std::sort(nomes.begin(), nomes.end());
  return nomes;
}

TEST(SubstituirArquivo, InteiroOuNada) {
  for (const TSubstituicao& s : kSubstituicoes) {
    SCOPED_TRACE(s.nome);
    TPastaTemporaria pasta;
    const std::string arq = pasta / "nota.xml";
    GravarArquivo(arq, "antigo");
    // A mode other than the default lets the check below show that the new file took the old
    // file's mode, not one from the umask.
    ASSERT_EQ(chmod(arq.c_str(), 0640), 0);

    // A reader of the old file keeps reading it whole: the new text goes to
    // another file, never over the old one's bytes.
    const int leitor = open(arq.c_str(), O_RDONLY);
    ASSERT_GE(leitor, 0);
    s.gravar(arq, "novo");
    char lido[16] = {};
    // pread at offset 0 returns the 6 bytes of "antigo": the descriptor still reaches the old
    // file, which a writer that truncated and rewrote in place would have emptied.
    EXPECT_EQ(pread(leitor, lido, sizeof lido, 0), 6);
    EXPECT_STREQ(lido, "antigo");
    close(leitor);
    // find rather than equality, because the INI writer stores the text inside a section line.
    EXPECT_NE(LerArquivo(arq).find("novo"), std::string::npos);
    struct stat st{};
    ASSERT_EQ(stat(arq.c_str(), &st), 0);
    // The 07777 mask keeps the permission and setuid, setgid and sticky bits and drops the
    // file-type bits of st_mode.
    EXPECT_EQ(st.st_mode & 07777, 0640u) << "the permissions go with the file";

    // A write that fails halfway (the disk full) is reported and leaves the
    // old file and nothing else.
    const std::string antes = LerArquivo(arq);
    {
      // An 8-byte limit cannot hold 64 bytes, so the write fails partway; the block ends the limit
      // before the checks read the file.
      TLimiteDeTamanho limite(8);
      EXPECT_THROW(s.gravar(arq, std::string(64, 'x')), Exception);
    }
    EXPECT_EQ(LerArquivo(arq), antes);
    // Only nota.xml remains, so a failed write leaves no temporary file.
    EXPECT_EQ(NomesNaPasta(pasta.Caminho()), std::vector<std::string>{"nota.xml"});
  }
}

TEST(SubstituirArquivo, AtravesDeLigacaoEPastaQueFalta) {
  TPastaTemporaria pasta;
  const std::string alvo = pasta / "alvo.txt";
  GravarArquivo(alvo, "antigo");
  const std::string ligacao = pasta / "ligacao.txt";
  fs::create_symlink(alvo, ligacao);
  // Writing through the symlink changes its target and leaves the link a link.
  GravarTextoNoArquivo(ligacao, "novo");
  EXPECT_TRUE(fs::is_symlink(ligacao));
  EXPECT_EQ(LerArquivo(alvo), "novo");

  // An empty text replaces too: the INI of no keys is an empty file.
  SubstituirArquivo(alvo, "");
  EXPECT_EQ(LerArquivo(alvo), "");
  // The third argument creates the missing folder; without it, EFCreateError is raised.
  EXPECT_THROW(SubstituirArquivo(pasta / "falta/x.txt", "x"), EFCreateError);
  SubstituirArquivo(pasta / "falta/x.txt", "x", true);
  EXPECT_EQ(LerArquivo(pasta / "falta/x.txt"), "x");
}

TEST(AnexarLinhaDeLog, TraduzEAnexa) {
  TPastaTemporaria pasta;
  const std::string log = pasta / "log.txt";
  AnexarLinhaDeLog(log, "primeira");
  // With true, unprintable bytes are translated first: "\x02A\r\n\x04" becomes
  // "[STX]A[CR][LF][4]", and each line ends with "\r\n".
  AnexarLinhaDeLog(log, std::string("\x02" "A\r\n\x04", 5), true);
  EXPECT_EQ(LerArquivo(log), "primeira\r\n[STX]A[CR][LF][4]\r\n");
  AnexarLinhaDeLog("", "nada");
  // Neither an empty name nor a missing folder raises, and no folder is created.
  AnexarLinhaDeLog(pasta / "sem/pasta/log.txt", "nada");  // swallowed
  EXPECT_FALSE(fs::exists(pasta / "sem"));
}

TEST(TranslateUnprintable, TodosOsNomes) {
  std::string controles;
  for (int b : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 13, 17, 21, 27, 28, 29, 127, 200})
    controles += static_cast<char>(b);
  // Bytes with a name appear as the name in brackets, and the rest as their decimal value, such as
  // [4], [7], [127] and [200].
  EXPECT_EQ(TranslateUnprintable(controles),
            "[NUL][SOH][STX][ETX][4][ENQ][ACK][7][BS][TAB][LF][FF][CR][WAK][NAK][ESC][FS][GS]"
            "[127][200]");
  EXPECT_EQ(TranslateUnprintable(" ~az"), " ~az");
}

struct CasoNome {
  const char* nome;
  const char* pasta;
  const char* padrao;
  const char* personalizado;
  const char* extensao;
  const char* esperado;
};

// A blank custom name falls back to the default, and a custom name with a folder is used as is,
// other extension and all. The extension is not added again when the name already ends with it,
// and the trailing "/" of the folder is not doubled.
const CasoNome kCasosNome[] = {
    {"Padrao", "/tmp/pdf", "123-nfe.pdf", "", "pdf", "/tmp/pdf/123-nfe.pdf"},
    {"Personalizado", "/tmp/pdf", "123-nfe.pdf", "nota", "pdf", "/tmp/pdf/nota.pdf"},
    {"PersonalizadoComPasta", "/tmp/pdf", "123-nfe.pdf", "/out/nota.txt", "pdf", "/out/nota.txt"},
    {"PersonalizadoEmBranco", "/tmp/pdf/", "123-nfe.pdf", "   ", "pdf", "/tmp/pdf/123-nfe.pdf"},
    {"OutraExtensao", "/tmp", "nota", "", "xml", "/tmp/nota.xml"},
    {"ExtensaoRepetidaNoNome", "/tmp", "a.pdf-nfe.pdf", "", "pdf", "/tmp/a.pdf-nfe.pdf"},
    {"SemPasta", "", "nota", "", "pdf", "nota.pdf"},
};

class DefinirNomeArquivoTest : public ::testing::TestWithParam<CasoNome> {};

TEST_P(DefinirNomeArquivoTest, Monta) {
  const CasoNome& c = GetParam();
  EXPECT_EQ(DefinirNomeArquivo(c.pasta, c.padrao, c.personalizado, c.extensao), c.esperado);
}

INSTANTIATE_TEST_SUITE_P(Casos, DefinirNomeArquivoTest, ::testing::ValuesIn(kCasosNome),
                         [](const auto& i) { return std::string(i.param.nome); });

TEST(GetLastErrorAsHexaStr, CodigoOuErrno) {
  // Always eight uppercase hexadecimal digits.
  EXPECT_EQ(GetLastErrorAsHexaStr(5), "00000005");
  EXPECT_EQ(GetLastErrorAsHexaStr(0xDEADBEEF), "DEADBEEF");
  // Without an argument the code comes from errno: ENOENT is 2 on Linux, hence "00000002".
  errno = ENOENT;
  EXPECT_EQ(GetLastErrorAsHexaStr(), "00000002");
}

// An ELF binary carries no version resource, so the result is empty.
TEST(GetFileVersion, SemRecursoDeVersao) { EXPECT_EQ(GetFileVersion(ApplicationPath()), ""); }

struct CasoVersao {
  const char* nome;
  const char* a;
  const char* b;
  double esperado;
};

// Zero means equal, which ignores surrounding blanks and a missing trailing ".0". Parts compare as
// numbers, so "1.10" is above "1.9". Letters order "1.0a" below "1.0b", and an empty version is
// below "1".
const CasoVersao kCasosVersao[] = {
    {"Iguais", "1.0.2", "1.0.2", 0},
    {"IguaisComBrancos", " 1.0.2 ", "1.0.2", 0},
    {"ZeroFaltando", "1.2", "1.2.0", 0},
    {"DezContraNove", "1.10", "1.9", 1},
    {"PartesPesam", "2.0.1", "2.1", -9},
    {"PrimeiraParte", "3.0", "2.99", 9},
    {"Letras", "1.0a", "1.0b", -1},
    {"Vazia", "", "1", -1},
};

class CompararVersoesTest : public ::testing::TestWithParam<CasoVersao> {};

TEST_P(CompararVersoesTest, Compara) {
  EXPECT_DOUBLE_EQ(CompararVersoes(GetParam().a, GetParam().b), GetParam().esperado);
}

INSTANTIATE_TEST_SUITE_P(Casos, CompararVersoesTest, ::testing::ValuesIn(kCasosVersao),
                         [](const auto& i) { return std::string(i.param.nome); });

TEST(CompararVersoes, OutroDelimitador) {
  // The third argument sets the part delimiter; with the default, the comma does not split.
  EXPECT_DOUBLE_EQ(CompararVersoes("1,10", "1,9", ','), 1);
  EXPECT_DOUBLE_EQ(CompararVersoes("1,10", "1,9"), -1);  // one part each, "1,10" < "1,9"
}

// Applying StrCrypt twice with the same key gives back the text. An empty text or an empty key
// leaves the input as it is.
TEST(StrCrypt, IdaEVolta) {
  const std::string chave = "Chave";
  const std::string senha = "s3nh@ Secreta";
  const std::string embaralhada = StrCrypt(senha, chave);
  EXPECT_NE(embaralhada, senha);
  EXPECT_EQ(StrCrypt(embaralhada, chave), senha);
  EXPECT_EQ(StrCrypt("C", "C"), "C");  // equal bytes are kept
  EXPECT_EQ(StrCrypt(std::string(1, '\0'), "K"), "K");  // a zero byte becomes the key byte
  EXPECT_EQ(StrCrypt("", chave), "");
  EXPECT_EQ(StrCrypt(senha, ""), senha);
}

TEST(UnZip, EncaminhaParaDeCompress) {
  // UnZip must decompress what GZipCompress produced.
  EXPECT_EQ(UnZip(GZipCompress("abc")), "abc");
}

TEST(BibliotecaDinamica, CarregaEDescarrega) {
  const std::string lib = "libuuid.so.1";
  // funcao starts non-null so that the checks below show each failed load clearing it.
  void* funcao = reinterpret_cast<void*>(1);
  TLibHandle handle = nullptr;
  if (!CarregarFuncaoDaBiblioteca(lib, "uuid_generate", funcao, handle))
    GTEST_SKIP() << lib << " não está instalada";
  EXPECT_NE(funcao, nullptr);
  EXPECT_NE(handle, nullptr);
  // This call loads the library again before the lookup fails, so two references are held, which
  // is why it takes two unloads below to drop it.
  EXPECT_FALSE(CarregarFuncaoDaBiblioteca(lib, "funcao_que_nao_existe", funcao));
  EXPECT_EQ(funcao, nullptr);
  EXPECT_TRUE(DescarregarBibliotecaPorNome(lib));  // the second reference
  // RTLD_NOLOAD only finds a library already loaded, but on success it adds a reference, hence the
  // dlclose right after.
  void* ainda = dlopen(lib.c_str(), RTLD_LAZY | RTLD_NOLOAD);
  EXPECT_NE(ainda, nullptr);
  if (ainda) dlclose(ainda);
  EXPECT_TRUE(DescarregarBibliotecaPorNome(lib));  // the last one
  EXPECT_EQ(dlopen(lib.c_str(), RTLD_LAZY | RTLD_NOLOAD), nullptr);
  // Unloading a library that is not loaded, or an empty name, still returns true.
  EXPECT_TRUE(DescarregarBibliotecaPorNome(lib));  // not loaded: nothing to do
  EXPECT_TRUE(DescarregarBibliotecaPorNome(""));

  // For a library that cannot load, both outputs are set to null.
  EXPECT_FALSE(CarregarFuncaoDaBiblioteca("libnao_existe.so", "f", funcao, handle));
  EXPECT_EQ(funcao, nullptr);
  EXPECT_EQ(handle, nullptr);
}

}  // namespace
