// The "Atenção" dialogs and the price dialog.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QLocale>
#include <QPushButton>

#include "pos/screens/operator_dialogs.h"
#include "pos/tests/test_database.h"

namespace pdv::teste {
namespace {

TEST(DialogosTest, MensagemTemOTamanhoEOBotaoDados) {
  AplicacaoDeTeste();
  QSize tamanho;
  QRect rotulo, botao;
  TCapturaDialogos dialogos({[&](QWidget* w) {
    tamanho = w->size();
    rotulo = w->findChild<QLabel*>()->geometry();
    botao = w->findChild<QPushButton*>()->geometry();
    TCapturaDialogos::Clicar("OK")(w);
  }});
  TOperadorQt().MostrarMensagem("Atenção", "Produto sem estoque");
  ASSERT_EQ(dialogos.Vistos().size(), 1u);
  EXPECT_EQ(dialogos.Vistos()[0].titulo, "Atenção");
  EXPECT_EQ(dialogos.Vistos()[0].texto, "Produto sem estoque");
  EXPECT_EQ(tamanho, QSize(400, 200));
  EXPECT_EQ(rotulo, QRect(20, 20, 360, 80));
  EXPECT_EQ(botao, QRect(150, 120, 100, 30));
}

TEST(DialogosTest, PerguntaVerdadeiraSoNoSim) {
  AplicacaoDeTeste();
  {
    TCapturaDialogos dialogos({"&Sim"});
    EXPECT_TRUE(TOperadorQt().Pergunta("Atenção", "Confirma?"));
  }
  {
    TCapturaDialogos dialogos({"Não"});
    EXPECT_FALSE(TOperadorQt().Pergunta("Atenção", "Confirma?"));
  }
  {
    TCapturaDialogos dialogos({[](QWidget* w) { TCapturaDialogos::Fechar(w); }});
    EXPECT_FALSE(TOperadorQt().Pergunta("Atenção", "Confirma?"));
  }
}

class PrecoTest : public BancoDeTesteTest {
 protected:
  void SetUp() override {
    BancoDeTesteTest::SetUp();
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
  }
  void TearDown() override {
    QLocale::setDefault(QLocale::c());
    BancoDeTesteTest::TearDown();
  }
  double Preco() {
    return Modulo().ConsultaValor("SELECT VLPRECOVENDA FROM PRODUTO WHERE CDPRODUTO = 1", {}).toDouble();
  }
};

TEST_F(PrecoTest, VirgulaGravaOPrecoComPonto) {
  TCapturaDialogos dialogos(std::vector<TCapturaDialogos::Passo>{
      TCapturaDialogos::Digitar("12,50", "Confirmar"), TCapturaDialogos::Clicar("&Sim")});
  Modulo().CorrigirPreco(1, "6,50");
  EXPECT_DOUBLE_EQ(Preco(), 12.5);
  EXPECT_EQ(Modulo().CodigoProdutoPreco, 1);
  ASSERT_EQ(dialogos.Vistos().size(), 2u);
  EXPECT_EQ(dialogos.Vistos()[0].titulo, "Informe o Valor");
  EXPECT_EQ(dialogos.Vistos()[1].texto, "Deseja alterar o valor do produto ?");
}

TEST_F(PrecoTest, PontoERecusadoEODialogoFicaAberto) {
  TCapturaDialogos dialogos(std::vector<TCapturaDialogos::Passo>{
      TCapturaDialogos::Digitar("12.50", "Confirmar"), TCapturaDialogos::Clicar("OK"),
      [](QWidget* w) { TCapturaDialogos::Fechar(w); }});
  Modulo().CorrigirPreco(1, "6,50");
  EXPECT_DOUBLE_EQ(Preco(), 6.5);
  ASSERT_GE(dialogos.Vistos().size(), 2u);
  EXPECT_EQ(dialogos.Vistos()[1].texto, "Valor inválido! Por favor, insira um valor numérico válido.");
}

TEST_F(PrecoTest, NaoFechaSemMudar) {
  TCapturaDialogos dialogos(std::vector<TCapturaDialogos::Passo>{
      TCapturaDialogos::Digitar("99,00", "Confirmar"), TCapturaDialogos::Clicar("Não")});
  Modulo().CorrigirPreco(1, "6,50");
  EXPECT_DOUBLE_EQ(Preco(), 6.5);
  EXPECT_EQ(dialogos.Vistos().size(), 2u);
}

// The old price is selected as the dialog opens: typed keys replace it.
TEST_F(PrecoTest, DigitarSubstituiOPrecoAntigo) {
  TCapturaDialogos dialogos(std::vector<TCapturaDialogos::Passo>{
      [](QWidget* w) {
        auto* valor = w->findChild<QLineEdit*>("edt_Valor");
        QTest::keyClicks(valor, "10,5");
        TCapturaDialogos::Clicar("Confirmar")(w);
      },
      TCapturaDialogos::Clicar("&Sim")});
  Modulo().CorrigirPreco(1, "49,91");
  EXPECT_DOUBLE_EQ(Preco(), 10.5);
}

}  // namespace
}  // namespace pdv::teste
