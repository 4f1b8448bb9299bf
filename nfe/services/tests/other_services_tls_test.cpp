// The register query, the CSC administration and the document distribution
// end to end, as the component's services aggregate holds them: HTTPS with
// the client certificate against the SEFAZ stand-in.
#include <filesystem>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "dfe/configuration/arquivos_conf.h"
#include "dfe/tests/dfe_test_util.h"
#include "nfe/services/aggregate/web_services.h"
#include "nfe/services/csc/administrar_csc.h"
#include "nfe/services/distribution/distribuicao_dfe.h"
#include "nfe/services/register/consulta_cadastro.h"
#include "nfe/services/tests/fixtures/sefaz_standin.h"
#include "nfe/services/tests/services_test_util.h"

namespace orv {
namespace {

using teste::TNFeTeste;
using teste::TSefazSimulada;
using ::testing::EndsWith;
using ::testing::HasSubstr;

// One server for the whole suite, built in SetUpTestSuite and deleted in TearDownTestSuite; each
// test configures a fresh component against it.
class OutrosServicosPorTLS : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { sefaz = new TSefazSimulada; }
  static void TearDownTestSuite() {
    delete sefaz;
    // Reset so the static pointer never refers to a deleted server between suites.
    sefaz = nullptr;
  }
  OutrosServicosPorTLS() { sefaz->Configurar(nfe); }
  // Returns a copy of the last request the server recorded, the one made by the preceding call.
  const teste::TPedidoRecebido Ultimo() const { return sefaz->Pedidos().back(); }

  static TSefazSimulada* sefaz;
  teste::TFusoFixo fuso;
  TNFeTeste nfe;
  // Reference into the component's services aggregate; nfe is declared first, so it is built
  // before this binds to it.
  TWebServices& servicos = nfe.Servicos();
};
TSefazSimulada* OutrosServicosPorTLS::sefaz = nullptr;

TEST_F(OutrosServicosPorTLS, ConsultaCadastro) {
  TNFeConsultaCadastro& servico = servicos.ServicoConsultaCadastro();
  servico.CNPJ = "11222333000181";
  // Msg is printed on failure to show the service's reason.
  ASSERT_TRUE(servico.ExecutarChamada()) << servico.Msg;
  EXPECT_EQ(Ultimo().Caminho, "/ws/NfeConsultaCadastro");
  // The request arrived with the client certificate, whose subject carries the name and CNPJ.
  EXPECT_THAT(Ultimo().Cliente, HasSubstr("EMPRESA TESTE LTDA:11222333000181"));
  EXPECT_EQ(servico.cStat, 111);
  EXPECT_EQ(servico.cUF, 35);
  // TDateTime counts days, so 120.0 / 86400 allows two minutes between the query time and now.
  EXPECT_NEAR(servico.dhCons, Now(), 120.0 / 86400);
  ASSERT_EQ(servico.RetConsCad().InfCad.Count(), 1);
  EXPECT_EQ(servico.RetConsCad().InfCad[0].xNome, "EMPRESA TESTE LTDA");
  EXPECT_EQ(servico.RetConsCad().InfCad[0].CEP, 1001000);

  servico.CNPJ = "00822602000111";
  // Same service, unregistered CNPJ: the call returns false, cStat is 259 and Msg holds the
  // rejection text.
  EXPECT_FALSE(servico.ExecutarChamada());
  EXPECT_EQ(servico.cStat, 259);
  EXPECT_EQ(servico.Msg, "Rejeição: CNPJ da consulta não cadastrado como contribuinte na UF");
}

// The steps depend on each other: request a new CSC, find it among the active ones, revoke it,
// then revoke it again.
TEST_F(OutrosServicosPorTLS, CSCConsultadoGeradoERevogado) {
  nfe.Configuracoes().Geral().SetModeloDF(moNFCe);
  TAdministrarCSCNFCe& servico = servicos.ServicoCSC();
  servico.raizCNPJ = "11222333";

  servico.indOp = cscSolicitarNovo;
  ASSERT_TRUE(servico.ExecutarChamada()) << servico.Msg;
  EXPECT_EQ(Ultimo().Caminho, "/ws/AdministrarCSCNFCe");
  ASSERT_EQ(servico.RetAdmCSCNFCe().dadosCsc.Count(), 1);
  // Held by value, so later calls that change dadosCsc leave the new CSC's id and code intact.
  const TRetdadosCscCollectionItem novo = servico.RetAdmCSCNFCe().dadosCsc[0];

  servico.indOp = cscConsultar;
  ASSERT_TRUE(servico.ExecutarChamada());
  EXPECT_EQ(servico.RetAdmCSCNFCe().cStat, 150);
  const TRetdadosCscCollection& ativos = servico.RetAdmCSCNFCe().dadosCsc;
  ASSERT_GE(ativos.Count(), 2);
  // The newly requested CSC is the last of the active ones.
  EXPECT_EQ(ativos[ativos.Count() - 1].codigoCsc, novo.codigoCsc);

  servico.indOp = cscRevogar;
  servico.idCsc = novo.idCsc;
  servico.codigoCsc = novo.codigoCsc;
  ASSERT_TRUE(servico.ExecutarChamada()) << servico.Msg;
  EXPECT_EQ(servico.RetAdmCSCNFCe().cStat, 152);
  // A second revocation of the same CSC is refused with cStat 459.
  EXPECT_FALSE(servico.ExecutarChamada());  // already revoked
  EXPECT_EQ(servico.RetAdmCSCNFCe().cStat, 459);
}

TEST_F(OutrosServicosPorTLS, DistribuicaoPorNSUEPorChave) {
  teste::TPastaTemporaria pasta;
  TArquivosConfNFe& arquivos = nfe.Configuracoes().Arquivos();
  arquivos.SetPathSalvar(pasta / "salvar");
  arquivos.DownloadDFe.PathDownload = pasta / "down";
  // With saving on, each returned document is written to a file, and ListaArqs collects those
  // names.
  arquivos.Salvar = true;
  arquivos.SalvarEvento = true;
  TDistribuicaoDFe& servico = servicos.ServicoDistribuicao();
  servico.CNPJCPF = "11222333000181";
  servico.cUFAutor = 35;

  ASSERT_TRUE(servico.ExecutarChamada()) << servico.Msg;
  EXPECT_EQ(Ultimo().Caminho, "/ws/NFeDistribuicaoDFe");
  EXPECT_EQ(servico.RetDistDFeInt().cStat, 138);
  ASSERT_EQ(servico.ListaArqs().Count(), 4);
  EXPECT_THAT(servico.ListaArqs()[3], EndsWith("/35200309091076000144550010001807401003642343-nfe.xml"));
  for (const std::string& nome : servico.ListaArqs().Strings)
    EXPECT_TRUE(std::filesystem::exists(nome)) << nome;
  const TdocZipCollection& docs = servico.RetDistDFeInt().docZip;
  EXPECT_EQ(docs[0].resDFe.xNome, "EMPRESA & FILHOS LTDA");
  EXPECT_EQ(docs[2].procEvento.tpEvento, teManifDestCiencia);
  // The four documents come in the answer's order: a summary, an event and a cancelled note's
  // summary among them.
  EXPECT_EQ(docs[3].resDFe.cSitDFe, snCancelada);

  // The caller walks on from the answer's last NSU.
  servico.ultNSU = servico.RetDistDFeInt().ultNSU;
  ASSERT_TRUE(servico.ExecutarChamada());
  // From the last NSU there is nothing new: cStat 137 and no files.
  EXPECT_EQ(servico.RetDistDFeInt().cStat, 137);
  EXPECT_EQ(servico.ListaArqs().Count(), 0);

  // A query by access key returns the single processed note with that key.
  servico.chNFe = "35200309091076000144550010001807401003642343";
  ASSERT_TRUE(servico.ExecutarChamada());
  ASSERT_EQ(servico.RetDistDFeInt().docZip.Count(), 1);
  EXPECT_EQ(servico.RetDistDFeInt().docZip[0].schema, schprocNFe);
}

}  // namespace
}  // namespace orv
