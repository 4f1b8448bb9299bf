/*
 * Maps between a state's two-letter code and its IBGE number by scanning one fixed table of 27
 * pairs, the same table in both directions.
 */
#include "foundation/util/uf_codes.h"

namespace orv {
namespace {

struct UFCodigo {
  const char* uf;
  int32_t codigo;
};

// Each UF and each code appears once, so the first match of either scan is the only one.
constexpr UFCodigo kUFs[] = {
    {"AC", 12}, {"AL", 27}, {"AP", 16}, {"AM", 13}, {"BA", 29}, {"CE", 23}, {"DF", 53},
    {"ES", 32}, {"GO", 52}, {"MA", 21}, {"MT", 51}, {"MS", 50}, {"MG", 31}, {"PA", 15},
    {"PB", 25}, {"PR", 41}, {"PE", 26}, {"PI", 22}, {"RJ", 33}, {"RN", 24}, {"RS", 43},
    {"RO", 11}, {"RR", 14}, {"SC", 42}, {"SP", 35}, {"SE", 28}, {"TO", 17}};

}  // namespace

std::string CodigoUFparaUF(int32_t codigo) {
  // 90 and 91 are the codes of federal bodies based in Brasília.
  if (codigo == 90 || codigo == 91) return "DF";
  for (const auto& e : kUFs) {
    if (e.codigo == codigo) return e.uf;
  }
  return {};
}

int32_t CodigoIBGEdaUF(const std::string& UF) {
  for (const auto& e : kUFs) {
    if (UF == e.uf) return e.codigo;
  }
  return 0;
}

}  // namespace orv
