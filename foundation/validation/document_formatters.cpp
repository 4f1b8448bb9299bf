/*
 * Gives document numbers their printed form without validating them. CPF, CNPJ and CEP cut a
 * zero-padded string at fixed places. FormatarIE and FormatarFone first pick a mask of '*' slots,
 * then let FormatarMascaraNumerica fill it from the right.
 */
#include "foundation/validation/document_formatters.h"

#include "foundation/util/text_utils.h"

namespace orv {

std::string FormatarMascaraNumerica(const std::string& ANumValue, const std::string& Mascara) {
  const std::string valor = Trim(ANumValue);
  std::string r = Mascara;
  size_t k = 0;  // '*' filled so far, from the right
  // The k-th '*' from the right takes the k-th value character from the right, and other mask
  // characters stay as they are. "123" in "***-**" gives "001-23", and "98765" in "***" gives
  // "765". The i-- > 0 form lets the unsigned index reach 0.
  for (size_t i = r.size(); i-- > 0;) {
    if (r[i] != '*') continue;
    r[i] = k < valor.size() ? valor[valor.size() - 1 - k] : '0';
    ++k;
  }
  return r;
}

std::string FormatarCPF(const std::string& AValue) {
  // Only the first 11 characters are placed, so a longer input loses its right end.
  const std::string d = PadLeft(OnlyNumber(AValue), 11, '0');
  return d.substr(0, 3) + "." + d.substr(3, 3) + "." + d.substr(6, 3) + "-" + d.substr(9, 2);
}

std::string FormatarCNPJ(const std::string& AValue) {
  const std::string d = PadLeft(OnlyAlphaNum(AValue), 14, '0');
  return d.substr(0, 2) + "." + d.substr(2, 3) + "." + d.substr(5, 3) + "/" + d.substr(8, 4) +
         "-" + d.substr(12, 2);
}

std::string FormatarCNPJouCPF(const std::string& AValue) {
  const std::string d = OnlyAlphaNum(AValue);
  if (d.empty()) return d;
  // Only exactly 14 characters give the CNPJ form; 12 or 13 characters print as a CPF.
  return d.size() == 14 ? FormatarCNPJ(d) : FormatarCPF(d);
}

// For PE, RN, RO, SP and TO the mask depends on the length or the first character of AValue. An
// unknown UF gets one '*' per character, so the reduced value is printed as it is.
std::string MascaraIE(const std::string& AValue, const std::string& UF) {
  const std::string uf = UpperCase(UF);
  const size_t n = AValue.size();
  if (uf == "AC") return "**.***.***/***-**";
  if (uf == "AL" || uf == "AP" || uf == "ES" || uf == "MA" || uf == "PI") return "*********";
  if (uf == "AM" || uf == "GO" || uf == "MS" || uf == "SE") return "**.***.***-*";
  if (uf == "BA") return "*******-**";
  if (uf == "CE" || uf == "PB" || uf == "RR") return "********-*";
  if (uf == "DF") return "***********-**";
  if (uf == "MT") return "**********-*";
  if (uf == "MG") return "***.***.***/****";
  if (uf == "PA") return "**-******-*";
  if (uf == "PR") return "***.*****-**";
  if (uf == "PE") return n > 9 ? "**.*.***.*******-*" : "*******-**";
  if (uf == "RJ") return "**.***.**-*";
  if (uf == "RN") return n > 9 ? "**.*.***.***-*" : "**.***.***-*";
  if (uf == "RS") return "***/*******";
  if (uf == "RO") return n > 13 ? "*************-*" : "***.*****-*";
  if (uf == "SC") return "***.***.***";
  if (uf == "SP") return n >= 2 && AValue[0] == 'P' ? "*-********.*/***" : "***.***.***.***";
  if (uf == "TO") return n == 11 ? "**.**.******-*" : "**.***.***-*";
  return std::string(n, '*');
}

std::string FormatarIE(const std::string& AValue, const std::string& UF) {
  if (UpperCase(Trim(AValue)) == "ISENTO") return AValue;
  const std::string reduzido = OnlyAlphaNum(AValue);
  return FormatarMascaraNumerica(reduzido, MascaraIE(reduzido, UF));
}

// Up to five digits form the leading part and are zero-filled on the right ("12345" gives
// "12345-000"). Six or seven digits are zero-filled on the left ("1234567" gives "01234-567").
std::string FormatarCEP(const std::string& AValue) {
  std::string d = OnlyNumber(AValue);
  if (d.size() < 5)
    d = PadLeft(d, 5, '0');
  if (d.size() == 5)
    d = PadRight(d, 8, '0');
  else
    d = PadLeft(d, 8, '0');
  return d.substr(0, 5) + "-" + d.substr(5, 3);
}

std::string FormatarCEP(int64_t AValue) { return FormatarCEP(std::to_string(AValue)); }

std::string FormatarFone(const std::string& AValue, const std::string& DDDPadrao) {
  std::string d = OnlyNumber(AValue);
  const bool comecaComZero = !d.empty() && d[0] == '0';
  d = RemoveZerosEsquerda(d);
  if (d.empty() || d == "0") return "";
  size_t tamanho = d.size();
  // Nine digits or fewer get the first two characters of DDDPadrao: "987654321" with "11" becomes
  // 11 digits and prints "(11)98765-4321".
  if (tamanho <= 9 && !DDDPadrao.empty()) {
    d = DDDPadrao.substr(0, 2) + d;
    tamanho += 2;
  }
  if (tamanho > 12) {
    d = d.substr(0, 2) + RemoveZerosEsquerda(d.substr(2));
    tamanho = d.size();
  }
  std::string mascara;
  if (tamanho <= 8)
    mascara = "****-****";
  else if (tamanho == 9)
    mascara = "*****-****";
  else if (tamanho == 10)
    mascara = comecaComZero && d.substr(1, 2) == "00" ? "****-***-****" : "(**)****-****";
  else if (tamanho == 11)
    mascara = "(**)*****-****";
  else if (tamanho == 12)
    mascara = "+**(**)****-****";
  else
    mascara = "+**(**)*****-****";
  // A 10-digit 8001234567 from an input that began with '0' fills the 11-slot ****-***-**** mask.
  // The leftmost slot is left without a character and becomes '0', giving "0800-123-4567".
  return FormatarMascaraNumerica(d, mascara);
}

}  // namespace orv
