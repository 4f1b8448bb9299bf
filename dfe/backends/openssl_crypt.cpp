// dfe/backends/openssl_crypt.cpp
#include "dfe/backends/openssl_crypt.h"

#include "dfe/backends/openssl_certificate.h"
#include "dfe/backends/openssl_digest.h"
#include "dfe/cert_store/certificate_store.h"
#include "dfe/dfe_ssl.h"
#include "dfe/openssl/openssl_binding.h"
#include "foundation/base/exceptions.h"
#include "foundation/util/files.h"

namespace orv {
namespace {

const char* const kErroBibliotecas = "Erro ao carregar bibliotecas do OpenSSL";

// This is the element deleter OPENSSL_sk_pop_free calls for each certificate in the chain.
void LiberarX509(void* p) { orv::X509_free(static_cast<X509*>(p)); }

}  // namespace

// LimparDados also empties the version cache, so it is read again on first use.
TDFeOpenSSL::TDFeOpenSSL(TDFeSSL& ADFeSSL) : TDFeSSLCryptClass(ADFeSSL) { LimparDados(); }

TDFeOpenSSL::~TDFeOpenSSL() { LiberarCertificado(); }

// Nulling the pointers makes a second call harmless. Resetting FContextoStore drops this object's
// share of the imported store context.
void TDFeOpenSSL::LiberarObjetos() {
  orv::EVP_PKEY_free(FChavePrivada);
  orv::X509_free(FCertificadoX509);
  FChavePrivada = nullptr;
  FCertificadoX509 = nullptr;
  FContextoStore.reset();
}

void TDFeOpenSSL::LiberarCertificado() {
  LiberarObjetos();
  TDFeSSLCryptClass::LiberarCertificado();
}

void TDFeOpenSSL::LimparDados() {
  TDFeSSLCryptClass::LimparDados();
  VersaoOpenSSL.clear();
  VersaoAntiga = false;
}

// The old key is freed first, and OpenSSL's error queue is cleared so UltimoErroOpenSSL reports
// this parse alone.
void TDFeOpenSSL::CarregarCertificadoDeDadosPFX() {
  if (!IniciarOpenSSL()) throw EOrvDFeException(kErroBibliotecas);
  orv::EVP_PKEY_free(FChavePrivada);
  FChavePrivada = nullptr;
  orv::ERR_clear_error();

  const std::string pfx = DFeSSL.DadosPFX();
  TBioMemoria bio(pfx);
  PKCS12* p12 = orv::d2i_PKCS12_bio(bio.b, nullptr);
  STACK_OF(X509)* cadeia = nullptr;
  bool carregado = false;
  if (p12 != nullptr) {
    orv::X509_free(FCertificadoX509);
    FCertificadoX509 = nullptr;
    // Success needs both a positive result and a certificate. The chain is not kept: it is freed
    // below on every path.
    if (orv::PKCS12_parse(p12, DFeSSL.Senha().c_str(), &FChavePrivada, &FCertificadoX509,
                          &cadeia) > 0 &&
        FCertificadoX509 != nullptr) {
      LerDadosDoCertificado();
      carregado = true;
    }
  }
  orv::PKCS12_free(p12);
  orv::OPENSSL_sk_pop_free(reinterpret_cast<OPENSSL_STACK*>(cadeia), LiberarX509);
  if (!carregado) {
    // On failure, any key or certificate the parse left behind is freed before raising.
    LiberarObjetos();
    throw EOrvDFeException("Erro ao ler informações do Certificado.\r\n"
                           "Provavelmente a senha está errada\r\n" +
                           UltimoErroOpenSSL());
  }
}

void* TDFeOpenSSL::ObterContextoCertificado() {
  CarregarCertificadoSeNecessario();
  // The context is imported on the first call and kept until LiberarObjetos resets it.
  if (!FContextoStore) FContextoStore = ImportarDadosPFX(DFeSSL.DadosPFX(), DFeSSL.Senha());
  return FContextoStore.get();
}

bool TDFeOpenSSL::CarregarCertificadoPublico(const std::string& DadosX509Base64) {
  // Releasing first drops any private key, so only the public certificate is held afterwards.
  LiberarCertificado();
  FCertificadoX509 = LerX509DeBase64(DadosX509Base64);
  if (FCertificadoX509 == nullptr) return false;
  LerDadosDoCertificado();
  return true;
}

void TDFeOpenSSL::LerDadosDoCertificado() {
  LerDadosX509(FCertificadoX509, DadosCertificado);
  // TipoChave 1 is set for every certificate read through this back-end, with or without a key.
  DadosCertificado.TipoChave = 1;
}

void TDFeOpenSSL::TestarVersao() {
  if (!VersaoOpenSSL.empty()) return;
  VersaoOpenSSL = VersaoOpenSSLTexto();
  // The version text is read only once. VersaoAntiga is true when it compares below "1.1.0".
  VersaoAntiga = CompararVersoes(VersaoOpenSSL, "1.1.0") < 0;
}

std::string TDFeOpenSSL::VersaoBiblioteca() {
  if (!IniciarOpenSSL()) return kErroBibliotecas;
  TestarVersao();
  return orv::OpenSSL_version(0);
}

std::string TDFeOpenSSL::CalcHash(std::istream& AStream, TSSLDgst Digest, bool Assina) {
  // The configured certificate is loaded only when a signature is asked for and no key is held. A
  // bare digest needs none.
  if (Assina && FChavePrivada == nullptr) CarregarCertificadoConfigurado();
  return DigestOuAssinaturaOpenSSL(AStream, Digest, Assina ? FChavePrivada : nullptr);
}

bool TDFeOpenSSL::ValidarHash(std::istream& AStream, TSSLDgst Digest, const std::string& Hash,
                              bool Assinado) {
  // ValidarAssinatura loads the document's certificate before this call, so in that case the
  // configured certificate is not loaded.
  if (Assinado && FCertificadoX509 == nullptr) CarregarCertificadoConfigurado();
  return ConferirDigestOuAssinaturaOpenSSL(AStream, Digest, Hash,
                                           Assinado ? FCertificadoX509 : nullptr);
}

}  // namespace orv
