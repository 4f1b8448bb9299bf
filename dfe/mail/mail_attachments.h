// dfe/mail/mail_attachments.h - the files and streams attached to a mail.
#pragma once
#include <cstdint>
#include <string>

#include "foundation/base/object_list.h"

namespace orv {

class TMailAttachment {
 public:
  std::string SourceName;   // file path, or the given name of a stream
  std::string Description;
  std::string Content;      // the bytes, unless NoArquivo
  uint8_t Disposition = 1;  // 1 inline, 0 attachment
  // The bytes are the file SourceName's, read as the mail is sent: a file
  // of any size is never held whole.
  bool NoArquivo = false;

  void Assign(const TMailAttachment& AOutro) { *this = AOutro; }
  void Clear() {
    SourceName.clear();
    Description.clear();
    Content.clear();
    NoArquivo = false;
  }
};

// Items by index and New, which adds an attachment and returns it.
using TMailAttachments = TOrvObjectList<TMailAttachment>;

}  // namespace orv
