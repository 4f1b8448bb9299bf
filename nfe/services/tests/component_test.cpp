// The NF-e component: its status, the answer-code tests, the services-table
// and schema look-ups, and the contingency code.
#include <gtest/gtest.h>

#include "foundation/util/date_time.h"
#include "nfe/document/nfe.h"
#include "nfe/services/component/danfe_report.h"
#include "nfe/services/tests/services_test_util.h"

namespace orv {
namespace {

using teste::TNFeTeste;

// Moving 0 to 0 must not call the handler, and setting 1 twice counts once, so only real changes
// notify.
TEST(ComponenteNFe, StatusSoAvisaQuandoMuda) {
  TNFeTeste nfe;
  int avisos = 0;
  nfe.OnStatusChange = [&](TComponent* quem) {
    EXPECT_EQ(quem, &nfe);
    ++avisos;
  };
  nfe.DefinirStatus(0);
  EXPECT_EQ(avisos, 0);
  nfe.DefinirStatus(1);
  nfe.DefinirStatus(1);
  EXPECT_EQ(avisos, 1);
  nfe.DefinirStatus(0);
  EXPECT_EQ(avisos, 2);
}

TEST(ComponenteNFe, EnvioDeEmailFalhoVoltaAoStatusZero) {
  TNFeTeste nfe;
  std::vector<uint8_t> vistos;
  nfe.OnStatusChange = [&](TComponent*) { vistos.push_back(nfe.Status()); };
  // The send fails with EOrvDFeException, and the handler sees status 9 and then 0; even on
  // failure the status ends at 0.
  EXPECT_THROW(nfe.EnviarPorEmail("contador@exemplo.com.br", "XML"), EOrvDFeException);
  EXPECT_EQ(vistos, (std::vector<uint8_t>{9, 0}));
}

// A new note takes its model code (65), emission type and environment from the component's
// settings at creation.
TEST(ComponenteNFe, NovaNotaTomaAsConfiguracoesDoComponente) {
  TNFeTeste nfe;
  nfe.Configuracoes().Geral().SetModeloDF(moNFCe);
  nfe.Configuracoes().Geral().FormaEmissao = teOffLine;
  nfe.Configuracoes().WebServices().Ambiente = taProducao;
  const NotaFiscal& nota = nfe.ListaNotas().NovaNota();
  EXPECT_EQ(nota.NFe.ide.mod, 65);
  EXPECT_EQ(nota.NFe.ide.tpEmis, teOffLine);
  EXPECT_EQ(nota.NFe.ide.tpAmb, taProducao);
  EXPECT_EQ(nfe.ListaNotas().Count(), 1);
}

TEST(ComponenteNFe, UsaLayoutAutorizacao) {
  const struct {
    TpcnVersaoDF versao;
    TpcnModeloDF modelo;
    int32_t uf;
    bool usa;
  } casos[] = {{ve310, moNFCe, 13, false}, {ve310, moNFe, 13, true}, {ve300, moNFe, 35, false},
               {ve310, moNFCe, 35, true},  {ve400, moNFCe, 13, true}, {ve200, moNFCe, 35, false}};
  // For ve310, NFCe depends on the state: 13 gives false and 35 gives true, while NFe with 13
  // gives true. ve400 NFCe with 13 gives true, and ve300 and ve200 give false in the cases listed.
  // The failure message prints version, model and state.
  for (const auto& c : casos)
    EXPECT_EQ(TOrvNFe::UsaLayoutAutorizacao(c.versao, c.modelo, c.uf), c.usa)
        << int(c.versao) << " " << int(c.modelo) << " " << c.uf;
}

TEST(ComponenteNFe, CodigosDeResposta) {
  for (int32_t c : {100, 150}) EXPECT_TRUE(TOrvNFe::CStatIndicaProcessamento(c)) << c;
  for (int32_t c : {101, 135, 151, 155}) EXPECT_TRUE(TOrvNFe::CStatIndicaCancelamento(c)) << c;
  // These codes count neither as confirmation nor as cancellation.
  for (int32_t c : {104, 110, 301}) {
    EXPECT_FALSE(TOrvNFe::CStatIndicaConfirmacao(c)) << c;
    EXPECT_FALSE(TOrvNFe::CStatIndicaCancelamento(c)) << c;
  }
}

TEST(ComponenteNFe, ModeloENomesDeSchema) {
  TNFeTeste nfe;
  EXPECT_EQ(nfe.NomeModeloDFe(), "NFe");
  nfe.Configuracoes().Geral().SetModeloDF(moNFCe);
  EXPECT_EQ(nfe.NomeModeloDFe(), "NFCe");
  EXPECT_EQ(nfe.NomeSchema("NfeStatusServico"), "consStatServ");
  // An unknown service name gives an empty schema name, and the QR code layout at 274 has no
  // schema file.
  EXPECT_EQ(nfe.NomeSchema("ServicoQueNaoExiste"), "");
  EXPECT_EQ(nfe.ArquivoSchemaDoLayout(LayNfeStatusServico, 4.00),
            teste::kPastaSchemas + "/consStatServ_v4.00.xsd");
  EXPECT_EQ(nfe.ArquivoSchemaDoLayout(LayNFeURLQRCode, 4.00), "");
}

TEST(ComponenteNFe, ArquivoSchemaEvento) {
  TNFeTeste nfe;
  nfe.Configuracoes().Geral().SetModeloDF(moNFCe);
  const std::string pasta = nfe.Configuracoes().Arquivos().PathSchemas();
  // Event version 0 gives no file; the EPEC event of an NFCe uses its own NFCe-specific schema.
  // PathSchemas already ends with a separator.
  EXPECT_EQ(nfe.ArquivoSchemaEvento(schcancNFe, 0), "");
  EXPECT_EQ(nfe.ArquivoSchemaEvento(schcancNFe, 1), pasta + "e110111_v1.00.xsd");
  EXPECT_EQ(nfe.ArquivoSchemaEvento(schEnvEPEC, 1), pasta + "e110140NFCe_v1.00.xsd");
}

TEST(ComponenteNFe, ServicoPorEstadoOuAutorizadorDeContingencia) {
  TNFeTeste nfe;
  nfe.Configuracoes().WebServices().SetUF("MG");
  double versao = 0;
  std::string url, servico, acao;
  nfe.LocalizarServicoNFe(LayNfeStatusServico, versao, url, servico, acao);
  EXPECT_NE(url.find("fazenda.mg.gov.br"), std::string::npos) << url;
  EXPECT_EQ(versao, 4.00);
  EXPECT_EQ(nfe.VersaoServicoTexto(LayNfeStatusServico), "4.00");

  // With the state still MG, contingency emission sends the same service to the SVCAN or SVCRS
  // hosts instead of the state's.
  nfe.Configuracoes().Geral().FormaEmissao = teSVCAN;
  nfe.LocalizarServicoNFe(LayNfeStatusServico, versao, url, servico, acao);
  EXPECT_NE(url.find("hom.sefazvirtual.fazenda.gov.br"), std::string::npos) << url;
  nfe.Configuracoes().Geral().FormaEmissao = teSVCRS;
  nfe.LocalizarServicoNFe(LayNfeStatusServico, versao, url, servico, acao);
  EXPECT_NE(url.find("svrs.rs.gov.br"), std::string::npos) << url;
}

// A report that keeps its side of the link as the printers do.
class TRelatorioTeste : public TRelatorioDANFe {
 public:
  using TRelatorioDANFe::TRelatorioDANFe;
  TOrvNFe* OrvNFe() const override { return FNFe; }
  void SetOrvNFe(TOrvNFe* AValue) override {
    // The early return for an unchanged value ends any round trip when the component's SetDANFE
    // sets this side in turn.
    if (AValue == FNFe) return;
    TOrvNFe* anterior = FNFe;
    FNFe = AValue;
    // The old component is cleared only if it still points at this report, so another report's
    // link is left alone.
    if (anterior && anterior->RelatorioDANFE() == this) anterior->SetDANFE(nullptr);
    if (AValue) AValue->SetDANFE(this);
  }
  void ImprimirDANFE(TNFe*) override {}
  TpcnTipoImpressao TipoDANFE() const override { return tiNFCe; }

 private:
  // A plain pointer to the linked component; the report does not own it.
  TOrvNFe* FNFe = nullptr;
};

TEST(ComponenteNFe, VinculoComODANFeNosDoisSentidos) {
  TNFeTeste nfe;
  auto* primeiro = new TRelatorioTeste(&nfe);
  auto* segundo = new TRelatorioTeste(&nfe);
  nfe.SetDANFE(primeiro);
  EXPECT_EQ(nfe.DANFE(), primeiro);
  EXPECT_EQ(primeiro->OrvNFe(), &nfe);

  // Linking from the report's side moves the component to the second report and clears the first
  // report's side.
  segundo->SetOrvNFe(&nfe);
  EXPECT_EQ(nfe.DANFE(), segundo);
  EXPECT_EQ(primeiro->OrvNFe(), nullptr);
  EXPECT_EQ(segundo->OrvNFe(), &nfe);

  // Deleting the linked report leaves the component with no DANFE.
  delete segundo;
  EXPECT_EQ(nfe.DANFE(), nullptr);
  nfe.SetDANFE(primeiro);
  nfe.SetDANFE(nullptr);
  EXPECT_EQ(primeiro->OrvNFe(), nullptr);
}

class CodigoContingencia : public ::testing::Test {
 protected:
  CodigoContingencia() {
    nota.ide.tpNF = tnSaida;
    nota.ide.tpEmis = teContingencia;
    // Noon on 7 December 2026, as a day count plus half a day; the day, 07, becomes the last two
    // digits before the check digit.
    nota.ide.dhEmi = EncodeDate(2026, 12, 7) + 0.5;
    nota.emit.enderEmit.cMun = 3550308;
    nota.dest.enderDest.cMun = 3106200;
    nota.dest.enderDest.UF = "MG";
    nota.dest.CNPJCPF = "11222333000181";
    nota.total.ICMSTot.vNF = Currency::FromDouble(1234.56);
    nota.total.ICMSTot.vICMS = Currency::FromDouble(10);
  }
  TNFe nota;
};

TEST_F(CodigoContingencia, CamposNaOrdem) {
  const std::string codigo = TOrvNFe::MontarCodigoContingencia(nota);
  ASSERT_EQ(codigo.size(), 36u) << codigo;
  // The expected layout: 31 from the first two digits of the destination municipality 3106200,
  // then 2, then the 14-digit CNPJ, then vNF 1234.56 as 123456 cents padded to 14 digits, then the
  // 1 and 2 flags, then the day.
  EXPECT_EQ(codigo.substr(0, 35), "31" "2" "11222333000181" "00000000123456" "1" "2" "07");
  // Weights 4329876543298765432... over the 35 digits, 11 minus the rest.
  int soma = 0;
  const std::string pesos = "43298765432987654329876543298765432";
  for (size_t i = 0; i < 35; ++i) soma += (codigo[i] - '0') * (pesos[i] - '0');
  const int resto = soma % 11;
  // A rest of 0 or 1 gives check digit 0; otherwise the digit is 11 minus the rest.
  EXPECT_EQ(codigo[35] - '0', resto <= 1 ? 0 : 11 - resto);
}

TEST_F(CodigoContingencia, DestinatarioNoExterior) {
  nota.dest.enderDest.UF = "EX";
  nota.ide.tpEmis = teNormal;
  const std::string codigo = TOrvNFe::MontarCodigoContingencia(nota);
  // A foreign recipient gives 99, then 0, then fourteen zeros in place of the CNPJ.
  EXPECT_EQ(codigo.substr(0, 17), "99" "0" "00000000000000");
}

TEST_F(CodigoContingencia, NotaDeEntradaUsaOMunicipioDoEmitente) {
  nota.ide.tpNF = tnEntrada;
  nota.total.ICMSTot.vNF = Currency::FromRaw(12250);  // 1.2250: ties to even give 122
  nota.total.ICMSTot.vST = Currency::FromDouble(1);
  const std::string codigo = TOrvNFe::MontarCodigoContingencia(nota);
  // For an incoming note the state digits come from the emitter's municipality 3550308, not the
  // recipient's.
  EXPECT_EQ(codigo.substr(0, 2), "35");
  // Offset 17 skips the state, the next digit and the CNPJ: 122 cents padded to 14, then the
  // flags. Setting vST turns the second flag from the default case's 2 into 1.
  EXPECT_EQ(codigo.substr(17, 16), "00000000000122" "1" "1");
}

}  // namespace
}  // namespace orv
