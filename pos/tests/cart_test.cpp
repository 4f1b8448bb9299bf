// The workstation's cart and the ticket readers against a real database.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QSqlQuery>
#include <cstdlib>
#include <functional>

#include "pos/data/abort.h"
#include "pos/data/cart_model.h"
#include "pos/data/data_module.h"
#include "pos/tests/test_database.h"

namespace pdv::teste {
namespace {

using ::testing::ThrowsMessage;
using ::testing::StrEq;

// Every test here runs as workstation CAIXA1. The tests show that the cart rows are kept per
// workstation, under COMPUTERNAME.
class CarrinhoTest : public BancoDeTesteTest {
 protected:
  void SetUp() override {
    // Set before the base SetUp and cleared after the base TearDown, so the whole database
    // lifetime sees the same name.
    setenv("COMPUTERNAME", "CAIXA1", 1);
    BancoDeTesteTest::SetUp();
  }
  void TearDown() override {
    BancoDeTesteTest::TearDown();
    unsetenv("COMPUTERNAME");
  }
  // Reopens the cart and returns its product names in the order the cart holds them.
  std::vector<std::string> Produtos() {
    Modulo().AbrirVendaTemporaria();
    std::vector<std::string> nomes;
    for (const auto& i : Modulo().qry_Vendas_Temp->Itens()) nomes.push_back(i.PRODUTO);
    return nomes;
  }
};

// Two attachments to one database. Changing COMPUTERNAME switches which workstation the next call
// acts as.
TEST_F(CarrinhoTest, CarrinhosDeDuasEstacoesNaoSeMisturam) {
  auto outraEstacao = NovoModulo();  // a second attachment to the same file
  Modulo().InserirItemTemporario(1, "REFRIGERANTE LATA 350ML", "UN", 2, 6.5);
  setenv("COMPUTERNAME", "CAIXA2", 1);
  outraEstacao->InserirItemTemporario(2, "AGUA MINERAL 500ML", "UN", 1, 3);
  outraEstacao->InserirItemTemporario(6, "CAFÉ EXPRESSO", "UN", 1, 5);
  // CAIXA2 holds 3 + 5 = 8, while CAIXA1 holds 2 × 6.5 = 13.
  EXPECT_DOUBLE_EQ(outraEstacao->TotalVendaTemporaria(), 8);
  outraEstacao->AbrirVendaTemporaria();
  EXPECT_EQ(outraEstacao->qry_Vendas_Temp->rowCount(), 2);
  // Deleting another workstation's row does nothing.
  const int32_t alheio = outraEstacao->qry_Vendas_Temp->Itens()[0].CDCONTROLE;

  setenv("COMPUTERNAME", "CAIXA1", 1);
  EXPECT_DOUBLE_EQ(Modulo().TotalVendaTemporaria(), 13);
  EXPECT_EQ(Produtos(), std::vector<std::string>{"REFRIGERANTE LATA 350ML"});
  // This control code belongs to CAIXA2, so deleting it as CAIXA1 must leave the CAIXA2 total at
  // 8.
  Modulo().ExcluirItemTemporario(alheio);
  // Clears only the CAIXA1 rows, as the CAIXA2 total of 8 afterwards shows.
  Modulo().LimparVendaTemporaria();
  EXPECT_DOUBLE_EQ(Modulo().TotalVendaTemporaria(), 0);

  setenv("COMPUTERNAME", "CAIXA2", 1);
  EXPECT_DOUBLE_EQ(outraEstacao->TotalVendaTemporaria(), 8);
}

TEST_F(CarrinhoTest, InserirAbrirEExcluir) {
  EXPECT_DOUBLE_EQ(Modulo().TotalVendaTemporaria(), 0);
  Modulo().InserirItemTemporario(4, "X-SALADA", "UN", 2, 18.9);
  Modulo().InserirItemTemporario(9, "QUEIJO MUSSARELA", "KG", 0.5, 49.9);
  Modulo().AbrirVendaTemporaria();
  auto& carrinho = *Modulo().qry_Vendas_Temp;
  ASSERT_EQ(carrinho.rowCount(), 2);
  EXPECT_EQ(carrinho.index(1, TCarrinhoModelo::colUN).data().toString(), "KG");
  EXPECT_DOUBLE_EQ(carrinho.index(1, TCarrinhoModelo::colVALORTOTAL).data().toDouble(), 24.95);
  EXPECT_EQ(carrinho.headerData(TCarrinhoModelo::colVALORUNITARIO, Qt::Horizontal).toString(),
            "R$ Unitário");
  // 2 × 18.9 + 0.5 × 49.9 = 37.8 + 24.95 = 62.75. EXPECT_NEAR absorbs floating-point error.
  EXPECT_NEAR(Modulo().TotalVendaTemporaria(), 62.75, 1e-9);

  // Row 0 is X-SALADA, so only the cheese remains.
  Modulo().ExcluirItemTemporario(carrinho.Itens()[0].CDCONTROLE);
  EXPECT_EQ(Produtos(), std::vector<std::string>{"QUEIJO MUSSARELA"});
  // Closing leaves the model inactive and empty.
  Modulo().FecharVendaTemporaria();
  EXPECT_FALSE(carrinho.Active());
  EXPECT_EQ(carrinho.rowCount(), 0);
}

TEST_F(CarrinhoTest, EdicaoNaGradeGravaEReleOTotalDoBanco) {
  Modulo().InserirItemTemporario(1, "REFRIGERANTE LATA 350ML", "UN", 1, 6.5);
  Modulo().AbrirVendaTemporaria();
  auto& carrinho = *Modulo().qry_Vendas_Temp;
  // A quantity of 3 at 6.5 gives 19.5; then a price of 6.0 gives 18.
  ASSERT_TRUE(carrinho.setData(carrinho.index(0, TCarrinhoModelo::colQTDE), 3));
  EXPECT_DOUBLE_EQ(carrinho.index(0, TCarrinhoModelo::colVALORTOTAL).data().toDouble(), 19.5);
  ASSERT_TRUE(carrinho.setData(carrinho.index(0, TCarrinhoModelo::colVALORUNITARIO), 6.0));
  EXPECT_DOUBLE_EQ(carrinho.index(0, TCarrinhoModelo::colVALORTOTAL).data().toDouble(), 18);
  // A separate attachment reads 18, so the grid edit reached the database and was committed.
  EXPECT_DOUBLE_EQ(NovoModulo()->TotalVendaTemporaria(), 18);  // committed

  // The product column is refused.
  EXPECT_FALSE(carrinho.setData(carrinho.index(0, TCarrinhoModelo::colPRODUTO), "OUTRO"));
  // Comma-decimal text is accepted: 2.5 × 6 = 15.
  ASSERT_TRUE(carrinho.setData(carrinho.index(0, TCarrinhoModelo::colQTDE), QString("2,5")));  // as typed
  EXPECT_DOUBLE_EQ(carrinho.index(0, TCarrinhoModelo::colVALORTOTAL).data().toDouble(), 15);
  EXPECT_DOUBLE_EQ(Modulo().TotalVendaTemporaria(), 15);

  // Removing the grid row also removes it from the database, bringing the total to 0.
  carrinho.ExcluirLinha(0);
  EXPECT_EQ(carrinho.rowCount(), 0);
  EXPECT_DOUBLE_EQ(Modulo().TotalVendaTemporaria(), 0);
}

// The grid's edits keep the cart's rule, as item entry does: a refused
// amount leaves the row as it was, in the grid and in the database, and the
// operator reads why in Portuguese.
struct CasoEdicaoRecusada {
  const char* nome;
  int coluna;
  QVariant valor;
  std::string mensagem;
};
// Expected message for an item total that exceeds the cart's maximum, with the total formatted in
// Brazilian style.
std::string TotalGrande(const std::string& total) {
  return "O total do item, R$ " + total +
         ", é maior que o máximo do carrinho, R$ 9.999.999.999,99: confira a quantidade e o preço.";
}
const std::string kQuantidadeGrande = "A quantidade informada é maior que a máxima do carrinho, 9.999.999.999,9999.";
// For example, a quantity of 2e9 at 6.5 gives 13e9, and a price of 2e10 at quantity 2 gives 4e10.
// Both are refused for the total, not for the quantity or price alone.
const CasoEdicaoRecusada kCasosEdicaoRecusada[] = {
    {"QuantidadeQueArredondaAZero", TCarrinhoModelo::colQTDE, QString("0,00001"),
     "A quantidade informada é menor que a mínima do carrinho, 0,0001."},
    {"QuantidadeVinteBilhoes", TCarrinhoModelo::colQTDE, 2e10, kQuantidadeGrande},
    {"QuantidadeAlemDaColuna", TCarrinhoModelo::colQTDE, 9e14, kQuantidadeGrande},
    {"QuantidadeComLetras", TCarrinhoModelo::colQTDE, QString("três"), "Quantidade informada está inválida"},
    {"QuantidadeZero", TCarrinhoModelo::colQTDE, 0.0, "Quantidade informada está inválida"},
    {"TotalDaQuantidade", TCarrinhoModelo::colQTDE, 2e9, TotalGrande("13.000.000.000,00")},
    {"PrecoVinteBilhoes", TCarrinhoModelo::colVALORUNITARIO, 2e10, TotalGrande("40.000.000.000,00")},
    {"PrecoAlemDaColuna", TCarrinhoModelo::colVALORUNITARIO, 1e15, TotalGrande("2.000.000.000.000.000,00")},
    {"PrecoNegativo", TCarrinhoModelo::colVALORUNITARIO, -5.0, "O preço não pode ser negativo."},
    {"PrecoComLetras", TCarrinhoModelo::colVALORUNITARIO, QString("R$ 5"),
     "Valor inválido! Por favor, insira um valor numérico válido."},
};
class EdicaoNoCarrinhoRecusadaTest : public CarrinhoTest, public ::testing::WithParamInterface<CasoEdicaoRecusada> {};
// The row starts at quantity 2, price 6.5 and total 13. After the refusal, both the in-memory row
// and the committed total must still show those values.
TEST_P(EdicaoNoCarrinhoRecusadaTest, LinhaFicaComoEstava) {
  Modulo().InserirItemTemporario(1, "REFRIGERANTE LATA 350ML", "UN", 2, 6.5);
  Modulo().AbrirVendaTemporaria();
  auto& carrinho = *Modulo().qry_Vendas_Temp;
  EXPECT_FALSE(carrinho.setData(carrinho.index(0, GetParam().coluna), GetParam().valor));
  EXPECT_EQ(carrinho.UltimoErro(), GetParam().mensagem);
  const TItemCarrinho& linha = carrinho.Itens().at(0);
  EXPECT_EQ((std::vector<double>{linha.QTDE, linha.VALORUNITARIO, linha.VALORTOTAL}),
            (std::vector<double>{2, 6.5, 13}));
  EXPECT_DOUBLE_EQ(NovoModulo()->TotalVendaTemporaria(), 13);
}
INSTANTIATE_TEST_SUITE_P(Casos, EdicaoNoCarrinhoRecusadaTest, ::testing::ValuesIn(kCasosEdicaoRecusada),
                         [](const auto& i) { return std::string(i.param.nome); });

// A database that refuses the edit: its words come after the program's,
// never alone, and the row stays as it was.
TEST_F(CarrinhoTest, FalhaDoBancoNaEdicaoDitaEmPortugues) {
  Modulo().InserirItemTemporario(1, "REFRIGERANTE LATA 350ML", "UN", 2, 6.5);
  Modulo().AbrirVendaTemporaria();
  QSqlQuery gatilho(Modulo().Conexao.Banco());
  // The trigger now divides by zero on every update of the row, so the database itself refuses the
  // edit.
  ASSERT_TRUE(gatilho.exec("ALTER TRIGGER TEMP_VENDA_BU AS BEGIN NEW.VALORTOTAL = 1 / 0; END"));
  auto& carrinho = *Modulo().qry_Vendas_Temp;
  EXPECT_FALSE(carrinho.setData(carrinho.index(0, TCarrinhoModelo::colQTDE), 3));
  // The program's Portuguese sentence comes first and names the database; the database's own text
  // follows and mentions the trigger.
  EXPECT_THAT(carrinho.UltimoErro(),
              testing::AllOf(testing::StartsWith("O item não foi alterado. O banco de dados \"" +
                                                 Modulo().Conexao.DatabaseName +
                                                 "\" recusou a operação.\nMensagem do banco de dados: "),
                             testing::HasSubstr("TEMP_VENDA_BU")));
  EXPECT_DOUBLE_EQ(carrinho.Itens().at(0).QTDE, 2);
  EXPECT_DOUBLE_EQ(NovoModulo()->TotalVendaTemporaria(), 13);
}

// An item entered while the cart is shown joins it without the cart being
// read again; a cart changed behind the query is read again before the next
// item shows, so that neither the grid nor its total keeps rows gone.
TEST_F(CarrinhoTest, ItemEntraNoCarrinhoMostradoSemLerTudoDeNovo) {
  // Each case builds a two-item cart, refreshes it, changes the cart behind the grid, adds a third
  // item and refreshes again.
  TModuloDadosVendas& m = Modulo();
  const struct {
    const char* caso;
    std::function<void()> mudar;
  } casos[] = {
      {"nada mudou", [] {}},
      {"linha excluída", [&] { m.ExcluirItemTemporario(m.qry_Vendas_Temp->Itens()[0].CDCONTROLE); }},
      {"carrinho limpo", [&] { m.LimparVendaTemporaria(); }},
      {"venda gravada", [&] { m.GravarVenda(m.ProximoNumeroVenda(), 0, "ABERTA", "CAIXA", 0); }},
  };
  const auto noBanco = [&] {
    // The database side is listed as CDCONTROLE:VALORTOTAL pairs, ordered by control code and
    // separated by spaces.
    return m.ConsultaValor("SELECT LIST(CDCONTROLE || ':' || VALORTOTAL, ' ') FROM (SELECT * FROM TEMP_VENDA"
                           " WHERE COMPUTADOR = 'CAIXA1' ORDER BY CDCONTROLE)", {})
        .toString()
        .toStdString();
  };
  // The grid side is written in the same format, with totals at four decimals, so the two strings
  // can be compared directly.
  const auto naGrade = [&] {
    std::string linhas;
    for (const TItemCarrinho& i : m.qry_Vendas_Temp->Itens())
      linhas += (linhas.empty() ? "" : " ") + std::to_string(i.CDCONTROLE) + ":" +
                QString::number(i.VALORTOTAL, 'f', 4).toStdString();
    return linhas;
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    m.LimparVendaTemporaria();
    m.InserirItemTemporario(9, "QUEIJO MUSSARELA", "KG", 0.101, 9.95);
    m.InserirItemTemporario(1, "REFRIGERANTE LATA 350ML", "UN", 1, 6.5);
    m.AtualizarVendaTemporaria();
    c.mudar();
    m.InserirItemTemporario(4, "X-SALADA", "UN", 3, 18.9);
    m.AtualizarVendaTemporaria();
    EXPECT_EQ(naGrade(), noBanco());
    // The in-memory total must also equal the one read from the database.
    EXPECT_DOUBLE_EQ(m.TotalDoCarrinho(), m.TotalVendaTemporaria());
  }
}

TEST_F(CarrinhoTest, CarrinhoAbertoSobreviveAoCommit) {
  Modulo().InserirItemTemporario(1, "REFRIGERANTE LATA 350ML", "UN", 1, 6.5);
  Modulo().AbrirVendaTemporaria();
  // An ExecutarSQL call on another table must leave the open cart's row readable.
  Modulo().ExecutarSQL("INSERT", "COMANDA", {"NRCOMANDA"}, {"C1"}, {});
  EXPECT_EQ(Modulo().qry_Vendas_Temp->rowCount(), 1);
}

TEST_F(CarrinhoTest, TextoQueOBancoNaoGuardaERecusado) {
  // Characters the database cannot store are refused and listed. A unit over six characters is
  // refused too, and neither attempt adds anything.
  EXPECT_THAT([&] { Modulo().InserirItemTemporario(1, "REFRI “GELADO”", "UN", 1, 1); },
              ThrowsMessage<orv::Exception>(
                  StrEq("O campo PRODUTO contém caracteres que o banco de dados não aceita: “”")));
  EXPECT_THAT([&] { Modulo().InserirItemTemporario(1, "REFRI", "UNIDADES", 1, 1); },
              ThrowsMessage<orv::Exception>(StrEq("O campo UN aceita no máximo 6 caracteres.")));
  EXPECT_DOUBLE_EQ(Modulo().TotalVendaTemporaria(), 0);
}

TEST_F(CarrinhoTest, NomeDaEstacao) {
  EXPECT_EQ(Modulo().NomeDoComputador(), "CAIXA1");
  // Without COMPUTERNAME, the name falls back to gethostname.
  unsetenv("COMPUTERNAME");
  char host[256] = {};
  gethostname(host, sizeof host - 1);
  EXPECT_EQ(Modulo().NomeDoComputador(), host);
  std::string maquina = "antes";
  // The out parameter is overwritten, replacing "antes".
  Modulo().NomeMaquina(maquina);
  EXPECT_EQ(maquina, host);
}

class ComandasTest : public CarrinhoTest {
 protected:
  // Inserts an item row directly, with the quantity passed as text.
  void Lancar(const std::string& comanda, int produto, const std::string& qtde) {
    Modulo().ExecutarSQL("INSERT", "ITEM_COMANDA", {"CDCOMANDA", "CDPRODUTO", "QTDE"},
                         {comanda, std::to_string(produto), qtde}, {});
  }
};

TEST_F(ComandasTest, AbertaEApelido) {
  Modulo().ExecutarSQL("INSERT", "COMANDA", {"NRCOMANDA", "APELIDO"}, {"C12", "MESA DO FUNDO"}, {});
  // C13 has items but no COMANDA row, so it does not count as open, and its nickname comes back as
  // "".
  Lancar("C13", 1, "1");  // items without an open ticket
  std::string apelido = "antigo";
  EXPECT_TRUE(Modulo().ComandaAberta("C12"));
  Modulo().ApelidoComanda("C12", apelido);
  EXPECT_EQ(apelido, "MESA DO FUNDO");
  EXPECT_FALSE(Modulo().ComandaAberta("C13"));
  Modulo().ApelidoComanda("C13", apelido);
  EXPECT_EQ(apelido, "");
  // The widest ticket text the entry accepts fits.
  Modulo().ExecutarSQL("INSERT", "COMANDA", {"NRCOMANDA"}, {"C-2147483648"}, {});
  EXPECT_TRUE(Modulo().ComandaAberta("C-2147483648"));
}

TEST_F(ComandasTest, CarregarCopiaOsItensComOsPrecosDaComanda) {
  Modulo().ExecutarSQL("INSERT", "COMANDA", {"NRCOMANDA"}, {"C7"}, {});
  Lancar("C7", 4, "2");
  Lancar("C7", 2, "1");
  Lancar("C7", 9, "0.5");
  // The UPDATE has no condition, so every product price becomes 99. The copied items must keep the
  // prices from when they were posted.
  Modulo().ExecutarSQL("UPDATE", "PRODUTO", {"VLPRECOVENDA"}, {"99"}, {});  // prices change later
  Modulo().CarregarComanda("C7");
  Modulo().AbrirVendaTemporaria();
  const auto& itens = Modulo().qry_Vendas_Temp->Itens();
  ASSERT_EQ(itens.size(), 3u);
  EXPECT_EQ(itens[0].PRODUTO, "X-SALADA");
  EXPECT_DOUBLE_EQ(itens[0].VALORUNITARIO, 18.9);
  EXPECT_DOUBLE_EQ(itens[0].VALORTOTAL, 37.8);
  EXPECT_EQ(itens[2].UN, "KG");
  EXPECT_DOUBLE_EQ(itens[2].VALORTOTAL, 24.95);
  EXPECT_TRUE(Modulo().ComandaAberta("C7"));  // the closing of the sale removes it

  // A second load copies the items again, doubling the total to 2 × 65.75.
  Modulo().CarregarComanda("C7");  // twice: the items twice
  EXPECT_NEAR(Modulo().TotalVendaTemporaria(), 2 * (37.8 + 3 + 24.95), 1e-9);
}

TEST_F(ComandasTest, ComandaSemItensAvisaEParaEmSilencio) {
  Modulo().ExecutarSQL("INSERT", "COMANDA", {"NRCOMANDA"}, {"C3"}, {});
  // C3 is open but has no items, and C404 does not exist. Both show the box, then throw EAbort,
  // leaving the cart empty.
  for (const char* comanda : {"C3", "C404"}) {
    TOperadorRoteirizado operador({Caixa("Esta comanda não foi aberta ou não existe nenhum ítem lançado!")});
    EXPECT_THROW(Modulo().CarregarComanda(comanda), EAbort);
  }
  EXPECT_DOUBLE_EQ(Modulo().TotalVendaTemporaria(), 0);
}

TEST_F(ComandasTest, ExcluirAComandaExcluiSeusItens) {
  Modulo().ExecutarSQL("INSERT", "COMANDA", {"NRCOMANDA"}, {"C1"}, {});
  Modulo().ExecutarSQL("INSERT", "COMANDA", {"NRCOMANDA"}, {"C2"}, {});
  Lancar("C1", 1, "1");
  Lancar("C2", 2, "1");
  // Deleting C1 takes its items with it, while C2's items remain.
  Modulo().ExecutarSQL("DELETE", "COMANDA", {}, {}, {{"NRCOMANDA", "C1"}});
  EXPECT_EQ(Modulo().ConsultaValor("SELECT LIST(CDCOMANDA) FROM ITEM_COMANDA", {}).toString(), "C2");
}

}  // namespace
}  // namespace pdv::teste
