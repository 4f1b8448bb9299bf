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
#include "test_support/build_paths.h"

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
  // An authorised note of July 2017 stored with a sale, its issuer the shop.
  Sql("UPDATE EMITENTE SET CNPJ = '06117473000150'");
  Sql("INSERT INTO VENDAMANUAL (CDCONTROLE, NRVENDA, SITUACAO, CHAVENFCE, PROTOCOLO, XML) VALUES (9001, 9001,"
      " 'FECHADA', '41170706117473000150550010000463202612756525', '141170000487910', '" +
      LerArquivo(orv::teste::PastaTestdata() +
                 "/samples/nfe/nfelib_41170706117473000150550010000463202612756525-procNFe.xml") +
      "')");

  {
    TOperadorRoteirizado operador({teste::Digitar("Informe o ano e mes: AAAAMM", "Ano", "201707"),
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
    TOperadorRoteirizado operador({teste::Digitar("Informe o ano e mes: AAAAMM", "Ano", "201707"),
                                   Mensagem("Atenção", "e-mail enviado com sucesso para contador@example.com")});
    Tela().btn_enviar_xml->click();
  }
  EXPECT_THAT(servidor.LinhasRcpt(), testing::ElementsAre("TO:<contador@example.com>"));
}

}  // namespace
}  // namespace pdv::teste
