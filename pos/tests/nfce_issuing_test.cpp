// A sale's NFC-e through the real screens, against the SEFAZ stand-in over
// TLS: authorised and stored with the sale, printed with the note's QR code;
// a lost answer recovered by the key without a second note or number; a
// rejection stored and shown; a note the authority never got sent again.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "dfe/configuration/web_services_conf.h"
#include "dfe/dfe_ssl.h"
#include "foundation/conversions/nfe_layouts.h"
#include "foundation/util/fast_replace.h"
#include "nfe/danfe/danfce_fortes.h"
#include "nfe/services/component/orv_nfe.h"
#include "nfe/services/tests/fixtures/sefaz_standin.h"
#include "pos/nfce/nfce_issuer.h"
#include "pos/tests/dialog_catcher.h"
#include "pos/tests/nfce_fixture.h"
#include "pos/tests/sale_screens_fixture.h"

namespace pdv::teste {
namespace {

const std::string kServicoAutorizacao = orv::LayOutParaServico(orv::LayNfeAutorizacao);
const std::string kServicoConsulta = orv::LayOutParaServico(orv::LayNfeConsulta);
const std::string kAutorizacao = "/ws/" + kServicoAutorizacao;

// What a shell command printed (standard output only).
std::string Saida(const std::string& comando) {
  std::string texto;
  if (FILE* p = popen(comando.c_str(), "r")) {
    char bloco[4096];
    for (size_t n; (n = fread(bloco, 1, sizeof bloco, p)) > 0;) texto.append(bloco, n);
    pclose(p);
  }
  return texto;
}

class NFCePelasTelasTest : public VendaPelasTelasTest {
 protected:
  static void SetUpTestSuite() { sefaz = new orv::teste::TSefazSimulada(); }
  static void TearDownTestSuite() {
    delete sefaz;
    sefaz = nullptr;
  }

  void SetUp() override {
    VendaPelasTelasTest::SetUp();
    if (HasFatalFailure()) return;
    FAmbiente = std::make_unique<TAmbienteNFCe>(Modulo(), Pasta(), ArquivoBanco());
    FPedidosAntes = sefaz->Pedidos().size();
    sefaz->Configurar(Emissor().OrvNFe1());
    Emissor().ImprimirDANFCe = [this] {
      std::ofstream pdf(Pasta() / "danfce.pdf", std::ios::binary);
      Emissor().OrvNFeDANFCeFortes1().ImprimirDANFEPDF(pdf);
    };
  }
  void TearDown() override {
    sefaz->Esquecer(kAutorizacao);
    VendaPelasTelasTest::TearDown();
    FAmbiente.reset();
  }

  TEmissorNFCe& Emissor() { return Tela().EmissorNFCe(); }
  // The services table with one service moved to another path.
  void MudarCaminho(const std::string& servico, const std::string& sufixo) {
    const std::string url = sefaz->URLServico(servico);
    orv::TStringList tabela;
    tabela.SetText(orv::FastStringReplace(sefaz->TabelaServicos("SP"), url + "\r\n", url + sufixo + "\r\n",
                                          {orv::rfReplaceAll}));
    Emissor().OrvNFe1().Configuracoes().WebServices().SetParams(tabela);
    Emissor().OrvNFe1().CarregarServicos(false);
  }
  // Authorisation requests of this test.
  int PedidosDeAutorizacao() {
    int n = 0;
    const auto pedidos = sefaz->Pedidos();
    for (size_t i = FPedidosAntes; i < pedidos.size(); ++i) n += pedidos[i].Caminho.rfind(kAutorizacao, 0) == 0;
    return n;
  }

  // A sale typed on the screen for an identified consumer, closed with
  // "Deseja gerar NFC-e ?" answered yes; the dialogs after the question.
  std::vector<std::string> VenderComNFCe() {
    DigitarItens();
    Tela().edt_cpf->setText("123.456.789-09");
    Tela().edt_Nome_do_consumidor->setText("MARIA DA SILVA");
    const auto vistos = Fechar({Pagar({{fDinheiro, "20"}}), Responder("&Sim"), SemCupom(),
                                TCapturaDialogos::Clicar("&Sim")});
    const auto pergunta = std::find(vistos.begin(), vistos.end(), "Deseja gerar NFC-e ?");
    EXPECT_NE(pergunta, vistos.end());
    return pergunta == vistos.end() ? vistos : std::vector<std::string>(pergunta + 1, vistos.end());
  }
  std::string Coluna(const std::string& coluna) {
    return Texto("SELECT " + coluna + " FROM VENDAMANUAL WHERE NRVENDA = 1");
  }
  std::string UltimaNFCe() {
    return Texto("SELECT VALORPARAMETRO FROM CONFIGURACOES WHERE NOPARAMETRO = 'NRULTIMANFCE'");
  }
  void ConferirAutorizada(const std::string& chave) {
    EXPECT_EQ(Coluna("CHAVENFCE"), chave);
    EXPECT_EQ(Coluna("PROTOCOLO").size(), 15u);
    EXPECT_EQ(Coluna("EVENTO"), "Autorizado o uso da NF-e");
    EXPECT_NE(Coluna("XML").find("<Signature"), std::string::npos);
  }

  static orv::teste::TSefazSimulada* sefaz;

 private:
  std::unique_ptr<TAmbienteNFCe> FAmbiente;
  size_t FPedidosAntes = 0;
};
orv::teste::TSefazSimulada* NFCePelasTelasTest::sefaz = nullptr;

TEST_F(NFCePelasTelasTest, VendaComNFCeAutorizadaGuardadaEImpressa) {
  EXPECT_EQ(VenderComNFCe(), std::vector<std::string>{});
  EXPECT_EQ(Coluna("NRO_NFCE"), "42");
  EXPECT_EQ(UltimaNFCe(), "42");
  EXPECT_EQ(Coluna("CPF_CONSUMIDOR"), "123.456.789-09");
  EXPECT_EQ(Coluna("NOME_CONSUMIDOR"), "MARIA DA SILVA");
  const std::string chave = Coluna("CHAVENFCE");
  ASSERT_EQ(chave.size(), 44u);
  ConferirAutorizada(chave);
  EXPECT_EQ(chave.substr(20, 2), "65");
  EXPECT_EQ(chave.substr(25, 9), "000000042");
  EXPECT_EQ(PedidosDeAutorizacao(), 1);

  // The stored XML is the signed note with its protocol, valid and verified.
  const std::string xml = Coluna("XML");
  std::string erros;
  EXPECT_TRUE(Emissor().OrvNFe1().Seguranca().ValidarXmlComSchema(xml, kSchemasNFCe + "/procNFe_v4.00.xsd", erros))
      << erros;
  GravarArquivo(Pasta() / "nota.xml", xml);
  EXPECT_EQ(std::system(("xmlsec1 --verify --insecure --id-attr:Id http://www.portalfiscal.inf.br/nfe:infNFe '" +
                         (Pasta() / "nota.xml").string() + "' >/dev/null 2>&1")
                            .c_str()),
            0);
  // The file named in the row is the authorised note.
  EXPECT_NE(LerArquivo(Coluna("ARQUIVOXML")).find("<nfeProc"), std::string::npos);

  // The DANFCe's QR code reads back as the note's QR text.
  const std::string qr = Emissor().OrvNFe1().ListaNotas().NotaPorIndice(0).NFe.infNFeSupl.qrCode;
  ASSERT_FALSE(qr.empty());
  const std::string png = (Pasta() / "danfce").string();
  Saida("pdftoppm -r 300 -png -singlefile '" + (Pasta() / "danfce.pdf").string() + "' '" + png + "'");
  EXPECT_EQ(Saida("zbarimg --quiet --raw -Sdisable -Sqrcode.enable '" + png + ".png'"), qr + "\n");
}

// The authority authorises but the answer never arrives, nor that of the
// query: the sale stays pending with its key; asked again later it gets its
// protocol, with no second note and no new number.
TEST_F(NFCePelasTelasTest, RespostaPerdidaRecuperadaPelaChave) {
  MudarCaminho(kServicoAutorizacao, "/perdida");
  MudarCaminho(kServicoConsulta, "/perdida");
  const auto vistos = VenderComNFCe();
  ASSERT_EQ(vistos.size(), 1u);
  EXPECT_NE(vistos[0].find("504"), std::string::npos) << vistos[0];
  const std::string chave = Coluna("CHAVENFCE");
  ASSERT_EQ(chave.size(), 44u);
  EXPECT_EQ(Coluna("PROTOCOLO"), "");

  sefaz->Configurar(Emissor().OrvNFe1());
  Tela().EmitirNFCe(1);  // no dialog: the test's operator expects none
  ConferirAutorizada(chave);
  EXPECT_EQ(UltimaNFCe(), "42");
  EXPECT_EQ(PedidosDeAutorizacao(), 1);
}

// A note the authority never received is sent again as it was signed.
TEST_F(NFCePelasTelasTest, NotaQueNaoChegouEnviadaDeNovo) {
  sefaz->Responder(kAutorizacao, {503, "fora do ar", {{"Content-Type", "text/plain"}}});
  const auto vistos = VenderComNFCe();
  ASSERT_EQ(vistos.size(), 1u);
  const std::string chave = Coluna("CHAVENFCE");
  const std::string assinado = LerArquivo(Coluna("ARQUIVOXML"));
  EXPECT_EQ(Coluna("PROTOCOLO"), "");

  sefaz->Esquecer(kAutorizacao);
  Tela().EmitirNFCe(1);  // no dialog: the test's operator expects none
  ConferirAutorizada(chave);
  EXPECT_EQ(UltimaNFCe(), "42");
  // The same signed note went out.
  const std::string enviado = sefaz->Pedidos().back().Caminho == kAutorizacao ? sefaz->Pedidos().back().Corpo : "";
  const size_t inicio = assinado.find("<NFe xmlns");
  ASSERT_NE(inicio, std::string::npos);
  bool mesmaNota = false;
  for (const auto& p : sefaz->Pedidos())
    if (p.Caminho == kAutorizacao &&
        p.Corpo.find(assinado.substr(inicio, assinado.find("</NFe>") + 6 - inicio)) != std::string::npos)
      mesmaNota = true;
  EXPECT_TRUE(mesmaNota) << enviado;
}

TEST_F(NFCePelasTelasTest, RejeicaoGuardadaEMostrada) {
  const std::string motivo = "Rejeição: Duplicidade de NF-e, com diferença na Chave de Acesso";
  sefaz->Responder(kAutorizacao,
                   {200,
                    "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
                    "xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body><nfeResultMsg "
                    "xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/NFeAutorizacao4\"><retEnviNFe versao=\"4.00\" "
                    "xmlns=\"http://www.portalfiscal.inf.br/nfe\"><tpAmb>2</tpAmb><verAplic>SP</verAplic>"
                    "<cStat>104</cStat><xMotivo>Lote processado</xMotivo><cUF>35</cUF><protNFe versao=\"4.00\">"
                    "<infProt><tpAmb>2</tpAmb><cStat>539</cStat><xMotivo>" + motivo +
                        "</xMotivo></infProt></protNFe></retEnviNFe></nfeResultMsg></soap:Body></soap:Envelope>",
                    {{"Content-Type", "application/soap+xml; charset=utf-8"}}});
  const auto vistos = VenderComNFCe();
  ASSERT_EQ(vistos.size(), 1u);
  EXPECT_NE(vistos[0].find(motivo), std::string::npos) << vistos[0];
  EXPECT_EQ(Coluna("EVENTO"), motivo);
  EXPECT_EQ(Coluna("PROTOCOLO"), "");
}

// No last number configured: said so, nothing numbered, and the closing
// stops before the new-sale reset.
TEST_F(NFCePelasTelasTest, SemUltimoNumeroNadaENumerado) {
  ParametroNoBanco(Modulo(), "NRULTIMANFCE", "");
  EXPECT_EQ(VenderComNFCe(), std::vector<std::string>{"Não foi definido a última numeração de NFC-e nas configurações"});
  EXPECT_EQ(Coluna("COALESCE(NRO_NFCE, -1)"), "-1");
  EXPECT_EQ(Tela().edt_cpf->text().toStdString(), "123.456.789-09");
  ParametroNoBanco(Modulo(), "NRULTIMANFCE", "7");
  ParametroNoBanco(Modulo(), "AMBIENTE_NFCE", "3");
  Tela().edt_cpf->clear();
  VenderComNFCe();
  EXPECT_EQ(UltimaNFCe(), "7");
}

}  // namespace
}  // namespace pdv::teste
