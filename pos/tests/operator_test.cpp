// The operator as the data layer reaches it: the one installed, and the
// stand-in that writes to standard error when none is.
#include <gtest/gtest.h>

#include "pos/data/operator.h"

namespace pdv::teste {
namespace {

TEST(OperadorTest, SemOperadorInstaladoEscreveNaSaidaDeErroERespondeNao) {
  TOperador* anterior = InstalarOperador(nullptr);
  testing::internal::CaptureStderr();
  Operador().MostrarMensagem("Atenção", "Produto sem estoque");
  const bool pergunta = Operador().Pergunta("Atenção", "Confirma essa venda ?");
  const bool simNao = PerguntaSimNao("", "Imprime mais uma via para o cliente ?");
  ShowMessage("Não existe Config.INI");
  const std::string digitado = InputBox("Digite o valor pago", "Valor pago pelo cliente", "0");
  bool confirmado = false;
  Operador().CorrigirPreco("6,50", [&](double) { confirmado = true; });
  {
    const TCursorOcupado ocupado;
  }
  const std::string saida = testing::internal::GetCapturedStderr();
  InstalarOperador(anterior);
  EXPECT_FALSE(pergunta);
  EXPECT_FALSE(simNao);
  EXPECT_EQ(digitado, "0");
  EXPECT_FALSE(confirmado);
  EXPECT_EQ(saida,
            "Atenção: Produto sem estoque\n"
            "Atenção: Confirma essa venda ?\n"
            "Imprime mais uma via para o cliente ?\n"
            "Não existe Config.INI\n"
            "Informe o Valor: não há tela para corrigir o preço\n");
}

}  // namespace
}  // namespace pdv::teste
