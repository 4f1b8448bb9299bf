// foundation/validation/document_formatters.h - printed forms of document
// numbers. They never validate: a short number is padded with zeros where
// the mask has room. None raises.
#pragma once
#include <cstdint>
#include <string>

namespace orv {

// The mask with its '*' filled from the right by the value's characters from
// the right (value trimmed first); missing characters become '0', surplus
// ones are dropped from the value's left.
std::string FormatarMascaraNumerica(const std::string& ANumValue, const std::string& Mascara);

std::string FormatarCPF(const std::string& AValue);    // 999.999.999-99
std::string FormatarCNPJ(const std::string& AValue);   // 99.999.999/9999-99, letters kept
// CNPJ form for 14 letters/digits, CPF form otherwise, empty when none.
std::string FormatarCNPJouCPF(const std::string& AValue);
std::string MascaraIE(const std::string& AValue, const std::string& UF);
// "ISENTO" (any case, trimmed) is returned unchanged.
std::string FormatarIE(const std::string& AValue, const std::string& UF);
std::string FormatarCEP(const std::string& AValue);  // 99999-999
std::string FormatarCEP(int64_t AValue);
std::string FormatarFone(const std::string& AValue, const std::string& DDDPadrao = "");

}  // namespace orv
