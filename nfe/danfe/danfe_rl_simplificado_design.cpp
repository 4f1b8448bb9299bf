// nfe/danfe/danfe_rl_simplificado_design.cpp - the bands and controls of the
// simplified DANFe, placed for a band 264 pixels wide and stretched to the
// page's content width.
#include <string>

#include "nfe/danfe/danfe_rl.h"
#include "nfe/danfe/danfe_rl_kit.h"
#include "nfe/danfe/danfe_rl_simplificado.h"
#include "nfe/danfe/danfe_rl_simplificado_kit.h"
#include "nfe/danfe/report_settings.h"
#include "nfe/document/nfe.h"

namespace orv {

using namespace danfe;

void TfrlDANFeRLSimplificado::MontarPagina(double ALarguraMM, double AAlturaMM, double ALarguraDesenho) {
  RLNFe.Name = "RLNFe";
  // The page is as wide as given. UnlimitedHeight lets the length follow the content.
  RLNFe.PageWidthMM = ALarguraMM;
  RLNFe.PageHeightMM = AAlturaMM;
  RLNFe.UnlimitedHeight = true;
  RLNFe.Font = Courier(13);
  TDFeReportFortes::AjustarMargem(RLNFe, *FDANFe);
  // Every X() call scales by this factor, so it must be computed before the Montar functions run,
  // because FEscala starts at 1. For example, a 300 px content width over a 264 design width makes
  // X(264)=300.
  FEscala = RLNFe.ContentWidth() / ALarguraDesenho;
  // The note is the report's one record.
  RLNFe.OnDataRecord = [](int ARecNo, bool& AEof) { AEof = ARecNo > 1; };
  RLNFe.BeforePrint = [this](bool&) { RLNFeBeforePrint(); };
}

void TfrlDANFeRLSimplificado::Montar() {
  // The page is 90 mm wide. The 500 mm is only the starting height, since the height is unlimited.
  MontarPagina(90, 500, 264);
  // Summary bands are added in this order: totals, invoice, duplicates, tributes, label total,
  // additional information.
  MontarChave();
  MontarEmitente();
  MontarDadosGerais();
  MontarDestinatario();
  MontarItens();
  MontarTotais();
  MontarFaturaReal();
  MontarDuplicatas();
  MontarTributos();
  // This band is shown only in label mode, by InicializarDados.
  auto& etiqueta = RLNFe.AddBand(btSummary, "rlb06a_Totais_Etiqueta");
  etiqueta.AutoSize = true;
  etiqueta.Borders.Top = true;
  Texto(etiqueta, "RLLabel5", "VALOR TOTAL DA NOTA FISCAL:", X(3), 24, X(200), Times(13), 0);
  // ShrinkToFit keeps a long total inside its 62-unit field.
  Texto(etiqueta, "rllValorTotalNotaFiscal", "", X(200), 24, X(62), Times(13), 0, taRightJustify).ShrinkToFit =
      true;
  etiqueta.BeforePrint = [this](bool&) { rlb06a_Totais_EtiquetaBeforePrint(); };
  MontarDadosAdicionais();
  // This page-footer band holds only a rule line, and label mode hides it.
  auto& linha = RLNFe.AddBand(btPageFooter, "rlb05c_Lin_Itens");
  linha.Height = 3;
  Horizontal(linha, "RLDraw1", 0, 1, X(264));
}

void TfrlDANFeRLSimplificado::MontarChave() {
  auto& b = RLNFe.AddBand(btTitle, "rlb01_Chave");
  b.AutoSize = true;
  b.BeforePrint = [this](bool& AImprimir) { rlb01_ChaveBeforePrint(AImprimir); };
  // In label mode the title becomes "DANFE Simplificado - Etiqueta".
  Texto(b, "RLLabel17", "DANFE Simplificado da NF-e", 0, 3, X(264), Times(13, true), 0, taCenter);
  // 1 mm each side, with the page margin as the bar code's quiet zone.
  BarrasChave(b, X(4), 23, X(256), 34);
  Texto(b, "RLLabel9", "CHAVE DE ACESSO", 0, 58, X(264), Times(13, true), 0, taCenter);
  Texto(b, "rllChave", "", 0, 76, X(258), Times(9), 0, taCenter);
  // This design caption remains unless the status matches one that the key handler knows.
  Texto(b, "rllDescricao", "Protocolo de Autorização:", 0, 94, X(264), Times(13), 0, taCenter);
  Texto(b, "rllProtocolo", "", 0, 113, X(264), Times(13), 0, taCenter);
}

void TfrlDANFeRLSimplificado::MontarEmitente() {
  auto& b = RLNFe.AddBand(btTitle, "rlb02_Emitente");
  // The handler later changes this fixed height: 188 for an expanded logo, 80 when no logo loads.
  b.Height = 147;
  b.Borders.Top = true;
  b.BeforePrint = [this](bool&) { RLb02_EmitenteBeforePrint(); };
  auto& logo = b.Add<TReportImage>("rliLogo");
  // At scale 1 the logo spans 89..177, centred on the 264 design width.
  logo.Left = X(89);
  logo.Top = 1;
  logo.Width = X(88);
  logo.Height = 65;
  logo.Center = true;
  logo.Stretch = true;
  // The memo starts at 69, just below the logo's bottom at 1+65=66.
  MemoCrescente(b, "rlmEmitente", X(2), 69, X(255), Times(11));
}

void TfrlDANFeRLSimplificado::MontarDadosGerais() {
  auto& b = RLNFe.AddBand(btColumnHeader, "rlb03_DadosGerais");
  b.AutoSize = true;
  b.Borders.Top = true;
  b.BeforePrint = [this](bool&) { RLb03_DadosGeraisBeforePrint(); };
  Texto(b, "rllTipoEmissao", "EMISSÃO NORMAL", 0, 3, X(264), Times(16), 0, taCenter);
  // The entry/exit box sits at X(60), top 30, and its legend at X(88), top 34.
  CaixaEntradaSaida(b, X(60), 30, X(88), 34);
  Texto(b, "lblNumero", "", 0, 52, X(256), Times(13), 0, taCenter);
  Texto(b, "rllEmissao", "", 0, 70, X(256), Times(13), 0, taCenter);
}

void TfrlDANFeRLSimplificado::MontarDestinatario() {
  auto& b = RLNFe.AddBand(btColumnHeader, "rlb04_Destinatario");
  b.AutoSize = true;
  b.Borders.Top = true;
  b.BeforePrint = [this](bool&) { RLb04_DestinatarioBeforePrint(); };
  Texto(b, "RLLabel1", "DESTINATÁRIO", 0, 3, X(264), Times(13, true), 0, taCenter);
  // The handler hides this design text unless a status message applies.
  Texto(b, "rllMsgTipoEmissao", "HOMOLOGACAO - SEM VALOR FISCAL", X(24), 24, X(230), Times(13), 0, taCenter);
  MemoCrescente(b, "rlmDestinatario", X(3), 48, X(255), Times(11));
}

void TfrlDANFeRLSimplificado::MontarItens() {
  auto& cab = RLNFe.AddBand(btColumnHeader, "rlb05a_Cab_Itens");
  cab.AutoSize = true;
  cab.Borders.Top = cab.Borders.Bottom = true;
  // The header has two rows, at tops 2 and 18, matching the two item bands.
  Texto(cab, "RLLabel2", "Item", X(2), 2, X(30), Times(11), 0);
  Texto(cab, "RLLabel3", "Codigo", X(34), 2, X(54), Times(11), 0);
  Texto(cab, "RLLabel4", "Descrição do Produto", X(95), 2, X(166), Times(11), 0);
  Texto(cab, "rlcfop", "Cfop", X(3), 18, X(30), Times(11), 0);
  // InicializarDados retitles this column by tax regime.
  Texto(cab, "rlCST", "Cst", X(34), 18, X(60), Times(11), 0);
  Texto(cab, "RLLabel6", "Qtd", X(72), 18, X(28), Times(11), 0);
  Texto(cab, "RLLabel7", "Und", X(101), 18, X(30), Times(11), 0);
  Texto(cab, "RLLabel8", "V.Unit. (R$)", X(131), 18, X(68), Times(11), 0, taRightJustify);
  Texto(cab, "RLLabel10", "V.Item (R$)", X(199), 18, X(65), Times(11), 0, taRightJustify);

  auto& itens = RLNFe.AddSubReport(btDetail, "subItens");
  // FItemAtual is set before the end test. With 3 items, records 1 to 3 print and record 4 ends
  // the sub-report. With no items, it ends at once.
  itens.OnDataRecord = [this](int ARecNo, bool& AEof) {
    FItemAtual = ARecNo - 1;
    AEof = ARecNo > static_cast<int>(FNFe->det.Count());
  };
  // Each item prints two bands: code and description, then a bordered row of CFOP, tax code and
  // values.
  auto& desc = itens.AddBand(btDetail, "rlb05b_Desc_Itens");
  desc.AutoSize = true;
  desc.BeforePrint = [this](bool&) { rlb05b_Desc_ItensBeforePrint(); };
  Texto(desc, "rlmProdutoItem", "", X(2), 2, X(30), Times(11), 0);
  // Both memos grow with their text. InicializarDados resets the code width and the description's
  // left edge.
  MemoCrescente(desc, "rlmProdutoCodigo", X(34), 2, X(54), Times(11));
  MemoCrescente(desc, "rlmProdutoDescricao", X(95), 2, X(166), Times(11));
  auto& cont = itens.AddBand(btDetail, "rlb05b_Desc_Itens_Cont");
  cont.AutoSize = true;
  cont.Borders.Bottom = true;
  Texto(cont, "rlmProdutoCFOP", "", X(3), 0, X(25), Times(11), 0);
  Texto(cont, "rlmProdutoCST", "", X(35), 0, X(29), Times(11), 0);
  Texto(cont, "rlmProdutoQTDE", "", X(64), 0, X(41), Times(11), 0, taRightJustify).ShrinkToFit = true;
  Texto(cont, "rlmProdutoUnidade", "", X(106), 0, X(32), Times(11), 0, taCenter);
  Texto(cont, "rlmProdutoValor", "", X(138), 0, X(58), Times(11), 0, taRightJustify).ShrinkToFit = true;
  Texto(cont, "rlmProdutoTotal", "", X(197), 0, X(67), Times(11), 0, taRightJustify).ShrinkToFit = true;
}

void TfrlDANFeRLSimplificado::MontarTotais() {
  auto& b = RLNFe.AddBand(btSummary, "rlb06a_Totais");
  b.AutoSize = true;
  b.Borders.Bottom = true;
  b.BeforePrint = [this](bool&) { RLb06a_TotaisBeforePrint(); };
  MemoCrescente(b, "rlmPagDesc", X(2), 2, X(139), Times(13));
  // The values memo is right-justified and shrinks, beside the descriptions memo.
  auto& valores = MemoCrescente(b, "rlmPagValor", X(157), 2, X(105), Times(13));
  valores.Alignment = taRightJustify;
  valores.ShrinkToFit = true;
}

void TfrlDANFeRLSimplificado::MontarFaturaReal() {
  auto& b = RLNFe.AddBand(btSummary, "rlbFaturaReal");
  // The height is fixed at 38, enough for the title, the column titles at 14 and the values at 23.
  b.Height = 38;
  b.Borders.Bottom = true;
  Texto(b, "RLLabel11", "FATURA", X(2), 1, X(100), Arial(8, true), 0);
  // Payment, number, value, discount and net value side by side.
  const double colunas[] = {2, 70, 120, 167, 214, 262};
  const char* titulos[][2] = {{"RLLabel12", "PAGAMENTO"},
                              {"RLLabel13", "NÚMERO"},
                              {"RLLabel14", "Valor"},
                              {"RLLabel15", "Desconto"},
                              {"RLLabel16", "Valor Liquido"}};
  const char* valores[] = {"RlbDadoPagamento", "RlbDadoNumero", "RlbDadoValorOriginal", "RlbDadoValorDesconto",
                           "RlbDadoValorLiquido"};
  for (int i = 0; i < 5; ++i) {
    // Column i spans colunas[i]..colunas[i+1]: column 1 runs from 70 to 120, 50 wide. Values are 2
    // units narrower than their titles.
    const double left = X(colunas[i]), largura = X(colunas[i + 1] - colunas[i]);
    Texto(b, titulos[i][0], titulos[i][1], left, 14, largura, Arial(7), 0, taCenter);
    // Payment and number are centred. The three money values are right-justified and shrink to
    // fit.
    Texto(b, valores[i], "", left, 23, largura - X(2), Arial(9), 0, i < 2 ? taCenter : taRightJustify).ShrinkToFit =
        i >= 2;
  }
}

void TfrlDANFeRLSimplificado::MontarDuplicatas() {
  auto& b = RLNFe.AddBand(btSummary, "rlbFatura");
  // The design height fits all 15 rows (221). DadosDuplicatas replaces it with the real count.
  b.Height = 26 + 13 * 15;
  Texto(b, "RLLabel18", "DUPLICATAS", X(2), 1, X(100), Arial(8, true), 0);
  Texto(b, "RLLabel19", "Nº DUPLICATA", X(3), 12, X(90), Arial(7), 0);
  Texto(b, "RLLabel20", "VENC.", X(98), 12, X(75), Arial(7), 0, taRightJustify);
  Texto(b, "RLLabel21", "VALOR", X(183), 12, X(79), Arial(7), 0, taRightJustify);
  Horizontal(b, "RLDraw2", 0, 24, X(264));
  for (int n = 1; n <= 15; ++n) {
    // Rows are 13 apart: row 1 at 26, row 15 at 208.
    const double top = 26 + 13 * (n - 1);
    const std::string s = std::to_string(n);
    Texto(b, "rllFatNum" + s, "", X(3), top, X(90), Arial(9), 0);
    Texto(b, "rllFatData" + s, "", X(98), top, X(75), Arial(9), 0, taRightJustify);
    Texto(b, "rllFatValor" + s, "", X(183), top, X(79), Arial(9), 0, taRightJustify).ShrinkToFit = true;
  }
}

void TfrlDANFeRLSimplificado::MontarTributos() {
  auto& b = RLNFe.AddBand(btSummary, "rlb06b_Tributos");
  b.Height = 22;
  b.Borders.Top = true;
  b.BeforePrint = [this](bool&) { RLb06b_TributosBeforePrint(); };
  // The tribute line shrinks so the value and percentage stay on one line.
  Texto(b, "rllTributos", "", X(2), 4, X(260), Times(11), 0).ShrinkToFit = true;
}

void TfrlDANFeRLSimplificado::MontarDadosAdicionais() {
  auto& b = RLNFe.AddBand(btSummary, "RLBand1");
  b.AutoSize = true;
  b.Borders.Top = true;
  b.BeforePrint = [this](bool&) { RLBand1BeforePrint(); };
  // The memo spans the full width and grows the band with the text.
  MemoCrescente(b, "rlmDadosAdicionais", 0, 2, X(264), Times(13));
}

}  // namespace orv
