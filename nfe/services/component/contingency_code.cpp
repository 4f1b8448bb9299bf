// nfe/services/component/contingency_code.cpp - TOrvNFe::MontarCodigoContingencia:
// the contingency data printed as the second bar code of a DANFe.
#include "foundation/util/date_time.h"
#include "foundation/util/text_utils.h"
#include "nfe/document/nfe.h"
#include "nfe/services/component/orv_nfe.h"

namespace orv {

namespace {

// Weight for each of the 35 digit positions, read as the digit's value and multiplied with the
// code digit at the same index in DigitoContingencia.
constexpr char kPesos[] = "43298765432987654329876543298765432";

// Non-digits are dropped; fewer than 35 digits give 0.
int32_t DigitoContingencia(const std::string& codigo) {
  std::string digitos;
  for (char c : codigo)
    if (c >= '0' && c <= '9') digitos += c;
  // Only the first 35 digits are weighted; a longer code ignores the rest.
  if (digitos.size() < 35) return 0;
  int32_t soma = 0;
  for (size_t i = 0; i < 35; ++i) soma += (digitos[i] - '0') * (kPesos[i] - '0');
  const int32_t resto = soma % 11;
  // Remainder 0 or 1 gives digit 0, any other r gives 11 - r; a weighted sum of 91 leaves 3 and
  // gives 8.
  return resto <= 1 ? 0 : 11 - resto;
}

// The amount in cents, ties to even.
int64_t Centavos(Currency valor) {
  const int64_t bruto = valor.Raw();
  // Division truncates toward zero and the remainder keeps the sign of bruto, so each sign gets
  // its own rounding test.
  int64_t centavos = bruto / 100;
  const int64_t resto = bruto % 100;
  // Raw 12350 gives 123 and remainder 50, and 123 is odd, so 124; raw 12250 stays 122.
  if (resto > 50 || (resto == 50 && centavos % 2 != 0)) ++centavos;
  // Raw -12350 gives -123 and remainder -50, and -123 % 2 is -1, so -124.
  if (resto < -50 || (resto == -50 && centavos % 2 != 0)) --centavos;
  return centavos;
}

}  // namespace

std::string TOrvNFe::MontarCodigoContingencia(const TNFe& ANFe) {
  // A foreign destination (UF "EX") takes "99" as state code and fourteen zeros for the
  // recipient's document.
  const bool exterior = ANFe.dest.enderDest.UF == "EX";
  std::string codigo;
  if (exterior)
    codigo = "99";
  else {
    // An outgoing note takes the state from the recipient's municipality code, any other from the
    // issuer's; the first two digits of that code are used.
    const int32_t cMun =
        ANFe.ide.tpNF == tnSaida ? ANFe.dest.enderDest.cMun : ANFe.emit.enderEmit.cMun;
    codigo = std::to_string(cMun).substr(0, 2);
  }

  // Only these four emission kinds write their own code; every other kind writes "0".
  switch (ANFe.ide.tpEmis) {
    case teContingencia:
    case teFSDA:
    case teSVCAN:
    case teSVCRS: codigo += TipoEmissaoParaCodigo(ANFe.ide.tpEmis); break;
    default: codigo += "0"; break;
  }

  // State (2), emission (1), document (14), value (14), two flags and the day (2) give the 35
  // digits DigitoContingencia weighs; a shorter code gets digit 0.
  codigo += exterior ? std::string(14, '0') : Poem_Zeros(ANFe.dest.CNPJCPF, 14);
  codigo += Poem_Zeros(Centavos(ANFe.total.ICMSTot.vNF), 14);
  // "1" when the total has ICMS, "2" when it is zero; the same rule holds for ST on the next line.
  codigo += ANFe.total.ICMSTot.vICMS != Currency() ? "1" : "2";
  codigo += ANFe.total.ICMSTot.vST != Currency() ? "1" : "2";

  uint16_t ano, mes, dia;
  DecodeDate(ANFe.ide.dhEmi, ano, mes, dia);
  // Only the day of emission enters the code; year and month are decoded but not used.
  codigo += Poem_Zeros(int64_t{dia}, 2);

  return codigo + std::to_string(DigitoContingencia(codigo));
}

}  // namespace orv
