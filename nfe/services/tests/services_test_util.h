// nfe/services/tests/services_test_util.h - helpers of the NF-e services tests.
#pragma once
#include <deque>
#include <string>
#include <vector>

#include "dfe/configuration/arquivos_conf.h"
#include "dfe/configuration/certificados_conf.h"
#include "dfe/configuration/web_services_conf.h"
#include "dfe/tests/component_test_util.h"
#include "dfe/tests/fixtures/test_certificates.h"
#include "foundation/util/fast_replace.h"
#include "nfe/services/component/orv_nfe.h"
#include "test_support/build_paths.h"

namespace orv::teste {

inline const std::string kPastaSchemas = orv::teste::PastaTestdata() + "/schemas/PL_009_V4";
inline const std::string kPastaRespostas = orv::teste::PastaTestdata() + "/soap/responses";

// A canned answer of the shared test data.
inline std::string RespostaGravada(const std::string& nome) {
  return LerArquivo(kPastaRespostas + "/" + nome);
}

// The SP status answer of the shared test data with another code and reason
// (and receipt time, and elements after tMed).
inline std::string RespostaStatus(int cStat, const std::string& xMotivo,
                                  const std::string& dhRecbto = "2020-11-20T08:14:32-03:00",
                                  const std::string& extra = "") {
  std::string r = RespostaGravada("recorded_status_sp.xml");
  r = FastStringReplace(r, "<cStat>107</cStat>", "<cStat>" + std::to_string(cStat) + "</cStat>");
  r = FastStringReplace(r, "Serviço em Operação", xMotivo);
  r = FastStringReplace(r, "2020-11-20T08:14:32-03:00", dhRecbto);
  return FastStringReplace(r, "<tMed>1</tMed>", "<tMed>1</tMed>" + extra);
}

// The message of the EOrvDFeException the call raises; "" when none.
template <typename F>
std::string FalhaDe(F f) {
  try {
    f();
  } catch (const EOrvDFeException& e) {
    return e.what();
  }
  return "";
}

// An NF-e component on the shipped services table and the national schemas.
class TNFeTeste : public TOrvNFe {
 public:
  TNFeTeste() {
    Configuracoes().Arquivos().SetPathSchemas(kPastaSchemas);
    Configuracoes().Arquivos().Salvar = false;
    Configuracoes().Geral().Salvar = false;
  }
  // Signs with the test PKI's e-CNPJ through OpenSSL.
  void UsarCertificadoTeste() {
    Configuracoes().Geral().SetSSLLib(libOpenSSL);
    Configuracoes().Certificados().SetArquivoPFX(CaminhoCertificadoTeste("ecnpj.pfx"));
    Configuracoes().Certificados().SetSenha(kSenhaCertificadosTeste);
  }
  // A services table of the test's own in place of the shipped one.
  void UsarTabelaServicos(const std::string& texto) {
    TStringList linhas;
    linhas.SetText(texto);
    Configuracoes().WebServices().SetParams(linhas);
    CarregarServicos(false);
  }
};

}  // namespace orv::teste

namespace orv::teste {

// OnTransmit in place of the transport: records each request and answers
// the next text of Respostas (the last one again when they run out); an
// answer "" fails the attempt with an internal error.
class TTransmissaoSimulada {
 public:
  struct TPedido {
    std::string Dados, URL, SoapAction, TipoMime;
  };

  explicit TTransmissaoSimulada(TOrvDFe& ADFe) {
    ADFe.OnTransmit = [this](const std::string& dados, const std::string& url,
                             const std::string& acao, const std::string& mime,
                             std::string& resposta, int32_t& http, int32_t& interno) {
      Pedidos.push_back({dados, url, acao, mime});
      const std::string texto = Respostas.empty() ? "" : Respostas.front();
      if (Respostas.size() > 1) Respostas.pop_front();
      http = texto.empty() ? 503 : 200;
      interno = texto.empty() ? 1 : 0;
      resposta = texto;
    };
  }

  std::deque<std::string> Respostas;
  std::vector<TPedido> Pedidos;
};

}  // namespace orv::teste
