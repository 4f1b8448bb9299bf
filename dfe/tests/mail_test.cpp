// dfe/tests/mail_test.cpp - the mail component against a local SMTP server
// (STARTTLS, login, DSN) and the message it builds.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <random>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include "dfe/mail/mail_call_queue.h"
#include "dfe/mail/mail_thread.h"
#include "dfe/mail/orv_mail.h"
#include "dfe/mail/smtp_connection.h"
#include "dfe/tests/test_servers.h"
#include "test_support/build_paths.h"

namespace orv {
namespace {

using teste::LerArquivo;
using teste::OpcoesServidorSMTP;
using teste::ServidorSMTPTeste;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// Same authority for the server's certificate and key and for the client's ArquivoCA, so the TLS
// check passes; kOutraAC is a separate authority used to make it fail.
const std::string kPki = orv::teste::PastaTestdata() + "/certs/tls-test-pki/";
const std::string kOutraAC = orv::teste::PastaTestdata() + "/certs/selfmade/";
const char* const kSenha = "s3nha-de-teste";

// Every byte value 0 to 255, then CRLF.CRLF (the SMTP end-of-data sequence), then 5000 'x'; 5261
// bytes in all. The attachment has to arrive as these exact bytes through the encoding and the
// data phase.
std::string Bytes0a255() {
  std::string r;
  for (int i = 0; i < 256; ++i) r += static_cast<char>(i);
  return r + "\r\n.\r\n" + std::string(5000, 'x');
}

// The encoded message, whether kept whole or spooled.
std::string Codificada(const TMimeMess& m) {
  // PercorrerCodificada hands over the message piece by piece; returning true asks for the next
  // piece, and its own result must be true for a full walk. Works whether the message is held in
  // memory or read from a spool.
  std::string r;
  EXPECT_TRUE(m.PercorrerCodificada([&r](const std::string& parte) {
    r += parte;
    return true;
  }));
  return r;
}

class MailTest : public ::testing::Test {
 protected:
  std::string Escrever(const std::string& ANome, const std::string& ABytes) {
    const std::string caminho = FPasta + "/" + ANome;
    std::ofstream(caminho, std::ios::binary) << ABytes;
    return caminho;
  }

  // The user and password are those Configurar sends, so login succeeds unless a test changes
  // them.
  OpcoesServidorSMTP ServidorStarttls() {
    OpcoesServidorSMTP o;
    o.Tls = "starttls";
    o.Cert = kPki + "server.crt";
    o.Chave = kPki + "server.key";
    o.Usuario = "loja";
    o.Senha = kSenha;
    return o;
  }

  // The server stores what it receives under servidor/, where the mensagem-N-* files read by the
  // tests are found.
  std::unique_ptr<ServidorSMTPTeste> Iniciar(const OpcoesServidorSMTP& o) {
    std::filesystem::create_directories(FPasta + "/servidor");
    return std::make_unique<ServidorSMTPTeste>(o, FPasta + "/servidor");
  }

  // The host is the loopback address, the port is the test server's, and ArquivoCA is from the
  // same PKI. There is one recipient, and the subject has non-ASCII text, which the server's
  // header dump must show decoded.
  void Configurar(TOrvMail& m, int APorta) {
    m.Host = "127.0.0.1";
    m.Port = std::to_string(APorta);
    m.SetTLS = true;
    m.Username = "loja";
    m.Password = kSenha;
    m.ArquivoCA = kPki + "ca.crt";
    m.TimeOut = 10000;
    m.From = "loja@example.com";
    m.FromName = "Loja Exemplo";
    m.AddRecipient("contador@example.com");
    m.Subject = "Notas de março";
    m.PlainText.Add("Segue anexo.");
  }

  // The message of a send that fails, as raised.
  static std::string Falha(TOrvMail& m) {
    // Returns the sentinel "(enviou)" when no exception is thrown, so an expectation that wanted a
    // failure prints what happened.
    try {
      m.DeliverMessage();
    } catch (const Exception& e) {
      return e.what();
    }
    return "(enviou)";
  }

  // FTemp is declared before FPasta, so it is built first and FPasta can be taken from its path.
  teste::TPastaTemporaria FTemp;
  const std::string FPasta = FTemp.Caminho();
};

TEST_F(MailTest, MensagemComDoisAnexosChegaByteAByteComStarttlsELogin) {
  auto servidor = Iniciar(ServidorStarttls());
  TOrvMail mail;
  Configurar(mail, servidor->Porta());
  const std::string zip = Bytes0a255();
  const std::string xml = "<?xml version=\"1.0\"?>\n.<nfe>ação</nfe>\n";
  // The zip is attached by path; the XML below comes from a stream that must outlive
  // DeliverMessage.
  mail.AttachFile(Escrever("ArquivosNFCe.zip", zip), "", 0);
  std::istringstream fluxo(xml);
  mail.AttachStream(&fluxo, "nota-nfe.xml", 0);
  std::string enviada;
  std::vector<TMailStatus> passos;
  // The message is captured in encoded form at pmsSendData, so it can be compared with the bytes
  // the server stored.
  mail.OnMailProcess = [&](TOrvMail& m, TMailStatus s) {
    passos.push_back(s);
    if (s == pmsSendData) enviada = Codificada(m.MIMEMess);
  };

  mail.DeliverMessage();

  EXPECT_EQ(servidor->Mensagem(1), enviada);
  const std::string base = FPasta + "/servidor/mensagem-1";
  // One line per part, in the test server's format: type, file name, disposition, charset.
  EXPECT_EQ(LerArquivo(base + "-partes.txt"),
            "text/plain||inline|utf-8\n"
            "application/zip|ArquivosNFCe.zip|attachment|\n"
            "application/xml|nota-nfe.xml|attachment|\n");
  EXPECT_EQ(LerArquivo(base + "-parte-0.bin"), "Segue anexo.\r\n");
  EXPECT_EQ(LerArquivo(base + "-parte-1.bin"), zip);
  // The XML has a line starting with "." and non-ASCII text; it arrives unchanged.
  EXPECT_EQ(LerArquivo(base + "-parte-2.bin"), xml);
  EXPECT_EQ(LerArquivo(base + "-cabecalho.txt"),
            "Subject: Notas de março\nFrom: Loja Exemplo <loja@example.com>\n"
            "To: contador@example.com\n");
  EXPECT_EQ(servidor->LinhasRcpt(), std::vector<std::string>{"TO:<contador@example.com>"});
  // MAIL FROM carries a SIZE parameter.
  EXPECT_THAT(servidor->LinhasMail().at(0), StartsWith("FROM:<loja@example.com> SIZE="));
  // Each status is reported once, in this order, for a single recipient and a successful send.
  EXPECT_EQ(passos, (std::vector<TMailStatus>{pmsStartProcess, pmsConfigHeaders, pmsAddingMimeParts,
                                              pmsLoginSMTP, pmsStartSends, pmsSendTo, pmsSendData,
                                              pmsLogoutSMTP, pmsDone}));
  // Content goes, settings stay.
  EXPECT_EQ(mail.Attachments.Count(), 0);
  // After a successful send, recipients, subject, text and attachments are cleared, but Host and
  // From stay for the next message.
  EXPECT_EQ(mail.MIMEMess.Header.ToList.Count(), 0);
  EXPECT_EQ(mail.Subject, "");
  EXPECT_EQ(mail.PlainText.Count(), 0);
  EXPECT_EQ(mail.Host, "127.0.0.1");
  EXPECT_EQ(mail.From, "loja@example.com");
}

TEST_F(MailTest, ConfirmacaoDeEntregaPedeNotifyQuandoOServidorOfereceDsn) {
  OpcoesServidorSMTP o = ServidorStarttls();
  o.Dsn = true;
  auto servidor = Iniciar(o);
  TOrvMail mail;
  Configurar(mail, servidor->Porta());
  mail.DeliveryConfirmation = true;
  // One string with two addresses separated by ';' becomes two copy recipients.
  mail.AddCopyRecipient("copia@example.com; outra@example.com");
  mail.AddBlindCopyRecipient("oculta@example.com");

  mail.DeliverMessage();

  // Every RCPT, for To, Cc and Bcc alike, asks NOTIFY=SUCCESS,FAILURE once the server offers DSN.
  EXPECT_EQ(servidor->LinhasRcpt(), (std::vector<std::string>{
                                        "TO:<contador@example.com> NOTIFY=SUCCESS,FAILURE",
                                        "TO:<copia@example.com> NOTIFY=SUCCESS,FAILURE",
                                        "TO:<outra@example.com> NOTIFY=SUCCESS,FAILURE",
                                        "TO:<oculta@example.com> NOTIFY=SUCCESS,FAILURE"}));
  // A confirmation request also adds a Return-Receipt-To header with the quoted sender name.
  EXPECT_THAT(servidor->Mensagem(1), HasSubstr("Return-Receipt-To: \"Loja Exemplo\" <loja@example.com>\r\n"));
}

TEST_F(MailTest, FalhasDoEnvioDaoAsMensagensDoComponente) {
  auto servidor = Iniciar(ServidorStarttls());
  {
    SCOPED_TRACE("servidor sem DSN");
    TOrvMail mail;
    Configurar(mail, servidor->Porta());
    mail.DeliveryConfirmation = true;
    bool sinalizou_erro = false;
    mail.OnMailProcess = [&](TOrvMail&, TMailStatus s) { sinalizou_erro |= s == pmsError; };
    // A confirmation request to a server without DSN stops the send with this text, which is both
    // raised and kept in LastSmtpErrorText.
    const std::string msg = "SMTP Error: The SMTP Server does not support Delivery Status Notification";
    EXPECT_EQ(Falha(mail), msg);
    EXPECT_EQ(mail.LastSmtpErrorText, msg);
    EXPECT_TRUE(sinalizou_erro);
    // One recipient and no attachments: a failed send keeps the message's content, unlike a
    // successful one.
    EXPECT_EQ(mail.Attachments.Count() + mail.MIMEMess.Header.ToList.Count(), 1);  // kept
  }
  {
    SCOPED_TRACE("senha recusada");
    TOrvMail mail;
    Configurar(mail, servidor->Porta());
    mail.Password = "senha-errada-123";
    const std::string msg = Falha(mail);
    EXPECT_THAT(msg, StartsWith("SMTP Error: Unable to Login.\r\n"));
    EXPECT_THAT(msg, HasSubstr("535"));
    // The wrong password must not appear in the raised text.
    EXPECT_THAT(msg, ::testing::Not(HasSubstr("senha-errada-123")));
  }
  {
    SCOPED_TRACE("sem servidor");
    TOrvMail mail;
    Configurar(mail, servidor->Porta());
    mail.Host = "";
    EXPECT_EQ(Falha(mail), "SMTP Error: Server not informed");
  }
  // None of the three failures delivered anything.
  EXPECT_EQ(servidor->Mensagem(1), "");
}

TEST_F(MailTest, LoginRecusadoDuasVezesPassaNaTerceiraTentativa) {
  OpcoesServidorSMTP o = ServidorStarttls();
  o.FalhasLogin = 2;
  auto servidor = Iniciar(o);
  TOrvMail mail;
  Configurar(mail, servidor->Porta());
  mail.SetAttempts(3);
  mail.DeliverMessage();
  EXPECT_NE(servidor->Mensagem(1), "");
}

TEST_F(MailTest, ServidorInalcancavelOuDeOutraAutoridadeNaoEntra) {
  {
    SCOPED_TRACE("porta fechada");
    // Binding to port 0 on loopback gets a free port; closing without listen leaves it refusing
    // connections.
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t n = sizeof a;
    ASSERT_EQ(bind(s, reinterpret_cast<sockaddr*>(&a), n), 0);
    getsockname(s, reinterpret_cast<sockaddr*>(&a), &n);
    close(s);  // nobody listens there now
    TOrvMail mail;
    Configurar(mail, ntohs(a.sin_port));
    mail.SetAttempts(1);
    // With one attempt, the connection error's code follows the login failure line.
    EXPECT_THAT(Falha(mail), StartsWith("SMTP Error: Unable to Login.\r\n7 - "));
  }
  {
    SCOPED_TRACE("certificado de outra AC");
    OpcoesServidorSMTP o = ServidorStarttls();
    // The server's certificate is from an authority other than ArquivoCA, so the TLS handshake
    // must fail before any data.
    o.Cert = kOutraAC + "cert.pem";
    o.Chave = kOutraAC + "key.pem";
    auto servidor = Iniciar(o);
    TOrvMail mail;
    Configurar(mail, servidor->Porta());
    mail.SetAttempts(1);
    const std::string msg = Falha(mail);
    EXPECT_THAT(msg, StartsWith("SMTP Error: Unable to Login.\r\n"));
    EXPECT_THAT(msg, HasSubstr("\r\n60 - "));
    EXPECT_EQ(servidor->Mensagem(1), "");
  }
}

// A server that stops answering is waited for once, for the time-out, and
// never asked again, whatever the attempts: each attempt waited the whole
// time-out again.
TEST_F(MailTest, ServidorQueParaDeResponderEsperadoUmaVezSo) {
  struct TCaso {
    const char* nome;
    bool recusa;
    const char* detalhe;
    // A mute server should get one connection; one that refuses login first is tried once more.
    size_t conexoes;  // at most: a quick refusal is still tried again
  };
  for (const TCaso& c : {TCaso{"mudo desde o início", false, "\r\n28 - ", 1},
                         TCaso{"mudo depois de recusar o login", true, "\r\n535 5.7.8 ", 2}}) {
    SCOPED_TRACE(c.nome);
    const std::string pasta = FPasta + "/" + (c.recusa ? "recusa" : "mudo");
    std::filesystem::create_directories(pasta);
    teste::ServidorSMTPMudo servidor(pasta, c.recusa);
    TOrvMail mail;
    Configurar(mail, servidor.Porta());
    // The mute server is reached without TLS, and a one-second time-out keeps each case short.
    mail.SetTLS = false;
    mail.TimeOut = 1000;
    mail.SetAttempts(3);
    const std::string msg = Falha(mail);
    EXPECT_THAT(msg, StartsWith("SMTP Error: Unable to Login.\r\n"));
    EXPECT_THAT(msg, HasSubstr(c.detalhe));
    EXPECT_LE(servidor.Conexoes(), c.conexoes);
  }
}

TEST_F(MailTest, DadosComPontoNoInicioDaLinhaChegamIntactos) {
  OpcoesServidorSMTP o;
  auto servidor = Iniciar(o);
  // TSMTPConexao is used directly, against a server with default options, to test the data phase
  // alone.
  TSMTPConexao smtp;
  TSMTPParametros p;
  p.Host = "127.0.0.1";
  p.Port = std::to_string(servidor->Porta());
  p.TimeoutMs = 10000;
  ASSERT_TRUE(smtp.Login(p)) << smtp.LastErrorDesc;
  // In two pieces cut at every place, with and without the last line's end:
  // a line's start is known across pieces, and the server gets the same.
  const std::string dados = "Subject: x\r\n\r\n.\r\n..dois\r\nmeio . ponto\r\n.\r\nfim\r\n";
  int mensagens = 0;
  // Cuts 0 to 47 of the first text and 0 to 45 of the second make 94 messages, each a separate
  // MAIL/RCPT/DATA.
  for (const std::string& texto : {dados, dados.substr(0, dados.size() - 2)})
    for (size_t corte = 0; corte <= texto.size(); ++corte, ++mensagens) {
      ASSERT_TRUE(smtp.Comando("MAIL FROM:<a@example.com>"));
      ASSERT_TRUE(smtp.Comando("RCPT TO:<b@example.com>"));
      ASSERT_TRUE(smtp.IniciarDados() && smtp.EnviarParteDosDados(texto.substr(0, corte)) &&
                  smtp.EnviarParteDosDados(texto.substr(corte)) && smtp.ConcluirDados())
          << smtp.ResultString;
    }
  // QUIT expects reply 221 instead of the default code.
  EXPECT_TRUE(smtp.Comando("QUIT", 221));
  for (int i = 1; i <= mensagens; ++i) ASSERT_EQ(servidor->Mensagem(i), dados) << "mensagem " << i;
}

// A file attached goes as it is read while the mail is sent, never held
// whole: a file of several pieces arrives byte for byte, as the attachment
// of its bytes would; one gone before the send stops it, nothing delivered.
TEST_F(MailTest, ArquivoAnexadoVaiLidoAoEnviar) {
  auto servidor = Iniciar(ServidorStarttls());
  std::string grande;
  // A fixed seed gives the same 300000 random bytes on each run.
  std::mt19937 sorteio(7);
  for (int i = 0; i < 300000; ++i) grande += static_cast<char>(sorteio());
  TOrvMail mail;
  Configurar(mail, servidor->Porta());
  mail.AttachFile(Escrever("grande.zip", grande), "", 0);
  std::istringstream fluxo(grande);
  mail.AttachStream(&fluxo, "grande-na-memoria.zip", 0);
  std::string enviada;
  mail.OnMailProcess = [&](TOrvMail& m, TMailStatus s) {
    if (s == pmsSendData) {
      enviada = Codificada(m.MIMEMess);
      // The size given before sending must equal the bytes actually walked.
      EXPECT_EQ(m.MIMEMess.TamanhoCodificado(), enviada.size());
    }
  };
  mail.DeliverMessage();
  EXPECT_EQ(servidor->Mensagem(1), enviada);
  const std::string base = FPasta + "/servidor/mensagem-1";
  EXPECT_EQ(LerArquivo(base + "-parte-1.bin"), grande);
  EXPECT_EQ(LerArquivo(base + "-parte-2.bin"), grande);
  // Both attachments' Base64 lines alike.
  const size_t primeira = enviada.find("\r\n\r\n", enviada.find("grande.zip")) + 4,
               segunda = enviada.find("\r\n\r\n", enviada.find("grande-na-memoria.zip")) + 4;
  // 300000 bytes give 400000 Base64 characters; at 76 per line that is 5264 lines, each ending in
  // CRLF: 10528 more bytes, 410528 in all.
  const size_t base64 = (grande.size() + 2) / 3 * 4, comLinhas = base64 + 2 * ((base64 + 75) / 76);
  EXPECT_EQ(enviada.substr(primeira, comLinhas), enviada.substr(segunda, comLinhas));
  // The body ends exactly at the computed length, where the next boundary starts.
  EXPECT_EQ(enviada.substr(primeira + comLinhas, 4), "--=_");

  // The same object is reused: its settings stayed after the first send, and Configurar adds the
  // recipient and text again.
  Configurar(mail, servidor->Porta());
  mail.AttachFile(Escrever("some.zip", grande), "", 0);
  std::filesystem::remove(FPasta + "/some.zip");
  std::string visto;
  mail.OnMailException = [&](TOrvMail&, const std::exception& e, bool&) { visto = e.what(); };
  EXPECT_THAT(Falha(mail), HasSubstr("Não foi possível ler o anexo \"" + FPasta + "/some.zip\""));
  // The handler sees the text with a final period; the raised message only needs to contain it.
  EXPECT_EQ(visto, "Não foi possível ler o anexo \"" + FPasta + "/some.zip\".");
  // Only the first send's MAIL FROM reached the server; the failed one never started a
  // transaction.
  EXPECT_EQ(servidor->LinhasMail().size(), 1u);
}

TEST_F(MailTest, AnexoAusenteVaiAoTratadorDeErros) {
  TOrvMail mail;
  EXPECT_THAT([&] { mail.AttachFile(FPasta + "/nao-existe.zip"); },
              ::testing::ThrowsMessage<Exception>(::testing::StrEq("Add Attachment: File not Exists.")));
  std::string visto;
  mail.OnMailException = [&](TOrvMail&, const std::exception& e, bool& ThrowIt) {
    visto = e.what();
    ThrowIt = false;
  };
  // Clearing ThrowIt still leaves the null stream raising EAbortMail, after the handler has seen
  // the reason.
  EXPECT_THROW(mail.AttachStream(nullptr, "x"), EAbortMail);
  EXPECT_EQ(visto, "Add Attachment: Access Violation.");
  EXPECT_EQ(mail.Attachments.Count(), 0);
}

struct CasoEndereco {
  const char* nome;
  std::string email, nomeExibido;
  std::vector<std::string> entradas;
};
// ';' and '|' split the list and the surrounding blanks are trimmed; ',' also splits but keeps the
// blank. A blank display name is dropped.
const CasoEndereco kCasosEndereco[] = {
    {"ComNome", "a@x.com", "Ana", {"\"Ana\" <a@x.com>"}},
    {"PontoEVirgula", " a@x.com;b@x.com ", "", {"a@x.com", "b@x.com"}},
    {"VirgulaMantemOEspaco", "a@x.com, b@x.com", "", {"a@x.com", " b@x.com"}},
    {"BarraVertical", "a@x.com|b@x.com", "", {"a@x.com", "b@x.com"}},
    {"NomeEmBranco", "a@x.com", "   ", {"a@x.com"}},
};
class EnderecoTest : public ::testing::TestWithParam<CasoEndereco> {};
TEST_P(EnderecoTest, EntradasDaLista) {
  TOrvMail mail;
  mail.AddRecipient(GetParam().email, GetParam().nomeExibido);
  EXPECT_EQ(mail.MIMEMess.Header.ToList.Strings, GetParam().entradas);
}
INSTANTIATE_TEST_SUITE_P(Casos, EnderecoTest, ::testing::ValuesIn(kCasosEndereco),
                         [](const auto& i) { return std::string(i.param.nome); });

// Leaf parts of the built message as "type/subtype|content id", in order.
std::vector<std::string> Folhas(const TMimePart& p) {
  if (!p.EhMultipart()) return {p.Primary + "/" + p.Secondary + "|" + p.ContentID};
  std::vector<std::string> r{"multipart/" + p.Secondary};
  for (const auto& f : p.SubParts)
    for (auto& s : Folhas(*f)) r.push_back(" " + s);
  return r;
}

TEST(MailMontagemTest, EstruturaDaMensagemSegueTextosEAnexos) {
  TOrvMail mail;
  // A blank FromName leaves the From header as the bare address.
  mail.FromName = "   ";
  mail.From = "loja@example.com";
  mail.HtmlText.Add("<img src=\"cid:logo.png\">");
  std::istringstream logo("PNG"), outro("x");
  mail.AttachStream(&logo, "logo.png");
  mail.AttachStream(&outro, "outro.pdf");

  mail.MontarMensagem();  // IsHTML off: the HTML alone gives no part
  EXPECT_EQ(mail.MIMEMess.Header.From, "loja@example.com");
  // With no plain text and IsHTML off, only the two attachments remain, under multipart/mixed.
  EXPECT_EQ(Folhas(*mail.MIMEMess.MessagePart),
            (std::vector<std::string>{"multipart/mixed", " image/png|", " application/pdf|"}));

  mail.IsHTML = true;
  mail.PlainText.Add("texto");
  mail.MontarMensagem();
  // The image named in "cid:logo.png" gets that Content-ID and, like the PDF, sits in
  // multipart/related with the HTML, beside the plain text under multipart/alternative.
  EXPECT_EQ(Folhas(*mail.MIMEMess.MessagePart),
            (std::vector<std::string>{"multipart/alternative", " text/plain|", " multipart/related",
                                      "  text/html|", "  image/png|logo.png",
                                      "  application/pdf|"}));
}

TEST(MailMontagemTest, TextoEmCp1252VaiEmUtf8) {
  TOrvMail mail;
  // The text is taken as Windows-1252 and sent with charset utf-8.
  mail.IDECharset = CP1252;
  mail.PlainText.Add("a\xE7\xE3o");  // "ação" in Windows-1252
  mail.MontarMensagem();
  EXPECT_THAT(mail.MIMEMess.Lines, HasSubstr("Content-Type: text/plain; charset=utf-8\r\n"));
  EXPECT_THAT(mail.MIMEMess.Lines, HasSubstr("YcOnw6NvDQo="));  // Base64 of "ação\r\n" in UTF-8
}

TEST_F(MailTest, EnvioEmThreadChamaOsEventosNaThreadDona) {
  auto servidor = Iniciar(ServidorStarttls());
  const auto dona = std::this_thread::get_id();
  std::vector<TMailStatus> passos;
  bool todos_na_dona = true, terminou = false;
  std::string erro;
  {
    TOrvMail mail;
    Configurar(mail, servidor->Porta());
    mail.UseThread = true;
    mail.OnMailProcess = [&](TOrvMail&, TMailStatus s) {
      passos.push_back(s);
      todos_na_dona &= std::this_thread::get_id() == dona;
    };
    mail.OnAfterMailProcess = [&](TOrvMail&) { terminou = true; };
    mail.DeliverMessage();
    // Subject unchanged after sending shows the threaded send worked on a copy, which this object
    // keeps.
    EXPECT_EQ(mail.Subject, "Notas de março");  // the clone is sent, not this one

    TOrvMail falha;
    Configurar(falha, servidor->Porta());
    falha.Password = "errada-000";
    falha.SetAttempts(1);
    falha.OnMailException = [&](TOrvMail&, const std::exception& e, bool& ThrowIt) {
      erro = e.what();
      EXPECT_FALSE(ThrowIt);
      ThrowIt = true;  // ignored: nothing reaches the caller
    };
    // The login failure goes only to the handler, and DeliverMessage returns without throwing.
    EXPECT_NO_THROW(falha.DeliverMessage(true));

    TOrvMail silenciosa;  // no handler: no sign at all
    EXPECT_NO_THROW(silenciosa.DeliverMessage(true));
  }
  // Waits up to 30000 for every mail thread to finish; only then are the flags and the server
  // checked.
  ASSERT_TRUE(TOrvMailThread::AguardarTodas(30000));
  EXPECT_TRUE(terminou);
  EXPECT_TRUE(todos_na_dona);
  EXPECT_EQ(passos.back(), pmsDone);
  EXPECT_THAT(erro, StartsWith("SMTP Error: Unable to Login."));
  EXPECT_NE(servidor->Mensagem(1), "");
}

}  // namespace
}  // namespace orv
