// The product entry of the sales screen, typed into the real form against a
// real database: the grammar, the look-ups, the checks and their messages.
#include <gtest/gtest.h>

#include "pos/sale/item_entry.h"
#include "pos/tests/sales_screen_fixture.h"

namespace pdv::teste {
namespace {

const std::string kQuantidadeInvalida = "Quantidade informada está inválida";
const std::string kSemEstoque =
    "Você não tem estoque suficiente para vender este produto!, informe no cadastro de produtos";
const std::string kSemNCM = "Você não tem NCM para este produto!, informe no cadastro de produtos";
const std::string kSemPreco =
    "Você não tem valor para este produto!, informe o valor ou corrija no cadastro de produtos";

// ---- the grammar alone

struct CasoComanda { const char* nome; std::string texto; bool comanda; };
const CasoComanda kCasosComanda[] = {
    {"C12", "C12", true},          {"Minusculo", "c7", true},
    {"Negativo", "C-5", true},     {"Zero", "C0", true},
    {"Maximo", "C2147483647", true}, {"AlemDe32Bits", "C2147483648", false},
    {"ZeroAEsquerda", "C012", false}, {"ComLetra", "C1A", false},
    {"SoC", "C", false},           {"Mais", "C+1", false},
    {"Espaco", "C 1", false},      {"MenosZero", "C-0", false},
    {"Produto", "123", false},
};
class EhNumeroDeComandaTest : public ::testing::TestWithParam<CasoComanda> {};
TEST_P(EhNumeroDeComandaTest, ReconheceAComanda) {
  EXPECT_EQ(EhNumeroDeComanda(GetParam().texto), GetParam().comanda);
}
INSTANTIATE_TEST_SUITE_P(Casos, EhNumeroDeComandaTest, ::testing::ValuesIn(kCasosComanda),
                         [](const auto& i) { return std::string(i.param.nome); });

struct CasoInterpretacao {
  const char* nome;
  std::string entrada, texto;
  int32_t codigo;
  std::string barras;
};
const CasoInterpretacao kCasosInterpretacao[] = {
    {"Codigo", "123", "", 123, ""},
    {"Barras13", "7894900011517", "", 0, "7894900011517"},
    {"Barras8Digitos", "78912939", "", 0, "78912939"},
    {"Barras8Letras", "ABCDEFGH", "", 0, "ABCDEFGH"},
    {"DozeCaracteresTrezeBytes", "PÃO DE QUEIJ", "PÃO DE QUEIJ", 0, ""},
    {"Descricao", "ARROZ", "ARROZ", 0, ""},
    {"Zero", "0", "0", 0, ""},
    {"DozeDigitos", "123456789012", "123456789012", 0, ""},
    {"CatorzeDigitos", "12345678901234", "12345678901234", 0, ""},
    {"AlemDe32Bits", "2147483648", "2147483648", 0, ""},
    {"Vazio", "", "", 0, ""},
};
class InterpretarEntradaTest : public ::testing::TestWithParam<CasoInterpretacao> {};
TEST_P(InterpretarEntradaTest, ClassificaAEntrada) {
  std::string texto = GetParam().entrada;
  int32_t codigo = -1;
  std::string barras = "antigo";
  InterpretarEntradaProduto(texto, codigo, barras);
  EXPECT_EQ(texto, GetParam().texto);
  EXPECT_EQ(codigo, GetParam().codigo);
  EXPECT_EQ(barras, GetParam().barras);
}
INSTANTIATE_TEST_SUITE_P(Casos, InterpretarEntradaTest, ::testing::ValuesIn(kCasosInterpretacao),
                         [](const auto& i) { return std::string(i.param.nome); });

// ---- typed into the sales screen

struct CasoEntrada {
  const char* nome;
  std::string entrada;
  std::vector<TLinhaCarrinho> carrinho;
  std::vector<std::string> mensagens;
  std::string caixaDepois;
};
const CasoEntrada kCasosEntrada[] = {
    {"PorCodigo", "1", {{1, 1, 6.5, 6.5}}, {}, ""},
    {"PorCodigoDeBarras13", "7894900011517", {{1, 1, 6.5, 6.5}}, {}, ""},
    {"PorCodigoDeBarras8", "78912939", {{3, 1, 8, 8}}, {}, ""},
    {"QuantidadeECodigo", "3*2", {{2, 3, 3, 9}}, {}, ""},
    {"QuantidadeEBarras", "2*7894900011517", {{1, 2, 6.5, 13}}, {}, ""},
    {"MeiaUnidadePorDescricao", "0,5*ARROZ", {{7, 0.5, 27.9, 13.95}}, {}, ""},
    {"QuantidadeComPonto", "1.5*1", {{1, 1.5, 6.5, 9.75}}, {}, ""},
    {"DescricaoUnica", "FEIJAO", {{8, 1, 8.49, 8.49}}, {}, ""},
    {"DescricaoDeDoisProdutos", "A", {}, {}, "A"},
    {"CodigoDesconhecido", "999", {}, {}, ""},
    {"BarrasDesconhecido", "7890000000000", {}, {}, ""},
    {"CodigoDe14Caracteres", "12345678901234", {}, {}, "12345678901234"},
    {"Zero", "0", {}, {}, "0"},
    {"QuantidadeComLetras", "X*1", {}, {kQuantidadeInvalida}, "X*1"},
    {"QuantidadeVazia", "*1", {}, {kQuantidadeInvalida}, "*1"},
    {"QuantidadeZero", "0*1", {}, {kQuantidadeInvalida}, "0*1"},
    {"QuantidadeNegativa", "-2*1", {}, {kQuantidadeInvalida}, "-2*1"},
    {"QuantidadeSemResto", "3*", {}, {}, ""},
};
class EntradaDeItemTest : public TelaDeVendasTest,
                          public ::testing::WithParamInterface<CasoEntrada> {};
TEST_P(EntradaDeItemTest, PreencheOCarrinho) {
  const CasoEntrada& caso = GetParam();
  TCapturaDialogos dialogos;
  Digitar(caso.entrada);
  EXPECT_EQ(Carrinho(), caso.carrinho);
  EXPECT_EQ(dialogos.Textos(), caso.mensagens);
  EXPECT_EQ(Entrada(), caso.caixaDepois);
  double total = 0;
  for (const auto& l : caso.carrinho) total += l.VALORTOTAL;
  EXPECT_EQ(Total(), FormatarValorParaTeste(total));
  EXPECT_EQ(Tela().DBGVendas->model()->rowCount(), static_cast<int>(caso.carrinho.size()));
}
INSTANTIATE_TEST_SUITE_P(Casos, EntradaDeItemTest, ::testing::ValuesIn(kCasosEntrada),
                         [](const auto& i) { return std::string(i.param.nome); });

// ---- the stock, NCM and price checks

struct CasoVerificacao {
  const char* nome;
  std::string preparo, entrada;
  std::vector<TLinhaCarrinho> carrinho;
  std::vector<std::string> mensagens;
};
const CasoVerificacao kCasosVerificacao[] = {
    {"EstoqueIgualAceito",
     "UPDATE CONFIGURACOES SET VALORPARAMETRO='N' WHERE NOPARAMETRO='VENDECOMESTOQUENEGATIVO'",
     "120*1", {{1, 120, 6.5, 780}}, {}},
    {"UmAlemDoEstoqueRecusado",
     "UPDATE CONFIGURACOES SET VALORPARAMETRO='N' WHERE NOPARAMETRO='VENDECOMESTOQUENEGATIVO'",
     "121*1", {}, {kSemEstoque}},
    {"EstoqueNaoTestadoSemN",
     "UPDATE CONFIGURACOES SET VALORPARAMETRO='' WHERE NOPARAMETRO='VENDECOMESTOQUENEGATIVO'",
     "121*1", {{1, 121, 6.5, 786.5}}, {}},
    {"SemNCM", "UPDATE PRODUTO SET NCM=NULL WHERE CDPRODUTO=2", "2", {}, {kSemNCM}},
    {"SemPrecoAvisaEAdiciona", "UPDATE PRODUTO SET VLPRECOVENDA=0 WHERE CDPRODUTO=2", "2",
     {{2, 1, 0, 0}}, {kSemPreco}},
};
class VerificacoesDoItemTest : public TelaDeVendasTest,
                               public ::testing::WithParamInterface<CasoVerificacao> {};
TEST_P(VerificacoesDoItemTest, MostraAMensagem) {
  Sql(GetParam().preparo);
  TCapturaDialogos dialogos;
  Digitar(GetParam().entrada);
  EXPECT_EQ(Carrinho(), GetParam().carrinho);
  EXPECT_EQ(dialogos.Textos(), GetParam().mensagens);
  for (const auto& d : dialogos.Vistos()) EXPECT_EQ(d.titulo, "Atenção");
}
INSTANTIATE_TEST_SUITE_P(Casos, VerificacoesDoItemTest, ::testing::ValuesIn(kCasosVerificacao),
                         [](const auto& i) { return std::string(i.param.nome); });

class EntradaTest : public TelaDeVendasTest {};

TEST_F(EntradaTest, ItensSeSomamNoTotal) {
  Digitar("1");
  Digitar("3*2");
  EXPECT_EQ(Carrinho(), (std::vector<TLinhaCarrinho>{{1, 1, 6.5, 6.5}, {2, 3, 3, 9}}));
  EXPECT_EQ(Total(), "15,50");
  EXPECT_EQ(Tela().pn_ncm->text().toStdString(), "NCM : 22011000");
}

TEST_F(EntradaTest, ComandaCarregaSeusItens) {
  Sql("INSERT INTO COMANDA (NRCOMANDA, APELIDO) VALUES ('C12', 'MESA 12')");
  Sql("INSERT INTO ITEM_COMANDA (CDCOMANDA, CDPRODUTO, QTDE) VALUES ('C12', 6, 2)");
  Sql("INSERT INTO ITEM_COMANDA (CDCOMANDA, CDPRODUTO, QTDE) VALUES ('C12', 4, 1)");
  TCapturaDialogos dialogos;
  Digitar("C12");
  EXPECT_EQ(Carrinho(), (std::vector<TLinhaCarrinho>{{6, 2, 5, 10}, {4, 1, 18.9, 18.9}}));
  EXPECT_EQ(Entrada(), "C12");
  EXPECT_EQ(Modulo().Estado.ComandaCarregada, "C12");
  EXPECT_EQ(Total(), "28,90");
  EXPECT_TRUE(dialogos.Vistos().empty());
}

TEST_F(EntradaTest, ComandaSemItensAvisa) {
  TCapturaDialogos dialogos;
  Digitar("C13");
  EXPECT_TRUE(Carrinho().empty());
  EXPECT_EQ(dialogos.Textos(),
            (std::vector<std::string>{"Esta comanda não foi aberta ou não existe nenhum ítem lançado!"}));
}

// Acts on the product list: types `texto`, Enter, then Enter in the grid.
TCapturaDialogos::Passo EscolherNaLista(const std::string& texto) {
  return [texto](QWidget* lista) {
    auto* edt = lista->findChild<QLineEdit*>("edt_DescricaoProduto");
    edt->setText(QString::fromStdString(texto));
    QTest::keyClick(edt, Qt::Key_Return);
    QTest::keyClick(lista->findChild<QWidget*>("dbg_produtos"), Qt::Key_Return);
  };
}

TEST_F(EntradaTest, EntradaVaziaEscolheNaListaPelaDescricao) {
  TCapturaDialogos dialogos(std::vector<TCapturaDialogos::Passo>{EscolherNaLista("ARR")});
  Digitar("");
  EXPECT_EQ(Carrinho(), (std::vector<TLinhaCarrinho>{{7, 1, 27.9, 27.9}}));
  EXPECT_EQ(Modulo().Estado.CodigoProdutoAtual, 7);
  EXPECT_EQ(Entrada(), "");
  EXPECT_EQ(Total(), "27,90");
}

TEST_F(EntradaTest, ListaPeloCodigoDeBarras) {
  TCapturaDialogos dialogos(std::vector<TCapturaDialogos::Passo>{EscolherNaLista("7896004400013")});
  Digitar("");
  EXPECT_EQ(Carrinho(), (std::vector<TLinhaCarrinho>{{2, 1, 3, 3}}));
}

TEST_F(EntradaTest, ListaFechadaSemEscolhaNaoAdiciona) {
  Modulo().Estado.CodigoProdutoAtual = 7;  // chosen in an earlier opening
  TCapturaDialogos dialogos(std::vector<TCapturaDialogos::Passo>{
      [](QWidget* lista) { QTest::keyClick(lista, Qt::Key_Escape); }});
  Digitar("");
  EXPECT_TRUE(Carrinho().empty());
  EXPECT_EQ(Modulo().Estado.CodigoProdutoAtual, 7);
}

}  // namespace
}  // namespace pdv::teste
