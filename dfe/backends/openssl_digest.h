// dfe/backends/openssl_digest.h - digests and RSA signatures of a stream with
// OpenSSL, shared by the crypto back-ends that keep their keys as OpenSSL
// objects.
#pragma once
#include <iosfwd>
#include <string>

#include "dfe/openssl/openssl_binding.h"
#include "foundation/conversions/general_enums.h"  // TSSLDgst

namespace orv {

// The whole stream (from its start, in 32 KiB reads) digested; with a key,
// the RSA signature of that digest, as long as the key. Raises "Erro ao
// carregar Digest: <name>" for a digest the library does not know and
// "Erro ao calcular o Hash" when OpenSSL fails.
std::string DigestOuAssinaturaOpenSSL(std::istream& AStream, TSSLDgst Digest,
                                      EVP_PKEY* ChavePrivada);
// With a certificate: whether Hash is the signature of the stream by the
// certificate's key. Without: whether Hash holds the stream's digest.
bool ConferirDigestOuAssinaturaOpenSSL(std::istream& AStream, TSSLDgst Digest,
                                       const std::string& Hash, X509* Certificado);

}  // namespace orv
