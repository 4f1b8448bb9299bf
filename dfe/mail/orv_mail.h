// dfe/mail/orv_mail.h - TOrvMail: sends one mail over SMTP with its texts
// and attachments, each SMTP step retried, optionally on a worker thread.
#pragma once
#include <cstdint>
#include <functional>
#include <istream>
#include <string>

#include "dfe/mail/mail_attachments.h"
#include "dfe/mail/mime_message.h"
#include "dfe/ssl_types.h"
#include "foundation/base/component.h"
#include "foundation/base/exceptions.h"
#include "foundation/base/string_list.h"

namespace orv {

enum TMailStatus : uint8_t {
  pmsStartProcess, pmsConfigHeaders, pmsAddingMimeParts, pmsLoginSMTP, pmsStartSends,
  pmsSendTo, pmsSendCC, pmsSendBCC, pmsSendReplyTo, pmsSendData, pmsLogoutSMTP, pmsDone,
  pmsError
};

class TOrvMail;

using TOrvOnMailProcess = std::function<void(TOrvMail& AMail, TMailStatus aStatus)>;
using TOrvOnMailException =
    std::function<void(TOrvMail& AMail, const std::exception& E, bool& ThrowIt)>;
using TOrvOnMailNotify = std::function<void(TOrvMail& AMail)>;

// The silent stop of a send whose error handler chose not to raise the
// error: callers stop without showing anything.
class EAbortMail : public Exception {
 public:
  EAbortMail() : Exception("Envio de e-mail interrompido") {}
};

class TOrvMail : public TOrvComponent {
 public:
  explicit TOrvMail(TComponent* AOwner = nullptr);
  ~TOrvMail() override;

  std::string Host;
  std::string Port;
  std::string Username;
  std::string Password;
  bool SetSSL = false;  // implicit TLS from the start
  TSSLType SSLType = LT_all;
  bool SetTLS = false;  // STARTTLS after the greeting
  TMessPriority Priority = MP_normal;
  bool ReadingConfirmation = false;
  bool DeliveryConfirmation = false;
  bool IsHTML = false;
  bool UseThread = false;
  int32_t TimeOut = 0;  // ms; 0 keeps the default of 60 s
  uint8_t Attempts() const { return FAttempts; }
  void SetAttempts(uint8_t AValue) { FAttempts = AValue < 1 ? 1 : AValue; }
  std::string From;
  std::string FromName;
  std::string Subject;
  TMimeChar DefaultCharset = UTF_8;
  TMimeChar IDECharset = UTF_8;
  // CAs trusted for the server's certificate besides the system's.
  std::string ArquivoCA;

  TOrvOnMailNotify OnBeforeMailProcess;
  TOrvOnMailProcess OnMailProcess;
  TOrvOnMailNotify OnAfterMailProcess;
  TOrvOnMailException OnMailException;

  TStringList HtmlText;
  TStringList PlainText;
  TMimeMess MIMEMess;  // its header holds the to-list and the copy-list
  TStringList ReplyToList;
  TStringList BccList;
  TMailAttachments Attachments;
  std::string LastSmtpErrorText;

  void AddRecipient(const std::string& aEmail, const std::string& aName = "");
  void AddCopyRecipient(const std::string& aEmail, const std::string& aName = "");
  void AddReplyAddress(const std::string& aEmail, const std::string& aName = "");
  void AddBlindCopyRecipient(const std::string& aEmail);

  // Disposition 1 inline, 0 attachment.
  void AttachFile(const std::string& aFilename);
  void AttachFile(const std::string& aFilename, const std::string& aDescription,
                  uint8_t aDisposition);
  // A null stream is refused. A blank name becomes "file_" and the time.
  void AttachStream(std::istream* AStream, const std::string& aNameRef, uint8_t aDisposition = 1);

  void DeliverMessage();
  void DeliverMessage(bool aUseThread);
  void Clear();
  // Settings, callbacks and content of another mail component.
  void Assign(const TComponent* ASource);

  // Builds MIMEMess from the content (the first step of every send).
  void MontarMensagem();

 private:
  void EnviarAgora();
  void ProcessoMail(TMailStatus AStatus);
  [[noreturn]] void FalharEnvio(const std::string& AMensagem);
  [[noreturn]] void DespacharErro(const std::exception& E);
  void AdicionarEndereco(TStringList& ALista, const std::string& aEmail, const std::string& aName);

  uint8_t FAttempts = 3;
};

}  // namespace orv
