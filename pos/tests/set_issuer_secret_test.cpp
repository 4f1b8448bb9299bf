// definir-segredo as a shop runs it, a program of its own: the secret read
// from a pipe, or typed at a terminal without being shown, stored enciphered
// for the issuer; an empty secret, or a database that another program holds,
// stores nothing and says why.
#include <gtest/gtest.h>

#include <QProcess>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include "dfe/configuration/ini_secrets.h"
#include "pos/tests/test_database.h"
#include "test_support/build_paths.h"

namespace pdv::teste {
namespace {

namespace fs = std::filesystem;

struct TSaida {
  int codigo = -1;
  std::string texto;  // standard output and error
};

class DefinirSegredoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AplicacaoDeTeste();
    FBanco = FPasta.Caminho() / "NFE" / "BANCO.FDB";
    std::string modelo;
    ASSERT_EQ(CopiarBancoModelo(FBanco, true, modelo), "");
    GravarArquivo(FPasta.Caminho() / "Config.INI", "[BANCO]\r\nLOCAL=" + FBanco.string() + "\r\n");
    // The installation's key in the test's folder, for the program and for this process.
    const char* antes = std::getenv("XDG_CONFIG_HOME");
    FConfigAntes = antes ? antes : "";
    setenv("XDG_CONFIG_HOME", (FPasta.Caminho() / "config").c_str(), 1);
    auto modulo = Abrir();
    modulo->ExecutarSQL("UPDATE", "EMITENTE", {"CSC"}, {orv::CifrarSegredo("csc-antigo", "")}, {{"CONTROLE", "1"}});
  }
  void TearDown() override {
    if (FConfigAntes.empty()) unsetenv("XDG_CONFIG_HOME");
    else setenv("XDG_CONFIG_HOME", FConfigAntes.c_str(), 1);
  }

  std::unique_ptr<TModuloDadosVendas> Abrir() {
    auto modulo = std::make_unique<TModuloDadosVendas>();
    modulo->DiretorioPrograma = FPasta.Caminho().string();
    const TOperadorRoteirizado semDialogos;
    modulo->DataModuleCreate();
    EXPECT_TRUE(modulo->Conexao.Connected());
    return modulo;
  }

  // The issuer's CSC as stored, deciphered.
  std::string CSC(TModuloDadosVendas& modulo) {
    const std::string valor =
        modulo.ConsultaValor("SELECT CSC FROM EMITENTE WHERE CONTROLE = 1", {}).toString().toStdString();
    return orv::DecifrarSegredo(valor, "");
  }
  std::string CSC() { return CSC(*Abrir()); }

  static std::string Programa() { return orv::teste::PastaBuild() + "/bin/definir-segredo"; }

  // The program with `entrada` as its input, a pipe.
  TSaida Rodar(const std::string& entrada) {
    QProcess processo;
    processo.setProcessChannelMode(QProcess::MergedChannels);
    processo.start(QString::fromStdString(Programa()), {"CSC", QString::fromStdString(FPasta.Caminho().string())});
    EXPECT_TRUE(processo.waitForStarted(10000));
    processo.write(entrada.data(), static_cast<qint64>(entrada.size()));
    processo.closeWriteChannel();
    EXPECT_TRUE(processo.waitForFinished(60000));
    return {processo.exitStatus() == QProcess::NormalExit ? processo.exitCode() : -1,
            processo.readAll().toStdString()};
  }

  // The program at a terminal: once it asks, `digitado` and Enter are typed;
  // the text is all the terminal showed.
  TSaida RodarNoTerminal(const std::string& digitado) {
    int mestre = -1;
    const std::string programa = Programa(), pasta = FPasta.Caminho().string();
    const pid_t filho = forkpty(&mestre, nullptr, nullptr, nullptr);
    if (filho == 0) {
      execl(programa.c_str(), programa.c_str(), "CSC", pasta.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    EXPECT_GT(filho, 0);
    TSaida saida;
    if (filho <= 0) return saida;
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    bool digitou = false;
    for (;;) {
      if (!digitou && saida.texto.find("tecle Enter: ") != std::string::npos) {
        const std::string linha = digitado + "\n";
        EXPECT_EQ(write(mestre, linha.data(), linha.size()), static_cast<ssize_t>(linha.size()));
        digitou = true;
      }
      pollfd espera{mestre, POLLIN, 0};
      if (std::chrono::steady_clock::now() > limite || poll(&espera, 1, 1000) < 0) break;
      if (!(espera.revents & (POLLIN | POLLHUP))) continue;
      char bloco[512];
      const ssize_t lidos = read(mestre, bloco, sizeof bloco);
      if (lidos <= 0) break;  // the program ended (EIO)
      saida.texto.append(bloco, static_cast<size_t>(lidos));
    }
    close(mestre);
    int estado = 0;
    waitpid(filho, &estado, 0);
    saida.codigo = WIFEXITED(estado) ? WEXITSTATUS(estado) : -1;
    EXPECT_TRUE(digitou) << saida.texto;
    return saida;
  }

 private:
  TPastaTemporaria FPasta;
  fs::path FBanco;
  std::string FConfigAntes;
};

TEST_F(DefinirSegredoTest, LidoDeUmArquivoGravadoCifrado) {
  const TSaida saida = Rodar("csc-novo\r\nsegunda linha\n");
  EXPECT_EQ(saida.codigo, 0) << saida.texto;
  EXPECT_EQ(saida.texto, "CSC do emitente 1 gravado cifrado.\n");
  EXPECT_EQ(CSC(), "csc-novo");
}

// An empty input, or an empty first line, would wipe the stored secret.
TEST_F(DefinirSegredoTest, SegredoVazioRecusadoENadaMuda) {
  for (const std::string entrada : {"", "\n", "\r\nsegunda linha\n"}) {
    SCOPED_TRACE(entrada);
    const TSaida saida = Rodar(entrada);
    EXPECT_EQ(saida.codigo, 1);
    EXPECT_EQ(saida.texto, "Erro: o segredo está vazio; nada foi gravado.\n");
    EXPECT_EQ(CSC(), "csc-antigo");
  }
}

TEST_F(DefinirSegredoTest, DigitadoNoTerminalNaoAparece) {
  const TSaida saida = RodarNoTerminal("csc-digitado");
  EXPECT_EQ(saida.codigo, 0) << saida.texto;
  EXPECT_NE(saida.texto.find("Digite CSC (não aparece na tela) e tecle Enter: "), std::string::npos) << saida.texto;
  EXPECT_EQ(saida.texto.find("csc-digitado"), std::string::npos) << saida.texto;
  EXPECT_NE(saida.texto.find("CSC do emitente 1 gravado cifrado."), std::string::npos) << saida.texto;
  EXPECT_EQ(CSC(), "csc-digitado");
}

// The embedded database opens in one program at a time.
TEST_F(DefinirSegredoTest, BancoEmUsoPedeParaFecharOPrograma) {
  auto emUso = Abrir();
  const TSaida saida = Rodar("csc-novo\n");
  EXPECT_EQ(saida.codigo, 1);
  EXPECT_NE(saida.texto.find("feche o programa"), std::string::npos) << saida.texto;
  EXPECT_NE(saida.texto.find("nada foi gravado"), std::string::npos) << saida.texto;
  EXPECT_EQ(CSC(*emUso), "csc-antigo");
}

// An issuer that EMITENTEPADRAONFCE does not name, and nothing is stored.
TEST_F(DefinirSegredoTest, EmitenteInexistenteNaoEGravado) {
  {
    auto modulo = Abrir();
    modulo->ExecutarSQL("UPDATE", "CONFIGURACOES", {"VALORPARAMETRO"}, {"7"}, {{"NOPARAMETRO", "EMITENTEPADRAONFCE"}});
  }
  const TSaida saida = Rodar("csc-novo\n");
  EXPECT_EQ(saida.codigo, 1);
  EXPECT_NE(saida.texto.find("o emitente \"7\" (EMITENTEPADRAONFCE) não está cadastrado"), std::string::npos)
      << saida.texto;
  EXPECT_EQ(CSC(), "csc-antigo");
}

}  // namespace
}  // namespace pdv::teste
