// dfe/cert_store/certificate_store.h - certificate stores: the certificates
// of a store folder (one PKCS#12 file each, opened with one password) or of
// PKCS#12 data imported into memory, each with its private key and the other
// certificates of its file. Keys live in those files, in software: a store
// holds no hardware key.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "dfe/openssl/openssl_binding.h"

namespace orv {

// One certificate of a store. Owns what it holds.
class TContextoCertificado {
 public:
  // Takes ownership of all three; ChavePrivada may be null.
  TContextoCertificado(X509* Certificado, EVP_PKEY* ChavePrivada, std::vector<X509*> Cadeia);
  ~TContextoCertificado();
  TContextoCertificado(const TContextoCertificado&) = delete;
  TContextoCertificado& operator=(const TContextoCertificado&) = delete;

  X509* Certificado() const { return FCertificado; }
  EVP_PKEY* ChavePrivada() const { return FChavePrivada; }
  // The other certificates of its PKCS#12 file (issuers).
  const std::vector<X509*>& Cadeia() const { return FCadeia; }
  // The serial number as written in the certificate (two's complement, a
  // leading zero byte when the top bit is set), as upper-case hexadecimal,
  // most significant byte first.
  std::string NumeroSerie() const;

 private:
  X509* FCertificado;
  EVP_PKEY* FChavePrivada;
  std::vector<X509*> FCadeia;
};

using TContextos = std::vector<std::shared_ptr<TContextoCertificado>>;

// The certificates of a store folder in file-name order: its *.pfx and *.p12
// files (any case) that open with the password; the others are left out.
// False when the folder cannot be read.
bool AbrirPastaDeCertificados(const std::string& Pasta, const std::string& Senha,
                              TContextos& Certificados);

// The certificate of PKCS#12 data that has the private key. Raises
// EOrvDFeException "PFXDataToCertContextWinApi: ..." for data that is no
// PKCS#12, a wrong password, data that does not open, or no certificate
// with a key.
std::shared_ptr<TContextoCertificado> ImportarDadosPFX(const std::string& DadosPFX,
                                                       const std::string& Senha);

// PKCS#12 bytes of the certificate with its key and the other certificates
// of its file, protected by the password. Raises
// EOrvDFeExceptionNoPrivateKey "Certificado não permite Exportar Chave
// Privada." for a certificate without a key.
std::string ExportarDadosPFX(const TContextoCertificado& Contexto, const std::string& Senha);

}  // namespace orv
