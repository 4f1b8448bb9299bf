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

// "1B 61 01": two upper-case hexadecimal digits a byte, blank-separated.
std::string Hex(const std::string& ABytes);
// The bytes of a "1B 61 01" text; blanks between pairs are optional.
std::string Bytes(const std::string& AHex);

}  // namespace orv::teste
