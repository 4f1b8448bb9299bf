// The tests' operator fails a test whose dialogs differ from its script.
#include "pos/tests/scripted_operator.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <stdexcept>

namespace pdv::teste {
namespace {

using testing::StartsWith;

TEST(OperadorRoteirizadoTest, RespondeNaOrdemEGuardaCadaDialogo) {
  TOperadorRoteirizado operador({
      Pergunta("Atenção", "Confirma essa venda ?", true),
      SimNao("", "Isso irá gerar uma diferença", false),
      Digitar("Digite o valor pago", "Valor pago pelo cliente", "12,50"),
      Digitar("Quantidade", "Informe a quantidade", std::nullopt),
      Caixa(StartsWith("Ocorreu uma falha : ")),
  });
  // Operador() returns the operator installed by `operador`.
  EXPECT_TRUE(Operador().Pergunta("Atenção", "Confirma essa venda ?"));
  EXPECT_FALSE(PerguntaSimNao("", "Isso irá gerar uma diferença"));
  EXPECT_EQ(InputBox("Digite o valor pago", "Valor pago pelo cliente", "0"), "12,50");
  // The cancelled input returns the caller's default, "1".
  EXPECT_EQ(InputBox("Quantidade", "Informe a quantidade", "1"), "1");
  ShowMessage("Ocorreu uma falha : lock conflict");
  ASSERT_EQ(operador.Vistos().size(), 5u);
  EXPECT_EQ(operador.Vistos()[0].resposta, "&Sim");
  // Vistos keeps the text actually shown, not the matcher that accepted it.
  EXPECT_EQ(operador.Vistos()[4].texto, "Ocorreu uma falha : lock conflict");
}

TEST(OperadorRoteirizadoTest, FalhaNoDialogoInesperadoDiferenteOuQueFaltou) {
  EXPECT_NONFATAL_FAILURE(
      {
        TOperadorRoteirizado operador;
        Operador().MostrarMensagem("Atenção", "Produto sem estoque");
      },
      "diálogo inesperado: MostrarMensagem (título \"Atenção\", texto \"Produto sem estoque\")");
  EXPECT_NONFATAL_FAILURE(
      {
        TOperadorRoteirizado operador({Pergunta("Atenção", "Confirma essa venda ?", true)});
        EXPECT_FALSE(Operador().Pergunta("Atenção", "Deseja alterar o valor do produto ?"));
      },
      "esperado: Pergunta");
  EXPECT_NONFATAL_FAILURE(
      { TOperadorRoteirizado operador({Mensagem("Atenção", "Produto sem estoque")}); },
      "diálogo esperado e não mostrado: MostrarMensagem");
  // The text matches, but MostrarErro is a different type from ShowMessage, so the step fails.
  EXPECT_NONFATAL_FAILURE(
      {
        TOperadorRoteirizado operador({Caixa("OK")});
        Operador().MostrarErro("OK");
      },
      "esperado: ShowMessage");
}

// As the price dialog does: a confirmation that fails is shown and the
// dialog waits for the next price.
TEST(OperadorRoteirizadoTest, PrecoQueFalhaMostraOErroEEsperaOutro) {
  std::vector<double> confirmados;
  // The price 0 throws. Its message must come as the Caixa step, and then the dialog takes the
  // next price.
  TOperadorRoteirizado operador({Preco("6,50", 0), Caixa("Erro ao executar SQL: falhou"),
                                 Preco("6,50", 7.25)});
  Operador().CorrigirPreco("6,50", [&](double valor) {
    confirmados.push_back(valor);
    if (valor == 0) throw std::runtime_error("Erro ao executar SQL: falhou");
  });
  // Both prices reached the confirmation, in order.
  EXPECT_EQ(confirmados, (std::vector<double>{0, 7.25}));
}

TEST(OperadorRoteirizadoTest, InstaladoSoEnquantoVive) {
  TOperador* antes = &Operador();
  {
    TOperadorRoteirizado operador;
    EXPECT_EQ(&Operador(), &operador);
    // Raises the count to 1 while it lives. Locals are destroyed in reverse order, so it lowers
    // the count again before `operador` checks it.
    const TCursorOcupado ocupado;
    EXPECT_EQ(operador.Ocupado(), 1);
  }
  // Leaving the block puts the earlier operator back.
  EXPECT_EQ(&Operador(), antes);
}

}  // namespace
}  // namespace pdv::teste
