// foundation/dfe/hash_csrt.cpp
#include "foundation/dfe/hash_csrt.h"

#include <openssl/sha.h>

#include "foundation/dfe/base64.h"

namespace orv {

std::string HashCSRTBase64(const std::string& CSRT, const std::string& ChaveAcesso) {
  const std::string dados = CSRT + ChaveAcesso;
  unsigned char resumo[SHA_DIGEST_LENGTH];
  // SHA-1 is taken over the concatenation. The 20-byte digest is six full groups plus two bytes,
  // so the Base64 ends with one "=".
  SHA1(reinterpret_cast<const unsigned char*>(dados.data()), dados.size(), resumo);
  return CodificarBase64(std::string(reinterpret_cast<const char*>(resumo), sizeof resumo));
}

}  // namespace orv
