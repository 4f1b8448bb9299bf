// dfe/backends/openssl_digest.cpp
#include "dfe/backends/openssl_digest.h"

#include <algorithm>
#include <istream>
#include <memory>
#include <vector>

#include "foundation/base/exceptions.h"

namespace orv {
namespace {

// These are the names given to EVP_get_digestbyname. A value outside the switch gives an empty
// name.
const char* NomeDigest(TSSLDgst d) {
  switch (d) {
    case dgstMD2: return "md2";
    case dgstMD4: return "md4";
    case dgstMD5: return "md5";
    case dgstRMD160: return "rmd160";
    case dgstSHA: return "sha";
    case dgstSHA1: return "sha1";
    case dgstSHA256: return "sha256";
    case dgstSHA512: return "sha512";
  }
  return "";
}

struct TContextoDigest {
  // The context may be null, which DigerirStream checks before use.
  EVP_MD_CTX* ctx = orv::EVP_MD_CTX_new();
  ~TContextoDigest() { orv::EVP_MD_CTX_free(ctx); }
};

// A digest context over the whole stream.
std::unique_ptr<TContextoDigest> DigerirStream(std::istream& stream, TSSLDgst digest) {
  const char* nome = NomeDigest(digest);
  // clear() drops eof and fail flags left by earlier reads so the seeks work. The length is
  // measured at the end, then reading restarts at 0, so the whole stream is digested whatever its
  // previous position.
  stream.clear();
  stream.seekg(0, std::ios::end);
  const auto tamanho = static_cast<std::streamoff>(stream.tellg());
  stream.seekg(0);
  const EVP_MD* md = orv::EVP_get_digestbyname(nome);
  if (md == nullptr)
    throw EOrvDFeException(std::string("Erro ao carregar Digest: ") + nome + "\r\n" +
                           UltimoErroOpenSSL());
  auto contexto = std::make_unique<TContextoDigest>();
  if (contexto->ctx == nullptr) throw EOrvDFeException("Erro ao carregar bibliotecas do OpenSSL");
  orv::EVP_DigestInit(contexto->ctx, md);
  std::vector<char> buffer(32768);
  std::streamoff lidos = 0;
  // The loop stops at the measured length or when a read returns nothing. A short final read is
  // counted through gcount.
  while (lidos < tamanho) {
    stream.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    const auto n = stream.gcount();
    if (n <= 0) break;
    orv::EVP_DigestUpdate(contexto->ctx, buffer.data(), static_cast<size_t>(n));
    lidos += n;
  }
  return contexto;
}

}  // namespace

std::string DigestOuAssinaturaOpenSSL(std::istream& AStream, TSSLDgst Digest,
                                      EVP_PKEY* ChavePrivada) {
  auto contexto = DigerirStream(AStream, Digest);
  unsigned int tamanho = 0;
  int ok;
  std::vector<unsigned char> saida;
  if (ChavePrivada != nullptr) {
    // Room for the key's whole signature, however long the key.
    saida.resize(std::max(1024, orv::EVP_PKEY_get_size(ChavePrivada)));
    ok = orv::EVP_SignFinal(contexto->ctx, saida.data(), &tamanho, ChavePrivada);
  } else {
    // 1024 bytes exceeds any digest's size.
    saida.resize(1024);
    ok = orv::EVP_DigestFinal(contexto->ctx, saida.data(), &tamanho);
  }
  if (ok <= 0) throw EOrvDFeException("Erro ao calcular o Hash\r\n" + UltimoErroOpenSSL());
  return std::string(reinterpret_cast<const char*>(saida.data()), tamanho);
}

bool ConferirDigestOuAssinaturaOpenSSL(std::istream& AStream, TSSLDgst Digest,
                                       const std::string& Hash, X509* Certificado) {
  auto contexto = DigerirStream(AStream, Digest);
  if (Certificado != nullptr) {
    // X509_get_pubkey returns a reference that is freed here. Only 1 counts as valid; 0 (mismatch)
    // and negative values (errors) both give false.
    EVP_PKEY* publica = orv::X509_get_pubkey(Certificado);
    const int r = orv::EVP_VerifyFinal(contexto->ctx,
                                       reinterpret_cast<const unsigned char*>(Hash.data()),
                                       static_cast<unsigned int>(Hash.size()), publica);
    orv::EVP_PKEY_free(publica);
    return r == 1;
  }
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int tamanho = 0;
  // A failed final step or an empty digest gives false.
  if (orv::EVP_DigestFinal(contexto->ctx, digest, &tamanho) <= 0 || tamanho == 0) return false;
  // This matches when the digest appears anywhere in Hash, not only when Hash equals it.
  return Hash.find(std::string(reinterpret_cast<const char*>(digest), tamanho)) !=
         std::string::npos;
}

}  // namespace orv
