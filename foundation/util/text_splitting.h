// foundation/util/text_splitting.h - finding a text between markers and
// splitting delimited texts.
//
// Byte strings; invalid UTF-8 is handled byte for byte. Nothing here raises.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/base/string_list.h"

namespace orv {

// The parts of a split text.
using TSplitResult = std::vector<std::string>;

// The text between the first Inicio and the first Fim after it (the markers
// included with IncluiInicioFim); empty when Inicio does not occur, Fim does
// not follow it, or either marker is empty.
std::string RetornarConteudoEntre(const std::string& Frase, const std::string& Inicio,
                                  const std::string& Fim, bool IncluiInicioFim = false);

// The first of the candidate delimiters (";,|" when empty), in their own
// order, that occurs in the text; a blank when none does.
char LocalizarDelimitadorNoTexto(const std::string& ATexto, const std::string& ADelimitadores = "");

// Splits ATexto at every ADelimitador (strictly: blanks stay in the parts)
// and appends the parts to ALista; returns their number. A part that begins
// with AQuoteChar runs to the next AQuoteChar that is not doubled and is
// taken without its quotes, a doubled quote standing for one; bytes between
// the closing quote and the next delimiter are kept, appended to the part;
// an unclosed quote runs to the end. A leading or trailing delimiter yields
// an empty part. AQuoteChar 0 turns quoting off. An empty text appends
// nothing and returns 0.
int32_t AcrescentarTextoDelimitado(const std::string& ATexto, char ADelimitador,
                                   TStringList& ALista, char AQuoteChar);

// The parts of ATexto split as above with '"' as the quote character;
// returns their number.
int32_t DividirTextoPorDelimitador(char ADelimitador, const std::string& ATexto,
                                   TSplitResult& AResultado);

// True when some non-empty item of ALista ("|item1|item2|") occurs in '|' +
// ATexto with a '|' in front: the text begins with the item or holds '|'
// followed by it.
bool ItemDaListaNoTexto(const std::string& ATexto, const std::string& ALista);

}  // namespace orv
