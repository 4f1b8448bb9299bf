// "Enviar XML" on the sales screen: the period asked, the status bar told
// once the archive is written, and a mail that fails shown as the error it
// is, in Portuguese. The road itself is tested without a window (pos/nfce/tests).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <filesystem>

#include "dfe/mail/orv_mail.h"
#include "dfe/tests/test_servers.h"
#include "pos/tests/sales_screen_fixture.h"

namespace pdv::teste {
namespace {

namespace fs = std::filesystem;

class EnviarXMLTest : public TelaDeVendasTest {};

TEST_F(EnviarXMLTest, BarraDeStatusEErroDoEnvioNaTela) {
  // Test servers listen on five-digit ports; real ones fit the column.
  Sql("ALTER TABLE EMITENTE ALTER COLUMN EMAIL_PORTA TYPE VARCHAR(5)");
  Tela().OrvMail1->TimeOut = 10000;
  fs::create_directories(Pasta() / "smtp");
  orv::teste::ServidorSMTPTeste servidor({}, (Pasta() / "smtp").string());
  // First a port where nothing listens.
  Sql("UPDATE EMITENTE SET EMAIL_HOST = '127.0.0.1', EMAIL_PORTA = '1'");
  const fs::path mes = fs::path(Modulo().PastaBase()) / "NFCE" / "11222333000181" / "202401";
  fs::create_directories(mes);
  GravarArquivo(mes / "a-nfe.xml", "A");

  {
    TOperadorRoteirizado operador({teste::Digitar("Informe o ano e mes: AAAAMM", "Ano", "202401"),
                                   Erro(testing::StartsWith(
                                       "O arquivo do mês não foi enviado ao contador: não foi possível falar com o "
                                       "servidor de e-mail 127.0.0.1, porta 1: ele está fora do ar ou fora de "
                                       "alcance."))});
    Tela().btn_enviar_xml->click();
  }
  EXPECT_EQ(Tela().StatusBar1Painel[2]->text().toStdString(), "Pasta compactada com sucesso!");
  EXPECT_THAT(servidor.LinhasRcpt(), testing::IsEmpty());

  Sql("UPDATE EMITENTE SET EMAIL_PORTA = '" + std::to_string(servidor.Porta()) + "'");
  {
    TOperadorRoteirizado operador({teste::Digitar("Informe o ano e mes: AAAAMM", "Ano", "202401"),
                                   Mensagem("Atenção", "e-mail enviado com sucesso para contador@example.com")});
    Tela().btn_enviar_xml->click();
  }
  EXPECT_THAT(servidor.LinhasRcpt(), testing::ElementsAre("TO:<contador@example.com>"));
}

}  // namespace
}  // namespace pdv::teste
