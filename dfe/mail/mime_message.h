// dfe/mail/mime_message.h - the MIME message a mail is sent as: a header,
// a tree of parts, and its encoding into the lines handed to DATA.
#pragma once
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/base/string_list.h"
#include "foundation/util/date_time.h"

namespace orv {

enum TMessPriority : uint8_t { MP_unknown, MP_low, MP_normal, MP_high };

// Character sets of the message and of the texts it is built from.
enum TMimeChar : uint8_t { CP1252, UTF_8 };

// The charset name written into the message ("windows-1252", "utf-8").
std::string NomeCharsetMime(TMimeChar ACharset);
// AText held in ADe, written in APara.
std::string ConverterCharsetMime(const std::string& AText, TMimeChar ADe, TMimeChar APara);

class TMessHeader {
 public:
  std::string From;
  TStringList ToList;
  TStringList CCList;
  std::string Subject;
  std::string Organization;
  TStringList CustomHeaders;  // whole lines, "Name: value"
  TDateTime Date = 0;         // 0: the time of encoding
  std::string XMailer;
  TMimeChar CharsetCode = UTF_8;    // of the message
  TMimeChar TargetCharset = UTF_8;  // the header texts are held in
  std::string ReplyTo;
  TMessPriority Priority = MP_unknown;

  void Clear();
};

class TMimePart {
 public:
  std::string Primary;    // "multipart", "text", "application", ...
  std::string Secondary;  // "mixed", "plain", "pdf", ...
  std::string Description;
  std::string Disposition;  // "inline", "attachment" or empty
  std::string ContentID;
  std::string FileName;
  TMimeChar CharsetCode = UTF_8;
  TMimeChar TargetCharset = UTF_8;
  bool ConvertCharset = false;  // text content goes from TargetCharset to CharsetCode
  std::string DecodedLines;     // the content, as bytes
  // When set, the content is this file's bytes instead, read as the message
  // is encoded and never held whole (a month's archive may be hundreds of
  // megabytes).
  std::string ArquivoDoConteudo;
  std::vector<std::unique_ptr<TMimePart>> SubParts;

  bool EhMultipart() const { return Primary == "multipart"; }
  // Primary and Secondary from the file name's extension
  // (application/octet-stream when unknown).
  void MimeTypeFromFileName(const std::string& AFileName);
};

class TMimeMess {
 public:
  TMessHeader Header;
  std::unique_ptr<TMimePart> MessagePart;  // the top part, once added
  std::string Lines;                       // the encoded message, CR LF lines
  // The encoded message instead of Lines when a part's content is a file: a
  // temporary file, gone once closed.
  std::shared_ptr<std::FILE> Spool;

  // A multipart part of subtype ASubtype under AParent (the top part when
  // AParent is null).
  TMimePart& AddPartMultipart(const std::string& ASubtype, TMimePart* AParent);
  // A leaf part under AParent.
  TMimePart& AddPart(TMimePart* AParent);
  // Header and parts into Lines, or into Spool when a part's content is a
  // file. Leaves are written in Base64. Raises when a file cannot be read or
  // the spool written.
  void EncodeMessage();
  // The encoded message's size in bytes.
  uint64_t TamanhoCodificado() const;
  // Hands the encoded message to `parte` in pieces of up to 64 KiB, stopping
  // when it returns false. False then, or when the spool cannot be read.
  bool PercorrerCodificada(const std::function<bool(const std::string&)>& parte) const;
  void Clear();
};

}  // namespace orv
