// The services table compiled into the library: its sections, redirects and
// that every state reaches an address for every service.
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "dfe/configuration/arquivos_conf.h"
#include "dfe/services_table/embedded_resources.h"
#include "dfe/tests/component_test_util.h"
#include "foundation/util/ini_file.h"

namespace orv {
namespace {

using ::testing::EndsWith;
using ::testing::StartsWith;

// The 27 state codes, each expected to have production and homologation sections for both models.
const std::vector<std::string> kUFs = {"AC", "AL", "AP", "AM", "BA", "CE", "DF", "ES", "GO",
                                       "MA", "MG", "MS", "MT", "PA", "PB", "PE", "PI", "PR",
                                       "RJ", "RN", "RO", "RS", "RR", "SC", "SE", "SP", "TO"};

// tabela parses the compiled-in text directly, so the tests can inspect its raw keys, while dfe
// answers look-ups from the same text.
class TabelaEmbutidaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tabela.SetText(LerRecursoEmbutido("OrvNFeServicos"));
    // No file beside the test program: the compiled-in table answers.
    dfe.Configuracoes().Arquivos().SetIniServicos(pasta / "nao_existe.ini");
  }
  // Version 4.0 by default, the version of most keys in the table.
  std::string Url(const std::string& modelo, const std::string& uf, TpcnTipoAmbiente amb,
                  const std::string& servico, double versao = 4.0) {
    return dfe.UrlServico(modelo, uf, amb, servico, versao);
  }

  TMemIniFile tabela;
  teste::TPastaTemporaria pasta;
  teste::TDFeTeste dfe;
};

// Collects the places whose section for the model redirects, through Usar, to a section of the
// destination, with both environments merged into one entry. The substr drops "model_" and the
// two-character environment suffix: "NFe_AC_P" with model "NFe" starts at 4 for 8 - 3 - 3 = 2
// characters, giving "AC".
std::set<std::string> Redirecionadas(const TMemIniFile& t, const std::string& modelo,
                                     const std::string& destino) {
  std::set<std::string> r;
  for (const std::string& s : t.ReadSections())
    if (s.rfind(modelo + "_", 0) == 0 && t.ReadString(s, "Usar", "").rfind(modelo + "_" + destino + "_", 0) == 0)
      r.insert(s.substr(modelo.size() + 1, s.size() - modelo.size() - 3));
  return r;
}

TEST_F(TabelaEmbutidaTest, SecoesPorModeloEAuxiliares) {
  const std::vector<std::string> secoes = tabela.ReadSections();
  // 129 sections: 124 per model and place checked below plus the five auxiliary ones, with no name
  // repeated.
  EXPECT_EQ(secoes.size(), 129u);
  std::set<std::string> nomes(secoes.begin(), secoes.end());
  EXPECT_EQ(nomes.size(), secoes.size()) << "seções repetidas";

  std::vector<std::string> lugaresNFe = kUFs, lugaresNFCe = kUFs;
  for (const char* v : {"SVAN", "SVRS", "SVC-AN", "SVC-RS", "AN"}) lugaresNFe.push_back(v);
  for (const char* v : {"SVAN", "SVRS", "AN"}) lugaresNFCe.push_back(v);
  size_t esperadas = 0;
  for (const auto& [modelo, lugares] :
       {std::pair{"NFe", lugaresNFe}, std::pair{"NFCe", lugaresNFCe}})
    for (const std::string& lugar : lugares)
      for (const char* amb : {"_P", "_H"}) {
        EXPECT_TRUE(nomes.count(std::string(modelo) + "_" + lugar + amb)) << modelo << lugar << amb;
        ++esperadas;
      }
  // NFe has 27 + 5 places and NFCe 27 + 3, each in two environments: 64 + 60 = 124.
  EXPECT_EQ(esperadas, 124u);
  for (const char* aux : {"WSDL_V4", "SOAP_V4", "WSDL_V4_SP", "SOAP_V4_SP", "SOAP_V4_BA"})
    EXPECT_TRUE(nomes.count(aux)) << aux;
}

// Each Usar must name a section that exists and keeps the environment suffix, so production never
// redirects to homologation.
TEST_F(TabelaEmbutidaTest, RedirecionamentosDaTabela) {
  size_t usar = 0;
  for (const std::string& s : tabela.ReadSections())
    if (tabela.ValueExists(s, "Usar")) {
      ++usar;
      const std::string destino = tabela.ReadString(s, "Usar", "");
      EXPECT_TRUE(tabela.SectionExists(destino)) << s << " usa " << destino;
      EXPECT_EQ(destino.substr(destino.size() - 2), s.substr(s.size() - 2)) << s;
    }
  // 70 sections redirect in all.
  EXPECT_EQ(usar, 70u);

  using Conj = std::set<std::string>;
  EXPECT_EQ(Redirecionadas(tabela, "NFe", "SVRS"),
            (Conj{"AC", "AL", "AP", "CE", "DF", "ES", "PA", "PB", "PI", "RJ", "RN", "RO", "RR",
                  "SC", "SE", "TO"}));
  EXPECT_EQ(Redirecionadas(tabela, "NFe", "SVAN"), (Conj{"MA"}));
  EXPECT_EQ(Redirecionadas(tabela, "NFCe", "SVRS"),
            (Conj{"AC", "AL", "AP", "BA", "DF", "ES", "MA", "PA", "PB", "PE", "PI", "RJ", "RN",
                  "RO", "RR", "SC", "SE", "TO"}));

  // The auxiliary sections are reached only by name: BA's SOAP actions.
  for (const std::string& s : tabela.ReadSections()) {
    // Only the two Bahia NFe sections name a SoapAction section, and no section names a WSDL
    // section.
    const std::string soap = tabela.ReadString(s, "SoapAction", "");
    EXPECT_EQ(soap, s == "NFe_BA_P" || s == "NFe_BA_H" ? "SOAP_V4_BA" : "") << s;
    EXPECT_EQ(tabela.ReadString(s, "WSDL", ""), "") << s;
  }
}

TEST_F(TabelaEmbutidaTest, LinhasQueCaracterizamATabela) {
  EXPECT_THAT(tabela.ReadString("NFe_SP_P", "NFeAutorizacao_4.00", ""),
              StartsWith("https://nfe.fazenda.sp.gov.br/"));
  EXPECT_EQ(tabela.ReadString("NFCe_AC_P", "Usar", ""), "NFCe_SVRS_P");
  EXPECT_NE(tabela.ReadString("NFCe_AC_P", "URL-QRCode", ""), "");
  EXPECT_NE(tabela.ReadString("NFCe_AC_P", "URL-ConsultaNFCe", ""), "");
  EXPECT_THAT(tabela.ReadString("SOAP_V4_BA", "NFeAutorizacao_4.00", ""),
              EndsWith("/NFeAutorizacao4/nfeAutorizacaoLote"));
  EXPECT_TRUE(tabela.ValueExists("NFCe_MG_P", "NfeConsultaCadastro_4.00"));
  // The key exists with an empty value: ReadString returns that empty value, not the default "x".
  EXPECT_EQ(tabela.ReadString("NFCe_MG_P", "NfeConsultaCadastro_4.00", "x"), "");

  const std::string texto = LerRecursoEmbutido("OrvNFeServicos");
  // Every byte of the text has its high bit clear, so the table is plain ASCII.
  EXPECT_TRUE(std::all_of(texto.begin(), texto.end(), [](char c) { return (c & 0x80) == 0; }));
  // At least one section header line ends in CR LF.
  EXPECT_NE(texto.find("]\r\n"), std::string::npos) << "linhas terminadas em CR LF";
}

// The six services an authorizer must answer for every place and environment.
const char* const kServicosAutorizadora[] = {"NfeStatusServico", "NfeAutorizacao",
                                             "NfeRetAutorizacao", "NfeConsultaProtocolo",
                                             "NfeInutilizacao", "RecepcaoEvento"};

TEST_F(TabelaEmbutidaTest, CadaUFDaNFeChegaAUmEnderecoDeCadaServico) {
  std::vector<std::string> lugares = kUFs;
  // Besides the states, NFe also reaches SVAN, SVRS, SVC-AN and SVC-RS for every service.
  for (const char* v : {"SVAN", "SVRS", "SVC-AN", "SVC-RS"}) lugares.push_back(v);
  for (const std::string& lugar : lugares)
    for (TpcnTipoAmbiente amb : {taProducao, taHomologacao})
      for (const char* servico : kServicosAutorizadora)
        EXPECT_THAT(Url("NFe", lugar, amb, servico), StartsWith("https://"))
            << lugar << " " << amb << " " << servico;

  // AN is checked only for events and for NFeDistribuicaoDFe at version 1.01.
  for (TpcnTipoAmbiente amb : {taProducao, taHomologacao}) {
    EXPECT_THAT(Url("NFe", "AN", amb, "RecepcaoEvento"), StartsWith("https://"));
    EXPECT_THAT(Url("NFe", "AN", amb, "NFeDistribuicaoDFe", 1.01), StartsWith("https://"));
  }
}

// For NFCe only the states are checked; the QR-code and consultation keys are read with version 0.
TEST_F(TabelaEmbutidaTest, CadaUFDaNFCeChegaAUmEnderecoDeCadaServico) {
  for (const std::string& uf : kUFs)
    for (TpcnTipoAmbiente amb : {taProducao, taHomologacao}) {
      EXPECT_NE(Url("NFCe", uf, amb, "URL-QRCode", 0), "") << uf << amb;
      EXPECT_NE(Url("NFCe", uf, amb, "URL-ConsultaNFCe", 0), "") << uf << amb;
      // The state of Ceará has published no NFC-e service addresses yet: the
      // look-up says so instead of sending elsewhere.
      if (uf == "CE") continue;
      for (const char* servico : kServicosAutorizadora)
        EXPECT_THAT(Url("NFCe", uf, amb, servico), StartsWith("https://")) << uf << " " << servico;
    }
  // For CE the look-up throws rather than returning an address.
  EXPECT_THROW(Url("NFCe", "CE", taProducao, "NfeAutorizacao"), EOrvDFeException);
}

// The SOAP action comes from SOAP_V4_BA, which only the Bahia sections name.
TEST_F(TabelaEmbutidaTest, AcaoSOAPSoNaBahia) {
  double versao = 4.0;
  std::string url, servico, soap;
  dfe.LocalizarServico("NFe", "BA", taProducao, "NfeAutorizacao", versao, url, servico, soap);
  EXPECT_EQ(soap, "http://www.portalfiscal.inf.br/nfe/wsdl/NFeAutorizacao4/nfeAutorizacaoLote");
  EXPECT_THAT(url, StartsWith("https://nfe.sefaz.ba.gov.br/"));

  // A state whose section names no auxiliary section gets empty namespace and action, even after a
  // look-up that filled them.
  dfe.LocalizarServico("NFe", "PR", taProducao, "NfeAutorizacao", versao, url, servico, soap);
  EXPECT_EQ(soap, "");
  EXPECT_EQ(servico, "");
}

}  // namespace
}  // namespace orv
