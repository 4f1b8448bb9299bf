/*
 * Builds the receipt printer's lines for the payment receipt, the debt acknowledgement and the
 * DAV. Each line is a string carrying the printer's tags. Private helpers centre lines, format
 * dates and amounts, and append blank-line tags. TextoEValor puts a text and its amount on one
 * line, or on two when they don't fit, with the same tags around each line. The receipt and the
 * acknowledgement share one header from Inicio. The DAV writes its own header and lays its items
 * out in the 64-column condensed font.
 */
#include "pos/printing/thermal_texts.h"

#include <algorithm>

#include "foundation/util/date_text.h"
#include "foundation/util/number_format.h"
#include "foundation/util/text_utils.h"
#include "pos/printing/amount_in_words.h"
#include "posprinter/printer/amount_lines.h"

namespace pdv {

namespace {

// The tags count as width: "</fn>" plus a 20-character title is 25 characters, centred within 48.
std::string Centro(const std::string& texto) { return orv::PadCenter(texto, kColunasRecibo); }
std::string Data(orv::TDateTime t) { return orv::FormatDateBr(t, "dd/mm/yyyy"); }
std::string DataHora(orv::TDateTime t) { return Data(t) + "-" + orv::FormatDateTimeBr(t, "hh:nn:ss"); }
std::string Valor(double v) { return orv::FormatFloatBr(v, "#,#0.00"); }
std::string ValorDAV(double v) { return orv::FormatFloatBr(v, "#,###,##0.00"); }
std::string QuantidadeDAV(double v) { return orv::FormatFloatBr(v, ",0.000"); }

// The condensed font (font B) of the same roll.
constexpr int kColunasCondensado = 64;

// Five digits at least, zeros in front; a longer number whole.
std::string NumeroDaVenda(int32_t nr) {
  const std::string texto = std::to_string(nr);
  // The width is the larger of 5 and the number's length, so 42 gives "00042" and 123456 stays
  // whole.
  return orv::PadLeft(texto, std::max<int32_t>(5, static_cast<int32_t>(texto.size())), '0');
}

// Each skip is its own "</pular_linhas>" line, so vezes = 3 appends three such lines.
void Pular(std::vector<std::string>& l, int vezes) { l.insert(l.end(), vezes, "</pular_linhas>"); }

// The text and the amount on one line, or the amount whole on the next;
// each line between `abre` and `fecha`.
void TextoEValor(std::vector<std::string>& l, const std::string& texto, const std::string& valor, int colunas,
                 const std::string& abre = "", const std::string& fecha = "") {
  // LinhasTextoEValor decides between one line and two, and each resulting line is wrapped in the
  // same tags, so a font change holds on both lines.
  for (const std::string& linha : orv::LinhasTextoEValor(texto, valor, colunas)) l.push_back(abre + linha + fecha);
}

// An item in the condensed font: the description gives way to amounts
// wider than their columns; past that, the line total goes below.
void ItemDAV(std::vector<std::string>& l, const TItemDAV& i) {
  // The quantity comes first, then the unit cut to 2 characters and right-aligned in 3, then two
  // blanks. The unit price and the line total each fill a 9-column field.
  const std::string qtdeUn = QuantidadeDAV(i.QTDE) + orv::PadLeft(orv::LeftStrNativeString(i.UN, 2), 3) + "  ";
  const std::string unitario = "  " + orv::PadRightInteiro(ValorDAV(i.VALORUNITARIO), 9);
  const std::string total = orv::PadRightInteiro(ValorDAV(i.VALORTOTAL), 9);
  // sobra is what the 64 columns leave after the fixed parts. Clamped to 0..20, it gives the
  // description at most 18 characters plus blanks. Example: fixed parts 31 wide leave 33, clamped
  // to 20. Amounts wide enough to leave nothing shrink the description to width 0.
  const int32_t sobra = kColunasCondensado - orv::TamanhoNativeString(qtdeUn + unitario + " " + total);
  const std::string descricao = orv::PadRight(orv::LeftStrNativeString(i.PRODUTO, 18), std::clamp(sobra, 0, 20));
  // The line total is the amount passed to TextoEValor, so when the assembled line exceeds 64
  // columns it is the total that moves to the next line.
  TextoEValor(l, qtdeUn + descricao + unitario, total, kColunasCondensado, "<c>", "</c>");
}

// The header shared by the payment receipt and the debt acknowledgement: a reset tag, the issuer's
// lines, then the title between two dashed lines.
std::vector<std::string> Inicio(const TEmitente& emitente, const std::string& titulo) {
  std::vector<std::string> l{"</zera>"};
  for (auto& linha : CabecalhoEmitente(emitente)) l.push_back(linha);
  l.push_back(LinhaTracejada());
  l.push_back(Centro("</fn>" + titulo));
  l.push_back(LinhaTracejada());
  return l;
}

}  // namespace

std::string LinhaTracejada() { return std::string(kColunasRecibo, '-'); }

std::vector<std::string> CabecalhoEmitente(const TEmitente& e) {
  // "<n>" sits inside the centred text, but "</n>" is appended after Centro, so the closing tag is
  // not counted in the centring.
  return {Centro("</fn><n>" + (e.FANTASIA.empty() ? e.RAZAOSOCIAL : e.FANTASIA)) + "</n>",
          Centro("</fn>" + e.CNPJ), Centro("</fn>" + e.LOGRADOURO + ", " + e.NUMERO),
          Centro("</fn>" + e.CELULAR), Centro("</fn>" + e.CIDADE)};
}

std::vector<std::string> TextoReciboPagamento(const TEmitente& emitente, const std::string& cliente,
                                              double valor, orv::TDateTime agora) {
  std::vector<std::string> l = Inicio(emitente, "RECIBO DE PAGAMENTO");
  l.push_back("Data do recebimento : " + DataHora(agora));
  l.push_back("Cliente : " + cliente);
  l.push_back(LinhaTracejada());
  TextoEValor(l, "Declaramos que recebemos o valor de", Valor(valor), kColunasRecibo);
  l.push_back(ValorPorExtensoReais(valor));
  Pular(l, 1);
  l.push_back(LinhaTracejada());
  Pular(l, 3);
  return l;
}

std::vector<std::string> TextoConfissaoDivida(const TEmitente& emitente, const std::string& cliente,
                                              double valor, orv::TDateTime agora) {
  std::vector<std::string> l = Inicio(emitente, "CONFISSÃO DE DÍVIDA");
  Pular(l, 2);
  l.push_back("Declaro que sou devedor do estabelecimento ");
  l.push_back(emitente.RAZAOSOCIAL);
  l.push_back("inscrito sob o CNPJ : " + emitente.CNPJ);
  l.push_back("REF: Compra OU Consumo realizado no dia " + DataHora(agora));
  TextoEValor(l, "no valor de", Valor(valor), kColunasRecibo);
  l.push_back(ValorPorExtensoReais(valor));
  Pular(l, 1);
  l.push_back(LinhaTracejada());
  Pular(l, 3);
  l.push_back("Por ser verdade, firmo o presente documento");
  Pular(l, 3);
  l.push_back(LinhaTracejada());
  l.push_back("Cliente : " + cliente);
  Pular(l, 3);
  // Only the date here, unlike the date and time on the REF line above.
  l.push_back(emitente.CIDADE + ", " + Data(agora));
  Pular(l, 3);
  return l;
}

// The sale's date is joined with HORA, the time of its first payment, rather than with the time of
// printing.
std::vector<std::string> TextoCupomDAV(const TDadosDAV& d) {
  const TEmitente& e = d.emitente;
  const std::string tracos = LinhaTracejada();
  std::vector<std::string> l{"</zera>",
                             Centro("</fn><n>" + e.FANTASIA) + "</n>",
                             Centro("</fn>" + e.CNPJ),
                             Centro("</fn>" + e.LOGRADOURO + ", " + e.NUMERO),
                             Centro("</fn>" + e.CELULAR),
                             Centro("</fn>" + e.CIDADE),
                             tracos,
                             Centro("</fn>RECIBO DE VENDA"),
                             tracos,
                             "Data da Venda : " + Data(d.DATAVENDA) + "-" + orv::FormatDateTimeBr(d.HORA, "hh:nn:ss"),
                             "Venda Nro : " + NumeroDaVenda(d.CDCONTROLE),
                             "Cliente : " + d.cliente,
                             tracos,
                             "</pular_linhas>",
                             "<c><n> Qtde  UN  Descricao          R$ Unit    R$ Total </c></n>",
                             tracos,
                             "</pular_linhas>"};
  for (const TItemDAV& i : d.itens) ItemDAV(l, i);
  l.insert(l.end(), {tracos, "</pular_linhas>", "<c><n>Formas de pagamento : </c></n>", "</pular_linhas>"});
  // Each payment is printed bold in the condensed font and followed by its own blank line.
  for (const TFormaPagamento& p : d.pagamentos) {
    TextoEValor(l, p.FORMAPAGAMENTO + " :", Valor(p.VALOR), kColunasCondensado, "<c><n>", "</c></n>");
    Pular(l, 1);
  }
  Pular(l, 1);
  l.push_back(tracos);
  // The total uses the same 9-column field as the item totals, so it lines up under them.
  const std::string total = orv::PadRightInteiro(ValorDAV(d.TOTALDAVENDA), 9);
  TextoEValor(l, "Total da Venda :", total, kColunasCondensado, "<c>", "</c>");
  l.insert(l.end(), {tracos, Centro("<c>*** SEM VALOR FISCAL ***</c>")});
  Pular(l, 6);
  return l;
}

}  // namespace pdv
