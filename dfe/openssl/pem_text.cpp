// dfe/openssl/pem_text.cpp
#include "dfe/openssl/pem_text.h"

#include "foundation/base/string_list.h"
#include "foundation/dfe/base64.h"
#include "foundation/util/text_utils.h"

namespace orv {
namespace {

// Plain, case-sensitive substring search for any of the three markers; ConverterPEMparaDER passes
// an upper-cased line so that lower-case markers match too.
bool ContemAlgum(const std::string& linha, const char* const (&marcas)[3]) {
  for (const char* m : marcas)
    if (linha.find(m) != std::string::npos) return true;
  return false;
}

constexpr const char* kInicios[3] = {"BEGIN CERTIFICATE", "BEGIN RSA", "BEGIN PRIVATE"};
constexpr const char* kFins[3] = {"END CERTIFICATE", "END RSA", "END PRIVATE"};

}  // namespace

// Only an END at or after the first BEGIN counts, so "END ... BEGIN" is not PEM.
bool EhTextoPEM(const std::string& AText) {
  const size_t inicio = AText.find("BEGIN");
  return inicio != std::string::npos && AText.find("END", inicio) != std::string::npos;
}

std::string ConverterPEMparaDER(const std::string& AText) {
  if (!EhTextoPEM(AText)) return "";
  TStringList linhas;
  linhas.SetText(AText);
  bool dentro = false;
  std::string base64;
  for (const std::string& linha : linhas.Strings) {
    const std::string maiuscula = UpperCase(linha);
    if (!dentro) {
      // The marker line itself is never gathered; Base64 starts on the next line.
      dentro = ContemAlgum(maiuscula, kInicios);
      continue;
    }
    if (ContemAlgum(maiuscula, kFins)) break;
    // A blank line drops what was gathered so far, which removes an encrypted key's headers; the
    // original line, not its upper-cased copy, is appended.
    if (Trim(linha).empty())
      base64.clear();
    else
      base64 += linha;
  }
  return DecodificarBase64(base64);
}

}  // namespace orv
