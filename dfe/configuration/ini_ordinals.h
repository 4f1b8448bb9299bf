// dfe/configuration/ini_ordinals.h - enumerations stored in the INI file by
// their ordinals.
#pragma once
#include <cstdint>
#include <string>

#include "foundation/util/ini_file.h"

namespace orv {

// The ordinal stored under the key, or `Atual` when the key is missing or its
// value is not an ordinal of the enumeration (0 to `Ultimo`): an edited file
// never yields a member that does not exist.
template <typename E>
E LerOrdinal(const TMemIniFile& AIni, const std::string& Secao, const std::string& Chave,
             E Atual, E Ultimo) {
  const int32_t v = AIni.ReadInteger(Secao, Chave, static_cast<int32_t>(Atual));
  return (v < 0 || v > static_cast<int32_t>(Ultimo)) ? Atual : static_cast<E>(v);
}

template <typename E>
void GravarOrdinal(TMemIniFile& AIni, const std::string& Secao, const std::string& Chave, E Valor) {
  AIni.WriteInteger(Secao, Chave, static_cast<int32_t>(Valor));
}

}  // namespace orv
