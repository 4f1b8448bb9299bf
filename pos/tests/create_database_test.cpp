// scripts/create-database through a server: SYSDBA's password from the
// option or the environment, and the refusals that must leave nothing
// behind (or leave the existing database as it was).
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "pos/tests/firebird_server.h"
#include "pos/tests/test_database.h"
#include "test_support/build_paths.h"

namespace pdv::teste {
namespace {

namespace fs = std::filesystem;

struct TSaida {
  int codigo;
  std::string texto;
};

// Runs the script with `antes` in front (environment settings); its exit
// code and what it printed.
TSaida CriarBanco(const std::string& antes, const std::string& argumentos, const fs::path& log) {
  const int estado = std::system((antes + " '" + orv::teste::PastaFontes() + "/scripts/create-database' " + argumentos +
                                  " > '" + log.string() + "' 2>&1")
                                     .c_str());
  return {WIFEXITED(estado) ? WEXITSTATUS(estado) : -1, LerArquivo(log)};
}

TEST(CriarBancoPeloServidor, SenhaERecusas) {
  TPastaTemporaria pasta;
  TServidorFirebird servidor;
  const std::string erro = servidor.Iniciar(pasta.Caminho() / "servidor");
  if (servidor.Ausente()) GTEST_SKIP() << erro;
  ASSERT_EQ(erro, "");
  const fs::path log = pasta.Caminho() / "saida.txt";
  const std::string senha = TServidorFirebird::kSenha;
  auto banco = [&](const char* nome) { return "'" + servidor.Banco(pasta.Caminho() / nome) + "'"; };

  // The password from the environment; the schema is there.
  TSaida saida = CriarBanco("ISC_PASSWORD='" + senha + "'", banco("A.FDB"), log);
  ASSERT_EQ(saida.codigo, 0) << saida.texto;
  ASSERT_TRUE(fs::exists(pasta.Caminho() / "A.FDB"));
  EXPECT_EQ(Executar("echo 'SELECT COUNT(*) FROM VENDAMANUAL;' | isql-fb -q -b -user SYSDBA -password '" +
                         senha + "' " + banco("A.FDB"),
                     log),
            "");

  // An existing database is refused and left as it was.
  const auto tamanho = fs::file_size(pasta.Caminho() / "A.FDB");
  saida = CriarBanco("", banco("A.FDB") + " --demo --senha '" + senha + "'", log);
  EXPECT_EQ(saida.codigo, 1);
  EXPECT_NE(saida.texto.find("File exists"), std::string::npos) << saida.texto;
  EXPECT_EQ(fs::file_size(pasta.Caminho() / "A.FDB"), tamanho);

  // Refused before anything is created; the password given is never printed.
  struct {
    const char* caso;
    std::string antes, senha;
    int codigo;
    const char* mensagem;
  } recusas[] = {
      {"sem senha", "env -u ISC_PASSWORD", "", 2,
       "informe a senha do SYSDBA do servidor: --senha SENHA ou ISC_PASSWORD"},
      {"senha errada", "", "senha-errada-123", 1, "user name and password are not defined"},
  };
  for (const auto& r : recusas) {
    saida = CriarBanco(r.antes, banco("B.FDB") + " --demo" + (r.senha.empty() ? "" : " --senha " + r.senha), log);
    EXPECT_EQ(saida.codigo, r.codigo) << r.caso << ": " << saida.texto;
    EXPECT_NE(saida.texto.find(r.mensagem), std::string::npos) << r.caso << ": " << saida.texto;
    if (!r.senha.empty()) {
      EXPECT_EQ(saida.texto.find(r.senha), std::string::npos) << r.caso;
    }
    EXPECT_FALSE(fs::exists(pasta.Caminho() / "B.FDB")) << r.caso;
  }
}

}  // namespace
}  // namespace pdv::teste
