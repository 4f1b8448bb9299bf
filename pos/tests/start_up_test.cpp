// Starts that cannot open their database, the hand-over from the splash when
// a message stays open past its 5 s, and the program ending on SIGTERM and
// SIGINT with its database open.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QMessageBox>
#include <QProcess>
#include <QTest>
#include <QTranslator>
#include <QAbstractButton>
#include <chrono>
#include <filesystem>
#include <thread>

#include "pos/app/application.h"
#include "pos/data/data_module.h"
#include "pos/screens/sales_form.h"
#include "pos/screens/splash_form.h"
#include "pos/tests/dialog_catcher.h"
#include "pos/tests/test_database.h"
#include "test_support/build_paths.h"

namespace pdv::teste {
namespace {

namespace fs = std::filesystem;

std::string Ini(const std::string& local) { return "[BANCO]\r\nLOCAL=" + local + "\r\n"; }

// What the operator reads for each start whose database cannot be opened;
// the module stays unconnected and start-up goes on.
TEST(InicioComProblema, MensagemEmPortuguesComACausa) {
  AplicacaoDeTeste();
  struct TCaso {
    const char* nome;
    std::function<void(const fs::path&)> preparar;
    std::vector<std::string> mensagens;  // "<pasta>" is the program's folder
  };
  const std::vector<TCaso> casos = {
      {"banco que não existe",
       [](const fs::path& p) { GravarArquivo(p / "Config.INI", Ini((p / "NAO.FDB").string())); },
       {"Ocorreu algum erro : O banco de dados \"<pasta>/NAO.FDB\" não existe."}},
      {"arquivo que não é banco",
       [](const fs::path& p) {
         GravarArquivo(p / "TEXTO.FDB", std::string(4096, 'x'));
         GravarArquivo(p / "Config.INI", Ini((p / "TEXTO.FDB").string()));
       },
       {"Ocorreu algum erro : O arquivo \"<pasta>/TEXTO.FDB\" não é um banco de dados Firebird válido."}},
      {"Config.INI ilegível",
       [](const fs::path& p) { fs::create_directory(p / "Config.INI"); },
       {"Ocorreu algum erro : Não foi possível ler o arquivo \"<pasta>/Config.INI\"."}},
      {"Config.INI sem o banco",
       [](const fs::path& p) { GravarArquivo(p / "Config.INI", std::string("\x01\xff\xfe lixo\r\n[OUTRA]\r\n", 16)); },
       {"Ocorreu algum erro : O arquivo \"<pasta>/Config.INI\" não informa o banco de dados (chave LOCAL da "
        "seção [BANCO])."}},
      {"sem Config.INI", [](const fs::path&) {},
       {"Não existe Config.INI",
        "Ocorreu algum erro : Nenhum banco de dados foi informado: \"<pasta>/Config.INI\" não existe."}},
  };
  for (const TCaso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    TPastaTemporaria pasta;
    caso.preparar(pasta.Caminho());
    TModuloDadosVendas modulo;
    modulo.DiretorioPrograma = pasta.Caminho().string();
    TOperadorRoteirizado operador;
    for (std::string m : caso.mensagens) {
      if (const auto i = m.find("<pasta>"); i != std::string::npos) m.replace(i, 7, pasta.Caminho().string());
      operador.Roteiro({Caixa(m)});
    }
    modulo.DataModuleCreate();
    EXPECT_FALSE(modulo.Conexao.Connected());
  }
}

// The start's message left open for 6 s: the splash's 5 s run out meanwhile,
// but the sales screen comes only once the loop runs, after that message;
// its own complaint about the closed database comes alone, and the splash
// never shows again.
TEST(InicioComProblema, MensagemAbertaAlemDosCincoSegundos) {
  AplicacaoDeTeste();
  TPastaTemporaria pasta;
  GravarArquivo(pasta.Caminho() / "Config.INI", Ini((pasta.Caminho() / "NAO.FDB").string()));
  std::vector<int> abertasJuntas;
  auto responder = [&](QWidget* dialogo, int esperaMs) {
    int abertas = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible() && w->isModal()) ++abertas;
    abertasJuntas.push_back(abertas);
    QTimer::singleShot(esperaMs, dialogo, [dialogo] { TCapturaDialogos::Clicar("OK")(dialogo); });
  };
  TCapturaDialogos dialogos(std::vector<TCapturaDialogos::Passo>{
      [&](QWidget* d) { responder(d, 6000); }, [&](QWidget* d) { responder(d, 0); }});
  {
    TInicioPrograma programa(pasta.Caminho().string());
    ASSERT_EQ(dialogos.Vistos().size(), 1u);
    EXPECT_EQ(frm_CadVendas->isVisible(), false);  // the 5 s ran out inside the message
    EXPECT_TRUE(frm_splash->isVisible());
    frm_splash->LacoPrincipalIniciado();
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialogos.Vistos().size() == 2 && !QApplication::activeModalWidget(); }, 3000));
    EXPECT_TRUE(frm_CadVendas->isVisible());
    EXPECT_FALSE(frm_splash->isVisible());
    QTest::qWait(300);
    EXPECT_FALSE(frm_splash->isVisible());
  }
  ASSERT_EQ(dialogos.Vistos().size(), 2u);
  EXPECT_EQ(dialogos.Vistos()[0].texto,
            "Ocorreu algum erro : O banco de dados \"" + (pasta.Caminho() / "NAO.FDB").string() + "\" não existe.");
  EXPECT_EQ(dialogos.Vistos()[1].texto, "A conexão com o banco de dados não está aberta.");
  EXPECT_EQ(abertasJuntas, (std::vector<int>{1, 1}));
}

// The toolkit's own dialogs and buttons speak Portuguese once Qt's
// translations are loaded at start-up.
TEST(InicioDoPrograma, TextosDoQtEmPortugues) {
  AplicacaoDeTeste();
  QTranslator* traducoes = CarregarTraducoesDoQt(nullptr);
  ASSERT_NE(traducoes, nullptr) << "traduções do Qt não instaladas";
  QMessageBox pergunta(QMessageBox::Question, "Atenção", "Confirma?", QMessageBox::Yes | QMessageBox::No);
  const std::string sim = pergunta.button(QMessageBox::Yes)->text().toStdString();
  const std::string nao = pergunta.button(QMessageBox::No)->text().toStdString();
  const std::string imprimir = QCoreApplication::translate("QPrintDialog", "Print").toStdString();
  const std::string cancelar = QCoreApplication::translate("QPlatformTheme", "Cancel").toStdString();
  QCoreApplication::removeTranslator(traducoes);
  delete traducoes;
  EXPECT_EQ(sim, "&Sim");
  EXPECT_EQ(nao, "&Não");
  EXPECT_EQ(imprimir, "Imprimir");
  EXPECT_EQ(cancelar, "Cancelar");
}

// The program itself, in a folder of its own with a database, ended by a
// signal while the database is open: it closes as its sales screen would.
TEST(Encerramento, SinaisFechamOProgramaComOBancoAberto) {
  AplicacaoDeTeste();
  for (const int sinal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(sinal == SIGTERM ? "SIGTERM" : "SIGINT");
    TPastaTemporaria pasta;
    const fs::path programa = pasta.Caminho() / "orvelin";
    std::error_code ec;
    fs::create_hard_link(orv::teste::PastaBuild() + "/bin/orvelin", programa, ec);
    if (ec) fs::copy_file(orv::teste::PastaBuild() + "/bin/orvelin", programa);
    const fs::path banco = pasta.Caminho() / "NFE" / "BANCO.FDB";
    std::string pastaDoModelo;
    ASSERT_EQ(CopiarBancoModelo(banco, true, pastaDoModelo), "");
    GravarArquivo(pasta.Caminho() / "Config.INI", Ini(banco.string()));
    // The script runs once the database is attached; its file going tells that.
    GravarArquivo(pasta.Caminho() / "Atualiza.sql", "UPDATE CONFIGURACOES SET VALORPARAMETRO = 'S' "
                                                    "WHERE NOPARAMETRO = 'USACOMANDA';");
    QProcess processo;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert("QT_QPA_PLATFORM", "offscreen");
    processo.setProcessEnvironment(ambiente);
    processo.setWorkingDirectory(QString::fromStdString(pasta.Caminho().string()));
    processo.start(QString::fromStdString(programa.string()), {});
    ASSERT_TRUE(processo.waitForStarted(10000));
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (fs::exists(pasta.Caminho() / "Atualiza.sql") && std::chrono::steady_clock::now() < limite)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_FALSE(fs::exists(pasta.Caminho() / "Atualiza.sql")) << processo.readAllStandardError().toStdString();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));  // past the handlers' set-up
    ::kill(static_cast<pid_t>(processo.processId()), sinal);
    ASSERT_TRUE(processo.waitForFinished(20000)) << "o programa não terminou";
    EXPECT_EQ(processo.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(processo.exitCode(), 0);
    // Closed cleanly: this process can attach the file at once.
    TModuloDadosVendas modulo;
    modulo.Conexao.DatabaseName = banco.string();
    modulo.Conexao.Password = "quietgate";
    ASSERT_NO_THROW(modulo.Conexao.Connect());
    EXPECT_EQ(modulo.ConsultaValor("SELECT VALORPARAMETRO FROM CONFIGURACOES WHERE NOPARAMETRO = 'USACOMANDA'", {})
                  .toString()
                  .toStdString(),
              "S");
  }
}

}  // namespace
}  // namespace pdv::teste
