// File and parallel ports: FILE: paths, ".txt" names, FIFOs, terminals and
// links named as files, and the writer thread.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <thread>

#include "foundation/base/exceptions.h"
#include "posprinter/device/device.h"
#include "posprinter/device/device_lpt.h"
#include "posprinter/tests/device_test_util.h"

namespace orv {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;
using ::testing::StrEq;
using ::testing::ThrowsMessage;

// Each test gets its own folder, from which paths are built with `/`, and a device that has not
// been activated yet.
class FileTest : public ::testing::Test {
 protected:
  teste::TPastaTemporaria pasta;
  TOrvDevice d;
};

// The FILE: target already holds "antigo", so the empty read after Ativar shows that opening
// deletes the old file, which the log confirms. The two later sends land one after the other.
TEST_F(FileTest, AbrirApagaOArquivoEEscritasAcrescentam) {
  const std::string arq = pasta / "cupom.prn";
  teste::GravarArquivo(arq, "antigo");
  d.SetArqLOG(pasta / "d.log");
  d.SetPorta("FILE:" + arq);
  d.Ativar();
  EXPECT_EQ(teste::LerArquivo(arq), "");
  d.EnviaString("um ");
  d.EnviaString("dois");
  EXPECT_EQ(teste::LerArquivo(arq), "um dois");
  EXPECT_THAT(teste::TextosDoLog(pasta / "d.log"),
              HasSubstr("  NomeArq: " + arq + "\n  DeleteFile(" + arq + ")\n"));
}

// Without the FILE: prefix, a name ending in upper-case ".TXT" still makes a file device. The ESC
// @ bytes reach the file unchanged.
TEST_F(FileTest, NomeTxtSemPrefixoCriaOArquivo) {
  const std::string arq = pasta / "Saida.TXT";
  d.SetPorta(arq);
  EXPECT_EQ(d.DeviceType(), dtFile);
  d.Ativar();
  EXPECT_TRUE(std::filesystem::exists(arq));
  d.EnviaString("x\x1B@");
  EXPECT_EQ(teste::LerArquivo(arq), "x\x1B@");
}

// Opening fails because the folder does not exist, and the device must stay inactive afterwards.
TEST_F(FileTest, PastaInexistenteFalha) {
  d.SetPorta("FILE:" + (pasta / "nao/existe.prn"));
  EXPECT_THAT([&] { d.Ativar(); }, ThrowsMessage<Exception>(StartsWith("Erro ao abrir: ")));
  EXPECT_FALSE(d.Ativo());
}

TEST_F(FileTest, PortaParalelaNaoApagaNadaNemCria) {
  // /dev/lp nodes are parallel ports: never deleted, never created.
  const std::string arq = pasta / "lp0";
  teste::GravarArquivo(arq, "antigo");
  d.SetPorta("FILE:" + arq);
  // The device type is forced to parallel even though the port is a FILE: path, so opening does
  // not delete the file.
  d.SetDeviceType(dtParallel);
  d.Ativar();
  d.EnviaString("novo");
  EXPECT_EQ(teste::LerArquivo(arq), "novo");  // replaced by the write, not deleted on opening
  d.Desativar();
  // A fresh device takes its parallel type from the "/dev/lp" name alone. Opening a node that does
  // not exist throws instead of creating it.
  TOrvDevice p;
  p.SetPorta("/dev/lp7");
  EXPECT_EQ(p.DeviceType(), dtParallel);
  EXPECT_THROW(p.Ativar(), Exception);
  EXPECT_FALSE(std::filesystem::exists("/dev/lp7"));
  // "LPT2" maps to "/dev/lp1", which shifts the number down by one. A lower-case "file:" prefix is
  // stripped as well.
  EXPECT_EQ(p.LPT().ObterNomeArquivo("LPT2"), "/dev/lp1");
  EXPECT_EQ(p.LPT().ObterNomeArquivo("file:/x/y"), "/x/y");
}

// The reader is opened non-blocking before Ativar, so opening the FIFO for writing finds a reader.
TEST_F(FileTest, FifoComoPortaFileFicaIntactoERecebeOsBytes) {
  const std::string fifo = pasta / "fila";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const int leitor = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(leitor, 0);
  d.SetPorta("FILE:" + fifo);
  d.Ativar();
  d.EnviaString("pela fila");
  // lstat checks that the path is still a FIFO and was not replaced by a regular file.
  struct stat st{};
  ASSERT_EQ(lstat(fifo.c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  char b[64] = {};
  EXPECT_EQ(read(leitor, b, sizeof b), 9);
  EXPECT_EQ(std::string(b), "pela fila");
  close(leitor);
}

// With no reader, opening the FIFO for writing cannot finish. The 200 ms time-out must end the
// attempt long before 1500 ms and leave the FIFO in place.
TEST_F(FileTest, FifoSemLeitorFalhaNoTempo) {
  const std::string fifo = pasta / "fila";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  d.SetPorta("FILE:" + fifo);
  d.SetTimeOut(200);
  const long long ms = teste::Cronometrar([&] {
    EXPECT_THAT([&] { d.Ativar(); }, ThrowsMessage<Exception>(StartsWith("Erro ao abrir: ")));
  });
  EXPECT_LT(ms, 1500);
  EXPECT_TRUE(std::filesystem::is_fifo(fifo));
}

// The pseudo-terminal's slave side is used as the FILE: path. Up to 11 bytes are read back from
// the master within 1000 ms.
TEST_F(FileTest, TerminalComoPortaFileFicaIntacto) {
  teste::Pty pty;
  d.SetPorta("FILE:" + pty.escravo);
  d.Ativar();
  d.EnviaString("no terminal");
  EXPECT_EQ(pty.Ler(1000, 11), "no terminal");
  EXPECT_TRUE(std::filesystem::is_character_file(pty.escravo));
}

// Unlike a plain file, the target's old content survives opening. The link stays a link, and the
// write appends through it to the target.
TEST_F(FileTest, LinkNaoEhApagado) {
  const std::string alvo = pasta / "alvo.prn";
  const std::string link = pasta / "link.prn";
  teste::GravarArquivo(alvo, "guardado");
  std::filesystem::create_symlink(alvo, link);
  d.SetPorta("FILE:" + link);
  d.Ativar();
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  d.EnviaString("+");
  EXPECT_EQ(teste::LerArquivo(alvo), "guardado+");
}

TEST_F(FileTest, FifoCheioFalhaNoTempoSemTravar) {
  const std::string fifo = pasta / "fila";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // The 1 MiB write below is expected to overrun what a FIFO that nobody reads can hold.
  const int leitor = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);  // never reads
  d.SetPorta("FILE:" + fifo);
  d.SetTimeOut(200);
  d.Ativar();
  const long long ms = teste::Cronometrar([&] {
    EXPECT_THAT([&] { d.EnviaString(std::string(1 << 20, 'x')); },
                ThrowsMessage<Exception>(StrEq("Erro gravando em: FILE:" + fifo + " ")));
  });
  EXPECT_LT(ms, 2000);
  close(leitor);
}

TEST_F(FileTest, ThreadDeEscritaGravaTudo) {
  const std::string arq = pasta / "t.prn";
  d.SetArqLOG(pasta / "d.log");
  d.SetPorta("FILE:" + arq);
  // UsarThread is set before Ativar, so this open and the sends go through the writer thread.
  d.LPT().UsarThread = true;
  d.Ativar();
  std::string dados;
  // i % 251 cycles through the byte values 0 to 250, so NULs and high bytes are both sent.
  for (int i = 0; i < 1000; ++i) dados += static_cast<char>(i % 251);
  d.EnviaString(dados);
  EXPECT_EQ(teste::LerArquivo(arq), dados);
  EXPECT_THAT(teste::TextosDoLog(pasta / "d.log"),
              HasSubstr("  TOrvDeviceLPT.EnviaString  - UsarThread\n"));
}

// This is the same full-FIFO case as above, but with the writer thread in use and a 5 s time-out.
TEST_F(FileTest, ThreadDeEscritaParadaQuandoAFilaNaoAnda) {
  const std::string fifo = pasta / "fila";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const int leitor = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);  // never reads
  d.SetPorta("FILE:" + fifo);
  d.SetTimeOut(5000);
  d.LPT().UsarThread = true;
  d.Ativar();
  const long long ms = teste::Cronometrar([&] {
    EXPECT_THAT([&] { d.EnviaString(std::string(1 << 20, 'x')); },
                ThrowsMessage<Exception>(StrEq("Erro gravando em: FILE:" + fifo + " ")));
  });
  EXPECT_LT(ms, 3000);  // the thread's own wait (100 ms) ends it, not the 5 s time-out
  close(leitor);
}

}  // namespace
}  // namespace orv
