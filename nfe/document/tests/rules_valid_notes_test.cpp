// Notes without faults pass every rule; a quick look at the frame.
#include <gtest/gtest.h>

#include "nfe/document/tests/rules_fixture.h"

namespace orv::teste {
namespace {

TEST(RegrasNegocio, NotasSemFalhasPassamEmTodasAsRegras) {
  TNFe nfce, nfe;
  PreencherNFCeValida(nfce);
  PreencherNFeValida(nfe);
  EXPECT_EQ(VerificarRegrasNegocio(nfce, ContextoRegras()), "");
  EXPECT_EQ(VerificarRegrasNegocio(nfe, ContextoRegras()), "");
}

}  // namespace
}  // namespace orv::teste
