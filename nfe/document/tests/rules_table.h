// One row per rule: a valid note, one change, and every message the change
// must give (exactly those, in order).
#pragma once
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "nfe/document/tests/rules_fixture.h"

namespace orv::teste {

enum ModeloBase { kNFCe, kNFe };

struct CasoRegra {
  const char* nome;
  ModeloBase base;
  std::function<void(TNFe&, TContextoRegrasNegocio&)> alterar;
  std::vector<std::string> mensagens;
};

inline void PrintTo(const CasoRegra& caso, std::ostream* os) { *os << caso.nome; }

inline void PreencherValida(TNFe& nfe, ModeloBase base) {
  if (base == kNFCe)
    PreencherNFCeValida(nfe);
  else
    PreencherNFeValida(nfe);
}

class TabelaRegrasTest : public ::testing::TestWithParam<CasoRegra> {};

inline void ConferirCaso(const CasoRegra& caso) {
  TNFe nfe;
  PreencherValida(nfe, caso.base);
  TContextoRegrasNegocio contexto = ContextoRegras();
  caso.alterar(nfe, contexto);
  EXPECT_EQ(VerificarRegrasNegocio(nfe, contexto), ErrosEsperados(nfe, caso.mensagens));
}

inline std::string NomeDoCaso(const ::testing::TestParamInfo<CasoRegra>& info) {
  return info.param.nome;
}

}  // namespace orv::teste
