// dfe/tests/dfe_test_util.h - helpers of the dfe tests.
#pragma once
#include <cstdlib>
#include <ctime>
#include <initializer_list>
#include <string>
#include <vector>

#include "dfe/dfe_ssl.h"
#include "foundation/base/exceptions.h"
#include "dfe/tests/fixtures/test_certificates.h"
#include "foundation/dfe/base64.h"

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

// The message of the failure, or "" when the call did not fail.
template <typename F>
std::string Falha(F f) {
  try {
    f();
  } catch (const EOrvDFeException& e) {
    return e.what();
  }
  return "";
}

// A facade whose HTTP back-end the test may replace.
class TDFeSSLTeste : public TDFeSSL {
 public:
  using TDFeSSL::TrocarClasseHttp;
};

// The forms of the test PKI's secrets looked for in logs and messages: the
// passwords (plain and Base64), and every 24-byte slice of its PFX files,
// raw and in Base64.
class TSegredos {
 public:
  explicit TSegredos(std::initializer_list<std::string> outrasSenhas = {}) {
    FTextos = {kSenhaCertificadosTeste, "teste123", CodificarBase64(kSenhaCertificadosTeste)};
    FTextos.insert(FTextos.end(), outrasSenhas);
    for (const char* pfx : {"ecnpj.pfx", "ecnpj-3des.pfx", "ecnpj-rc2.pfx", "ecpf.pfx"}) {
      const std::string bytes = LerArquivoTeste(CaminhoCertificadoTeste(pfx));
      const std::string base64 = CodificarBase64(bytes);
      for (size_t i = 0; i + 24 <= bytes.size(); i += 12) FTextos.push_back(bytes.substr(i, 24));
      for (size_t i = 0; i + 24 <= base64.size(); i += 12) FTextos.push_back(base64.substr(i, 24));
    }
  }
  // The first secret found in the text (in Base64, so that a failure does
  // not print it), empty when none.
  std::string Encontrado(const std::string& texto) const {
    for (const auto& s : FTextos)
      if (texto.find(s) != std::string::npos) return CodificarBase64(s);
    return "";
  }

 private:
  std::vector<std::string> FTextos;
};

}  // namespace orv::teste
