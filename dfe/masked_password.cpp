// dfe/masked_password.cpp
#include "dfe/masked_password.h"

#include "foundation/util/date_text.h"
#include "foundation/util/files.h"

namespace orv {

bool TSenhaMascarada::Definir(const std::string& ASenha) {
  // Scrambling the new password under the current key and comparing it avoids unmasking the stored
  // one; on a match, key and value both stay.
  if (!FChave.empty() && StrCrypt(ASenha, FChave) == FSenhaMascarada) return false;
  FChave = FormatDateTimeBr(Now(), "hhnnsszzz");
  FSenhaMascarada = StrCrypt(ASenha, FChave);
  return true;
}

std::string TSenhaMascarada::Senha() const { return StrCrypt(FSenhaMascarada, FChave); }

}  // namespace orv
