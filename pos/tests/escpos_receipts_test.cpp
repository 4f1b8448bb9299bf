// The program's thermal documents on an ESC/POS printer (MODELOPOSPRINTER 1)
// behind a FILE: port: the payment receipt and the "TIPO_2" DAV byte for byte
// as the printer receives them, and every document well-formed ESC/POS.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <utility>
#include <vector>

#include "pos/data/data_module.h"
#include "pos/printing/dav_printing.h"
#include "pos/sale/sale_closing.h"
#include "pos/tests/sale_fixture.h"
#include "pos/tests/scripted_operator.h"
#include "test_support/escpos_reader.h"

namespace pdv::teste {
namespace {

using ::testing::StartsWith;

// ESC ! with nothing, bold, condensed, condensed bold.
const std::string FN("\x1B!\x00", 3);
const std::string N = "\x1B!\x08";
const std::string C = "\x1B!\x01";
const std::string CN = "\x1B!\x09";
// "</zera>": ESC @, then the initialisation (default spacing, page 850).
const std::string ZERA = "\x1B@\x1B" "2\x1Bt\x02";
const std::string T(48, '-');

std::string Sp(int n) { return std::string(n, ' '); }

std::string Linhas(std::initializer_list<std::string> linhas) {
  std::string r;
  for (const std::string& l : linhas) r += (r.empty() ? "" : "\n") + l;
  return r;
}

// The issuer of the demo data, centred on 48 columns with the tags counted.
std::string Cabecalho() {
  return Linhas({Sp(12) + FN + N + "LANCHONETE DEMO" + Sp(13) + FN, Sp(14) + FN + "11222333000181" + Sp(15),
                 Sp(13) + FN + "PRACA DA SE, 100" + Sp(14), Sp(14) + FN + "(11) 99999-0000" + Sp(14),
                 Sp(17) + FN + "SAO PAULO" + Sp(17)});
}

// Today's date and time vary; they become "<DATA>".
std::string SemDatas(const std::string& bytes) {
  return std::regex_replace(bytes, std::regex("\\d\\d/\\d\\d/\\d{4}(-\\d\\d:\\d\\d:\\d\\d)?"), "<DATA>");
}

class RecibosEscPosTest : public VendaTest {
 protected:
  void SetUp() override {
    VendaTest::SetUp();
    Parametro("MODELOPOSPRINTER", "1");
    Parametro("PORTAPOSPRINTER", "FILE:" + Porta());
  }
  std::string Porta() const { return (Pasta() / "impressora.prn").string(); }
  std::string NaPorta() const { return LerArquivo(Porta()); }
  void Parametro(const std::string& nome, const std::string& valor) {
    Executar("UPDATE CONFIGURACOES SET VALORPARAMETRO = '" + valor + "' WHERE NOPARAMETRO = '" + nome + "'");
  }
  // The cart sold for `pago` in cash, its "TIPO_2" DAV printed: the bytes the
  // printer received, and the sale's number as the DAV writes it.
  std::pair<std::string, std::string> DAVDaVenda(double pago) {
    const int32_t nr = Modulo().ProximoNumeroVenda();
    Modulo().Estado.NrVendaPagamentos = nr;
    Modulo().Estado.PagamentosPendentes = {{"DINHEIRO", pago}};
    Modulo().Estado.Troco = 0;
    GravarFechamento(nr, 0, true);
    std::filesystem::remove(Porta());
    TCupomDAV cupom(Modulo());
    cupom.ImprimirCupomDAV(nr);
    char numero[8];
    std::snprintf(numero, sizeof numero, "%05d", nr);
    return {NaPorta(), numero};
  }
  // The DAV of a cash sale, dates as "<DATA>": its item lines (without the
  // condensed tags), its payment and its total as printed.
  static std::string DAVEsperado(const std::string& numero, const std::vector<std::string>& itens,
                                 const std::string& dinheiro, const std::string& total) {
    std::string linhasDosItens;
    for (const std::string& item : itens) linhasDosItens += (linhasDosItens.empty() ? "" : "\n") + C + item + FN;
    return Linhas({ZERA, Cabecalho(), T, Sp(14) + FN + "RECIBO DE VENDA" + Sp(14), T, "Data da Venda : <DATA>",
                   "Venda Nro : " + numero, "Cliente : CONSUMIDOR FINAL", T, "",
                   C + CN + " Qtde  UN  Descricao          R$ Unit    R$ Total " + N + FN, T, "", linhasDosItens, T,
                   "", C + CN + "Formas de pagamento : " + N + FN, "", C + CN + "DINHEIRO : " + dinheiro + N + FN,
                   "", "", T, C + "Total da Venda : " + total + FN, T,
                   Sp(8) + C + "*** SEM VALOR FISCAL ***" + FN + Sp(9), "", "", "", "", "", ""});
  }
};

TEST_F(RecibosEscPosTest, ReciboDePagamento) {
  Parametro("TIPORECIBOPAGAMENTO", "TIPO_2");
  Modulo().ImprimirReciboPagamento("MARIA", 1234.5);
  const std::string impresso = NaPorta();
  EXPECT_EQ(SemDatas(impresso),
            Linhas({ZERA, Cabecalho(), T, Sp(12) + FN + "RECIBO DE PAGAMENTO" + Sp(12), T,
                    "Data do recebimento : <DATA>", "Cliente : MARIA", T,
                    "Declaramos que recebemos o valor de 1.234,50",
                    "Um mil, Duzentos e Trinta e Quatro reais e Cinquenta centavos.", "", T, "", "", ""}));
  EXPECT_TRUE(orv::teste::EscPosBemFormado(impresso));
}

// Its bytes are checked in the receipts' own tests; here, that they read.
TEST_F(RecibosEscPosTest, ConfissaoDeDividaBemFormada) {
  Modulo().ImprimirConfissaoDivida("JOSÉ", 1234.5);
  EXPECT_TRUE(orv::teste::EscPosBemFormado(NaPorta()));
}

TEST_F(RecibosEscPosTest, DAVTermico) {
  Parametro("TIPOIMPRESSAODAV", "TIPO_2");
  CarrinhoPadrao();
  const auto [impresso, numero] = DAVDaVenda(18);
  // "CAFÉ" in code page 850; "</pular_linhas>" feeds nothing (0 lines between receipts).
  EXPECT_EQ(SemDatas(impresso), DAVEsperado(numero,
                                            {"2,000 UN  REFRIGERANTE LATA     6,50      13,00    ",
                                             "1,000 UN  CAF\x90 EXPRESSO         5,00      5,00     "},
                                            "18,00", "18,00    "));
  EXPECT_TRUE(orv::teste::EscPosBemFormado(impresso));
}

// Read back as the printer prints it: the amount `vezes` times whole, each
// on a line no wider than the roll.
void ConferirValorInteiro(const std::string& impresso, const std::string& valor, int vezes) {
  const std::vector<orv::teste::TLinhaImpressa> linhas = orv::teste::LinhasImpressas(impresso);
  ASSERT_FALSE(linhas.empty()) << orv::teste::EscPosBemFormado(impresso).message();
  EXPECT_EQ(orv::teste::VezesDoValor(linhas, valor), vezes);
  for (const orv::teste::TLinhaImpressa& l : linhas) {
    if (orv::teste::VezesDoValor({l}, valor) > 0) {
      EXPECT_LE(l.Pontos, orv::teste::kPontosDaLinha80mm) << l.Texto;
    }
  }
}

struct CasoValor {
  double valor;
  std::string texto;  // as printed
};
const CasoValor kValores[] = {
    {12.5, "12,50"}, {10000, "10.000,00"}, {123456.78, "123.456,78"}, {9999999999.99, "9.999.999.999,99"}};

// Every amount of the thermal DAV printed whole, however wide: a column too
// narrow for it gives it the room it needs, the description giving way
// where the line would pass the roll's 64 condensed columns; an ordinary
// sale keeps its layout byte for byte.
TEST_F(RecibosEscPosTest, DAVTermicoImprimeCadaValorInteiro) {
  Parametro("TIPOIMPRESSAODAV", "TIPO_2");
  struct Caso {
    double preco;
    std::string valor, item, total;  // as printed; the item's line; the sale's total column
  };
  for (const Caso& c :
       {Caso{12.5, "12,50", "1,000 UN  REFRIGERANTE LATA     12,50     12,50    ", "12,50    "},
        Caso{10000, "10.000,00", "1,000 UN  REFRIGERANTE LATA     10.000,00 10.000,00", "10.000,00"},
        Caso{123456.78, "123.456,78", "1,000 UN  REFRIGERANTE LATA     123.456,78 123.456,78", "123.456,78"},
        Caso{9999999999.99, "9.999.999.999,99", "1,000 UN  REFRIGERANTE LATA    9.999.999.999,99 9.999.999.999,99",
             "9.999.999.999,99"}}) {
    SCOPED_TRACE(c.valor);
    Modulo().InserirItemTemporario(1, "REFRIGERANTE LATA 350ML", "UN", 1, c.preco);
    const auto [impresso, numero] = DAVDaVenda(c.preco);
    EXPECT_EQ(SemDatas(impresso), DAVEsperado(numero, {c.item}, c.valor, c.total));
    // Unit price, line total, payment and the sale's total; every line fits.
    ConferirValorInteiro(impresso, c.valor, 4);
    for (const orv::teste::TLinhaImpressa& l : orv::teste::LinhasImpressas(impresso))
      EXPECT_LE(l.Pontos, orv::teste::kPontosDaLinha80mm) << l.Texto;
  }
}

// The payment receipt and the debt acknowledgement, on 48 columns: an
// amount that does not fit beside its text goes whole to the next line,
// right-aligned.
TEST_F(RecibosEscPosTest, ReciboEConfissaoImprimemOValorInteiro) {
  Parametro("TIPORECIBOPAGAMENTO", "TIPO_2");
  // Past 999.999,99 the amount in words is refused with its own message.
  auto extenso = [](double valor) {
    return valor < 999999.99 ? std::vector<TPasso>{}
                             : std::vector<TPasso>{Caixa(StartsWith("O valor está fora do intervalo permitido."))};
  };
  for (const CasoValor& c : kValores) {
    SCOPED_TRACE(c.texto);
    for (const bool recibo : {true, false}) {
      TOperadorRoteirizado operador(extenso(c.valor));
      std::filesystem::remove(Porta());
      if (recibo)
        Modulo().ImprimirReciboPagamento("MARIA", c.valor);
      else
        Modulo().ImprimirConfissaoDivida("MARIA", c.valor);
      ConferirValorInteiro(NaPorta(), c.texto, 1);
    }
  }
  TOperadorRoteirizado operador(extenso(9999999999.99));
  std::filesystem::remove(Porta());
  Modulo().ImprimirReciboPagamento("MARIA", 9999999999.99);
  EXPECT_THAT(NaPorta(), ::testing::HasSubstr("\nDeclaramos que recebemos o valor de\n" + std::string(32, ' ') +
                                              "9.999.999.999,99\n"));
}

}  // namespace
}  // namespace pdv::teste
