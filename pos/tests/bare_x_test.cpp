// The screens on a bare X server (Xvfb, no window manager) of 1024 x 768:
// the ticket board opens maximised with tiles wide enough to show their
// numbers, after a message the keyboard is back in the operator's field, and
// a question answers from the keyboard.
// The checks run in a child process of this test program on the X server.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <cstdlib>
#include <filesystem>

#include "pos/screens/focus_keeper.h"
#include "pos/screens/form_helpers.h"
#include "pos/screens/sales_form.h"
#include "pos/screens/ticket_board.h"
#include "pos/tests/dialog_catcher.h"
#include "pos/tests/test_database.h"
#include "test_support/build_paths.h"

namespace pdv::teste {
namespace {

bool NoXFilho() { return std::getenv("ORV_X_FILHO") != nullptr; }

// Pixels near the green the tile numbers are painted in.
int PixelsVerdes(const QImage& imagem) {
  int n = 0;
  for (int y = 0; y < imagem.height(); ++y)
    for (int x = 0; x < imagem.width(); ++x) {
      const QColor c = imagem.pixelColor(x, y);
      if (c.green() > 90 && c.red() < 60 && c.blue() < 60) ++n;
    }
  return n;
}

class NoXTest : public BancoDeTesteTest {
 protected:
  void SetUp() override {
    if (!NoXFilho()) GTEST_SKIP() << "só roda como processo filho de TelaSemGerenciadorDeJanelas";
    BancoDeTesteTest::SetUp();
  }
};

TEST_F(NoXTest, QuadroMaximizadoComNumerosNasFichas) {
  ASSERT_EQ(QGuiApplication::platformName(), "xcb");
  std::filesystem::create_directories(Pasta() / "Imagens");
  std::filesystem::copy_file(orv::teste::PastaBuild() + "/bin/Imagens/img_comanda.png", Pasta() / "Imagens" / "img_comanda.png");
  Tfrm_cadcomanda quadro(Modulo());
  quadro.setAttribute(Qt::WA_DeleteOnClose, false);
  Maximizar(quadro);
  quadro.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&quadro, 5000));
  EXPECT_EQ(quadro.frameGeometry().size(), QGuiApplication::primaryScreen()->availableGeometry().size());
  const auto fichas = quadro.findChildren<QLabel*>(QRegularExpression("^C\\d+$"));
  ASSERT_EQ(fichas.size(), 20);
  for (QLabel* ficha : fichas) {
    SCOPED_TRACE(ficha->objectName().toStdString());
    EXPECT_GE(ficha->width(), 48);
    EXPECT_GT(PixelsVerdes(ficha->grab().toImage()), 20) << "número não desenhado";
  }
}

TEST_F(NoXTest, FocoVoltaAoCampoDepoisDaMensagem) {
  TGuardiaoDeFoco guardiao(*qApp);
  Tfrm_CadVendas tela;
  frm_CadVendas = &tela;
  Maximizar(tela);
  tela.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&tela, 5000));
  tela.activateWindow();
  tela.edt_Cliente->setFocus();
  ASSERT_TRUE(QTest::qWaitFor([&] { return tela.edt_Cliente->hasFocus(); }, 3000));
  {
    TCapturaDialogos dialogos;
    Modulo().MostrarMensagem("Atenção", "Uma mensagem");
    ASSERT_EQ(dialogos.Vistos().size(), 1u);
  }
  EXPECT_TRUE(QTest::qWaitFor([&] { return tela.edt_Cliente->hasFocus(); }, 3000))
      << "foco em " << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "nada");
  frm_CadVendas = nullptr;
}

// A question on the bare server takes the keyboard: Tab then Enter is "Não".
TEST_F(NoXTest, PerguntaPeloTeclado) {
  for (const auto& [teclas, sim] : {std::pair{std::vector<Qt::Key>{Qt::Key_Tab, Qt::Key_Return}, false},
                                    std::pair{std::vector<Qt::Key>{Qt::Key_Return}, true}}) {
    TCapturaDialogos dialogos({[&teclas = teclas](QWidget* w) {
      ASSERT_TRUE(QTest::qWaitForWindowActive(w, 3000));
      for (Qt::Key tecla : teclas) QTest::keyClick(QApplication::focusWidget(), tecla);
    }});
    EXPECT_EQ(Modulo().Pergunta("Atenção", "Deseja gerar NFC-e ?"), sim);
  }
}

// Starts Xvfb without a window manager and runs the checks above in it.
TEST(TelaSemGerenciadorDeJanelas, QuadroEFocoNoXvfb) {
  if (NoXFilho()) GTEST_SKIP();
  AplicacaoDeTeste();
  QProcess xvfb;
  xvfb.start("Xvfb", {"-displayfd", "1", "-screen", "0", "1024x768x24", "-nolisten", "tcp"});
  if (!xvfb.waitForStarted(5000)) GTEST_SKIP() << "Xvfb não está instalado";
  QString tela;
  for (int i = 0; i < 100 && tela.isEmpty(); ++i) {
    xvfb.waitForReadyRead(100);
    tela = QString::fromUtf8(xvfb.readAllStandardOutput()).trimmed();
  }
  ASSERT_FALSE(tela.isEmpty()) << "Xvfb não informou a tela";
  QProcess filho;
  QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
  ambiente.insert("DISPLAY", ":" + tela);
  ambiente.insert("QT_QPA_PLATFORM", "xcb");
  ambiente.insert("ORV_X_FILHO", "1");
  filho.setProcessEnvironment(ambiente);
  filho.setProcessChannelMode(QProcess::MergedChannels);
  filho.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=NoXTest.*"});
  const bool terminou = filho.waitForFinished(120000);
  const std::string saida = filho.readAll().toStdString();
  xvfb.terminate();
  xvfb.waitForFinished(5000);
  ASSERT_TRUE(terminou) << saida;
  EXPECT_EQ(filho.exitCode(), 0) << saida;
  EXPECT_NE(saida.find("[  PASSED  ] 3 tests"), std::string::npos) << saida;
}

}  // namespace
}  // namespace pdv::teste
