// dfe/tests/dfe_email_test.cpp - a document mailed through the base
// component on a real mail component, read back at a local SMTP server.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

#include "dfe/dfe_component.h"
#include "dfe/mail/orv_mail.h"
#include "dfe/tests/test_servers.h"

namespace orv {
namespace {

using teste::LerArquivo;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

// Recipients and attachments left in the mail component are cleared, then the message is built and
// delivered to a local SMTP test server.
TEST(EnviarPorEmailTest, MontaOEmailNaOrdemEEntrega) {
  teste::TPastaTemporaria pasta;
  std::filesystem::create_directories(pasta / "servidor");
  // The server stores each received message and its separate parts as files under pasta/servidor,
  // which are read back below.
  teste::ServidorSMTPTeste servidor({}, pasta / "servidor");
  TOrvMail mail;
  mail.Host = "127.0.0.1";
  mail.Port = std::to_string(servidor.Porta());
  mail.TimeOut = 10000;
  mail.From = "loja@example.com";
  // Left over from an earlier mail: cleared first.
  mail.AddRecipient("antigo@example.com");
  std::istringstream velho("velho");
  mail.AttachStream(&velho, "velho.txt");
  TOrvDFe dfe;
  // The link is by pointer, so the mail component must outlive every use through dfe.
  dfe.SetMAIL(&mail);

  teste::GravarArquivo(pasta / "a.pdf", "%PDF-a");
  teste::GravarArquivo(pasta / "b.zip", "PK-b");
  TStringList mensagem, cc, anexos, responder, oculta;
  mensagem.Add("<p>Segue a nota</p>");
  cc.Add("copia@example.com");
  anexos.Add(pasta / "a.pdf");
  anexos.Add(pasta / "b.zip");
  responder.Add("resposta@example.com");
  oculta.Add("oculta@example.com");
  std::istringstream xml("<nfeProc/>");

  dfe.EnviarPorEmail("contador@example.com", "NFC-e 123", &mensagem, &cc, &anexos, &xml,
                     "123-nfe.xml", &responder, &oculta);

  // RCPT order is To, then Cc, then blind copy; the blind copy is a recipient but never appears in
  // the headers.
  EXPECT_THAT(servidor.LinhasRcpt(),
              ElementsAre("TO:<contador@example.com>", "TO:<copia@example.com>",
                          "TO:<oculta@example.com>"));
  const std::string base = pasta / "servidor/mensagem-1";
  // Part order: the message body as text/plain, then the XML stream under the given name, then the
  // file attachments in list order.
  EXPECT_EQ(LerArquivo(base + "-partes.txt"),
            "text/plain||inline|utf-8\n"
            "application/xml|123-nfe.xml|attachment|\n"
            "application/pdf|a.pdf|attachment|\n"
            "application/zip|b.zip|attachment|\n");
  // The HTML body arrives without its tags and ends in CRLF.
  EXPECT_EQ(LerArquivo(base + "-parte-0.bin"), "Segue a nota\r\n");
  EXPECT_EQ(LerArquivo(base + "-parte-1.bin"), "<nfeProc/>");
  // Message 1 is the only one sent, so neither the old recipient nor the old stream went out.
  const std::string recebida = servidor.Mensagem(1);
  EXPECT_THAT(recebida, HasSubstr("\r\nReply-To: resposta@example.com\r\n"));
  EXPECT_THAT(recebida, HasSubstr("\r\nSubject: NFC-e 123\r\n"));
  EXPECT_THAT(recebida, Not(HasSubstr("antigo@example.com")));
  EXPECT_THAT(recebida, Not(HasSubstr("oculta@example.com")));  // blind copy
}

}  // namespace
}  // namespace orv
