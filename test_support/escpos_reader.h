// test_support/escpos_reader.h - a small ESC/POS reader for the tests: it
// cuts a byte stream into text and commands and says where it stops making
// sense (a command cut short, an unknown command, a stray control byte, a
// length field that disagrees with the data it frames).
//
// It knows the commands the ESC/POS family of models sends; add a row to
// its table (escpos_reader.cpp) when a model sends one more.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orv::teste {

struct TItemEscPos {
  bool Comando = false;  // false: a run of printable text
  std::string Nome;      // "ESC !", "GS ( k", ...; empty for text
  std::string Bytes;     // the whole command, or the text
};

struct TLeituraEscPos {
  std::vector<TItemEscPos> Itens;
  std::string Erro;    // empty when the whole stream was read
  size_t Posicao = 0;  // where the error starts
};

TLeituraEscPos LerEscPos(const std::string& ABytes);

// Success when the stream reads to its end, else the error, its position and
// the bytes around it in hexadecimal.
::testing::AssertionResult EscPosBemFormado(const std::string& ABytes);

// The command names in order, text runs as "texto" ("ESC a|texto|LF").
std::string NomesEscPos(const std::string& ABytes);

// A line as the printer prints it: the text up to LF (CR and other
// commands left out) and its width in dots: 12 a character in font A, 9 in
// font B (ESC ! bit 0, ESC M 1), times the width that ESC ! bit 5 (double)
// or GS ! (1 to 8) set last; ESC @ goes back to font A, single width.
struct TLinhaImpressa {
  std::string Texto;
  int Pontos = 0;
};
// 48 characters of font A, 64 of font B; on 58 mm, 32 and 42.
constexpr int kPontosDaLinha80mm = 576;
constexpr int kPontosDaLinha58mm = 384;

// The stream's printed lines; empty when it does not read to its end.
std::vector<TLinhaImpressa> LinhasImpressas(const std::string& ABytes);

// How many times AValor stands whole on one line: not touching another
// digit, "." or ",".
int VezesDoValor(const std::vector<TLinhaImpressa>& ALinhas, const std::string& AValor);

// "1B 61 01": two upper-case hexadecimal digits a byte, blank-separated.
std::string Hex(const std::string& ABytes);
// The bytes of a "1B 61 01" text; blanks between pairs are optional.
std::string Bytes(const std::string& AHex);

}  // namespace orv::teste
