// pos/tests/nfce_fixture.h - a sale closed on the demo database, ready for
// its NFC-e: the test PKI's e-CNPJ as the issuer's certificate (password
// enciphered) and its root as the authority's, the national schemas, files
// under the test's folder, the DANFCe margins in "Config.INI" and the
// preview off.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dfe/configuration/ini_secrets.h"
#include "dfe/configuration/web_services_conf.h"
#include "dfe/tests/fixtures/test_certificates.h"
#include "foundation/conversions/nfe_layouts.h"
#include "foundation/util/fast_replace.h"
#include "nfe/services/component/orv_nfe.h"
#include "nfe/services/tests/fixtures/sefaz_standin.h"
#include "pos/nfce/nfce_issuer.h"
#include "pos/sale/sale_closing.h"
#include "pos/tests/sale_fixture.h"
#include "test_support/build_paths.h"

namespace pdv::teste {

inline const std::string kSchemasNFCe = orv::teste::PastaTestdata() + "/schemas/PL_009_V4";

inline const std::string kServicoAutorizacao = orv::LayOutParaServico(orv::LayNfeAutorizacao);
inline const std::string kServicoConsulta = orv::LayOutParaServico(orv::LayNfeConsulta);
inline const std::string kAutorizacao = "/ws/" + kServicoAutorizacao;

// The authorisation requests the stand-in received.
inline int AutorizacoesPedidas(const orv::teste::TSefazSimulada& sefaz) {
  int n = 0;
  for (const auto& pedido : sefaz.Pedidos()) n += pedido.Caminho.rfind(kAutorizacao, 0) == 0;
  return n;
}

// The stand-in's services table with `servicos` (the authorisation and the
// protocol query) moved: `endereco` gives each one's new address from its own.
inline void MudarEnderecosDaSefaz(const orv::teste::TSefazSimulada& sefaz, orv::TOrvNFe& nfe,
                                  const std::function<std::string(const std::string& url)>& endereco,
                                  const std::vector<std::string>& servicos = {kServicoAutorizacao,
                                                                              kServicoConsulta}) {
  std::string texto = sefaz.TabelaServicos("SP");
  for (const std::string& servico : servicos) {
    const std::string url = sefaz.URLServico(servico);
    texto = orv::FastStringReplace(texto, url + "\r\n", endereco(url) + "\r\n", {orv::rfReplaceAll});
  }
  orv::TStringList tabela;
  tabela.SetText(texto);
  nfe.Configuracoes().WebServices().SetParams(tabela);
  nfe.CarregarServicos(false);
}

// The SEFAZ stand-in (a process of its own) started for each test of the
// fixture `Base`: every test numbers its notes from 42, and the authority
// takes a number once.
template <class Base>
class ComSefaz : public Base {
 protected:
  void SetUp() override {
    sefaz = std::make_unique<orv::teste::TSefazSimulada>();
    Base::SetUp();
  }
  void TearDown() override {
    Base::TearDown();
    sefaz.reset();
  }

  std::unique_ptr<orv::teste::TSefazSimulada> sefaz;
};

inline void ParametroNoBanco(TModuloDadosVendas& m, const std::string& nome, const std::string& valor) {
  m.ExecutarSQL("UPDATE", "CONFIGURACOES", {"VALORPARAMETRO"}, {valor}, {{"NOPARAMETRO", nome}});
}
inline void EmitenteNoBanco(TModuloDadosVendas& m, const std::string& coluna, const std::string& valor) {
  m.ExecutarSQL("UPDATE", "EMITENTE", {coluna}, {valor}, {{"CONTROLE", "1"}});
}

// The installation's key file of the enciphered secrets in the test's
// folder, and the database and "Config.INI" of the test ready for NFC-e.
class TAmbienteNFCe {
 public:
  TAmbienteNFCe(TModuloDadosVendas& m, const std::filesystem::path& pasta, const std::filesystem::path& banco) {
    FConfigAntes = std::getenv("XDG_CONFIG_HOME") ? std::getenv("XDG_CONFIG_HOME") : "";
    setenv("XDG_CONFIG_HOME", (pasta / "config").c_str(), 1);
    GravarArquivo(pasta / "Config.INI",
                  "[BANCO]\r\nLOCAL=" + banco.string() +
                      "\r\n[MARGEM_DIREITA_NFCE]\r\nVALOR=0,51\r\n[MARGEM_ESQUERDA_NFCE]\r\nVALOR=0,6\r\n"
                      "[MARGEM_RODAPE_NFCE]\r\nVALOR=0,8\r\n[MARGEM_TOPO_NFCE]\r\nVALOR=0,8\r\n");
    ParametroNoBanco(m, "CAMINHODOARQUIVOPFX", orv::teste::CaminhoCertificadoTeste("ecnpj.pfx"));
    // The test PKI's root, which the SEFAZ stand-in's certificate chains to.
    ParametroNoBanco(m, "CAMINHODOARQUIVOCA", orv::teste::CaminhoCertificadoTeste("ca.crt"));
    ParametroNoBanco(m, "PASTASCHEMASNFCE", kSchemasNFCe);
    ParametroNoBanco(m, "PREVIEW_IMPRESSAO_DA_NFCE", "N");
    ParametroNoBanco(m, "NRULTIMANFCE", "41");
    EmitenteNoBanco(m, "SENHACERTIFICADO", orv::CifrarSegredo(orv::teste::kSenhaCertificadosTeste, ""));
    EmitenteNoBanco(m, "CSC_HOMOLOGACAO", orv::CifrarSegredo("123456789012345678901234567890123456", ""));
  }
  ~TAmbienteNFCe() {
    if (FConfigAntes.empty()) unsetenv("XDG_CONFIG_HOME");
    else setenv("XDG_CONFIG_HOME", FConfigAntes.c_str(), 1);
  }
  TAmbienteNFCe(const TAmbienteNFCe&) = delete;
  TAmbienteNFCe& operator=(const TAmbienteNFCe&) = delete;

 private:
  std::string FConfigAntes;
};

class NFCeTest : public VendaTest {
 protected:
  void SetUp() override {
    VendaTest::SetUp();
    FAmbiente = std::make_unique<TAmbienteNFCe>(Modulo(), Pasta(), ArquivoBanco());
  }
  void TearDown() override {
    FEmissor.reset();
    VendaTest::TearDown();
    FAmbiente.reset();
  }

  // The sales screen's NFC-e side, made once the database is open.
  TEmissorNFCe& Emissor() {
    if (!FEmissor) FEmissor = std::make_unique<TEmissorNFCe>(Modulo());
    return *FEmissor;
  }
  // The program started again: the next Emissor() is a new one.
  void EsquecerEmissor() { FEmissor.reset(); }

  void Parametro(const std::string& nome, const std::string& valor) { ParametroNoBanco(Modulo(), nome, valor); }
  void Emitente(const std::string& coluna, const std::string& valor) { EmitenteNoBanco(Modulo(), coluna, valor); }
  void Segredo(const std::string& coluna, const std::string& valor) {
    Emitente(coluna, orv::CifrarSegredo(valor, ""));
  }

  // Closes a sale of the standard cart (18,00) paid as given, with the
  // consumer typed; returns its number.
  int32_t VendaFechada(const std::vector<std::pair<std::string, double>>& pagamentos = {{"DINHEIRO", 18}},
                       const std::string& cpf = "123.456.789-09", const std::string& nome = "MARIA DA SILVA",
                       double troco = 0) {
    CarrinhoPadrao();
    const int32_t nr = Modulo().ProximoNumeroVenda();
    Modulo().Estado.NrVendaPagamentos = nr;
    Modulo().Estado.PagamentosPendentes.clear();
    for (const auto& [forma, valor] : pagamentos) Modulo().Estado.PagamentosPendentes.push_back({forma, valor});
    Modulo().Estado.Troco = troco;
    GravarFechamento(nr, 0, true, cpf, nome);
    return nr;
  }

 private:
  std::unique_ptr<TAmbienteNFCe> FAmbiente;
  std::unique_ptr<TEmissorNFCe> FEmissor;
};

}  // namespace pdv::teste
