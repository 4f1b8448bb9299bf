// foundation/tests/conversion_cases.h - table rows for the enumeration
// converters: what each member writes and what each code reads back as.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace orv::teste {

using Escritor = std::function<std::string(int)>;
using Leitor = std::function<int(bool&, const std::string&)>;

template <typename T>
Escritor Escreve(std::string (*f)(T)) {
  return [f](int v) { return f(static_cast<T>(v)); };
}
template <typename T>
Leitor Le(T (*f)(bool&, const std::string&)) {
  return [f](bool& ok, const std::string& c) { return static_cast<int>(f(ok, c)); };
}

struct Leitura {
  std::string codigo;
  int valor;
  bool ok;
};

// One enumeration: the members it writes and the codes it reads. Either
// converter may be missing where the enumeration converts one way only.
struct CasoEnum {
  std::string nome;
  Escritor escrever;
  Leitor ler;
  std::vector<std::pair<int, std::string>> escrita;
  std::vector<Leitura> leitura;
};

// An enumeration whose table reads back as it writes: every pair both ways,
// plus the extra readings (unlisted codes, letter case).
inline CasoEnum Simetrico(std::string nome, Escritor w, Leitor r,
                          std::vector<std::pair<int, std::string>> pares,
                          std::vector<Leitura> extras) {
  CasoEnum c{std::move(nome), std::move(w), std::move(r), pares, {}};
  for (const auto& [v, codigo] : pares) c.leitura.push_back({codigo, v, true});
  for (auto& e : extras) c.leitura.push_back(std::move(e));
  return c;
}

inline void VerificarCaso(const CasoEnum& c) {
  for (const auto& [v, codigo] : c.escrita) {
    SCOPED_TRACE("escrita do ordinal " + std::to_string(v));
    ASSERT_TRUE(c.escrever);
    EXPECT_EQ(c.escrever(v), codigo);
  }
  for (const auto& l : c.leitura) {
    SCOPED_TRACE("leitura de \"" + l.codigo + "\"");
    ASSERT_TRUE(c.ler);
    bool ok = !l.ok;
    EXPECT_EQ(c.ler(ok, l.codigo), l.valor);
    EXPECT_EQ(ok, l.ok);
  }
}

// Failures name the enumeration instead of dumping bytes.
inline void PrintTo(const CasoEnum& c, std::ostream* os) { *os << c.nome; }

inline std::string NomeDoCaso(const ::testing::TestParamInfo<CasoEnum>& i) { return i.param.nome; }

}  // namespace orv::teste
