// Every test process keeps the installation's key file in a folder of its
// own, never in the real home.
#include <stdlib.h>

#include <memory>

#include <gtest/gtest.h>

#include "dfe/tests/component_test_util.h"

namespace {

class PastaDeConfiguracaoTemporaria : public ::testing::Environment {
 public:
  void SetUp() override {
    FPasta = std::make_unique<orv::teste::TPastaTemporaria>();
    setenv("XDG_CONFIG_HOME", FPasta->Caminho().c_str(), 1);
  }
  void TearDown() override { FPasta.reset(); }

 private:
  std::unique_ptr<orv::teste::TPastaTemporaria> FPasta;
};

const auto* const kAmbiente =
    ::testing::AddGlobalTestEnvironment(new PastaDeConfiguracaoTemporaria);

}  // namespace
