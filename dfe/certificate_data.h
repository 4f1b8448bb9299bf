// dfe/certificate_data.h - what the crypto back-ends read from a certificate.
#pragma once
#include <cstdint>
#include <string>

#include "foundation/base/object_list.h"
#include "foundation/util/date_time.h"

namespace orv {

class TDadosCertificado {
 public:
  TDadosCertificado() { Clear(); }

  std::string HashSHA1;     // SHA-1 thumbprint, upper-case hexadecimal
  std::string Emissor;      // issuer's common name, from IssuerName
  std::string CNPJ;         // holder's CNPJ (14 digits) or CPF (11)
  TDateTime DataVencimento = 0;  // end of validity, local time
  std::string NumeroSerie;  // upper-case hexadecimal
  std::string NomeTitular;  // from SubjectName
  uint8_t TipoChave = 0;    // 0 unknown, 1 key in software, 2 in hardware
  std::string CertificadoBase64;  // DER in Base64
  TDateTime DataInicio = 0;       // start of validity, local time

  const std::string& IssuerName() const { return FIssuerName; }
  // Also sets Emissor: the text after "CN=" up to "RFB", else up to the next
  // ",", else to the end, trimmed.
  void SetIssuerName(const std::string& AValue);
  const std::string& SubjectName() const { return FSubjectName; }
  // Also sets NomeTitular (after "CN=" up to the first ":", else the next
  // ",", else the end) and CNPJ (the digits of the 14 characters after that
  // ":" when they make a valid CNPJ or CPF, else empty).
  void SetSubjectName(const std::string& AValue);

  void Clear();

 private:
  std::string FIssuerName;
  std::string FSubjectName;
};

class TListaCertificados : public TOrvObjectList<TDadosCertificado> {
 public:
  TDadosCertificado& Novo() { return New(); }
};

}  // namespace orv
