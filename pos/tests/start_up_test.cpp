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
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QTranslator>
#include <QAbstractButton>
#include <QPushButton>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "pos/app/application.h"
#include "pos/data/data_module.h"
#include "pos/screens/sales_form.h"
#include "pos/screens/splash_form.h"
#include "pos/tests/dialog_catcher.h"
#include "pos/tests/test_database.h"
#include "test_support/build_paths.h"
#include "test_support/shell_command.h"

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

// The engine's common failures get their cause in Portuguese, what to do
// included, and the engine's own text after it; others keep the plain form.
TEST(InicioComProblema, CausaDasFalhasComunsDoBanco) {
  TPastaTemporaria pasta;
  const std::string banco = (pasta.Caminho() / "BANCO.FDB").string();
  GravarArquivo(banco, "x");
  struct TCaso {
    std::string textoDoMotor, causa;
  };
  const std::string emUso = "O banco de dados \"" + banco +
                            "\" está em uso por outro programa: feche o programa de vendas (ou o que estiver "
                            "usando o banco) e tente de novo.";
  const std::string somenteLeitura = "Não é possível gravar no banco de dados \"" + banco +
                                     "\": o arquivo, a sua pasta ou o disco é somente leitura para este "
                                     "usuário. Dê permissão de escrita e tente de novo.";
  const std::string semEspaco =
      "Não há espaço livre no disco do banco de dados \"" + banco + "\": libere espaço e tente de novo.";
  const std::vector<TCaso> casos = {
      {"I/O error during \"lock\" operation for file \"" + banco +
           "\" - Database already opened with engine instance, incompatible with current",
       emUso},
      {"no permission for read-write access to database " + banco, somenteLeitura},
      {"I/O error during \"open\" operation for file \"" + banco +
           "\" - Error while trying to open file - Permission denied",
       somenteLeitura},
      {"I/O error during \"open\" operation for file \"" + banco +
           "\" - Error while trying to open file - Read-only file system",
       somenteLeitura},
      {"I/O error during \"write\" operation for file \"" + banco +
           "\" - Error while trying to write to file - No space left on device",
       semEspaco},
      {"I/O error during \"write\" operation for file \"" + banco +
           "\" - Error while trying to write to file - Disk quota exceeded",
       semEspaco},
  };
  for (const TCaso& caso : casos) {
    SCOPED_TRACE(caso.textoDoMotor);
    EXPECT_EQ(FalhaAoAbrir(banco, caso.textoDoMotor),
              caso.causa + "\nMensagem do banco de dados: " + caso.textoDoMotor);
  }
  EXPECT_EQ(FalhaAoAbrir(banco, "Your user name and password are not defined"),
            "Não foi possível abrir o banco de dados \"" + banco +
                "\" (Your user name and password are not defined).");
}

// A second program holding the file (here the database's own command-line
// tool): the start says so, then the engine's words.
TEST(InicioComProblema, BancoEmUsoPorOutroPrograma) {
  AplicacaoDeTeste();
  TPastaTemporaria pasta;
  const fs::path banco = pasta.Caminho() / "BANCO.FDB";
  std::string pastaDoModelo;
  ASSERT_EQ(CopiarBancoModelo(banco, true, pastaDoModelo), "");
  GravarArquivo(pasta.Caminho() / "Config.INI", Ini(banco.string()));
  PrepararAmbienteFirebird();  // the same lock folder for both programs
  QProcess outro;
  outro.setProcessChannelMode(QProcess::MergedChannels);
  outro.start("isql-fb", {"-user", "SYSDBA", "-password", "quietgate", QString::fromStdString(banco.string())});
  ASSERT_TRUE(outro.waitForStarted(10000));
  outro.write("SELECT 'ANEXADO' FROM RDB$DATABASE;\n");
  QByteArray saida;
  const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!saida.contains("\nANEXADO") && outro.state() == QProcess::Running &&
         std::chrono::steady_clock::now() < limite) {
    outro.waitForReadyRead(200);
    saida += outro.readAll();
  }
  ASSERT_TRUE(saida.contains("\nANEXADO")) << saida.toStdString();
  TModuloDadosVendas modulo;
  modulo.DiretorioPrograma = pasta.Caminho().string();
  {
    using testing::HasSubstr;
    TOperadorRoteirizado operador(
        {Caixa(testing::AllOf(testing::StartsWith("Ocorreu algum erro : O banco de dados \"" + banco.string() +
                                                  "\" está em uso por outro programa: feche o programa de "
                                                  "vendas"),
                              HasSubstr("\nMensagem do banco de dados: "), HasSubstr("Database already opened")))});
    modulo.DataModuleCreate();
  }
  outro.closeWriteChannel();
  outro.waitForFinished(10000);
  EXPECT_FALSE(modulo.Conexao.Connected());
}

// A database that opens but cannot take a sale, marked read-only with the
// engine's own tool: named at start like the others, left unconnected, and
// the whole start, the sales screen included, shows that one message.
TEST(InicioComProblema, BancoSomenteLeituraDitoAoIniciar) {
  AplicacaoDeTeste();
  TPastaTemporaria pasta;
  const fs::path banco = pasta.Caminho() / "BANCO.FDB";
  std::string pastaDoModelo;
  ASSERT_EQ(CopiarBancoModelo(banco, true, pastaDoModelo), "");
  PrepararAmbienteFirebird();  // the same lock folder for the tool and the program
  ASSERT_EQ(orv::teste::Executar("gfix -user SYSDBA -password quietgate -mode read_only '" + banco.string() + "'",
                                 pasta.Caminho() / "gfix.log"),
            "");
  GravarArquivo(pasta.Caminho() / "Config.INI", Ini(banco.string()));
  TOperadorRoteirizado operador({Caixa(
      "Ocorreu algum erro : O banco de dados \"" + banco.string() +
      "\" está marcado como somente leitura e as vendas não podem ser gravadas nele. Com o programa fechado, "
      "libere a gravação (gfix -mode read_write) e abra o programa de novo.")});
  {
    TInicioPrograma programa(pasta.Caminho().string());
    EXPECT_FALSE(ModuloDadosVendas->Conexao.Connected());
    frm_splash->LacoPrincipalIniciado();
    frm_splash->Timer1Timer();  // the 5 s of the splash, at once
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frm_CadVendas, 5000));
    QTest::qWait(100);  // whatever the screen would show next
    EXPECT_EQ(frm_CadVendas->StatusBar1Painel[0]->text().toStdString(), banco.string());
    EXPECT_EQ(operador.Vistos().size(), 1u);
    // F5 and its button say that no database is open, as the entry does,
    // not that the sale has no item.
    const std::string semBanco =
        "Nenhum banco de dados está aberto: o programa não conseguiu abrir o banco ao iniciar (veja a mensagem do "
        "início). Corrija o problema e abra o programa de novo.";
    operador.Roteiro({Mensagem("Atenção", semBanco), Mensagem("Atenção", semBanco)});
    QTest::keyClick(frm_CadVendas->edt_Produto, Qt::Key_F5);
    frm_CadVendas->btn_finalizar->click();
  }
  EXPECT_EQ(operador.Vistos().size(), 3u);
}

// A file on a disk with no room left: named when the database is opened,
// here by the program that sets a secret. The disk is a small one mounted in
// a user namespace, where the system lets the tests make one.
TEST(InicioComProblema, DiscoCheioDitoAoAbrir) {
  if (std::system("unshare -rm true >/dev/null 2>&1") != 0) GTEST_SKIP() << "sem namespaces de usuário";
  TPastaTemporaria pasta;
  std::string pastaDoModelo;
  ASSERT_EQ(CopiarBancoModelo(pasta.Caminho() / "MODELO.FDB", true, pastaDoModelo), "");
  const fs::path disco = pasta.Caminho() / "disco";
  fs::create_directory(disco);
  const std::string banco = (disco / "BANCO.FDB").string();
  // Room for the file and half a megabyte more.
  const auto tamanho = fs::file_size(pasta.Caminho() / "MODELO.FDB") + 512 * 1024;
  const std::string saida = orv::teste::Saida(
      "unshare -rm sh -c \"mount -t tmpfs -o size=" + std::to_string(tamanho) + " tmpfs '" + disco.string() +
      "' && cp '" + (pasta.Caminho() / "MODELO.FDB").string() + "' '" + banco + "' && printf '[BANCO]\\r\\nLOCAL=" +
      banco + "\\r\\n' > '" + (disco / "Config.INI").string() + "' && echo segredo | '" + orv::teste::PastaBuild() +
      "/bin/definir-segredo' SENHACERTIFICADO '" + disco.string() + "' 2>&1\"");
  EXPECT_NE(saida.find("Não há espaço livre no disco do banco de dados \"" + banco +
                       "\": libere espaço e tente de novo."),
            std::string::npos)
      << saida;
}

// A start that could not open its database leaves the sales screen up: each
// entry, the empty one (the product list) included, says that no database is
// open, and the entry stays as typed.
TEST(InicioComProblema, EntradaSemBancoDizQueNaoHaBanco) {
  AplicacaoDeTeste();
  TPastaTemporaria pasta;
  GravarArquivo(pasta.Caminho() / "Config.INI", Ini((pasta.Caminho() / "NAO.FDB").string()));
  TModuloDadosVendas modulo;
  modulo.DiretorioPrograma = pasta.Caminho().string();
  ModuloDadosVendas = &modulo;
  TOperadorRoteirizado operador({Caixa(testing::StartsWith("Ocorreu algum erro : "))});
  modulo.DataModuleCreate();
  {
    Tfrm_CadVendas tela;
    frm_CadVendas = &tela;
    tela.show();
    for (const std::string entrada : {"ARROZ", "7891234567895", "2*12", "C12", ""}) {
      SCOPED_TRACE(entrada);
      operador.Roteiro({Mensagem("Atenção",
                                 "Nenhum banco de dados está aberto: o programa não conseguiu abrir o banco ao "
                                 "iniciar (veja a mensagem do início). Corrija o problema e abra o programa de "
                                 "novo.")});
      // A window opened instead (the product list) is closed for the test to go on.
      QTimer::singleShot(0, [] {
        if (QWidget* janela = QApplication::activeModalWidget()) janela->close();
      });
      tela.edt_Produto->setText(QString::fromStdString(entrada));
      QTest::keyClick(tela.edt_Produto, Qt::Key_Return);
      EXPECT_EQ(tela.edt_Produto->text().toStdString(), entrada);
    }
    frm_CadVendas = nullptr;
  }
  ModuloDadosVendas = nullptr;
}

// The start's message left open for 6 s: the splash's 5 s run out meanwhile,
// but the sales screen comes only once the loop runs, after that message,
// without a second one about the same database; the splash never shows
// again.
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
  TCapturaDialogos dialogos(std::vector<TCapturaDialogos::Passo>{[&](QWidget* d) { responder(d, 6000); }});
  {
    TInicioPrograma programa(pasta.Caminho().string());
    ASSERT_EQ(dialogos.Vistos().size(), 1u);
    EXPECT_EQ(frm_CadVendas->isVisible(), false);  // the 5 s ran out inside the message
    EXPECT_TRUE(frm_splash->isVisible());
    frm_splash->LacoPrincipalIniciado();
    EXPECT_TRUE(QTest::qWaitFor([&] { return frm_CadVendas->isVisible() && !QApplication::activeModalWidget(); }, 3000));
    QTest::qWait(100);  // whatever the screen would show next
    EXPECT_FALSE(frm_splash->isVisible());
    QTest::qWait(300);
    EXPECT_FALSE(frm_splash->isVisible());
  }
  ASSERT_EQ(dialogos.Vistos().size(), 1u);
  EXPECT_EQ(dialogos.Vistos()[0].texto,
            "Ocorreu algum erro : O banco de dados \"" + (pasta.Caminho() / "NAO.FDB").string() + "\" não existe.");
  EXPECT_EQ(abertasJuntas, (std::vector<int>{1}));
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

// The program itself, run in a folder of its own (QT_QPA_PLATFORM=offscreen).
class TProgramaEmPasta {
 public:
  TProgramaEmPasta() {
    const fs::path programa = FPasta.Caminho() / "orvelin";
    std::error_code ec;
    fs::create_hard_link(orv::teste::PastaBuild() + "/bin/orvelin", programa, ec);
    if (ec) fs::copy_file(orv::teste::PastaBuild() + "/bin/orvelin", programa);
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert("QT_QPA_PLATFORM", "offscreen");
    FProcesso.setProcessEnvironment(ambiente);
    FProcesso.setWorkingDirectory(QString::fromStdString(FPasta.Caminho().string()));
  }
  const fs::path& Pasta() const { return FPasta.Caminho(); }
  QProcess& Processo() { return FProcesso; }
  bool Iniciar() {
    FProcesso.start(QString::fromStdString((FPasta.Caminho() / "orvelin").string()), {});
    return FProcesso.waitForStarted(10000);
  }
  // Sends `sinal` and tells whether the program ended by itself, cleanly, with 0.
  ::testing::AssertionResult EncerrarCom(int sinal) {
    ::kill(static_cast<pid_t>(FProcesso.processId()), sinal);
    if (!FProcesso.waitForFinished(20000)) {
      FProcesso.kill();
      FProcesso.waitForFinished(5000);
      return ::testing::AssertionFailure() << "o programa não terminou";
    }
    if (FProcesso.exitStatus() != QProcess::NormalExit || FProcesso.exitCode() != 0)
      return ::testing::AssertionFailure() << "saída " << FProcesso.exitCode() << ", status "
                                           << FProcesso.exitStatus();
    return ::testing::AssertionSuccess();
  }

 private:
  TPastaTemporaria FPasta;
  QProcess FProcesso;
};

constexpr int kSinaisDeParada[] = {SIGTERM, SIGINT};

// Ended by a signal while the database is open: it closes as its sales
// screen would.
TEST(Encerramento, SinaisFechamOProgramaComOBancoAberto) {
  AplicacaoDeTeste();
  for (const int sinal : kSinaisDeParada) {
    SCOPED_TRACE(sinal == SIGTERM ? "SIGTERM" : "SIGINT");
    TProgramaEmPasta programa;
    const fs::path banco = programa.Pasta() / "NFE" / "BANCO.FDB";
    std::string pastaDoModelo;
    ASSERT_EQ(CopiarBancoModelo(banco, true, pastaDoModelo), "");
    GravarArquivo(programa.Pasta() / "Config.INI", Ini(banco.string()));
    // The script runs once the database is attached; its file going tells that.
    GravarArquivo(programa.Pasta() / "Atualiza.sql", "UPDATE CONFIGURACOES SET VALORPARAMETRO = 'S' "
                                                     "WHERE NOPARAMETRO = 'USACOMANDA';");
    ASSERT_TRUE(programa.Iniciar());
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (fs::exists(programa.Pasta() / "Atualiza.sql") && std::chrono::steady_clock::now() < limite)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_FALSE(fs::exists(programa.Pasta() / "Atualiza.sql"))
        << programa.Processo().readAllStandardError().toStdString();
    EXPECT_TRUE(programa.EncerrarCom(sinal));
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

// Ended by a signal while the start's message about its database is open,
// before the sales screen: the message goes and the program ends with 0 (the
// database client had taken both signals over while trying to attach).
TEST(Encerramento, SinaisFechamOProgramaNaMensagemDoInicio) {
  AplicacaoDeTeste();
  for (const int sinal : kSinaisDeParada) {
    SCOPED_TRACE(sinal == SIGTERM ? "SIGTERM" : "SIGINT");
    TProgramaEmPasta programa;
    GravarArquivo(programa.Pasta() / "Config.INI", Ini((programa.Pasta() / "NAO.FDB").string()));
    ASSERT_TRUE(programa.Iniciar());
    // The offscreen platform writes this when a window opens: here the message.
    QByteArray erros;
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!erros.contains("propagateSizeHints") && std::chrono::steady_clock::now() < limite) {
      programa.Processo().waitForReadyRead(200);
      erros += programa.Processo().readAllStandardError();
    }
    ASSERT_TRUE(erros.contains("propagateSizeHints")) << erros.toStdString();
    EXPECT_TRUE(programa.EncerrarCom(sinal));
  }
}

}  // namespace
}  // namespace pdv::teste
