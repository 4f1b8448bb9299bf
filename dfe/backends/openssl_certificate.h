// dfe/backends/openssl_certificate.h - what the OpenSSL-based back-ends read
// from an OpenSSL certificate, and the memory BIO they all use.
#pragma once
#include <string>

#include "dfe/certificate_data.h"
#include "dfe/openssl/openssl_binding.h"

namespace orv {

// A memory BIO freed with its owner.
struct TBioMemoria {
  BIO* b = orv::BIO_new(orv::BIO_s_mem());
  TBioMemoria() = default;
  explicit TBioMemoria(const std::string& dados) {
    orv::BIO_write(b, dados.data(), static_cast<int>(dados.size()));
  }
  ~TBioMemoria() { orv::BIO_free_all(b); }
  TBioMemoria(const TBioMemoria&) = delete;
  TBioMemoria& operator=(const TBioMemoria&) = delete;
  std::string LerTudo();
};

// The bytes of an ASN.1 string; empty for none.
std::string BytesDe(const ASN1_STRING* s);
// The certificate in DER bytes written in Base64; null when the text is no
// Base64 or its bytes no certificate. The caller frees it.
X509* LerX509DeBase64(const std::string& DadosX509Base64);
// The certificate's DER bytes.
std::string DerDoCertificado(X509* cert);

// Clears the data and fills it from the certificate: serial number (its
// magnitude, most significant byte first), SHA-1 thumbprint, subject and
// issuer, CNPJ from the common name or the ICP-Brasil fields, validity in
// local time, DER in Base64. TipoChave is left to the caller.
void LerDadosX509(X509* cert, TDadosCertificado& dados);

}  // namespace orv
