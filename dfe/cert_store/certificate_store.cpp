// dfe/cert_store/certificate_store.cpp
#include "dfe/cert_store/certificate_store.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "dfe/backends/openssl_certificate.h"
#include "foundation/base/exceptions.h"
#include "foundation/util/binary_hex.h"
#include "foundation/util/text_utils.h"

namespace orv {
namespace {

namespace fs = std::filesystem;

// The code is masked to 32 bits, so it always fits in eight zero-padded upper-case hex digits.
std::string Hex8(unsigned long codigo) {
  char texto[16];
  std::snprintf(texto, sizeof texto, "%08lX", codigo & 0xFFFFFFFFUL);
  return texto;
}

// A typed X509 stack is viewed as the generic OpenSSL stack that the sk_* calls take.
OPENSSL_STACK* Pilha(STACK_OF(X509) * p) { return reinterpret_cast<OPENSSL_STACK*>(p); }

// An empty password is tried also as "no password", as PKCS#12 tools write
// either.
bool SenhaConfere(PKCS12* p12, const std::string& senha) {
  // A length of -1 makes OpenSSL take the password's length from the C string.
  if (orv::PKCS12_verify_mac(p12, senha.c_str(), -1) == 1) return true;
  return senha.empty() && orv::PKCS12_verify_mac(p12, nullptr, 0) == 1;
}

// The context of a parsed file: the certificate that matches the key, or
// without a key the first certificate; the rest is its chain. Null when the
// file holds no certificate.
std::shared_ptr<TContextoCertificado> ContextoDoArquivo(EVP_PKEY* chave, X509* cert,
                                                        STACK_OF(X509) * ca) {
  // The certificates are moved out of the stack before it is freed. OPENSSL_sk_free releases only
  // the stack, so each X509 pointer is now owned by cadeia.
  std::vector<X509*> cadeia;
  const int n = ca == nullptr ? 0 : orv::OPENSSL_sk_num(Pilha(ca));
  for (int i = 0; i < n; ++i)
    cadeia.push_back(static_cast<X509*>(orv::OPENSSL_sk_value(Pilha(ca), i)));
  orv::OPENSSL_sk_free(Pilha(ca));
  // Only a file with neither a key nor a matching certificate promotes its first chain
  // certificate. A key without a certificate falls through to the null case below.
  if (cert == nullptr && chave == nullptr && !cadeia.empty()) {
    cert = cadeia.front();
    cadeia.erase(cadeia.begin());
  }
  // Nothing is kept on failure: the chain and the key are freed here, since no context will own
  // them.
  if (cert == nullptr) {
    for (X509* x : cadeia) orv::X509_free(x);
    orv::EVP_PKEY_free(chave);
    return nullptr;
  }
  return std::make_shared<TContextoCertificado>(cert, chave, std::move(cadeia));
}

// This holder frees the PKCS12 on every exit path, including throws, and it is also built when d2i
// returns null.
struct TPKCS12 {
  PKCS12* p = nullptr;
  ~TPKCS12() { orv::PKCS12_free(p); }
};

// Parses PKCS#12 data already checked to decode; null on failure.
std::shared_ptr<TContextoCertificado> AbrirPKCS12(PKCS12* p12, const std::string& senha) {
  EVP_PKEY* chave = nullptr;
  X509* cert = nullptr;
  STACK_OF(X509)* ca = nullptr;
  // PKCS12_parse hands ownership of key, cert and ca to the caller. ContextoDoArquivo then either
  // wraps or frees them.
  if (orv::PKCS12_parse(p12, senha.c_str(), &chave, &cert, &ca) <= 0) return nullptr;
  return ContextoDoArquivo(chave, cert, ca);
}

std::string LerArquivo(const fs::path& arquivo) {
  std::ifstream f(arquivo, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

bool EhArquivoPKCS12(const fs::directory_entry& e) {
  const std::string ext = LowerCase(e.path().extension().string());
  return e.is_regular_file() && (ext == ".pfx" || ext == ".p12");
}

}  // namespace

TContextoCertificado::TContextoCertificado(X509* Certificado, EVP_PKEY* ChavePrivada,
                                           std::vector<X509*> Cadeia)
    : FCertificado(Certificado), FChavePrivada(ChavePrivada), FCadeia(std::move(Cadeia)) {}

TContextoCertificado::~TContextoCertificado() {
  orv::EVP_PKEY_free(FChavePrivada);
  orv::X509_free(FCertificado);
  for (X509* x : FCadeia) orv::X509_free(x);
}

std::string TContextoCertificado::NumeroSerie() const {
  const ASN1_INTEGER* serie = orv::X509_get_serialNumber(FCertificado);
  const int tamanho = orv::i2d_ASN1_INTEGER(serie, nullptr);
  // A DER INTEGER is a tag byte, a length and content, so two bytes or fewer (or an error result)
  // leave no content to show.
  if (tamanho <= 2) return "";
  std::string der(static_cast<size_t>(tamanho), '\0');
  auto* p = reinterpret_cast<unsigned char*>(der.data());
  if (orv::i2d_ASN1_INTEGER(serie, &p) != tamanho) return "";
  // The content after the tag and the length (long form from 128 bytes).
  const auto primeiro = static_cast<unsigned char>(der[1]);
  // For example, serial bytes 80 01 encode as 02 03 00 80 01: the short length 03 puts the content
  // at offset 2, giving "008001".
  const size_t inicio = 2 + ((primeiro & 0x80) != 0 ? (primeiro & 0x7F) : 0);
  return inicio < der.size() ? AsciiToHex(der.substr(inicio)) : "";
}

bool AbrirPastaDeCertificados(const std::string& Pasta, const std::string& Senha,
                              TContextos& Certificados) {
  // The list is cleared first, so a failure leaves it empty.
  Certificados.clear();
  if (!IniciarOpenSSL()) return false;
  std::error_code erro;
  fs::directory_iterator it(Pasta, erro);
  if (erro) return false;
  std::vector<fs::path> arquivos;
  for (const auto& e : it)
    if (EhArquivoPKCS12(e)) arquivos.push_back(e.path());
  // Sorting the paths makes the order of the listing independent of the directory iteration order.
  std::sort(arquivos.begin(), arquivos.end());
  for (const auto& arquivo : arquivos) {
    TBioMemoria bio(LerArquivo(arquivo));
    TPKCS12 p12{orv::d2i_PKCS12_bio(bio.b, nullptr)};
    // Files that do not decode, or whose password does not match, are skipped without an error.
    if (p12.p == nullptr || !SenhaConfere(p12.p, Senha)) continue;
    if (auto contexto = AbrirPKCS12(p12.p, Senha)) Certificados.push_back(std::move(contexto));
  }
  // Errors queued by the skipped files are dropped so they do not surface in later ERR_get_error
  // calls.
  orv::ERR_clear_error();
  return true;
}

std::shared_ptr<TContextoCertificado> ImportarDadosPFX(const std::string& DadosPFX,
                                                       const std::string& Senha) {
  const std::string origem = "PFXDataToCertContextWinApi: ";
  if (!IniciarOpenSSL()) throw EOrvDFeException("Erro ao carregar bibliotecas do OpenSSL");
  // The error queue is emptied first so that the code shown in the failure message comes from this
  // import.
  orv::ERR_clear_error();
  TBioMemoria bio(DadosPFX);
  TPKCS12 p12{orv::d2i_PKCS12_bio(bio.b, nullptr)};
  if (p12.p == nullptr) throw EOrvDFeException(origem + "DadosPFX informado não são válidos");
  if (!SenhaConfere(p12.p, Senha))
    throw EOrvDFeException(origem + "Senha informada está errada");
  auto contexto = AbrirPKCS12(p12.p, Senha);
  if (contexto == nullptr)
    throw EOrvDFeException(origem + "Falha em \"PFXImportCertStore\" Erro: " +
                           Hex8(orv::ERR_get_error()));
  // A file holding only certificates opens without a key, but an import needs the key.
  if (contexto->ChavePrivada() == nullptr)
    throw EOrvDFeException(origem + "Falha ao localizar o Certificado com a Chave Privada.");
  return contexto;
}

std::string ExportarDadosPFX(const TContextoCertificado& Contexto, const std::string& Senha) {
  if (Contexto.ChavePrivada() == nullptr)
    throw EOrvDFeExceptionNoPrivateKey("Certificado não permite Exportar Chave Privada.");
  // The stack only lends the chain pointers. Freeing it after PKCS12_create leaves the
  // certificates with Contexto.
  OPENSSL_STACK* cadeia = orv::OPENSSL_sk_new_null();
  for (X509* x : Contexto.Cadeia()) orv::OPENSSL_sk_push(cadeia, x);
  orv::ERR_clear_error();
  // Default algorithms of the library (AES-256 on OpenSSL 3).
  PKCS12* p12 = orv::PKCS12_create(Senha.c_str(), nullptr, Contexto.ChavePrivada(),
                                   Contexto.Certificado(),
                                   reinterpret_cast<STACK_OF(X509)*>(cadeia), 0, 0, 0, 0, 0);
  orv::OPENSSL_sk_free(cadeia);
  // The holder takes the result before the check, so a created object is freed even when writing
  // it fails.
  TPKCS12 dono{p12};
  TBioMemoria saida;
  if (p12 == nullptr || orv::i2d_PKCS12_bio(saida.b, p12) != 1)
    throw EOrvDFeException(
        "ExportCertStoreToPFXData: Falha em \"PFXExportCertStoreEx\" Erro: " +
        Hex8(orv::ERR_get_error()));
  return saida.LerTudo();
}

}  // namespace orv
