// foundation/util/number_format.h - numbers written and read as text: the
// Brazilian notation of printed amounts and the '.' notation of layout fields.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <system_error>

namespace orv {

// The process number format. The program serves Brazilian systems, so it is
// fixed at ',' for decimals and '.' for thousands rather than read from the
// machine's locale (which on a server is usually C).
struct TFormatoNumerico {
  char DecimalSeparator = ',';
  char ThousandSeparator = '.';
};
const TFormatoNumerico& FormatoNumericoProcesso();

// The masks of FormatFloatBr, in this order (the ordinals are stored).
enum TFormatMask : uint8_t {
  fmInteiro4Dec2,   // "#,##0.00"
  fmInteiro7Dec2,   // "#,###,##0.00"
  fmInteiro9Dec2,   // "###,###,##0.00"
  fmInteiro10Dec2,  // "#,###,###,##0.00"
  fmInteiro13Dec2,  // "#,###,###,###,##0.00"
  fmInteiro15Dec2,  // "###,###,###,###,##0.00"
  fmDec3,           // ",0.000"
  fmDec4,           // ",0.0000"
  fmPercentual      // "#00%": not multiplied by 100
};
// The mask text of a member ("" for a value outside the enumeration).
std::string MascaraDoFormato(TFormatMask AFormat);

// "0" when DecimalDigits is below 1; otherwise "," (only with
// UseThousandSeparator), "0." and DecimalDigits zeros: ",0.00" by default.
std::string FloatMask(int16_t DecimalDigits = 2, bool UseThousandSeparator = true);

// Mask syntax: '0' a digit always, '#' a digit only when significant, the
// first '.' the decimal point (the '0' after it are decimals always written,
// the '#' after them decimals written when not zero), ',' before the point
// groups the integer digits in threes, any other character is copied (those
// before the first digit in front of the number, the rest behind it). The
// value is rounded to the mask's decimals on its first 18 significant decimal
// digits, a half going away from zero (0.125 with two decimals is "0,13"). A
// negative value gets a leading '-' unless it rounds to zero. NaN and the
// infinities are written "NAN", "INF" and "-INF".

// AValue written with AFormat (empty means ",0.00"), ',' for decimals and '.'
// for thousands.
std::string FormatFloatBr(double AValue, const std::string& AFormat = "");
// AValue written with the member's mask; a value above 999 whose text came
// out without a '.' (the mask groups but the text does not) is written again
// with ",0.00".
std::string FormatFloatBr(TFormatMask AFormat, double AValue);

// AValue in the process format: with AFormat empty the general format (up to
// 15 significant digits, exponent form such as "1E20" or "1,5E-7" from 10^15
// on and below 0.00001), else the mask AFormat; then the thousands separator
// is removed and the decimal separator becomes SeparadorDecimal.
std::string FloatToString(double AValue, char SeparadorDecimal = '.',
                          const std::string& AFormat = "");

// The number of a text: trimmed, '.' and ',' both taken as the decimal
// separator, and only the last of them kept ("1.234,56" and "1,234.56" both
// read 1234.56); then an optional sign, digits, the separator, digits and an
// optional exponent. Raises EConvertError "\"<text>\" não é um valor numérico
// válido" otherwise (the empty text included).
double TextoParaFloat(const std::string& AValue);

// The number of a layout field, strictly: an optional sign, digits with at
// most one decimal separator ('.' or ','), an optional exponent and nothing
// else (no blanks, thousands separators, "NaN", "inf" or "0x"). Gives
// std::errc::invalid_argument when the text is not such a number and
// std::errc::result_out_of_range when it lies outside a double's range (an
// underflow to zero included); Valor is set only on success.
std::errc TextoParaFloatEstrito(std::string_view AValue, double& Valor);

// The default when the text is empty or TextoParaFloat raises.
double TextoParaFloatPadrao(const std::string& AValue, double ValorPadrao = 0);

// A text of digits read with the decimal separator put Decimais characters
// from the right ("12345", 2 -> 123.45; "5", 2 -> 0.05); a shorter text gets
// zeros in front. Raises EConvertError when the result is not a number.
double TextoDecimalImplicitoParaFloat(const std::string& AValue, uint16_t Decimais);

bool ValorZero(double AValue);       // exactly 0
bool ValorNaoZero(double AValue);
bool ValorZero(int32_t AValue);
bool ValorNaoZero(int32_t AValue);

}  // namespace orv
