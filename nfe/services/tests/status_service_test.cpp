// The service status offline: the request and its envelope, the answers of
// the shared test data and their edge cases, the failures and the retries,
// through OnTransmit.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "foundation/util/date_text.h"
#include "foundation/util/fast_replace.h"
#include "nfe/services/messages/cons_stat_serv.h"
#include "nfe/services/status/status_service.h"
#include "nfe/services/tests/services_test_util.h"

namespace orv {
namespace {

using teste::FalhaDe;
using teste::RespostaGravada;
using teste::RespostaStatus;
using teste::TNFeTeste;
using teste::TTransmissaoSimulada;
using ::testing::HasSubstr;

// Tests TNFeStatusServico with no network: the fixture routes every transmission into
// TTransmissaoSimulada, which records each request and hands back scripted answers, and it gathers
// each log line the component emits. Each test sets Respostas, calls ExecutarChamada, then
// compares the recorded envelope, URL and action, and the fields parsed from the answer. Failures
// are read through FalhaDe as exception text. An empty answer becomes HTTP 503 with internal error
// 1, which drives the failure and retry tests. kEnvelope40 is the exact layout 4.00 request: SOAP
// 1.2 with no header and the message in NFeStatusServico4's namespace.
const std::string kEnvelope40 =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
    "<soap12:Envelope xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
    "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
    "xmlns:soap12=\"http://www.w3.org/2003/05/soap-envelope\">"
    "<soap12:Body><nfeDadosMsg xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/NFeStatusServico4\">"
    "<consStatServ xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><tpAmb>2</tpAmb>"
    "<cUF>35</cUF><xServ>STATUS</xServ></consStatServ></nfeDadosMsg></soap12:Body>"
    "</soap12:Envelope>";

// Receipt times are written the way the answers write them, always with a fixed -03:00 offset; for
// example 20/11/2020 08:14:32 becomes 2020-11-20T08:14:32-03:00.
std::string DataHoraXml(TDateTime d) { return FormatDateTimeBr(d, "yyyy-mm-dd'T'hh:nn:ss") + "-03:00"; }

// Members are built in declaration order, and both transmissao (which installs OnTransmit) and
// servico (which holds a pointer) need nfe to exist first.
class StatusServico : public ::testing::Test {
 protected:
  StatusServico() {
    // Each line gets its own newline, so a whole line can be searched for by substring.
    nfe.OnGerarLog = [this](const std::string& linha, bool&) { log += linha + "\n"; };
  }
  TNFeTeste nfe;
  TTransmissaoSimulada transmissao{nfe};
  TNFeStatusServico servico{&nfe};
  std::string log;
};

TEST(PedidoStatus, TextoExato) {
  // The request is built without a component to pin its exact text: taHomologacao is written as 2,
  // and xServ STATUS comes out without being set.
  TConsStatServ pedido("4.00", "xmlns=\"http://www.portalfiscal.inf.br/nfe\"", "", true);
  pedido.tpAmb = taHomologacao;
  pedido.cUF = 35;
  EXPECT_EQ(pedido.MontarXml(),
            "<consStatServ xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\">"
            "<tpAmb>2</tpAmb><cUF>35</cUF><xServ>STATUS</xServ></consStatServ>");
}

TEST_F(StatusServico, EnvelopeSemCabecalhoNaVersao400ERespostaGravadaLida) {
  transmissao.Respostas = {RespostaGravada("recorded_status_sp.xml")};
  std::vector<uint8_t> status;
  // The expected sequence is one change to 1 while the call runs and then back to 0.
  nfe.OnStatusChange = [&](TComponent*) { status.push_back(nfe.Status()); };

  EXPECT_TRUE(servico.ExecutarChamada());
  ASSERT_EQ(transmissao.Pedidos.size(), 1u);
  EXPECT_EQ(transmissao.Pedidos[0].Dados, kEnvelope40);
  EXPECT_EQ(transmissao.Pedidos[0].URL,
            "https://homologacao.nfe.fazenda.sp.gov.br/ws/nfestatusservico4.asmx");
  EXPECT_EQ(transmissao.Pedidos[0].SoapAction,
            "http://www.portalfiscal.inf.br/nfe/wsdl/NFeStatusServico4/nfeStatusServicoNF");
  EXPECT_EQ(status, (std::vector<uint8_t>{1, 0}));

  EXPECT_EQ(servico.cStat, 107);
  EXPECT_EQ(servico.versao, "4.00");
  // These values come from the recorded answer, which states production even though the request
  // was sent in homologation.
  EXPECT_EQ(servico.tpAmb, taProducao);
  EXPECT_EQ(servico.verAplic, "SP_NFE_PL009_V4");
  EXPECT_EQ(servico.cUF, 35);
  EXPECT_EQ(servico.TMed, 1);
  EXPECT_EQ(servico.dhRecbto, EncodeDateTime(2020, 11, 20, 8, 14, 32, 0));
  // Msg is xMotivo plus CRLF, followed by xObs when there is one; this answer has none.
  EXPECT_EQ(servico.Msg, "Serviço em Operação\r\n");
  EXPECT_THAT(log, HasSubstr("Inicio TNFeStatusServico\n"));
  EXPECT_THAT(log, HasSubstr("Versão Layout: 4.00 \r\nAmbiente: 1\r\nVersão Aplicativo: "
                             "SP_NFE_PL009_V4 \r\nStatus Código: 107\r\nStatus Descrição: "
                             "Serviço em Operação\r\nUF: SP\r\nRecebimento: 20/11/2020 08:14:32\r\n"
                             "Tempo Médio: 1\r\nRetorno: \r\nObservação: \r\n"));
}

TEST_F(StatusServico, Layout310ComCabecalhoEResultadoNF2) {
  // Only the 3.10 address is given. With VersaoDF at ve310 the service uses that entry and the
  // 3.10 layout, which adds an nfeCabecMsg SOAP header with cUF and versaoDados.
  nfe.UsarTabelaServicos("[NFe_SP_H]\nNfeStatusServico_3.10=https://sefaz.exemplo/status\n");
  nfe.Configuracoes().Geral().VersaoDF = ve310;
  transmissao.Respostas = {RespostaGravada("status_sp_v3.10.xml")};
  EXPECT_TRUE(servico.ExecutarChamada());
  const std::string ns = "http://www.portalfiscal.inf.br/nfe/wsdl/NfeStatusServico2";
  EXPECT_THAT(transmissao.Pedidos[0].Dados,
              HasSubstr("<soap12:Header><nfeCabecMsg xmlns=\"" + ns +
                        "\"><cUF>35</cUF><versaoDados>3.10</versaoDados></nfeCabecMsg>"
                        "</soap12:Header><soap12:Body><nfeDadosMsg xmlns=\"" + ns + "\">"));
  // In 3.10 the action is the bare wsdl namespace, with no operation suffix as in 4.00.
  EXPECT_EQ(transmissao.Pedidos[0].SoapAction, ns);
  EXPECT_EQ(servico.cStat, 107);
  EXPECT_EQ(servico.versao, "3.10");
  // The header element is put back for the next call.
  EXPECT_EQ(servico.ElementoCabecalho, "nfeCabecMsg");
}

TEST_F(StatusServico, ServicoParadoDevolveFalsoComOMotivo) {
  const struct {
    int cStat;
    const char* motivo;
  } casos[] = {{108, "Serviço Paralisado Momentaneamente (curto prazo)"},
               {109, "Serviço Paralisado sem Previsão"}};
  // The same service object is reused, so the second case also shows that the first case's fields
  // are overwritten.
  for (const auto& c : casos) {
    transmissao.Respostas = {
        RespostaStatus(c.cStat, c.motivo, DataHoraXml(Now()), "<xObs>Manutenção</xObs>")};
    // 108 and 109 parse normally but are reported as false, and the component still returns to
    // status 0.
    EXPECT_FALSE(servico.ExecutarChamada()) << c.cStat;
    EXPECT_EQ(servico.cStat, c.cStat);
    EXPECT_EQ(servico.xMotivo, c.motivo);
    EXPECT_EQ(servico.Msg, std::string(c.motivo) + "\r\nManutenção");
    EXPECT_EQ(nfe.Status(), 0);
  }
}

TEST_F(StatusServico, HoraDoSVRSCorrigidaForaDoHorarioDeVerao) {
  // RS is served by the SVRS address, so the table lines below go under NFe_RS_H.
  nfe.Configuracoes().WebServices().SetUF("RS");
  const std::string svrs = "https://nfe-homologacao.svrs.rs.gov.br/ws/NfeStatusServico4.asmx";
  // Only the SVRS address is corrected: an answer 70 minutes ahead or behind has one hour taken
  // off, 40 minutes ahead is left as written, and another address is never touched.
  const struct {
    const char* url;
    int minutos;
    double horasCorrigidas;
  } casos[] = {{svrs.c_str(), 70, 1}, {"https://nfe.sefaz.exemplo/status", 70, 0},
               {svrs.c_str(), 40, 0}, {svrs.c_str(), -70, 1}};
  for (const auto& c : casos) {
    nfe.UsarTabelaServicos(std::string("[NFe_RS_H]\nNfeStatusServico_4.00=") + c.url + "\n");
    // Minutes become a fraction of a day, the TDateTime unit; 70/1440 is about 0.0486.
    const TDateTime resposta = Now() + c.minutos / 1440.0;
    const std::string texto = DataHoraXml(resposta);
    transmissao.Respostas = {RespostaStatus(107, "Serviço em Operação", texto)};
    ASSERT_TRUE(servico.ExecutarChamada());
    // The answer is written to the second.
    EXPECT_NEAR(servico.dhRecbto, resposta - c.horasCorrigidas / 24, 1.5 / 86400)
        << c.url << " " << c.minutos;
  }
}

TEST_F(StatusServico, TempoMedioAjustaAEsperaDaConsultaDoRecibo) {
  TWebServicesConf& ws = nfe.Configuracoes().WebServices();
  transmissao.Respostas = {
      FastStringReplace(RespostaGravada("recorded_status_sp.xml"), "<tMed>1</tMed>", "<tMed>3</tMed>")};
  ASSERT_TRUE(servico.ExecutarChamada());
  // With AjustaAguardaConsultaRet off, tMed is ignored; once it is on, tMed 3 sets the wait to
  // 3000.
  EXPECT_EQ(ws.AguardarConsultaRet, 0u);
  ws.AjustaAguardaConsultaRet = true;
  ASSERT_TRUE(servico.ExecutarChamada());
  EXPECT_EQ(ws.AguardarConsultaRet, 3000u);
}

TEST_F(StatusServico, FalhasLevamOTextoDoServico) {
  const std::string inativo =
      "WebService Consulta Status serviço:\r\n- Inativo ou Inoperante tente novamente.\r\n";
  // With no OnTransmitError set, the transport failure raises the inactive text followed by Erro
  // ao Transmitir, and the same text is logged after ERRO:.
  transmissao.Respostas = {""};
  EXPECT_EQ(FalhaDe([&] { servico.ExecutarChamada(); }), inativo + "Erro ao Transmitir");
  EXPECT_THAT(log, HasSubstr("ERRO: " + inativo + "Erro ao Transmitir"));
  EXPECT_EQ(nfe.Status(), 0);

  const std::string semResultado =
      "<soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body>"
      "<outra/></soap:Body></soap:Envelope>";
  // A well-formed envelope with no result element fails with the missing-answer text followed by
  // the whole envelope.
  transmissao.Respostas = {semResultado};
  EXPECT_EQ(FalhaDe([&] { servico.ExecutarChamada(); }),
            inativo + "Erro ao obter resposta do webservice.\r\n" + semResultado);
}

// An answer that does not parse ends the call with the parser's reason; it
// never reads as status 0 with an empty reason.
TEST_F(StatusServico, RespostaIlegivelEncerraComOMotivoDoLeitor) {
  const struct {
    const char* nome;
    std::string resposta, motivo;
  } casos[] = {
      {"LacoDeEntidades",
       "<!DOCTYPE retConsStatServ [<!ENTITY a \"&b;\"><!ENTITY b \"&a;\">]>"
       "<retConsStatServ><cStat>&a;</cStat><xMotivo>ok</xMotivo></retConsStatServ>",
       "entity reference loop"},
      {"Utf8Invalido",
       "<retConsStatServ><cStat>107</cStat><xMotivo>Servi\xE7o</xMotivo></retConsStatServ>",
       "not proper UTF-8"},
      {"NaoEhXml", "Servico em manutencao", "Start tag expected"},
  };
  // Each bad document is wrapped in a valid envelope's nfeResultMsg, so only the inner parse
  // fails.
  for (const auto& c : casos) {
    transmissao.Respostas = {"<soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\">"
                             "<soap:Body><nfeResultMsg>" + c.resposta +
                             "</nfeResultMsg></soap:Body></soap:Envelope>"};
    const std::string falha = FalhaDe([&] { servico.ExecutarChamada(); });
    EXPECT_THAT(falha, HasSubstr("WebService Consulta Status serviço:")) << c.nome;
    EXPECT_THAT(falha, HasSubstr("A resposta do serviço NfeStatusServico não pôde ser lida: "))
        << c.nome;
    EXPECT_THAT(falha, HasSubstr(c.motivo)) << c.nome;
  }
}

TEST_F(StatusServico, ErroMarcadoComoTratadoNoLogDevolveFalso) {
  // Marking the ERRO: line as handled turns the exception into a false result.
  nfe.OnGerarLog = [](const std::string& linha, bool& tratado) {
    tratado = linha.rfind("ERRO: ", 0) == 0;
  };
  transmissao.Respostas = {""};
  EXPECT_FALSE(servico.ExecutarChamada());
  EXPECT_EQ(nfe.Status(), 0);
}

TEST_F(StatusServico, OnTransmitErrorRepeteAteOTransporteResponder) {
  // Three empty answers fail before the recorded one; since every failure asks for a retry, the
  // call ends true after four requests.
  transmissao.Respostas = {"", "", "", RespostaGravada("recorded_status_sp.xml")};
  std::vector<int32_t> codigos;
  nfe.OnTransmitError = [&](int32_t http, int32_t interno, const std::string& url,
                            const std::string& dados, const std::string&, bool& retentar,
                            bool&) {
    codigos.push_back(http);
    EXPECT_EQ(interno, 1);
    // Every attempt resends the same envelope to the same address.
    EXPECT_EQ(dados, kEnvelope40);
    EXPECT_THAT(url, HasSubstr("nfestatusservico4"));
    retentar = true;
  };
  EXPECT_TRUE(servico.ExecutarChamada());
  EXPECT_EQ(codigos, (std::vector<int32_t>{503, 503, 503}));
  EXPECT_EQ(transmissao.Pedidos.size(), 4u);
}

TEST_F(StatusServico, OnTransmitErrorSemRetentarNemTratarDeixaOErroSeguir) {
  transmissao.Respostas = {"", RespostaGravada("recorded_status_sp.xml")};
  int chamadas = 0;
  nfe.OnTransmitError = [&](int32_t, int32_t, const std::string&, const std::string&,
                            const std::string&, bool&, bool& tratado) {
    // On the first call tratado stays false, so the error propagates; Respostas is then replaced,
    // so the recorded answer is never sent.
    tratado = ++chamadas > 1;
  };
  EXPECT_THAT(FalhaDe([&] { servico.ExecutarChamada(); }), HasSubstr("Erro ao Transmitir"));
  // Handled: the attempt ends with no answer, which the reading refuses.
  transmissao.Respostas = {""};
  EXPECT_THAT(FalhaDe([&] { servico.ExecutarChamada(); }),
              HasSubstr("Erro ao obter resposta do webservice."));
  EXPECT_EQ(transmissao.Pedidos.size(), 2u);
}

TEST_F(StatusServico, SoOsEnvelopesSaoGravadosComGeralSalvarDesligado) {
  teste::TPastaTemporaria pasta;
  nfe.Configuracoes().Arquivos().SetPathSalvar(pasta.Caminho());
  nfe.Configuracoes().Geral().Salvar = false;
  // Only WebServices().Salvar is on, and the folder must hold exactly the request and answer
  // envelopes.
  nfe.Configuracoes().WebServices().Salvar = true;
  transmissao.Respostas = {RespostaGravada("recorded_status_sp.xml")};
  ASSERT_TRUE(servico.ExecutarChamada());
  std::vector<std::string> arquivos;
  for (const auto& e : std::filesystem::directory_iterator(pasta.Caminho()))
    arquivos.push_back(e.path().filename().string().substr(14));
  // The names are sorted because directory order is unspecified.
  std::sort(arquivos.begin(), arquivos.end());
  EXPECT_EQ(arquivos, (std::vector<std::string>{"-ped-sta-soap.xml", "-sta-soap.xml"}));
}

}  // namespace
}  // namespace orv
