// foundation/compression/unzipper.h - zip archives read from a stream, every
// entry extracted into one caller's stream.
#pragma once
#include <cstddef>
#include <iosfwd>

#include "foundation/compression/compression.h"

namespace orv {

// Both streams belong to the caller. The reader opens no files.
class TOrvUnZipper {
 public:
  std::istream* InputStream = nullptr;
  std::ostream* OutputStream = nullptr;
  // The most the entries may give together.
  size_t Limite = kLimiteDescompactacaoPadrao;

  // Writes the content of every entry, in archive order, to OutputStream.
  // Raises EDecompressionError when the archive or an entry cannot be read
  // (a CRC that does not match included) or when the entries pass Limite.
  void UnZipAllFiles();
};

}  // namespace orv
