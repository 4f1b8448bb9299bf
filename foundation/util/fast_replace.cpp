/*
 * Every occurrence is found first and the result built afterwards: in place when both patterns
 * have the same length, otherwise by appending the text between the hits and the new pattern into
 * one reserved string.
 */
#include "foundation/util/fast_replace.h"

#include <vector>

#include "foundation/util/text_utils.h"

namespace orv {

std::string FastStringReplace(const std::string& Texto, const std::string& OldPattern,
                              const std::string& NewPattern, TReplaceFlags Flags) {
  if (Texto.empty()) return {};
  if (OldPattern.empty()) return Texto;

  // AnsiUpperCase keeps every byte position, so hits in the upper-case copy
  // are hits in Texto.
  std::string textoMaiusculo, padraoMaiusculo;
  const std::string* busca = &Texto;
  const std::string* padrao = &OldPattern;
  if (Flags.Contem(rfIgnoreCase)) {
    padraoMaiusculo = AnsiUpperCase(OldPattern);
    padrao = &padraoMaiusculo;
    // A pattern without letters has equal upper and lower forms, so the text need not be
    // upper-cased.
    if (padraoMaiusculo != AnsiLowerCase(OldPattern)) {
      textoMaiusculo = AnsiUpperCase(Texto);
      busca = &textoMaiusculo;
    }
  }

  std::vector<size_t> posicoes;
  posicoes.reserve(32);
  for (size_t p = busca->find(*padrao); p != std::string::npos;
       p = busca->find(*padrao, p + OldPattern.size())) {
    posicoes.push_back(p);
    if (!Flags.Contem(rfReplaceAll)) break;
  }
  if (posicoes.empty()) return Texto;

  if (NewPattern.size() == OldPattern.size()) {
    std::string out = Texto;
    for (size_t p : posicoes) out.replace(p, NewPattern.size(), NewPattern);
    return out;
  }

  std::string out;
  // The reserve is exact: 10 bytes with 2 hits of 3 bytes replaced by 5 gives 10 + 10 - 6 = 14.
  out.reserve(Texto.size() + posicoes.size() * NewPattern.size() -
              posicoes.size() * OldPattern.size());
  size_t inicio = 0;
  for (size_t p : posicoes) {
    out.append(Texto, inicio, p - inicio);
    out += NewPattern;
    inicio = p + OldPattern.size();
  }
  out.append(Texto, inicio, std::string::npos);
  return out;
}

}  // namespace orv
