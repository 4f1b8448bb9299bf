// Lines laid out for the printer's columns: what fits is spread as before,
// what does not keeps every amount whole on a line of its own.
#include "posprinter/printer/amount_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orv {
namespace {

std::string Sp(int n) { return std::string(n, ' '); }

struct CasoLinhas {
  const char* nome;
  std::string texto;
  int colunas;
  std::vector<std::string> linhas;
};

const CasoLinhas kJustificadas[] = {
    {"CabeSpreadComoAntes", "Troco R$|12,50", 24, {"Troco R$" + Sp(11) + "12,50"}},
    {"CabeJusto", "Valor total R$|10.000,00", 24, {"Valor total R$ 10.000,00"}},
    // Without a blank between text and amount it would read as one number.
    {"SemLugarParaOBrancoDescePraLinhaDeBaixo", "Valor total R$|123.456,78", 24,
     {"Valor total R$" + Sp(10), Sp(14) + "123.456,78"}},
    {"ValorMaisLargoQueALinhaFicaInteiro", "Total|9.999.999.999,99", 12, {"Total" + Sp(7), "9.999.999.999,99"}},
    // What stands before the amount is laid out the same way, on its own.
    {"VariasColunas", "1|UN X 9.999.999.999,99|9.999.999.999,99", 32,
     {"1" + Sp(10) + "UN X 9.999.999.999,99", Sp(16) + "9.999.999.999,99"}},
    {"TextoLongoQuebradoNosBrancos", "CARTAO DA REDE CONVENIADA DA ASSOCIACAO|12,50", 16,
     {"CARTAO DA REDE", "CONVENIADA DA", "ASSOCIACAO", Sp(11) + "12,50"}},
};

class LinhasJustificadasTest : public ::testing::TestWithParam<CasoLinhas> {};

TEST_P(LinhasJustificadasTest, NadaCortado) {
  EXPECT_EQ(LinhasJustificadas(GetParam().texto, GetParam().colunas), GetParam().linhas);
}

INSTANTIATE_TEST_SUITE_P(Casos, LinhasJustificadasTest, ::testing::ValuesIn(kJustificadas),
                         [](const auto& i) { return std::string(i.param.nome); });

TEST(LinhasTextoEValor, UmBrancoOuOValorInteiroNaLinhaDeBaixo) {
  EXPECT_EQ(LinhasTextoEValor("no valor de", "12,50", 48), std::vector<std::string>{"no valor de 12,50"});
  EXPECT_EQ(LinhasTextoEValor("Declaramos que recebemos o valor de", "10.000.000,00", 48),
            (std::vector<std::string>{"Declaramos que recebemos o valor de", Sp(35) + "10.000.000,00"}));
  // A column's trailing blanks count: the printer would carry them on.
  EXPECT_EQ(LinhasTextoEValor(std::string(55, 'x'), "12,50    ", 64),
            (std::vector<std::string>{std::string(55, 'x'), Sp(59) + "12,50"}));
}

TEST(ColunasInteiras, ValorMaisLargoQueAColunaNaoECortado) {
  EXPECT_EQ(PadRightInteiro("12,50", 9), "12,50    ");
  EXPECT_EQ(PadLeftInteiro("-9.999.999.999,99", 15), "-9.999.999.999,99");
  EXPECT_EQ(JuntarLinhas({"a", "b"}), "a\r\nb");
}

}  // namespace
}  // namespace orv
