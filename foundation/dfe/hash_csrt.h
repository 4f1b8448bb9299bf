// foundation/dfe/hash_csrt.h - hashCSRT of the NF-e's responsible-technician
// group.
#pragma once
#include <string>

namespace orv {

// Base64 (standard alphabet, "=" padding; 28 characters) of the SHA-1 digest
// of the bytes of CSRT immediately followed by those of ChaveAcesso.
std::string HashCSRTBase64(const std::string& CSRT, const std::string& ChaveAcesso);

}  // namespace orv
