// dfe/mail/orv_mail.cpp
#include "dfe/mail/orv_mail.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>

#include "dfe/mail/mail_thread.h"
#include "dfe/mail/smtp_connection.h"
#include "foundation/util/date_text.h"
#include "foundation/util/text_splitting.h"
#include "foundation/util/text_utils.h"

namespace orv {

namespace {

// Returns the text after the last / or \: "C:\nfe\a.pdf" gives "a.pdf". A name with no separator
// is returned unchanged.
std::string NomeDoArquivo(const std::string& ACaminho) {
  const size_t barra = ACaminho.find_last_of("/\\");
  return barra == std::string::npos ? ACaminho : ACaminho.substr(barra + 1);
}

// The bare address of an entry written as: name <address>.
std::string EnderecoDaEntrada(const std::string& AEntrada) {
  const size_t abre = AEntrada.rfind('<');
  const size_t fecha = AEntrada.rfind('>');
  if (abre != std::string::npos && fecha != std::string::npos && fecha > abre)
    return Trim(AEntrada.substr(abre + 1, fecha - abre - 1));
  return Trim(AEntrada);
}

// A reply joins the collected errors once, after a line break.
void AcrescentarErro(std::string& AErros, const std::string& ATexto) {
  // Blank replies, and texts already contained in AErros, are skipped. Attempts that fail the same
  // way therefore list the reply once.
  if (Trim(ATexto).empty() || AErros.find(ATexto) != std::string::npos) return;
  if (!AErros.empty()) AErros += "\r\n";
  AErros += ATexto;
}

// Pins the one version asked for.
long Versao(long AMinima, long AMaxima) { return AMinima | AMaxima; }

long VersaoTLSCurl(TSSLType ATipo) {
  switch (ATipo) {
    case LT_SSLv2: return CURL_SSLVERSION_SSLv2;
    case LT_SSLv3: return CURL_SSLVERSION_SSLv3;
    // Each TLS case sets the lowest and the highest allowed version to the same one, in libcurl's
    // combined form. Types not listed leave the choice to libcurl.
    case LT_TLSv1: return Versao(CURL_SSLVERSION_TLSv1_0, CURL_SSLVERSION_MAX_TLSv1_0);
    case LT_TLSv1_1: return Versao(CURL_SSLVERSION_TLSv1_1, CURL_SSLVERSION_MAX_TLSv1_1);
    case LT_TLSv1_2: return Versao(CURL_SSLVERSION_TLSv1_2, CURL_SSLVERSION_MAX_TLSv1_2);
    case LT_TLSv1_3: return Versao(CURL_SSLVERSION_TLSv1_3, CURL_SSLVERSION_MAX_TLSv1_3);
    default: return CURL_SSLVERSION_DEFAULT;
  }
}

}  // namespace

TOrvMail::TOrvMail(TComponent* AOwner) : TOrvComponent(AOwner) {
  ReplyToList.LineBreak = ";";
  BccList.LineBreak = ";";
}

TOrvMail::~TOrvMail() { Attachments.Clear(); }

void TOrvMail::ProcessoMail(TMailStatus AStatus) {
  if (OnMailProcess) OnMailProcess(*this, AStatus);
}

// Every path throws. With no handler, or when the handler leaves throw_it true, it throws an
// Exception carrying the message. When the handler clears throw_it, it throws EAbortMail.
void TOrvMail::DespacharErro(const std::exception& E) {
  if (!OnMailException) throw Exception(E.what());
  bool throw_it = true;
  OnMailException(*this, E, throw_it);
  if (throw_it) throw Exception(E.what());
  throw EAbortMail();
}

// Records the text and reports pmsError, then throws through DespacharErro; callers never continue
// past it.
void TOrvMail::FalharEnvio(const std::string& AMensagem) {
  LastSmtpErrorText = AMensagem;
  ProcessoMail(pmsError);
  DespacharErro(Exception(AMensagem));
}

void TOrvMail::AdicionarEndereco(TStringList& ALista, const std::string& aEmail,
                                 const std::string& aName) {
  // With a name, the entry is "name" <address>, and aEmail is used untrimmed.
  if (!Trim(aName).empty()) {
    ALista.Add("\"" + aName + "\" <" + aEmail + ">");
    return;
  }
  const std::string texto = Trim(aEmail);
  // When LocalizarDelimitadorNoTexto returns ' ', the trimmed text becomes one entry. Otherwise it
  // is split at that delimiter, with '"' passed as the quote character.
  const char delimitador = LocalizarDelimitadorNoTexto(texto);
  if (delimitador == ' ')
    ALista.Add(texto);
  else
    AcrescentarTextoDelimitado(texto, delimitador, ALista, '"');
}

void TOrvMail::AddRecipient(const std::string& aEmail, const std::string& aName) {
  AdicionarEndereco(MIMEMess.Header.ToList, aEmail, aName);
}

void TOrvMail::AddCopyRecipient(const std::string& aEmail, const std::string& aName) {
  AdicionarEndereco(MIMEMess.Header.CCList, aEmail, aName);
}

void TOrvMail::AddReplyAddress(const std::string& aEmail, const std::string& aName) {
  AdicionarEndereco(ReplyToList, aEmail, aName);
}

void TOrvMail::AddBlindCopyRecipient(const std::string& aEmail) {
  AdicionarEndereco(BccList, aEmail, "");
}

// Disposition 1 becomes "inline" when the message is built.
void TOrvMail::AttachFile(const std::string& aFilename) { AttachFile(aFilename, "", 1); }

void TOrvMail::AttachFile(const std::string& aFilename, const std::string& aDescription,
                          uint8_t aDisposition) {
  // The file is opened only to check that it can be read; its bytes are read when the message is
  // encoded. DespacharErro throws, so a missing file adds no attachment.
  std::ifstream arquivo(aFilename, std::ios::binary);
  if (aFilename.empty() || !arquivo) DespacharErro(Exception("Add Attachment: File not Exists."));
  TMailAttachment& anexo = Attachments.New();
  anexo.SourceName = aFilename;
  // Without a description, the bare file name is used. MontarMensagem also looks for the
  // description in the HTML when it sets the Content-ID.
  anexo.Description = aDescription.empty() ? NomeDoArquivo(aFilename) : aDescription;
  anexo.Disposition = aDisposition;
  anexo.NoArquivo = true;
}

void TOrvMail::AttachStream(std::istream* AStream, const std::string& aNameRef,
                            uint8_t aDisposition) {
  if (!AStream) DespacharErro(Exception("Add Attachment: Access Violation."));
  std::string nome = aNameRef;
  // A blank name becomes "file_" followed by the current hours, minutes, seconds and milliseconds.
  if (Trim(nome).empty()) nome = "file_" + FormatDateTimeBr(Now(), "hhnnsszzz");
  // Calling clear and then seekg(0) lets a stream that was already read to its end be copied
  // whole.
  AStream->clear();
  AStream->seekg(0);
  std::ostringstream conteudo;
  // Unlike AttachFile, this copies the whole content into memory now, so the stream may be closed
  // afterwards.
  conteudo << AStream->rdbuf();
  TMailAttachment& anexo = Attachments.New();
  anexo.SourceName = nome;
  anexo.Description = nome;
  anexo.Disposition = aDisposition;
  anexo.Content = conteudo.str();
}

void TOrvMail::Clear() {
  Attachments.Clear();
  MIMEMess.Clear();
  ReplyToList.Clear();
  BccList.Clear();
  Subject.clear();
  HtmlText.Clear();
  PlainText.Clear();
}

// Copies the settings, callbacks, attachments, bodies and address lists. Of MIMEMess it copies
// only the header's recipient lists, Organization, custom lines, Date and XMailer; the rest of the
// header is filled in when the message is built.
void TOrvMail::Assign(const TComponent* ASource) {
  const auto* origem = dynamic_cast<const TOrvMail*>(ASource);
  if (!origem) throw Exception("Source must be TOrvMail");
  Host = origem->Host;
  Port = origem->Port;
  Username = origem->Username;
  Password = origem->Password;
  SetSSL = origem->SetSSL;
  SSLType = origem->SSLType;
  SetTLS = origem->SetTLS;
  Priority = origem->Priority;
  ReadingConfirmation = origem->ReadingConfirmation;
  DeliveryConfirmation = origem->DeliveryConfirmation;
  IsHTML = origem->IsHTML;
  UseThread = origem->UseThread;
  TimeOut = origem->TimeOut;
  FAttempts = origem->FAttempts;
  From = origem->From;
  FromName = origem->FromName;
  Subject = origem->Subject;
  DefaultCharset = origem->DefaultCharset;
  IDECharset = origem->IDECharset;
  ArquivoCA = origem->ArquivoCA;
  OnBeforeMailProcess = origem->OnBeforeMailProcess;
  OnMailProcess = origem->OnMailProcess;
  OnAfterMailProcess = origem->OnAfterMailProcess;
  OnMailException = origem->OnMailException;

  Attachments.Clear();
  // The list is cleared first, then each attachment is copied into a new entry, so the clone owns
  // a list of its own.
  for (const auto& anexo : origem->Attachments) Attachments.New().Assign(*anexo);
  PlainText = origem->PlainText;
  HtmlText = origem->HtmlText;
  ReplyToList = origem->ReplyToList;
  BccList = origem->BccList;
  const TMessHeader& h = origem->MIMEMess.Header;
  MIMEMess.Header.ToList = h.ToList;
  MIMEMess.Header.CCList = h.CCList;
  MIMEMess.Header.Organization = h.Organization;
  MIMEMess.Header.CustomHeaders = h.CustomHeaders;
  MIMEMess.Header.Date = h.Date;
  MIMEMess.Header.XMailer = h.XMailer;
}

// Sends the status events in the order start, headers, parts. The header is filled from the
// component's fields, then the part tree is rebuilt from scratch and encoded.
void TOrvMail::MontarMensagem() {
  if (OnBeforeMailProcess) OnBeforeMailProcess(*this);
  ProcessoMail(pmsStartProcess);
  ProcessoMail(pmsConfigHeaders);

  TMessHeader& h = MIMEMess.Header;
  h.CharsetCode = DefaultCharset;
  h.TargetCharset = IDECharset;
  h.Subject = Subject;
  h.Priority = Priority;
  // With FromName "Loja" and From "a@x", this gives "Loja" <a@x>.
  h.From = Trim(FromName).empty() ? From : "\"" + FromName + "\" <" + From + ">";
  if (ReplyToList.Count() > 0) {
    std::string texto;
    // The Reply-To entries are joined with ';'.
    for (const auto& e : ReplyToList.Strings) texto += (texto.empty() ? "" : ";") + e;
    h.ReplyTo = texto;
  }
  // A send retried after a failure builds the message again: the receipt
  // lines go in once.
  auto inserir_primeira = [&h](const std::string& ALinha) {
    // Insert(0) puts each line first, so with both flags set Return-Receipt-To ends up ahead of
    // Disposition-Notification-To.
    if (h.CustomHeaders.IndexOf(ALinha) < 0) h.CustomHeaders.Insert(0, ALinha);
  };
  if (ReadingConfirmation) inserir_primeira("Disposition-Notification-To: " + h.From);
  if (DeliveryConfirmation) inserir_primeira("Return-Receipt-To: " + h.From);
  h.XMailer = "Synapse - OrvMail";
  ProcessoMail(pmsAddingMimeParts);

  MIMEMess.MessagePart.reset();
  // The alternative form needs HTML turned on and both bodies present. The top part is then
  // multipart/alternative with the plain text first, followed by a multipart/related part holding
  // the HTML and the attachments. Otherwise a single multipart/mixed part holds whatever bodies
  // there are, plus the attachments.
  const bool alternativa = IsHTML && HtmlText.Count() > 0 && PlainText.Count() > 0;
  auto multipart = [this](const std::string& ASubtipo, TMimePart* APai) -> TMimePart& {
    TMimePart& p = MIMEMess.AddPartMultipart(ASubtipo, APai);
    p.CharsetCode = DefaultCharset;
    p.TargetCharset = IDECharset;
    p.ConvertCharset = DefaultCharset != IDECharset;
    return p;
  };
  auto parte_texto = [this](TMimePart* APai, const TStringList& ALinhas, const char* ASecundario,
                            const char* ADescricao) {
    TMimePart& p = MIMEMess.AddPart(APai);
    p.DecodedLines = ALinhas.Text();
    p.Primary = "text";
    p.Secondary = ASecundario;
    p.Description = ADescricao;
    p.Disposition = "inline";
    p.CharsetCode = DefaultCharset;
    p.TargetCharset = IDECharset;
    p.ConvertCharset = DefaultCharset != IDECharset;
  };

  TMimePart* pai = &multipart(alternativa ? "alternative" : "mixed", nullptr);
  if (PlainText.Count() > 0) parte_texto(pai, PlainText, "plain", "Message text");
  if (alternativa) pai = &multipart("related", pai);
  if (IsHTML && HtmlText.Count() > 0) parte_texto(pai, HtmlText, "html", "HTML text");

  const std::string html = LowerCase(HtmlText.Text());
  for (const auto& anexo : Attachments) {
    // An attachment counts as referred to when the lower-cased HTML contains ':' followed by its
    // description, as in "cid:logo.png". The description then becomes its Content-ID.
    const bool referido = html.find(":" + LowerCase(anexo->Description)) != std::string::npos;
    TMimePart& p = MIMEMess.AddPart(pai);
    if (anexo->NoArquivo)
      p.ArquivoDoConteudo = anexo->SourceName;
    else
      p.DecodedLines = anexo->Content;
    p.Description = anexo->Description;
    p.Disposition = anexo->Disposition == 1 ? "inline" : "attachment";
    if (IsHTML && referido) p.ContentID = anexo->Description;
    p.FileName = NomeDoArquivo(anexo->SourceName);
    // Attachment bytes keep their charset and are never converted.
    p.CharsetCode = IDECharset;
    p.TargetCharset = IDECharset;
    p.ConvertCharset = false;
    p.MimeTypeFromFileName(anexo->SourceName);
  }
  // An attached file read only now: one that no longer reads goes to the
  // error handler as the send's other failures do (a send on its own thread
  // reports nothing else).
  try {
    MIMEMess.EncodeMessage();
  } catch (const Exception& e) {
    // Only Exception is caught here. FalharEnvio reports pmsError and throws again through the
    // handler.
    FalharEnvio(e.what());
  }
}

void TOrvMail::DeliverMessage() { DeliverMessage(UseThread); }

// The threaded path returns at once and sends a clone. The clone's thread calls
// DeliverMessage(false) and so reaches EnviarAgora here.
void TOrvMail::DeliverMessage(bool aUseThread) {
  if (aUseThread)
    TOrvMailThread::Iniciar(this);
  else
    EnviarAgora();
}

void TOrvMail::EnviarAgora() {
  std::string erros;
  MontarMensagem();

  TSMTPParametros parametros;
  parametros.Host = Host;
  parametros.Port = Port;
  parametros.UserName = Username;
  parametros.Password = Password;
  parametros.FullSSL = SetSSL;
  parametros.AutoTLS = SetTLS;
  parametros.VersaoTLS = VersaoTLSCurl(SSLType);
  parametros.ArquivoCA = ArquivoCA;
  // A TimeOut of 0 or less keeps the default time-out of TSMTPParametros.
  if (TimeOut > 0) parametros.TimeoutMs = TimeOut;

  ProcessoMail(pmsLoginSMTP);
  // FalharEnvio throws, so no connection is attempted without a host.
  if (Trim(Host).empty()) FalharEnvio("SMTP Error: Server not informed");

  TSMTPConexao smtp;
  // Each step waits for the server at most the time-out, its attempts
  // together: a server that stops answering is not waited for again at
  // each attempt. The quick refusals are still tried again.
  const int32_t espera = parametros.TimeoutMs;
  // The first attempt always runs; later attempts run only while the step's time remains, each
  // given what is left, at least 1 ms. With TimeOut 30000 and FAttempts 3, a login that times out
  // uses all 30 s and the step stops. A refusal at 200 ms leaves 29800 ms for the next attempt.
  // When every attempt fails, or FAttempts is 0 or less, FalharEnvio throws with the collected
  // replies.
  auto passo = [&](const std::string& AMensagem, auto&& ATentativa, bool ALogin = false) {
    const auto limite = std::chrono::steady_clock::now() + std::chrono::milliseconds(espera);
    for (int32_t i = 0; i < FAttempts; ++i) {
      const auto resta =
          std::chrono::duration_cast<std::chrono::milliseconds>(limite - std::chrono::steady_clock::now()).count();
      if (i > 0 && resta <= 0) break;
      parametros.TimeoutMs = static_cast<int32_t>(std::max<int64_t>(resta, 1));
      smtp.DefinirEspera(parametros.TimeoutMs);
      if (ATentativa()) return;
      // The server's reply is always collected. The connection error is collected too for the
      // login step, or when no reply code came back.
      AcrescentarErro(erros, smtp.ResultString);
      // No answer at all: the connection's cause (none in time, closed...).
      if (ALogin || (smtp.ResultCode == 0 && smtp.LastError != 0))
        AcrescentarErro(erros, std::to_string(smtp.LastError) + " - " + smtp.LastErrorDesc);
    }
    FalharEnvio(AMensagem + "\r\n" + erros);
  };

  passo("SMTP Error: Unable to Login.", [&] { return smtp.Login(parametros); }, true);
  // Our own EHLO: libcurl keeps the capabilities it read to itself.
  smtp.DefinirEspera(espera);
  smtp.Ehlo();
  std::string notificar;
  if (DeliveryConfirmation) {
    // Delivery receipts need the server's DSN extension; without it the send fails before MAIL
    // FROM.
    if (!smtp.TemCapacidade("DSN"))
      FalharEnvio("SMTP Error: The SMTP Server does not support Delivery Status Notification");
    notificar = " NOTIFY=SUCCESS,FAILURE";
  }
  ProcessoMail(pmsStartSends);

  std::string mail_from = "MAIL FROM:<" + Trim(From) + ">";
  // The declared size is that of the message already encoded by MontarMensagem.
  if (smtp.TemCapacidade("SIZE")) mail_from += " SIZE=" + std::to_string(MIMEMess.TamanhoCodificado());
  passo("SMTP Error: Unable to send MailFrom.", [&] { return smtp.Comando(mail_from); });

  auto destinatarios = [&](const TStringList& ALista, const std::string& AMensagem) {
    for (const auto& entrada : ALista.Strings) {
      // Each recipient is a step of its own, with its own attempts and its own time limit.
      const std::string rcpt = "RCPT TO:<" + EnderecoDaEntrada(entrada) + ">" + notificar;
      passo(AMensagem, [&] { return smtp.Comando(rcpt); });
    }
  };
  ProcessoMail(pmsSendTo);
  destinatarios(MIMEMess.Header.ToList, "SMTP Error: Unable to send MailTo.");
  if (MIMEMess.Header.CCList.Count() > 0) {
    ProcessoMail(pmsSendCC);
    destinatarios(MIMEMess.Header.CCList, "SMTP Error: Unable to send CC list.");
  }
  if (BccList.Count() > 0) {
    ProcessoMail(pmsSendBCC);
    destinatarios(BccList, "SMTP Error: Unable to send BCC list.");
  }
  ProcessoMail(pmsSendData);
  passo("SMTP Error: Unable to send Mail data.", [&] {
    if (!smtp.IniciarDados()) return false;
    bool escrita = true;
    // The pieces come from Lines or from the spool. A failed write stops the walk, and the attempt
    // returns false so the step can start again from IniciarDados.
    const bool lida = MIMEMess.PercorrerCodificada(
        [&](const std::string& parte) { return escrita = smtp.EnviarParteDosDados(parte); });
    if (!escrita) return false;
    // Ending the data now would deliver the message cut short.
    if (!lida) {
      // Closing the connection instead of calling ConcluirDados keeps the partial data from being
      // completed as a message. FalharEnvio then throws out of the step, so no retry follows.
      smtp.Fechar();
      FalharEnvio("Não foi possível ler a mensagem do arquivo temporário; ela não foi entregue.");
    }
    return smtp.ConcluirDados();
  });
  ProcessoMail(pmsLogoutSMTP);
  // QUIT succeeds only on reply code 221.
  passo("SMTP Error: Unable to Logout.", [&] { return smtp.Comando("QUIT", 221); });
  smtp.Fechar();

  // Clear runs whether or not the after-callback throws, emptying the attachments, lists, bodies
  // and message for the next use.
  try {
    ProcessoMail(pmsDone);
    if (OnAfterMailProcess) OnAfterMailProcess(*this);
  } catch (...) {
    Clear();
    throw;
  }
  Clear();
}

}  // namespace orv
