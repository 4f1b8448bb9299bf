// dfe/configuration/stored_secrets.h - the secrets of the configuration in
// its INI file: written enciphered, read in that form or in the forms older
// files hold.
#pragma once
#include <functional>
#include <string>

namespace orv {

class TMemIniFile;

// Writes the secret enciphered under ChaveCriptografiaINI (CifrarSegredo);
// an empty secret is written empty.
void GravarSegredo(TMemIniFile& AIni, const std::string& Secao, const std::string& Ident,
                   const std::string& Segredo, const std::string& ChaveCriptografiaINI);

// The secret under the key: deciphered when enciphered, otherwise what
// `FormaAntiga` makes of the stored text; `Padrao` when the key is missing.
std::string LerSegredo(const TMemIniFile& AIni, const std::string& Secao,
                       const std::string& Ident, const std::string& ChaveCriptografiaINI,
                       const std::function<std::string(const std::string&)>& FormaAntiga,
                       const std::string& Padrao = "");

// The older form of the passwords: Base64 of the password scrambled
// (StrCrypt) under `Chave`, or of the plain password when `Chave` is empty.
std::string SenhaDaFormaAntiga(const std::string& Valor, const std::string& Chave);

}  // namespace orv
