// pos/tests/test_database.h - a fresh database for each test.
//
// BancoDeTesteTest gives each test, in a temporary folder of its own, a
// database file of its own (test_support/database_file.h), writes a
// "Config.INI" naming it beside a data module whose program folder is that
// temporary folder, and opens the module through its creation handler. The
// folder is removed after the test. A dialog the test did not script fails it
// (pos/tests/scripted_operator.h).
//
//   class MeuTeste : public pdv::teste::BancoDeTesteTest {};
//   TEST_F(MeuTeste, Algo) { Modulo().LerProduto(1, p); ... }
#pragma once
#include <gtest/gtest.h>

#include <QApplication>
#include <QSqlQuery>
#include <filesystem>
#include <memory>
#include <string>

#include "pos/data/data_module.h"
#include "pos/tests/scripted_operator.h"
#include "test_support/database_file.h"
#include "test_support/file_io.h"
#include "test_support/shell_command.h"
#include "test_support/temp_folder.h"
#include "test_support/build_paths.h"

namespace pdv::teste {

using orv::teste::CopiarBancoModelo;
using orv::teste::CriarBancoDeDados;
using orv::teste::Executar;
using orv::teste::GravarArquivo;
using orv::teste::LerArquivo;
using orv::teste::TPastaTemporaria;

// The QApplication of the test process: unless told otherwise, offscreen on
// one screen of 1024 x 768, the smallest the screens are made for.
inline QApplication& AplicacaoDeTeste() {
  static int argc = 1;
  static char nome[] = "pdv_tests";
  static char* argv[] = {nome, nullptr};
  const QByteArray plataforma = qgetenv("QT_QPA_PLATFORM");
  if (plataforma.isEmpty() || plataforma == "offscreen")
    qputenv("QT_QPA_PLATFORM",
            ("offscreen:configfile=" + orv::teste::PastaFontes() + "/pos/tests/data/tela_1024x768.json").c_str());
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

// The application of a test process that opens no window: QtSql needs one
// for its drivers. A process holds one kind or the other, never both.
inline QCoreApplication& AplicacaoSemTela() {
  static int argc = 1;
  static char nome[] = "pdv_tests";
  static char* argv[] = {nome, nullptr};
  static QCoreApplication* app = new QCoreApplication(argc, argv);
  return *app;
}

class BancoDeTesteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    IniciarAplicacao();
    FOperador = std::make_unique<TOperadorRoteirizado>();
    FArquivo = FPasta.Caminho() / "NFE" / "BANCO.FDB";
    std::string pastaDoModelo;
    const std::string erro = CopiarBancoModelo(FArquivo, ComDadosDeDemonstracao(), pastaDoModelo);
    ASSERT_EQ(erro, "");
    GravarArquivo(FPasta.Caminho() / "Config.INI",
                  "[BANCO]\r\nLOCAL=" + FArquivo.string() + "\r\n[COMANDAS]\r\nQUANTIDADE=20\r\n");
    FModulo = NovoModulo();
    ModuloDadosVendas = FModulo.get();
    ASSERT_TRUE(FModulo->Conexao.Connected());
    // The demo folders were written for the model's folder: point them here.
    QSqlQuery q(FModulo->Conexao.Banco());
    q.prepare("UPDATE CONFIGURACOES SET VALORPARAMETRO = REPLACE(VALORPARAMETRO, ?, ?)");
    q.addBindValue(QString::fromStdString(pastaDoModelo));
    q.addBindValue(QString::fromStdString(FArquivo.parent_path().string()));
    ASSERT_TRUE(q.exec());
  }

  void TearDown() override {
    FModulo.reset();
    FOperador.reset();
  }

  // The screens' QApplication unless a test of rules asks for AplicacaoSemTela.
  virtual void IniciarAplicacao() { AplicacaoDeTeste(); }

  // False to start from the schema alone.
  virtual bool ComDadosDeDemonstracao() const { return true; }

  // Another data module on the same folder and file (one process may hold
  // several attachments); any dialog of its creation fails the test.
  std::unique_ptr<TModuloDadosVendas> NovoModulo() {
    auto modulo = std::make_unique<TModuloDadosVendas>();
    modulo->DiretorioPrograma = FPasta.Caminho().string();
    const TOperadorRoteirizado semDialogos;
    modulo->DataModuleCreate();
    return modulo;
  }

  TModuloDadosVendas& Modulo() { return *FModulo; }
  // The test's operator: no dialog unless a step is added (or another
  // operator is installed over it for a while).
  TOperadorRoteirizado& OperadorDoTeste() { return *FOperador; }
  const std::filesystem::path& Pasta() const { return FPasta.Caminho(); }
  const std::filesystem::path& ArquivoBanco() const { return FArquivo; }

 private:
  TPastaTemporaria FPasta;
  std::filesystem::path FArquivo;
  std::unique_ptr<TModuloDadosVendas> FModulo;
  std::unique_ptr<TOperadorRoteirizado> FOperador;
};

}  // namespace pdv::teste
