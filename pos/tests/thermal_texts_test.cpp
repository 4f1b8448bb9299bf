// The thermal documents byte for byte, as the receipt printer receives them
// before translating the tags.
#include <gtest/gtest.h>

#include <algorithm>

#include "foundation/util/date_time.h"
#include "pos/printing/thermal_texts.h"
#include "pos/printing/dav_printing.h"

namespace pdv::teste {
namespace {

// A fixed instant, so every printed date-time line below compares exactly; receipts show it as
// day/month/year-hour:minute:second, and the final line of the debt confession shows the date
// only.
const orv::TDateTime kAgora = orv::EncodeDateTime(2026, 3, 5, 14, 7, 9, 0);

// The issuer the header is built from; with FANTASIA filled, the header's first line uses it
// rather than RAZAOSOCIAL, which the debt confession quotes in its body.
TEmitente Emitente() {
  TEmitente e;
  e.RAZAOSOCIAL = "LANCHONETE DEMONSTRACAO LTDA";
  e.FANTASIA = "LANCHONETE DEMO";
  e.CNPJ = "11222333000181";
  e.LOGRADOURO = "PRACA DA SE";
  e.NUMERO = "100";
  e.CELULAR = "(11) 99999-0000";
  e.CIDADE = "SAO PAULO";
  return e;
}

// 48 dashes, the width of a normal-font line; each header and title line below is padded to this
// width.
const std::string kTracos(48, '-');

// Each line is centered in 48 columns that count the opening tags but not the closing bold tag.
// For the name: 48 - 8 tag characters - 15 letters = 25 spaces, 12 on the left and 13 on the right
// (the odd one goes right). For the CNPJ: 48 - 5 - 14 = 29, split 14 and 15.
const std::vector<std::string> kCabecalho = {
    "            </fn><n>LANCHONETE DEMO             </n>",
    "              </fn>11222333000181               ",
    "             </fn>PRACA DA SE, 100              ",
    "              </fn>(11) 99999-0000              ",
    "                 </fn>SAO PAULO                 ",
};

// Concatenates the pieces in order, so each expected document reads as reset tag, shared header,
// then body.
std::vector<std::string> Juntar(std::vector<std::vector<std::string>> partes) {
  std::vector<std::string> out;
  for (auto& p : partes) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// The amount 1234.5 is printed with a dot for thousands and a comma for decimals, then spelled out
// in words; the title's 19 letters take 48 - 5 - 19 = 24 spaces, 12 on each side.
TEST(TextosTermicos, ReciboDePagamento) {
  const auto linhas = TextoReciboPagamento(Emitente(), "MARIA DA SILVA", 1234.5, kAgora);
  EXPECT_EQ(linhas, Juntar({{"</zera>"},
                            kCabecalho,
                            {kTracos, "            </fn>RECIBO DE PAGAMENTO            ", kTracos,
                             "Data do recebimento : 05/03/2026-14:07:09", "Cliente : MARIA DA SILVA", kTracos,
                             "Declaramos que recebemos o valor de 1.234,50",
                             "Um mil, Duzentos e Trinta e Quatro reais e Cinquenta centavos.", "</pular_linhas>",
                             kTracos, "</pular_linhas>", "</pular_linhas>", "</pular_linhas>"}}));
}

// The title gets the same 12 spaces each side as the 19-letter payment receipt title, so each
// accented letter takes one column. 12.5 has no thousands group ("12,50"). The trailing space
// after "estabelecimento" is part of the expected line.
TEST(TextosTermicos, ConfissaoDeDivida) {
  const auto linhas = TextoConfissaoDivida(Emitente(), "JOSE", 12.5, kAgora);
  const std::string pular = "</pular_linhas>";
  EXPECT_EQ(linhas, Juntar({{"</zera>"},
                            kCabecalho,
                            {kTracos, "            </fn>CONFISSÃO DE DÍVIDA            ", kTracos, pular, pular,
                             "Declaro que sou devedor do estabelecimento ", "LANCHONETE DEMONSTRACAO LTDA",
                             "inscrito sob o CNPJ : 11222333000181",
                             "REF: Compra OU Consumo realizado no dia 05/03/2026-14:07:09", "no valor de 12,50",
                             "Doze reais e Cinquenta centavos.", pular, kTracos, pular, pular, pular,
                             "Por ser verdade, firmo o presente documento", pular, pular, pular, kTracos,
                             "Cliente : JOSE", pular, pular, pular, "SAO PAULO, 05/03/2026", pular, pular, pular}}));
}

// Without a trade name the company name is used, still in bold: 48 - 8 - 28 letters = 12 spaces, 6
// on each side.
TEST(TextosTermicos, CabecalhoSemFantasiaUsaARazaoSocialEmNegrito) {
  TEmitente e = Emitente();
  e.FANTASIA.clear();
  EXPECT_EQ(CabecalhoEmitente(e)[0], "      </fn><n>LANCHONETE DEMONSTRACAO LTDA      </n>");
}

// A name longer than the line is cut so that the opening tags plus text fill exactly 48 columns,
// with no padding. For example, 8 tag characters + 40 letters for the trade name, and 5 + 43 for
// the city. The bold tag is still closed after the cut.
TEST(TextosTermicos, CabecalhoLongoECortadoEm48ComAsTagsEONegritoFecha) {
  TEmitente e = Emitente();
  e.FANTASIA = "SUPERMERCADO E PADARIA BOM PRECO DO BAIRRO ALTO DA SERRA";
  e.CIDADE = "SAO JOSE DOS CAMPOS DO NORTE DA SERRA DA MANTIQUEIRA";
  const auto c = CabecalhoEmitente(e);
  EXPECT_EQ(c[0], "</fn><n>SUPERMERCADO E PADARIA BOM PRECO DO BAIR</n>");
  EXPECT_EQ(c[4], "</fn>SAO JOSE DOS CAMPOS DO NORTE DA SERRA DA MA");
}

// The item values are consistent: 2 x 6.5 = 13 and 1.5 x 1234.5 = 1851.75, summing to 1864.75,
// which the two payments (1500 + 364.75) also cover. Each item is quantity, unit, description,
// unit price and total, as the printed item lines show.
TDadosDAV DadosDAV() {
  TDadosDAV d;
  d.emitente = Emitente();
  d.DATAVENDA = orv::EncodeDate(2026, 3, 4);
  d.HORA = orv::EncodeTime(14, 7, 9, 0);
  d.CDCONTROLE = 42;
  d.cliente = "CONSUMIDOR FINAL";
  d.itens = {{2, "UN", "REFRIGERANTE LATA 350ML", 6.5, 13},
             {1.5, "KGS", "QUEIJO", 1234.5, 1851.75}};
  TFormaPagamento dinheiro, pix;
  dinheiro.FORMAPAGAMENTO = "DINHEIRO";
  dinheiro.VALOR = 1500;
  pix.FORMAPAGAMENTO = "PIX";
  pix.VALOR = 364.75;
  d.pagamentos = {dinheiro, pix};
  d.TOTALDAVENDA = 1864.75;
  return d;
}

// The quantity is printed with three decimals and the amounts in the comma-decimal format. "RECIBO
// DE VENDA" is centered with 48 - 5 - 15 = 28 spaces, 14 on each side.
TEST(TextosTermicos, DAVTermico) {
  const std::string pular = "</pular_linhas>";
  EXPECT_EQ(TextoCupomDAV(DadosDAV()),
            (std::vector<std::string>{
                "</zera>",
                "            </fn><n>LANCHONETE DEMO             </n>",
                "              </fn>11222333000181               ",
                "             </fn>PRACA DA SE, 100              ",
                "              </fn>(11) 99999-0000              ",
                "                 </fn>SAO PAULO                 ",
                kTracos,
                "              </fn>RECIBO DE VENDA              ",
                kTracos,
                "Data da Venda : 04/03/2026-14:07:09",
                "Venda Nro : 00042",
                "Cliente : CONSUMIDOR FINAL",
                kTracos,
                pular,
                "<c><n> Qtde  UN  Descricao          R$ Unit    R$ Total </c></n>",
                kTracos,
                pular,
                // A unit keeps its first two characters, a description its first 18.
                "<c>2,000 UN  REFRIGERANTE LATA     6,50      13,00    </c>",
                "<c>1,500 KG  QUEIJO                1.234,50  1.851,75 </c>",
                kTracos,
                pular,
                "<c><n>Formas de pagamento : </c></n>",
                pular,
                "<c><n>DINHEIRO : 1.500,00</c></n>",
                pular,
                "<c><n>PIX : 364,75</c></n>",
                pular,
                pular,
                kTracos,
                "<c>Total da Venda : 1.864,75 </c>",
                kTracos,
                "        <c>*** SEM VALOR FISCAL ***</c>         ",
                pular, pular, pular, pular, pular, pular}));
}

// A sale number of more than five digits is printed whole, not cut.
TEST(TextosTermicos, NumeroDaVendaInteiro) {
  // A sale number below five digits is zero-padded to five. Index 10 is the sale-number line:
  // reset, five header lines, dashes, title, dashes, date, then the number.
  for (const auto& [nr, texto] : std::vector<std::pair<int32_t, std::string>>{
           {7, "Venda Nro : 00007"}, {99999, "Venda Nro : 99999"}, {123456, "Venda Nro : 123456"}}) {
    TDadosDAV d = DadosDAV();
    d.CDCONTROLE = nr;
    EXPECT_EQ(TextoCupomDAV(d).at(10), texto);
  }
}

// A payment method's name of up to 60 characters: its amount would pass the
// 64 condensed columns and be split by the printer; it goes whole below.
TEST(TextosTermicos, FormaDePagamentoLongaDeixaOValorInteiro) {
  // The name is exactly 60 characters long.
  TDadosDAV d = DadosDAV();
  d.pagamentos[0].FORMAPAGAMENTO = "CARTAO DE CREDITO DA REDE CONVENIADA DA ASSOCIACAO COMERCIAL";
  const auto linhas = TextoCupomDAV(d);
  // A name too long to share the line ends with " :" and nothing after the colon, unlike the short
  // form "DINHEIRO : 1.500,00".
  const auto p = std::find(linhas.begin(), linhas.end(), "<c><n>" + d.pagamentos[0].FORMAPAGAMENTO + " :</c></n>");
  ASSERT_NE(p, linhas.end());
  // The amount goes on its own line, right-aligned: 56 spaces + 8 characters = the 64 condensed
  // columns.
  EXPECT_EQ(*(p + 1), "<c><n>" + std::string(56, ' ') + "1.500,00</c></n>");
}

}  // namespace
}  // namespace pdv::teste
