// foundation/compression/compression.h - gzip (RFC 1952), zlib (RFC 1950)
// and zip data: detection, our own framing and checksums around zlib's raw
// deflate, and decompression to a byte string.
//
// Byte strings here are raw bytes in std::string, with no code-page meaning.
// Stream forms work on the whole stream from its beginning.
#pragma once
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>

#include "foundation/base/exceptions.h"

namespace orv {

enum TFormatoCompactacao : uint8_t { cmpDesconhecido, cmpZlib, cmpGzip, cmpZip };

// The compression levels of the class library's deflate streams.
enum TNivelCompactacao : uint8_t { clNenhum, clMaisRapido, clPadrao, clMaximo };

enum TTipoCompactacao : uint8_t { tcGzip, tcZlib };

// Deflate data that cannot be inflated, data cut short or failing its
// checksum, content beyond the caller's limit, or a zip archive that cannot
// be read.
class EDecompressionError : public Exception {
 public:
  using Exception::Exception;
};

// The most a decompression gives when the caller names no other limit: a
// few kilobytes of deflate data can claim gigabytes.
inline constexpr size_t kLimiteDescompactacaoPadrao = size_t{50} * 1024 * 1024;

// Raises the EDecompressionError of a content that passes ALimite bytes.
[[noreturn]] void ErroLimiteDescompactacao(size_t ALimite);

// By the magic of the first four bytes (missing bytes count as 0), tested
// as bit masks in this order: 1F 8B 08 gzip, 78 9C zlib, "PK" 03 04 zip.
// The stream's position is restored.
TFormatoCompactacao DetectarFormatoCompactacao(std::istream& AStream);

// The decompressed content: every entry of a zip joined in archive order;
// gzip and zlib inflated under our framing; anything else handed to zlib
// with its own header handling. Empty input gives the empty text. Raises
// EDecompressionError for data that cannot be inflated, that ends before
// its deflate data does, whose trailer (gzip CRC-32 and size, zlib
// Adler-32) does not match, or whose content passes ALimite bytes: memory
// stays within a small multiple of the limit whatever the data claims.
std::string DeCompress(const std::string& ABinaryString,
                       size_t ALimite = kLimiteDescompactacaoPadrao);
std::string DeCompress(std::istream& AStream, size_t ALimite = kLimiteDescompactacaoPadrao);

// One gzip member of the whole input, at the default level.
std::string GZipCompress(const std::string& ABinaryString);
std::string GZipCompress(std::istream& AStream);

// Writes the whole input as a gzip or zlib stream into AOutput.
void CompactarStream(std::istream& AInput, std::ostream& AOutput, TNivelCompactacao ANivel,
                     TTipoCompactacao ATipo);
// Inflates the whole input into AOutput; true when the trailer's checksum
// (and, for gzip, size) matched what was produced, false when it did not or
// when the data has no framing of ours. Raises as DeCompress for data that
// cannot be inflated, is cut short or passes ALimite bytes.
bool DescompactarStream(std::istream& AInput, std::ostream& AOutput,
                        size_t ALimite = kLimiteDescompactacaoPadrao);

// CRC-32 of RFC 1952 over the bytes from the current position up to the
// position ACount (0: the stream's size); the position is restored.
uint32_t CRC32DoStream(std::istream& AStream, int64_t ACount = 0);
// Adler-32 over ACount bytes (0: the stream's size) from the current
// position, continuing from AInicial; 1 when AStream is null.
uint32_t Adler32DoStream(uint32_t AInicial, std::istream* AStream, int64_t ACount = 0);

}  // namespace orv
