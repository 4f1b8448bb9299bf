// The payment methods offered from "FormasPagamento.ini" and the amount a
// sale's payments must reach.
#include <gtest/gtest.h>

#include <filesystem>

#include "pos/data/data_module.h"
#include "pos/sale/payment_rules.h"
#include "pos/sale/tests/sale_rules_fixture.h"

namespace pdv::teste {
namespace {

class FormasDoArquivoTest : public RegraDeVendaTest {
 protected:
  std::vector<std::string> Ler(const std::string& conteudo) {
    GravarArquivo(Pasta() / "FormasPagamento.ini", conteudo);
    const auto nomes = LerFormasPagamento(Modulo());
    EXPECT_TRUE(nomes.has_value());
    return nomes.value_or(std::vector<std::string>{});
  }
  std::string Arquivo() const { return (Pasta() / "FormasPagamento.ini").string(); }
};

// Names of 2 to 60 characters (not bytes) are offered, in file order; a line
// whose name the NFC-e cannot carry is named in one message and left out.
TEST_F(FormasDoArquivoTest, NomeQueANotaNaoLevaNaoEOferecido) {
  const std::string sessenta(60, 'X'), sessentaEUm(61, 'X');
  struct Caso {
    const char* nome;
    std::string linhas;
    std::vector<std::string> oferecidas;
    std::string mensagem;  // empty: none
  };
  const Caso casos[] = {
      {"uma letra", "1=DINHEIRO\r\n7=V\r\n", {"DINHEIRO"},
       "A linha \"7=V\" de \"<arquivo>\" não foi oferecida: a NFC-e aceita nomes de forma de pagamento de 2 a 60 "
       "caracteres. Corrija-a no arquivo."},
      {"várias", "1=DINHEIRO\r\n2=V\r\n3=" + sessentaEUm + "\r\n4=VALE\r\n5=\r\nPIX\r\n", {"DINHEIRO", "VALE", "PIX"},
       "As linhas \"2=V\", \"3=" + sessentaEUm + "\", \"5=\" de \"<arquivo>\" não foram oferecidas: a NFC-e aceita "
       "nomes de forma de pagamento de 2 a 60 caracteres. Corrija-as no arquivo."},
      {"nos limites", "1=VA\r\n2= " + sessenta + " \r\n3=ÇÃ\r\n", {"VA", sessenta, "ÇÃ"}, ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    std::string mensagem = c.mensagem;
    if (const auto i = mensagem.find("<arquivo>"); i != std::string::npos) mensagem.replace(i, 9, Arquivo());
    if (!mensagem.empty()) OperadorDoTeste().Roteiro({Mensagem("Atenção", mensagem)});
    EXPECT_EQ(Ler("[FormasDePagamento]\r\n" + c.linhas), c.oferecidas);
    OperadorDoTeste().Conferir();
  }
}

TEST_F(FormasDoArquivoTest, SemArquivoNadaENenhumaMensagem) {
  std::filesystem::remove(Pasta() / "FormasPagamento.ini");
  EXPECT_FALSE(LerFormasPagamento(Modulo()).has_value());
  EXPECT_TRUE(Conversa().empty());
}

TEST(FaltaReceber, CentavosComoGuardados) {
  struct Caso {
    double total;
    std::vector<TPagamentoPendente> pagamentos;
    std::string falta;
  };
  const Caso casos[] = {
      {13, {{"DINHEIRO", 10}}, "Falta receber R$ 3,00."},
      {18, {{"DINHEIRO", 10}, {"PIX", 7.99}}, "Falta receber R$ 0,01."},
      {1234.56, {}, "Falta receber R$ 1.234,56."},
      {18, {{"DINHEIRO", 10}, {"PRAZO", 8}}, ""},
      {18, {{"DINHEIRO", 100}}, ""},
      // 0,70 + 0,10 in doubles is a hair below 0,80: as cents they are equal.
      {0.8, {{"DINHEIRO", 0.7}, {"PIX", 0.1}}, ""},
      {0, {}, ""},
  };
  for (const Caso& c : casos) EXPECT_EQ(FaltaReceber(c.total, c.pagamentos), c.falta) << c.total;
}

}  // namespace
}  // namespace pdv::teste
