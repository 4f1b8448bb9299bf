// The program's thermal documents on an ESC/POS printer (MODELOPOSPRINTER 1)
// behind a FILE: port: the payment receipt and the "TIPO_2" DAV byte for byte
// as the printer receives them, and every document well-formed ESC/POS.
#include <gtest/gtest.h>

#include <regex>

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
  const int32_t nr = Modulo().ProximoNumeroVenda();
  Modulo().Estado.NrVendaPagamentos = nr;
  Modulo().Estado.PagamentosPendentes = {{"DINHEIRO", 18}};
  Modulo().Estado.Troco = 0;
  GravarFechamento(nr, 0, true);
  TCupomDAV cupom(Modulo());
  cupom.ImprimirCupomDAV(nr);
  const std::string impresso = NaPorta();
  char numero[8];
  std::snprintf(numero, sizeof numero, "%05d", nr);
  // "CAFÉ" in code page 850; "</pular_linhas>" feeds nothing (0 lines between receipts).
  EXPECT_EQ(SemDatas(impresso),
            Linhas({ZERA, Cabecalho(), T, Sp(14) + FN + "RECIBO DE VENDA" + Sp(14), T, "Data da Venda : <DATA>",
                    std::string("Venda Nro : ") + numero, "Cliente : CONSUMIDOR FINAL", T, "",
                    C + CN + " Qtde  UN  Descricao          R$ Unit    R$ Total " + N + FN, T, "",
                    C + "2,000 UN  REFRIGERANTE LATA     6,50      13,00    " + FN,
                    C + "1,000 UN  CAF\x90 EXPRESSO         5,00      5,00     " + FN, T, "",
                    C + CN + "Formas de pagamento : " + N + FN, "", C + CN + "DINHEIRO : 18,00" + N + FN, "", "", T,
                    C + "Total da Venda : 18,00    " + FN, T,
                    Sp(8) + C + "*** SEM VALOR FISCAL ***" + FN + Sp(9), "", "", "", "", "", ""}));
  EXPECT_TRUE(orv::teste::EscPosBemFormado(impresso));
}

}  // namespace
}  // namespace pdv::teste
