// dfe/tests/dfe_test_util.h - helpers of the dfe tests.
#pragma once
#include <cstdlib>
#include <ctime>
#include <string>

#include "dfe/dfe_ssl.h"

namespace orv::teste {

// A fixed time zone for the test's duration (America/Sao_Paulo keeps -03:00
// all year since 2019).
class TFusoFixo {
 public:
  explicit TFusoFixo(const char* tz = "America/Sao_Paulo") {
    if (const char* atual = std::getenv("TZ")) {
      FAnterior = atual;
      FTinha = true;
    }
    setenv("TZ", tz, 1);
    tzset();
  }
  ~TFusoFixo() {
    if (FTinha)
      setenv("TZ", FAnterior.c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }

 private:
  std::string FAnterior;
  bool FTinha = false;
};

// A facade whose HTTP back-end the test may replace.
class TDFeSSLTeste : public TDFeSSL {
 public:
  using TDFeSSL::TrocarClasseHttp;
};

}  // namespace orv::teste
