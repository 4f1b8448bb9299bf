/*
 * Checks Brazilian document numbers held by TOrvValidador. SetDocumento stores the raw text, and
 * Validar cleans it again with the current TipoDocto and IgnorarChar. Validar then dispatches to
 * one private checker per type, which may pad FDocto and fills FMsgErro and FDigitoCalculado. Most
 * checkers reuse the single TOrvCalcDigito, setting its weights and formula before every Calcular,
 * so no setting carries over between checkers. The state registration is handed to the validacao
 * engine, and the free functions at the end build a throwaway validator that never raises and
 * return its message, empty meaning valid.
 */
#include "foundation/validation/validator.h"

#include <algorithm>
#include <iterator>
#include <utility>
#include <cstdio>

#include "foundation/base/exceptions.h"
#include "foundation/util/text_utils.h"
#include "foundation/util/windows1252.h"
#include "foundation/validation/validation_internal.h"

namespace orv {

namespace validacao {

std::string MensagemUF(const std::string& uf) {
  // Commas on both sides make the search match whole codes only. An empty uf searches for ",," and
  // is refused, and lower-case codes are refused too.
  static const std::string kUFs = ",AC,AL,AP,AM,BA,CE,DF,ES,GO,MA,MT,MS,MG,PA,PB,PR,PE,PI,RJ,RN,RS,RO,RR,SC,SP,SE,TO,EX,";
  if (kUFs.find("," + uf + ",") != std::string::npos) return "";
  return "UF inválido: " + uf;
}

bool SoDigitos(const std::string& s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace validacao

using validacao::SoDigitos;

namespace {

// The name is picked by the enum's numeric value, so the list is read in the enum's order.
const char* NomeDoTipo(TOrvValTipoDocto t) {
  static const char* const kNomes[] = {"CPF",
                                       "CNPJ",
                                       "UF",
                                       "Inscrição Estadual",
                                       "Número de Cheque",
                                       "PIS",
                                       "CEP",
                                       "Número de Cartão",
                                       "SUFRAMA",
                                       "GTIN",
                                       "Renavam",
                                       "E-Mail",
                                       "Carteira Nacional de Habilitação",
                                       "Prefixo do Código GTIN",
                                       "CAEPF",
                                       "Placa",
                                       "Número Cartão Nacional do SUS"};
  return kNomes[t];
}

// True when every character equals the first; false for an empty string.
bool DigitoRepetido(const std::string& s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [&](char c) { return c == s[0]; });
}

// A digit gives 0 to 9, and a letter gives its byte minus 48, so 'A' counts 17 in the CNPJ sums.
int Valor(char c) { return static_cast<unsigned char>(c) - 48; }

// The bounds are 8-digit strings compared with the 8-digit value lexicographically, which here
// matches numeric order.
struct FaixaCEP {
  const char* inicio;
  const char* fim;
  const char* uf;
};

// Tried in this order.
constexpr FaixaCEP kFaixasCEP[] = {
    {"01000000", "19999999", "SP"}, {"20000000", "28999999", "RJ"}, {"29000000", "29999999", "ES"},
    {"30000000", "39999999", "MG"}, {"40000000", "48999999", "BA"}, {"49000000", "49999999", "SE"},
    {"50000000", "56999999", "PE"}, {"57000000", "57999999", "AL"}, {"58000000", "58999999", "PB"},
    {"59000000", "59999999", "RN"}, {"60000000", "63999999", "CE"}, {"64000000", "64999999", "PI"},
    {"65000000", "65999999", "MA"}, {"66000000", "68899999", "PA"}, {"68900000", "68999999", "AP"},
    {"69000000", "69299999", "AM"}, {"69300000", "69399999", "RR"}, {"69400000", "69899999", "AM"},
    {"69900000", "69999999", "AC"}, {"70000000", "72799999", "DF"}, {"72800000", "72999999", "GO"},
    {"73000000", "73699999", "DF"}, {"73700000", "76799999", "GO"}, {"77000000", "77999999", "TO"},
    {"78000000", "78899999", "MT"}, {"76800000", "76999999", "RO"}, {"79000000", "79999999", "MS"},
    {"80000000", "87999999", "PR"}, {"88000000", "89999999", "SC"}, {"90000000", "99999999", "RS"}};

// GS1 prefix ranges, in table order; only the ranges take part in the check.
constexpr std::pair<int, int> kPrefixosGS1[] = {
    {0, 19},    {20, 29},   {30, 39},   {40, 49},   {50, 59},   {60, 139},  {200, 299},
    {300, 379}, {380, 380}, {383, 383}, {385, 385}, {387, 387}, {389, 389}, {400, 440},
    {450, 459}, {490, 499}, {460, 469}, {470, 470}, {471, 471}, {474, 489}, {500, 509},
    {520, 521}, {528, 528}, {529, 529}, {530, 530}, {531, 531}, {535, 535}, {539, 539},
    {540, 549}, {560, 560}, {569, 569}, {570, 579}, {590, 590}, {594, 594}, {599, 599},
    {600, 601}, {603, 603}, {604, 604}, {608, 608}, {609, 609}, {611, 611}, {613, 613},
    {615, 615}, {616, 616}, {618, 629}, {640, 649}, {690, 699}, {700, 709}, {729, 729},
    {730, 739}, {740, 746}, {750, 750}, {754, 755}, {759, 759}, {760, 769}, {770, 771},
    {773, 773}, {775, 775}, {777, 777}, {778, 779}, {780, 780}, {784, 784}, {786, 786},
    {789, 790}, {800, 839}, {840, 849}, {850, 850}, {858, 858}, {859, 859}, {860, 860},
    {865, 865}, {867, 867}, {868, 869}, {870, 879}, {880, 880}, {884, 884}, {885, 885},
    {888, 888}, {890, 890}, {893, 893}, {896, 896}, {899, 899}, {900, 919}, {930, 939},
    {940, 949}, {950, 950}, {951, 951}, {955, 955}, {958, 958}, {960, 969}, {977, 977},
    {978, 979}, {980, 980}, {981, 984}, {990, 999}};

// True when any range holds the number, so the table's order does not affect the result.
bool PrefixoGS1Valido(int prefixo) {
  return std::any_of(std::begin(kPrefixosGS1), std::end(kPrefixosGS1),
                     [&](const auto& f) { return prefixo >= f.first && prefixo <= f.second; });
}

// The e-mail's forbidden bytes, in Windows-1252; tested byte by byte, so the
// lead byte of any UTF-8 accented letter is refused as well.
const TSetOfChars& CaracteresProibidosEmail() {
  static const TSetOfChars kSet = ConjuntoDeCaracteres(OrvStrToAnsi(
      " àâêôûãõáéíóúçüñýÀÂÊÔÛÃÕÁÉÍÓÚÇÜÑÝ*;:\\|#$%&*§!()][{}<>˜ˆ´ªº+¹²³"));
  return kSet;
}

}  // namespace

// --- TOrvCalcDigito ----------------------------------------------------------

void TOrvCalcDigito::Calcular() {
  // Weights go from the rightmost character leftward, starting at PesoInicial and stepping toward
  // PesoFinal, then starting again. With 2..9 on "123": 3·2+2·3+1·4 = 16, remainder 5, digit 11-5
  // = 6.
  SomaDigitos = 0;
  int32_t peso = PesoInicial;
  const bool subindo = PesoFinal >= PesoInicial;
  for (auto it = Documento.rbegin(); it != Documento.rend(); ++it) {
    int32_t produto = Valor(*it) * peso;
    // Modulo 10 adds the two digits of any product above 9, so 7·2 = 14 counts 5.
    if (FormulaDigito == fdModulo10 && produto > 9) produto = produto / 10 + produto % 10;
    SomaDigitos += produto;
    peso += subindo ? 1 : -1;
    // Works for descending weights too: the weight starts again when it passes PesoFinal in either
    // direction.
    if (subindo ? peso > PesoFinal : peso < PesoFinal) peso = PesoInicial;
  }
  switch (FormulaDigito) {
    case fdModulo11:
      RestoDivisao = SomaDigitos % 11;
      // Remainders 0 and 1 would give 11 and 10, so they give 0.
      DigitoFinal = RestoDivisao <= 1 ? 0 : 11 - RestoDivisao;
      break;
    case fdModulo11Limite9:
      RestoDivisao = SomaDigitos % 11;
      // 11 minus the remainder is above 9 only for remainders 0 and 1, and both give 0.
      DigitoFinal = 11 - RestoDivisao > 9 ? 0 : 11 - RestoDivisao;
      break;
    case fdModulo10:
      RestoDivisao = SomaDigitos % 10;
      // A remainder of 0 gives 0 instead of 10.
      DigitoFinal = 10 - RestoDivisao > 9 ? 0 : 10 - RestoDivisao;
      break;
  }
}

void TOrvCalcDigito::PrepararModulo11() {
  PesoInicial = 2;
  PesoFinal = 9;
  FormulaDigito = fdModulo11;
}

// --- TOrvValidador -----------------------------------------------------------

TOrvValidador::TOrvValidador(TComponent* AOwner)
    : TOrvComponent(AOwner), FCalcDigito(std::make_unique<TOrvCalcDigito>()) {}

TOrvValidador::~TOrvValidador() = default;

// Setting the same text keeps the previous result. A new text resets the message, so it reads as
// not validated until Validar runs.
void TOrvValidador::SetDocumento(const std::string& AValue) {
  if (AValue == FDocumento) return;
  FDocumento = AValue;
  FMsgErro = "Função Validar não foi chamada";
  FDigitoCalculado.clear();
  FDocto = LimpaDocto(AValue);
}

// E-mails are only trimmed and keep their case. Other types lose every IgnorarChar character and
// have a to z upper-cased before trimming.
std::string TOrvValidador::LimpaDocto(const std::string& AString) const {
  if (TipoDocto == docEmail) return Trim(AString);
  std::string r;
  r.reserve(AString.size());
  for (char c : AString) {
    if (IgnorarChar.find(c) != std::string::npos) continue;
    r += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
  }
  return Trim(r);
}

bool TOrvValidador::Validar() {
  FMsgErro.clear();
  // Cleaned again here because TipoDocto or IgnorarChar may have changed since SetDocumento.
  FDocto = LimpaDocto(FDocumento);
  FDigitoCalculado.clear();

  if (FDocto.empty()) {
    // An allowed empty value returns before the callback and never raises.
    if (PermiteVazio) return true;
    FMsgErro = std::string(NomeDoTipo(TipoDocto)) + " não pode ser vazio.";
  }
  if (FMsgErro.empty()) {
    switch (TipoDocto) {
      case docCPF: ValidarCPF_(); break;
      case docCNPJ: ValidarCNPJ_(); break;
      case docUF: ValidarUF_(); break;
      case docInscEst: ValidarIE_(); break;
      case docNumCheque: ValidarCheque_(); break;
      case docPIS: ValidarPIS_(); break;
      case docCEP: ValidarCEP_(); break;
      case docCartaoCredito: ValidarCartao_(); break;
      case docSuframa: ValidarSuframa_(); break;
      case docGTIN: ValidarGTIN_(); break;
      case docRenavam: ValidarRenavam_(); break;
      case docEmail: ValidarEmail_(); break;
      case docCNH: ValidarCNH_(); break;
      case docPrefixoGTIN: ValidarPrefixoGTIN_(); break;
      case docCAEPF: ValidarCAEPF_(); break;
      case docPlacaMercosul: ValidarPlaca_(); break;
      case docCNS: ValidarCNS_(); break;
    }
  }
  if (FMsgErro.empty()) return true;
  // The callback gets the message passed through OrvStrToAnsi, and it runs before any exception is
  // thrown.
  if (OnMsgErro) OnMsgErro(OrvStrToAnsi(FMsgErro));
  if (RaiseExcept) throw Exception(FMsgErro);
  return false;
}

void TOrvValidador::AjustarTamanhoPara(int32_t tamanho) {
  // Padding happens only with AjustarTamanho; without it, a short value fails the length check
  // that follows.
  if (AjustarTamanho) FDocto = PadLeft(FDocto, tamanho, '0');
}

// Ascending weights never wrap here: 2..10 on nine digits and 2..11 on ten. For 111444777 the sum
// is 162, remainder 8, first digit 3. For 1114447773 the sum is 204, remainder 6, second digit 5,
// so 11144477735 passes.
void TOrvValidador::ValidarCPF_() {
  AjustarTamanhoPara(11);
  if (FDocto.size() != 11 || !SoDigitos(FDocto)) {
    FMsgErro = "CPF deve ter 11 dígitos. (Apenas números)";
    return;
  }
  // A value with one repeated digit is refused before any sum is computed.
  if (DigitoRepetido(FDocto)) {
    FMsgErro = "CPF inválido !";
    return;
  }
  FCalcDigito->PesoInicial = 2;
  FCalcDigito->PesoFinal = 11;
  FCalcDigito->FormulaDigito = fdModulo11;
  FCalcDigito->Documento = FDocto.substr(0, 9);
  FCalcDigito->Calcular();
  const char d1 = static_cast<char>('0' + FCalcDigito->DigitoFinal);
  FCalcDigito->Documento = FDocto.substr(0, 9) + d1;
  FCalcDigito->Calcular();
  const char d2 = static_cast<char>('0' + FCalcDigito->DigitoFinal);
  FDigitoCalculado = std::string{d1, d2};
  if (d1 != FDocto[9] || d2 != FDocto[10]) {
    FMsgErro = "CPF inválido.";
    if (ExibeDigitoCorreto) FMsgErro += ".. Dígito calculado: " + FDigitoCalculado;
  }
}

// Both digits use weights 2..9 restarting from the right: the first over the 12-character base,
// the second over the base plus the first digit. Letters are allowed and count by Valor.
std::string TOrvValidador::DigitosCNPJ(const std::string& base) {
  FCalcDigito->PrepararModulo11();
  FCalcDigito->Documento = base;
  FCalcDigito->Calcular();
  const char d1 = static_cast<char>('0' + FCalcDigito->DigitoFinal);
  FCalcDigito->Documento = base + d1;
  FCalcDigito->Calcular();
  return std::string{d1, static_cast<char>('0' + FCalcDigito->DigitoFinal)};
}

void TOrvValidador::ValidarCNPJ_() {
  AjustarTamanhoPara(14);
  if (FDocto.size() != 14 || !TextoSoLetrasEDigitos(FDocto)) {
    FMsgErro = "CNPJ deve ter 14 dígitos. (Apenas números)";
    return;
  }
  // Fourteen zeros are refused before the sums.
  if (FDocto == std::string(14, '0')) {
    FMsgErro = "CNPJ inválido.";
    return;
  }
  FDigitoCalculado = DigitosCNPJ(FDocto.substr(0, 12));
  if (FDigitoCalculado != FDocto.substr(12, 2)) {
    FMsgErro = "CNPJ inválido.";
    if (ExibeDigitoCorreto) FMsgErro += ".. Digito calculado: " + FDigitoCalculado;
  }
}

void TOrvValidador::ValidarCAEPF_() {
  AjustarTamanhoPara(14);
  if (FDocto.size() != 14 || !SoDigitos(FDocto)) {
    FMsgErro = "CAEPF deve ter 14 dígitos. (Apenas números)";
    return;
  }
  if (FDocto == std::string(14, '0')) {
    FMsgErro = "CAEPF inválido.";
    return;
  }
  const std::string d = DigitosCNPJ(FDocto.substr(0, 12));
  // The CNPJ digits of the first 12 characters are read as a two-digit number, plus 12, kept below
  // 100: "95" gives 107, so "07" is expected.
  int valor = Valor(d[0]) * 10 + Valor(d[1]) + 12;
  if (valor > 99) valor -= 100;
  FDigitoCalculado = Poem_Zeros(valor, 2);
  if (FDigitoCalculado != FDocto.substr(12, 2)) {
    FMsgErro = "CAEPF inválido.";
    if (ExibeDigitoCorreto) FMsgErro += ".. Digito calculado: " + FDigitoCalculado;
  }
}

void TOrvValidador::ValidarUF_() { FMsgErro = validacao::MensagemUF(FDocto); }

void TOrvValidador::ValidarCheque_() {
  if (!SoDigitos(FDocto)) {
    FMsgErro = "Digite apenas os números do Cheque";
    return;
  }
  FCalcDigito->PrepararModulo11();
  // The last digit is the check digit and everything before it is the base. A single digit leaves
  // an empty base and sum 0, so only "0" passes.
  FCalcDigito->Documento = FDocto.substr(0, FDocto.size() - 1);
  FCalcDigito->Calcular();
  FDigitoCalculado = std::to_string(FCalcDigito->DigitoFinal);
  if (FDigitoCalculado != FDocto.substr(FDocto.size() - 1)) {
    FMsgErro = "Número de Cheque inválido.";
    if (ExibeDigitoCorreto) FMsgErro += ".. Dígito correto: " + FDigitoCalculado;
  }
}

void TOrvValidador::ValidarPIS_() {
  AjustarTamanhoPara(11);
  if (FDocto.size() != 11 || !SoDigitos(FDocto)) {
    FMsgErro = "PIS deve ter 11 dígitos. (Apenas números)";
    return;
  }
  // Weights 2..9 restart over the first ten digits; remainders 0 and 1 both give 0.
  FCalcDigito->PesoInicial = 2;
  FCalcDigito->PesoFinal = 9;
  FCalcDigito->FormulaDigito = fdModulo11Limite9;
  FCalcDigito->Documento = FDocto.substr(0, 10);
  FCalcDigito->Calcular();
  FDigitoCalculado = std::to_string(FCalcDigito->DigitoFinal);
  if (FDigitoCalculado != FDocto.substr(10, 1)) {
    FMsgErro = "PIS inválido.";
    if (ExibeDigitoCorreto) FMsgErro += ".. Dígito calculado: " + FDigitoCalculado;
  }
}

void TOrvValidador::ValidarCEP_() {
  // The value is padded whenever AjustarTamanho is set, and the trimmed UF is written back into
  // Complemento.
  if (AjustarTamanho) FDocto = PadLeft(Trim(FDocto), 8, '0');
  if (FDocto.size() != 8 || !SoDigitos(FDocto)) {
    FMsgErro = "CEP deve ter 8 dígitos. (Apenas números)";
    return;
  }
  Complemento = Trim(Complemento);
  if (!Complemento.empty()) {
    FMsgErro = validacao::MensagemUF(Complemento);
    if (!FMsgErro.empty()) return;
  }
  // Without a UF any range accepts; with one, only that UF's ranges accept. 01310100 falls in the
  // first SP range, and a value below 01000000 falls in none and fails.
  for (const auto& f : kFaixasCEP) {
    if (FDocto >= f.inicio && FDocto <= f.fim && (Complemento.empty() || Complemento == f.uf))
      return;
  }
  FMsgErro = Complemento.empty() ? "CEP inválido !" : "CEP inválido para " + Complemento + " !";
}

void TOrvValidador::ValidarCartao_() {
  if (!SoDigitos(FDocto)) {
    FMsgErro = "Cartão deve ter apenas Números";
    return;
  }
  int soma = 0, peso = 2;
  // From the second-to-last digit leftward the weights alternate 2, 1, and each product adds its
  // digit sum. The check digit tops the total up to a multiple of 10: for 79927398713 the sum is
  // 67, so 3 is expected. A single digit gives sum 0 and expects 0.
  for (int i = static_cast<int>(FDocto.size()) - 2; i >= 0; --i) {
    const int produto = Valor(FDocto[i]) * peso;
    soma += produto / 10 + produto % 10;
    peso = peso == 2 ? 1 : 2;
  }
  FDigitoCalculado = std::to_string((10 - soma % 10) % 10);
  if (FDigitoCalculado != FDocto.substr(FDocto.size() - 1)) {
    FMsgErro = "Numero do Cartão Inválido.";
    if (ExibeDigitoCorreto) FMsgErro += ".. Dígito calculado: " + FDigitoCalculado;
  }
}

void TOrvValidador::ValidarSuframa_() {
  // Only the first nine characters take part: eight digits of base and one check digit. Any
  // further digits are not checked.
  if (FDocto.size() < 9 || !SoDigitos(FDocto)) {
    FMsgErro = "Código SUFRAMA deve ter no mínimo 9 dígitos. (Apenas números)";
    return;
  }
  FCalcDigito->PrepararModulo11();
  FCalcDigito->Documento = FDocto.substr(0, 8);
  FCalcDigito->Calcular();
  FDigitoCalculado = std::to_string(FCalcDigito->DigitoFinal);
  if (FDigitoCalculado != FDocto.substr(8, 1)) {
    FMsgErro = "Número SUFRAMA inválido.";
    if (ExibeDigitoCorreto) FMsgErro += " Dígito calculado: " + FDigitoCalculado;
  }
}

void TOrvValidador::ValidarGTIN_() {
  if (!SoDigitos(FDocto)) {
    FMsgErro = "Código GTIN inválido, o código GTIN deve conter somente números.";
    return;
  }
  const size_t n = FDocto.size();
  if (n != 8 && n != 12 && n != 13 && n != 14) {
    FMsgErro = "Código GTIN inválido, o código GTIN deve ter 8, 12, 13 ou 14 caracteres.";
    return;
  }
  // The base is padded to 13 so its rightmost digit always gets weight 3, and the added zeros add
  // nothing. For 96385074 the sum is 86, so 4 is expected.
  const std::string base = PadLeft(FDocto.substr(0, n - 1), 13, '0');
  int soma = 0, peso = 3;
  for (auto it = base.rbegin(); it != base.rend(); ++it) {
    soma += Valor(*it) * peso;
    peso = peso == 3 ? 1 : 3;
  }
  FDigitoCalculado = std::to_string((10 - soma % 10) % 10);
  if (FDigitoCalculado != FDocto.substr(n - 1)) {
    FMsgErro = "Código GTIN inválido.";
    if (ExibeDigitoCorreto) FMsgErro += " Dígito calculado: " + FDigitoCalculado;
  }
}

void TOrvValidador::ValidarPrefixoGTIN_() {
  ValidarGTIN_();
  if (!FMsgErro.empty()) return;
  const std::string gtin = PadLeft(FDocto, 14, '0');
  // In the 14-digit form the prefix is characters 2 to 4, after the first digit. When the first
  // six characters are zeros, as for a padded 8-digit GTIN, characters 7 to 9 are read instead. So
  // 7891000315507 gives 789, and 96385074 gives 963.
  const std::string prefixo =
      gtin.compare(0, 6, "000000") != 0 ? gtin.substr(1, 3) : gtin.substr(6, 3);
  const int numero = std::stoi(prefixo);
  if (!PrefixoGS1Valido(numero)) {
    // The message quotes FDocumento as typed.
    FMsgErro = "Prefixo \"" + std::to_string(numero) + "\" do GTIN \"" + FDocumento +
               "\" informado inválido";
  }
}

void TOrvValidador::ValidarRenavam_() {
  AjustarTamanhoPara(11);
  if (FDocto.size() != 11 || !SoDigitos(FDocto)) {
    FMsgErro = "RENAVAM deve ter 11 dígitos. (Apenas números)";
    return;
  }
  static const int kPesos[10] = {3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
  int soma = 0;
  // Weights 3, 2, then 9 down to 2 apply over the first ten digits. (sum·10) mod 11 is the digit,
  // with 10 becoming 0.
  for (int i = 0; i < 10; ++i) soma += Valor(FDocto[i]) * kPesos[i];
  int digito = (soma * 10) % 11;
  if (digito == 10) digito = 0;
  FDigitoCalculado = std::to_string(digito);
  if (FDigitoCalculado != FDocto.substr(10, 1)) {
    FMsgErro = "RENAVAM inválido.";
    if (ExibeDigitoCorreto) FMsgErro += ".. Dígito calculado: " + FDigitoCalculado;
  }
}

void TOrvValidador::ValidarEmail_() {
  const std::string& e = FDocumento;  // as typed
  // The checks below read the raw text, while the emptiness test in Validar used the trimmed one.
  if (e.size() < 8) {
    FMsgErro = "e-mail não pode conter menos do que 8 caracteres!";
    return;
  }
  const size_t arroba = e.find('@');
  const auto& proibidos = CaracteresProibidosEmail();
  // The address needs one '@', some '.', no "..", no '.' or '@' at either end, no '.' beside the
  // '@', a '.' after it, and no forbidden byte. By the time e[arroba + 1] is read, the '@' is
  // known not to be the last character.
  const bool valido =
      arroba != std::string::npos && e.find('@', arroba + 1) == std::string::npos &&
      e.find('.') != std::string::npos && e.find("..") == std::string::npos &&
      e.front() != '.' && e.front() != '@' && e.back() != '.' && e.back() != '@' &&
      e[arroba + 1] != '.' && (arroba == 0 || e[arroba - 1] != '.') &&
      e.find('.', arroba + 1) != std::string::npos &&
      std::none_of(e.begin(), e.end(),
                   [&](char c) { return proibidos.test(static_cast<unsigned char>(c)); });
  if (!valido) FMsgErro = "e-mail inválido!";
}

void TOrvValidador::ValidarCNH_() {
  // No padding here: the value must already have 11 digits.
  if (FDocto.size() != 11 || !SoDigitos(FDocto)) {
    FMsgErro = "C.N.H. deve ter 11 dígitos. (Apenas números)";
    return;
  }
  if (DigitoRepetido(FDocto)) {
    FMsgErro = "C.N.H. não deve conter números repetidos !";
    return;
  }
  int soma = 0;
  for (int i = 0; i < 9; ++i) soma += Valor(FDocto[i]) * (9 - i);
  int d1 = soma % 11;
  // A first remainder of 10 becomes 0 and also takes 2 from the second sum. That sum wraps back by
  // 11 if it goes negative.
  const int ajuste = d1 == 10 ? -2 : 0;
  if (d1 > 9) d1 = 0;
  soma = 0;
  // The second digit uses the same nine digits with weights 1 to 9 from the left, the opposite
  // order to the first.
  for (int i = 0; i < 9; ++i) soma += Valor(FDocto[i]) * (i + 1);
  int d2 = soma % 11 + ajuste;
  if (d2 < 0) d2 += 11;
  if (d2 > 9) d2 = 0;
  FDigitoCalculado = std::to_string(d1) + std::to_string(d2);
  if (FDigitoCalculado != FDocto.substr(9, 2)) FMsgErro = "C.N.H. Inválida !!";
}

void TOrvValidador::ValidarPlaca_() {
  // Only the length and the letters/digits test are checked, not where letters and digits stand.
  if (FDocto.size() != 7 || !TextoSoLetrasEDigitos(FDocto))
    FMsgErro = "Placa deve ter 7 dígitos. (Somente letras e números)";
}

void TOrvValidador::ValidarCNS_() {
  AjustarTamanhoPara(15);
  // The characters themselves are not tested here. The first character picks the rule, and any
  // other first character fails.
  if (FDocto.size() != 15) {
    FMsgErro = "O número do Cartão Nacional do SUS deve ter 15 dígitos";
    return;
  }
  bool valido = false;
  const char primeiro = FDocto[0];
  if (primeiro == '1' || primeiro == '2') {
    const std::string base = FDocto.substr(0, 11);
    // Weights 5 to 15 apply over the eleven-digit base, with 15 on its leftmost digit. Only the
    // sum is used, not DigitoFinal.
    FCalcDigito->PesoInicial = 5;
    FCalcDigito->PesoFinal = 15;
    FCalcDigito->FormulaDigito = fdModulo11;
    FCalcDigito->Documento = base;
    FCalcDigito->Calcular();
    int soma = FCalcDigito->SomaDigitos;
    int digito = 11 - soma % 11;
    if (digito == 11) digito = 0;
    std::string esperado;
    // A digit of 10 is replaced: 2 is added to the sum, the digit is recomputed, and the number
    // must read base, "001", digit. Otherwise it must read base, "000", digit.
    if (digito == 10) {
      soma += 2;
      digito = 11 - soma % 11;
      esperado = base + "001" + std::to_string(digito);
    } else {
      esperado = base + "000" + std::to_string(digito);
    }
    valido = esperado == FDocto;
  } else if (primeiro == '7' || primeiro == '8' || primeiro == '9') {
    // The whole number, weighted 1 to 15 from the right, must give a sum divisible by 11.
    FCalcDigito->PesoInicial = 1;
    FCalcDigito->PesoFinal = 15;
    FCalcDigito->FormulaDigito = fdModulo11;
    FCalcDigito->Documento = FDocto;
    FCalcDigito->Calcular();
    valido = FCalcDigito->SomaDigitos % 11 == 0;
  }
  if (!valido) FMsgErro = "O número do Cartão Nacional do SUS informado é inválido!";
}

void TOrvValidador::ValidarIE_() {
  // Complemento supplies the UF, and the possibly padded value is copied back into FDocto.
  validacao::TVerificacaoIE v{FDocto, "", ""};
  validacao::VerificarInscricaoEstadual(v, Complemento, AjustarTamanho, ExibeDigitoCorreto);
  FDocto = v.docto;
  FMsgErro = v.mensagem;
  FDigitoCalculado = v.digitoCalculado;
}

// --- Functions -----------------------------------------------------------------

std::string ValidarDocumento(TOrvValTipoDocto TipoDocto, const std::string& Documento,
                             const std::string& Complemento) {
  // A fresh validator that returns messages only, raises no exceptions, and treats an empty value
  // as an error.
  TOrvValidador v;
  v.RaiseExcept = false;
  v.PermiteVazio = false;
  v.TipoDocto = TipoDocto;
  v.SetDocumento(Documento);
  v.Complemento = Complemento;
  return v.Validar() ? "" : v.MsgErro();
}

std::string ValidarCPF(const std::string& Documento) { return ValidarDocumento(docCPF, Documento); }
std::string ValidarCNPJ(const std::string& Documento) {
  return ValidarDocumento(docCNPJ, Documento);
}
std::string ValidarCNPJouCPF(const std::string& Documento) {
  // More than 11 characters left by OnlyNumber pick the CNPJ check; everything else is checked as
  // a CPF.
  return OnlyNumber(Documento).size() > 11 ? ValidarCNPJ(Documento) : ValidarCPF(Documento);
}
std::string ValidarIE(const std::string& AIE, const std::string& AUF) {
  return ValidarDocumento(docInscEst, AIE, AUF);
}
std::string ValidarGTIN(const std::string& AGTIN) { return ValidarDocumento(docGTIN, AGTIN); }
std::string ValidarPrefixoGTIN(const std::string& AGTIN) {
  return ValidarDocumento(docPrefixoGTIN, AGTIN);
}

// Weights run from Peso to Base, restarting from the right; remainders 0 and 1 give "0".
std::string Modulo11(const std::string& Documento, int32_t Peso, int32_t Base) {
  TOrvCalcDigito calc;
  calc.PesoInicial = Peso;
  calc.PesoFinal = Base;
  calc.FormulaDigito = fdModulo11;
  calc.Documento = Documento;
  calc.Calcular();
  return std::to_string(calc.DigitoFinal);
}

}  // namespace orv
