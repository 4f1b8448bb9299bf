// dfe/openssl/pem_text.h - PEM texts (certificates and keys in Base64
// between BEGIN and END lines).
#pragma once
#include <string>

namespace orv {

// True when the text holds "BEGIN" and, at or after it, "END".
bool EhTextoPEM(const std::string& AText);

// The DER bytes of the first certificate, RSA or private-key block; empty
// when the text is not PEM. Header lines of an encrypted key block (those
// before its blank line) are left out.
std::string ConverterPEMparaDER(const std::string& AText);

}  // namespace orv
