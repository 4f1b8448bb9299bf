// nfe/danfe/danfe_rl_a4_itens.cpp - the item grid of the A4 DANFe: value
// column widths and titles, and one item line per record.
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "foundation/conversions/tax_situation_codes.h"
#include "foundation/util/fast_replace.h"
#include "foundation/util/number_format.h"
#include "foundation/util/text_utils.h"
#include "nfe/danfe/danfe_rl.h"
#include "nfe/danfe/danfe_rl_a4.h"
#include "nfe/document/nfe.h"

namespace orv {

// Trims the item's additional text and turns every occurrence of the DANFe's line-break marker
// into CRLF, so the memo that shows FTextoInfAdProduto breaks its lines where the marker stood.
std::string TextoInfAdProduto(const std::string& AinfAdProd, const std::string& AQuebraLinha) {
  return FastStringReplace(Trim(AinfAdProd), AQuebraLinha, "\r\n", {rfReplaceAll});
}

// The full caption is used only for a column wider than 113 pixels; a 100-pixel column gets the
// short form.
std::string TfrlDANFeRLA4::TituloCodigo(double ALargura) {
  return ALargura > 113 ? "CÓDIGO DO PRODUTO / SERVIÇO" : "CÓDIGO DO PROD. / SERV.";
}

std::string TfrlDANFeRLA4::TituloDescricao(double ALargura) {
  return ALargura > 72 ? "DESCRIÇÃO DO PRODUTO / SERVIÇO" : "DESCR. PROD. / SERV.";
}

// Shows the discount column and its dividers only when ImprimirDescAcrescItem accepts the note's
// total discount. Without it, the quantity, unit value and total columns share the room up to the
// discount column's right edge. Example: discount Left 500 and Width 50, so direita is 550;
// quantity Left 400 gives w = floor((550-400-12)/3) = 46. The unit column starts at 448 with text
// at 450, and the total column starts at 498 with text at 500 and width 50. Captions are chosen
// from the final widths, so they also run when the discount stays.
void TfrlDANFeRLA4::LarguraColunasValores() {
  TOrvNFeDANFeRL& d = *FDANFe;
  const bool desconto = d.ImprimirDescAcrescItem(FNFe->total.ICMSTot.vDesc.ToDouble());
  for (const char* n : {"txtValorDesconto", "lblPercValorDesc", "lblPercValorDesc1", "LinhaDesconto", "rlsDivProd14"})
    Controle(n).Visible = desconto;
  if (!desconto) {
    // Quantity, unit value and total share the discount column's room.
    auto& qtd = Controle("txtQuantidade");
    const double direita = Controle("txtValorDesconto").Left + Controle("txtValorDesconto").Width;
    const double w = std::floor((direita - qtd.Left - 12) / 3);
    qtd.Width = w;
    Label("lblQuantidade").Width = w;
    const double unit = qtd.Left + w + 2;
    for (const char* n : {"rlsDivProd7", "LinhaValorUnitario"}) Controle(n).Left = unit;
    for (const char* n : {"txtValorUnitario", "lblValorUnitarioSup", "lblValorUnitarioInf"}) {
      Controle(n).Left = unit + 2;
      Controle(n).Width = w;
    }
    const double total = unit + w + 4;
    for (const char* n : {"rlsDivProd8", "LinhaValorTotal"}) Controle(n).Left = total;
    for (const char* n : {"txtValorTotal", "lblValorTotalSup", "lblValorTotal"}) {
      Controle(n).Left = total + 2;
      Controle(n).Width = direita - total - 2;
    }
  }
  // A width under 48 gets the short caption, as in the 46-pixel example. A unit value or total
  // column below its threshold keeps the design's two-line caption.
  Label("lblQuantidade").Caption = Controle("txtQuantidade").Width < 48 ? "QUANT." : "QUANTIDADE";
  if (Controle("txtValorUnitario").Width >= 62) {
    Label("lblValorUnitarioSup").Caption = "VALOR UNITÁRIO";
    Label("lblValorUnitarioInf").Caption.clear();
  }
  if (Controle("txtValorTotal").Width >= 53) {
    Label("lblValorTotalSup").Caption = "VALOR TOTAL";
    Label("lblValorTotal").Caption.clear();
  }
}

// Simples Nacional and MEI issuers get the two-part CSOSN / CST heading, and the other two regimes
// get CST alone. Any other CRT keeps the design captions. The discount heading is reset in every
// case.
void TfrlDANFeRLA4::TitulosCST() {
  switch (FNFe->emit.CRT) {
    case rtSimplesNacional:
    case rtMicroempreendedorIndividual:
      Label("lblCST1").Caption = "CSOSN";
      Label("lblCST2").Caption = "/ CST";
      break;
    case rtSimplesExcessoSublimite:
    case rtRegimeNormal:
      Label("lblCST1").Caption = "CST";
      Label("lblCST2").Caption.clear();
      break;
    default:
      break;
  }
  Label("lblPercValorDesc").Caption = "DESCONTO";
  Label("lblPercValorDesc1").Caption.clear();
}

// Fills the memos of item FItemAtual, then sizes the item band to its tallest visible memo, so
// dividers, panels and shading all match that height.
void TfrlDANFeRLA4::PreencherItem() {
  TOrvNFeDANFeRL& d = *FDANFe;
  const TNFe& nfe = *FNFe;
  const auto& det = nfe.det.ItemNaPosicao(FItemAtual);
  const auto& prod = det.prod;
  const auto& icms = det.imposto.ICMS;
  auto texto = [this](const char* ANome, const std::string& ATexto) { Memo(ANome).Lines.SetText(ATexto); };

  texto("txtCodigo", d.CodigoProdutoImpresso(prod.cEAN, prod.cProd));
  texto("rlmDescricao", d.DescricaoProdutoImpressa(nfe, FItemAtual));
  FTextoInfAdProduto = TextoInfAdProduto(det.infAdProd, d.QuebraLinha());
  texto("txtNCM", prod.NCM);
  // A service item, one with an ISSQN service list code, shows an empty CST cell; any other item
  // shows the origin code followed by its CST or CSOSN text.
  texto("txtCST", !det.imposto.ISSQN.cListServ.empty()
                      ? ""
                      : OrigemItemNFeParaCodigo(icms.orig) + d.TextoCSTouCSOSN(nfe.emit.CRT, icms.CSOSN, icms.CST));
  texto("txtCFOP", prod.CFOP);
  // Comercial values are used when they are chosen alone, or when both kinds are chosen but the
  // two units are equal, so one line says it all. Otherwise a single tributável choice prints
  // those values, and the remaining case prints both kinds joined.
  const bool comercial = d.ImprimeValor == iuComercial ||
                         (d.ImprimeValor == iuComercialETributavel && prod.uCom == prod.uTrib);
  if (comercial) {
    texto("txtUnidade", prod.uCom);
    texto("txtQuantidade", d.QuantidadeFormatada(prod.qCom));
    texto("txtValorUnitario", d.ValorUnitarioFormatado(prod.vUnCom));
  } else if (d.ImprimeValor == iuTributavel) {
    texto("txtUnidade", prod.uTrib);
    texto("txtQuantidade", d.QuantidadeFormatada(prod.qTrib));
    texto("txtValorUnitario", d.ValorUnitarioFormatado(prod.vUnTrib));
  } else {
    texto("txtUnidade", d.ConcatenarComQuebra(prod.uCom, prod.uTrib));
    texto("txtQuantidade", d.TextoQuantidade(prod.qCom, prod.qTrib));
    texto("txtValorUnitario", d.TextoValorUnitario(prod.vUnCom, prod.vUnTrib));
  }
  texto("txtValorTotal", FormatFloatBr(prod.vProd.ToDouble()));
  texto("txtValorDesconto", FormatFloatBr(prod.vDesc.ToDouble()));
  texto("txtBaseICMS", FormatFloatBr(icms.vBC.ToDouble()));
  texto("txtValorICMS", FormatFloatBr(icms.vICMS.ToDouble()));
  texto("txtValorIPI", FormatFloatBr(det.imposto.IPI.vIPI.ToDouble()));
  texto("txtAliqICMS", FormatFloatBr(icms.pICMS.ToDouble()));
  texto("txtAliqIPI", FormatFloatBr(det.imposto.IPI.pIPI.ToDouble()));
  // The layout hook runs before the height is measured, so memos it fills count toward the line's
  // height.
  PreencherItemLayout(det);

  // The dividers run down the tallest cell; the shading of every second line
  // fills it.
  auto& banda = Banda("rlbItens");
  // Each visible memo's bottom plus 1 pixel counts, starting from the minimum. Example: Top 2 and
  // natural height 24 give 27, which beats the 12 minimum.
  double altura = AlturaMinimaItem();
  ParaCadaControle(banda, [&altura](TReportControl& c) {
    auto* m = dynamic_cast<TReportMemo*>(&c);
    if (m && m->Visible) altura = std::max(altura, m->Top + m->NaturalHeight(m->Width) + 1);
  });
  // Only odd values of FItemAtual are shaded, and only when alternating colours is on.
  const bool sombra = d.AlternaCoresProdutos && FItemAtual % 2 == 1;
  ParaCadaControle(banda, [&](TReportControl& c) {
    auto* s = dynamic_cast<TReportShape*>(&c);
    if (dynamic_cast<TReportPanel*>(&c)) c.Height = altura;
    if (!s) return;
    if (s->Shape == skVerticalLine) s->Height = altura;
    // Horizontal lines sit at the new bottom. Only shapes whose name starts with FundoItem are
    // recoloured and shown or hidden.
    if (s->Shape == skHorizontalLine) s->Top = altura - 1;
    if (s->Name.rfind("FundoItem", 0) == 0) {
      s->Height = altura;
      s->FillColor = s->Pen.Color = FCorFundoItem;
      s->Visible = sombra;
    }
  });
  // The band is resized last, after every child fits the new height.
  banda.Height = altura;
}

double TfrlDANFeRLA4::AlturaMinimaItem() const {
  // Never below 12 pixels, even if the configured spacing between products is smaller.
  return std::max(12.0, static_cast<double>(FDANFe->EspacoEntreProdutos));
}

// Visits the controls depth-first, calling AFazer on a panel before its own children, so controls
// nested in panels inside the band are reached too.
void TfrlDANFeRLA4::ParaCadaControle(TReportPanel& APainel, const std::function<void(TReportControl&)>& AFazer) {
  for (int i = 0; i < APainel.ControlCount(); ++i) {
    TReportControl& c = APainel.Controls(i);
    AFazer(c);
    if (auto* p = dynamic_cast<TReportPanel*>(&c)) ParaCadaControle(*p, AFazer);
  }
}

}  // namespace orv
