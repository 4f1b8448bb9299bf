// scripts/stop-server against a server of the test's own run by its guard
// (fbguard -forever), as scripts/setup-server starts one without systemd.
#include <gtest/gtest.h>

#include "pos/tests/firebird_server.h"
#include "test_support/build_paths.h"

namespace pdv::teste {
namespace {

std::string PararServidor(const TServidorFirebird& servidor, const std::filesystem::path& log) {
  return Executar(orv::teste::PastaFontes() + "/scripts/stop-server --pidfile '" + servidor.PidFile().string() +
                      "' --porta " + std::to_string(servidor.Porta()),
                  log);
}

// The server and its guard end, and the script returns only once nothing
// listens on the port any more; with nothing left to stop it returns at once.
TEST(PararServidor, EncerraServidorEGuardaEEsperaAPorta) {
  AplicacaoDeTeste();
  TPastaTemporaria pasta;
  TServidorFirebird servidor;
  const std::string erro = servidor.Iniciar(pasta.Caminho() / "servidor", true);
  if (servidor.Ausente()) GTEST_SKIP() << erro;
  ASSERT_EQ(erro, "");
  ASSERT_TRUE(std::filesystem::exists(servidor.PidFile()));
  EXPECT_EQ(PararServidor(servidor, pasta.Caminho() / "parar.log"), "");
  EXPECT_FALSE(servidor.Escutando());
  EXPECT_FALSE(TServidorFirebird::Ativo(servidor.Guarda())) << "a guarda continua ativa";
  EXPECT_FALSE(TServidorFirebird::Ativo(servidor.ServidorDaGuarda())) << "o servidor continua ativo";
  EXPECT_EQ(PararServidor(servidor, pasta.Caminho() / "de-novo.log"), "");
}

}  // namespace
}  // namespace pdv::teste
