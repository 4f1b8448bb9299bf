// foundation/base/exceptions.h - the exception classes of the fiscal library.
#pragma once
#include <stdexcept>
#include <string>

namespace orv {

// Stand-in for the run-time library's base exception: a UTF-8 message.
class Exception : public std::runtime_error {
 public:
  explicit Exception(const std::string& msg) : std::runtime_error(msg) {}
  std::string Message() const { return what(); }
};

// The run-time library's general conversion error.
class EConvertError : public Exception {
 public:
  using Exception::Exception;
};

// The run-time library's stream and file errors.
class EStreamError : public Exception {
 public:
  using Exception::Exception;
};
class EFCreateError : public EStreamError {
 public:
  using EStreamError::EStreamError;
};
class EFOpenError : public EStreamError {
 public:
  using EStreamError::EStreamError;
};
class EWriteError : public EStreamError {
 public:
  using EStreamError::EStreamError;
};

// The run-time library's invalid type cast and list index errors.
class EInvalidCast : public Exception {
 public:
  using Exception::Exception;
};
class EListError : public Exception {
 public:
  using Exception::Exception;
};

// Base of the fiscal subsystems' exceptions; the message is UTF-8.
class EOrvException : public Exception {
 public:
  using Exception::Exception;
};

// The exception of the fiscal-document subsystems.
class EOrvDFeException : public EOrvException {
 public:
  // `msg` is UTF-8 and used as given. Fixed texts of this code base are UTF-8
  // literals, so this is the usual way to raise.
  explicit EOrvDFeException(const std::string& msg) : EOrvException(msg) {}

  // The message is Windows-1252 bytes and is converted with OrvStr.
  static EOrvDFeException Create(const std::string& mensagemAnsi);
  // The message is already UTF-8.
  static EOrvDFeException CreateSemOrvStr(const std::string& mensagem);
};

// Raised when a certificate's private key may not be exported.
class EOrvDFeExceptionNoPrivateKey : public EOrvDFeException {
 public:
  using EOrvDFeException::EOrvDFeException;
};

}  // namespace orv
