// pos/data/typed_number.h - a number as the operator types it in the cart's
// grid and before the "*" of an item entry.
#pragma once
#include <string>

namespace pdv {

// The text read as one number, its last "." or "," the decimal separator
// ("0,5", "2.5", "1.000" as 1), or with points grouping thousands before one
// comma ("1.234,56"). Text with more separators than that ("1,2,3", "1,,2",
// "1.2.3") names no one number: it raises orv::EConvertError, as text that
// is no number does, rather than being read with the separators dropped.
double LerNumeroDigitado(const std::string& texto);

}  // namespace pdv
