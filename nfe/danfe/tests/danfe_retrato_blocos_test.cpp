// The portrait DANFe's blocks and options, checked on the prepared pages:
// where each control landed and what it reads.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <memory>
#include <set>

#include "foundation/util/text_utils.h"
#include "nfe/danfe/danfe_rl.h"
#include "nfe/danfe/danfe_rl_retrato.h"
#include "nfe/danfe/tests/danfce_fixture.h"

namespace orv {
namespace {

using namespace danfce_teste;

// Each test starts from a fresh three-item authorised note and a fresh set of DANFe options. It
// prepares the pages in memory, without writing a PDF, and checks each placed control by its name:
// whether it is there, its text and its box.
class DANFeBlocosTest : public ::testing::Test {
 protected:
  DANFeBlocosTest() {
    // Status display is turned off so that preparing the pages runs without showing any progress.
    danfe.MostraStatus = false;
    corpus::NotaNFe(nfe, 3);
    // The Id is rebuilt from the key computed over the corpus note, so every control that reads
    // the key sees the same value.
    nfe.infNFe.Id = "NFe" + corpus::ChaveDaNota(nfe);
    // cStat 100 together with a protocol number makes the note authorised, so no status stamp is
    // expected by default.
    nfe.procNFe.cStat = 100;
    nfe.procNFe.nProt = "135240000123456";
  }

  TPreparedReport Preparar() {
    // A new portrait layout comes from the factory for this one note on every call. Each call
    // therefore reflects the current danfe and nfe, and a test can change an option and prepare
    // again.
    return TfrlDANFeRL::PrepararNotas([] { return std::make_unique<TfrlDANFeRLRetrato>(); }, danfe, {&nfe});
  }
  // A plain picture file of the test's own.
  std::string Imagem(const std::string& ANome, int ALargura, int AAltura, const QColor& ACor) {
    // The picture is RGB32 filled with a single colour and saved in the temporary folder.
    // EXPECT_TRUE marks a failed save but still returns the path, so the test goes on.
    QImage imagem(ALargura, AAltura, QImage::Format_RGB32);
    imagem.fill(ACor);
    const std::string arquivo = pasta / ANome;
    EXPECT_TRUE(imagem.save(QString::fromStdString(arquivo)));
    return arquivo;
  }
  static std::string Texto(const TPreparedPage& APagina, const std::string& ANome) {
    // A missing control yields the "<ausente>" marker instead of a null dereference, so a failed
    // EXPECT_EQ shows that the control was absent.
    const TPlacedItem* item = APagina.Find(ANome);
    return item ? item->Text : "<ausente>";
  }

  // Holds the pictures written by Imagem; a fresh one is made for each test.
  TPastaTemporaria pasta;
  TOrvNFeDANFeRL danfe;
  TNFe nfe;
};

TEST_F(DANFeBlocosTest, DuplicatasEPagamentosEmQuatroColunasComAlturaPelasLinhas) {
  // 61 duplicates is one more than the block can place. Only numbers 1 to 60 appear, four to a row
  // over 15 rows.
  for (int i = 1; i <= 61; ++i) {
    auto& d = nfe.cobr.dup.IncluirItem();
    // Numbers are padded to three digits, so i = 60 becomes "060".
    d.nDup = PadLeft(std::to_string(i), 3, '0');
    d.dVenc = nfe.ide.dhEmi + 30 * i;
    // The expectations read Valor's argument as hundredths: 100 * 60 = 6000 is shown as "60,00".
    d.vDup = corpus::Valor(100 * i);
  }
  const TPreparedReport r = Preparar();
  const TPreparedPage& p = r.Pages.at(0);
  EXPECT_EQ(Texto(p, "rllFatNum60"), "060");
  EXPECT_EQ(Texto(p, "rllFatValor60"), "60,00");
  EXPECT_EQ(p.Find("rllFatNum61"), nullptr);  // 60 at most, in 15 rows
  // 60 duplicates in four columns make 15 rows. The first row takes 27 and each of the other 14
  // takes 13, so 27 + 13 * 14 = 209.
  EXPECT_DOUBLE_EQ(p.Find("rliFatura")->Box.Height, 27 + 13 * 14);
  // With the default payment option and duplicates present, no payment frame is placed.
  EXPECT_EQ(p.Find("rliPagamentoReal"), nullptr);

  // With no duplicates the invoice block goes away. The five payments of 10,00 then fill the
  // payment frame once it is asked for as a frame.
  nfe.cobr.dup.Clear();
  for (int i = 0; i < 5; ++i) nfe.pag.IncluirItem().vPag = corpus::Valor(1000);
  danfe.ExibeCampoDePagamento = eipQuadro;
  const TPreparedReport r2 = Preparar();
  const TPreparedPage& p2 = r2.Pages.at(0);
  EXPECT_EQ(p2.Find("rliFatura"), nullptr);
  EXPECT_DOUBLE_EQ(p2.Find("rliPagamentoReal")->Box.Height, 40);  // two rows
  // Every payment is 10,00, so this control reads the same whichever payment its suffix counts.
  EXPECT_EQ(Texto(p2, "RLPagValor4"), "10,00");
}

TEST_F(DANFeBlocosTest, VolumesAlemDoPrimeiroGanhamLinhasECrescemOQuadro) {
  // Three volumes share one weight. The first goes in the unsuffixed controls and the later ones
  // get numbered suffixes, so the third is "2".
  for (int i = 1; i <= 3; ++i) {
    auto& v = nfe.transp.vol.IncluirItem();
    v.qVol = i;
    v.esp = "CAIXA " + std::to_string(i);
    v.pesoB = corpus::Valor(123456);
  }
  const TPreparedReport r = Preparar();
  const TPreparedPage& p = r.Pages.at(0);
  EXPECT_EQ(Texto(p, "rllTransEspecie"), "CAIXA 1");
  EXPECT_EQ(Texto(p, "rllTransEspecie2"), "CAIXA 3");
  // A weight of 1234.56 is shown with three decimals and a thousands dot.
  EXPECT_EQ(Texto(p, "rllTransPesoBruto1"), "1.234,560");
  const double linha = p.Find("rllTransEspecie")->Box.Height;
  // Each extra volume row sits exactly one control height below the previous one. The third volume
  // is therefore two heights below the first.
  EXPECT_DOUBLE_EQ(p.Find("rllTransEspecie2")->Box.Top - p.Find("rllTransEspecie")->Box.Top, 2 * linha);
}

TEST_F(DANFeBlocosTest, CanhotoEmBarraLevaAChaveEOResumo) {
  // The bar layout replaces the "received from" stub with a bar that carries the key's bar code,
  // the note number and two memos.
  danfe.PosCanhotoLayout = prlBarra;
  const TPreparedReport r = Preparar();
  const TPreparedPage& p = r.Pages.at(0);
  EXPECT_EQ(p.Find("rllRecebemosDe"), nullptr);
  ASSERT_NE(p.Find("rlbBarraCodigoBarras"), nullptr);
  // The number is shown with nine digits in groups of three.
  EXPECT_EQ(Texto(p, "rllBarraNumNF"), "Nº 000.001.234");
  EXPECT_NE(Texto(p, "rlmBarraRecebemos").find("RECEBEMOS DE MERCADINHO BOM PRECO LTDA"), std::string::npos);
  EXPECT_NE(Texto(p, "rlmBarraResumo").find("DEST. / REM.: CLIENTE ATACADO LTDA"), std::string::npos);
}

TEST_F(DANFeBlocosTest, CanhotoNoRodapeFicaAbaixoDosDadosAdicionais) {
  // With the stub in the footer the order is reversed: emitter at the top, additional information
  // below it, and the receipt date lower still.
  danfe.PosCanhoto = prRodape;
  const TPreparedReport r = Preparar();
  const TPreparedPage& p = r.Pages.at(0);
  ASSERT_NE(p.Find("rllDataRecebimento"), nullptr);
  EXPECT_GT(p.Find("rllDataRecebimento")->Box.Top, p.Find("rllInfComplementares")->Box.Top);
  EXPECT_GT(p.Find("rllInfComplementares")->Box.Top, p.Find("rllEmitente")->Box.Top);
}

TEST_F(DANFeBlocosTest, MarcaDaguaEntreOCabecalhoDosItensEORodape) {
  // A small grey picture in the temporary folder serves as the watermark.
  danfe.MarcadAgua = Imagem("marca.png", 40, 30, QColor(200, 200, 200));
  const TPreparedReport r = Preparar();
  const TPreparedPage& p = r.Pages.at(0);
  const TPlacedItem* marca = p.Find("rliMarcaDagua1");
  ASSERT_NE(marca, nullptr);
  // The watermark is the first placed item, so it is drawn before, and under, everything else.
  EXPECT_EQ(&p.Items.front(), marca);  // behind everything
  // The test checks the watermark's vertical centre, not its edges, against the items header and
  // the additional-data title.
  const double meio = marca->Box.Top + marca->Box.Height / 2;
  EXPECT_GT(meio, p.Find("rlbCabecalhoItensTitulo")->Box.Top);
  EXPECT_LT(meio, p.Find("rllDadosAdicionais")->Box.Top);
  // A path to a file that does not exist gives no watermark control, and preparing still succeeds.
  danfe.MarcadAgua = pasta / "nao-existe.png";
  EXPECT_EQ(Preparar().Pages.at(0).Find("rliMarcaDagua1"), nullptr);
}

TEST_F(DANFeBlocosTest, ColunaDeDescontoSomeEDivideOEspacoEmTres) {
  // With idaiComValor and this corpus note, the discount column is dropped. Quantity and unit
  // price take equal widths, and value total ends within 4 of where the ICMS base begins.
  danfe.ImprimeDescAcrescItem = idaiComValor;
  const TPreparedReport r = Preparar();
  const TPreparedPage& p = r.Pages.at(0);
  EXPECT_EQ(p.Find("txtValorDesconto"), nullptr);
  const TReportRect q = p.Find("txtQuantidade")->Box, u = p.Find("txtValorUnitario")->Box,
                    t = p.Find("txtValorTotal")->Box;
  EXPECT_DOUBLE_EQ(q.Width, u.Width);
  EXPECT_LT(q.Right(), u.Left);
  EXPECT_LT(u.Right(), t.Left);
  EXPECT_NEAR(t.Right(), p.Find("txtBaseICMS")->Box.Left, 4);
  danfe.ImprimeDescAcrescItem = idaiSempre;
  // idaiSempre keeps the discount column whatever the items hold.
  EXPECT_NE(Preparar().Pages.at(0).Find("txtValorDesconto"), nullptr);
}

struct CasoCodigo {
  int32_t largura;
  const char* titulo;
};

TEST_F(DANFeBlocosTest, TituloDoCodigoPelaLargura) {
  // Widths 54 and 100 both give the short title and 120 gives the long one. The change therefore
  // happens somewhere above 100.
  for (const CasoCodigo c : {CasoCodigo{54, "CÓDIGO DO PROD. / SERV."}, CasoCodigo{100, "CÓDIGO DO PROD. / SERV."},
                             CasoCodigo{120, "CÓDIGO DO PRODUTO / SERVIÇO"}}) {
    danfe.LarguraCodProd = c.largura;
    const TPreparedReport r = Preparar();
    std::string titulo;
    // The title can be split over several placed lines. They are joined with single spaces in page
    // order before being compared.
    for (const TPlacedItem* i : r.Pages.at(0).FindAll("rlmCodProd")) titulo += (titulo.empty() ? "" : " ") + i->Text;
    EXPECT_EQ(titulo, c.titulo) << c.largura;
  }
}

TEST_F(DANFeBlocosTest, EnderecosSemNumeroZeroEDestinatarioEstrangeiro) {
  // Every number "0" is left out of the addresses. The recipient line is then the street alone,
  // and the delivery line is the street plus the complement.
  nfe.emit.enderEmit.nro = "0";
  nfe.dest.enderDest.nro = "0";
  nfe.dest.idEstrangeiro = "A1234567";
  nfe.entrega.xLgr = "RUA DA ENTREGA";
  nfe.entrega.nro = "0";
  nfe.entrega.xCpl = "GALPAO 2";
  const TPreparedReport r = Preparar();
  const TPreparedPage& p = r.Pages.at(0);
  EXPECT_EQ(Texto(p, "rllDestEndereco"), "AVENIDA BRASIL");
  // The foreign id takes the recipient's CNPJ field when one is given.
  EXPECT_EQ(Texto(p, "rllDestCNPJ"), "A1234567");
  EXPECT_EQ(Texto(p, "RLLquadroEntregaEndereco"), "RUA DA ENTREGA - GALPAO 2");
  // The pickup frame is placed only when pickup data exist, and this note has none.
  EXPECT_EQ(p.Find("RLLquadroRetiradaEndereco"), nullptr);
  // rfind with a start position of 0 checks for a prefix: the emitter address must start with
  // street and district.
  EXPECT_EQ(Texto(p, "rlmEndereco").rfind("RUA DAS FLORES - CENTRO", 0), 0u) << Texto(p, "rlmEndereco");
}

TEST_F(DANFeBlocosTest, LogoComTamanhoExplicitoMantemOEnderecoLegivel) {
  danfe.Logo = Imagem("logo.png", 60, 40, QColor(0, 0, 0));
  danfe.TamanhoLogoWidth = 60;
  danfe.TamanhoLogoHeight = 40;
  // A size of 0 falls back to 7 points, while 9 is used as given. In both cases the address must
  // stay to the right of a logo that is 60 wide.
  for (int32_t tamanho : {0, 9}) {
    danfe.Fonte().TamanhoFonteEndereco = tamanho;
    const TPreparedReport r = Preparar();
    const TPlacedItem* endereco = r.Pages.at(0).Find("rlmEndereco");
    ASSERT_NE(endereco, nullptr) << tamanho;
    EXPECT_DOUBLE_EQ(endereco->Font.Size, PointsToReportPixels(tamanho > 0 ? tamanho : 7)) << tamanho;
    EXPECT_NE(endereco->Text.find("RUA DAS FLORES, 100"), std::string::npos);
    const TPlacedItem* logo = r.Pages.at(0).Find("rliLogo");
    ASSERT_NE(logo, nullptr);
    EXPECT_DOUBLE_EQ(logo->Box.Width, 60);
    EXPECT_GE(endereco->Box.Left, logo->Box.Right());  // beside the logo
  }
}

TEST_F(DANFeBlocosTest, ItensAlternamFundoEInfAdProdSeparado) {
  // The '|' in infAdProd is the line marker that ExibeInforAdicProduto splits on.
  nfe.det.ItemNaPosicao(0).infAdProd = "LOTE 12|VALIDADE 05/2025";
  danfe.AlternaCoresProdutos = true;
  danfe.ExibeInforAdicProduto = infSeparadamente;
  const TPreparedReport r = Preparar();
  const TPreparedPage& p = r.Pages.at(0);
  std::set<double> linhasComFundo;
  // The set keeps one entry per row top, so several background pieces on the same row count as
  // one.
  for (const TPlacedItem* i : p.FindAll("FundoItem")) linhasComFundo.insert(i->Box.Top);
  ASSERT_EQ(linhasComFundo.size(), 1u);  // the second item only
  // The shaded row is the second item's row, starting one unit above that item's code.
  EXPECT_DOUBLE_EQ(*linhasComFundo.begin(), p.FindAll("txtCodigo").at(1)->Box.Top - 1);
  std::string inf;
  for (const TPlacedItem* i : p.FindAll("RLMemoInfAd")) inf += i->Text + "/";
  // Each memo line is joined with "/". The date's own slash therefore shows up inside the second
  // piece.
  EXPECT_EQ(inf, "LOTE 12/VALIDADE 05/2025/");
}

}  // namespace
}  // namespace orv
