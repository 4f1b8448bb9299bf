// dfe/backends/icp_brasil_fields.h - the holder's CNPJ or CPF from the
// ICP-Brasil other-names of a certificate's extensions.
#pragma once
#include <string>
#include <vector>

namespace orv {

// `Extensoes` holds the data bytes of each extension, in certificate order.
// The CNPJ: the first 14 characters of the 2.16.76.1.3.3 value (bytes below
// 33 trimmed from both ends); when there is none, the CPF: the 11
// characters from the 9th on of the 2.16.76.1.3.1 value (after the birth
// date). Empty when neither is present.
std::string DocumentoDosCamposICPBrasil(const std::vector<std::string>& Extensoes);

}  // namespace orv
