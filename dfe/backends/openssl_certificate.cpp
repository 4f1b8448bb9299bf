// dfe/backends/openssl_certificate.cpp
#include "dfe/backends/openssl_certificate.h"

#include <ctime>
#include <vector>

#include "dfe/backends/icp_brasil_fields.h"
#include "foundation/base/exceptions.h"
#include "foundation/dfe/base64.h"
#include "foundation/util/binary_hex.h"
#include "foundation/util/date_text.h"
#include "foundation/util/date_time.h"
#include "foundation/util/text_utils.h"

namespace orv {
namespace {

// Indent 0. The memory BIO is read back whole.
std::string NomeX509(const X509_NAME* nome) {
  TBioMemoria bio;
  // Comma-and-space separated RDNs in certificate order, values as UTF-8.
  orv::X509_NAME_print_ex(bio.b, nome, 0, XN_FLAG_SEP_CPLUS_SPC | ASN1_STRFLGS_UTF8_CONVERT);
  return bio.LerTudo();
}

// A certificate time in local time: UTCTime takes the century of the
// current year. 0 without a time or when it does not convert.
TDateTime DataLocal(const ASN1_TIME* tempo) {
  // 0 is the value the fields keep for "no date".
  if (tempo == nullptr) return 0;
  // Only digits are kept. A UTCTime YYMMDDhhmmssZ becomes YYMMDDhhmmss, then gets the first two
  // digits of the current year in front, giving YYYYMMDDhhmmss.
  std::string digitos = OnlyNumber(BytesDe(tempo));
  if (orv::ASN1_STRING_type(tempo) == V_ASN1_UTCTIME)
    digitos = FormatDateTimeBr(Now(), "yyyy").substr(0, 2) + digitos;
  const TDateTime utc = TextoCompactoParaDataHora(digitos);
  if (utc == 0) return 0;
  // The parsed value is treated as UTC. It goes through Unix time and localtime_r into the
  // machine's time zone, with milliseconds 0.
  const time_t instante = static_cast<time_t>(DateTimeToUnix(utc));
  std::tm local{};
  localtime_r(&instante, &local);
  return EncodeDateTime(static_cast<uint16_t>(local.tm_year + 1900),
                        static_cast<uint16_t>(local.tm_mon + 1),
                        static_cast<uint16_t>(local.tm_mday), static_cast<uint16_t>(local.tm_hour),
                        static_cast<uint16_t>(local.tm_min), static_cast<uint16_t>(local.tm_sec), 0);
}

}  // namespace

std::string TBioMemoria::LerTudo() {
  std::string r;
  char buf[1024];
  int n;
  while ((n = orv::BIO_read(b, buf, sizeof buf)) > 0) r.append(buf, static_cast<size_t>(n));
  return r;
}

std::string BytesDe(const ASN1_STRING* s) {
  const unsigned char* dados = orv::ASN1_STRING_get0_data(s);
  const int tamanho = orv::ASN1_STRING_length(s);
  // A null data pointer or a length of zero or less gives "".
  if (dados == nullptr || tamanho <= 0) return "";
  return std::string(reinterpret_cast<const char*>(dados), static_cast<size_t>(tamanho));
}

X509* LerX509DeBase64(const std::string& DadosX509Base64) {
  std::string der;
  try {
    // Invalid Base64 gives null instead of raising. A DER that is no certificate also gives null
    // from d2i_X509_bio.
    der = DecodificarBase64(DadosX509Base64);
  } catch (const EOrvDFeException&) {
    return nullptr;
  }
  TBioMemoria bio(der);
  return orv::d2i_X509_bio(bio.b, nullptr);
}

std::string DerDoCertificado(X509* cert) {
  TBioMemoria der;
  orv::i2d_X509_bio(der.b, cert);
  return der.LerTudo();
}

void LerDadosX509(X509* cert, TDadosCertificado& dados) {
  dados.Clear();
  // The serial number's raw bytes are written as hex.
  dados.NumeroSerie = AsciiToHex(BytesDe(orv::X509_get_serialNumber(cert)));

  // The 64-byte buffer exceeds SHA-1's 20 bytes. When the digest fails, HashSHA1 stays as Clear
  // left it.
  unsigned char sha1[64];
  unsigned int tamanho = 0;
  if (orv::X509_digest(cert, orv::EVP_get_digestbyname("sha1"), sha1, &tamanho) > 0)
    dados.HashSHA1 = AsciiToHex(std::string(reinterpret_cast<const char*>(sha1), tamanho));

  dados.SetSubjectName(NomeX509(orv::X509_get_subject_name(cert)));
  // Only when the subject name produced no CNPJ are the raw bytes of each extension collected. The
  // loop stops at the first index with no extension.
  if (dados.CNPJ.empty()) {
    std::vector<std::string> extensoes;
    for (int i = 0;; ++i) {
      X509_EXTENSION* ext = orv::X509_get_ext(cert, i);
      if (ext == nullptr) break;
      extensoes.push_back(BytesDe(orv::X509_EXTENSION_get_data(ext)));
    }
    dados.CNPJ = DocumentoDosCamposICPBrasil(extensoes);
  }
  dados.DataVencimento = DataLocal(orv::X509_get0_notAfter(cert));
  dados.DataInicio = DataLocal(orv::X509_get0_notBefore(cert));
  dados.SetIssuerName(NomeX509(orv::X509_get_issuer_name(cert)));
  dados.CertificadoBase64 = CodificarBase64(DerDoCertificado(cert));
}

}  // namespace orv
