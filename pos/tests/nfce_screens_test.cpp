// A sale's NFC-e through the real screens, against the SEFAZ stand-in over
// TLS: F5 to the DANFCe, whose QR code reads back as the note's; a closing
// whose NFC-e step stops keeps the screen as it was. The road itself is
// tested without a window (pos/nfce/tests).
#include <gtest/gtest.h>

#include <QLineEdit>
#include <cstdio>
#include <fstream>
#include <memory>

#include "nfe/danfe/danfce_fortes.h"
#include "nfe/services/component/orv_nfe.h"
#include "pos/nfce/nfce_issuer.h"
#include "pos/tests/dialog_catcher.h"
#include "pos/tests/nfce_fixture.h"
#include "pos/tests/sale_screens_fixture.h"

namespace pdv::teste {
namespace {

using orv::teste::Saida;

class NFCePelasTelasTest : public ComSefaz<VendaPelasTelasTest> {
 protected:
  void SetUp() override {
    ComSefaz::SetUp();
    if (HasFatalFailure()) return;
    FAmbiente = std::make_unique<TAmbienteNFCe>(Modulo(), Pasta(), ArquivoBanco());
    sefaz->Configurar(Emissor().OrvNFe1());
    Emissor().ImprimirDANFCe = [this] {
      std::ofstream pdf(Pasta() / "danfce.pdf", std::ios::binary);
      Emissor().OrvNFeDANFCeFortes1().ImprimirDANFEPDF(pdf);
    };
  }
  void TearDown() override {
    ComSefaz::TearDown();
    FAmbiente.reset();
  }

  TEmissorNFCe& Emissor() { return Tela().EmissorNFCe(); }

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

 private:
  std::unique_ptr<TAmbienteNFCe> FAmbiente;
};

TEST_F(NFCePelasTelasTest, F5AteODANFCeComOQRCodeDaNota) {
  EXPECT_EQ(VenderComNFCe(), std::vector<std::string>{});
  EXPECT_EQ(Coluna("NRO_NFCE"), "42");
  EXPECT_EQ(Coluna("CPF_CONSUMIDOR"), "123.456.789-09");
  EXPECT_EQ(Coluna("NOME_CONSUMIDOR"), "MARIA DA SILVA");
  EXPECT_EQ(Coluna("CHAVENFCE").size(), 44u);
  EXPECT_EQ(Coluna("PROTOCOLO").size(), 15u);
  EXPECT_EQ(AutorizacoesPedidas(*sefaz), 1);

  // The DANFCe's QR code reads back as the note's QR text.
  const std::string qr = Emissor().OrvNFe1().ListaNotas().NotaPorIndice(0).NFe.infNFeSupl.qrCode;
  ASSERT_FALSE(qr.empty());
  const std::string png = (Pasta() / "danfce").string();
  Saida("pdftoppm -r 300 -png -singlefile '" + (Pasta() / "danfce.pdf").string() + "' '" + png + "'");
  EXPECT_EQ(Saida("zbarimg --quiet --raw -Sdisable -Sqrcode.enable '" + png + ".png'"), qr + "\n");
}

// Goods weighed on the screen: the total shown, paid and in the note are one
// (0,101 kg at 9,95 is 1,00495, 1,00 in cents), and the DANFCe prints the
// grams the scale gave, so quantity times price reads as the line's total.
TEST_F(NFCePelasTelasTest, PesadosNaTelaNaNotaENoDANFCe) {
  ParametroNoBanco(Modulo(), "NRULTIMANFCE", "41");
  ExecutarNoBanco(Modulo(), "UPDATE PRODUTO SET VLPRECOVENDA = 9.95 WHERE CDPRODUTO = 9");
  Digitar("0,101*9");
  Digitar("0,101*9");
  EXPECT_EQ(Total(), "2,00");
  const auto vistos = Fechar({Pagar({{fDinheiro, "5"}}), Responder("&Sim"), SemCupom(),
                              TCapturaDialogos::Clicar("&Sim")});
  ASSERT_FALSE(vistos.empty());
  EXPECT_EQ(vistos.back(), "Deseja gerar NFC-e ?");
  EXPECT_EQ(Coluna("PROTOCOLO").size(), 15u);
  const std::string xml = Coluna("XML");
  EXPECT_NE(xml.find("<vNF>2.00</vNF>"), std::string::npos) << xml;
  EXPECT_NE(xml.find("<vPag>5.00</vPag>"), std::string::npos) << xml;
  EXPECT_NE(xml.find("<vTroco>3.00</vTroco>"), std::string::npos) << xml;

  const std::string danfce = Saida("pdftotext -layout '" + (Pasta() / "danfce.pdf").string() + "' -");
  EXPECT_NE(danfce.find("0,101"), std::string::npos) << danfce;
  EXPECT_EQ(danfce.find("0,10 "), std::string::npos) << danfce;
}

// No last number configured: said so, and the closing stops before the
// new-sale reset.
TEST_F(NFCePelasTelasTest, SemUltimoNumeroOFechamentoParaComATelaComoEstava) {
  ParametroNoBanco(Modulo(), "NRULTIMANFCE", "");
  EXPECT_EQ(VenderComNFCe(), std::vector<std::string>{"Não foi definido a última numeração de NFC-e nas configurações"});
  EXPECT_EQ(Coluna("COALESCE(NRO_NFCE, -1)"), "-1");
  EXPECT_EQ(Tela().edt_cpf->text().toStdString(), "123.456.789-09");
}

}  // namespace
}  // namespace pdv::teste
