// foundation/dfe/fiscal_code_validators.h - boolean tests of the coded fields
// of a fiscal document (municipality and country codes, UF, registrations,
// export and drawback numbers, service codes). None raises: malformed input
// gives false (or -1). The caller chooses the message.
#pragma once
#include <cstdint>
#include <string>

namespace orv {

// 9999999 (exterior), one of the nine listed codes whose check digit breaks
// the rule, or seven digits of a valid state (CodigoUFValido), digits 3-6 not
// "0000", and the modulo-10 check digit with weights 1,2,1,2,1,2.
bool CodigoMunicipioValido(int32_t ACodigo);

// 1 when the code (its last four digits, left-filled with "0") is one of the
// listed codes whose check digit breaks the rule, 0 when its check digit is
// right, -1 when it is wrong.
int32_t DigitoCodigoPaisConfere(int32_t ACodigo);

// One of the 27 UF abbreviations or "EX", matched exactly (upper case).
bool SiglaUFValida(const std::string& ASigla);

// True exactly when the matching validator of validator.h returns "".
bool CNPJValido(const std::string& ADocumento);
bool CPFValido(const std::string& ADocumento);
bool CNPJouCPFValido(const std::string& ADocumento);
bool InscricaoEstadualValida(const std::string& AIE, const std::string& AUF);
bool GTINValido(const std::string& AGTIN);
bool PrefixoGTINValido(const std::string& AGTIN);

// Not empty and every character a decimal digit.
bool TextoSoDeDigitos(const std::string& ATexto);

// The first nine digits of the text (non-digits dropped) with a modulo-11
// ninth digit; fewer than nine digits: false.
bool InscricaoSuframaValida(const std::string& AInscricao);

// Empty, "000000000000", or twelve digits whose first two are the current
// year (two digits) give or take one and whose last three are 001 to 999.
bool RegistroExportacaoValido(const std::string& AnRE);
// Nine digits (of eleven, the first two are dropped) whose first two are the
// current year (two digits) give or take two, with a modulo-11 ninth digit.
bool AtoDrawbackValido(const std::string& AnDraw);
// Twenty digits; the last two are modulo-11 digits with weights 1 upward
// from the right.
bool NumeroRECOPIValido(const std::string& AnRECOPI);
// Two ASCII letters followed by four digits.
bool CodigoNVEValido(const std::string& ANVE);

// A code of the national service list (101 is item 1.01).
bool ItemListaServicoValido(int32_t ACodigo);

// Model 1, or from layout 4.00 on (and for a version that is not a number)
// also model 2.
bool ModeloNFReferenciadaValido(int32_t AModelo, double AVersao);

}  // namespace orv
