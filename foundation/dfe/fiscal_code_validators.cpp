// foundation/dfe/fiscal_code_validators.cpp
#include "foundation/dfe/fiscal_code_validators.h"

#include <charconv>
#include <string_view>

#include "foundation/conversions/general_enums.h"
#include "foundation/dfe/access_key.h"
#include "foundation/util/date_time.h"
#include "foundation/util/text_utils.h"
#include "foundation/validation/validator.h"

namespace orv {
namespace {

// Municipality codes whose check digit does not follow the rule.
constexpr std::string_view kMunicipiosExcecao =
    "|2201919|2202251|2201988|2611533|3117836|3152131|4305871|5203939|5203962|";

// Country codes (BACEN table) whose check digit does not follow the rule.
constexpr std::string_view kPaisesExcecao =
    "|9946|0132|7560|0175|0230|0370|0400|0418|0434|0477|0531|0590|0639|0647|0655|0698|0728|0736|"
    "0779|0809|9950|0817|0833|0850|0876|0884|2291|0906|0973|0990|0981|1015|1058|1082|1112|0310|"
    "1155|1198|1279|1457|1414|1490|1511|1546|1376|1538|7889|1589|1600|1635|5118|7412|1651|1694|"
    "1732|1775|8885|1830|1872|1902|1937|1961|1988|1953|1996|2003|2321|7838|2356|2402|6874|2445|"
    "2399|2437|2470|2461|2453|2496|2518|7544|2534|2550|2593|8702|2674|2712|1619|2755|2810|2852|"
    "2895|2917|2933|2976|3018|3050|3093|3131|3174|1504|3379|3255|3298|3344|3310|3417|3450|3514|"
    "3557|3573|3611|3654|3727|3697|3751|3794|3832|3867|3913|3999|1508|3964|4030|4111|4200|4235|"
    "4260|4278|4316|4340|4383|4405|4421|4456|4472|4499|4502|4525|4553|4588|4618|4642|4677|3595|"
    "4723|4740|4766|4774|4855|4880|4885|4936|0930|4995|4901|5053|4944|4952|4979|4985|5010|5070|"
    "5088|5177|5215|5258|5282|5312|5355|5380|5428|5487|5568|9970|5665|5738|5754|5780|5800|5452|"
    "5762|5860|5894|5932|5991|6033|6114|6076|9903|6238|6254|6289|6408|6475|6602|6700|6750|6769|"
    "6858|6781|6777|6904|6912|6971|7102|7153|6955|6980|6998|0699|7005|7200|7056|7285|7358|7370|"
    "7315|7447|7480|7501|7595|7600|7641|7676|7706|7722|7765|7803|7919|7820|7951|8001|8109|8052|"
    "8150|8206|8230|8249|8273|8281|8311|8338|8451|8478|5517|8486|8508|8583|8630|8664|8737|8907|"
    "6653|8958|";

// The national service list accepted for the ISSQN item, as closed ranges.
struct FaixaServico {
  // Both bounds are included.
  int32_t de, ate;
};
constexpr FaixaServico kItensListaServico[] = {
    {101, 108},   {201, 201},   {302, 305},   {401, 423},   {501, 509},   {601, 605},
    {701, 713},   {716, 722},   {801, 802},   {901, 903},   {1001, 1010}, {1101, 1104},
    {1201, 1217}, {1302, 1305}, {1401, 1413}, {1501, 1518}, {1601, 1601}, {1701, 1706},
    {1708, 1724}, {1801, 1801}, {1901, 1901}, {2001, 2003}, {2101, 2101}, {2201, 2201},
    {2301, 2301}, {2401, 2401}, {2501, 2504}, {2601, 2601}, {2701, 2701}, {2801, 2801},
    {2901, 2901}, {3001, 3001}, {3101, 3101}, {3201, 3201}, {3301, 3301}, {3401, 3401},
    {3501, 3501}, {3601, 3601}, {3701, 3701}, {3801, 3801}, {3901, 3901}, {4001, 4001}};

// This is a plain substring search; callers wrap the item in '|' so that it matches whole entries
// of the list.
bool Contem(std::string_view lista, const std::string& item) {
  return lista.find(item) != std::string_view::npos;
}

// Expects c to be '0' to '9'.
int32_t Digito(char c) { return c - '0'; }

// Texts here are at most a few digits long.
int32_t Inteiro(const std::string& digitos) {
  int32_t valor = 0;
  // A text with no leading digit leaves valor at 0, and reading stops at the first non-digit.
  std::from_chars(digitos.data(), digitos.data() + digitos.size(), valor);
  return valor;
}

// The last two digits of the current year.
int32_t AnoAtualDoisDigitos() {
  uint16_t ano, mes, dia;
  DecodeDate(Date(), ano, mes, dia);
  return ano % 100;
}

bool AnoNaFaixa(const std::string& digitos, int32_t margem) {
  // Only the first two digits count as the year: in a year ending in 25, margin 1 accepts 24 to
  // 26.
  const int32_t ano = Inteiro(digitos.substr(0, 2));
  const int32_t atual = AnoAtualDoisDigitos();
  return ano >= atual - margem && ano <= atual + margem;
}

}  // namespace

bool CodigoMunicipioValido(int32_t ACodigo) {
  // 9999999 is accepted before any other test.
  if (ACodigo == 9999999) return true;
  const std::string codigo = std::to_string(ACodigo);
  // When the first six digits begin a listed entry, only an exact listed code passes, with no
  // check digit. Any other code with that prefix fails.
  if (Contem(kMunicipiosExcecao, "|" + codigo.substr(0, 6)))
    return Contem(kMunicipiosExcecao, "|" + codigo + "|");
  // A negative code has a '-' and fails here.
  if (codigo.size() != 7 || !TextoSoDigitos(codigo)) return false;
  if (!CodigoUFValido(Inteiro(codigo.substr(0, 2))) || codigo.substr(2, 4) == "0000") return false;
  // Weights 1,2,1,2,1,2 from the left; products above 9 count their digits.
  TOrvCalcDigito calc;
  // Only the first six digits go into the calculation, and the result is compared with the
  // seventh.
  calc.Documento = codigo.substr(0, 6);
  calc.PesoInicial = 2;
  calc.PesoFinal = 1;
  calc.FormulaDigito = fdModulo10;
  calc.Calcular();
  return calc.DigitoFinal == Digito(codigo[6]);
}

int32_t DigitoCodigoPaisConfere(int32_t ACodigo) {
  std::string codigo = std::to_string(ACodigo);
  // Codes are cut to their last four digits or left-filled, so 76 becomes "0076".
  codigo = codigo.size() < 4 ? std::string(4 - codigo.size(), '0') + codigo
                             : codigo.substr(codigo.size() - 4);
  // A negative code becomes, say, "00-5" and fails here with -1.
  if (!TextoSoDigitos(codigo)) return -1;
  if (Contem(kPaisesExcecao, "|" + codigo + "|")) return 1;
  // Digits 1, 2 and 3 give 4 + 6 + 6 = 16, remainder 5, so the fourth digit must be 6.
  const int32_t resto =
      (4 * Digito(codigo[0]) + 3 * Digito(codigo[1]) + 2 * Digito(codigo[2])) % 11;
  // Remainders 0 and 1 would make 11 or 10, which no single digit matches, so they require a final
  // "0".
  if (resto <= 1 && codigo[3] == '0') return 0;
  return std::to_string(11 - resto) == codigo.substr(3, 1) ? 0 : -1;
}

bool SiglaUFValida(const std::string& ASigla) {
  // SiglaUFParaCodigoIBGE gives -1 for an unknown abbreviation.
  return ASigla == "EX" || SiglaUFParaCodigoIBGE(ASigla) != -1;
}

// Each of these wrappers turns an empty message into true.
bool CNPJValido(const std::string& ADocumento) { return ValidarCNPJ(ADocumento).empty(); }
bool CPFValido(const std::string& ADocumento) { return ValidarCPF(ADocumento).empty(); }
bool CNPJouCPFValido(const std::string& ADocumento) {
  return ValidarCNPJouCPF(ADocumento).empty();
}
bool InscricaoEstadualValida(const std::string& AIE, const std::string& AUF) {
  return ValidarIE(AIE, AUF).empty();
}
bool GTINValido(const std::string& AGTIN) { return ValidarGTIN(AGTIN).empty(); }
bool PrefixoGTINValido(const std::string& AGTIN) { return ValidarPrefixoGTIN(AGTIN).empty(); }

bool TextoSoDeDigitos(const std::string& ATexto) { return TextoDigitosNaoVazio(ATexto); }

bool InscricaoSuframaValida(const std::string& AInscricao) {
  const std::string digitos = OnlyNumber(AInscricao);
  // Digits past the ninth are ignored.
  if (digitos.size() < 9) return false;
  // The ninth digit is compared as text with Modulo11 of the first eight.
  return Modulo11(digitos.substr(0, 8), 2, 9) == digitos.substr(8, 1);
}

bool RegistroExportacaoValido(const std::string& AnRE) {
  // Empty or all zeros counts as no registration and passes.
  if (AnRE.empty() || AnRE == "000000000000") return true;
  if (AnRE.size() != 12 || !TextoSoDigitos(AnRE)) return false;
  // The last three digits are the sequence, and 000 fails.
  const int32_t sequencia = Inteiro(AnRE.substr(9, 3));
  return AnoNaFaixa(AnRE, 1) && sequencia >= 1 && sequencia <= 999;
}

bool AtoDrawbackValido(const std::string& AnDraw) {
  std::string digitos = OnlyNumber(AnDraw);
  // Eleven digits lose their first two, so "20241234567" becomes "241234567"; any other length
  // except nine fails.
  if (digitos.size() == 11) digitos.erase(0, 2);
  if (digitos.size() != 9) return false;
  return AnoNaFaixa(digitos, 2) && Modulo11(digitos.substr(0, 8), 2, 9) == digitos.substr(8, 1);
}

bool NumeroRECOPIValido(const std::string& AnRECOPI) {
  const std::string digitos = OnlyNumber(AnRECOPI);
  if (digitos.size() != 20) return false;
  // The checks are chained: the 19th digit checks the first 18, and the 20th checks the first 19
  // including the 19th.
  return Modulo11(digitos.substr(0, 18), 1, 18) == digitos.substr(18, 1) &&
         Modulo11(digitos.substr(0, 19), 1, 19) == digitos.substr(19, 1);
}

bool CodigoNVEValido(const std::string& ANVE) {
  // The size is tested first, so indexes 0 and 1 exist and substr(2) holds exactly four
  // characters.
  return ANVE.size() == 6 && CaractereEhLetra(ANVE[0]) && CaractereEhLetra(ANVE[1]) &&
         TextoSoDigitos(ANVE.substr(2));
}

bool ItemListaServicoValido(int32_t ACodigo) {
  for (const auto& faixa : kItensListaServico) {
    // Gaps between ranges fail: 1707 falls between 1701-1706 and 1708-1724.
    if (ACodigo >= faixa.de && ACodigo <= faixa.ate) return true;
  }
  return false;
}

bool ModeloNFReferenciadaValido(int32_t AModelo, double AVersao) {
  // A layout such as 3.10 accepts model 1 only.
  if (AVersao < 4.0) return AModelo == 1;
  return AModelo == 1 || AModelo == 2;
}

}  // namespace orv
