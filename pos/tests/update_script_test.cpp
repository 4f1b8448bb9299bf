// The one-shot update script "Atualiza.sql" and the creation handler.
#include <gtest/gtest.h>

#include <filesystem>

#include "pos/data/data_module.h"
#include "pos/tests/test_database.h"

namespace pdv::teste {
namespace {

// Each test has its own folder and database. Script() is where startup looks for the update file,
// and Contar reads a single result as an integer.
class AtualizacaoTest : public BancoDeTesteTest {
 protected:
  std::filesystem::path Script() const { return Pasta() / "Atualiza.sql"; }
  int Contar(const std::string& sql) { return Modulo().ConsultaValor(sql, {}).toInt(); }
};

// Without a script, nothing is printed and no file is created.
TEST_F(AtualizacaoTest, SemScriptNadaAcontece) {
  testing::internal::CaptureStdout();
  Modulo().ExecutarAtualizacao();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_FALSE(std::filesystem::exists(Script()));
}

TEST_F(AtualizacaoTest, AplicadoUmaVezEApagado) {
  // Pieces left empty by extra separators are skipped; DDL is committed before the DML that uses it.
  GravarArquivo(Script(), "CREATE TABLE NOVA (A INTEGER) ;\r\n;  ;\n"
                          "INSERT INTO NOVA VALUES (1);\n\tINSERT INTO NOVA VALUES (2);\n");
  testing::internal::CaptureStdout();
  Modulo().ExecutarAtualizacao();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  // 1 + 2 = 3: both inserts ran once.
  EXPECT_EQ(Contar("SELECT SUM(A) FROM NOVA"), 3);
  EXPECT_FALSE(std::filesystem::exists(Script()));
  EXPECT_FALSE(std::filesystem::exists(Pasta() / "Atualiza.sql.bak"));
  // A second run finds no script, so nothing is applied again.
  Modulo().ExecutarAtualizacao();
  EXPECT_EQ(Contar("SELECT SUM(A) FROM NOVA"), 3);
}

// The first statement stays committed when the second fails. The error goes to stdout, starting
// with "Erro: " and naming the table. The original is kept as a .bak, and the script is rewritten
// to start right after the last statement that ran, including its newline.
TEST_F(AtualizacaoTest, FalhaNoSegundoDeTresRetomaNele) {
  const std::string original = "INSERT INTO COMANDA (NRCOMANDA) VALUES ('C1');\n"
                               "INSERT INTO TABELA_QUE_NAO_EXISTE VALUES (1);\n"
                               "INSERT INTO COMANDA (NRCOMANDA) VALUES ('C3');\n";
  GravarArquivo(Script(), original);
  testing::internal::CaptureStdout();
  Modulo().ExecutarAtualizacao();
  const std::string saida = testing::internal::GetCapturedStdout();
  EXPECT_EQ(saida.rfind("Erro: ", 0), 0u) << saida;
  EXPECT_NE(saida.find("TABELA_QUE_NAO_EXISTE"), std::string::npos) << saida;
  EXPECT_EQ(Modulo().ConsultaValor("SELECT LIST(NRCOMANDA) FROM COMANDA", {}).toString(), "C1");
  EXPECT_EQ(LerArquivo(Pasta() / "Atualiza.sql.bak"), original);
  EXPECT_EQ(LerArquivo(Script()), "\nINSERT INTO TABELA_QUE_NAO_EXISTE VALUES (1);\n"
                                  "INSERT INTO COMANDA (NRCOMANDA) VALUES ('C3');\n");

  // The next start resumes at the failed statement: mended, it runs once and the file goes.
  GravarArquivo(Script(), "CREATE TABLE TABELA_QUE_NAO_EXISTE (A INTEGER);" + LerArquivo(Script()));
  testing::internal::CaptureStdout();
  // A new module runs the script as it starts, with no output this time, and C3 is added after C1.
  auto proximoInicio = NovoModulo();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(proximoInicio->ConsultaValor("SELECT LIST(NRCOMANDA, ',') FROM COMANDA", {}).toString(),
            "C1,C3");
  EXPECT_FALSE(std::filesystem::exists(Script()));
}

// When the very first statement fails, the file stays byte for byte as it was, no backup is made,
// and the second statement never runs.
TEST_F(AtualizacaoTest, PrimeiroComandoComFalhaDeixaOArquivoComoEstava) {
  const std::string original = "UPDATE NADA SET X = 1;\nINSERT INTO COMANDA (NRCOMANDA) VALUES ('C1');";
  GravarArquivo(Script(), original);
  testing::internal::CaptureStdout();
  Modulo().ExecutarAtualizacao();
  EXPECT_NE(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(LerArquivo(Script()), original);
  EXPECT_FALSE(std::filesystem::exists(Pasta() / "Atualiza.sql.bak"));
  EXPECT_EQ(Contar("SELECT COUNT(*) FROM COMANDA"), 0);
}

// These tests create a module themselves and call DataModuleCreate, to see what startup does.
class CriacaoTest : public BancoDeTesteTest {};

// The failure is shown in a box and startup goes on unconnected, leaving the script for a later
// start.
TEST_F(CriacaoTest, BancoQueNaoAbreMostraOErroEContinua) {
  GravarArquivo(Pasta() / "Config.INI", "[BANCO]\r\nLOCAL=" + (Pasta() / "nao-existe.fdb").string() + "\r\n");
  GravarArquivo(Pasta() / "Atualiza.sql", "INSERT INTO COMANDA (NRCOMANDA) VALUES ('C1');");
  TOperadorRoteirizado operador({Caixa(testing::StartsWith("Ocorreu algum erro : "))});
  TModuloDadosVendas modulo;
  modulo.DiretorioPrograma = Pasta().string();
  modulo.DataModuleCreate();
  EXPECT_FALSE(modulo.Conexao.Connected());
  EXPECT_TRUE(std::filesystem::exists(Pasta() / "Atualiza.sql"));
}

// A missing Config.INI gives its own box, followed by the generic error box.
TEST_F(CriacaoTest, SemConfigIniAvisaDuasVezes) {
  std::filesystem::remove(Pasta() / "Config.INI");
  TOperadorRoteirizado operador(
      {Caixa("Não existe Config.INI"), Caixa(testing::StartsWith("Ocorreu algum erro : "))});
  TModuloDadosVendas modulo;
  modulo.DiretorioPrograma = Pasta().string();
  modulo.DataModuleCreate();
}

// Without the default-issuer parameter, its empty value fails integer conversion. That is reported
// in the box, and startup stops before the script is applied.
TEST_F(CriacaoTest, SemEmitentePadraoNaoRodaOScript) {
  Modulo().ExecutarSQL("DELETE", "CONFIGURACOES", {}, {}, {{"NOPARAMETRO", "EMITENTEPADRAONFCE"}});
  GravarArquivo(Pasta() / "Atualiza.sql", "INSERT INTO COMANDA (NRCOMANDA) VALUES ('C1');");
  TOperadorRoteirizado operador({Caixa("Ocorreu algum erro : '' não é um valor inteiro válido")});
  TModuloDadosVendas modulo;
  modulo.DiretorioPrograma = Pasta().string();
  modulo.DataModuleCreate();
  EXPECT_TRUE(std::filesystem::exists(Pasta() / "Atualiza.sql"));
}

// The supplier notice receives the CNPJ of the default issuer stored in the database.
TEST_F(CriacaoTest, AvisoDoFornecedorRecebeOCNPJDoEmitentePadrao) {
  TModuloDadosVendas modulo;
  modulo.DiretorioPrograma = Pasta().string();
  std::string cnpj;
  modulo.MostrarAvisoFornecedor = [&cnpj](const std::string& c) { cnpj = c; };
  modulo.DataModuleCreate();
  EXPECT_EQ(cnpj, "11222333000181");
}

// The default base is "NFE" under the program folder, with a trailing slash. A [PASTAS] BASE entry
// replaces it with the slash added, and it is read again on each call.
TEST_F(CriacaoTest, PastaBaseETrocadaPeloConfigIni) {
  EXPECT_EQ(Modulo().PastaBase(), (Pasta() / "NFE").string() + "/");
  GravarArquivo(Pasta() / "Config.INI", "[PASTAS]\r\nBASE=/srv/nfe\r\n");
  EXPECT_EQ(Modulo().PastaBase(), "/srv/nfe/");
}

}  // namespace
}  // namespace pdv::teste
