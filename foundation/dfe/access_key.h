// foundation/dfe/access_key.h - the 44-digit access key of fiscal documents:
// building, check digit, validity and the fields inside it.
//
// Layout (1-based positions): cUF 1-2, AAMM 3-6, CNPJ/CPF 7-20, mod 21-22,
// serie 23-25, nNF 26-34, tpEmis 35, cNF 36-43 (or site 36 + code 37-43),
// cDV 44. Model 59 keeps a nine-digit series at 23-31 and its code at 38-43;
// models 62, 66 and 99 a seven-digit code at 37-43.
//
// "Digits" below means the key with every non-digit dropped, so the
// extractors that read digits also take "NFe" + key or a key in groups.
#pragma once
#include <cstdint>
#include <string>

#include "foundation/util/date_time.h"

namespace orv {

// The key of the fields given. Numbers are written in decimal, left-filled
// with "0" to their widths (a longer one keeps its first digits); the
// document contributes its digits. AAMM is the issue date as YYMM after
// DataHoraDoCodigoUF. Numeric code -1 counts as 0, 0 draws a new code
// (always 8 digits) and any other negative code becomes 0; a code supplied
// is used as it is. Site -1 means none: the code takes 8 digits, else the
// site takes 1 and the code 7. Never raises.
std::string MontarChaveAcessoDFe(int32_t AUF, TDateTime ADataEmissao, const std::string& ACNPJCPF,
                                 int32_t AModelo, int32_t ASerie, int32_t ANumero,
                                 int32_t ATipoEmissao, int32_t ACodigo, int32_t ASite);

// A random code of ADigitos digits (1 to 9; any other width is taken as 8)
// from 0 up to, but excluding, the code of all nines, that
// CodigoNumericoDFeAceito accepts for ANumero.
int32_t SortearCodigoNumericoDFe(int32_t ANumero, int32_t ADigitos);

// False when ACodigo equals ANumero or one of the 20 simple sequences of its
// width (zero, one repeated digit, windows of 1234567890); only widths 7 and
// 8 have such sequences.
bool CodigoNumericoDFeAceito(int32_t ACodigo, int32_t ANumero, int32_t ADigitos);

// True when the digits of AChave are exactly 43; ADigito then holds the
// modulo-11 check digit (weights 2 to 9 from the right), else 0.
bool DigitoChaveAcessoCalculado(int32_t& ADigito, const std::string& AChave);

// True for 44 digits (other characters dropped) with the right check digit,
// a valid state code, a valid AAMM and a valid issuer's CNPJ or CPF. Never
// raises.
bool ChaveAcessoValida(const std::string& AChave);

// The same tests under the names the distribution service uses.
bool ChaveDFeValida(const std::string& AChave);
bool CalcularDigitoChaveDFe(int32_t& ADigito, const std::string& AChave);

// One of the 27 state codes, 90 or 91.
bool CodigoUFValido(int32_t ACodigoUF);
// Exactly four digits whose last two are a month 01 to 12; the year is free.
bool AnoMesValido(const std::string& AAAMM);

// Characters 21-22 of the key as given (no non-digits dropped).
std::string ModeloDaChaveAcesso(const std::string& AChave);
// Digits 1-2; 0 when they are not a number.
int32_t UFDaChaveAcesso(const std::string& AChave);
// Model 59 (digits 21-22): digits 23-31; any other model: digits 23-25.
int32_t SerieDaChaveAcesso(const std::string& AChave);
// Digits 26-34, the document's number (nNF) but in model 59, which keeps
// its series there; 0 when they are not a number.
int32_t NumeroDaChaveAcesso(const std::string& AChave);
// The numeric code by the model in digits 21-22: 59 digits 38-43; 62, 66
// and 99 digits 37-43; any other model digits 36-43. Raises EConvertError
// when the model is not a number (fewer than 21 digits).
int32_t CodigoNumericoDaChave(const std::string& AChave);
// Digit 35; 0 for model 59, which has no emission type.
int32_t TipoEmissaoDaChave(const std::string& AChave);
// The last digit; 0 for a text without digits.
int32_t DigitoDaChaveAcesso(const std::string& AChave);
// The issuer's CNPJ (characters 7-20) or CPF (characters 10-20), taken from
// the key as given, chosen by model, emission type and series: models 55
// and 65 carry a CPF in series 910-969, or under emission type 3 when
// character 30 is "2"; model 57 under emission type 3; model 58 in series
// 920-969. Other models give digits 7-20.
std::string DocumentoEmitenteDaChave(const std::string& AChave);

// The digits of AChave in groups of four, left to right, joined by one
// blank; the last group holds what is left.
std::string ChaveAcessoEmGrupos(const std::string& AChave);
// The trimmed number left-filled with "0" to nine characters (a longer one
// keeps its first nine) and shown as "000.001.234".
std::string NumeroDocumentoComPontos(const std::string& ANumero);

}  // namespace orv
