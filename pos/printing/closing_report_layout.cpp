/*
 * Builds, once in the constructor, the two roll-paper closing reports on a 76 mm page of unlimited
 * height. The sales summary has title bands for issuer, period and totals, a detail band per
 * payment-method row and a sales-count summary. The product summary has a detail band per item.
 * Each report's OnDataRecord stores the current zero-based row in FLinhaVenda or FLinhaItem, and
 * the detail bands read their fields from that row of the data module's query models. The first
 * title band of either report calls RLBand1BeforePrint, which fills the issuer labels of both
 * reports and the sales totals.
 */
#include "pos/printing/closing_report_layout.h"

#include <QSqlQueryModel>
#include <tuple>

#include "foundation/util/number_format.h"
#include "pos/data/data_module.h"
#include "pos/data/field_reader.h"

namespace pdv {

namespace {

constexpr double kLarguraMM = 76;  // a band of about 66 mm inside 5 mm margins
constexpr double kMargemMM = 5;

// Page setup shared by both reports. The report title is the class's Titulo, and the default font
// is 8-point Arial, so only bold lines set their own.
void Rolo(orv::TReport& r, const char* nome) {
  r.Name = nome;
  r.Title = TRelatoriosFechamento::Titulo;
  r.Creator = "Orvelin";
  r.PageWidthMM = kLarguraMM;
  r.UnlimitedHeight = true;
  r.Margins = {kMargemMM, kMargemMM, kMargemMM, kMargemMM};
  r.Font = orv::TReportFont::Pt("Arial", 8);
}

// Labels stack top-down across the full width, so the alignment decides where short text sits
// within the line.
orv::TReportLabel& Linha(orv::TReportPanel& pai, const std::string& nome, const std::string& texto,
                         orv::TReportAlignment alinhamento = orv::taCenter, bool negrito = false) {
  auto& l = pai.Add<orv::TReportLabel>(nome);
  l.Align = orv::alTop;
  l.Alignment = alinhamento;
  l.Caption = texto;
  if (negrito) l.Font = orv::TReportFont::Pt("Arial", 8, true);
  return l;
}

// A caption at the left and a value at the right, on one line; the value
// (an amount, a quantity, a code) prints whole, smaller when it does not fit.
orv::TReportLabel& Par(orv::TReportPanel& pai, const std::string& nome, const std::string& titulo,
                       const std::string& nomeValor) {
  // Each pair gets its own auto-sized panel, so caption and value share one line while the panels
  // stack down the band.
  auto& linha = pai.Add<orv::TReportPanel>("p" + nome);
  linha.Align = orv::alTop;
  linha.AutoSize = true;
  auto& t = linha.Add<orv::TReportLabel>(nome);
  t.Align = orv::alLeft;
  t.Width = 150;  // of the band's 250 pixels: the longest caption or method fits
  t.Caption = titulo;
  auto& v = linha.Add<orv::TReportLabel>(nomeValor);
  // The value takes the width left after the 150-pixel caption and is right-aligned against the
  // band's right edge.
  v.Align = orv::alClient;
  v.Alignment = orv::taRightJustify;
  v.ShrinkToFit = true;
  // Only the value label is returned. A caller that needs the caption label fetches it by name, as
  // the payment-method detail band does.
  return v;
}

orv::TReportBand& Banda(orv::TReport& r, orv::TReportBandKind tipo, const char* nome) {
  auto& b = r.AddBand(tipo, nome);
  // Auto-sized so a band grows with its stacked lines instead of keeping a fixed height.
  b.AutoSize = true;
  return b;
}

void Separador(orv::TReportPanel& pai, const std::string& nome) {
  auto& s = pai.Add<orv::TReportShape>(nome);
  s.Align = orv::alTop;
  s.Shape = orv::skHorizontalLine;
  s.Height = 6;
}


// Amounts print with two decimals and quantities with up to three, both through FormatFloatBr's
// masks.
std::string Valor(const QVariant& v) { return orv::FormatFloatBr(v.toDouble(), "#,#0.00"); }
std::string Quantidade(const QVariant& v) { return orv::FormatFloatBr(v.toDouble(), "#,##0.###"); }

}  // namespace

// Both layouts are built here, before any print, so every label pointer RLBand1BeforePrint writes
// is already set. The band handlers keep references to the module's query models, which must stay
// alive while the reports print.
TRelatoriosFechamento::TRelatoriosFechamento(TModuloDadosVendas& modulo) : FModulo(modulo) {
  MontarResumoVendas();
  MontarResumoItensVendidos();
}

void TRelatoriosFechamento::MontarResumoVendas() {
  orv::TReport& r = RLResumoVendas;
  Rolo(r, "RLResumoVendas");
  const QSqlQueryModel& resumo = *FModulo.Qry_Resumo_Venda;
  // n counts records from 1. With 3 rows, n = 1..3 select rows 0..2, and n = 4 ends the data and
  // puts the row back to 0. rowCount is read at print time, so the query may be opened after
  // construction.
  r.OnDataRecord = [this, &resumo](int n, bool& eof) {
    eof = n > resumo.rowCount();
    FLinhaVenda = eof ? 0 : n - 1;
  };

  auto& b1 = Banda(r, orv::btTitle, "RLBand1");
  b1.BeforePrint = [this](bool& imprimir) { RLBand1BeforePrint(imprimir); };
  Linha(b1, "RLLabel1", "RESUMO DE VENDA", orv::taCenter, true);
  rl_fantasia = &Linha(b1, "rl_fantasia", "");
  rl_cnpj = &Linha(b1, "rl_cnpj", "");
  rl_endereco = &Linha(b1, "rl_endereco", "");
  rl_cep = &Linha(b1, "rl_cep", "");
  rl_cidade = &Linha(b1, "rl_cidade", "");
  Separador(b1, "RLDraw1");

  auto& b2 = Banda(r, orv::btTitle, "RLBand2");
  rl_periodo = &Linha(b2, "rl_periodo", "");
  Separador(b2, "RLDraw2");

  auto& b3 = Banda(r, orv::btTitle, "RLBand3");
  Linha(b3, "RLLabel2", "MOVIMENTO", orv::taCenter, true);

  auto& b4 = Banda(r, orv::btTitle, "RLBand4");
  rl_valor_bruto = &Par(b4, "RLLabel3", "Venda Bruta", "rl_valor_bruto");
  rl_valores_cancelados = &Par(b4, "RLLabel4", "Vendas canceladas", "rl_valores_cancelados");
  rl_total_liquido = &Par(b4, "RLLabel5", "TOTAL LÍQUIDO", "rl_total_liquido");
  // These show 0,00 until RLBand1BeforePrint writes the totals.
  for (auto* l : {rl_valor_bruto, rl_valores_cancelados, rl_total_liquido}) l->Caption = "0,00";
  Separador(b4, "RLDraw3");

  auto& b6 = Banda(r, orv::btTitle, "RLBand6");
  Linha(b6, "RLLabel6", "TOTAL POR FORMA DE PAGAMENTO", orv::taCenter, true);
  Linha(b6, "RLLabel7", "Espécie", orv::taLeftJustify, true);

  auto& b5 = Banda(r, orv::btDetail, "RLBand5");
  auto& valor = Par(b5, "RLDBText1", "", "RLDBText2");
  // Par returns only the value label, so the caption label named RLDBText1 is fetched from the
  // band to hold the payment method.
  auto& forma = *static_cast<orv::TReportLabel*>(b5.FindControl("RLDBText1"));
  // Filled at each detail print from the row that OnDataRecord chose.
  b5.BeforePrint = [this, &resumo, &forma, &valor](bool&) {
    forma.Caption = CampoDoModelo(resumo, FLinhaVenda, "FORMAPAGAMENTO").toString().toStdString();
    valor.Caption = Valor(CampoDoModelo(resumo, FLinhaVenda, "VALOR"));
  };

  auto& b7 = Banda(r, orv::btSummary, "RLBand7");
  Separador(b7, "RLDraw4");
  // Its text is replaced at print time by "Vendas realizadas : " followed by the count.
  rl_resumo_qtde_vendas = &Linha(b7, "rl_resumo_qtde_vendas", "Quantidade de vendas", orv::taLeftJustify);
}

void TRelatoriosFechamento::MontarResumoItensVendidos() {
  orv::TReport& r = RLResumoItensVendidos;
  Rolo(r, "RLResumoItensVendidos");
  const QSqlQueryModel& itens = *FModulo.qry_Resumo_Itens_Vendidos;
  r.OnDataRecord = [this, &itens](int n, bool& eof) {
    eof = n > itens.rowCount();
    FLinhaItem = eof ? 0 : n - 1;
  };

  auto& b8 = Banda(r, orv::btTitle, "RLBand8");
  // Shares the sales report's handler, which also fills the sales report's header labels and
  // totals.
  b8.BeforePrint = [this](bool& imprimir) { RLBand1BeforePrint(imprimir); };
  Linha(b8, "RLLabel8", "RESUMO DE VENDA", orv::taCenter, true);
  rl_fantasia1 = &Linha(b8, "rl_fantasia1", "");
  rl_cnpj1 = &Linha(b8, "rl_cnpj1", "");
  rl_endereco1 = &Linha(b8, "rl_endereco1", "");
  rl_cep1 = &Linha(b8, "rl_cep1", "");
  rl_cidade1 = &Linha(b8, "rl_cidade1", "");
  Separador(b8, "RLDraw5");

  auto& b9 = Banda(r, orv::btTitle, "RLBand9");
  rl_periodo1 = &Linha(b9, "rl_periodo1", "");
  Separador(b9, "RLDraw6");

  auto& b10 = Banda(r, orv::btTitle, "RLBand10");
  Linha(b10, "RLLabel9", "RESUMO DE PRODUTOS VENDIDOS", orv::taCenter, true);
  Separador(b10, "RLDraw7");

  auto& b11 = Banda(r, orv::btDetail, "RLBand11");
  auto& codigo = Par(b11, "RLLabel10", "Cód.:", "RLDBText3");
  // The product name prints bold on its own full line, between the code and the quantities.
  auto& produto = Linha(b11, "RLDBText4", "", orv::taLeftJustify, true);
  auto& vendido = Par(b11, "RLLabel11", "Vendido:", "RLDBText5");
  auto& estoque = Par(b11, "RLLabel12", "Estoque atual :", "RLDBText6");
  Separador(b11, "RLDraw8");
  b11.BeforePrint = [this, &itens, &codigo, &produto, &vendido, &estoque](bool&) {
    codigo.Caption = CampoDoModelo(itens, FLinhaItem, "CDPRODUTO").toString().toStdString();
    produto.Caption = CampoDoModelo(itens, FLinhaItem, "PRODUTO").toString().toStdString();
    vendido.Caption = Quantidade(CampoDoModelo(itens, FLinhaItem, "QTDE_VENDIDA"));
    estoque.Caption = Quantidade(CampoDoModelo(itens, FLinhaItem, "ESTOQUE_ATUAL"));
  };
}

// Reads the default issuer on every call, so a change to it shows on the next print. The address
// joins LOGRADOURO, NUMERO and BAIRRO as "street, number-district".
void TRelatoriosFechamento::RLBand1BeforePrint(bool&) {
  TEmitente e;
  FModulo.LerEmitentePadrao(e);
  const std::string endereco = e.LOGRADOURO + ", " + e.NUMERO + "-" + e.BAIRRO;
  const std::string cidade = e.CIDADE + "-" + e.UF;
  // Walks the five issuer labels of each report as tuples, so both headers get identical text
  // whichever report is printing.
  for (auto [fantasia, cnpj, end, cep, cid] : {std::tuple{rl_fantasia, rl_cnpj, rl_endereco, rl_cep, rl_cidade},
                                               std::tuple{rl_fantasia1, rl_cnpj1, rl_endereco1, rl_cep1, rl_cidade1}}) {
    fantasia->Caption = e.FANTASIA;
    cnpj->Caption = "CNPJ : " + e.CNPJ;
    end->Caption = endereco;
    cep->Caption = e.CEP;
    cid->Caption = cidade;
  }
  // The totals come from the row FLinhaVenda holds when the band prints. They are read from the
  // sales summary even when the items report calls this.
  const QSqlQueryModel& resumo = *FModulo.Qry_Resumo_Venda;
  // Closed sales only: cancelled ones are shown apart and never subtracted.
  rl_valor_bruto->Caption = Valor(CampoDoModelo(resumo, FLinhaVenda, "TOTAL_VENDIDO"));
  rl_valores_cancelados->Caption = Valor(CampoDoModelo(resumo, FLinhaVenda, "TOTAL_CANCELADO"));
  rl_total_liquido->Caption = Valor(CampoDoModelo(resumo, FLinhaVenda, "TOTAL_VENDIDO"));
  // The count is read as an integer; a null field gives 0.
  rl_resumo_qtde_vendas->Caption = "Vendas realizadas : " + std::to_string(CampoDoModelo(resumo, FLinhaVenda, "QTDE").toInt());
}

// Nothing is shown when Prepare returns false.
void TRelatoriosFechamento::Visualizar(orv::TReport& relatorio) {
  orv::TPreparedReport p;
  if (relatorio.Prepare(p)) FModulo.Visualizar(p, Titulo);
}

}  // namespace pdv
