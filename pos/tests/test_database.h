// pos/tests/test_database.h - a fresh database for each test.
//
// BancoDeTesteTest gives each test, in a temporary folder of its own, a
// database file made from pos/database/schema.sql (and the demo data) by
// scripts/create-database with the embedded engine (copied from a model made
// once per build),
// writes a "Config.INI" naming it beside a data module whose program folder
// is that temporary folder, and opens the module through its creation
// handler. The folder is removed after the test. The embedded engine lets one
// process open a file, so every test, in whatever process, has its own.
//
//   class MeuTeste : public pdv::teste::BancoDeTesteTest {};
//   TEST_F(MeuTeste, Algo) { Modulo().LerProduto(1, p); ... }
#pragma once
#include <gtest/gtest.h>

#include <QApplication>
#include <QSqlQuery>
#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "pos/data/data_module.h"
#include "pos/screens/operator_dialogs.h"
#include "pos/tests/dialog_catcher.h"

namespace pdv::teste {

// The operator in windows, with previews handed to `Visualizar` when a test sets it.
class TOperadorDosTestes : public TOperadorQt {
 public:
  std::function<void(const orv::TPreparedReport& relatorio, const std::string& titulo)> Visualizar;
  void VisualizarRelatorio(const orv::TPreparedReport& relatorio, const std::string& titulo) override {
    if (Visualizar) Visualizar(relatorio, titulo);
    else TOperadorQt::VisualizarRelatorio(relatorio, titulo);
  }
};

inline TOperadorDosTestes& OperadorDosTestes() {
  static TOperadorDosTestes operador;
  return operador;
}

// The QApplication of the test process: unless told otherwise, offscreen on
// one screen of 1024 x 768, the smallest the screens are made for. The
// operator in windows is installed with it.
inline QApplication& AplicacaoDeTeste() {
  static int argc = 1;
  static char nome[] = "pdv_tests";
  static char* argv[] = {nome, nullptr};
  const QByteArray plataforma = qgetenv("QT_QPA_PLATFORM");
  if (plataforma.isEmpty() || plataforma == "offscreen")
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" ORV_SOURCE_DIR "/pos/tests/data/tela_1024x768.json");
  static QApplication* app = new QApplication(argc, argv);
  InstalarOperador(&OperadorDosTestes());
  return *app;
}

// A temporary folder removed with the object.
class TPastaTemporaria {
 public:
  TPastaTemporaria() {
    std::string modelo = (std::filesystem::temp_directory_path() / "orvelin-teste-XXXXXX").string();
    if (!mkdtemp(modelo.data())) throw std::runtime_error("mkdtemp falhou");
    FCaminho = modelo;
  }
  ~TPastaTemporaria() {
    std::error_code ec;
    std::filesystem::remove_all(FCaminho, ec);
  }
  const std::filesystem::path& Caminho() const { return FCaminho; }

 private:
  std::filesystem::path FCaminho;
};

inline std::string LerArquivo(const std::filesystem::path& arquivo) {
  std::ifstream entrada(arquivo, std::ios::binary);
  std::ostringstream texto;
  texto << entrada.rdbuf();
  return texto.str();
}

// Runs a shell command; "" on success, else what it printed.
inline std::string Executar(const std::string& comando, const std::filesystem::path& log) {
  if (std::system((comando + " > '" + log.string() + "' 2>&1").c_str()) == 0) return "";
  return comando + " falhou: " + LerArquivo(log);
}

// Creates `arquivo` with scripts/create-database; "" on success, else its output.
// The demo's folders are taken under `pastaBase` (by default the file's folder).
inline std::string CriarBancoDeDados(const std::filesystem::path& arquivo, bool demo = true,
                                     const std::string& pastaBase = "") {
  std::filesystem::create_directories(arquivo.parent_path());
  return Executar("'" ORV_SOURCE_DIR "/scripts/create-database' '" + arquivo.string() + "'" +
                      (demo ? " --demo" : "") + (pastaBase.empty() ? "" : " --pasta-base '" + pastaBase + "'"),
                  arquivo.parent_path() / "criar-banco.log");
}

// The database of the current scripts, created once per build and copied for
// each test: starting the engine and running the schema costs seconds. Writes
// are not forced to disk (gfix -write async); a test database needs no fsync.
inline std::string CopiarBancoModelo(const std::filesystem::path& arquivo, bool demo,
                                     std::string& pastaDoModelo) {
  const std::string fontes = LerArquivo(ORV_SOURCE_DIR "/pos/database/schema.sql") +
                             (demo ? LerArquivo(ORV_SOURCE_DIR "/pos/database/demo_data.sql") : "") +
                             LerArquivo(ORV_SOURCE_DIR "/scripts/create-database");
  const std::filesystem::path pasta = std::filesystem::path(ORV_BINARY_DIR) / "pos" /
                                      ("banco-modelo-" + std::to_string(std::hash<std::string>{}(fontes)) +
                                       (demo ? "-demo" : ""));
  const std::filesystem::path modelo = pasta / "BANCO.FDB";
  pastaDoModelo = pasta.string();
  if (!std::filesystem::exists(modelo)) {
    // Built beside and renamed into place, so parallel tests never see half a file.
    TPastaTemporaria rascunho;
    const std::filesystem::path novo = rascunho.Caminho() / "BANCO.FDB";
    // Folders named after the model's own folder, which each test replaces by its own.
    std::string erro = CriarBancoDeDados(novo, demo, pasta.string());
    if (erro.empty())
      erro = Executar("gfix -write async '" + novo.string() + "'", rascunho.Caminho() / "gfix.log");
    if (!erro.empty()) return erro;
    std::filesystem::create_directories(pasta);
    const std::filesystem::path parcial = pasta / ("BANCO.FDB." + std::to_string(getpid()));
    std::filesystem::copy_file(novo, parcial);
    std::filesystem::rename(parcial, modelo);
  }
  std::filesystem::create_directories(arquivo.parent_path());
  std::filesystem::copy_file(modelo, arquivo);
  return "";
}

inline void GravarArquivo(const std::filesystem::path& arquivo, const std::string& texto) {
  std::ofstream saida(arquivo, std::ios::binary | std::ios::trunc);
  saida << texto;
}

class BancoDeTesteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AplicacaoDeTeste();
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
    OperadorDosTestes().Visualizar = nullptr;
  }

  // False to start from the schema alone.
  virtual bool ComDadosDeDemonstracao() const { return true; }

  // Another data module on the same folder and file (one process may hold
  // several attachments); any dialog of its creation fails the test.
  std::unique_ptr<TModuloDadosVendas> NovoModulo() {
    auto modulo = std::make_unique<TModuloDadosVendas>();
    modulo->DiretorioPrograma = FPasta.Caminho().string();
    TCapturaDialogos dialogos;
    modulo->DataModuleCreate();
    for (const auto& d : dialogos.Vistos()) ADD_FAILURE() << "diálogo inesperado: " << d.texto;
    return modulo;
  }

  TModuloDadosVendas& Modulo() { return *FModulo; }
  const std::filesystem::path& Pasta() const { return FPasta.Caminho(); }
  const std::filesystem::path& ArquivoBanco() const { return FArquivo; }

 private:
  TPastaTemporaria FPasta;
  std::filesystem::path FArquivo;
  std::unique_ptr<TModuloDadosVendas> FModulo;
};

}  // namespace pdv::teste
