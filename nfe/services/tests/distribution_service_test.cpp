// The document distribution: the request and its selectors, the national
// section found for either model, and the documents named, listed and saved
// by kind.
#include <filesystem>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "dfe/configuration/arquivos_conf.h"
#include "dfe/tests/dfe_test_util.h"
#include "nfe/services/distribution/dist_dfe_int.h"
#include "nfe/services/distribution/distribuicao_dfe.h"
#include "nfe/services/tests/distribution_answers.h"
#include "nfe/services/tests/services_test_util.h"

namespace orv {
namespace {

using namespace teste;
using ::testing::ElementsAre;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::Not;
namespace fs = std::filesystem;

TEST(PedidoDistribuicao, UmSeletorPorPedido) {
  struct Caso {
    std::string ultNSU, NSU, chave, esperado;
  };
  // An NSU, when given, wins over the key and gives consNSU. A key without an NSU gives consChNFe.
  // Otherwise distNSU is sent with ultNSU zero-padded, and both non-numeric "abc" and empty text
  // become fifteen zeros.
  const Caso casos[] = {
      {"5", "77", kChaveDist, "<consNSU><NSU>000000000000077</NSU></consNSU>"},
      {"5", "", kChaveDist, "<consChNFe><chNFe>" + kChaveDist + "</chNFe></consChNFe>"},
      {"123", "", "", "<distNSU><ultNSU>000000000000123</ultNSU></distNSU>"},
      {"abc", "", "", "<distNSU><ultNSU>000000000000000</ultNSU></distNSU>"},
      {"", "", "", "<distNSU><ultNSU>000000000000000</ultNSU></distNSU>"},
  };
  for (const Caso& c : casos) {
    // A new request is built per case so that no value carries over. The element names passed in
    // are the ones that appear in the expected output: nfeDadosMsg as the wrapper, and chNFe
    // inside consChNFe.
    TDistDFeInt pedido("1.01", true, "chNFe", "consChNFe", "nfeDadosMsg",
                       "xmlns=\"" + kNsNFe + "\"");
    pedido.cUFAutor = 35;
    pedido.CNPJCPF = "11222333000181";
    pedido.ultNSU = c.ultNSU;
    pedido.NSU = c.NSU;
    pedido.chDFe = c.chave;
    // The alert list is printed if building fails, so the cause shows up in the test output.
    EXPECT_TRUE(pedido.MontarXml()) << pedido.Gerador.ListaDeAlertas.Text();
    EXPECT_EQ(pedido.Gerador.ArquivoFormatoXML,
              "<nfeDadosMsg><distDFeInt xmlns=\"" + kNsNFe +
                  "\" versao=\"1.01\"><tpAmb>2</tpAmb><cUFAutor>35</cUFAutor>"
                  "<CNPJ>11222333000181</CNPJ>" + c.esperado + "</distDFeInt></nfeDadosMsg>");
  }
}

TEST(PedidoDistribuicao, SemUFDoAutorEChaveInvalidaAindaEnviada) {
  // cUFAutor is never set, so the element is left out, and an 11-digit document goes out as CPF.
  TDistDFeInt pedido("1.01", true, "chNFe", "consChNFe", "", "xmlns=\"" + kNsNFe + "\"");
  pedido.CNPJCPF = "12345678909";
  std::string chave = kChaveDist;
  chave.back() = '4';  // wrong check digit
  pedido.chDFe = chave;
  // The wrong check digit makes MontarXml return false with exactly one alert, yet the key is
  // still written into the XML.
  EXPECT_FALSE(pedido.MontarXml());
  const std::string& xml = pedido.Gerador.ArquivoFormatoXML;
  EXPECT_THAT(xml, Not(HasSubstr("cUFAutor")));
  EXPECT_THAT(xml, HasSubstr("<CPF>12345678909</CPF><consChNFe><chNFe>" + chave + "</chNFe>"));
  ASSERT_EQ(pedido.Gerador.ListaDeAlertas.Count(), 1);
  EXPECT_THAT(pedido.Gerador.ListaDeAlertas[0], HasSubstr("Chave do DFe inválida"));
}

class Distribuicao : public ::testing::Test {
 protected:
  // Saved files go under pasta/salvar and downloads under pasta/down. The general save option is
  // on, so tests turn it off when they need to.
  Distribuicao() {
    nfe.OnGerarLog = [this](const std::string& linha, bool&) { log += linha; };
    TArquivosConfNFe& arquivos = nfe.Configuracoes().Arquivos();
    arquivos.SetPathSalvar(pasta / "salvar");
    arquivos.DownloadDFe.PathDownload = pasta / "down";
    arquivos.Salvar = true;
    nfe.Configuracoes().Geral().SetSSLLib(libOpenSSL);
    servico.CNPJCPF = "11222333000181";
    servico.cUFAutor = 35;
  }
  // Every file saved under the download folder, by name.
  std::vector<std::string> Salvos() const {
    // Walks the folder recursively because downloads may sit in subfolders. The names are sorted
    // so the comparison does not depend on directory order.
    std::vector<std::string> nomes;
    if (!fs::exists(pasta / "down")) return nomes;
    for (const auto& e : fs::recursive_directory_iterator(pasta / "down"))
      if (e.is_regular_file()) nomes.push_back(e.path().filename().string());
    std::sort(nomes.begin(), nomes.end());
    return nomes;
  }

  TFusoFixo fuso;
  TPastaTemporaria pasta;
  TNFeTeste nfe;
  TTransmissaoSimulada transmissao{nfe};
  TDistribuicaoDFe servico{&nfe};
  std::string log;
};

TEST_F(Distribuicao, ComponenteDeNFCeAchaOServicoNacional) {
  // The same recorded answer serves both passes. With either model the request must reach the
  // national URL and SOAP action. ultNSU " 42 " must go out trimmed and padded as 000000000000042.
  transmissao.Respostas = {RespostaGravada("recorded_distdfe_chave_an.xml")};
  for (TpcnModeloDF modelo : {moNFe, moNFCe}) {
    nfe.Configuracoes().Geral().SetModeloDF(modelo);
    servico.ultNSU = " 42 ";
    ASSERT_TRUE(servico.ExecutarChamada()) << servico.Msg;
    const auto& pedido = transmissao.Pedidos.back();
    EXPECT_EQ(pedido.URL,
              "https://hom1.nfe.fazenda.gov.br/NFeDistribuicaoDFe/NFeDistribuicaoDFe.asmx");
    EXPECT_EQ(pedido.SoapAction,
              "http://www.portalfiscal.inf.br/nfe/wsdl/NFeDistribuicaoDFe/nfeDistDFeInteresse");
    EXPECT_EQ(pedido.Dados,
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?><soap12:Envelope "
              "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
              "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
              "xmlns:soap12=\"http://www.w3.org/2003/05/soap-envelope\"><soap12:Body>"
              "<nfeDistDFeInteresse "
              "xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/NFeDistribuicaoDFe\"><nfeDadosMsg>"
              "<distDFeInt xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.01\">"
              "<tpAmb>2</tpAmb><cUFAutor>35</cUFAutor><CNPJ>11222333000181</CNPJ><distNSU>"
              "<ultNSU>000000000000042</ultNSU></distNSU></distDFeInt></nfeDadosMsg>"
              "</nfeDistDFeInteresse></soap12:Body></soap12:Envelope>");
  }
  // Cuts distDFeInt out of the message body and validates it against the 1.01 schema, so the
  // request is checked as well as compared.
  const std::string& dados = servico.DadosMsg;
  const std::string distDFeInt =
      dados.substr(dados.find("<distDFeInt"), dados.find("</nfeDadosMsg>") - dados.find("<distDFeInt"));
  std::string erros;
  EXPECT_TRUE(nfe.Seguranca().ValidarXmlComSchema(distDFeInt, kPastaSchemas + "/distDFeInt_v1.01.xsd",
                                                  erros))
      << erros;

  EXPECT_EQ(servico.RetDistDFeInt().cStat, 137);
  EXPECT_EQ(servico.Msg, "Nenhum documento localizado");
  EXPECT_EQ(servico.ListaArqs().Count(), 0);
  // The log values come from the recorded answer, and its last and maximum NSU lines appear empty.
  EXPECT_THAT(log, HasSubstr("Versão Layout: 1.01 \r\nAmbiente: 1 \r\nVersão Aplicativo: 1.2.1 \r\n"
                             "Status Código: 137 \r\nStatus Descrição: Nenhum documento localizado "
                             "\r\nResposta: 20/11/2020 07:55:35 \r\nÚltimo NSU:  \r\n"
                             "Máximo NSU:  \r\n"));
}

TEST_F(Distribuicao, DocumentosNomeadosListadosESalvosPorTipo) {
  // Six documents of four kinds. The sixth is declared as resNFe but holds <outro/>, so it gets no
  // name.
  const std::string docs = DocZip(1, "resNFe_v1.01.xsd", ResNFe()) +
                           DocZip(2, "resEvento_v1.01.xsd", ResEvento("110111")) +
                           DocZip(3, "procEventoNFe_v1.00.xsd", ProcEvento()) +
                           DocZip(4, "procNFe_v4.00.xsd", ProcNFe()) +
                           DocZip(5, "resEvento_v1.01.xsd", ResEvento("999999", 3)) +
                           // No group it knows: not named.
                           DocZip(6, "resNFe_v1.01.xsd", "<outro/>");
  transmissao.Respostas = {EnvelopeDist(RetDist(138, docs, "000000000000006"))};
  const std::string& k = kChaveDist;
  // Notes are named by key. Events are named by event type, key and a two-digit sequence, as the
  // expected names show.
  const std::vector<std::string> nomes = {k + "-resNFe.xml", "110111" + k + "01-resEventoNFe.xml",
                                          "110111" + k + "01-procEventoNFe.xml", k + "-nfe.xml",
                                          "99999" + k + "03-resEventoNFe.xml"};

  // Both passes list and name all five documents. With SalvarEvento false, only the resNFe and
  // procNFe files are saved.
  for (bool salvarEvento : {false, true}) {
    fs::remove_all(pasta / "down");
    nfe.Configuracoes().Arquivos().SalvarEvento = salvarEvento;
    ASSERT_TRUE(servico.ExecutarChamada()) << servico.Msg;
    ASSERT_EQ(servico.ListaArqs().Count(), 5);
    for (int i = 0; i < 5; ++i) {
      EXPECT_THAT(servico.ListaArqs()[i], EndsWith("/" + nomes[i]));
      EXPECT_EQ(servico.RetDistDFeInt().docZip[i].NomeArq, servico.ListaArqs()[i]);
    }
    // The unnamed sixth document has an empty NomeArq and adds no entry to ListaArqs.
    EXPECT_EQ(servico.RetDistDFeInt().docZip[5].NomeArq, "");
    std::vector<std::string> esperados =
        salvarEvento ? nomes : std::vector<std::string>{nomes[0], nomes[3]};
    std::sort(esperados.begin(), esperados.end());
    EXPECT_EQ(Salvos(), esperados);
  }
  // Every listed name is where the document was saved.
  for (const std::string& nome : servico.ListaArqs().Strings)
    EXPECT_THAT(LerArquivo(nome), HasSubstr("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
}

TEST_F(Distribuicao, NadaSalvoSemAOpcaoGeral) {
  // With the general save option off, the document is still listed but no file is written.
  nfe.Configuracoes().Arquivos().Salvar = false;
  transmissao.Respostas = {EnvelopeDist(RetDist(138, DocZip(1, "resNFe_v1.01.xsd", ResNFe())))};
  ASSERT_TRUE(servico.ExecutarChamada());
  EXPECT_EQ(servico.ListaArqs().Count(), 1);
  EXPECT_TRUE(Salvos().empty());
}

TEST_F(Distribuicao, ErroDeLeituraNaoNomeiaNemSalvaNada) {
  nfe.Configuracoes().Arquivos().Salvar = true;
  // The second group holds invalid Base64. The call then fails with the service caption, and even
  // the first, valid document is neither listed nor saved.
  transmissao.Respostas = {EnvelopeDist(RetDist(
      138, DocZip(1, "resNFe_v1.01.xsd", ResNFe()) +
               "<docZip NSU=\"000000000000002\" schema=\"resNFe_v1.01.xsd\">H4sI@@</docZip>"))};
  const std::string falha = FalhaDe([&] { servico.ExecutarChamada(); });
  EXPECT_THAT(falha, testing::StartsWith("WebService Distribuição de DFe:\r\n- Inativo ou "
                                         "Inoperante tente novamente.\r\n"));
  EXPECT_EQ(servico.ListaArqs().Count(), 0);
  EXPECT_TRUE(Salvos().empty());
  // The failed call leaves the component's status at 0.
  EXPECT_EQ(nfe.Status(), 0);
}

}  // namespace
}  // namespace orv
