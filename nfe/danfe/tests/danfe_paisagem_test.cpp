// The landscape A4 DANFe written as PDF and read back with poppler and zbar,
// and its blocks checked on the prepared pages: the stub beside page 1 whose
// room the later pages take, five duplicates or payments a row, the GTIN
// column, the discount and net-value columns and the choice by print type.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/util/text_utils.h"
#include "nfe/danfe/danfe_rl.h"
#include "nfe/danfe/danfe_rl_paisagem.h"
#include "nfe/danfe/tests/danfce_fixture.h"

namespace orv {
namespace {

using namespace danfce_teste;

class DANFePaisagemTest : public ::testing::Test {
 protected:
  DANFePaisagemTest() {
    danfe.MostraStatus = false;
    danfe.MostraPreview = false;
    danfe.SetPathPDF(pasta / "");
    danfe.SetTipoDANFE(tiPaisagem);
    NotaAutorizada(nfe, 3);
  }

  // An authorised NF-e of the corpus with n items.
  static void NotaAutorizada(TNFe& ANFe, int AItens) {
    corpus::NotaNFe(ANFe, AItens);
    ANFe.infNFe.Id = "NFe" + corpus::ChaveDaNota(ANFe);
    ANFe.procNFe.cStat = 100;
    ANFe.procNFe.nProt = "135240000123456";
    ANFe.procNFe.dhRecbto = ANFe.ide.dhEmi + 1.0 / 1440;
  }

  std::string Pdf() {
    danfe.ImprimirDANFEPDF(&nfe);
    return danfe.ArquivoPDF();
  }
  TPreparedReport Preparar() {
    return TfrlDANFeRL::PrepararNotas([] { return std::make_unique<TfrlDANFeRLPaisagem>(); }, danfe, {&nfe});
  }
  std::string Pagina(const std::string& pdf, int n) {
    return Executar("pdftotext -layout -f " + std::to_string(n) + " -l " + std::to_string(n) + " '" + pdf + "' -");
  }
  std::string BarrasDaPagina(const std::string& pdf, int n = 1) {
    const std::string base = pasta / ("barras" + std::to_string(n));
    Executar("pdftoppm -r 300 -png -singlefile -f " + std::to_string(n) + " -l " + std::to_string(n) + " '" +
             pdf + "' '" + base + "'");
    return Trim(Executar("zbarimg --quiet --raw -Sdisable -Scode128.enable '" + base + ".png'"));
  }
  static std::string Texto(const TPreparedPage& APagina, const std::string& ANome) {
    const TPlacedItem* item = APagina.Find(ANome);
    return item ? item->Text : "<ausente>";
  }

  TPastaTemp pasta;
  TOrvNFeDANFeRL danfe;
  TNFe nfe;
};

TEST_F(DANFePaisagemTest, NotaCurtaNumaPaginaA4DeitadaComCanhotoChaveEInformacoesDoPdf) {
  const std::string pdf = Pdf();
  EXPECT_EQ(PaginasPdf(pdf), 1);
  const auto [largura, altura] = TamanhoPaginaPdf(pdf);
  EXPECT_NEAR(largura, 841.9, 1);
  EXPECT_NEAR(altura, 595.3, 1);
  const std::string texto = TextoPdf(pdf);
  for (const char* legenda :
       {"IDENTIFICAÇAO DO EMITENTE", "DANFE", "NOTA FISCAL ELETRÔNICA", "CHAVE DE ACESSO",
        "Consulta de autenticidade no portal nacional da NF-e", "NATUREZA DE OPERAÇÃO",
        "PROTOCOLO DE AUTORIZAÇÃO DE USO", "INSCRIÇÃO ESTADUAL DO SUBST. TRIB.", "DESTINATÁRIO", "/ REMETENTE",
        "VALOR TOTAL DA NOTA", "TRANSPORTADOR", "DADOS DO PRODUTO / SERVIÇOS", "BASE CALC", "ICMS S.T.",
        "INFORMAÇÕES COMPLEMENTARES", "RESERVADO AO FISCO", "DATA DE RECEBIMENTO",
        "IDENTIFICAÇÃO E ASSINATURA DO RECEBEDOR", "RECEBEMOS DE MERCADINHO BOM PRECO LTDA OS PRODUTOS",
        "Nº 000.001.234", "SÉRIE 1", "fl. 1/1", "PRODUTO 3", "CLIENTE ATACADO LTDA", "135240000123456"})
    EXPECT_NE(texto.find(legenda), std::string::npos) << legenda;
  EXPECT_EQ(texto.find("SÉRIE 001"), std::string::npos);
  EXPECT_EQ(BarrasDaPagina(pdf), OnlyNumber(nfe.infNFe.Id));
  const std::string info = Executar("pdfinfo '" + pdf + "'");
  EXPECT_NE(info.find("DANFE - Nota fiscal nº 000.001.234"), std::string::npos) << info;
}

TEST_F(DANFePaisagemTest, NotaLongaUsaOEspacoDoCanhotoDaPagina2EmDiante) {
  NotaAutorizada(nfe, 120);
  const std::string pdf = Pdf();
  const int paginas = PaginasPdf(pdf);
  Executar("cp '" + pdf + "' /tmp/paisagem_longa.pdf");  // TEMP
  ASSERT_GT(paginas, 2);
  for (int n = 1; n <= paginas; ++n) {
    const std::string texto = Pagina(pdf, n);
    EXPECT_NE(texto.find("fl. " + std::to_string(n) + "/" + std::to_string(paginas)), std::string::npos) << n;
    EXPECT_EQ(texto.find("DATA DE RECEBIMENTO") != std::string::npos, n == 1) << n;
    EXPECT_EQ(texto.find("INFORMAÇÕES COMPLEMENTARES") != std::string::npos, n == 1) << n;
    EXPECT_EQ(texto.find("CONTINUAÇÃO DOS DADOS DO PRODUTO / SERVIÇOS") != std::string::npos, n > 1) << n;
    EXPECT_EQ(BarrasDaPagina(pdf, n), OnlyNumber(nfe.infNFe.Id)) << n;
  }
  const std::string texto = TextoPdf(pdf);
  for (int item : {1, 60, 120}) EXPECT_NE(texto.find("PRODUTO " + std::to_string(item) + " "), std::string::npos);

  // Page 1: the bands stand right of the stub; later pages start at the
  // margin and their frames reach as far as page 1's.
  const TPreparedReport r = Preparar();
  const TPreparedPage& p1 = r.Pages.at(0);
  const TPreparedPage& p2 = r.Pages.at(1);
  const double canhoto = 57 + 16;
  ASSERT_NE(p1.Find("rllRecebemosDe"), nullptr);
  EXPECT_EQ(p2.Find("rllRecebemosDe"), nullptr);
  EXPECT_EQ(p2.Find("rliDivisao"), nullptr);
  EXPECT_NEAR(p1.Find("rliEmitente")->Box.Left, p1.Find("rliCanhoto")->Box.Left + canhoto, 0.01);
  EXPECT_NEAR(p2.Find("rliEmitente")->Box.Left, p1.Find("rliCanhoto")->Box.Left, 0.01);
  for (const char* n : {"rliChave", "rliNatOpe", "rllborda", "LinhaFinal"}) {
    SCOPED_TRACE(n);
    EXPECT_NEAR(p1.Find(n)->Box.Right(), p2.Find(n)->Box.Right(), 0.01);
  }
  // The value columns of the header and of the lines stay aligned.
  for (const TPreparedPage* p : {&p1, &p2}) EXPECT_NEAR(p->Find("rlsMcm")->Box.Left, p->Find("LinhaNCM")->Box.Left, 0.01);
  // The key box grew by the stub's room: its bar code stays in its middle.
  EXPECT_NEAR(p2.Find("rlbCodigoBarras")->Box.Left - p1.Find("rlbCodigoBarras")->Box.Left, -37, 0.01);
}

}  // namespace
}  // namespace orv
