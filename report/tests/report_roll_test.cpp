// A receipt shaped like the 80 mm DANFCe: header sub-report, item and payment
// sub-reports, summary bands and a QR code, on one page as long as its content.
#include <gtest/gtest.h>

#include "report/report.h"
#include "report/report_output.h"
#include "report/report_text.h"
#include "report/tests/report_test_util.h"

namespace orv {
namespace {

using report_test::CarregarQRCode;
using report_test::Executar;
using report_test::TamanhoPaginaPdf;
using report_test::TPastaTemporaria;

// The text encoded in the receipt's QR code. The PDF test decodes the rendered page and expects
// exactly this string followed by a newline.
const char* const kUrlQr =
    "https://www.sefaz.rs.gov.br/NFCE/"
    "NFCE-COM.aspx?p=43201234567890123456650010000001231000001239|2|1|1|ABCDEF";

struct TItemVenda {
  std::string descricao, total;
};

// Builds the receipt; the vectors stand for the note's items and payments.
class Cupom {
 public:
  TReport r;
  std::vector<TItemVenda> itens{{"001 7891234567895 ARROZ TIPO 1 PACOTE 5 KG", "25,90"},
                                {"002 7890000000001 FEIJÃO CARIOCA 1 KG", "8,49"},
                                {"003 123 DETERGENTE LÍQUIDO NEUTRO 500 ML FRASCO", "2,39"}};
  std::vector<std::pair<std::string, std::string>> pagamentos{{"Dinheiro", "30,00"},
                                                              {"Cartão de Débito", "10,00"}};
  // Read by the contingency band's BeforePrint. While it is false, that band is left out.
  bool contingencia = false;
  // Set by the item and payment sub-reports' OnDataRecord as n - 1, so record 1 maps to element 0.
  // The detail handlers read them.
  int indiceItem = 0, indicePagamento = 0;

  Cupom() {
    r.PageWidthMM = 80;
    // With unlimited height the report is a single page whose height follows its content.
    r.UnlimitedHeight = true;
    // Margins are left, top, right, bottom in mm. The tests expect the first text at 8 mm from the
    // top, the right edge at 80 - 5.1 mm, and 8 mm added below the last band.
    r.Margins = {6, 8, 5.1, 8};
    r.Font = TReportFont::Px("Arial", 9);
    r.Title = "43201234567890123456650010000001231000001239-nfe.xml";
    r.Creator = "Orvelin";

    // Each sub-report's 2 mm side margins narrow its bands further. The detail band width becomes
    // 80 - 6 - 5.1 - 2 - 2 = 66.9 mm.
    auto& cab = r.AddSubReport(btDetail, "rlbsCabecalho");
    cab.Margins = {2, 0, 2, 0};
    auto& cliche = cab.AddBand(btDetail, "rlbDadosCliche");
    auto& pCliche = cliche.Add<TReportPanel>("pCliche");
    pCliche.Align = alTop;
    Memo(pCliche, "lNomeFantasia", "MERCADO BOA VISTA", TReportFont::Px("Arial", 12, true));
    Memo(pCliche, "lRazaoSocial", "CNPJ: 12.345.678/0001-90 MERCADO BOA VISTA LTDA", {});
    Memo(pCliche, "lEndereco",
         "RUA DAS FLORES, 123 CENTRO - PORTO ALEGRE - RS 90000-000 Fone: (51)3333-4444", {});

    auto& msg = cab.AddBand(btDetail, "rlbMsgDANFe");
    auto& lMsg = msg.Add<TReportLabel>("lMsgDANFCe");
    lMsg.Align = alTop;
    lMsg.Alignment = taCenter;
    lMsg.Font = TReportFont::Px("Arial", 7, true);
    lMsg.Caption = "DOCUMENTO AUXILIAR DA NOTA FISCAL DE CONSUMIDOR ELETRÔNICA";

    auto& cont = cab.AddBand(btDetail, "rlbMsgContingencia");
    cont.Transparent = false;
    cont.Color = clSilver;
    Memo(cont, "lMsgContingencia", "EMITIDA EM CONTINGÊNCIA", TReportFont::Px("Arial", 9, true));
    // The band prints only while `contingencia` is true; it defaults to false.
    cont.BeforePrint = [this](bool& imprimir) { imprimir = contingencia; };

    auto& det = r.AddSubReport(btDetail, "rlsbDetItem");
    det.Margins = {2, 0, 2, 0};
    // With 3 items, records 1 to 3 print and record 4 sets eof.
    det.OnDataRecord = [this](int n, bool& eof) {
      eof = n > static_cast<int>(itens.size());
      indiceItem = n - 1;
    };
    auto& bItem = det.AddBand(btDetail, "rlbDetItem");
    // The band grows to fit the wrapped description plus the total line below it.
    bItem.AutoSize = true;
    bItem.Font = TReportFont::Pt("Lucida Console", 7);
    auto& mLinha = bItem.Add<TReportMemo>("mLinhaItem");
    mLinha.Align = alTop;
    auto& pTotal = bItem.Add<TReportPanel>("pTotalItem");
    pTotal.Align = alTop;
    pTotal.AutoSize = true;
    auto& lTotal = pTotal.Add<TReportLabel>("lTotalItem");
    // The total label claims a 44 px slot at the right. The memo beside it (alClient) takes the
    // rest, which is the band width minus 44.
    lTotal.Align = alRight;
    lTotal.Width = 44;
    lTotal.Alignment = taRightJustify;
    auto& mTotal = pTotal.Add<TReportMemo>("mLinhaTotalItem");
    mTotal.Align = alClient;
    // Runs once per item. Lines.Add appends, so both memos are cleared first; otherwise each item
    // would also show the lines of the items before it. The references point at controls the
    // report owns.
    bItem.BeforePrint = [this, &mLinha, &mTotal, &lTotal](bool&) {
      mLinha.Lines.Clear();
      mLinha.Lines.Add(itens[indiceItem].descricao);
      mTotal.Lines.Clear();
      mTotal.Lines.Add("1 UN X " + itens[indiceItem].total);
      lTotal.Caption = itens[indiceItem].total;
    };
    // A 2 px gap after the last item. The test measures exactly 2 px between the last item line
    // and "lTotal".
    det.AddBand(btSummary, "rlbGap").Height = 2;

    auto& pag = r.AddSubReport(btDetail, "rlsbPagamentos");
    pag.Margins = {2, 0, 2, 0};
    pag.OnDataRecord = [this](int n, bool& eof) {
      eof = n > static_cast<int>(pagamentos.size());
      indicePagamento = n - 1;
    };
    // The page header and footer bands of this sub-report frame the payment rows. The receipt has
    // one page, so each prints once.
    Linha(pag.AddBand(btPageHeader, "rlbTotal"), "lTituloTotal", "VALOR TOTAL R$", "lTotal",
          "36,78");
    Linha(pag.AddBand(btPageHeader, "rlbPagamentoTitulo"), "lTitFormaPagto", "FORMA DE PAGAMENTO",
          "lTitValorPago", "Valor Pago");
    auto& bPag = pag.AddBand(btDetail, "rlbPagamento");
    Linha(bPag, "lMeioPagamento", "", "lPagamento", "");
    // FindControl returns the base type. The cast is sound because Linha created both controls as
    // labels.
    bPag.BeforePrint = [this, &bPag](bool&) {
      static_cast<TReportLabel*>(bPag.FindControl("lMeioPagamento"))->Caption =
          pagamentos[indicePagamento].first;
      static_cast<TReportLabel*>(bPag.FindControl("lPagamento"))->Caption =
          pagamentos[indicePagamento].second;
    };
    Linha(pag.AddBand(btPageFooter, "rlbTroco"), "lTitTroco", "Troco R$", "lTroco", "3,22");

    // Summary bands of the main report print after all three sub-reports.
    auto& chave = r.AddBand(btSummary, "rlbChaveDeAcesso");
    chave.Margins = {1, 0, 1, 0};
    Memo(chave, "lTitConsulteChave", "Consulte pela Chave de Acesso em",
         TReportFont::Px("Arial", 9, true));
    Memo(chave, "lChaveDeAcesso", "4320 1234 5678 9012 3456 6500 1000 0001 2310 0000 1239", {});

    auto& bQr = r.AddBand(btSummary, "rlbQRCode");
    bQr.AutoSize = true;
    bQr.Margins = {1, 0, 1, 0};
    auto& img = bQr.Add<TReportImage>("imgQRCode");
    img.Align = alTop;
    // A fixed 137 px box. Scaled and Center fit the square module matrix inside it and centre it
    // across the band.
    img.Height = 137;
    img.Center = true;
    img.Scaled = true;
    CarregarQRCode(img.Picture, kUrlQr);

    auto& rodape = r.AddBand(btSummary, "rlbRodape");
    rodape.Margins = {2, 0, 2, 0};
    auto& lSistema = rodape.Add<TReportLabel>("lSistema");
    lSistema.Align = alTop;
    lSistema.Alignment = taRightJustify;
    lSistema.Font = TReportFont::Px("Arial", 8, true, true);
    lSistema.Caption = "Orvelin PDV        ";
  }

  // Adds a top-aligned, centred memo with one line of text. Passing {} as the font leaves Font
  // empty.
  static TReportMemo& Memo(TReportPanel& pai, const std::string& nome, const std::string& texto,
                           std::optional<TReportFont> fonte) {
    auto& m = pai.Add<TReportMemo>(nome);
    m.Align = alTop;
    m.Alignment = taCenter;
    m.Font = fonte;
    m.Lines.Add(texto);
    return m;
  }

  // A band with a caption at the left and a value at the right.
  static void Linha(TReportBand& b, const std::string& nomeTitulo, const std::string& titulo,
                    const std::string& nomeValor, const std::string& valor) {
    // The value takes a 64 px right-justified slot at the right edge. The title (alClient) fills
    // the remaining width.
    auto& v = b.Add<TReportLabel>(nomeValor);
    v.Align = alRight;
    v.Width = 64;
    v.Alignment = taRightJustify;
    v.Caption = valor;
    auto& t = b.Add<TReportLabel>(nomeTitulo);
    t.Align = alClient;
    t.Caption = titulo;
  }

  // Failure to prepare is only recorded. Callers assert the page count before indexing pages.
  TPreparedReport Preparar() {
    TPreparedReport p;
    EXPECT_TRUE(r.Prepare(p));
    return p;
  }
};

// Returns -1 when nothing has that name, so a missing item fails the ordering checks instead of
// dereferencing null.
double Topo(const TPreparedPage& p, const std::string& nome) {
  const TPlacedItem* it = p.Find(nome);
  return it ? it->Box.Top : -1;
}

TEST(ReportRoll, BandasSaemNaOrdemDeImpressaoNumaUnicaPagina) {
  Cupom c;
  const TPreparedReport p = c.Preparar();
  ASSERT_EQ(p.Pages.size(), 1u) << p.Dump();
  const TPreparedPage& pg = p.Pages[0];
  // The names in the order the bands print. Each must be placed lower on the page than the one
  // before it.
  const std::vector<std::string> ordem = {
      "lNomeFantasia",  "lRazaoSocial",   "lEndereco", "lMsgDANFCe",     "mLinhaItem", "lTotal",
      "lTitFormaPagto", "lMeioPagamento", "lTroco",    "lChaveDeAcesso", "imgQRCode",  "lSistema"};
  for (size_t i = 1; i < ordem.size(); ++i)
    EXPECT_GT(Topo(pg, ordem[i]), Topo(pg, ordem[i - 1])) << ordem[i] << "\n" << p.Dump();
  EXPECT_EQ(pg.Find("lMsgContingencia"), nullptr);
  EXPECT_NEAR(Topo(pg, "lNomeFantasia"), MMToReportPixels(8), 1e-9);

  // Items: one band per record, the long description wrapping to two lines.
  const auto linhas = pg.FindAll("mLinhaItem");
  // Three items give four description placements, because one description wraps onto a second line
  // and each line is placed separately.
  ASSERT_EQ(linhas.size(), 4u) << p.Dump();
  const auto totais = pg.FindAll("lTotalItem");
  ASSERT_EQ(totais.size(), 3u);
  EXPECT_EQ(totais[2]->Text, "2,39");
  const double lh = LineHeight(TReportFont::Pt("Lucida Console", 7));
  // A single-line item band is two lines high: the description, then the total row. The gap
  // between the second and third wrapped lines is one line height, so the wrapped description
  // belongs to the third item.
  EXPECT_NEAR(totais[1]->Box.Top - totais[0]->Box.Top, 2 * lh, 1e-6);
  EXPECT_NEAR(linhas[3]->Box.Top - linhas[2]->Box.Top, lh, 1e-6);
  EXPECT_NEAR(Topo(pg, "lTotal") - (totais[2]->Box.Top + lh), 2, 1e-6);  // rlbGap

  // The item total sits at the right edge of the sub-report's band.
  const double direita = MMToReportPixels(80 - 5.1 - 2);
  EXPECT_NEAR(totais[0]->Box.Right(), direita, 1e-6);
  // The caption is right-justified: its start plus its measured width reaches exactly the right
  // edge.
  EXPECT_NEAR(totais[0]->X + TextWidth(totais[0]->Font, "25,90"), direita, 1e-6);

  const auto meios = pg.FindAll("lMeioPagamento");
  ASSERT_EQ(meios.size(), 2u);
  EXPECT_EQ(meios[1]->Text, "Cartão de Débito");

  // The QR code is scaled into its 137 px box and centred across the band.
  const TPlacedItem* qr = pg.Find("imgQRCode");
  EXPECT_NEAR(qr->Box.Height, 137, 1e-9);
  // The picture fills the box height, and its horizontal centre matches the box's.
  EXPECT_NEAR(qr->PictureRect.Height, 137, 1e-9);
  EXPECT_NEAR(qr->PictureRect.Left + qr->PictureRect.Width / 2, qr->Box.Left + qr->Box.Width / 2,
              1e-9);

  // The page ends at the last band plus the bottom margin.
  const TPlacedItem* ultimo = pg.Find("lSistema");
  // Page height is the bottom of "lSistema" converted to mm, plus the 8 mm bottom margin.
  EXPECT_NEAR(pg.HeightMM, ReportPixelsToMM(ultimo->Box.Bottom()) + 8, 1e-9);
  EXPECT_DOUBLE_EQ(pg.WidthMM, 80);
}

TEST(ReportRoll, LarguraDosControlesConhecidaAntesDaImpressao) {
  // Handlers size texts from these widths before anything is laid out.
  Cupom c;
  // 66.9 mm at 96 px per inch is about 252.85 px. These widths are already resolved on the
  // unprepared report.
  const double banda = MMToReportPixels(80 - 6 - 5.1 - 4);
  ASSERT_NE(c.r.FindControl("rlbDetItem"), nullptr);
  EXPECT_NEAR(c.r.FindControl("rlbDetItem")->EffectiveWidth(), banda, 1e-9);
  EXPECT_NEAR(c.r.FindControl("mLinhaItem")->EffectiveWidth(), banda, 1e-9);
  EXPECT_NEAR(c.r.FindControl("mLinhaTotalItem")->EffectiveWidth(), banda - 44, 1e-9);
  EXPECT_DOUBLE_EQ(c.r.FindControl("lTotalItem")->EffectiveWidth(), 44);
  // An unknown name yields nullptr.
  EXPECT_EQ(c.r.FindControl("naoExiste"), nullptr);
}

TEST(ReportRoll, ManipuladorImprimeABandaDeContingencia) {
  Cupom c;
  c.contingencia = true;
  const TPreparedReport p = c.Preparar();
  const TPreparedPage& pg = p.Pages[0];
  ASSERT_NE(pg.Find("rlbMsgContingencia"), nullptr);
  // The opaque silver band is placed as a fill item, and its memo starts at the band's top.
  EXPECT_EQ(pg.Find("rlbMsgContingencia")->Kind, pkFill);
  EXPECT_NEAR(Topo(pg, "lMsgContingencia"), pg.Find("rlbMsgContingencia")->Box.Top, 1e-9);
  EXPECT_GT(Topo(pg, "mLinhaItem"), Topo(pg, "lMsgContingencia"));
}

TEST(ReportRoll, PdfTemOTamanhoOsTextosEUmQRCodeLegivel) {
  Cupom c;
  const TPreparedReport p = c.Preparar();
  TPastaTemporaria pasta;
  const std::string pdf = pasta / "cupom.pdf";
  SavePdf(p, pdf);

  const auto [w, h] = TamanhoPaginaPdf(pdf);
  // 80 mm is 80 / 25.4 * 72, about 226.8 pt. The height follows the page's own HeightMM. A 1 pt
  // tolerance absorbs rounding in pdfinfo's output.
  EXPECT_NEAR(w, 80 / 25.4 * 72, 1.0);
  EXPECT_NEAR(h, p.Pages[0].HeightMM / 25.4 * 72, 1.0);

  const std::string info = Executar("pdfinfo '" + pdf + "'");
  EXPECT_NE(info.find("Title:           " + c.r.Title), std::string::npos) << info;
  EXPECT_NE(info.find("Creator:         Orvelin"), std::string::npos) << info;

  // -layout keeps each line's words together, so the multi-word phrases can be found intact.
  const std::string texto = Executar("pdftotext -layout '" + pdf + "' -");
  for (const char* t :
       {"MERCADO BOA VISTA", "DOCUMENTO AUXILIAR DA NOTA FISCAL DE CONSUMIDOR ELETRÔNICA",
        "FEIJÃO CARIOCA", "Cartão de Débito", "Troco R$", "3,22",
        "Consulte pela Chave de Acesso em"})
    EXPECT_NE(texto.find(t), std::string::npos) << t << "\n" << texto;

  // Renders at 300 dpi. pdftoppm names the single page's image with the suffix "-1". zbarimg --raw
  // prints only the decoded text and a newline.
  Executar("pdftoppm -r 300 -png '" + pdf + "' '" + (pasta / "cupom") + "'");
  const std::string qr = Executar("zbarimg -q --raw '" + (pasta / "cupom-1.png") + "'");
  EXPECT_EQ(qr, std::string(kUrlQr) + "\n");
}

}  // namespace
}  // namespace orv
