/*
 * Named constructors for EOrvDFeException: Create passes a Windows-1252 message through OrvStr,
 * and CreateSemOrvStr keeps the message as given.
 */
#include "foundation/base/exceptions.h"

#include "foundation/util/windows1252.h"

namespace orv {

EOrvDFeException EOrvDFeException::Create(const std::string& mensagemAnsi) {
  return EOrvDFeException(OrvStr(mensagemAnsi));
}

EOrvDFeException EOrvDFeException::CreateSemOrvStr(const std::string& mensagem) {
  return EOrvDFeException(mensagem);
}

}  // namespace orv
