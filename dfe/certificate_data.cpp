// dfe/certificate_data.cpp
#include "dfe/certificate_data.h"

#include "foundation/util/text_utils.h"
#include "foundation/validation/validator.h"

namespace orv {

void TDadosCertificado::Clear() {
  HashSHA1.clear();
  Emissor.clear();
  CNPJ.clear();
  DataVencimento = 0;
  NumeroSerie.clear();
  NomeTitular.clear();
  TipoChave = 0;
  CertificadoBase64.clear();
  DataInicio = 0;
  FIssuerName.clear();
  FSubjectName.clear();
}

void TDadosCertificado::SetIssuerName(const std::string& AValue) {
  // Setting the same value again returns early and keeps Emissor as it is.
  if (AValue == FIssuerName) return;
  FIssuerName = AValue;
  Emissor.clear();
  const size_t cn = AValue.find("CN=");
  if (cn == std::string::npos) return;
  const size_t inicio = cn + 3;
  // An "RFB" after the common name ends it before any comma. For example, "CN=AC Exemplo RFB v5,
  // O=X" gives "AC Exemplo".
  size_t fim = AValue.find("RFB", inicio);
  if (fim == std::string::npos) fim = AValue.find(',', inicio);
  Emissor = Trim(AValue.substr(inicio, fim == std::string::npos ? std::string::npos : fim - inicio));
}

void TDadosCertificado::SetSubjectName(const std::string& AValue) {
  if (AValue == FSubjectName) return;
  FSubjectName = AValue;
  NomeTitular.clear();
  CNPJ.clear();
  const size_t cn = AValue.find("CN=");
  if (cn == std::string::npos) return;
  const size_t inicio = cn + 3;
  const size_t doisPontos = AValue.find(':', inicio);
  size_t fim = doisPontos;
  if (fim == std::string::npos) fim = AValue.find(',', inicio);
  NomeTitular = AValue.substr(inicio, fim == std::string::npos ? std::string::npos : fim - inicio);
  if (doisPontos == std::string::npos) return;
  // For example, "CN=EMPRESA X:12345678000195, OU=Y" gives NomeTitular "EMPRESA X". The digits of
  // the 14 characters after the colon become CNPJ only if a validator returns no error message.
  const std::string digitos = OnlyNumber(AValue.substr(doisPontos + 1, 14));
  if (ValidarCNPJ(digitos).empty() || ValidarCPF(digitos).empty()) CNPJ = digitos;
}

}  // namespace orv
