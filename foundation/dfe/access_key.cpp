// foundation/dfe/access_key.cpp
#include "foundation/dfe/access_key.h"

#include <array>
#include <chrono>
#include <random>

#include "foundation/base/exceptions.h"
#include "foundation/conversions/general_enums.h"
#include "foundation/dfe/fiscal_code_validators.h"
#include "foundation/util/integer_text.h"
#include "foundation/util/text_utils.h"
#include "foundation/util/time_zone.h"
#include "foundation/validation/validator.h"

namespace orv {
namespace {

// Characters APos (1-based) to APos + ALen - 1, as far as the text goes.
std::string Copia(const std::string& s, size_t APos, size_t ALen) {
  // Positions are 1-based: APos 0 or past the end gives empty text, and a length that runs past
  // the end is cut, so Copia("12345", 4, 5) gives "45".
  if (APos < 1 || APos > s.size()) return {};
  return s.substr(APos - 1, ALen);
}


// Codes too easy to guess: zero, one repeated digit, and the windows of the
// repeating sequence 1234567890.
constexpr std::array<int32_t, 20> kCodigosProibidos7 = {
    0,       1111111, 2222222, 3333333, 4444444, 5555555, 6666666,
    7777777, 8888888, 9999999, 1234567, 2345678, 3456789, 4567890,
    5678901, 6789012, 7890123, 8901234, 9012345, 123456};
// The last entry is the window 01234567 read as a number, just as the 7-digit list ends with
// 0123456 read as 123456.
constexpr std::array<int32_t, 20> kCodigosProibidos8 = {
    0,        11111111, 22222222, 33333333, 44444444, 55555555, 66666666,
    77777777, 88888888, 99999999, 12345678, 23456789, 34567890, 45678901,
    56789012, 67890123, 78901234, 89012345, 90123456, 1234567};

std::mt19937& GeradorAleatorio() {
  // Seeded once, on the first call, from the system clock; every later draw continues the same
  // sequence.
  static std::mt19937 gerador(static_cast<std::mt19937::result_type>(
      std::chrono::system_clock::now().time_since_epoch().count()));
  return gerador;
}

// Both bounds are inclusive, so series 910 and 969 both count.
bool SerieEntre(const std::string& AChave, int32_t de, int32_t ate) {
  const int32_t serie = SerieDaChaveAcesso(AChave);
  return serie >= de && serie <= ate;
}

}  // namespace

std::string MontarChaveAcessoDFe(int32_t AUF, TDateTime ADataEmissao, const std::string& ACNPJCPF,
                                 int32_t AModelo, int32_t ASerie, int32_t ANumero,
                                 int32_t ATipoEmissao, int32_t ACodigo, int32_t ASite) {
  // -1 and 0 both mean that no code was given and both lead to a drawn 8-digit code; a value below
  // -1 skips the draw and becomes 0.
  int32_t codigo = ACodigo == -1 ? 0 : ACodigo;
  if (codigo == 0) codigo = SortearCodigoNumericoDFe(ANumero, 8);
  if (codigo < -1) codigo = 0;

  uint16_t ano, mes, dia;
  // Year and month come from the date as returned by DataHoraDoCodigoUF for the state code; only
  // the year modulo 100 is written.
  DecodeDate(DataHoraDoCodigoUF(AUF, ADataEmissao), ano, mes, dia);

  // Widths 2+2+2+14+2+3+9+1 make 35 digits; the 8 code places below bring the key to the 43 digits
  // that DigitoChaveAcessoCalculado requires.
  std::string chave = Poem_Zeros(AUF, 2) + IntToStrZero(ano % 100, 2) + IntToStrZero(mes, 2) +
                      Poem_Zeros(OnlyNumber(ACNPJCPF), 14) + Poem_Zeros(AModelo, 2) +
                      Poem_Zeros(ASerie, 3) + Poem_Zeros(ANumero, 9) +
                      Poem_Zeros(ATipoEmissao, 1);
  // With ASite -1 the code fills all 8 places; otherwise the site digit takes the first place and
  // the code the other 7.
  if (ASite == -1)
    chave += Poem_Zeros(codigo, 8);
  else
    chave += Poem_Zeros(ASite, 1) + Poem_Zeros(codigo, 7);

  int32_t digito = 0;
  // The result is not checked; if the text is not 43 digits long, the digit stays 0.
  DigitoChaveAcessoCalculado(digito, chave);
  return chave + std::to_string(digito);
}

int32_t SortearCodigoNumericoDFe(int32_t ANumero, int32_t ADigitos) {
  // A digit count outside 1 to 9 falls back to 8, which keeps the run of nines below the int32
  // limit: 8 gives 99999999.
  if (ADigitos < 1 || ADigitos > 9) ADigitos = 8;
  int32_t todosNoves = 9;
  for (int32_t i = 1; i < ADigitos; ++i) todosNoves = todosNoves * 10 + 9;
  // The upper bound is one below all nines, so 8 digits draw from 0 to 99999998.
  std::uniform_int_distribution<int32_t> sorteio(0, todosNoves - 1);
  int32_t codigo;
  do {
    codigo = sorteio(GeradorAleatorio());
  } while (!CodigoNumericoDFeAceito(codigo, ANumero, ADigitos));
  return codigo;
}

bool CodigoNumericoDFeAceito(int32_t ACodigo, int32_t ANumero, int32_t ADigitos) {
  // A code equal to the document number is refused whatever the digit count.
  if (ACodigo == ANumero) return false;
  const int32_t* inicio = nullptr;
  if (ADigitos == 7) inicio = kCodigosProibidos7.data();
  if (ADigitos == 8) inicio = kCodigosProibidos8.data();
  // Only 7 and 8 digits have forbidden lists; for any other count every code except the number is
  // accepted.
  if (inicio == nullptr) return true;
  for (const int32_t* p = inicio; p != inicio + 20; ++p) {
    if (*p == ACodigo) return false;
  }
  return true;
}

bool DigitoChaveAcessoCalculado(int32_t& ADigito, const std::string& AChave) {
  ADigito = 0;
  const std::string digitos = OnlyNumber(AChave);
  // Non-digits are dropped first, so a key with spaces or dots works if it holds 43 digits; any
  // other count gives false with the digit 0.
  if (digitos.size() != 43) return false;
  // The text from Modulo11 is read as an integer, 0 if it is not numeric.
  ADigito = StrToIntDef(Modulo11(digitos, 2, 9), 0);
  return true;
}

bool ChaveAcessoValida(const std::string& AChave) {
  // Any exception thrown by the helpers below counts as an invalid key.
  try {
    const std::string digitos = OnlyNumber(AChave);
    if (digitos.size() != 44) return false;
    int32_t digito = 0;
    // The digit is recomputed from the first 43 digits and compared with the 44th.
    if (!DigitoChaveAcessoCalculado(digito, digitos.substr(0, 43))) return false;
    if (digito != digitos[43] - '0') return false;
    if (!CodigoUFValido(UFDaChaveAcesso(digitos))) return false;
    // Positions 3 to 6 hold year and month; any two-digit year passes, and only the month is
    // range-checked.
    if (!AnoMesValido(digitos.substr(2, 4))) return false;
    const std::string documento = DocumentoEmitenteDaChave(digitos);
    // An 11-character document is checked as a CPF, and anything else as a CNPJ.
    return documento.size() == 11 ? CPFValido(documento) : CNPJValido(documento);
  } catch (...) {
    return false;
  }
}

// Same result as ChaveAcessoValida.
bool ChaveDFeValida(const std::string& AChave) { return ChaveAcessoValida(AChave); }

bool CalcularDigitoChaveDFe(int32_t& ADigito, const std::string& AChave) {
  return DigitoChaveAcessoCalculado(ADigito, AChave);
}

bool CodigoUFValido(int32_t ACodigoUF) {
  // 90 and 91 are the codes of federal bodies (the national environment).
  if (ACodigoUF == 90 || ACodigoUF == 91) return true;
  for (int32_t codigo : CodigosIBGEUF) {
    if (codigo == ACodigoUF) return true;
  }
  return false;
}

bool AnoMesValido(const std::string& AAAMM) {
  if (AAAMM.size() != 4 || !TextoSoDigitos(AAAMM)) return false;
  const int32_t mes = StrToIntDef(AAAMM.substr(2, 2), 0);
  return mes >= 1 && mes <= 12;
}

std::string ModeloDaChaveAcesso(const std::string& AChave) { return Copia(AChave, 21, 2); }

int32_t UFDaChaveAcesso(const std::string& AChave) {
  return StrToIntDef(Copia(OnlyNumber(AChave), 1, 2), 0);
}

int32_t SerieDaChaveAcesso(const std::string& AChave) {
  const std::string digitos = OnlyNumber(AChave);
  // Model 59 keys take nine digits from position 23; all other keys take the three-digit series at
  // positions 23 to 25.
  if (Copia(digitos, 21, 2) == "59") return StrToIntDef(Copia(digitos, 23, 9), 0);
  return StrToIntDef(Copia(digitos, 23, 3), 0);
}

int32_t NumeroDaChaveAcesso(const std::string& AChave) {
  return StrToIntDef(Copia(OnlyNumber(AChave), 26, 9), 0);
}

int32_t CodigoNumericoDaChave(const std::string& AChave) {
  const std::string digitos = OnlyNumber(AChave);
  // The numeric code always ends at position 43, just before the check digit, and its start moves
  // with the model: 6 digits for 59, 7 for 62, 66 and 99, and 8 otherwise.
  switch (StrToInt(Copia(digitos, 21, 2))) {
    case 59:
      return StrToIntDef(Copia(digitos, 38, 6), 0);
    case 62:
    case 66:
    case 99:
      return StrToIntDef(Copia(digitos, 37, 7), 0);
    default:
      return StrToIntDef(Copia(digitos, 36, 8), 0);
  }
}

int32_t TipoEmissaoDaChave(const std::string& AChave) {
  const std::string digitos = OnlyNumber(AChave);
  // Model 59 keys have no emission type, so 0 is returned; other keys read position 35.
  if (Copia(digitos, 21, 2) == "59") return 0;
  return StrToIntDef(Copia(digitos, 35, 1), 0);
}

int32_t DigitoDaChaveAcesso(const std::string& AChave) {
  const std::string digitos = OnlyNumber(AChave);
  // The last digit found, or 0 for a key with no digits; the length is not checked.
  return digitos.empty() ? 0 : digitos.back() - '0';
}

std::string DocumentoEmitenteDaChave(const std::string& AChave) {
  bool ehCPF = false;
  // Models 55 and 65 mark a CPF by emission type 3 with a 2 at position 30, or otherwise by a
  // series from 910 to 969; model 57 by emission type 3 alone; model 58 by a series from 920 to
  // 969.
  switch (StrToIntDef(Copia(AChave, 21, 2), 0)) {
    case 55:
    case 65:
      // Contingency keys of CPF issuers flag the CPF inside the number.
      ehCPF = TipoEmissaoDaChave(AChave) == 3 ? StrToIntDef(Copia(AChave, 30, 1), 0) == 2
                                              : SerieEntre(AChave, 910, 969);
      break;
    case 57:
      ehCPF = TipoEmissaoDaChave(AChave) == 3;
      break;
    case 58:
      ehCPF = SerieEntre(AChave, 920, 969);
      break;
    default:
      return Copia(OnlyNumber(AChave), 7, 14);
  }
  // The 11 digits of a CPF sit at positions 10 to 20, the right end of the 14-place document field
  // that starts at position 7.
  return ehCPF ? Copia(AChave, 10, 11) : Copia(AChave, 7, 14);
}

std::string ChaveAcessoEmGrupos(const std::string& AChave) {
  const std::string digitos = OnlyNumber(AChave);
  std::string grupos;
  // Groups of four separated by spaces: 44 digits give eleven groups, and a digit count not
  // divisible by 4 leaves a shorter last group.
  for (size_t i = 0; i < digitos.size(); i += 4) {
    if (i > 0) grupos += ' ';
    grupos += digitos.substr(i, 4);
  }
  return grupos;
}

std::string NumeroDocumentoComPontos(const std::string& ANumero) {
  const std::string numero = Poem_Zeros(ANumero, 9);
  // Splits the nine-character text into three groups of three, so "000001234" gives "000.001.234".
  return numero.substr(0, 3) + "." + numero.substr(3, 3) + "." + numero.substr(6, 3);
}

}  // namespace orv
