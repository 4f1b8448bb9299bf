// foundation/util/text_utils.h - character counts, padding, filters and tests
// on byte strings.
//
// Texts are UTF-8. The functions without the suffix A count UTF-8 characters
// by the rule of TamanhoCaractereUtf8 (windows1252.h): a byte that does not
// start a complete sequence, so every byte of invalid UTF-8, counts as one
// character of its own; nothing is ever repaired or dropped for being
// malformed. The A variants count bytes. Widths are signed; what a width of 0
// or below gives is said per function. No function here raises.
#pragma once
#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>

namespace orv {

// A set of byte values; all 256 may be members.
using TSetOfChars = std::bitset<256>;
// The set holding every byte of `chars`.
TSetOfChars ConjuntoDeCaracteres(const std::string& chars);

// --- Trimming and case (the class library's helpers) ------------------------

// Without the leading and/or trailing bytes 0x00 to 0x20.
std::string Trim(const std::string& s);
std::string TrimLeft(const std::string& s);
std::string TrimRight(const std::string& s);
// The same without a copy: the part of `s` that each keeps.
std::string_view TrimView(std::string_view s);
std::string_view TrimLeftView(std::string_view s);
std::string_view TrimRightView(std::string_view s);

// ASCII letters only; every other byte unchanged.
std::string UpperCase(const std::string& s);
inline char MaiusculaAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }
std::string LowerCase(const std::string& s);

// ASCII and Latin-1 letters (à..þ <-> À..Þ, ÿ -> Ÿ); every other character and
// every malformed byte unchanged. Byte positions never move, so a position
// found in the converted copy is valid in the original.
std::string AnsiUpperCase(const std::string& s);
std::string AnsiLowerCase(const std::string& s);

// --- Counting and cutting ----------------------------------------------------

// Number of UTF-8 characters (0 for the empty text).
int32_t TamanhoNativeString(const std::string& AString);

// The first ALen characters; the whole text when it has fewer or when ALen
// is negative; empty for ALen 0.
std::string LeftStrNativeString(const std::string& AString, int32_t ALen);

// --- Padding -----------------------------------------------------------------
// A shorter text is filled with Caracter up to nLen characters (bytes for the
// A variants): behind (Right), in front (Left) or half in front, rounded
// down, and the rest behind (Center). A longer text keeps its first nLen
// characters in every variant. The fill byte counts as one character whatever
// its value. nLen 0 gives the empty text; a negative nLen gives the whole
// text, or the empty text for the A variants.

std::string PadRight(const std::string& AString, int32_t nLen, char Caracter = ' ');
std::string PadLeft(const std::string& AString, int32_t nLen, char Caracter = ' ');
std::string PadCenter(const std::string& AString, int32_t nLen, char Caracter = ' ');
std::string PadRightA(const std::string& AAnsiString, int32_t nLen, char Caracter = ' ');
std::string PadLeftA(const std::string& AAnsiString, int32_t nLen, char Caracter = ' ');
std::string PadCenterA(const std::string& AAnsiString, int32_t nLen, char Caracter = ' ');

// The text justified to nLen characters by widening its separators: it is
// cut to nLen characters, trimmed when RemoverEspacos, and each Separador
// becomes a run of Caracter so that the runs fill the line, the rightmost
// runs one wider when the fill does not divide evenly. A text without
// Separador is padded on the right. When the visible text is longer than
// nLen the separators vanish. nLen 0 or below gives the empty text.
std::string PadSpace(const std::string& AString, int32_t nLen, const std::string& Separador,
                     char Caracter = ' ', bool RemoverEspacos = true);

// Tamanho blanks; empty for 0 or less.
std::string Space(int32_t Tamanho);

// Texto trimmed, then zeros put in front up to Tamanho characters; a longer
// text keeps its first Tamanho characters. Widths 0 and below act as in
// PadLeft (0: empty text; negative: the trimmed text).
std::string Poem_Zeros(const std::string& Texto, int32_t Tamanho);
// The decimal text of the number through the text form; a minus sign stays
// where it is, so -5 in 4 places is "00-5".
std::string Poem_Zeros(int64_t NumInteiro, int32_t Tamanho);
std::string IntToStrZero(int64_t NumInteiro, int32_t Tamanho);

// Without the leading '0' characters, keeping at least the last character
// ("000" gives "0"); the empty text stays empty.
std::string RemoveZerosEsquerda(const std::string& ANumStr);

// --- Filters (byte by byte, order kept) -------------------------------------

// '0' to '9'.
std::string OnlyNumber(const std::string& AValue);
// ASCII letters and digits; accented letters are dropped.
std::string OnlyAlphaNum(const std::string& AValue);
// The bytes that belong to SetOfChars; a multi-byte character survives
// whole only when all its bytes belong.
std::string OnlyCharsInSet(const std::string& AValue, const TSetOfChars& SetOfChars);

// Accented letters become plain ASCII letters (À..Ý -> A..Y, Ç -> C, Ø -> 0,
// ß -> B, ÷ -> / and so on); backspace, LF, CR and printable ASCII stay;
// every other character (tab, dashes, symbols) becomes one blank, and a
// character outside Windows-1252 is dropped. A malformed byte is read as the
// Windows-1252 character of its value.
std::string TiraAcentos(const std::string& AString);

// --- Tests -------------------------------------------------------------------

// No bytes at all (a text of blanks is not empty).
bool TextoVazio(const std::string& AValue);
bool TextoNaoVazio(const std::string& AValue);
// Not empty and every byte is '0' to '9'.
bool TextoDigitosNaoVazio(const std::string& AValue);
// Every byte is '0' to '9'; true for the empty text.
bool TextoSoDigitos(const std::string& AValue);
// Every byte an ASCII letter or digit; true for the empty text.
bool TextoSoLetrasEDigitos(const std::string& AValue);
// Every byte a hexadecimal digit (either case); true for the empty text.
bool TextoSoHexadecimal(const std::string& AValue);
// Every byte '0' or '1'; true for the empty text.
bool TextoSoBinario(const std::string& AValue);
// Length a positive multiple of 4, '=' only in the last two places (and only
// trailing), every other byte of the standard Base64 alphabet.
bool TextoEhBase64(const std::string& AValue);

bool CaractereEhLetra(char C);            // A-Z, a-z
bool CaractereEhDigito(char C);           // 0-9
bool CaractereEhLetraOuDigito(char C);
bool CaractereEhHexadecimal(char C);      // 0-9, A-F, a-f
bool CaractereEhBinario(char C);          // 0, 1
bool CaractereEhBase64(char C);           // A-Z, a-z, 0-9, +, /

// AValue itself (untrimmed) when AValue, trimmed when DoTrim, is not empty;
// DefaultValue otherwise.
std::string IfEmptyThen(const std::string& AValue, const std::string& DefaultValue,
                        bool DoTrim = true);

// --- Substrings (bytes) ------------------------------------------------------

// Occurrences of SubTexto in Texto, the search restarting one byte after each
// hit ("aa" occurs twice in "aaa"); 0 when SubTexto is empty.
int32_t ContarOcorrencias(const std::string& Texto, const std::string& SubTexto);

// 1-based position of the last occurrence of SubTexto in Texto (overlapping
// hits allowed); 0 when there is none or SubTexto is empty. Note the order of
// the arguments: the text searched for comes first.
int32_t PosicaoUltimaOcorrencia(const std::string& SubTexto, const std::string& Texto);

// Position of Padrao in Texto from De, as std::string::find, but through
// memmem: find stops at every byte equal to the pattern's first, which in a
// document is every '<'.
size_t ProcurarTexto(std::string_view Texto, std::string_view Padrao, size_t De = 0);

// The one-byte text holding AByte (used to build printer commands).
std::string ByteComoCaractere(uint8_t AByte);

}  // namespace orv
