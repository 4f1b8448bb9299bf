// foundation/util/line_breaking.h - texts cut into lines of a fixed width,
// and line breaks normalised or removed.
//
// Line breaks are CR LF unless said otherwise. Nothing here raises.
#pragma once
#include <cstdint>
#include <string>

namespace orv {

// The text cut into lines of at most Colunas bytes, each line (the last one
// too) ended by one LF; CR LF in the text counts as LF. A cut that would fall
// right after "<" or "</" moves two bytes on, so a line may hold two bytes
// more. A cut never splits a UTF-8 character: it moves back to the
// character's start (a character wider than the line is kept whole). With
// PadLinhas every line is filled with blanks to Colunas characters.
// NumMaxLinhas above 0 drops the text beyond that many lines. An empty text
// gives one line: Colunas blanks with PadLinhas, else empty. Colunas below 1
// cuts only at the text's own line breaks.
std::string AjustaLinhas(const std::string& Texto, int32_t Colunas, int32_t NumMaxLinhas = 0,
                         bool PadLinhas = false);

// The text wrapped so that lines hold at most Colunas characters, breaking
// after the last CaracterQuebrar (or line break) that fits; a line keeps the
// break character that ended it, a word longer than the line is cut, empty
// lines survive. Lines are separated by CR LF; the result ends with a line
// break only when the text did. Works in Windows-1252, so a character that
// page lacks is dropped (and an invalid UTF-8 byte is read as the
// Windows-1252 character of its value). Colunas below 1 gives the text
// unwrapped, with its line breaks as CR LF.
std::string QuebraLinhas(const std::string& Texto, int32_t Colunas, char CaracterQuebrar = ' ');

// ATexto without one trailing AQuebraLinha (empty means CR LF); unchanged
// when it does not end with it.
std::string RemoverQuebraLinhaFinal(const std::string& ATexto, const std::string& AQuebraLinha = "");

// When AText holds anything but blanks and control bytes: CR LF, then a lone
// CR, become LF, and then every LF becomes NewLineBreak (empty removes the
// breaks). Otherwise AText comes back unchanged.
std::string ChangeLineBreak(const std::string& AText, const std::string& NewLineBreak = ";");

}  // namespace orv
