// dfe/backends/openssl_crypt.h - the crypto back-end on OpenSSL: the working
// certificate and its private key from PKCS#12 data, the certificate data,
// digests and RSA signatures.
#pragma once
#include <memory>
#include <string>

#include "dfe/backends/crypt_backend.h"

typedef struct evp_pkey_st EVP_PKEY;
typedef struct x509_st X509;

namespace orv {

class TContextoCertificado;

class TDFeOpenSSL : public TDFeSSLCryptClass {
 public:
  explicit TDFeOpenSSL(TDFeSSL& ADFeSSL);
  ~TDFeOpenSSL() override;

  // Library version as "MM.mm.pp.sss"; empty until first needed.
  std::string VersaoOpenSSL;
  // Library older than 1.1.0; valid while VersaoOpenSSL is not empty.
  bool VersaoAntiga = false;

  // Parses the facade's DadosPFX with its password. Raises "Erro ao ler
  // informações do Certificado." (with OpenSSL's error) on undecodable data,
  // a wrong password or no certificate in it.
  void CarregarCertificadoDeDadosPFX() override;
  // The certificate as a store context (a TContextoCertificado) imported
  // from the facade's DadosPFX, for transports that take one; made on the
  // first call.
  void* ObterContextoCertificado() override;
  void LimparDados() override;
  // The library's version line, or "Erro ao carregar bibliotecas do
  // OpenSSL" without it.
  std::string VersaoBiblioteca() override;
  std::string CalcHash(std::istream& AStream, TSSLDgst Digest, bool Assina) override;
  bool ValidarHash(std::istream& AStream, TSSLDgst Digest, const std::string& Hash,
                   bool Assinado) override;
  void LiberarCertificado() override;
  // Holds the certificate without a private key (for checking signatures).
  bool CarregarCertificadoPublico(const std::string& DadosX509Base64) override;

  std::string NomeClasse() const override { return "TDFeOpenSSL"; }

 private:
  void LiberarObjetos();
  void TestarVersao();
  void LerDadosDoCertificado();

  EVP_PKEY* FChavePrivada = nullptr;
  X509* FCertificadoX509 = nullptr;
  std::shared_ptr<TContextoCertificado> FContextoStore;
};

}  // namespace orv
