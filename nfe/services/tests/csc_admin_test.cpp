// The CSC administration: the request per operation, the header kept at
// every layout, the answer's codes, and the codes masked wherever they are
// kept or logged.
#include <filesystem>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "dfe/configuration/web_services_conf.h"
#include "nfe/services/csc/administrar_csc.h"
#include "nfe/services/tests/services_test_util.h"

namespace orv {
namespace {

using teste::FalhaDe;
using teste::TNFeTeste;
using teste::TTransmissaoSimulada;
using ::testing::HasSubstr;
using ::testing::Not;

// Builds a SOAP 1.2 envelope whose body holds `conteudo` under the named element. The default,
// admCscNFCeResult, is the element the service reads. Passing admCscNFCeResponse instead makes the
// answer unreadable at the envelope level.
std::string RespostaCSC(const std::string& conteudo,
                        const std::string& elemento = "admCscNFCeResult") {
  return "<soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body><" +
         elemento + " xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/CscNFCe\">" + conteudo +
         "</" + elemento + "></soap:Body></soap:Envelope>";
}

// Builds a retAdmCscNFCe answer with tpAmb 2 and indOp 1 fixed. xMotivo is derived from the code,
// so RetAdm(152) carries "Motivo 152", which lets tests prove that Msg comes from the answer.
// `dados` is appended after xMotivo, which is where the dadosCsc groups go.
std::string RetAdm(int cStat, const std::string& dados = "") {
  return "<retAdmCscNFCe versao=\"1.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\">"
         "<tpAmb>2</tpAmb><indOp>1</indOp><cStat>" +
         std::to_string(cStat) + "</cStat><xMotivo>Motivo " + std::to_string(cStat) +
         "</xMotivo>" + dados + "</retAdmCscNFCe>";
}

class AdministrarCSC : public ::testing::Test {
 protected:
  // Sets the NFC-e model and a one-entry service table, so the URL comes from the NFCe_SP_H
  // section. Every log line is gathered so tests can search it for codes. The default answer is
  // cStat 150, so a call succeeds unless a test replaces Respostas.
  AdministrarCSC() {
    nfe.Configuracoes().Geral().SetModeloDF(moNFCe);
    nfe.UsarTabelaServicos("[NFCe_SP_H]\nAdministrarCSCNFCe_1.00=https://sefaz.exemplo/csc\n");
    nfe.OnGerarLog = [this](const std::string& linha, bool&) { log += linha; };
    transmissao.Respostas = {RespostaCSC(RetAdm(150))};
    servico.raizCNPJ = "11222333";
  }
  // The request body of the most recent call; at least one call must have been made before this is
  // used.
  const std::string& Enviado() const { return transmissao.Pedidos.back().Dados; }

  TNFeTeste nfe;
  TTransmissaoSimulada transmissao{nfe};
  TAdministrarCSCNFCe servico{&nfe};
  std::string log;
};

TEST_F(AdministrarCSC, PedidoPorOperacaoComCabecalhoSempre) {
  struct Caso {
    TOperacaoCSC op;
    std::string depoisDaRaiz;
  };
  // Only revoking sends dadosCsc, and idCsc goes out zero-padded to six digits (1 becomes 000001).
  // Consulting and requesting a new code close the request right after raizCNPJ.
  const Caso casos[] = {
      {cscConsultar, "</raizCNPJ></admCscNFCe>"},
      {cscSolicitarNovo, "</raizCNPJ></admCscNFCe>"},
      {cscRevogar,
       "</raizCNPJ><dadosCsc><idCsc>000001</idCsc><codigoCsc>SEGREDO123</codigoCsc>"
       "</dadosCsc></admCscNFCe>"},
  };
  // Both values are set for every case, so the two cases without dadosCsc prove that those
  // operations ignore them rather than that they were empty.
  servico.idCsc = 1;
  servico.codigoCsc = "SEGREDO123";
  for (const Caso& c : casos) {
    servico.indOp = c.op;
    servico.ExecutarChamada();
    EXPECT_THAT(Enviado(),
                HasSubstr("<admCscNFCe xmlns=\"http://www.portalfiscal.inf.br/nfe\" "
                          "versao=\"1.00\"><tpAmb>2</tpAmb><indOp>" +
                          OperacaoCSCParaCodigo(c.op) + "</indOp><raizCNPJ>11222333" +
                          c.depoisDaRaiz));
  }
  // Layout 4.00, yet the header goes out.
  EXPECT_THAT(Enviado(),
              HasSubstr("<soap12:Header><nfeCabecMsg "
                        "xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/CscNFCe\"><cUF>35</cUF>"
                        "<versaoDados>1.00</versaoDados></nfeCabecMsg></soap12:Header>"));
  // The SOAP action is the CscNFCe namespace plus admCscNFCe, and the URL is exactly the one the
  // fixture's table gives.
  EXPECT_EQ(transmissao.Pedidos.back().SoapAction,
            "http://www.portalfiscal.inf.br/nfe/wsdl/CscNFCe/admCscNFCe");
  EXPECT_EQ(transmissao.Pedidos.back().URL, "https://sefaz.exemplo/csc");
}

// Codes 149 and 154 sit just outside the success range, so both of its edges are tested. Msg takes
// xMotivo whether or not the call succeeds.
TEST_F(AdministrarCSC, SucessoDe150A153ECodigosEmOrdem) {
  for (int cStat : {149, 150, 151, 152, 153, 154}) {
    transmissao.Respostas = {RespostaCSC(RetAdm(cStat))};
    EXPECT_EQ(servico.ExecutarChamada(), cStat >= 150 && cStat <= 153) << cStat;
    EXPECT_EQ(servico.Msg, "Motivo " + std::to_string(cStat));
  }

  // Two dadosCsc groups must come back in answer order, with idCsc text 000002 read as the integer
  // 2.
  transmissao.Respostas = {RespostaCSC(RetAdm(
      150, "<dadosCsc><idCsc>000001</idCsc><codigoCsc>AAA111</codigoCsc></dadosCsc>"
           "<dadosCsc><idCsc>000002</idCsc><codigoCsc>BBB222</codigoCsc></dadosCsc>"))};
  ASSERT_TRUE(servico.ExecutarChamada());
  const TRetdadosCscCollection& dados = servico.RetAdmCSCNFCe().dadosCsc;
  ASSERT_EQ(dados.Count(), 2);
  EXPECT_EQ(dados[0].idCsc, 1);
  EXPECT_EQ(dados[0].codigoCsc, "AAA111");
  EXPECT_EQ(dados[1].idCsc, 2);
  EXPECT_EQ(dados[1].codigoCsc, "BBB222");
  EXPECT_EQ(servico.RetAdmCSCNFCe().tpAmb, taHomologacao);
  // The log entries end each field with a space followed by CRLF.
  EXPECT_THAT(log, HasSubstr("Versão Layout: 1.00 \r\nAmbiente: 2 \r\nStatus Código: 150 \r\n"
                             "Status Descrição: Motivo 150 \r\n"));
}

TEST_F(AdministrarCSC, RespostaIlegivelFalhaComOMotivo) {
  // retAdmCscNFCe is never closed, so the answer cannot be parsed. The failure must carry the
  // service caption, the generic unavailability line and the reading error.
  transmissao.Respostas = {RespostaCSC("<retAdmCscNFCe><cStat>150</cStat>")};
  EXPECT_THAT(FalhaDe([&] { servico.ExecutarChamada(); }),
              HasSubstr("WebService Administrar CSC da NFC-e:\r\n- Inativo ou Inoperante tente "
                        "novamente.\r\nA resposta do serviço AdministrarCSCNFCe não pôde ser lida: "));
}

TEST_F(AdministrarCSC, CodigosMascaradosNasCopiasENoLog) {
  // Both the general and the web-services save options are on, so the request, the answer and both
  // envelopes are written to the temporary folder.
  teste::TPastaTemporaria pasta;
  nfe.Configuracoes().Arquivos().SetPathSalvar(pasta.Caminho());
  nfe.Configuracoes().Geral().Salvar = true;
  nfe.Configuracoes().WebServices().Salvar = true;
  servico.indOp = cscRevogar;
  servico.idCsc = 2;
  servico.codigoCsc = "SEGREDO-PEDIDO";
  transmissao.Respostas = {RespostaCSC(RetAdm(
      152, "<dadosCsc><idCsc>000002</idCsc><codigoCsc>SEGREDO-RESPOSTA</codigoCsc></dadosCsc>"))};
  ASSERT_TRUE(servico.ExecutarChamada());

  // What travels and what is read keep the codes.
  EXPECT_THAT(Enviado(), HasSubstr("<codigoCsc>SEGREDO-PEDIDO</codigoCsc>"));
  EXPECT_EQ(servico.RetAdmCSCNFCe().dadosCsc[0].codigoCsc, "SEGREDO-RESPOSTA");

  int arquivos = 0;
  // Every saved file must lack the codes yet hold a masked run. Each code is replaced by one
  // asterisk per character: "SEGREDO-PEDIDO" has 14 characters, so it becomes 14 asterisks. The 16
  // asterisks that replace "SEGREDO-RESPOSTA" also contain that run.
  for (const auto& e : std::filesystem::directory_iterator(pasta.Caminho())) {
    const std::string texto = teste::LerArquivo(e.path().string());
    ++arquivos;
    EXPECT_THAT(texto, Not(HasSubstr("SEGREDO"))) << e.path();
    EXPECT_THAT(texto, HasSubstr(">**************"));
  }
  EXPECT_EQ(arquivos, 4);  // request, answer and their envelopes
  EXPECT_THAT(log, Not(HasSubstr("SEGREDO")));

  // An answer in an unexpected element fails with the raw answer, masked.
  transmissao.Respostas = {RespostaCSC(
      RetAdm(150, "<dadosCsc><idCsc>000001</idCsc><codigoCsc>SEGREDO-CRU</codigoCsc></dadosCsc>"),
      "admCscNFCeResponse")};
  // The answer arrives under admCscNFCeResponse, so the call fails. The failure text quotes the
  // raw answer with codigoCsc masked: "SEGREDO-CRU" has 11 characters, so it becomes 11 asterisks.
  const std::string falha = FalhaDe([&] { servico.ExecutarChamada(); });
  EXPECT_THAT(falha, HasSubstr("WebService Administrar CSC da NFC-e:\r\n- Inativo ou Inoperante "
                               "tente novamente.\r\nErro ao obter resposta do webservice."));
  EXPECT_THAT(falha, HasSubstr("<codigoCsc>***********</codigoCsc>"));
  EXPECT_THAT(log, Not(HasSubstr("SEGREDO")));
}

// Only the content of elements named exactly codigoCsc is masked, one asterisk per character, even
// with a namespace prefix and attributes. codigoCscX, a self-closing codigoCsc and idCsc stay as
// they are.
TEST(MascaraDoCSC, SoOConteudoDosElementosCodigoCsc) {
  EXPECT_EQ(MascararCodigoCsc("<a><codigoCsc>ab12</codigoCsc><x:codigoCsc a=\"1\">z</x:codigoCsc>"
                              "<codigoCscX>keep</codigoCscX><codigoCsc/><idCsc>1</idCsc></a>"),
            "<a><codigoCsc>****</codigoCsc><x:codigoCsc a=\"1\">*</x:codigoCsc>"
            "<codigoCscX>keep</codigoCscX><codigoCsc/><idCsc>1</idCsc></a>");
}

}  // namespace
}  // namespace orv
