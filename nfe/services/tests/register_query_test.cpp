// The taxpayer register query: the request by state and registration, the
// Mato Grosso body, and the answer's records.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "dfe/tests/dfe_test_util.h"
#include "foundation/util/date_text.h"
#include "nfe/services/register/consulta_cadastro.h"
#include "nfe/services/tests/services_test_util.h"

namespace orv {
namespace {

using teste::RespostaGravada;
using teste::TNFeTeste;
using teste::TTransmissaoSimulada;
using ::testing::HasSubstr;
using ::testing::Not;

// An answer of the register service around the content of infCons.
std::string RespostaCadastro(const std::string& infCons) {
  // A SOAP 1.2 answer of CadConsultaCadastro4 whose retConsCad version is 2.00; the caller
  // supplies everything inside infCons.
  return "<soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body>"
         "<nfeResultMsg xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/CadConsultaCadastro4\">"
         "<retConsCad versao=\"2.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infCons>" +
         infCons + "</infCons></retConsCad></nfeResultMsg></soap:Body></soap:Envelope>";
}

class ConsultaCadastro : public ::testing::Test {
 protected:
  ConsultaCadastro() {
    nfe.Configuracoes().Geral().SetSSLLib(libOpenSSL);
    // Each log line is appended to log; the bool parameter is left untouched.
    nfe.OnGerarLog = [this](const std::string& linha, bool&) { log += linha; };
    transmissao.Respostas = {RespostaGravada("docs_cadastro.xml")};
  }
  // The SOAP body of the last request.
  std::string CorpoEnviado() const {
    // Only the last request counts, so in a loop each check sees that iteration's call.
    const std::string& envelope = transmissao.Pedidos.back().Dados;
    const size_t inicio = envelope.find("<soap12:Body>");
    // From the opening body tag up to, not including, the closing one; with no opening tag, find
    // gives npos and substr throws std::out_of_range.
    return envelope.substr(inicio, envelope.find("</soap12:Body>") - inicio);
  }

  teste::TFusoFixo fuso;
  TNFeTeste nfe;
  TTransmissaoSimulada transmissao{nfe};
  // Declared after nfe and transmissao, so both exist when the service is built.
  TNFeConsultaCadastro servico{&nfe};
  std::string log;
};

TEST_F(ConsultaCadastro, RespostaGravadaDeSaoPaulo) {
  servico.UF = "SP";
  servico.CNPJ = "00822602000111";
  std::vector<uint8_t> status;
  nfe.OnStatusChange = [&](TComponent*) { status.push_back(nfe.Status()); };
  ASSERT_TRUE(servico.ExecutarChamada()) << servico.Msg;
  // Two status changes: one to 8, then one back to 0.
  EXPECT_EQ(status, (std::vector<uint8_t>{8, 0}));

  const auto& pedido = transmissao.Pedidos.at(0);
  // The URL follows the state and homologation environment.
  EXPECT_EQ(pedido.URL, "https://homologacao.nfe.fazenda.sp.gov.br/ws/cadconsultacadastro4.asmx");
  EXPECT_EQ(CorpoEnviado(),
            "<soap12:Body><nfeDadosMsg "
            "xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/CadConsultaCadastro4\"><ConsCad "
            "xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"2.00\"><infCons>"
            "<xServ>CONS-CAD</xServ><UF>SP</UF><CNPJ>00822602000111</CNPJ></infCons></ConsCad>"
            "</nfeDadosMsg>");
  std::string erros;
  // DadosMsg, the ConsCad message alone, must pass the consCad_v2.00 schema.
  EXPECT_TRUE(nfe.Seguranca().ValidarXmlComSchema(
      servico.DadosMsg, teste::kPastaSchemas + "/consCad_v2.00.xsd", erros))
      << erros;

  EXPECT_EQ(servico.cStat, 111);
  EXPECT_EQ(servico.Msg, "Consulta cadastro com uma ocorrência");
  // versao and verAplic are read from the answer, not from the request.
  EXPECT_EQ(servico.versao, "2.00");
  EXPECT_EQ(servico.verAplic, "SP_NFE_PL_008i2");
  EXPECT_EQ(servico.cUF, 35);
  EXPECT_EQ(FormatDateTimeBr(servico.dhCons), "24/04/2017 17:12:13");
  ASSERT_EQ(servico.RetConsCad().InfCad.Count(), 1);
  const TInfCadCollectionItem& cad = servico.RetConsCad().InfCad[0];
  EXPECT_EQ(cad.IE, "888889114119");
  EXPECT_EQ(cad.CNPJ, "00822602000111");
  // The record has a CNPJ, so CPF stays empty.
  EXPECT_EQ(cad.CPF, "");
  EXPECT_EQ(cad.cSit, 1);
  EXPECT_EQ(cad.indCredCTe, 4);
  EXPECT_EQ(cad.xNome, "FAKE SISTEMAS E EQUIPAMENTOS LTDA - ME");
  EXPECT_EQ(cad.xRegApur, "NORMAL - REGIME PERIÓDICO DE APURAÇÃO");
  EXPECT_EQ(cad.CNAE, 4651601);
  EXPECT_EQ(FormatDateBr(cad.dIniAtiv), "06/11/1995");
  // A missing dBaixa is left at 0.
  EXPECT_EQ(cad.dBaixa, 0);
  EXPECT_EQ(cad.xLgr, "RUA GUIDO ALIBERTI");
  EXPECT_EQ(cad.nro, "5453");
  EXPECT_EQ(cad.cMun, 3548807);
  // CEP is held as a number.
  EXPECT_EQ(cad.CEP, 9580400);

  // Each logged field ends with a space and CRLF.
  EXPECT_THAT(log, HasSubstr("Versão Layout: 2.00 \r\nVersão Aplicativo: SP_NFE_PL_008i2 \r\n"
                             "Status Código: 111 \r\nStatus Descrição: Consulta cadastro com uma "
                             "ocorrência \r\nUF: SP \r\nConsulta: 24/04/2017 17:12:13 \r\n"));
}

TEST_F(ConsultaCadastro, UmaSoIdentificacaoPorPedido) {
  struct Caso {
    std::string IE, CNPJ, CPF, enviado;
  };
  // Only one identification is sent, chosen IE first, then CNPJ, then CPF; with none, an empty CPF
  // element goes out.
  const Caso casos[] = {
      {"123456789", "00822602000111", "", "<IE>123456789</IE>"},
      {"", "00822602000111", "12345678909", "<CNPJ>00822602000111</CNPJ>"},
      {"", "", "12345678909", "<CPF>12345678909</CPF>"},
      {"", "", "", "<CPF></CPF>"},
  };
  servico.UF = "SP";
  for (const Caso& c : casos) {
    servico.IE = c.IE;
    servico.CNPJ = c.CNPJ;
    servico.CPF = c.CPF;
    // The result is ignored; only the body sent matters.
    servico.ExecutarChamada();
    EXPECT_THAT(CorpoEnviado(), HasSubstr("<UF>SP</UF>" + c.enviado + "</infCons>")) << c.enviado;
  }
}

TEST_F(ConsultaCadastro, CorpoProprioDeMatoGrossoSoNaVersao400) {
  // Lower-case "mt" still selects Mato Grosso's address.
  servico.UF = "mt";
  servico.IE = "131234567";
  servico.ExecutarChamada();
  EXPECT_EQ(transmissao.Pedidos.back().URL,
            "https://homologacao.sefaz.mt.gov.br/nfews/v2/services/CadConsultaCadastro4");
  // Version 4.00 for Mato Grosso wraps nfeDadosMsg, without namespace, inside a consultaCadastro
  // element that carries it.
  EXPECT_THAT(CorpoEnviado(),
              HasSubstr("<soap12:Body><consultaCadastro "
                        "xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/CadConsultaCadastro4\">"
                        "<nfeDadosMsg><ConsCad "));
  EXPECT_THAT(CorpoEnviado(), HasSubstr("</ConsCad></nfeDadosMsg></consultaCadastro>"));

  // The next call, of another state, has the usual body again.
  servico.UF = "SP";
  servico.ExecutarChamada();
  EXPECT_THAT(CorpoEnviado(), HasSubstr("<soap12:Body><nfeDadosMsg xmlns="));
  EXPECT_THAT(CorpoEnviado(), Not(HasSubstr("consultaCadastro")));

  // Before 4.00: the header with the consulted state, the usual body.
  nfe.Configuracoes().Geral().VersaoDF = ve310;
  nfe.UsarTabelaServicos("[NFe_MT_H]\nNfeConsultaCadastro_2.00=https://sefaz.exemplo/cad\n");
  servico.UF = "MT";
  servico.ExecutarChamada();
  const std::string& envelope = transmissao.Pedidos.back().Dados;
  // The header carries state code 51 for MT and data version 2.00.
  EXPECT_THAT(envelope,
              HasSubstr("<soap12:Header><nfeCabecMsg "
                        "xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/CadConsultaCadastro2\">"
                        "<cUF>51</cUF><versaoDados>2.00</versaoDados></nfeCabecMsg>"));
  EXPECT_THAT(CorpoEnviado(), HasSubstr("<soap12:Body><nfeDadosMsg xmlns=\"http://www.portalfiscal"
                                        ".inf.br/nfe/wsdl/CadConsultaCadastro2\"><ConsCad "));
  // The SOAPAction is the CadConsultaCadastro2 namespace, with no method name after it.
  EXPECT_EQ(transmissao.Pedidos.back().SoapAction,
            "http://www.portalfiscal.inf.br/nfe/wsdl/CadConsultaCadastro2");
}

TEST_F(ConsultaCadastro, SemUFConsultaOEstadoConfigurado) {
  servico.CNPJ = "00822602000111";
  servico.ExecutarChamada();
  // With no UF, the configured state is used and written back into UF.
  EXPECT_EQ(servico.UF, "SP");
  EXPECT_THAT(CorpoEnviado(), HasSubstr("<UF>SP</UF>"));
}

TEST_F(ConsultaCadastro, ResultadoPeloCodigoDaResposta) {
  struct Caso {
    int cStat;
    const char* xMotivo;
    bool resultado;
  };
  // 111 and 112 count as success, 259 as failure; Msg takes xMotivo in every case.
  const Caso casos[] = {{111, "Consulta cadastro com uma ocorrência", true},
                        {112, "Consulta cadastro com mais de uma ocorrência", true},
                        {259, "Rejeição: CNPJ da consulta não cadastrado como contribuinte na UF",
                         false}};
  servico.UF = "SP";
  for (const Caso& c : casos) {
    // Each case replaces the queued answer with its own cStat and xMotivo.
    transmissao.Respostas = {RespostaCadastro("<cStat>" + std::to_string(c.cStat) +
                                              "</cStat><xMotivo>" + c.xMotivo + "</xMotivo>")};
    EXPECT_EQ(servico.ExecutarChamada(), c.resultado) << c.cStat;
    EXPECT_EQ(servico.cStat, c.cStat);
    EXPECT_EQ(servico.Msg, c.xMotivo);
  }
}

TEST_F(ConsultaCadastro, RegistrosEmOrdemComDocumentosCompletados) {
  // The answer's documents are short on purpose: an 11-digit CNPJ, a 10-digit CPF and one empty
  // CNPJ.
  transmissao.Respostas = {RespostaCadastro(
      "<cStat>112</cStat><xMotivo>Varias</xMotivo><UF>SP</UF><CNPJ>22602000111</CNPJ>"
      "<infCad><IE>1</IE><CNPJ>22602000111</CNPJ><ender><xLgr>RUA A</xLgr><cMun>3550308</cMun>"
      "<CEP>1001000</CEP></ender></infCad>"
      "<infCad><IE>2</IE><CPF>1234567890</CPF></infCad>"
      "<infCad><IE>3</IE><CNPJ></CNPJ></infCad>")};
  servico.UF = "SP";
  ASSERT_TRUE(servico.ExecutarChamada());
  // The answer's CNPJ is padded with leading zeros to 14 digits, "22602000111" to
  // "00022602000111".
  EXPECT_EQ(servico.RetConsCad().CNPJ, "00022602000111");
  const TInfCadCollection& cads = servico.RetConsCad().InfCad;
  // Records are kept in the answer's order.
  ASSERT_EQ(cads.Count(), 3);
  EXPECT_EQ(cads[0].IE, "1");
  EXPECT_EQ(cads[0].CNPJ, "00022602000111");
  EXPECT_EQ(cads[0].xLgr, "RUA A");
  EXPECT_EQ(cads[0].CEP, 1001000);
  EXPECT_EQ(cads[1].IE, "2");
  // The CPF is padded to 11 digits; a record with no ender leaves the address fields empty or 0.
  EXPECT_EQ(cads[1].CPF, "01234567890");
  EXPECT_EQ(cads[1].xLgr, "");
  EXPECT_EQ(cads[1].cMun, 0);
  EXPECT_EQ(cads[1].CEP, 0);
  // An empty CNPJ stays empty and is not padded.
  EXPECT_EQ(cads[2].CNPJ, "");
}

TEST_F(ConsultaCadastro, RespostaIlegivelFalhaComOMotivo) {
  // An infCad that is never closed makes the answer unreadable.
  transmissao.Respostas = {RespostaCadastro("<cStat>111</cStat><xMotivo>ok</xMotivo><infCad>")};
  servico.UF = "SP";
  EXPECT_THAT(teste::FalhaDe([&] { servico.ExecutarChamada(); }),
              HasSubstr("A resposta do serviço NfeConsultaCadastro não pôde ser lida: "));
  // A failed read leaves no records, even though cStat would mean success.
  EXPECT_EQ(servico.RetConsCad().InfCad.Count(), 0);
}

}  // namespace
}  // namespace orv
