// dfe/configuration/stored_secrets.cpp
#include "dfe/configuration/stored_secrets.h"

#include "dfe/configuration/ini_secrets.h"
#include "foundation/dfe/base64.h"
#include "foundation/util/files.h"
#include "foundation/util/ini_file.h"

namespace orv {

// An empty secret is written as an empty string, not enciphered, and LerSegredo reads it back as
// empty without deciphering.
void GravarSegredo(TMemIniFile& AIni, const std::string& Secao, const std::string& Ident,
                   const std::string& Segredo, const std::string& ChaveCriptografiaINI) {
  AIni.WriteString(Secao, Ident,
                   Segredo.empty() ? std::string() : CifrarSegredo(Segredo, ChaveCriptografiaINI));
}

// Checks in order: a missing key gives Padrao, an empty value gives empty rather than Padrao, a
// value in CifrarSegredo's form is deciphered (raising on a wrong key or altered text), and
// anything else goes to FormaAntiga.
std::string LerSegredo(const TMemIniFile& AIni, const std::string& Secao,
                       const std::string& Ident, const std::string& ChaveCriptografiaINI,
                       const std::function<std::string(const std::string&)>& FormaAntiga,
                       const std::string& Padrao) {
  if (!AIni.ValueExists(Secao, Ident)) return Padrao;
  const std::string valor = AIni.ReadString(Secao, Ident, "");
  if (valor.empty()) return "";
  if (SegredoEstaCifrado(valor)) return DecifrarSegredo(valor, ChaveCriptografiaINI);
  return FormaAntiga(valor);
}

// The Base64 is decoded first; StrCrypt unscrambles the bytes only under a non-empty Chave,
// otherwise the decoded bytes are the password.
std::string SenhaDaFormaAntiga(const std::string& Valor, const std::string& Chave) {
  const std::string bytes = DecodificarBase64(Valor);
  return Chave.empty() ? bytes : StrCrypt(bytes, Chave);
}

}  // namespace orv
