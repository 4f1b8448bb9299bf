// dfe/masked_password.h - a password held scrambled in memory, so that it
// never sits there as plain text (not encryption: see StrCrypt).
#pragma once
#include <string>

namespace orv {

class TSenhaMascarada {
 public:
  // False (nothing changes, the key is kept) when the password is the one
  // held; otherwise a new nine-digit key is taken from the time of day
  // (hhnnsszzz) and the password stored scrambled under it.
  bool Definir(const std::string& ASenha);
  // The plain password.
  std::string Senha() const;

 private:
  std::string FSenhaMascarada;
  std::string FChave;
};

}  // namespace orv
