// foundation/dfe/base64.h - Base64 of RFC 4648 (standard alphabet, "="
// padding), as carried by signatures, hashes and compressed documents.
#pragma once
#include <string>

namespace orv {

// The Base64 text of the bytes, padded with "=".
std::string CodificarBase64(const std::string& Bytes);

// The bytes a Base64 text writes. Line breaks and blanks are skipped and the
// "=" padding may be missing. Raises EOrvDFeException "Conteúdo Base64
// inválido" on any other character outside the alphabet, on data after the
// padding, and on a length that no encoding produces.
std::string DecodificarBase64(const std::string& Texto);

}  // namespace orv
