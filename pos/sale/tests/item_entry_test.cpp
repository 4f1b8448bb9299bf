// The product entry's rules against a real database, with no window: the
// grammar, the look-ups, the checks and what the operator is told.
#include <gtest/gtest.h>

#include "pos/data/abort.h"
#include "pos/data/data_module.h"
#include "pos/sale/item_entry.h"
#include "pos/sale/tests/sale_rules_fixture.h"

namespace pdv::teste {
namespace {

// The operator messages are compared word for word against what Conversa records, so any change to
// their wording breaks these cases.
const std::string kQuantidadeInvalida = "Quantidade informada está inválida";
const std::string kSemEstoque =
    "Você não tem estoque suficiente para vender este produto!, informe no cadastro de produtos";
const std::string kSemNCM = "Você não tem NCM para este produto!, informe no cadastro de produtos";
const std::string kSemPreco =
    "Você não tem valor para este produto!, informe o valor ou corrija no cadastro de produtos";
// The cart's limits are written in Brazilian notation: 0,0001 is the smallest quantity its columns
// keep with four decimals.
const std::string kQuantidadeZero = "A quantidade informada é menor que a mínima do carrinho, 0,0001.";
const std::string kQuantidadeGrande =
    "A quantidade informada é maior que a máxima do carrinho, 9.999.999.999,9999.";
std::string TotalGrande(const std::string& total) {
  return "O total do item, R$ " + total +
         ", é maior que o máximo do carrinho, R$ 9.999.999.999,99: confira a quantidade e o preço.";
}
// No screen of the program reaches a product's price but from the cart.
const std::string kPrecoNegativo =
    "O produto AGUA MINERAL 500ML está com o preço negativo no cadastro (R$ -5,00) e não pode ser vendido. "
    "Peça ao responsável pelo cadastro de produtos que corrija o preço.";

// ---- the grammar alone

struct CasoComanda { const char* nome; std::string texto; bool comanda; };
// The cases expect a ticket to be "C" or "c", then an optional '-', then digits that fit int32
// with no leading zero. So "C0" is a ticket, while "C012", "C-0", "C+1" and "C2147483648" are not.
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
// The name generator turns each case's nome into its test name, so gtest requires each nome to be
// unique and made only of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Casos, EhNumeroDeComandaTest, ::testing::ValuesIn(kCasosComanda),
                         [](const auto& i) { return std::string(i.param.nome); });

struct CasoInterpretacao {
  const char* nome;
  std::string entrada, texto;
  int32_t codigo;
  std::string barras;
};
// The cases expect digits fitting int32 to become a product code, and exactly 13 digits or 8
// characters to become a barcode. Anything else stays as description text in texto. "PÃO DE QUEIJ"
// has 12 characters but 13 bytes and stays text, so the length is counted in characters.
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
  // Sentinels that the expected 0 and "" can only match if InterpretarEntradaProduto overwrites
  // both outputs.
  int32_t codigo = -1;
  std::string barras = "antigo";
  InterpretarEntradaProduto(texto, codigo, barras);
  EXPECT_EQ(texto, GetParam().texto);
  EXPECT_EQ(codigo, GetParam().codigo);
  EXPECT_EQ(barras, GetParam().barras);
}
INSTANTIATE_TEST_SUITE_P(Casos, InterpretarEntradaTest, ::testing::ValuesIn(kCasosInterpretacao),
                         [](const auto& i) { return std::string(i.param.nome); });

// ---- Enter in the entry box

class EntradaTest : public RegraDeVendaTest {
 protected:
  // Enter with `entrada`; false when the entry stopped. Caixa holds what the
  // box shows afterwards.
  bool Entrar(const std::string& entrada) {
    // Preset to the typed text, so when the callback never runs, the box is expected to keep what
    // was typed.
    Caixa = entrada;
    try {
      // EntrarTexto writes the quantity and the typed code or barcode back through these members.
      Adicionou = EntrarTexto(Modulo(), entrada, Quantidade, CodigoProdutoDigitado, CodigoBarrasDigitado,
                              [this](const std::string& texto) { Caixa = texto; });
    } catch (const EAbort&) {
      // EAbort is the silent stop after a message. In that case Adicionou keeps its earlier value,
      // false for a fresh fixture.
      return false;
    }
    return true;
  }

  std::string Caixa;
  bool Adicionou = false;
  double Quantidade = 1;
  int32_t CodigoProdutoDigitado = 0;
  std::string CodigoBarrasDigitado;
};

struct CasoEntrada {
  const char* nome;
  std::string entrada;
  std::vector<TLinhaCarrinho> carrinho;
  std::string mensagem;  // "Atenção", answered "OK"
  std::string caixaDepois;
};
const CasoEntrada kCasosEntrada[] = {
    {"PorCodigo", "1", {{1, 1, 6.5, 6.5}}, "", ""},
    {"PorCodigoDeBarras13", "7894900011517", {{1, 1, 6.5, 6.5}}, "", ""},
    {"PorCodigoDeBarras8", "78912939", {{3, 1, 8, 8}}, "", ""},
    {"QuantidadeECodigo", "3*2", {{2, 3, 3, 9}}, "", ""},
    {"QuantidadeEBarras", "2*7894900011517", {{1, 2, 6.5, 13}}, "", ""},
    {"MeiaUnidadePorDescricao", "0,5*ARROZ", {{7, 0.5, 27.9, 13.95}}, "", "ARROZ"},
    {"QuantidadeComPonto", "1.5*1", {{1, 1.5, 6.5, 9.75}}, "", ""},
    {"DescricaoUnica", "FEIJAO", {{8, 1, 8.49, 8.49}}, "", "FEIJAO"},
    {"DescricaoDeDoisProdutos", "A", {}, "", "A"},
    {"CodigoDesconhecido", "999", {}, "", ""},
    {"BarrasDesconhecido", "7890000000000", {}, "", ""},
    {"CodigoDe14Caracteres", "12345678901234", {}, "", "12345678901234"},
    {"Zero", "0", {}, "", "0"},
    {"QuantidadeComLetras", "X*1", {}, kQuantidadeInvalida, "X*1"},
    {"QuantidadeVazia", "*1", {}, kQuantidadeInvalida, "*1"},
    {"QuantidadeZero", "0*1", {}, kQuantidadeInvalida, "0*1"},
    {"QuantidadeNegativa", "-2*1", {}, kQuantidadeInvalida, "-2*1"},
    {"QuantidadeSemResto", "3*", {}, "", ""},
    // Text that names no one number is refused, not read without its commas.
    {"QuantidadeComTresNumeros", "1,2,3*1", {}, kQuantidadeInvalida, "1,2,3*1"},
    {"QuantidadeComVirgulasJuntas", "1,,2*1", {}, kQuantidadeInvalida, "1,,2*1"},
    {"QuantidadeComDoisPontos", "1.2.3*1", {}, kQuantidadeInvalida, "1.2.3*1"},
    {"QuantidadeComMilhar", "1.000,5*1", {{1, 1000.5, 6.5, 6503.25}}, "", ""},
    {"QuantidadeComPontoComoEscrita", "1.000*1", {{1, 1, 6.5, 6.5}}, "", ""},
    // What the cart's columns hold: 4 decimals, and rows below 10 billion.
    {"QuantidadeQueArredondaAZero", "0,00001*1", {}, kQuantidadeZero, "0,00001*1"},
    {"QuantidadeQueArredondaAZeroComPonto", "0.00004*1", {}, kQuantidadeZero, "0.00004*1"},
    {"MenorQuantidade", "0,0001*1", {{1, 0.0001, 6.5, 0}}, "", ""},
    {"DezBilhoes", "10000000000*1", {}, kQuantidadeGrande, "10000000000*1"},
    {"VinteBilhoes", "20000000000*1", {}, kQuantidadeGrande, "20000000000*1"},
    {"Expoente", "1e20*1", {}, kQuantidadeGrande, "1e20*1"},
    {"TotalAlemDoCarrinho", "9999999999*1", {}, TotalGrande("64.999.999.993,50"), ""},
    {"TotalNoLimite", "1538461538*1", {{1, 1538461538, 6.5, 9999999997}}, "", ""},
};
class EntradaDeItemTest : public EntradaTest, public ::testing::WithParamInterface<CasoEntrada> {};
TEST_P(EntradaDeItemTest, PreencheOCarrinho) {
  const CasoEntrada& caso = GetParam();
  // The dialog is scripted only when a message is expected, with its "OK" answer.
  if (!caso.mensagem.empty()) OperadorDoTeste().Roteiro({Mensagem("Atenção", caso.mensagem)});
  // Entrar returns true exactly when no message stopped the entry.
  EXPECT_EQ(Entrar(caso.entrada), caso.mensagem.empty());
  EXPECT_EQ(Carrinho(), caso.carrinho);
  EXPECT_EQ(Adicionou, !caso.carrinho.empty());
  // Conversa records each dialog as "title | text | answer".
  EXPECT_EQ(Conversa(), caso.mensagem.empty() ? std::vector<std::string>{}
                                              : std::vector<std::string>{"Atenção | " + caso.mensagem + " | OK"});
  EXPECT_EQ(Caixa, caso.caixaDepois);
}
INSTANTIATE_TEST_SUITE_P(Casos, EntradaDeItemTest, ::testing::ValuesIn(kCasosEntrada),
                         [](const auto& i) { return std::string(i.param.nome); });

// ---- the stock, NCM and price checks

struct CasoVerificacao {
  const char* nome;
  std::string preparo, entrada;
  std::vector<TLinhaCarrinho> carrinho;
  std::string mensagem;
  bool terminou;
};
// The preparo SQL changes the fixture's database before the entry. The cases show product 1
// selling up to 120 units when VENDECOMESTOQUENEGATIVO is 'N', and unchecked when the parameter is
// empty. A missing price warns and still adds at zero, while a missing NCM or a negative price
// refuses the item.
const CasoVerificacao kCasosVerificacao[] = {
    {"EstoqueIgualAceito",
     "UPDATE CONFIGURACOES SET VALORPARAMETRO='N' WHERE NOPARAMETRO='VENDECOMESTOQUENEGATIVO'",
     "120*1", {{1, 120, 6.5, 780}}, "", true},
    {"UmAlemDoEstoqueRecusado",
     "UPDATE CONFIGURACOES SET VALORPARAMETRO='N' WHERE NOPARAMETRO='VENDECOMESTOQUENEGATIVO'",
     "121*1", {}, kSemEstoque, false},
    {"EstoqueNaoTestadoSemN",
     "UPDATE CONFIGURACOES SET VALORPARAMETRO='' WHERE NOPARAMETRO='VENDECOMESTOQUENEGATIVO'",
     "121*1", {{1, 121, 6.5, 786.5}}, "", true},
    {"SemNCM", "UPDATE PRODUTO SET NCM=NULL WHERE CDPRODUTO=2", "2", {}, kSemNCM, false},
    {"SemPrecoAvisaEAdiciona", "UPDATE PRODUTO SET VLPRECOVENDA=0 WHERE CDPRODUTO=2", "2",
     {{2, 1, 0, 0}}, kSemPreco, true},
    {"PrecoNegativo", "UPDATE PRODUTO SET VLPRECOVENDA=-5 WHERE CDPRODUTO=2", "3*2", {}, kPrecoNegativo, false},
    {"PrecoAlemDoCarrinho", "UPDATE PRODUTO SET VLPRECOVENDA=99999999999.99 WHERE CDPRODUTO=2", "2", {},
     TotalGrande("99.999.999.999,99"), false},
    {"PrecoNoLimite", "UPDATE PRODUTO SET VLPRECOVENDA=9999999999.99 WHERE CDPRODUTO=2", "2",
     {{2, 1, 9999999999.99, 9999999999.99}}, "", true},
    // Without price a quantity up to the largest still fits.
    {"SemPrecoMaiorQuantidade", "UPDATE PRODUTO SET VLPRECOVENDA=0 WHERE CDPRODUTO=2", "9999999999,9999*2",
     {{2, 9999999999.9999, 0, 0}}, kSemPreco, true},
};
class VerificacoesDoItemTest : public EntradaTest, public ::testing::WithParamInterface<CasoVerificacao> {};
TEST_P(VerificacoesDoItemTest, MostraAMensagem) {
  const CasoVerificacao& caso = GetParam();
  Executar(caso.preparo);
  if (!caso.mensagem.empty()) OperadorDoTeste().Roteiro({Mensagem("Atenção", caso.mensagem)});
  // terminou differs from "no message" here: the missing-price warning still completes the entry.
  EXPECT_EQ(Entrar(caso.entrada), caso.terminou);
  EXPECT_EQ(Carrinho(), caso.carrinho);
  EXPECT_EQ(Conversa(), caso.mensagem.empty() ? std::vector<std::string>{}
                                              : std::vector<std::string>{"Atenção | " + caso.mensagem + " | OK"});
}
INSTANTIATE_TEST_SUITE_P(Casos, VerificacoesDoItemTest, ::testing::ValuesIn(kCasosVerificacao),
                         [](const auto& i) { return std::string(i.param.nome); });

TEST_F(EntradaTest, ProdutoEncontradoFicaComoAtual) {
  ASSERT_TRUE(Entrar("2*8"));
  // The found product stays in the module as the current one, with quantity and code returned to
  // the screen.
  EXPECT_EQ(Modulo().Estado.CodigoProdutoAtual, 8);
  EXPECT_DOUBLE_EQ(Quantidade, 2);
  EXPECT_EQ(CodigoProdutoDigitado, 8);
  // A later entry without a prefix counts one again.
  ASSERT_TRUE(Entrar("7894900011517"));
  // Quantity goes back to 1 and the product code to 0 once an entry has no prefix and names a
  // barcode.
  EXPECT_DOUBLE_EQ(Quantidade, 1);
  EXPECT_EQ(CodigoBarrasDigitado, "7894900011517");
  EXPECT_EQ(CodigoProdutoDigitado, 0);
  // Rows keep the order in which they were added.
  EXPECT_EQ(Carrinho(), (std::vector<TLinhaCarrinho>{{8, 2, 8.49, 16.98}, {1, 1, 6.5, 6.5}}));
}

// ---- an order ticket typed in the box

TEST_F(EntradaTest, ComandaCarregaSeusItensEFicaNaCaixa) {
  Executar("INSERT INTO COMANDA (NRCOMANDA, APELIDO) VALUES ('C12', 'MESA 12')");
  Executar("INSERT INTO ITEM_COMANDA (CDCOMANDA, CDPRODUTO, QTDE) VALUES ('C12', 6, 2)");
  Executar("INSERT INTO ITEM_COMANDA (CDCOMANDA, CDPRODUTO, QTDE) VALUES ('C12', 4, 1)");
  ASSERT_TRUE(Entrar("C12"));
  EXPECT_FALSE(Adicionou);  // the screen's after-add reset would clear the box
  EXPECT_EQ(Carrinho(), (std::vector<TLinhaCarrinho>{{6, 2, 5, 10}, {4, 1, 18.9, 18.9}}));
  EXPECT_EQ(Caixa, "C12");
  EXPECT_EQ(Modulo().Estado.ComandaCarregada, "C12");
  EXPECT_EQ(Modulo().Estado.ComandasNoCarrinho, std::vector<std::string>{"C12"});
  // 2 × 5.00 + 18.90 = 28.90, the two ticket rows together.
  EXPECT_DOUBLE_EQ(Modulo().TotalVendaTemporaria(), 28.9);
  EXPECT_TRUE(Conversa().empty());
}

TEST_F(EntradaTest, ComandaSemItensAvisaENaoCarrega) {
  Executar("INSERT INTO COMANDA (NRCOMANDA, APELIDO) VALUES ('C13', 'MESA 13')");
  // Qualified because the fixture's string member Caixa hides the scripting helper of the same
  // name.
  OperadorDoTeste().Roteiro({teste::Caixa("Esta comanda não foi aberta ou não existe nenhum ítem lançado!")});
  EXPECT_FALSE(Entrar("C13"));
  EXPECT_TRUE(Carrinho().empty());
  EXPECT_TRUE(Modulo().Estado.ComandasNoCarrinho.empty());
  // The toolkit's plain box, which has no title of the program's.
  EXPECT_EQ(Conversa(),
            std::vector<std::string>{" | Esta comanda não foi aberta ou não existe nenhum ítem lançado! | OK"});
}

// An item the cart refuses stops the whole ticket before its first row: a
// ticket loaded halfway would leave rows its closing does not take off it.
TEST_F(EntradaTest, ComandaComItemRecusadoNaoCarregaNada) {
  // The valid item (product 6) is inserted before the one with a negative price, so the empty cart
  // shows the first row was not kept.
  Executar("INSERT INTO COMANDA (NRCOMANDA, APELIDO) VALUES ('C14', 'MESA 14')");
  Executar("INSERT INTO ITEM_COMANDA (CDCOMANDA, CDPRODUTO, QTDE) VALUES ('C14', 6, 2)");
  Executar("UPDATE PRODUTO SET VLPRECOVENDA=-5 WHERE CDPRODUTO=2");
  Executar("INSERT INTO ITEM_COMANDA (CDCOMANDA, CDPRODUTO, QTDE) VALUES ('C14', 2, 1)");
  OperadorDoTeste().Roteiro({Mensagem(
      "Atenção", "Nenhum item da comanda C14 foi carregado. AGUA MINERAL 500ML: O preço não pode ser negativo.")});
  EXPECT_FALSE(Entrar("C14"));
  EXPECT_TRUE(Carrinho().empty());
  EXPECT_TRUE(Modulo().Estado.ComandasNoCarrinho.empty());
}

// ---- the product list's choice

TEST_F(EntradaTest, EscolhidoNaListaEntraComUmaUnidadeSemAsVerificacoes) {
  // Stock zero with the stock check on, and no NCM: both would refuse a typed entry, but the
  // list's choice skips those checks.
  Executar("UPDATE CONFIGURACOES SET VALORPARAMETRO='N' WHERE NOPARAMETRO='VENDECOMESTOQUENEGATIVO'");
  Executar("UPDATE PRODUTO SET QTESTOQUE=0, NCM=NULL WHERE CDPRODUTO=7");
  Modulo().Estado.CodigoProdutoAtual = 7;
  // Returns the added product's description.
  EXPECT_EQ(AdicionarProdutoEscolhido(Modulo()), "ARROZ TIPO 1 5KG");
  EXPECT_EQ(Carrinho(), (std::vector<TLinhaCarrinho>{{7, 1, 27.9, 27.9}}));
  EXPECT_TRUE(Conversa().empty());
}

// The list's choice passes the same price checks; its quantity is one.
TEST_F(EntradaTest, EscolhidoComPrecoNegativoOuAlemDoCarrinhoNaoEntra) {
  struct Caso {
    std::string preco, mensagem;
  };
  for (const Caso& c : {Caso{"-5", kPrecoNegativo}, Caso{"10000000000", TotalGrande("10.000.000.000,00")}}) {
    // Labels any failure with the price being tried, since both prices run in one test.
    SCOPED_TRACE(c.preco);
    Executar("UPDATE PRODUTO SET VLPRECOVENDA=" + c.preco + " WHERE CDPRODUTO=2");
    Modulo().Estado.CodigoProdutoAtual = 2;
    OperadorDoTeste().Roteiro({Mensagem("Atenção", c.mensagem)});
    EXPECT_THROW(AdicionarProdutoEscolhido(Modulo()), EAbort);
    // Confirms that each scripted dialog was actually shown.
    OperadorDoTeste().Conferir();
    EXPECT_TRUE(Carrinho().empty());
  }
}

// A database that refuses the row: the operator reads why in Portuguese,
// the database's own words after it, and nothing is added.
TEST_F(EntradaTest, FalhaDoBancoDitaEmPortugues) {
  // Makes each insert into TEMP_VENDA raise a database error.
  Executar("ALTER TRIGGER TEMP_VENDA_BI AS BEGIN NEW.CDCONTROLE = 1 / 0; END");
  // Only the opening is fixed. The database's own text follows and is matched only for the
  // trigger's name.
  OperadorDoTeste().Roteiro({Mensagem(
      "Atenção", testing::AllOf(testing::StartsWith("Nada foi incluído na venda. O banco de dados \"" +
                                                    Modulo().Conexao.DatabaseName +
                                                    "\" recusou a operação.\nMensagem do banco de dados: "),
                                testing::HasSubstr("TEMP_VENDA_BI")))});
  EXPECT_FALSE(Entrar("1"));
  OperadorDoTeste().Conferir();
  EXPECT_TRUE(Carrinho().empty());
}

TEST_F(EntradaTest, EscolhidoSemPrecoAvisaEEntraAZero) {
  // Price zero: unlike a negative price, the list's choice warns and still adds the product at
  // zero.
  Executar("UPDATE PRODUTO SET VLPRECOVENDA=0 WHERE CDPRODUTO=2");
  Modulo().Estado.CodigoProdutoAtual = 2;
  OperadorDoTeste().Roteiro({Mensagem("Atenção", kSemPreco)});
  EXPECT_EQ(AdicionarProdutoEscolhido(Modulo()), "AGUA MINERAL 500ML");
  EXPECT_EQ(Carrinho(), (std::vector<TLinhaCarrinho>{{2, 1, 0, 0}}));
  EXPECT_EQ(Conversa(), std::vector<std::string>{"Atenção | " + kSemPreco + " | OK"});
}

}  // namespace
}  // namespace pdv::teste
