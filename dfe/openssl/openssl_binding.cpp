// dfe/openssl/openssl_binding.cpp
#include "dfe/openssl/openssl_binding.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "foundation/util/dynamic_library.h"
#include "foundation/util/text_utils.h"

namespace orv {
namespace {

// Pairs tried in order; the two files of a pair go together.
struct TParBibliotecas {
  // The libcrypto file of a pair. Carregar takes the first pair whose libcrypto opens, and then
  // only that pair's libssl.
  const char* Crypto;
  const char* SSL;
};
constexpr TParBibliotecas kBibliotecas[] = {
    {"libcrypto.so.3", "libssl.so.3"},
    {"libcrypto.so.1.1", "libssl.so.1.1"},
    {"libcrypto.so", "libssl.so"},
};

// Every libcrypto entry bound. Types come from OpenSSL's headers through
// decltype, which does not link the library.
#define ORV_OPENSSL_ENTRADAS(X)                                                         \
  X(OpenSSL_version_num) X(OpenSSL_version) X(ERR_get_error) X(ERR_clear_error)         \
  X(ERR_error_string_n) X(BIO_new) X(BIO_s_mem) X(BIO_read) X(BIO_write)                \
  X(BIO_free_all) X(d2i_PKCS12_bio) X(PKCS12_parse) X(PKCS12_free)                      \
  X(OPENSSL_sk_pop_free) X(d2i_X509_bio) X(i2d_X509_bio) X(X509_free)                   \
  X(X509_get_serialNumber) X(X509_digest) X(X509_get_subject_name)                      \
  X(X509_get_issuer_name) X(X509_NAME_print_ex) X(X509_get0_notBefore)                  \
  X(X509_get0_notAfter) X(X509_get_ext) X(X509_EXTENSION_get_data) X(X509_get_pubkey)   \
  X(ASN1_STRING_get0_data) X(ASN1_STRING_length) X(ASN1_STRING_type) X(EVP_PKEY_free)   \
  X(EVP_PKEY_get_size) X(EVP_get_digestbyname) X(EVP_MD_CTX_new) X(EVP_MD_CTX_free)     \
  X(EVP_DigestInit) X(EVP_DigestUpdate) X(EVP_DigestFinal) X(EVP_SignFinal)             \
  X(EVP_VerifyFinal) X(OSSL_PROVIDER_load) X(EVP_CIPHER_CTX_new) X(EVP_CIPHER_CTX_free)   \
  X(EVP_CIPHER_CTX_ctrl) X(EVP_aes_256_gcm) X(EVP_EncryptInit_ex) X(EVP_EncryptUpdate)   \
  X(EVP_EncryptFinal_ex) X(EVP_DecryptInit_ex) X(EVP_DecryptUpdate)                      \
  X(EVP_DecryptFinal_ex) X(PKCS5_PBKDF2_HMAC) X(RAND_bytes) X(i2d_ASN1_INTEGER)         \
  X(PKCS12_verify_mac) X(PKCS12_create) X(i2d_PKCS12_bio) X(OPENSSL_sk_new_null)         \
  X(OPENSSL_sk_push) X(OPENSSL_sk_num) X(OPENSSL_sk_value) X(OPENSSL_sk_free)         \
  X(OSSL_PROVIDER_unload) X(OPENSSL_atexit)

struct TEntradasOpenSSL {
// Expands to one function pointer per entry, typed from the OpenSSL prototype and starting as
// nullptr, so an entry that is not found stays null.
#define ORV_CAMPO(nome) decltype(&::nome) nome = nullptr;
  ORV_OPENSSL_ENTRADAS(ORV_CAMPO)
#undef ORV_CAMPO
};

// Names of the same entries in older releases.
struct TNomeAlternativo {
  const char* Nome;
  const char* Alternativo;
};
// Procurar tries these only after the first name is missing from the library.
constexpr TNomeAlternativo kNomesAlternativos[] = {
    {"OpenSSL_version_num", "SSLeay"},
    {"OpenSSL_version", "SSLeay_version"},
    {"EVP_PKEY_get_size", "EVP_PKEY_size"},
};

// Shared by every caller. Trava guards Pasta, the handles, the paths and the table while loading
// or unloading; Carregado lets callers skip the lock once the libraries are loaded.
struct TEstadoOpenSSL {
  std::mutex Trava;
  std::atomic<bool> Carregado{false};
  // The folder set by DefinirPastaOpenSSL; when empty, the bare file name is left to the system
  // loader's search.
  std::string Pasta;
  void* HandleCrypto = nullptr;
  void* HandleSSL = nullptr;
  std::string CaminhoCrypto;
  std::string CaminhoSSL;
  TEntradasOpenSSL Entradas;

  bool Carregar();
  void Descarregar();
  void Liberar();
  // Static destruction of Estado() unloads the libraries if they are still loaded.
  ~TEstadoOpenSSL() { Liberar(); }
};

// The providers we load, given back when OpenSSL cleans up at exit: a
// provider still holding our reference is never freed. Plain data, as that
// clean-up may run after Estado() is destroyed.
struct TProvedores {
  OSSL_PROVIDER* Padrao = nullptr;
  OSSL_PROVIDER* Legado = nullptr;
  decltype(&::OSSL_PROVIDER_unload) Descarregar = nullptr;
};
// constinit makes this zero-filled before any code runs, so DevolverProvedores finds valid data
// whenever the exit handler fires.
constinit TProvedores gProvedores;

void DevolverProvedores() {
  auto& p = gProvedores;
  // Given back in the opposite order to loading, then cleared so that a second call does nothing.
  if (p.Legado != nullptr) p.Descarregar(p.Legado);
  if (p.Padrao != nullptr) p.Descarregar(p.Padrao);
  p = TProvedores{};
}

// Loading "legacy" alone would leave the default provider inactive: load
// both, the default first. Once for each library loaded.
void CarregarProvedores(const TEntradasOpenSSL& t) {
  auto& p = gProvedores;
  // A library without the provider API leaves this entry null and needs nothing here.
  if (t.OSSL_PROVIDER_load == nullptr) return;
  // Skips when providers were already loaded through this same unload entry.
  if (p.Descarregar != nullptr && p.Descarregar == t.OSSL_PROVIDER_unload) return;
  p.Padrao = t.OSSL_PROVIDER_load(nullptr, "default");
  p.Legado = t.OSSL_PROVIDER_load(nullptr, "legacy");
  p.Descarregar = t.OSSL_PROVIDER_unload;
  // The exit hook is registered only when there is a way to unload what was loaded.
  if (p.Descarregar != nullptr && t.OPENSSL_atexit != nullptr) t.OPENSSL_atexit(DevolverProvedores);
}

TEstadoOpenSSL& Estado() {
  // A function-local static, constructed on the first call and only once, even when first calls
  // come at the same time.
  static TEstadoOpenSSL estado;
  return estado;
}

void* Abrir(const std::string& pasta, const char* nome) {
  std::string arquivo = nome;
  // Joins folder and name with one slash: /opt/x and /opt/x/ both give /opt/x/libssl.so.3, and an
  // empty folder passes the bare name.
  if (!pasta.empty()) arquivo = pasta + (pasta.back() == '/' ? "" : "/") + nome;
  return AbrirBiblioteca(arquivo);
}

void* Procurar(void* handle, const char* nome) {
  void* f = ProcurarFuncao(handle, nome);
  if (f != nullptr) return f;
  for (const auto& alt : kNomesAlternativos)
    if (std::strcmp(alt.Nome, nome) == 0) return ProcurarFuncao(handle, alt.Alternativo);
  return nullptr;
}

void TEstadoOpenSSL::Descarregar() {
  // libssl is closed before libcrypto, the reverse of opening. Clearing the table afterwards
  // leaves no pointer into a closed library.
  FecharBiblioteca(HandleSSL);
  FecharBiblioteca(HandleCrypto);
  HandleSSL = HandleCrypto = nullptr;
  CaminhoCrypto.clear();
  CaminhoSSL.clear();
  Entradas = TEntradasOpenSSL{};
}

bool TEstadoOpenSSL::Carregar() {
  for (const auto& par : kBibliotecas) {
    HandleCrypto = Abrir(Pasta, par.Crypto);
    // The loop stops at the first libcrypto that opens, even if that pair's libssl then fails; the
    // other pairs are not tried.
    if (HandleCrypto == nullptr) continue;
    HandleSSL = Abrir(Pasta, par.SSL);
    break;
  }
  // If either library is missing, both are undone and false is returned.
  if (HandleCrypto == nullptr || HandleSSL == nullptr) {
    Descarregar();
    return false;
  }
  CaminhoCrypto = CaminhoDaBiblioteca(HandleCrypto);
  CaminhoSSL = CaminhoDaBiblioteca(HandleSSL);
  auto& t = Entradas;
// Every entry is looked up in libcrypto only. An entry that is not found stays null, and its
// forwarder returns its failure value.
#define ORV_RESOLVER(nome) t.nome = reinterpret_cast<decltype(t.nome)>(Procurar(HandleCrypto, #nome));
  ORV_OPENSSL_ENTRADAS(ORV_RESOLVER)
#undef ORV_RESOLVER
  return true;
}

void TEstadoOpenSSL::Liberar() {
  // Double-checked. The acquire load skips the lock when nothing is loaded, and the relaxed
  // recheck under the lock covers an unload by another thread.
  if (!Carregado.load(std::memory_order_acquire)) return;
  std::lock_guard<std::mutex> trava(Trava);
  if (!Carregado.load(std::memory_order_relaxed)) return;
  // Cleared before closing, so a later IniciarOpenSSL loads again instead of seeing the old state
  // as loaded.
  Carregado.store(false, std::memory_order_release);
  Descarregar();
}

// The table entry, after making sure the libraries are loaded; nullptr when
// a library or the entry point is missing.
template <typename T>
T Entrada(T TEntradasOpenSSL::*campo) {
  // Every forwarded call passes through IniciarOpenSSL, which costs one atomic load once loaded;
  // the first such call does the loading.
  if (!IniciarOpenSSL()) return nullptr;
  return Estado().Entradas.*campo;
}

}  // namespace

void DefinirPastaOpenSSL(const std::string& pasta) {
  auto& e = Estado();
  std::lock_guard<std::mutex> trava(e.Trava);
  // Read only by the next load; libraries already loaded are not replaced.
  e.Pasta = pasta;
}

bool IniciarOpenSSL() {
  auto& e = Estado();
  if (e.Carregado.load(std::memory_order_acquire)) return true;
  std::lock_guard<std::mutex> trava(e.Trava);
  if (e.Carregado.load(std::memory_order_relaxed)) return true;
  if (!e.Carregar()) return false;
  // Set before the provider step. OpenSSL3OuSuperior calls the forwarders, whose IniciarOpenSSL
  // then returns at the atomic check instead of locking Trava. This thread still holds Trava, and
  // a std::mutex cannot be locked twice.
  e.Carregado.store(true, std::memory_order_release);

  if (OpenSSL3OuSuperior()) CarregarProvedores(e.Entradas);
  return true;
}

bool LiberarOpenSSL() {
  // Always true, whether or not anything was loaded.
  Estado().Liberar();
  return true;
}

std::string CaminhoLibCrypto() {
  auto& e = Estado();
  std::lock_guard<std::mutex> trava(e.Trava);
  // Returned by copy under the lock; empty until a load succeeds.
  return e.CaminhoCrypto;
}

std::string CaminhoLibSSL() {
  auto& e = Estado();
  std::lock_guard<std::mutex> trava(e.Trava);
  return e.CaminhoSSL;
}

bool EntradaLibSSLDisponivel(const std::string& nome) {
  if (!IniciarOpenSSL()) return false;
  auto& e = Estado();
  std::lock_guard<std::mutex> trava(e.Trava);
  // Looked up in libssl directly, unlike the table entries, which all come from libcrypto.
  return ProcurarFuncao(e.HandleSSL, nome) != nullptr;
}

std::string UltimoErroOpenSSL() {
  // With no library, the forwarder gives 1 and ERR_error_string_n writes a fixed message, so the
  // result is still Error: 1 followed by that message.
  const unsigned long codigo = orv::ERR_get_error();
  char texto[1024] = {0};
  orv::ERR_error_string_n(codigo, texto, sizeof texto);
  return "Error: " + std::to_string(static_cast<int>(codigo)) + " - " + texto;
}

std::string VersaoOpenSSLTexto() {
  const unsigned long numero = orv::OpenSSL_version_num();
  if (numero >= 1) {
    char hex[32];
    // Nine zero-padded hex digits are cut into 2, 2, 2 and the rest: 0x30000020 gives 030000020,
    // then 03.00.00.020.
    std::snprintf(hex, sizeof hex, "%09lX", numero);
    const std::string h = hex;
    return h.substr(0, 2) + "." + h.substr(2, 2) + "." + h.substr(4, 2) + "." + h.substr(6);
  }
  // Reached when the number is 0, as with no library. It takes the word after the first space, so
  // X 1.2.3 rest gives 1.2.3; a text without a space gives an empty string.
  const std::string texto = orv::OpenSSL_version(0);
  const size_t inicio = texto.find(' ');
  if (inicio == std::string::npos) return "";
  const size_t fim = texto.find(' ', inicio + 1);
  // substr starts at the space itself, and Trim removes it.
  return Trim(texto.substr(inicio, fim == std::string::npos ? std::string::npos : fim - inicio));
}

namespace {
int NumeroOuZero(const std::string& s) {
  // Only plain decimal digits are parsed, so a hex piece such as 1A, or an empty piece, yields 0
  // instead of making stoi throw.
  if (s.empty() || s.find_first_not_of("0123456789") != std::string::npos) return 0;
  return std::stoi(s);
}
}  // namespace

bool OpenSSL11OuSuperior() {
  char hex[32];
  // Reads the same hex form. 0x10101000 gives 010101000, major 01 and minor 01, so true;
  // 0x10000000 gives major 01 and minor 00, so false.
  std::snprintf(hex, sizeof hex, "%09lX", orv::OpenSSL_version_num());
  const std::string h = hex;
  const int maior = NumeroOuZero(h.substr(0, 2));
  const int menor = NumeroOuZero(h.substr(2, 2));
  return maior > 1 || (maior == 1 && menor > 0);
}

bool OpenSSL3OuSuperior() {
  const std::string v = VersaoOpenSSLTexto();
  return NumeroOuZero(v.substr(0, v.find('.'))) > 2;
}

// Forwarders: call the bound entry point, or return `falha`.
#define ORV_ENCAMINHAR(nome, falha, ...)              \
  auto entrada = Entrada(&TEntradasOpenSSL::nome);   \
  if (entrada == nullptr) return falha;              \
  return entrada(__VA_ARGS__);

// Each forwarder returns its own failure value when the entry is missing, here 0. In the void ones
// the empty value turns the macro's return into a bare return.
unsigned long OpenSSL_version_num() { ORV_ENCAMINHAR(OpenSSL_version_num, 0) }
// Written out because the result becomes a std::string, with a null text turned into an empty one.
std::string OpenSSL_version(int t) {
  auto entrada = Entrada(&TEntradasOpenSSL::OpenSSL_version);
  if (entrada == nullptr) return "";
  const char* texto = entrada(t);
  return texto == nullptr ? "" : texto;
}
// Returns 1 rather than 0, so a missing library reads as an error code and not as no error.
unsigned long ERR_get_error() { ORV_ENCAMINHAR(ERR_get_error, 1) }
void ERR_clear_error() { ORV_ENCAMINHAR(ERR_clear_error, ) }
void ERR_error_string_n(unsigned long e, char* buf, size_t len) {
  auto entrada = Entrada(&TEntradasOpenSSL::ERR_error_string_n);
  // Returning a void call is valid in a void function. Without the library, the buffer gets a
  // fallback text cut to len.
  if (entrada != nullptr) return entrada(e, buf, len);
  if (len > 0) std::snprintf(buf, len, "%s", "Failed to load OpenSSL library");
}
BIO* BIO_new(const BIO_METHOD* type) { ORV_ENCAMINHAR(BIO_new, nullptr, type) }
const BIO_METHOD* BIO_s_mem() { ORV_ENCAMINHAR(BIO_s_mem, nullptr) }
// Returns -2 when the library is missing.
int BIO_read(BIO* b, void* data, int dlen) { ORV_ENCAMINHAR(BIO_read, -2, b, data, dlen) }
int BIO_write(BIO* b, const void* data, int dlen) { ORV_ENCAMINHAR(BIO_write, -2, b, data, dlen) }
void BIO_free_all(BIO* a) { ORV_ENCAMINHAR(BIO_free_all, , a) }
PKCS12* d2i_PKCS12_bio(BIO* bp, PKCS12** p12) { ORV_ENCAMINHAR(d2i_PKCS12_bio, nullptr, bp, p12) }
int PKCS12_parse(PKCS12* p12, const char* pass, EVP_PKEY** pkey, X509** cert,
                 STACK_OF(X509)** ca) {
  ORV_ENCAMINHAR(PKCS12_parse, 0, p12, pass, pkey, cert, ca)
}
void PKCS12_free(PKCS12* a) { ORV_ENCAMINHAR(PKCS12_free, , a) }
void OPENSSL_sk_pop_free(OPENSSL_STACK* st, void (*func)(void*)) {
  ORV_ENCAMINHAR(OPENSSL_sk_pop_free, , st, func)
}
X509* d2i_X509_bio(BIO* bp, X509** x509) { ORV_ENCAMINHAR(d2i_X509_bio, nullptr, bp, x509) }
int i2d_X509_bio(BIO* bp, const X509* x509) { ORV_ENCAMINHAR(i2d_X509_bio, 0, bp, x509) }
void X509_free(X509* a) { ORV_ENCAMINHAR(X509_free, , a) }
ASN1_INTEGER* X509_get_serialNumber(X509* x) { ORV_ENCAMINHAR(X509_get_serialNumber, nullptr, x) }
int X509_digest(const X509* data, const EVP_MD* type, unsigned char* md, unsigned int* len) {
  ORV_ENCAMINHAR(X509_digest, 0, data, type, md, len)
}
X509_NAME* X509_get_subject_name(const X509* x) {
  ORV_ENCAMINHAR(X509_get_subject_name, nullptr, x)
}
X509_NAME* X509_get_issuer_name(const X509* x) { ORV_ENCAMINHAR(X509_get_issuer_name, nullptr, x) }
int X509_NAME_print_ex(BIO* out, const X509_NAME* nm, int indent, unsigned long flags) {
  ORV_ENCAMINHAR(X509_NAME_print_ex, 0, out, nm, indent, flags)
}
const ASN1_TIME* X509_get0_notBefore(const X509* x) {
  ORV_ENCAMINHAR(X509_get0_notBefore, nullptr, x)
}
const ASN1_TIME* X509_get0_notAfter(const X509* x) { ORV_ENCAMINHAR(X509_get0_notAfter, nullptr, x) }
X509_EXTENSION* X509_get_ext(const X509* x, int loc) { ORV_ENCAMINHAR(X509_get_ext, nullptr, x, loc) }
ASN1_OCTET_STRING* X509_EXTENSION_get_data(X509_EXTENSION* ne) {
  ORV_ENCAMINHAR(X509_EXTENSION_get_data, nullptr, ne)
}
EVP_PKEY* X509_get_pubkey(X509* x) { ORV_ENCAMINHAR(X509_get_pubkey, nullptr, x) }
const unsigned char* ASN1_STRING_get0_data(const ASN1_STRING* x) {
  ORV_ENCAMINHAR(ASN1_STRING_get0_data, nullptr, x)
}
// Returns -1 when the entry is missing, a value no real length can have.
int ASN1_STRING_length(const ASN1_STRING* x) { ORV_ENCAMINHAR(ASN1_STRING_length, -1, x) }
int ASN1_STRING_type(const ASN1_STRING* x) { ORV_ENCAMINHAR(ASN1_STRING_type, -1, x) }
void EVP_PKEY_free(EVP_PKEY* pkey) { ORV_ENCAMINHAR(EVP_PKEY_free, , pkey) }
int EVP_PKEY_get_size(const EVP_PKEY* pkey) { ORV_ENCAMINHAR(EVP_PKEY_get_size, 0, pkey) }
const EVP_MD* EVP_get_digestbyname(const char* name) {
  ORV_ENCAMINHAR(EVP_get_digestbyname, nullptr, name)
}
EVP_MD_CTX* EVP_MD_CTX_new() { ORV_ENCAMINHAR(EVP_MD_CTX_new, nullptr) }
void EVP_MD_CTX_free(EVP_MD_CTX* ctx) { ORV_ENCAMINHAR(EVP_MD_CTX_free, , ctx) }
int EVP_DigestInit(EVP_MD_CTX* ctx, const EVP_MD* type) {
  ORV_ENCAMINHAR(EVP_DigestInit, -1, ctx, type)
}
int EVP_DigestUpdate(EVP_MD_CTX* ctx, const void* d, size_t cnt) {
  ORV_ENCAMINHAR(EVP_DigestUpdate, -1, ctx, d, cnt)
}
int EVP_DigestFinal(EVP_MD_CTX* ctx, unsigned char* md, unsigned int* s) {
  ORV_ENCAMINHAR(EVP_DigestFinal, -1, ctx, md, s)
}
int EVP_SignFinal(EVP_MD_CTX* ctx, unsigned char* md, unsigned int* s, EVP_PKEY* pkey) {
  ORV_ENCAMINHAR(EVP_SignFinal, -1, ctx, md, s, pkey)
}
int EVP_VerifyFinal(EVP_MD_CTX* ctx, const unsigned char* sigbuf, unsigned int siglen,
                    EVP_PKEY* pkey) {
  ORV_ENCAMINHAR(EVP_VerifyFinal, -1, ctx, sigbuf, siglen, pkey)
}
// CarregarProvedores calls the table entry directly; this forwarder also makes sure the libraries
// are loaded first.
OSSL_PROVIDER* OSSL_PROVIDER_load(OSSL_LIB_CTX* ctx, const char* name) {
  ORV_ENCAMINHAR(OSSL_PROVIDER_load, nullptr, ctx, name)
}
EVP_CIPHER_CTX* EVP_CIPHER_CTX_new() { ORV_ENCAMINHAR(EVP_CIPHER_CTX_new, nullptr) }
void EVP_CIPHER_CTX_free(EVP_CIPHER_CTX* ctx) { ORV_ENCAMINHAR(EVP_CIPHER_CTX_free, , ctx) }
int EVP_CIPHER_CTX_ctrl(EVP_CIPHER_CTX* ctx, int type, int arg, void* ptr) {
  ORV_ENCAMINHAR(EVP_CIPHER_CTX_ctrl, 0, ctx, type, arg, ptr)
}
const EVP_CIPHER* EVP_aes_256_gcm() { ORV_ENCAMINHAR(EVP_aes_256_gcm, nullptr) }
int EVP_EncryptInit_ex(EVP_CIPHER_CTX* ctx, const EVP_CIPHER* type, ENGINE* impl,
                       const unsigned char* key, const unsigned char* iv) {
  ORV_ENCAMINHAR(EVP_EncryptInit_ex, 0, ctx, type, impl, key, iv)
}
int EVP_EncryptUpdate(EVP_CIPHER_CTX* ctx, unsigned char* out, int* outl,
                      const unsigned char* in, int inl) {
  ORV_ENCAMINHAR(EVP_EncryptUpdate, 0, ctx, out, outl, in, inl)
}
int EVP_EncryptFinal_ex(EVP_CIPHER_CTX* ctx, unsigned char* out, int* outl) {
  ORV_ENCAMINHAR(EVP_EncryptFinal_ex, 0, ctx, out, outl)
}
int EVP_DecryptInit_ex(EVP_CIPHER_CTX* ctx, const EVP_CIPHER* type, ENGINE* impl,
                       const unsigned char* key, const unsigned char* iv) {
  ORV_ENCAMINHAR(EVP_DecryptInit_ex, 0, ctx, type, impl, key, iv)
}
int EVP_DecryptUpdate(EVP_CIPHER_CTX* ctx, unsigned char* out, int* outl,
                      const unsigned char* in, int inl) {
  ORV_ENCAMINHAR(EVP_DecryptUpdate, 0, ctx, out, outl, in, inl)
}
int EVP_DecryptFinal_ex(EVP_CIPHER_CTX* ctx, unsigned char* outm, int* outl) {
  ORV_ENCAMINHAR(EVP_DecryptFinal_ex, 0, ctx, outm, outl)
}
int PKCS5_PBKDF2_HMAC(const char* pass, int passlen, const unsigned char* salt, int saltlen,
                      int iter, const EVP_MD* digest, int keylen, unsigned char* out) {
  ORV_ENCAMINHAR(PKCS5_PBKDF2_HMAC, 0, pass, passlen, salt, saltlen, iter, digest, keylen, out)
}
// Returns 0 when missing, the same value the call gives when it fails to fill buf.
int RAND_bytes(unsigned char* buf, int num) { ORV_ENCAMINHAR(RAND_bytes, 0, buf, num) }
int i2d_ASN1_INTEGER(const ASN1_INTEGER* a, unsigned char** out) {
  ORV_ENCAMINHAR(i2d_ASN1_INTEGER, -1, a, out)
}
int PKCS12_verify_mac(PKCS12* p12, const char* pass, int passlen) {
  ORV_ENCAMINHAR(PKCS12_verify_mac, 0, p12, pass, passlen)
}
PKCS12* PKCS12_create(const char* pass, const char* name, EVP_PKEY* pkey, X509* cert,
                      STACK_OF(X509)* ca, int nid_key, int nid_cert, int iter, int mac_iter,
                      int keytype) {
  // Returns nullptr when missing, the same result as a failed PKCS12_create.
  ORV_ENCAMINHAR(PKCS12_create, nullptr, pass, name, pkey, cert, ca, nid_key, nid_cert, iter,
                 mac_iter, keytype)
}
int i2d_PKCS12_bio(BIO* bp, const PKCS12* p12) { ORV_ENCAMINHAR(i2d_PKCS12_bio, 0, bp, p12) }
OPENSSL_STACK* OPENSSL_sk_new_null() { ORV_ENCAMINHAR(OPENSSL_sk_new_null, nullptr) }
int OPENSSL_sk_push(OPENSSL_STACK* st, const void* data) {
  ORV_ENCAMINHAR(OPENSSL_sk_push, 0, st, data)
}
// Returns -1 when missing.
int OPENSSL_sk_num(const OPENSSL_STACK* st) { ORV_ENCAMINHAR(OPENSSL_sk_num, -1, st) }
void* OPENSSL_sk_value(const OPENSSL_STACK* st, int i) {
  ORV_ENCAMINHAR(OPENSSL_sk_value, nullptr, st, i)
}
// Frees only the stack, unlike OPENSSL_sk_pop_free, which also passes each element to func.
void OPENSSL_sk_free(OPENSSL_STACK* st) { ORV_ENCAMINHAR(OPENSSL_sk_free, , st) }

}  // namespace orv
