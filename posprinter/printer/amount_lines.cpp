// posprinter/printer/amount_lines.cpp
#include "posprinter/printer/amount_lines.h"

#include <algorithm>

#include "foundation/base/string_list.h"
#include "foundation/util/line_breaking.h"
#include "foundation/util/text_utils.h"

namespace orv {

namespace {

const char kMarca = '|';

// A text wider than the line, wrapped at its blanks; the blank that ends a
// wrapped line is dropped, or the printer would carry it to a line of its own.
std::vector<std::string> Quebrado(const std::string& ATexto, int32_t AColunas) {
  TStringList l;
  l.SetText(QuebraLinhas(ATexto, AColunas));
  std::vector<std::string> r;
  for (int32_t i = 0; i < l.Count(); ++i) r.push_back(TrimRight(l[i]));
  return r;
}

}  // namespace

std::string PadRightInteiro(const std::string& ATexto, int32_t ALargura) {
  return PadRight(ATexto, std::max(ALargura, TamanhoNativeString(ATexto)));
}

std::string PadLeftInteiro(const std::string& ATexto, int32_t ALargura) {
  return PadLeft(ATexto, std::max(ALargura, TamanhoNativeString(ATexto)));
}

std::vector<std::string> LinhasJustificadas(const std::string& ATexto, int32_t AColunas) {
  // Each mark counted as the one blank it becomes at least: PadSpace cuts a
  // text longer than the line before it spreads it.
  const std::string aparado = Trim(ATexto);
  if (TamanhoNativeString(aparado) <= AColunas) return {PadSpace(aparado, AColunas, "|")};
  const size_t p = aparado.rfind(kMarca);
  if (p == std::string::npos) return Quebrado(aparado, AColunas);
  std::vector<std::string> r = LinhasJustificadas(aparado.substr(0, p), AColunas);
  r.push_back(PadLeftInteiro(Trim(aparado.substr(p + 1)), AColunas));
  return r;
}

std::vector<std::string> LinhasTextoEValor(const std::string& ATexto, const std::string& AValor,
                                           int32_t AColunas) {
  const std::string linha = ATexto + " " + AValor;
  if (TamanhoNativeString(linha) <= AColunas) return {linha};
  std::vector<std::string> r =
      TamanhoNativeString(ATexto) <= AColunas ? std::vector<std::string>{ATexto} : Quebrado(ATexto, AColunas);
  r.push_back(PadLeftInteiro(Trim(AValor), AColunas));
  return r;
}

std::string JuntarLinhas(const std::vector<std::string>& ALinhas) {
  std::string r;
  for (const std::string& l : ALinhas) r += (r.empty() ? "" : "\r\n") + l;
  return r;
}

}  // namespace orv
