// The program's thermal documents on an ESC/POS printer (MODELOPOSPRINTER 1)
// behind a FILE: port: the payment receipt and the "TIPO_2" DAV byte for byte
// as the printer receives them, and every document well-formed ESC/POS.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <utility>
#include <vector>

#include "pos/data/data_module.h"
#include "pos/printing/dav_printing.h"
#include "pos/sale/sale_closing.h"
#include "pos/tests/sale_fixture.h"
#include "test_support/escpos_reader.h"

namespace pdv::teste {
namespace {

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

// Every amount of the thermal DAV printed whole, however wide: a column too
// narrow for it gives it the room it needs; an ordinary sale keeps its
// layout byte for byte.
TEST_F(RecibosEscPosTest, DAVTermicoImprimeCadaValorInteiro) {
  Parametro("TIPOIMPRESSAODAV", "TIPO_2");
  struct Caso {
    double preco;
    std::string valor, colunas, total;  // as printed; the two item columns; the sale's total column
  };
  for (const Caso& c : {Caso{12.5, "12,50", "12,50     12,50    ", "12,50    "},
                        Caso{123456.78, "123.456,78", "123.456,78 123.456,78", "123.456,78"},
                        Caso{9999999999.99, "9.999.999.999,99", "9.999.999.999,99 9.999.999.999,99",
                             "9.999.999.999,99"}}) {
    SCOPED_TRACE(c.valor);
    Modulo().InserirItemTemporario(1, "REFRIGERANTE LATA 350ML", "UN", 1, c.preco);
    const auto [impresso, numero] = DAVDaVenda(c.preco);
    EXPECT_EQ(SemDatas(impresso),
              DAVEsperado(numero, {"1,000 UN  REFRIGERANTE LATA     " + c.colunas}, c.valor, c.total));
    // Read back as the printer reads it: the amount four times, whole.
    const orv::teste::TLeituraEscPos lido = orv::teste::LerEscPos(impresso);
    EXPECT_EQ(lido.Erro, "");
    std::string texto;
    for (const auto& item : lido.Itens)
      if (!item.Comando) texto += item.Bytes;
    size_t vezes = 0;
    for (size_t p = texto.find(c.valor); p != std::string::npos; p = texto.find(c.valor, p + 1)) ++vezes;
    EXPECT_EQ(vezes, 4u);
  }
}

}  // namespace
}  // namespace pdv::teste
