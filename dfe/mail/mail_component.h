// dfe/mail/mail_component.h - the e-mail component as the fiscal-document
// component sees it: what it calls to mail a document. The SMTP component
// itself implements these operations.
#pragma once
#include <cstdint>
#include <iosfwd>
#include <string>

#include "foundation/base/component.h"
#include "foundation/base/string_list.h"

namespace orv {

class TOrvMail : public TOrvComponent {
 public:
  using TOrvComponent::TOrvComponent;

  std::string Subject;
  TStringList HtmlText;
  TStringList PlainText;

  // Empties the recipients, attachments, subject and bodies.
  virtual void Clear() = 0;
  virtual void AddRecipient(const std::string& aEmail, const std::string& aName) = 0;
  virtual void AddCopyRecipient(const std::string& aEmail, const std::string& aName) = 0;
  virtual void AddBlindCopyRecipient(const std::string& aEmail) = 0;
  virtual void AddReplyAddress(const std::string& aEmail, const std::string& aName) = 0;
  // Disposition: 1 inline, 0 attachment.
  virtual void AttachStream(std::istream& AStream, const std::string& AFileName,
                            uint8_t ADisposition) = 0;
  virtual void AttachFile(const std::string& aFileName, const std::string& aDescription,
                          uint8_t ADisposition) = 0;
  virtual void DeliverMessage() = 0;
};

}  // namespace orv
