// dfe/backends/openssl_crypt.cpp
#include "dfe/backends/openssl_crypt.h"

#include <algorithm>
#include <ctime>
#include <istream>
#include <memory>
#include <vector>

#include "dfe/backends/icp_brasil_fields.h"
#include "dfe/dfe_ssl.h"
#include "dfe/openssl/openssl_binding.h"
#include "foundation/base/exceptions.h"
#include "foundation/dfe/base64.h"
#include "foundation/util/binary_hex.h"
#include "foundation/util/date_text.h"
#include "foundation/util/files.h"
#include "foundation/util/text_utils.h"

namespace orv {
namespace {

const char* const kErroBibliotecas = "Erro ao carregar bibliotecas do OpenSSL";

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

// A memory BIO freed with its owner.
struct TBio {
  BIO* b = orv::BIO_new(orv::BIO_s_mem());
  ~TBio() { orv::BIO_free_all(b); }
  std::string LerTudo() {
    std::string r;
    char buf[1024];
    int n;
    while ((n = orv::BIO_read(b, buf, sizeof buf)) > 0) r.append(buf, static_cast<size_t>(n));
    return r;
  }
};

struct TContextoDigest {
  EVP_MD_CTX* ctx = orv::EVP_MD_CTX_new();
  ~TContextoDigest() { orv::EVP_MD_CTX_free(ctx); }
};

std::string NomeX509(const X509_NAME* nome) {
  TBio bio;
  // Comma-and-space separated RDNs in certificate order, values as UTF-8.
  orv::X509_NAME_print_ex(bio.b, nome, 0, XN_FLAG_SEP_CPLUS_SPC | ASN1_STRFLGS_UTF8_CONVERT);
  return bio.LerTudo();
}

std::string BytesDe(const ASN1_STRING* s) {
  const unsigned char* dados = orv::ASN1_STRING_get0_data(s);
  const int tamanho = orv::ASN1_STRING_length(s);
  if (dados == nullptr || tamanho <= 0) return "";
  return std::string(reinterpret_cast<const char*>(dados), static_cast<size_t>(tamanho));
}

// A certificate time in local time: UTCTime takes the century of the
// current year. 0 without a time or when it does not convert.
TDateTime DataLocal(const ASN1_TIME* tempo) {
  if (tempo == nullptr) return 0;
  std::string digitos = OnlyNumber(BytesDe(tempo));
  if (orv::ASN1_STRING_type(tempo) == V_ASN1_UTCTIME)
    digitos = FormatDateTimeBr(Now(), "yyyy").substr(0, 2) + digitos;
  const TDateTime utc = TextoCompactoParaDataHora(digitos);
  if (utc == 0) return 0;
  const time_t instante = static_cast<time_t>(DateTimeToUnix(utc));
  std::tm local{};
  localtime_r(&instante, &local);
  return EncodeDateTime(static_cast<uint16_t>(local.tm_year + 1900),
                        static_cast<uint16_t>(local.tm_mon + 1),
                        static_cast<uint16_t>(local.tm_mday), static_cast<uint16_t>(local.tm_hour),
                        static_cast<uint16_t>(local.tm_min), static_cast<uint16_t>(local.tm_sec), 0);
}

// A digest context over the whole stream.
std::unique_ptr<TContextoDigest> DigerirStream(std::istream& stream, TSSLDgst digest) {
  const char* nome = NomeDigest(digest);
  stream.clear();
  stream.seekg(0, std::ios::end);
  const auto tamanho = static_cast<std::streamoff>(stream.tellg());
  stream.seekg(0);
  const EVP_MD* md = orv::EVP_get_digestbyname(nome);
  if (md == nullptr)
    throw EOrvDFeException(std::string("Erro ao carregar Digest: ") + nome + "\r\n" +
                           UltimoErroOpenSSL());
  auto contexto = std::make_unique<TContextoDigest>();
  if (contexto->ctx == nullptr) throw EOrvDFeException(kErroBibliotecas);
  orv::EVP_DigestInit(contexto->ctx, md);
  std::vector<char> buffer(32768);
  std::streamoff lidos = 0;
  while (lidos < tamanho) {
    stream.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    const auto n = stream.gcount();
    if (n <= 0) break;
    orv::EVP_DigestUpdate(contexto->ctx, buffer.data(), static_cast<size_t>(n));
    lidos += n;
  }
  return contexto;
}

void LiberarX509(void* p) { orv::X509_free(static_cast<X509*>(p)); }

}  // namespace

TDFeOpenSSL::TDFeOpenSSL(TDFeSSL& ADFeSSL) : TDFeSSLCryptClass(ADFeSSL) { LimparDados(); }

TDFeOpenSSL::~TDFeOpenSSL() { LiberarCertificado(); }

void TDFeOpenSSL::LiberarObjetos() {
  orv::EVP_PKEY_free(FChavePrivada);
  orv::X509_free(FCertificadoX509);
  FChavePrivada = nullptr;
  FCertificadoX509 = nullptr;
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

void TDFeOpenSSL::CarregarCertificadoDeDadosPFX() {
  if (!IniciarOpenSSL()) throw EOrvDFeException(kErroBibliotecas);
  orv::EVP_PKEY_free(FChavePrivada);
  FChavePrivada = nullptr;
  orv::ERR_clear_error();

  const std::string pfx = DFeSSL.DadosPFX();
  TBio bio;
  orv::BIO_write(bio.b, pfx.data(), static_cast<int>(pfx.size()));
  PKCS12* p12 = orv::d2i_PKCS12_bio(bio.b, nullptr);
  STACK_OF(X509)* cadeia = nullptr;
  bool carregado = false;
  if (p12 != nullptr) {
    orv::X509_free(FCertificadoX509);
    FCertificadoX509 = nullptr;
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
    LiberarObjetos();
    throw EOrvDFeException("Erro ao ler informações do Certificado.\r\n"
                           "Provavelmente a senha está errada\r\n" +
                           UltimoErroOpenSSL());
  }
}

bool TDFeOpenSSL::CarregarCertificadoPublico(const std::string& DadosX509Base64) {
  LiberarCertificado();
  std::string der;
  try {
    der = DecodificarBase64(DadosX509Base64);
  } catch (const EOrvDFeException&) {
    return false;
  }
  TBio bio;
  orv::BIO_write(bio.b, der.data(), static_cast<int>(der.size()));
  FCertificadoX509 = orv::d2i_X509_bio(bio.b, nullptr);
  if (FCertificadoX509 == nullptr) return false;
  LerDadosDoCertificado();
  return true;
}

void TDFeOpenSSL::LerDadosDoCertificado() {
  X509* cert = FCertificadoX509;
  DadosCertificado.Clear();
  DadosCertificado.NumeroSerie = AsciiToHex(BytesDe(orv::X509_get_serialNumber(cert)));

  unsigned char sha1[64];
  unsigned int tamanho = 0;
  if (orv::X509_digest(cert, orv::EVP_get_digestbyname("sha1"), sha1, &tamanho) > 0)
    DadosCertificado.HashSHA1 =
        AsciiToHex(std::string(reinterpret_cast<const char*>(sha1), tamanho));

  DadosCertificado.SetSubjectName(NomeX509(orv::X509_get_subject_name(cert)));
  if (DadosCertificado.CNPJ.empty()) {
    std::vector<std::string> extensoes;
    for (int i = 0;; ++i) {
      X509_EXTENSION* ext = orv::X509_get_ext(cert, i);
      if (ext == nullptr) break;
      extensoes.push_back(BytesDe(orv::X509_EXTENSION_get_data(ext)));
    }
    DadosCertificado.CNPJ = DocumentoDosCamposICPBrasil(extensoes);
  }
  DadosCertificado.DataVencimento = DataLocal(orv::X509_get0_notAfter(cert));
  DadosCertificado.DataInicio = DataLocal(orv::X509_get0_notBefore(cert));
  DadosCertificado.SetIssuerName(NomeX509(orv::X509_get_issuer_name(cert)));

  TBio der;
  orv::i2d_X509_bio(der.b, cert);
  DadosCertificado.CertificadoBase64 = CodificarBase64(der.LerTudo());
  DadosCertificado.TipoChave = 1;
}

void TDFeOpenSSL::TestarVersao() {
  if (!VersaoOpenSSL.empty()) return;
  VersaoOpenSSL = VersaoOpenSSLTexto();
  VersaoAntiga = CompararVersoes(VersaoOpenSSL, "1.1.0") < 0;
}

std::string TDFeOpenSSL::VersaoBiblioteca() {
  if (!IniciarOpenSSL()) return kErroBibliotecas;
  TestarVersao();
  return orv::OpenSSL_version(0);
}

std::string TDFeOpenSSL::CalcHash(std::istream& AStream, TSSLDgst Digest, bool Assina) {
  if (Assina && FChavePrivada == nullptr) CarregarCertificadoConfigurado();
  auto contexto = DigerirStream(AStream, Digest);
  unsigned int tamanho = 0;
  int ok;
  std::vector<unsigned char> saida;
  if (Assina) {
    // Room for the key's whole signature, however long the key.
    saida.resize(std::max(1024, orv::EVP_PKEY_get_size(FChavePrivada)));
    ok = orv::EVP_SignFinal(contexto->ctx, saida.data(), &tamanho, FChavePrivada);
  } else {
    saida.resize(1024);
    ok = orv::EVP_DigestFinal(contexto->ctx, saida.data(), &tamanho);
  }
  if (ok <= 0) throw EOrvDFeException("Erro ao calcular o Hash\r\n" + UltimoErroOpenSSL());
  return std::string(reinterpret_cast<const char*>(saida.data()), tamanho);
}

bool TDFeOpenSSL::ValidarHash(std::istream& AStream, TSSLDgst Digest, const std::string& Hash,
                              bool Assinado) {
  if (Assinado && FCertificadoX509 == nullptr) CarregarCertificadoConfigurado();
  auto contexto = DigerirStream(AStream, Digest);
  if (Assinado) {
    EVP_PKEY* publica = orv::X509_get_pubkey(FCertificadoX509);
    const int r = orv::EVP_VerifyFinal(contexto->ctx,
                                       reinterpret_cast<const unsigned char*>(Hash.data()),
                                       static_cast<unsigned int>(Hash.size()), publica);
    orv::EVP_PKEY_free(publica);
    return r == 1;
  }
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int tamanho = 0;
  if (orv::EVP_DigestFinal(contexto->ctx, digest, &tamanho) <= 0 || tamanho == 0) return false;
  return Hash.find(std::string(reinterpret_cast<const char*>(digest), tamanho)) !=
         std::string::npos;
}

}  // namespace orv
