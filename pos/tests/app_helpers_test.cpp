// Amount in words, the CPF check and the small text operations.
#include <gtest/gtest.h>

#include "pos/printing/amount_in_words.h"
#include "pos/screens/app_helpers.h"
#include "pos/tests/scripted_operator.h"

namespace pdv::teste {
namespace {

// One row of the amount-in-words table: test name, value, and the exact expected text, spaces and
// capitals included.
struct CasoExtenso {
  const char* nome;
  double valor;
  std::string texto;
};

// Compared with exact equality, so leading spaces and capital letters are part of what is checked.
// 1.005 must give one centavo, and zero must give an empty string.
const CasoExtenso kExtensos[] = {
    {"UmCentavo", 0.01, "Um centavo."},
    {"UmReal", 1.00, "  Um real"},
    {"UmRealECinquenta", 1.50, "Um real e Cinquenta centavos."},
    {"Cem", 100.00, "  cem reais"},
    {"CentoEVinteETres", 123.45, "Cento e Vinte e Tres reais e Quarenta e Cinco centavos."},
    {"Mil", 1000.00, "Um Mil reais"},
    {"MilEUm", 1001.00, "Um mil,   Um reais"},
    {"MilDuzentos", 1234.56,
     "Um mil, Duzentos e Trinta e Quatro reais e Cinquenta e Seis centavos."},
    {"MilEQuinhentos", 1500.00, "Um mil,   Quinhentos reais"},
    {"DoisMilEUmCentavo", 2000.01, "Dois Mil reais e Um centavo."},
    {"Onze", 11.00, "  Onze reais"},
    {"Dez", 10.00, "  Dez reais"},
    {"CentoEDezesseis", 116.00, "  Cento e Dezesseis reais"},
    {"ArredondaOTerceiroDecimal", 1.005, "Um real e Um centavo."},
    {"Maximo", 999999.99,
     "Novecentos e Noventa e Nove mil, Novecentos e Noventa e Nove reais e Noventa e Nove centavos."},
    {"Zero", 0, ""},
};

class ExtensoTest : public ::testing::TestWithParam<CasoExtenso> {};

TEST_P(ExtensoTest, EscreveComoTabelado) {
  EXPECT_EQ(ValorPorExtensoReais(GetParam().valor), GetParam().texto);
}

// Tests are named by nome, so each name must be unique and a valid test identifier.
INSTANTIATE_TEST_SUITE_P(Casos, ExtensoTest, ::testing::ValuesIn(kExtensos),
                         [](const auto& i) { return std::string(i.param.nome); });

TEST(ExtensoForaDoIntervaloTest, AvisaEDevolveVazio) {
  // One million, a negative value and a value just above 999999.99. Each must show the range
  // warning once and return empty text.
  for (double valor : {1000000.0, -0.01, 999999.991}) {
    // The scripted operator is given exactly one Caixa step with the warning text.
    TOperadorRoteirizado operador(
        {Caixa("O valor está fora do intervalo permitido.O número deve ser maior ou igual a zero e "
               "menor que 999.999,99. Se não for corrigido o número não será escrito por extenso.")});
    EXPECT_EQ(ValorPorExtensoReais(valor), "");
  }
}

struct CasoCPF {
  const char* nome;
  std::string cpf;
  bool valido;
  std::string mensagem;
};

const std::string kInvalido = "C.P.F Inválido, corrija no cadastro do cliente!";
const std::string kFormato = "Formato do CPF digitado ou CPF Informado não é valido !!";

// Correct check digits, wrong check digits and bad format, each with its expected message. An
// empty string and a blank mask count as valid with no message.
const CasoCPF kCPFs[] = {
    {"Pontuado", "529.982.247-25", true, ""},
    {"SoDigitos", "52998224725", true, ""},
    {"DigitosRepetidos", "111.111.111-11", true, ""},
    {"UltimoDigitoErrado", "529.982.247-24", false, kInvalido},
    {"SoDigitosErrado", "52998224724", false, kInvalido},
    {"LetraNosNove", "5299A224725", false, kFormato},
    {"Curto", "5299", false, kFormato},
    {"CurtoPontuado", "529.98", false, kFormato},
    {"Longo", "529982247250", false, kInvalido},
    {"Vazio", "", true, ""},
    {"MascaraEmBranco", "   .   .   -  ", true, ""},
};

class CPFTest : public ::testing::TestWithParam<CasoCPF> {};

TEST_P(CPFTest, ConfereEAvisa) {
  std::vector<TPasso> roteiro;
  // A Mensagem step is scripted only when the row expects a message; otherwise the script is
  // empty.
  if (!GetParam().mensagem.empty()) roteiro.push_back(Mensagem("Atenção", GetParam().mensagem));
  TOperadorRoteirizado operador(roteiro);
  EXPECT_EQ(CPFConfere(GetParam().cpf), GetParam().valido);
}

INSTANTIATE_TEST_SUITE_P(Casos, CPFTest, ::testing::ValuesIn(kCPFs),
                         [](const auto& i) { return std::string(i.param.nome); });

TEST(TextoTest, OperacoesPequenas) {
  // Pads on the left to six characters; a longer input is returned unchanged.
  EXPECT_EQ(CompletarComZeros("123", 6), "000123");
  EXPECT_EQ(CompletarComZeros("1234567", 6), "1234567");
  EXPECT_EQ(VirgulaParaPonto("1,5"), "1.5");
  EXPECT_EQ(RemoverPontos("1.234.567,89"), "1234567,89");
  EXPECT_EQ(TextoSe(true, "A", "B"), "A");
  EXPECT_EQ(TextoSe(false, "A", "B"), "B");
  // "100" comes back in lowercase, while "101" starts with a capital, and "000" gives empty text.
  EXPECT_EQ(CentenaPorExtenso("100"), "cem");
  EXPECT_EQ(CentenaPorExtenso("101"), "Cento e Um");
  EXPECT_EQ(CentenaPorExtenso("000"), "");
}

}  // namespace
}  // namespace pdv::teste
