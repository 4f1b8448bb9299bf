/*
 * Reads a whole stream from its start into a byte string; flags are cleared first so the seek
 * still works after an earlier end-of-file.
 */
#include "foundation/compression/stream_bytes.h"

#include <istream>
#include <iterator>

namespace orv {

std::string LerStreamDoInicio(std::istream& AStream) {
  AStream.clear();
  AStream.seekg(0, std::ios::beg);
  std::string bytes((std::istreambuf_iterator<char>(AStream)), std::istreambuf_iterator<char>());
  AStream.clear();
  return bytes;
}

}  // namespace orv
