// Every amount of the tagged DANFCe and its cancellation receipt printed
// whole, up to the largest a cart row holds: read back from the bytes an
// ESC/POS printer receives, each amount stands on one printed line no wider
// than the roll; an ordinary amount keeps its layout.
#include <gmock/gmock.h>

#include <filesystem>
#include <functional>

#include "nfe/danfe/tests/danfce_escpos_fixture.h"
#include "nfe/services/component/orv_nfe.h"
#include "nfe/services/events/evento_nfe.h"

namespace orv::danfce_teste {
namespace {

using ::testing::IsSupersetOf;

std::string Sp(int n) { return std::string(n, ' '); }

struct CasoValor {
  const char* nome;
  int64_t centavos;
  std::string texto;  // as printed
  // The blanks before the amount on the default layout's lines (64
  // condensed columns): the item's total, the total, the payment and change.
  int item, total, pago;
};

const CasoValor kValores[] = {
    {"Comum", 1250, "12,50", 29, 13, 51},
    {"DezMil", 1000000, "10.000,00", 21, 9, 47},
    {"CentenasDeMilhar", 12345678, "123.456,78", 19, 8, 46},
    // The unit price wider than its 13 columns takes the room it needs.
    {"MaiorDaLinhaDoCarrinho", 999999999999, "9.999.999.999,99", 7, 2, 40},
};

struct Leiaute {
  const char* nome;
  std::function<void(TOrvNFeDANFeESCPOS&, TOrvPosPrinter&)> preparar;
  bool cancelamento;
  int vezes;  // how many times the amount is printed
};

void Rolo58mm(TOrvPosPrinter& p) { p.ColunasFonteNormal = 32; }

// Item (unit price and total), total, payment and change; the cancellation
// receipt shows the note's value.
const Leiaute kLeiautes[] = {
    {"condensado", [](TOrvNFeDANFeESCPOS&, TOrvPosPrinter&) {}, false, 5},
    {"sem condensado", [](TOrvNFeDANFeESCPOS& d, TOrvPosPrinter&) { d.SuportaCondensado = false; }, false, 5},
    {"em uma linha", [](TOrvNFeDANFeESCPOS& d, TOrvPosPrinter&) { d.SetImprimeEmUmaLinha(true); }, false, 5},
    {"em uma linha sem condensado, com o EAN",
     [](TOrvNFeDANFeESCPOS& d, TOrvPosPrinter&) {
       d.SetImprimeEmUmaLinha(true);
       d.SuportaCondensado = false;
       d.ImprimeCodigoEan = true;
     },
     false, 5},
    {"cancelamento", [](TOrvNFeDANFeESCPOS&, TOrvPosPrinter&) {}, true, 1},
    {"58 mm", [](TOrvNFeDANFeESCPOS&, TOrvPosPrinter& p) { Rolo58mm(p); }, false, 5},
    {"58 mm, cancelamento", [](TOrvNFeDANFeESCPOS&, TOrvPosPrinter& p) { Rolo58mm(p); }, true, 1},
};

class ValoresInteirosTest : public DANFCeEscPosTest, public ::testing::WithParamInterface<CasoValor> {
 protected:
  // One item of quantity 1 at the amount; the total, the payment and the
  // change the same amount.
  void SetUp() override {
    DANFCeEscPosTest::SetUp();
    const Currency valor = corpus::Valor(GetParam().centavos);
    nfe.det.Clear();
    TProd& prod = corpus::IncluirProduto(nfe, 1).prod;
    prod.qCom = 1;
    prod.vUnCom = valor.ToDouble();
    prod.vProd = valor;
    corpus::PreencherTotais(nfe);
    nfe.pag[0].vPag = valor;
    nfe.pag.vTroco = valor;
    componente.Eventos().Evento.IncluirItem().InfEvento.tpEvento = teCancelamento;
  }
  TOrvNFe componente;
};

TEST_P(ValoresInteirosTest, CadaValorInteiroNumaLinhaDoRolo) {
  const CasoValor& c = GetParam();
  for (const Leiaute& l : kLeiautes) {
    SCOPED_TRACE(l.nome);
    TOrvNFeDANFeESCPOS d;  // each layout from the defaults
    d.SetPosPrinter(&impressora);
    d.SetOrvNFe(&componente);
    d.Sistema.clear();
    impressora.ColunasFonteNormal = 48;
    l.preparar(d, impressora);
    std::filesystem::remove(Porta());
    if (l.cancelamento)
      d.ImprimirNotaCancelada(&nfe);
    else
      d.ImprimirDANFE(&nfe);

    const std::string bytes = NaPorta();
    ASSERT_TRUE(teste::EscPosBemFormado(bytes));
    const std::vector<teste::TLinhaImpressa> linhas = teste::LinhasImpressas(bytes);
    EXPECT_EQ(teste::VezesDoValor(linhas, c.texto), l.vezes);
    // On 58 mm some texts without amounts are wider than the roll, as they
    // always were: the printer carries them on.
    const bool rolo80mm = impressora.ColunasFonteNormal == 48;
    const int rolo = rolo80mm ? teste::kPontosDaLinha80mm : teste::kPontosDaLinha58mm;
    for (const teste::TLinhaImpressa& linha : linhas) {
      if (rolo80mm || teste::VezesDoValor({linha}, c.texto) > 0) {
        EXPECT_LE(linha.Pontos, rolo) << linha.Texto;
      }
    }
  }
}

TEST_P(ValoresInteirosTest, LeiautePadraoDosValores) {
  const CasoValor& c = GetParam();
  danfce.ImprimirDANFE(&nfe);
  EXPECT_THAT(entradas, IsSupersetOf({"</ae><c>1" + Sp(15) + "UN" + Sp(5) + "X " + c.texto + Sp(c.item) + c.texto,
                                      "</ae><c><e>Valor total R$" + Sp(c.total) + c.texto + "</e>",
                                      "<c>Dinheiro" + Sp(c.pago) + c.texto, "<c>Troco R$" + Sp(c.pago) + c.texto}));
}

INSTANTIATE_TEST_SUITE_P(Casos, ValoresInteirosTest, ::testing::ValuesIn(kValores),
                         [](const auto& info) { return std::string(info.param.nome); });

// On a roll without the condensed font (48 columns), where a text and its
// amount do not fit, the amount goes whole to the next line, right-aligned;
// a discount wider than its 15 columns takes the room it needs.
TEST_F(DANFCeEscPosTest, ValorSemLugarVaiInteiroParaALinhaDeBaixo) {
  TProd& prod = nfe.det[0].prod;
  prod.qCom = 1;
  prod.vUnCom = 9999999999.99;
  prod.vProd = corpus::Valor(999999999999);
  prod.vDesc = corpus::Valor(100000000000);
  TICMSTot& tot = nfe.total.ICMSTot;
  tot.vProd = corpus::Valor(999999999999);
  tot.vDesc = corpus::Valor(100000000000);
  tot.vNF = corpus::Valor(899999999999);
  nfe.pag[0].vPag = tot.vNF;
  nfe.pag.vTroco = Currency();
  TpagCollectionItem& outro = nfe.pag.IncluirItem();
  outro.tPag = mpOutro;
  outro.xPag = "VALE DA CAMPANHA DE FIM DE ANO DA ASSOCIACAO DE COMERCIANTES";
  outro.vPag = corpus::Valor(1250);
  danfce.SuportaCondensado = false;
  danfce.ImprimirDANFE(&nfe);

  const std::string v = "9.999.999.999,99";
  EXPECT_THAT(entradas, IsSupersetOf({
                            "</ae>1" + Sp(5) + "UN X " + v + Sp(5) + v,
                            "</ae>Desconto -1.000.000.000,00" + Sp(6) + "8.999.999.999,99",
                            "Valor total R$" + Sp(18) + v,
                            "</ae><e>Valor a Pagar R$" + Sp(8) + "\r\n" + Sp(8) + "8.999.999.999,99</e>",
                            "Dinheiro" + Sp(24) + "8.999.999.999,99",
                            // A name wider than the line wraps; its amount stays.
                            "VALE DA CAMPANHA DE FIM DE ANO DA ASSOCIACAO DE\r\nCOMERCIANTES\r\n" + Sp(43) + "12,50",
                        }));
  EXPECT_TRUE(teste::EscPosBemFormado(NaPorta()));
}

}  // namespace
}  // namespace orv::danfce_teste
