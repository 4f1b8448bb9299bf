// nfe/document/writer/writer_common.h - small pieces shared by the group
// writers' files.
#pragma once
#include <string>

#include "foundation/base/currency.h"
#include "foundation/util/text_utils.h"

namespace orv::nfewriter {

inline constexpr char kInvalido[] = "Conteúdo inválido";
inline constexpr char kNumeroDoItem[] = "Numero do item";
inline const Currency kZero;

// Empty after trimming blanks.
inline bool Branco(const std::string& s) { return Trim(s).empty(); }

}  // namespace orv::nfewriter
