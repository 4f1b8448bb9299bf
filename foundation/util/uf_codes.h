// foundation/util/uf_codes.h - a Brazilian state's two-letter code (UF) and
// its IBGE number.
#pragma once
#include <cstdint>
#include <string>

namespace orv {

// The UF of an IBGE state code; 90 and 91 give "DF"; any other code gives
// the empty text.
std::string CodigoUFparaUF(int32_t codigo);

// The IBGE code of a UF, matched exactly (upper case, two letters); 0 for any
// other text, the empty text included.
int32_t CodigoIBGEdaUF(const std::string& UF);

}  // namespace orv
