// foundation/compression/unzipper.h - zip archives read from a stream, every
// entry extracted into one caller's stream.
#pragma once
#include <iosfwd>

namespace orv {

// Both streams belong to the caller. The reader opens no files.
class TOrvUnZipper {
 public:
  std::istream* InputStream = nullptr;
  std::ostream* OutputStream = nullptr;

  // Writes the content of every entry, in archive order, to OutputStream.
  // Raises EDecompressionError when the archive or an entry cannot be read.
  void UnZipAllFiles();
};

}  // namespace orv
