// nfe/danfe/danfce_sale_layout.cpp - the sale receipt of the 80 mm DANFCe:
// issuer, items, totals and payments, access key, consumer, fiscal message,
// QR code below or beside the texts, and the footer.
#include <algorithm>

#include "foundation/dfe/access_key.h"
#include "foundation/util/date_text.h"
#include "foundation/util/fast_replace.h"
#include "foundation/util/number_format.h"
#include "foundation/util/text_utils.h"
#include "foundation/validation/document_formatters.h"
#include "nfe/danfe/danfce_fortes_form.h"
#include "nfe/danfe/danfce_layout_kit.h"
#include "nfe/danfe/report_settings.h"
#include "nfe/document/nfe.h"
#include "report/report_text.h"

namespace orv {

using namespace danfce;

namespace {

// The item total's field; a wider amount takes the room it needs.
constexpr double kLarguraTotalItem = 44;

// Currency goes through double into the Brazilian formatter. An empty mask leaves the format to
// FormatFloatBr.
std::string Fmt(Currency v, const std::string& mascara = "") { return FormatFloatBr(v.ToDouble(), mascara); }

// Replaces the memo's contents with one entry. That entry may itself hold "\r\n" breaks, as the
// lateral number memo does.
void Texto(TReportMemo& m, const std::string& texto) {
  m.Lines.Clear();
  m.Lines.Add(texto);
}

// A memo is shown only when it holds something.
void MostrarSeTiverTexto(TReportMemo& m) { m.Visible = !Trim(m.Lines.Text()).empty(); }

}  // namespace

// Bands are added in printing order: header, items, payments, then the summary bands. Every
// control is later found by name, so names must stay unique across rlVenda.
void TOrvNFeDANFCeFortesFr::MontarVenda() {
  rlVenda.Name = "rlVenda";
  rlVenda.Font = Arial(9);
  rlVenda.Margins = {1, 2, 1, 20};
  // These are only the designed defaults. Preparar replaces the width with LarguraBobina, and
  // PrepararRolo sets the height.
  rlVenda.PageWidthMM = 80;
  rlVenda.PageHeightMM = 400;
  rlVenda.Creator = "Orvelin";
  MontarCabecalho();
  MontarItens();
  MontarPagamentos();
  MontarRodapeVenda();
  // The report's own BeforePrint runs before any band, so IniciarVenda resets the indices and
  // places controls before the bands fill their texts.
  rlVenda.BeforePrint = [this](bool&) { IniciarVenda(); };
}

void TOrvNFeDANFCeFortesFr::MontarCabecalho() {
  auto& cab = rlVenda.AddSubReport(btDetail, "rlbsCabecalho");
  cab.Margins = {2, 0, 2, 0};

  // Logo and issuer texts both start stacked at the top. IniciarVenda may move the logo to the
  // left and let the texts fill the rest.
  auto& cliche = cab.AddBand(btDetail, "rlbDadosCliche");
  cliche.AutoSize = true;
  auto& pLogo = cliche.Add<TReportPanel>("pLogo");
  pLogo.Align = alTop;
  pLogo.AutoSize = true;
  auto& img = pLogo.Add<TReportImage>("imgLogo");
  img.Scaled = true;
  auto& pCliche = cliche.Add<TReportPanel>("pCliche");
  pCliche.Align = alTop;
  pCliche.AutoSize = true;
  Memo(pCliche, "lNomeFantasia", Arial(12, true));
  Memo(pCliche, "lRazaoSocial", Arial(9));
  Memo(pCliche, "lEndereco", Arial(9));

  auto& msg = cab.AddBand(btDetail, "rlbMsgDANFe");
  msg.AutoSize = true;
  Rotulo(msg, "lMsgDANFCe", "DOCUMENTO AUXILIAR DA NOTA FISCAL DE CONSUMIDOR ELETRÔNICA", Arial(7, true),
         taCenter);

  auto& cont = cab.AddBand(btDetail, "rlbMsgContingencia");
  cont.AutoSize = true;
  cont.Transparent = false;
  cont.Color = clSilver;
  auto& mCont = Memo(cont, "lMsgContingencia", Arial(9, true));
  // The band prints in homologation or for any non-normal emission. For example, a contingency
  // note without a protocol in production gets only the two contingency lines, while a normal note
  // in homologation gets only the two homologation lines.
  cont.BeforePrint = [this, &mCont](bool& imprimir) {
    const TNFe& nfe = FPrinter.Nota();
    imprimir = nfe.ide.tpEmis != teNormal || nfe.ide.tpAmb == taHomologacao;
    if (!imprimir) return;
    mCont.Lines.Clear();
    if (nfe.ide.tpAmb == taHomologacao) {
      mCont.Lines.Add("EMITIDA EM AMBIENTE DE HOMOLOGAÇÃO");
      mCont.Lines.Add("SEM VALOR FISCAL");
    }
    if (nfe.ide.tpEmis != teNormal && Trim(nfe.procNFe.nProt).empty()) {
      mCont.Lines.Add("EMITIDA EM CONTINGÊNCIA");
      mCont.Lines.Add("Pendente de Autorização");
    }
  };

  auto& leg = cab.AddBand(btDetail, "rlbLegenda");
  leg.AutoSize = true;
  leg.Font = Arial(9, true);
  auto& lLeg = Rotulo(leg, "lLegendaItens", "", std::nullopt, taRightJustify);
  lLeg.Layout = tlBottom;
  // The legend is fitted at print time, when the label's effective width is known, keeping 10 px
  // of slack. It is hidden in the summary.
  leg.BeforePrint = [this, &lLeg](bool& imprimir) {
    imprimir = !Resumido;
    if (imprimir)
      lLeg.Caption = TDFeReportFortes::AjustarTextoNaLargura("#|Cód|Descrição|Qtd|Un|Vl Unit.|Vl Total",
                                                             lLeg.EffectiveWidth() - 10, lLeg.EffectiveFont());
  };
}

void TOrvNFeDANFCeFortesFr::MontarItens() {
  auto& det = rlVenda.AddSubReport(btDetail, "rlsbDetItem");
  det.Margins = {2, 0, 2, 0};
  // For record n the item index is n-1. With three items, n = 1, 2 and 3 print indices 0 to 2, and
  // n = 4 ends the list.
  det.OnDataRecord = [this](int n, bool& eof) {
    eof = n > FPrinter.Nota().det.Count();
    IndiceItem = n - 1;
  };

  // One band per item. The memo holds the item line, and below it a panel holds the total at the
  // right and the wrapping quantity-and-price memo beside it.
  auto& item = det.AddBand(btDetail, "rlbDetItem");
  item.AutoSize = true;
  Memo(item, "mLinhaItem", std::nullopt, taLeftJustify);
  auto& pTotal = item.Add<TReportPanel>("pTotalItem");
  pTotal.Align = alTop;
  pTotal.AutoSize = true;
  auto& lTotal = pTotal.Add<TReportLabel>("lTotalItem");
  lTotal.Align = alRight;
  lTotal.AutoSize = false;
  lTotal.Width = kLarguraTotalItem;
  lTotal.Alignment = taRightJustify;
  lTotal.Layout = tlBottom;
  lTotal.ShrinkToFit = true;
  auto& mTotal = pTotal.Add<TReportMemo>("mLinhaTotalItem");
  mTotal.Align = alClient;
  item.BeforePrint = [this](bool& imprimir) {
    imprimir = !Resumido;
    if (imprimir) PreencherItem();
  };

  // Discount, freight and surcharge lines; the net value goes under the last.
  auto ajuste = [&](const std::string& banda, const std::string& titulo, const std::string& titLiq,
                    const std::string& valor, const std::string& valorLiq, double largura) -> TReportBand& {
    auto& b = det.AddBand(btDetail, banda);
    b.Margins = {3, 0, 0, 0};
    auto col = Colunas(b, "p" + valor, largura);
    Rotulo(*col.Esquerda, "lTit" + valor, titulo, std::nullopt);
    Rotulo(*col.Esquerda, titLiq, "Valor Líquido", std::nullopt);
    RotuloValor(*col.Direita, valor, std::nullopt);
    RotuloValor(*col.Direita, valorLiq, std::nullopt);
    return b;
  };
  auto& desc = ajuste("rlbDescItem", "Desconto", "lTitDescValLiq", "lDesconto", "lDescValLiq", 54);
  desc.BeforePrint = [this, &desc](bool& imprimir) {
    const TNFe& nfe = FPrinter.Nota();
    const TProd& prod = nfe.det[IndiceItem].prod;
    const double d = FPrinter.DescontoItem(nfe, IndiceItem);
    // The discount line needs a positive discount, ImprimeDescAcrescItem on, and a full (not
    // summary) receipt.
    imprimir = !Resumido && FPrinter.ImprimeDescAcrescItem && d > 0;
    if (!imprimir) return;
    Controle<TReportLabel>(rlVenda, "lDesconto").Caption = FormatFloatBr(d, "-,0.00");
    // The net value goes under the discount only when no freight, insurance or other charge
    // follows it on this item.
    const bool ultima = (prod.vSeg + prod.vFrete + prod.vOutro) == Currency();
    ValorLiquido(desc, "lTitDescValLiq", "lDescValLiq", ultima, 2);
  };
  auto& frete = ajuste("rlbFreteItem", "Frete", "lTitFreteItemValLiq", "lFreteItem", "lFreteItemValLiq", 64);
  // Freight is the last adjustment line when the item has no other charge and no insurance.
  frete.BeforePrint = [this, &frete](bool& imprimir) {
    const TNFe& nfe = FPrinter.Nota();
    const TProd& prod = nfe.det[IndiceItem].prod;
    imprimir = !Resumido && FPrinter.ImprimeDescAcrescItem && prod.vFrete > Currency();
    if (!imprimir) return;
    Controle<TReportLabel>(rlVenda, "lFreteItem").Caption = Fmt(prod.vFrete, "+,0.00");
    const bool ultima = (prod.vOutro + prod.vSeg) == Currency();
    ValorLiquido(frete, "lTitFreteItemValLiq", "lFreteItemValLiq", ultima, 3);
  };
  auto& outro = ajuste("rlbOutroItem", "Acréscimo", "lTitOutroValLiq", "lOutro", "lOutroValLiq", 64);
  // The surcharge band is always the last adjustment line, so it is always two lines high and
  // always shows the net value.
  outro.Height = 24;
  outro.BeforePrint = [this](bool& imprimir) {
    const TNFe& nfe = FPrinter.Nota();
    const TProd& prod = nfe.det[IndiceItem].prod;
    const Currency s = prod.vOutro + prod.vSeg;
    imprimir = !Resumido && FPrinter.ImprimeDescAcrescItem && s > Currency();
    if (!imprimir) return;
    Controle<TReportLabel>(rlVenda, "lOutro").Caption = Fmt(s, "+,0.00");
    Controle<TReportLabel>(rlVenda, "lOutroValLiq").Caption =
        FormatFloatBr(FPrinter.ValorItemAjustado(nfe, IndiceItem, 7));
  };

  // A 2 px spacer after the item list, shown only in the full receipt.
  auto& gap = det.AddBand(btSummary, "rlbGap");
  gap.Height = 2;
  gap.BeforePrint = [this](bool& imprimir) { imprimir = !Resumido; };
}

// Shows or hides the net row and sizes the band to match. For example, an item with 1,00 discount
// and 2,00 freight gets a 12 px discount band with one line and a 24 px freight band with the net
// value.
void TOrvNFeDANFCeFortesFr::ValorLiquido(TReportBand& ABand, const std::string& ATitulo, const std::string& AValor,
                                         bool AUltimaLinha, int32_t AAjustes) {
  Controle<TReportLabel>(rlVenda, ATitulo).Visible = AUltimaLinha;
  auto& liquido = Controle<TReportLabel>(rlVenda, AValor);
  liquido.Visible = AUltimaLinha;
  ABand.Height = AUltimaLinha ? 24 : 12;
  if (AUltimaLinha) liquido.Caption = FormatFloatBr(FPrinter.ValorItemAjustado(FPrinter.Nota(), IndiceItem, AAjustes));
}

void TOrvNFeDANFCeFortesFr::PreencherItem() {
  const TNFe& nfe = FPrinter.Nota();
  const TProd& prod = nfe.det[IndiceItem].prod;
  auto& mLinha = Controle<TReportMemo>(rlVenda, "mLinhaItem");
  auto& mTotal = Controle<TReportMemo>(rlVenda, "mLinhaTotalItem");
  auto& lTotal = Controle<TReportLabel>(rlVenda, "lTotalItem");
  // The band is reused for every item, so the previous item's texts are cleared first.
  mLinha.Lines.Clear();
  mTotal.Lines.Clear();
  lTotal.Caption.clear();

  // The item number is zero-padded to three digits, so nItem 7 prints as "007".
  const std::string num = IntToStrZero(prod.nItem, 3);
  const std::string codigo = FPrinter.CodigoProdutoImpresso(prod.cEAN, prod.cProd);
  const std::string qtd = FPrinter.QuantidadeFormatada(prod.qCom);
  const std::string un = Trim(prod.uCom);
  const std::string vlUnit = FPrinter.ValorUnitarioFormatado(prod.vUnCom);
  const std::string total = Fmt(prod.vProd);

  // In one-line mode the whole item, total included, goes on one padded line. IniciarVenda has
  // already hidden the total panel, label and memo.
  if (FPrinter.ImprimeEmUmaLinha()) {
    mLinha.Lines.Add(AjustarDescricaoItem(
        num + " " + codigo + " [DesProd] " + qtd + " " + un + " X " + vlUnit + " " + total, mLinha));
    return;
  }
  // In two-line mode the padded description fills the first line. Otherwise the full description
  // plus any additional product text goes unpadded and wraps in the memo.
  if (FPrinter.ImprimeEmDuasLinhas()) {
    mLinha.Lines.Add(AjustarDescricaoItem(num + " " + codigo + " [DesProd]", mLinha));
  } else {
    std::string linha = num + " " + codigo + " " + Trim(prod.xProd);
    const std::string adicional = FPrinter.TextoAdicionalProduto(nfe, IndiceItem);
    if (!Trim(adicional).empty()) linha += adicional;
    mLinha.Lines.Add(linha);
  }
  // Wider than its field, the total takes the room it needs (a blank's room
  // too, up to half the line), and the quantity and price at its left wrap.
  lTotal.Caption = total;
  const double largura = TextWidth(lTotal.EffectiveFont(), total);
  // For example, a 30 px total keeps the 44 px field. A 60 px total takes the width of " " plus
  // the total, but never more than half the panel's client width.
  lTotal.Width = largura <= kLarguraTotalItem
                     ? kLarguraTotalItem
                     : std::min(TextWidth(lTotal.EffectiveFont(), " " + total), lTotal.Parent()->ClientWidth() / 2);
  // The quantity line is fitted to the memo's width less 10 px of slack.
  mTotal.Lines.Add(TDFeReportFortes::AjustarTextoNaLargura("| " + qtd + "|" + un + " X " + vlUnit + "|",
                                                           mTotal.EffectiveWidth() - 10, mTotal.EffectiveFont()));
}

void TOrvNFeDANFCeFortesFr::MontarPagamentos() {
  auto& pag = rlVenda.AddSubReport(btDetail, "rlsbPagamentos");
  pag.Margins = {2, 0, 2, 0};
  // The same record scheme as the items: record n shows payment n-1, and n = Count+1 ends the
  // list.
  pag.OnDataRecord = [this](int n, bool& eof) {
    eof = n > FPrinter.Nota().pag.Count();
    IndicePagamento = n - 1;
  };
  // A header band of a caption and its value at the right.
  auto linha = [&](TReportBandKind tipo, const std::string& banda, const std::string& titulo,
                   const std::string& valor, bool negritoTitulo, bool negritoValor) -> TReportBand& {
    auto& b = pag.AddBand(tipo, banda);
    b.AutoSize = true;
    auto col = Colunas(b, "p" + valor, 64);
    Rotulo(*col.Esquerda, "lTit" + valor, titulo, Arial(9, negritoTitulo));
    RotuloValor(*col.Direita, valor, Arial(9, negritoValor));
    return b;
  };

  auto& total = pag.AddBand(btPageHeader, "rlbTotal");
  total.AutoSize = true;
  auto colTotal = Colunas(total, "pTotal", 64);
  Rotulo(*colTotal.Esquerda, "lTitQtdTotalItens", "QTD. TOTAL DE ITENS", Arial(9, true));
  Rotulo(*colTotal.Esquerda, "lTitTotal", "VALOR TOTAL R$", Arial(9, true));
  Rotulo(*colTotal.Direita, "lQtdTotalItensVal", "", Arial(9, true), taRightJustify);
  RotuloValor(*colTotal.Direita, "lTotal", Arial(9, true));
  // The total is products plus services, not vNF. The item count is zero-padded to three digits.
  total.BeforePrint = [this](bool&) {
    const TNFe& nfe = FPrinter.Nota();
    Controle<TReportLabel>(rlVenda, "lQtdTotalItensVal").Caption = IntToStrZero(nfe.det.Count(), 3);
    Controle<TReportLabel>(rlVenda, "lTotal").Caption =
        Fmt(nfe.total.ICMSTot.vProd + nfe.total.ISSQNtot.vServ);
  };

  linha(btPageHeader, "rlbTotalDesconto", "Descontos R$", "lTotalDesconto", false, true).BeforePrint =
      [this](bool& imprimir) {
        // The caption is set even when the band is hidden, because the band prints only for a
        // positive discount.
        const double x = FPrinter.DescontoTotal(FPrinter.Nota());
        imprimir = x > 0;
        Controle<TReportLabel>(rlVenda, "lTotalDesconto").Caption = "-" + FormatFloatBr(x);
      };
  linha(btPageHeader, "rlbTotalFrete", "Frete R$", "lTotalFrete", false, true).BeforePrint =
      [this](bool& imprimir) {
        const Currency f = FPrinter.Nota().total.ICMSTot.vFrete;
        imprimir = f > Currency();
        Controle<TReportLabel>(rlVenda, "lTotalFrete").Caption = "+" + Fmt(f);
      };
  linha(btPageHeader, "rlbTotalAcrescimo", "Acréscimos R$", "lTotalAcrescimo", false, true).BeforePrint =
      [this](bool& imprimir) {
        const auto& tot = FPrinter.Nota().total.ICMSTot;
        const Currency s = tot.vOutro + tot.vSeg;
        imprimir = s > Currency();
        Controle<TReportLabel>(rlVenda, "lTotalAcrescimo").Caption = "+" + Fmt(s);
      };
  // The amount to pay (vNF) shows only when some charge or discount makes it differ from the plain
  // total.
  linha(btPageHeader, "rlbTotalAPagar", "VALOR A PAGAR R$", "lTotalAPagar", true, true).BeforePrint =
      [this](bool& imprimir) {
        const auto& tot = FPrinter.Nota().total.ICMSTot;
        imprimir = (tot.vSeg + tot.vFrete + tot.vOutro) > Currency() || tot.vDesc > Currency();
        Controle<TReportLabel>(rlVenda, "lTotalAPagar").Caption = Fmt(tot.vNF);
      };
  auto& titulo = pag.AddBand(btPageHeader, "rlbPagamentoTitulo");
  titulo.AutoSize = true;
  auto colTitulo = Colunas(titulo, "pTitValorPago", 64);
  Rotulo(*colTitulo.Esquerda, "lTitFormaPagamento", "FORMA DE PAGAMENTO", std::nullopt);
  Rotulo(*colTitulo.Direita, "lTitValorPago", "Valor Pago", std::nullopt, taRightJustify);

  auto& pagamento = pag.AddBand(btDetail, "rlbPagamento");
  pagamento.AutoSize = true;
  auto colPag = Colunas(pagamento, "pPagamento", 64);
  Rotulo(*colPag.Esquerda, "lMeioPagamento", "", std::nullopt);
  RotuloValor(*colPag.Direita, "lPagamento", std::nullopt);
  pagamento.BeforePrint = [this](bool&) {
    // The payment is fetched by position with the current IndicePagamento.
    const auto& p = FPrinter.Nota().pag.ItemNaPosicao(IndicePagamento);
    Controle<TReportLabel>(rlVenda, "lMeioPagamento").Caption = FPrinter.TextoFormaPagamento(p);
    Controle<TReportLabel>(rlVenda, "lPagamento").Caption = Fmt(p.vPag);
  };

  linha(btPageFooter, "rlbTroco", "Troco R$", "lTroco", false, false).BeforePrint = [this](bool& imprimir) {
    // The note's change amount wins. The printer's vTroco is used only when the note's is zero,
    // and nothing prints unless the result is positive.
    Currency troco = FPrinter.Nota().pag.vTroco;
    if (troco == Currency()) troco = FPrinter.vTroco;
    imprimir = troco > Currency();
    Controle<TReportLabel>(rlVenda, "lTroco").Caption = Fmt(troco);
  };
}

void TOrvNFeDANFCeFortesFr::MontarRodapeVenda() {
  // The key, consumer and fiscal-message bands share this filler. It clears each memo before
  // adding lines, so running it once per band gives the same texts each time.
  auto preencher = [this](bool&) { PreencherChaveConsumidorMensagem(); };

  auto& chave = rlVenda.AddBand(btSummary, "rlbChaveDeAcesso");
  chave.AutoSize = true;
  chave.Margins = {1, 0, 1, 0};
  Memo(chave, "lTitConsulteChave", Arial(9, true));
  Memo(chave, "lURLConsulta", Arial(13));
  Memo(chave, "lChaveDeAcesso", Arial(9));
  chave.BeforePrint = preencher;

  auto& cons = rlVenda.AddBand(btSummary, "rlbConsumidor");
  cons.AutoSize = true;
  cons.Margins = {1, 0, 1, 0};
  Memo(cons, "lConsumidor", Arial(9, true));
  Memo(cons, "lNomeConsumidor", Arial(9));
  Memo(cons, "lEnderecoConsumidor", Arial(9));
  Rotulo(cons, "lNumeroSerie", "", Arial(9, true), taCenter);
  Rotulo(cons, "lProtocolo", "", Arial(9), taCenter);
  Rotulo(cons, "lDataAutorizacao", "", Arial(9), taCenter);
  Memo(cons, "lContingencia", Arial(9, true));
  cons.BeforePrint = preencher;

  auto& msg = rlVenda.AddBand(btSummary, "rlbMensagemFiscal");
  msg.AutoSize = true;
  msg.Margins = {2, 0, 2, 0};
  Rotulo(msg, "lCancelada", "", Arial(9, true), taCenter);
  Memo(msg, "lMensagemFiscal", Arial(9));
  msg.BeforePrint = preencher;

  // QR code below the texts, 137 px tall and centred.
  auto& qr = rlVenda.AddBand(btSummary, "rlbQRCode");
  qr.AutoSize = true;
  qr.Margins = {1, 0, 1, 0};
  auto& img = qr.Add<TReportImage>("imgQRCode");
  img.Align = alTop;
  img.Height = 137;
  img.Center = true;
  img.Scaled = true;

  // QR code at the left in a fixed 144 by 120 panel, with the texts at its right in the memos
  // whose names end in "1".
  auto& lat = rlVenda.AddBand(btSummary, "rlbQRLateral");
  lat.Margins = {1, 0, 1, 0};
  auto& pImg = lat.Add<TReportPanel>("rlpImgQRCodeLateral");
  pImg.Align = alLeft;
  pImg.Width = 144;
  pImg.Height = 120;
  pImg.AutoExpand = false;
  auto& imgLat = pImg.Add<TReportImage>("imgQRCodeLateral");
  imgLat.Align = alClient;
  imgLat.Center = true;
  imgLat.Scaled = true;
  auto& pDados = lat.Add<TReportPanel>("rlpDadosQRCodeLateral");
  pDados.Align = alClient;
  pDados.AutoSize = true;
  const char* const memosLaterais[] = {"lConsumidor1",  "lNomeConsumidor1", "lEnderecoConsumidor1",
                                       "lNumeroSerie1", "lProtocolo1",      "lDataAutorizacao1",
                                       "lContingencia1", "lMensagemFiscal1"};
  for (const char* nome : memosLaterais) {
    const std::string n = nome;
    // Only the consumer address and the fiscal message are in regular weight; the other lateral
    // memos are bold.
    const bool normal = n == "lEnderecoConsumidor1" || n == "lMensagemFiscal1";
    Memo(pDados, n, Arial(8, !normal));
  }
  // The name array is captured by copy, so the handler keeps its own list. Band height is the
  // larger of the image panel and the visible memos' natural heights: memos totalling 150 px give
  // 150, and 90 px gives 120.
  lat.BeforePrint = [this, &lat, &pImg, &pDados, memosLaterais](bool&) {
    PreencherChaveConsumidorMensagem();
    double soma = 0;
    for (const char* nome : memosLaterais) {
      const auto& m = Controle<TReportMemo>(rlVenda, nome);
      if (m.Visible) soma += m.NaturalHeight(pDados.ClientWidthForClientAlign());
    }
    lat.Height = std::max(pImg.Height, soma);
  };

  auto& rodape = rlVenda.AddBand(btSummary, "rlbRodape");
  rodape.AutoSize = true;
  rodape.Margins = {2, 0, 2, 0};
  auto& pGap6 = rodape.Add<TReportPanel>("pGap6");
  pGap6.Align = alTop;
  pGap6.AutoSize = true;
  Memo(pGap6, "lObservacoes", Arial(9));
  Memo(pGap6, "lTitLei12741", Arial(9));
  // lSistema shows the printer's Sistema followed by blanks, or "Orvelin" when Sistema is empty.
  RotuloSistema(pGap6, "lSistema", FPrinter.Sistema);
  auto& fim = rodape.Add<TReportPanel>("pGapEspacofinalVenda");
  fim.Align = alTop;
  // The final blank space keeps the height IniciarVenda assigns from EspacoFinal instead of
  // growing with its content.
  fim.AutoExpand = false;
  rodape.BeforePrint = [this](bool&) { PreencherRodape(); };
}

void TOrvNFeDANFCeFortesFr::IniciarVenda() {
  const TNFe& nfe = FPrinter.Nota();
  IndiceItem = 0;
  IndicePagamento = 0;
  // EspacoFinal sets the blank space after the footer.
  Controle<TReportPanel>(rlVenda, "pGapEspacofinalVenda").Height = FPrinter.EspacoFinal;

  // The item, discount and surcharge bands use the configurable item font. The freight band keeps
  // its inherited font.
  Controle<TReportBand>(rlVenda, "rlbDetItem").Font = FPrinter.FonteLinhaItem;
  Controle<TReportBand>(rlVenda, "rlbDescItem").Font = FPrinter.FonteLinhaItem;
  Controle<TReportBand>(rlVenda, "rlbOutroItem").Font = FPrinter.FonteLinhaItem;
  const bool umaLinha = FPrinter.ImprimeEmUmaLinha();
  // One-line mode keeps the total inside the item line, so the separate total parts are hidden.
  Controle<TReportMemo>(rlVenda, "mLinhaTotalItem").Visible = !umaLinha;
  Controle<TReportLabel>(rlVenda, "lTotalItem").Visible = !umaLinha;
  Controle<TReportPanel>(rlVenda, "pTotalItem").Visible = !umaLinha;

  auto& lFantasia = Controle<TReportMemo>(rlVenda, "lNomeFantasia");
  lFantasia.Visible = FPrinter.ImprimeNomeFantasia;
  if (lFantasia.Visible) Texto(lFantasia, nfe.emit.xFant);
  auto& lRazao = Controle<TReportMemo>(rlVenda, "lRazaoSocial");
  Texto(lRazao, "CNPJ: " + FormatarCNPJ(nfe.emit.CNPJCPF) + " " + nfe.emit.xNome);
  auto& lEndereco = Controle<TReportMemo>(rlVenda, "lEndereco");
  Texto(lEndereco, MontarEnderecoEmitente());
  // Issuer texts start centred. Only the lateral-logo layout below switches them to
  // left-justified.
  for (TReportMemo* m : {&lFantasia, &lRazao, &lEndereco}) m->Alignment = taCenter;

  // Logo above the issuer's texts, or beside them.
  auto& pLogo = Controle<TReportPanel>(rlVenda, "pLogo");
  auto& pCliche = Controle<TReportPanel>(rlVenda, "pCliche");
  auto& img = Controle<TReportImage>(rlVenda, "imgLogo");
  // The logo panel shows only when CarregarLogo reports that the image loaded.
  pLogo.Visible = TDFeReportFortes::CarregarLogo(img, FPrinter.Logo);
  if (pLogo.Visible) {
    img.AutoSize = FPrinter.ExpandeLogoMarca;
    img.Center = true;
    // Lateral logo: a fixed-size panel at the left, with the issuer texts filling the rest.
    // Otherwise the logo sits above the texts at the configured image size.
    if (FPrinter.ImprimeLogoLateral) {
      pLogo.Align = alLeft;
      pLogo.AutoSize = false;
      pLogo.AutoExpand = img.AutoSize;
      pLogo.Width = FPrinter.TamanhoLogoWidth;
      pLogo.Height = FPrinter.TamanhoLogoHeight;
      img.Align = alClient;
      pCliche.Align = alClient;
      for (TReportMemo* m : {&lFantasia, &lRazao, &lEndereco}) m->Alignment = taLeftJustify;
    } else {
      pLogo.Align = alTop;
      pLogo.AutoSize = true;
      pCliche.Align = alTop;
      img.Align = alTop;
      img.Width = FPrinter.TamanhoLogoWidth;
      img.Height = FPrinter.TamanhoLogoHeight;
    }
  }

  // The lateral layout hides the consumer and QR bands and shows the lateral band instead. The
  // suffix "1" then picks the lateral memos for every text filled below.
  const bool lateral = FPrinter.ImprimeQRCodeLateral;
  Controle<TReportBand>(rlVenda, "rlbConsumidor").Visible = !lateral;
  Controle<TReportBand>(rlVenda, "rlbQRCode").Visible = !lateral;
  Controle<TReportBand>(rlVenda, "rlbQRLateral").Visible = lateral;
  const std::string sufixo = lateral ? "1" : "";
  DesenharQRCode(FPrinter.TextoQRCode(),
                 Controle<TReportImage>(rlVenda, lateral ? "imgQRCodeLateral" : "imgQRCode").Picture);

  // Consumer.
  const TDest& dest = nfe.dest;
  auto& lConsumidor = Controle<TReportMemo>(rlVenda, "lConsumidor" + sufixo);
  auto& lNome = Controle<TReportMemo>(rlVenda, "lNomeConsumidor" + sufixo);
  // A foreign id takes precedence over CNPJCPF. Otherwise, 11 or fewer trimmed digits are
  // formatted as a CPF and longer values as a CNPJ.
  if (dest.idEstrangeiro.empty() && dest.CNPJCPF.empty()) {
    Texto(lConsumidor, "CONSUMIDOR NÃO IDENTIFICADO");
    lNome.Visible = false;
  } else {
    if (!dest.idEstrangeiro.empty())
      Texto(lConsumidor, "CONSUMIDOR Id. Estrangeiro: " + dest.idEstrangeiro);
    else if (Trim(dest.CNPJCPF).size() <= 11)
      Texto(lConsumidor, "CONSUMIDOR CPF: " + FormatarCPF(dest.CNPJCPF));
    else
      Texto(lConsumidor, "CONSUMIDOR CNPJ: " + FormatarCNPJ(dest.CNPJCPF));
    lNome.Lines.Clear();
    lNome.Visible = !Trim(dest.xNome).empty();
    if (lNome.Visible) lNome.Lines.Add(dest.xNome);
  }
  auto& lEndCons = Controle<TReportMemo>(rlVenda, "lEnderecoConsumidor" + sufixo);
  // The joined address always holds blanks between its parts, so an address with no parts is
  // hidden by the blank-trimming check.
  Texto(lEndCons, MontarEnderecoConsumidor());
  MostrarSeTiverTexto(lEndCons);

  // Protocol; the lateral memos and the labels below the key take the same texts.
  auto definir = [&](const std::string& nome, const std::string& texto, bool visivel) {
    TReportControl* c = rlVenda.FindControl(nome + sufixo);
    if (auto* m = dynamic_cast<TReportMemo*>(c)) Texto(*m, texto);
    if (auto* l = dynamic_cast<TReportLabel*>(c)) l->Caption = texto;
    c->Visible = visivel;
  };
  const std::string nProt = Trim(nfe.procNFe.nProt);
  // With no protocol, both texts are hidden. The authorization date shows only when dhRecbto is
  // non-zero.
  if (nProt.empty()) {
    definir("lProtocolo", "", false);
    definir("lDataAutorizacao", "", false);
  } else {
    definir("lProtocolo", "Protocolo de Autorização: " + nfe.procNFe.nProt, true);
    const bool temData = nfe.procNFe.dhRecbto != 0;
    definir("lDataAutorizacao",
            temData ? "Data de Autorização " + FormatDateTimeBr(nfe.procNFe.dhRecbto) : "", temData);
  }
}

void TOrvNFeDANFCeFortesFr::PreencherChaveConsumidorMensagem() {
  const TNFe& nfe = FPrinter.Nota();
  const bool lateral = FPrinter.ImprimeQRCodeLateral;
  const std::string sufixo = lateral ? "1" : "";
  const bool semProtocolo = nfe.procNFe.nProt.empty();

  // The copy label (consumer or company) is added only while the note has no protocol.
  const std::string via =
      semProtocolo ? std::string(" Via ") + (FPrinter.ViaConsumidor ? "Consumidor" : "Empresa") : "";
  // With FormatarNumeroDocumento, nNF 123 prints as "000000123"; otherwise it prints as "123".
  const std::string numero =
      FPrinter.FormatarNumeroDocumento ? IntToStrZero(nfe.ide.nNF, 9) : std::to_string(nfe.ide.nNF);

  auto& mCont = Controle<TReportMemo>(rlVenda, "lContingencia" + sufixo);
  auto& mMsg = Controle<TReportMemo>(rlVenda, "lMensagemFiscal" + sufixo);
  mCont.Lines.Clear();
  mMsg.Lines.Clear();
  // The fiscal message stacks any homologation lines before xMsg. The contingency lines go to
  // their own memo, and each memo is then shown only if it holds text.
  if (nfe.ide.tpAmb == taHomologacao) {
    mMsg.Lines.Add("EMITIDA EM AMBIENTE DE HOMOLOGAÇÃO");
    mMsg.Lines.Add("SEM VALOR FISCAL");
  }
  mMsg.Lines.Add(nfe.procNFe.xMsg);
  if (nfe.ide.tpEmis != teNormal && semProtocolo) {
    mCont.Lines.Add("EMITIDA EM CONTINGÊNCIA");
    mCont.Lines.Add("Pendente de Autorização");
  }
  MostrarSeTiverTexto(mCont);
  MostrarSeTiverTexto(mMsg);

  const std::string serie = IntToStrZero(nfe.ide.serie, 3);
  const std::string data = FormatDateTimeBr(nfe.ide.dhEmi);
  // The lateral memo breaks number, series, date and copy label onto separate lines. The label
  // under the key keeps them on one line.
  if (lateral) {
    Texto(Controle<TReportMemo>(rlVenda, "lNumeroSerie1"),
          "NFC-e nº " + numero + " \r\nSérie " + serie + " \r\n" + data + "\r\n" + via);
  } else {
    Controle<TReportLabel>(rlVenda, "lNumeroSerie").Caption =
        "NFC-e nº " + numero + " Série " + serie + " " + data + via;
  }

  Texto(Controle<TReportMemo>(rlVenda, "lTitConsulteChave"), "Consulte pela Chave de Acesso em");
  auto& lURL = Controle<TReportMemo>(rlVenda, "lURLConsulta");
  // The font is reset on every call, so a reduction made by an earlier pass does not carry over
  // before it is shrunk again.
  lURL.Font = Arial(13);
  Texto(lURL, FPrinter.URLConsulta());
  TDFeReportFortes::DiminuirFonteSeNecessario(lURL, 5);

  auto& lChave = Controle<TReportMemo>(rlVenda, "lChaveDeAcesso");
  // The font is reset so that the red colour set for an unsent note does not remain on the access
  // key.
  lChave.Font = Arial(9);
  // A normal-emission note with cStat 0 prints the unsent warning in red instead of the grouped
  // key.
  if (nfe.ide.tpEmis == teNormal && nfe.procNFe.cStat == 0) {
    Texto(lChave, "NFC-E NÃO ENVIADA PARA SEFAZ");
    lChave.Font->Color = clRed;
  } else {
    Texto(lChave, ChaveAcessoEmGrupos(OnlyNumber(nfe.infNFe.Id)));
  }

  auto& lCancelada = Controle<TReportLabel>(rlVenda, "lCancelada");
  lCancelada.Visible = FPrinter.Cancelada;
  if (FPrinter.Cancelada) lCancelada.Caption = "NFC-e CANCELADA";
}

void TOrvNFeDANFCeFortesFr::PreencherRodape() {
  const TNFe& nfe = FPrinter.Nota();
  std::string tributos;
  // Separate mode lists the federal, state and municipal amounts when their sum is positive. In
  // any other mode, or when that sum is zero, the note's vTotTrib is printed if positive. For
  // example, 1,00 federal and 2,00 state show a total of 3,00.
  if (FPrinter.ImprimeTributos != trbNenhum) {
    const Currency soma = FPrinter.vTribFed + FPrinter.vTribEst + FPrinter.vTribMun;
    if (FPrinter.ImprimeTributos == trbSeparadamente && soma > Currency())
      tributos = "Tributos Incidentes Lei Federal 12.741/12 - Total R$ " + Fmt(soma) + " Federal R$ " +
                 Fmt(FPrinter.vTribFed) + " Estadual R$ " + Fmt(FPrinter.vTribEst) + " Municipal R$ " +
                 Fmt(FPrinter.vTribMun);
    else if (nfe.total.ICMSTot.vTotTrib > Currency())
      tributos = "Tributos Totais Incidentes(Lei Federal 12.741/12): R$ " + Fmt(nfe.total.ICMSTot.vTotTrib);
  }
  auto& lLei = Controle<TReportMemo>(rlVenda, "lTitLei12741");
  Texto(lLei, tributos);
  lLei.Visible = !tributos.empty();

  const std::string marca = FPrinter.QuebraLinha();
  // The printer's line-break marker becomes "\r" in every observation line.
  auto semMarca = [&](const std::string& s) { return FastStringReplace(s, marca, "\r", {rfReplaceAll}); };
  auto& lObs = Controle<TReportMemo>(rlVenda, "lObservacoes");
  lObs.Lines.Clear();
  // Contributor fields print only with ImprimeInfContr, while infCpl prints whenever it is not
  // empty. The memo is hidden when neither adds a line.
  if (FPrinter.ImprimeInfContr)
    for (int32_t i = 0; i < nfe.infAdic.obsCont.Count(); ++i)
      lObs.Lines.Add(semMarca(nfe.infAdic.obsCont[i].xCampo + ": " + nfe.infAdic.obsCont[i].xTexto));
  if (!nfe.infAdic.infCpl.empty()) lObs.Lines.Add(semMarca(nfe.infAdic.infCpl));
  lObs.Visible = lObs.Lines.Count() > 0;
}

}  // namespace orv
