// posprinter/printer/amount_lines.h - lines of a receipt laid out for the
// printer's columns so that an amount is never cut by a padding nor split by
// the printer's own wrapping at the end of a line. Texts hold no tags: the
// caller puts them around the lines.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace orv {

// ATexto padded with blanks to ALargura characters, behind (Right) or in
// front (Left); a longer text stays whole, where PadRight and PadLeft cut it.
std::string PadRightInteiro(const std::string& ATexto, int32_t ALargura);
std::string PadLeftInteiro(const std::string& ATexto, int32_t ALargura);

// ATexto with "|" where the fill goes: one line, PadSpace (ATexto, AColunas,
// "|"), when its characters fit AColunas with a blank at least for each "|"
// (the ends trimmed). Otherwise nothing is cut: the text
// after the last "|" (the amount) goes to a line of its own, right-aligned,
// and what stands before it is laid out the same way on the lines above; a
// text without "|" wider than the line is wrapped at its blanks.
std::vector<std::string> LinhasJustificadas(const std::string& ATexto, int32_t AColunas);

// ATexto, a blank and AValor on one line when they fit AColunas; otherwise
// ATexto (wrapped at its blanks) and then AValor alone, right-aligned.
std::vector<std::string> LinhasTextoEValor(const std::string& ATexto, const std::string& AValor,
                                           int32_t AColunas);

// The lines as one entry of the printer's buffer: joined by CR LF.
std::string JuntarLinhas(const std::vector<std::string>& ALinhas);

}  // namespace orv
