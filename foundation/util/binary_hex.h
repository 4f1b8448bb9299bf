// foundation/util/binary_hex.h - base-2 and hexadecimal texts, bytes of
// printer commands and bit tests.
#pragma once
#include <cstdint>
#include <string>

namespace orv {

// Exactly `digits` characters '0'/'1', the least significant bit last: the
// low `digits` bits of the value (300 in 8 digits is "00101100"). A value of
// 0 or below gives only zeros; digits 0 or below give the empty text.
std::string IntToBin(int32_t value, int32_t digits);

// The number a base-2 text writes: each '1' counts, any other byte counts as
// '0' ("1x1" is 5). Beyond 32 digits only the low 32 bits are kept.
int32_t BinarioParaInteiro(const std::string& AValue);

// BytesStr bytes of the value, least significant first (258 in 2 bytes is
// 02 01). Higher bytes are dropped; a negative value gives its two's
// complement bytes; bytes beyond the fourth are 00. BytesStr 0 or below
// gives the empty text.
std::string IntToLEStr(int32_t AInteger, int32_t BytesStr = 2);

// The bytes a hexadecimal text writes (either case): the text is trimmed,
// read in pairs from the start, an odd last character is ignored; each byte
// is taken as a Windows-1252 character and written in UTF-8 (so "E9" is "é").
// Raises EConvertError "\"<pair>\" não é um valor hexadecimal válido" on a
// pair that is not hexadecimal.
std::string HexToAscii(const std::string& HexStr);
// HexToAscii's result and true, or an empty result and false when it raises.
bool TentarHexToAscii(const std::string& HexStr, std::string& Resultado);

// Two upper-case hexadecimal digits for every byte.
std::string AsciiToHex(const std::string& ABinaryString);

// Bit numbers run from 0 (least significant) to 31; a larger number is taken
// modulo 32.
bool BitLigado(int32_t AValue, int32_t NumBit);
void LigarBit(int32_t& AValue, int32_t NumBit);

}  // namespace orv
