// Decompression over any bytes, as the HTTP client and the distribution
// service meet them: gzip, zlib, zip or raw deflate, under a small limit so
// that a bomb ends in the limit's error and not in the fuzzer's memory cap.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <sstream>
#include <string>

#include "foundation/compression/compression.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
  constexpr size_t kLimite = 1024 * 1024;
  const std::string bytes(reinterpret_cast<const char*>(dados), tamanho);
  try {
    orv::DeCompress(bytes, kLimite);
  } catch (const std::exception&) {
  }
  try {
    std::istringstream entrada(bytes);
    std::ostringstream saida;
    orv::DescompactarStream(entrada, saida, kLimite);
  } catch (const std::exception&) {
  }
  return 0;
}
