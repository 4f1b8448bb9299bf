// nfe/danfe/danfe_rl_simplificado_dados.cpp - the simplified DANFe filled
// from the note and the printer's options; the handlers the label shares.
#include <algorithm>
#include <stdexcept>
#include <string>

#include "foundation/conversions/general_enums.h"
#include "foundation/conversions/tax_situation_codes.h"
#include "foundation/dfe/access_key.h"
#include "foundation/util/date_text.h"
#include "foundation/util/number_format.h"
#include "foundation/util/text_utils.h"
#include "foundation/validation/document_formatters.h"
#include "nfe/danfe/danfe_rl.h"
#include "nfe/danfe/danfe_rl_simplificado.h"
#include "nfe/danfe/report_settings.h"
#include "nfe/document/nfe.h"
#include "report/code128.h"

namespace orv {

namespace {

// Money is converted to double before FormatFloatBr, so every currency caption on this form uses
// FormatFloatBr's default pattern.
std::string Valor(Currency AValor) { return FormatFloatBr(AValor.ToDouble()); }

// The three status codes this form treats as cancellation. The key band uses them for its protocol
// caption, and the recipient band uses them for its status message.
bool Cancelamento(int32_t AcStat) { return AcStat == 101 || AcStat == 151 || AcStat == 155; }

// Over the Simples sub-limit or in the normal regime: the CST, else the CSOSN.
bool RegimeNormal(TRegimeTributario ACRT) {
  return ACRT == rtSimplesExcessoSublimite || ACRT == rtRegimeNormal;
}

// Both tpEmis values make the general-data band print "CONTINGENCIA FS-DA". They also make the
// recipient band end with the contingency message.
bool Contingencia(TpcnTipoEmissao AtpEmis) { return AtpEmis == teContingencia || AtpEmis == teFSDA; }

}  // namespace

std::string EnderecoSimplificado(const std::string& AxLgr, const std::string& Anro, const std::string& AxCpl,
                                 const std::string& AxBairro, const std::string& AxMun, const std::string& AUF) {
  // For example, ("Rua A", "0", "", "Centro", "Lins", "SP") gives "Rua A, Centro, Lins/ SP".
  // Street, city and UF are always written.
  std::string texto = AxLgr;
  if (Anro != "0") texto += ", " + Anro;
  if (!AxCpl.empty()) texto += ", " + AxCpl;
  if (!AxBairro.empty()) texto += ", " + AxBairro;
  return texto + ", " + AxMun + "/ " + AUF;
}

TReportControl& TfrlDANFeRLSimplificado::Controle(const std::string& ANome) const {
  // The lookup is by name over the whole report. A name that the design does not create throws
  // logic_error on the first print instead of writing to nothing.
  TReportControl* c = RLNFe.FindControl(ANome);
  if (!c) throw std::logic_error("DANFe sem o controle " + ANome);
  return *c;
}
TReportLabel& TfrlDANFeRLSimplificado::Label(const std::string& ANome) const {
  // The dynamic_cast is on a reference, so a control of another type throws std::bad_cast.
  return dynamic_cast<TReportLabel&>(Controle(ANome));
}
TReportMemo& TfrlDANFeRLSimplificado::Memo(const std::string& ANome) const {
  return dynamic_cast<TReportMemo&>(Controle(ANome));
}
TReportBand& TfrlDANFeRLSimplificado::Banda(const std::string& ANome) const {
  // Only sections that hold a band are compared, and the first band with the name wins. Sub-report
  // sections are skipped.
  for (const TReportSection& s : RLNFe.Sections())
    if (s.Band && s.Band->Name == ANome) return *s.Band;
  throw std::logic_error("DANFe sem a banda " + ANome);
}

std::string TfrlDANFeRLSimplificado::NumeroNota() const {
  const std::string numero = std::to_string(FNFe->ide.nNF);
  // Both the report title and the "Número:" line use this, so the two always show the same
  // grouping.
  return FDANFe->FormatarNumeroDocumento ? NumeroDocumentoComPontos(numero) : numero;
}

void TfrlDANFeRLSimplificado::RLNFeBeforePrint() {
  // This runs before any band prints. InicializarDados resizes columns and toggles bands here, so
  // those changes apply from the first band on.
  RLNFe.Title = "NF-e: " + NumeroNota();
  InicializarDados();
}

void TfrlDANFeRLSimplificado::InicializarDados() {
  const TOrvNFeDANFeRL& d = *FDANFe;
  const bool etiqueta = d.Etiqueta;
  // The code column takes the printer's width, scaled like every design coordinate.
  Memo("rlmProdutoCodigo").Width = X(d.LarguraCodProd);
  auto& descricao = Memo("rlmProdutoDescricao");
  // The right edge is read before Left moves, so the description keeps its right edge. For
  // example, at scale 1 with a width of 54, the code spans 34..88. The description then starts at
  // 90 and ends at 95+166=261, giving a width of 171. A later call finds the same edge, so
  // repeated prints give the same result.
  const double direita = descricao.Left + descricao.Width;
  descricao.Left = Memo("rlmProdutoCodigo").Left + Memo("rlmProdutoCodigo").Width + 2;
  // A 20 px floor keeps the description printable when the code column is very wide.
  descricao.Width = std::max(direita - descricao.Left, 20.0);
  // The header title follows the moved description column.
  Label("RLLabel4").Left = descricao.Left;
  if (etiqueta) Label("RLLabel17").Caption = "DANFE Simplificado - Etiqueta";
  // Label mode swaps the totals band for the one-line total and drops the item header, item line
  // and item sub-report.
  Banda("rlb06a_Totais").Visible = !etiqueta;
  Banda("rlb06a_Totais_Etiqueta").Visible = etiqueta;
  Banda("rlb05a_Cab_Itens").Visible = !etiqueta;
  Banda("rlb05c_Lin_Itens").Visible = !etiqueta;
  for (const TReportSection& s : RLNFe.Sections())
    if (s.SubReport && s.SubReport->Name == "subItens") s.SubReport->Visible = !etiqueta;
  // The column header prints before the first item: it gets its title here.
  Label("rlCST").Caption = RegimeNormal(FNFe->emit.CRT) ? "Cst" : "Csosn/Cst";
  // The invoice and duplicate bands have no BeforePrint of their own. Their captions, visibility
  // and height are set here, before they print.
  DadosFaturaReal();
  DadosDuplicatas();
  Banda("rlb06b_Tributos").Visible = !etiqueta;
}

void TfrlDANFeRLSimplificado::DadosFaturaReal() {
  const TNFe& nfe = *FNFe;
  const TFat& fat = nfe.cobr.fat;
  auto& banda = Banda("rlbFaturaReal");
  // The printer option must be on and label mode off. The version rules below can only hide the
  // band further.
  const bool mostrar = FDANFe->ExibeCampoFatura && !FDANFe->Etiqueta;
  banda.Visible = mostrar;
  auto& pagamento = Label("RlbDadoPagamento");
  // From version 4.00 the caption is fixed and the band also needs an invoice number. Before that,
  // the caption follows ide.indPag, and only "other" payment adds the invoice-number condition.
  if (nfe.infNFe.versao >= 4.00) {
    pagamento.Caption = "Fatura";
    banda.Visible = !fat.nFat.empty() && mostrar;
  } else {
    switch (nfe.ide.indPag) {
      case ipVista:
        pagamento.Caption = "PAGAMENTO A VISTA";
        break;
      case ipPrazo:
        pagamento.Caption = "PAGAMENTO A PRAZO";
        break;
      case ipOutras:
        pagamento.Caption = "OUTROS";
        banda.Visible = !fat.nFat.empty() && mostrar;
        break;
      default:
        break;
    }
  }
  // Without an invoice number, the values and the number, value and net-value titles are blanked.
  if (!fat.nFat.empty()) {
    Label("RlbDadoNumero").Caption = fat.nFat;
    Label("RlbDadoValorOriginal").Caption = Valor(fat.vOrig);
    Label("RlbDadoValorDesconto").Caption = Valor(fat.vDesc);
    Label("RlbDadoValorLiquido").Caption = Valor(fat.vLiq);
  } else {
    for (const char* n : {"RLLabel13", "RLLabel14", "RLLabel16", "RlbDadoNumero", "RlbDadoValorOriginal",
                          "RlbDadoValorDesconto", "RlbDadoValorLiquido"})
      Label(n).Caption.clear();
  }
}

void TfrlDANFeRLSimplificado::DadosDuplicatas() {
  const auto& dup = FNFe->cobr.dup;
  auto& banda = Banda("rlbFatura");
  // The band needs at least one duplicate, label mode off and the printer option on. With none,
  // the labels keep their design text.
  banda.Visible = dup.Count() > 0 && !FDANFe->Etiqueta && FDANFe->ExibeCampoDuplicata;
  if (dup.Count() == 0) return;
  // At most 15 duplicates print: with 20, only the first 15 appear.
  const int quantidade = std::min(static_cast<int>(dup.Count()), 15);
  // All 15 rows are cleared every time. Rows past the count are hidden, so stale text from an
  // earlier note never shows.
  for (int n = 1; n <= 15; ++n) {
    const std::string s = std::to_string(n);
    for (const std::string& nome : {"rllFatNum" + s, "rllFatData" + s, "rllFatValor" + s}) {
      auto& l = Label(nome);
      l.Caption.clear();
      // Rows left empty take no room.
      l.Visible = n <= quantidade;
    }
  }
  Label("rllFatNum1").AutoSize = true;
  for (int i = 0; i < quantidade; ++i) {
    const auto& d = dup.ItemNaPosicao(i);
    const std::string s = std::to_string(i + 1);
    Label("rllFatNum" + s).Caption = d.nDup;
    Label("rllFatData" + s).Caption = FormatDateBr(d.dVenc);
    Label("rllFatValor" + s).Caption = Valor(d.vDup);
  }
  // The design height is replaced: 3 duplicates give 66 px.
  banda.Height = 22 * quantidade;
}

void TfrlDANFeRLSimplificado::rlb01_ChaveBeforePrint(bool& PrintIt) {
  // Only the first page prints this band. Later pages return before the bar code is built.
  PrintIt = PrintIt && RLNFe.PageNumber() == 1;
  if (!PrintIt) return;
  const TNFe& nfe = *FNFe;
  // Only the digits of the Id are kept. They feed both the Code 128 C image, which encodes digit
  // pairs, and the grouped text.
  const std::string chave = OnlyNumber(nfe.infNFe.Id);
  LoadCode128C(dynamic_cast<TReportImage&>(Controle("RLBarcode1")).Picture, chave);
  Label("rllChave").Caption = ChaveAcessoEmGrupos(chave);
  // Other emission types, and unmatched statuses, keep the caption the band already has.
  if (nfe.ide.tpEmis == teNormal || nfe.ide.tpEmis == teSCAN) {
    const int32_t cStat = nfe.procNFe.cStat;
    auto& descricao = Label("rllDescricao");
    if (cStat == 100)
      descricao.Caption = "Protocolo de Autorização";
    else if (Cancelamento(cStat))
      descricao.Caption = "Protocolo de Homologação de Cancelamento";
    else if (cStat == 110)
      descricao.Caption = "Protocolo de Denegação de Uso";
  }
  const auto& proc = nfe.procNFe;
  // A protocol text set on the printer wins. Otherwise nProt is used, followed by the receipt
  // date-time when dhRecbto is nonzero.
  Label("rllProtocolo").Caption =
      !FDANFe->Protocolo.empty()
          ? FDANFe->Protocolo
          : proc.nProt + " " + (proc.dhRecbto != 0 ? FormatDateTimeBr(proc.dhRecbto) : std::string());
}

bool TfrlDANFeRLSimplificado::CarregarLogoEmitente() {
  auto& logo = dynamic_cast<TReportImage&>(Controle("rliLogo"));
  // On a failed load, the issuer band shrinks to 80 and the issuer memo moves up to where the logo
  // was.
  if (TDFeReportFortes::CarregarLogo(logo, FDANFe->Logo)) return true;
  Banda("rlb02_Emitente").Height = 80;
  Memo("rlmEmitente").Top = logo.Top;
  return false;
}

void TfrlDANFeRLSimplificado::LinhasEmitente() {
  const auto& e = FNFe->emit;
  const auto& end = e.enderEmit;
  Memo("rlmEmitente").Lines.SetText(
      FDANFe->NomeEmitenteImpresso(e.xNome, e.xFant) + "\r\n" +
      EnderecoSimplificado(end.xLgr, end.nro, end.xCpl, end.xBairro, end.xMun, end.UF) + "\r\n" +
      "CNPJ: " + FormatarCNPJouCPF(e.CNPJCPF) + " IE: " + e.IE);
}

void TfrlDANFeRLSimplificado::RLb02_EmitenteBeforePrint() {
  TOrvNFeDANFeRL& d = *FDANFe;
  auto& logo = dynamic_cast<TReportImage&>(Controle("rliLogo"));
  // The expanded logo takes the full width, 108 px tall. The band grows to 188, and the memo
  // starts at 13+108+3=124.
  if (d.ExpandeLogoMarca) {
    logo.Left = X(2);
    logo.Top = 13;
    logo.Width = X(260);
    logo.Height = 108;
    TDFeReportFortes::AjustarLogo(logo, d.ExpandeLogoMarcaConfig());
    Banda("rlb02_Emitente").Height = 188;
    Memo("rlmEmitente").Top = logo.Top + logo.Height + 3;
  }
  // Loading comes after the expansion, so a failed load overrides the expanded band height and
  // memo position.
  CarregarLogoEmitente();
  LinhasEmitente();
}

void TfrlDANFeRLSimplificado::RLb03_DadosGeraisBeforePrint() {
  const auto& ide = FNFe->ide;
  // Other emission types keep the design caption "EMISSÃO NORMAL".
  if (Contingencia(ide.tpEmis)) Label("rllTipoEmissao").Caption = "CONTINGENCIA FS-DA";
  Label("rllEntradaSaida").Caption = EntradaSaidaNFParaCodigo(ide.tpNF);
  // The series is zero-padded to three digits: serie 1 with number 123 gives "Número: 123 - Série:
  // 001".
  Label("lblNumero").Caption = "Número: " + NumeroNota() + " - Série: " + IntToStrZero(ide.serie, 3);
  Label("rllEmissao").Caption = "Emissão: " + FormatDateTimeBr(ide.dhEmi);
}

void TfrlDANFeRLSimplificado::RLb04_DestinatarioBeforePrint() {
  const TNFe& nfe = *FNFe;
  const auto& dest = nfe.dest;
  const auto& end = dest.enderDest;
  Memo("rlmDestinatario").Lines.SetText(
      dest.xNome + "\r\n" + EnderecoSimplificado(end.xLgr, end.nro, end.xCpl, end.xBairro, end.xMun, end.UF) +
      "\r\n" + "CPF/CNPJ: " + FormatarCNPJouCPF(dest.CNPJCPF) + " IE: " + dest.IE);

  // Each message that applies replaces the one before: the last one prints.
  auto& status = Label("rllMsgTipoEmissao");
  // The label is hidden first, so when no message applies, its design text never prints.
  status.Visible = false;
  auto mensagem = [&status](const std::string& ATexto) {
    status.Caption = ATexto;
    status.Visible = true;
  };
  // With every condition true, the contingency message wins because it is set last. A homologation
  // note that is cancelled shows "NF-e CANCELADA".
  if (nfe.ide.tpAmb == taHomologacao) mensagem("HOMOLOGAÇÂO - SEM VALOR FISCAL");
  const int32_t cStat = nfe.procNFe.cStat;
  // Without a protocol status (cStat 0), only the homologation and contingency messages can apply.
  if (cStat > 0) {
    if (FDANFe->Cancelada || Cancelamento(cStat)) mensagem("NF-e CANCELADA");
    if (cStat == 110) mensagem("NF-e DENEGADA");
    // Any status other than authorized, denied or cancelled prints its own reason text.
    if (cStat != 100 && cStat != 110 && !Cancelamento(cStat)) mensagem(nfe.procNFe.xMotivo);
  }
  if (Contingencia(nfe.ide.tpEmis))
    mensagem("DANFE em Contingencia - impresso em decorrencia de problemas tecnicos");
}

std::string TfrlDANFeRLSimplificado::TextoDescricaoItem() const {
  // FItemAtual is the zero-based det position that the item sub-report set for the current record.
  std::string texto = FNFe->det.ItemNaPosicao(FItemAtual).prod.xProd;
  const std::string adicional = FDANFe->TextoAdicionalProduto(*FNFe, FItemAtual);
  if (!adicional.empty()) texto += "\r\n\r\n InfAd: " + adicional;
  return texto;
}

void TfrlDANFeRLSimplificado::rlb05b_Desc_ItensBeforePrint() {
  TOrvNFeDANFeRL& d = *FDANFe;
  const TNFe& nfe = *FNFe;
  const auto& det = nfe.det.ItemNaPosicao(FItemAtual);
  const auto& prod = det.prod;
  const auto& icms = det.imposto.ICMS;
  // The item number is 1-based and zero-padded: position 0 prints "001".
  Label("rlmProdutoItem").Caption = IntToStrZero(FItemAtual + 1, 3);
  Memo("rlmProdutoCodigo").Lines.SetText(d.CodigoProdutoImpresso(prod.cEAN, prod.cProd));
  Memo("rlmProdutoDescricao").Lines.SetText(TextoDescricaoItem());
  // The true argument forces decimals, so a quantity of 3 still uses the decimal format.
  Label("rlmProdutoQTDE").Caption = d.QuantidadeFormatada(prod.qCom, true);
  Label("rlmProdutoCFOP").Caption = prod.CFOP;
  // The origin code is followed by the CST or the CSOSN, chosen by the same test that set the
  // column title.
  Label("rlmProdutoCST").Caption = OrigemItemNFeParaCodigo(icms.orig) +
                                   (RegimeNormal(nfe.emit.CRT) ? SituacaoTributariaICMSParaCodigo(icms.CST)
                                                               : SituacaoSimplesNacionalParaCodigo(icms.CSOSN));
  Label("rlmProdutoValor").Caption = d.ValorUnitarioFormatado(prod.vUnCom);
  Label("rlmProdutoUnidade").Caption = prod.uCom;
  Label("rlmProdutoTotal").Caption = Valor(prod.vProd);
}

void TfrlDANFeRLSimplificado::RLb06a_TotaisBeforePrint() {
  const auto& total = FNFe->total.ICMSTot;
  // The three lines are paired by position with the three values in the next memo.
  Memo("rlmPagDesc").Lines.SetText("Qtde Total de Itens\r\nDesconto\r\nValor Total");
  Memo("rlmPagValor").Lines.SetText(std::to_string(FNFe->det.Count()) + "\r\n" + Valor(total.vDesc) + "\r\n" +
                                    Valor(total.vNF));
}

void TfrlDANFeRLSimplificado::rlb06a_Totais_EtiquetaBeforePrint() {
  Label("rllValorTotalNotaFiscal").Caption = Valor(FNFe->total.ICMSTot.vNF);
}

void TfrlDANFeRLSimplificado::RLb06b_TributosBeforePrint() {
  const auto& total = FNFe->total.ICMSTot;
  const double vNF = total.vNF.ToDouble();
  // The percentage of the note total is 0 when vNF is not positive, which avoids a division by
  // zero. For example, a vTotTrib of 25 on a vNF of 100 gives 25%.
  const double percentual = vNF > 0 ? total.vTotTrib.ToDouble() / vNF * 100 : 0;
  Label("rllTributos").Caption = "Valor aprox. dos tributos: " + Valor(total.vTotTrib) + "(" +
                                 FormatFloatBr(percentual) + "%)(Fonte: IBPT)";
}

void TfrlDANFeRLSimplificado::RLBand1BeforePrint() {
  // The complementary information follows the fixed title on its own lines, and the memo grows the
  // band.
  Memo("rlmDadosAdicionais").Lines.SetText("Informações Adicionais:\r\n" + FNFe->infAdic.infCpl);
}

}  // namespace orv
