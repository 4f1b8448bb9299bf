// dfe/openssl/openssl_binding.h - libcrypto and libssl loaded at run time.
//
// dfe/ uses OpenSSL's headers only: every call goes through the forwarders
// below, which bear the OpenSSL function's name and parameters. The libraries
// are opened on the first call that needs them; when a library or an entry
// point is missing the forwarder calls nothing and returns the failure value
// given beside it. OpenSSL's own declarations come with these headers and
// clash with ours: always call the forwarders qualified (orv::BIO_new).
//
// On OpenSSL 3 the "default" and "legacy" providers are loaded into the
// default library context, so that old PKCS#12 files (RC2-40, 3DES) load
// beside the modern ones. Providers come from OpenSSL's own modules folder
// (or OPENSSL_MODULES).
#pragma once
#include <string>

#include <openssl/asn1.h>
#include <openssl/bio.h>
#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pkcs12.h>
#include <openssl/provider.h>
#include <openssl/rand.h>
#include <openssl/x509.h>

namespace orv {

// Where the libraries are looked for: empty (the default) uses the system's
// search order. Takes effect on the next load (after LiberarOpenSSL when
// loaded).
void DefinirPastaOpenSSL(const std::string& pasta);

// Loads, binds and initialises once (under a lock); true when both libraries
// are usable. A failed load leaves nothing loaded and is tried again on the
// next call.
bool IniciarOpenSSL();
// Unloads everything; nothing when not loaded. Always true.
bool LiberarOpenSSL();
// Full paths of the loaded files; empty when not loaded.
std::string CaminhoLibCrypto();
std::string CaminhoLibSSL();

// True when the loaded libssl exports the function (a protocol method such
// as "TLSv1_2_method"); false without the library.
bool EntradaLibSSLDisponivel(const std::string& nome);

// "Error: <code> - <text>" of the oldest error in OpenSSL's queue; without
// the library "Error: 1 - Failed to load OpenSSL library".
std::string UltimoErroOpenSSL();
// The library's version as "MM.mm.pp.sss" (from OpenSSL_version_num), or the
// second word of OpenSSL_version(0); empty without the library.
std::string VersaoOpenSSLTexto();
// Release 1.1 or later / 3 or later of the loaded library.
bool OpenSSL11OuSuperior();
bool OpenSSL3OuSuperior();

// Version. Failure value: 0, or the empty text for OpenSSL_version.
unsigned long OpenSSL_version_num();
std::string OpenSSL_version(int t);

// Errors. ERR_get_error fails with 1; ERR_error_string_n then writes
// "Failed to load OpenSSL library".
unsigned long ERR_get_error();
void ERR_clear_error();
void ERR_error_string_n(unsigned long e, char* buf, size_t len);

// Memory BIOs. Failure value: nullptr, or -2 for BIO_read / BIO_write.
BIO* BIO_new(const BIO_METHOD* type);
const BIO_METHOD* BIO_s_mem();
int BIO_read(BIO* b, void* data, int dlen);
int BIO_write(BIO* b, const void* data, int dlen);
void BIO_free_all(BIO* a);

// PKCS#12 and certificates. Failure value: nullptr, or 0 for the int results.
PKCS12* d2i_PKCS12_bio(BIO* bp, PKCS12** p12);
int PKCS12_parse(PKCS12* p12, const char* pass, EVP_PKEY** pkey, X509** cert,
                 STACK_OF(X509)** ca);
void PKCS12_free(PKCS12* a);
void OPENSSL_sk_pop_free(OPENSSL_STACK* st, void (*func)(void*));
X509* d2i_X509_bio(BIO* bp, X509** x509);
int i2d_X509_bio(BIO* bp, const X509* x509);
void X509_free(X509* a);
ASN1_INTEGER* X509_get_serialNumber(X509* x);
int X509_digest(const X509* data, const EVP_MD* type, unsigned char* md, unsigned int* len);
X509_NAME* X509_get_subject_name(const X509* x);
X509_NAME* X509_get_issuer_name(const X509* x);
int X509_NAME_print_ex(BIO* out, const X509_NAME* nm, int indent, unsigned long flags);
const ASN1_TIME* X509_get0_notBefore(const X509* x);
const ASN1_TIME* X509_get0_notAfter(const X509* x);
X509_EXTENSION* X509_get_ext(const X509* x, int loc);
ASN1_OCTET_STRING* X509_EXTENSION_get_data(X509_EXTENSION* ne);
EVP_PKEY* X509_get_pubkey(X509* x);

// ASN.1 strings (serial numbers, times). Failure value: nullptr or -1.
const unsigned char* ASN1_STRING_get0_data(const ASN1_STRING* x);
int ASN1_STRING_length(const ASN1_STRING* x);
int ASN1_STRING_type(const ASN1_STRING* x);

// Keys and digests. Failure value: nullptr, -1 for the int results, 0 for
// EVP_PKEY_get_size.
void EVP_PKEY_free(EVP_PKEY* pkey);
int EVP_PKEY_get_size(const EVP_PKEY* pkey);
const EVP_MD* EVP_get_digestbyname(const char* name);
EVP_MD_CTX* EVP_MD_CTX_new();
void EVP_MD_CTX_free(EVP_MD_CTX* ctx);
int EVP_DigestInit(EVP_MD_CTX* ctx, const EVP_MD* type);
int EVP_DigestUpdate(EVP_MD_CTX* ctx, const void* d, size_t cnt);
int EVP_DigestFinal(EVP_MD_CTX* ctx, unsigned char* md, unsigned int* s);
int EVP_SignFinal(EVP_MD_CTX* ctx, unsigned char* md, unsigned int* s, EVP_PKEY* pkey);
int EVP_VerifyFinal(EVP_MD_CTX* ctx, const unsigned char* sigbuf, unsigned int siglen,
                    EVP_PKEY* pkey);

// Providers (OpenSSL 3). Failure value: nullptr.
OSSL_PROVIDER* OSSL_PROVIDER_load(OSSL_LIB_CTX* ctx, const char* name);

// Symmetric ciphers, key derivation and random bytes (the settings' secrets).
// Failure value: nullptr, or 0 for the int results.
EVP_CIPHER_CTX* EVP_CIPHER_CTX_new();
void EVP_CIPHER_CTX_free(EVP_CIPHER_CTX* ctx);
int EVP_CIPHER_CTX_ctrl(EVP_CIPHER_CTX* ctx, int type, int arg, void* ptr);
const EVP_CIPHER* EVP_aes_256_gcm();
int EVP_EncryptInit_ex(EVP_CIPHER_CTX* ctx, const EVP_CIPHER* type, ENGINE* impl,
                       const unsigned char* key, const unsigned char* iv);
int EVP_EncryptUpdate(EVP_CIPHER_CTX* ctx, unsigned char* out, int* outl,
                      const unsigned char* in, int inl);
int EVP_EncryptFinal_ex(EVP_CIPHER_CTX* ctx, unsigned char* out, int* outl);
int EVP_DecryptInit_ex(EVP_CIPHER_CTX* ctx, const EVP_CIPHER* type, ENGINE* impl,
                       const unsigned char* key, const unsigned char* iv);
int EVP_DecryptUpdate(EVP_CIPHER_CTX* ctx, unsigned char* out, int* outl,
                      const unsigned char* in, int inl);
int EVP_DecryptFinal_ex(EVP_CIPHER_CTX* ctx, unsigned char* outm, int* outl);
int PKCS5_PBKDF2_HMAC(const char* pass, int passlen, const unsigned char* salt, int saltlen,
                      int iter, const EVP_MD* digest, int keylen, unsigned char* out);
int RAND_bytes(unsigned char* buf, int num);

// Certificate stores: serial numbers as encoded, PKCS#12 checks and export,
// stacks of certificates. Failure value: nullptr, 0, or -1 for
// i2d_ASN1_INTEGER and OPENSSL_sk_num.
int i2d_ASN1_INTEGER(const ASN1_INTEGER* a, unsigned char** out);
int PKCS12_verify_mac(PKCS12* p12, const char* pass, int passlen);
PKCS12* PKCS12_create(const char* pass, const char* name, EVP_PKEY* pkey, X509* cert,
                      STACK_OF(X509)* ca, int nid_key, int nid_cert, int iter, int mac_iter,
                      int keytype);
int i2d_PKCS12_bio(BIO* bp, const PKCS12* p12);
OPENSSL_STACK* OPENSSL_sk_new_null();
int OPENSSL_sk_push(OPENSSL_STACK* st, const void* data);
int OPENSSL_sk_num(const OPENSSL_STACK* st);
void* OPENSSL_sk_value(const OPENSSL_STACK* st, int i);
void OPENSSL_sk_free(OPENSSL_STACK* st);

}  // namespace orv
