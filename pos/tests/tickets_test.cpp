// The order-ticket board and the items window against a real database.
#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QSqlQuery>
#include <QTest>

#include "foundation/base/exceptions.h"
#include "pos/data/amount_rules.h"
#include "pos/data/data_module.h"
#include "pos/screens/ticket_board.h"
#include "pos/screens/ticket_items.h"
#include "pos/tests/test_database.h"

namespace pdv::teste {
namespace {

using Itens = std::vector<std::pair<std::string, int32_t>>;  // (ticket, product)

// Each helper builds the step a scripted operator expects: a dialog's title and text and, for a
// question, the answer given; for an input, the text typed, where none stands for a cancel.
TPasso QuantidadeInvalida() {
  return Mensagem("Atenção", "Quantidade de comandas informada no arquivo de configuração é inválida!");
}
TPasso AbrirAComanda(bool sim) { return Pergunta("Atenção", "Deseja abrir a comanda?", sim); }
TPasso Apelido(std::optional<std::string> digitado) {
  return Digitar("Digite o Apelido", "Informe o apelido para a comanda:", std::move(digitado));
}
TPasso QuantidadeDoItem(std::optional<std::string> digitado) {
  return Digitar("Quantidade", "Informe a quantidade", std::move(digitado));
}
TPasso TransferirItem(bool sim) { return Pergunta("Atenção", "Confirma transferir esse ítem para a comanda ?", sim); }

// Each test runs against the real test database and the folder from BancoDeTesteTest. SetUp adds
// the ticket picture the board loads for every tile, since without it no tile is built.
class QuadroComandasTest : public BancoDeTesteTest {
 protected:
  void SetUp() override {
    BancoDeTesteTest::SetUp();
    // If the base setup already failed, there is no database or folder to prepare.
    if (HasFatalFailure()) return;
    std::filesystem::create_directories(Pasta() / "Imagens");
    QImage figura(16, 16, QImage::Format_RGB32);
    figura.fill(Qt::white);
    ASSERT_TRUE(figura.save(QString::fromStdString((Pasta() / "Imagens" / "img_comanda.png").string())));
    // Products 1 and 2 (group 1) and 4..6 (group 2) on sale; 3 is inactive.
    Sql("UPDATE PRODUTO SET ATIVO = 'N' WHERE CDPRODUTO = 3");
  }

  // The board is deleted before the database goes away. If a test already deleted it, the QPointer
  // is null and the delete does nothing.
  void TearDown() override {
    delete FQuadro.data();
    BancoDeTesteTest::TearDown();
  }

  // The statement runs on the module's own connection, so the board and the items windows see the
  // change. A failure aborts the test and prints the statement.
  void Sql(const std::string& comando) {
    QSqlQuery q(Modulo().Conexao.Banco());
    ASSERT_TRUE(q.exec(QString::fromStdString(comando))) << comando;
  }

  // The file keeps the [BANCO] entry pointing at the test database and only sets the ticket count.
  // It must be written before Quadro() builds the board, which reads it then.
  void Quantidade(const std::string& texto) {
    GravarArquivo(Pasta() / "Config.INI", "[BANCO]\r\nLOCAL=" + ArquivoBanco().string() +
                                              "\r\n[COMANDAS]\r\nQUANTIDADE=" + texto + "\r\n");
  }

  // Builds the board on first use and reuses it afterwards. Turning off delete-on-close leaves the
  // fixture the only owner. The fixed size fixes the viewport width from which tile size is
  // computed. After FQuadro is deleted, the next call builds a fresh board from the current
  // config.
  Tfrm_cadcomanda& Quadro() {
    if (!FQuadro) {
      FQuadro = new Tfrm_cadcomanda(Modulo());
      FQuadro->setAttribute(Qt::WA_DeleteOnClose, false);
      FQuadro->resize(1310, 700);
      FQuadro->show();  // builds the tiles
    }
    return *FQuadro;
  }

  // Tiles are found by object name: "C<n>" for a ticket picture and "L<n>" for its nickname label;
  // null when the board has no such tile.
  QLabel* Imagem(const std::string& numero) {
    return Quadro().findChild<QLabel*>(QString::fromStdString(numero));
  }
  QLabel* Rotulo(int n) { return Quadro().findChild<QLabel*>("L" + QString::number(n)); }

  // Only visible windows count: a closed items window can stay a hidden child of the board.
  std::vector<Tfrm_cadpedidocomanda*> JanelasDeItens() {
    std::vector<Tfrm_cadpedidocomanda*> janelas;
    for (auto* j : Quadro().findChildren<Tfrm_cadpedidocomanda*>())
      if (j->isVisible()) janelas.push_back(j);
    return janelas;
  }

  // Sorted by ticket and then product, so comparisons do not depend on insertion order.
  Itens ItensNoBanco() {
    Itens itens;
    QSqlQuery q(Modulo().Conexao.Banco());
    q.exec("SELECT CDCOMANDA, CDPRODUTO FROM ITEM_COMANDA ORDER BY CDCOMANDA, CDPRODUTO");
    while (q.next()) itens.emplace_back(q.value(0).toString().toStdString(), q.value(1).toInt());
    return itens;
  }

  // Each open ticket as "number:nickname", with a null nickname shown as empty.
  std::vector<std::string> ComandasAbertas() {
    std::vector<std::string> abertas;
    QSqlQuery q(Modulo().Conexao.Banco());
    q.exec("SELECT NRCOMANDA || ':' || COALESCE(APELIDO, '') FROM COMANDA ORDER BY NRCOMANDA");
    while (q.next()) abertas.push_back(q.value(0).toString().toStdString());
    return abertas;
  }

  // at(0) throws if the ticket has no items.
  int32_t PrimeiroItem(const std::string& comanda) {
    return Modulo().ItensDaComanda(comanda).at(0).CDCONTROLE;
  }

  // Opens ticket `numero` from the board and returns its items window.
  Tfrm_cadpedidocomanda* AbrirItens(const std::string& numero) {
    // Counting before makes the check below require exactly one new window; the last visible one
    // is taken as the new window.
    const auto antes = JanelasDeItens().size();
    Quadro().edt_nrcomanda->setText(QString::fromStdString(numero));
    Quadro().AbrirComandaDigitada();
    auto janelas = JanelasDeItens();
    EXPECT_EQ(janelas.size(), antes + 1);
    return janelas.empty() ? nullptr : janelas.back();
  }

  // A QPointer, so it becomes null when the board is deleted anywhere, and Quadro() then rebuilds
  // it.
  QPointer<Tfrm_cadcomanda> FQuadro;
};

// Twelve tiles per row: each is (viewport width - 110) / 12 wide and 30 taller for the nickname
// label. Closed tickets have their label hidden, and no tile exists past the configured count.
TEST_F(QuadroComandasTest, QuadroTemUmaPecaPorComandaDoMesmoTamanho) {
  Quantidade("30");
  const int largura = (Quadro().sb_comandas->viewport()->width() - 110) / 12;
  for (int n = 1; n <= 30; ++n) {
    auto* painel = Quadro().findChild<QWidget*>("P" + QString::number(n));
    ASSERT_NE(painel, nullptr) << n;
    EXPECT_EQ(painel->width(), largura);
    EXPECT_EQ(painel->height(), largura + 30);
    ASSERT_NE(Imagem("C" + std::to_string(n)), nullptr);
    EXPECT_FALSE(Rotulo(n)->isVisible());
  }
  EXPECT_EQ(Imagem("C31"), nullptr);
}

// "0" and "-3" build no tiles and show nothing. "abc" and an empty value show the invalid-count
// message. Deleting the board each round makes the next Quadro() reread the file.
TEST_F(QuadroComandasTest, QuantidadeInvalidaMostraMensagemESemPecas) {
  struct Caso {
    std::string quantidade;
    bool mensagem;
  };
  for (const auto& c : std::vector<Caso>{{"0", false}, {"-3", false}, {"abc", true}, {"", true}}) {
    SCOPED_TRACE(c.quantidade);
    Quantidade(c.quantidade);
    TOperadorRoteirizado operador;
    if (c.mensagem) operador.Roteiro({QuantidadeInvalida()});
    Quadro();
    EXPECT_EQ(Imagem("C1"), nullptr);
    delete FQuadro.data();
  }
}

// The board is first built from the SetUp config, which has at least 20 tiles. A rebuild with an
// invalid count shows the message and leaves those tiles in place.
TEST_F(QuadroComandasTest, QuantidadeInvalidaMantemOQuadroAnterior) {
  Quadro();
  Quantidade("x");
  OperadorDoTeste().Roteiro({QuantidadeInvalida()});
  Quadro().MontarQuadroComandas();
  EXPECT_NE(Imagem("C20"), nullptr);
}

// The box names the missing file, and building stops before the first tile.
TEST_F(QuadroComandasTest, ImagemAusenteParaNaPrimeiraPeca) {
  std::filesystem::remove(Pasta() / "Imagens" / "img_comanda.png");
  OperadorDoTeste().Roteiro({Caixa(testing::HasSubstr("img_comanda.png"))});
  Quadro();
  EXPECT_EQ(Quadro().findChild<QWidget*>("P1"), nullptr);
}

// Answering no opens nothing. On yes, the typed nickname is stored and shown in upper case, except
// the accented "é", which stays as typed.
TEST_F(QuadroComandasTest, AbrirComandaComApelidoEmMaiusculas) {
  OperadorDoTeste().Roteiro({AbrirAComanda(false)});
  Quadro().ClicarComanda(Imagem("C4"));
  EXPECT_TRUE(ComandasAbertas().empty());
  OperadorDoTeste().Roteiro({AbrirAComanda(true), Apelido("mesa 4 é")});
  Quadro().ClicarComanda(Imagem("C4"));
  QApplication::processEvents();  // new tiles show through the event loop
  EXPECT_EQ(ComandasAbertas(), std::vector<std::string>{"C4:MESA 4 é"});
  EXPECT_EQ(Rotulo(4)->text().toStdString(), "MESA 4 é");
  EXPECT_TRUE(Rotulo(4)->isVisible());
  EXPECT_TRUE(JanelasDeItens().empty());  // opening does not open the items
}

// A cancelled nickname still opens the ticket, and its label is shown even though it is empty.
TEST_F(QuadroComandasTest, ApelidoCanceladoAbreComApelidoVazio) {
  OperadorDoTeste().Roteiro({AbrirAComanda(true), Apelido(std::nullopt)});
  Quadro().ClicarComanda(Imagem("C2"));
  QApplication::processEvents();
  EXPECT_EQ(ComandasAbertas(), std::vector<std::string>{"C2:"});
  EXPECT_TRUE(Rotulo(2)->isVisible());
  Quadro().ClicarComanda(Imagem("C2"));  // open: its items, no question
  ASSERT_EQ(JanelasDeItens().size(), 1u);
  EXPECT_EQ(JanelasDeItens()[0]->Comanda(), "C2");
}

// The ticket is opened through the module, before the board is built.
TEST_F(QuadroComandasTest, ComandaDigitada) {
  Modulo().AbrirComanda("C3", "BALCAO");
  Quadro();
  // Letters typed in lower case come out in upper case.
  QTest::keyClicks(Quadro().edt_nrcomanda, "c3");
  EXPECT_EQ(Quadro().edt_nrcomanda->text().toStdString(), "C3");
  Quadro().AbrirComandaDigitada();
  ASSERT_EQ(JanelasDeItens().size(), 1u);
  EXPECT_EQ(JanelasDeItens()[0]->lbl_titulo->text().toStdString(), "C3");
  EXPECT_EQ(JanelasDeItens()[0]->lbl_apelido_comanda->text().toStdString(), "BALCAO");
  EXPECT_TRUE(Quadro().edt_nrcomanda->text().isEmpty());

  // A wrong prefix, a ticket that is not open, a missing prefix and trailing text all get the same
  // message and clear the field; none opens a window.
  for (const char* errado : {"CX", "C99", "3", "C3A"}) {
    SCOPED_TRACE(errado);
    TOperadorRoteirizado operador({Mensagem("Atenção", "Esta comanda não foi aberta")});
    Quadro().edt_nrcomanda->setText(errado);
    Quadro().AbrirComandaDigitada();
    EXPECT_TRUE(Quadro().edt_nrcomanda->text().isEmpty());
  }
  EXPECT_EQ(JanelasDeItens().size(), 1u);
  EXPECT_EQ(ComandasAbertas(), std::vector<std::string>{"C3:BALCAO"});
}

// Group labels are named "lbl_<group>". Group 4, with no products, is not listed. Group 5, whose
// only product is inactive, is listed but shows no products.
TEST_F(QuadroComandasTest, GruposEProdutosDoBar) {
  Sql("INSERT INTO GRUPO_PRODUTO VALUES (4, 'SEM PRODUTOS', 'S')");
  Sql("INSERT INTO GRUPO_PRODUTO VALUES (5, 'INATIVOS', 'S')");
  Sql("UPDATE PRODUTO SET CDGRUPO = 5, ATIVO = 'N' WHERE CDPRODUTO = 9");
  Modulo().AbrirComanda("C1", "");
  auto* itens = AbrirItens("C1");
  ASSERT_NE(itens, nullptr);
  std::vector<std::string> grupos;
  for (auto* l : itens->pn_grupos->findChildren<QLabel*>()) grupos.push_back(l->objectName().toStdString());
  std::sort(grupos.begin(), grupos.end());
  EXPECT_EQ(grupos, (std::vector<std::string>{"lbl_1", "lbl_2", "lbl_5"}));

  struct Caso {
    int32_t grupo;
    std::vector<int32_t> produtos;
  };
  // Product 3 is missing from group 1 because SetUp made it inactive. Product buttons are the
  // direct child frames of pn_opcoes, each carrying its product code in the "Tag" property.
  for (const auto& c : std::vector<Caso>{{1, {1, 2}}, {2, {4, 5, 6}}, {5, {}}}) {
    itens->MostrarProdutosDoGrupo(c.grupo);
    std::vector<int32_t> produtos;
    for (auto* b : itens->pn_opcoes->findChildren<QFrame*>(Qt::FindDirectChildrenOnly))
      produtos.push_back(b->property("Tag").toInt());
    std::sort(produtos.begin(), produtos.end());
    EXPECT_EQ(produtos, c.produtos) << c.grupo;
  }
}

// With no group serving the bar, opening the items shows the message and leaves no items window
// open.
TEST_F(QuadroComandasTest, SemGrupoMostraMensagemEFechaAJanela) {
  Sql("UPDATE GRUPO_PRODUTO SET ATENDE_BAR = 'N'");
  Modulo().AbrirComanda("C1", "");
  Quadro();
  OperadorDoTeste().Roteiro({Mensagem("Atenção", "Voce não classificou nenhum produto ")});
  Quadro().edt_nrcomanda->setText("C1");
  Quadro().AbrirComandaDigitada();
  EXPECT_TRUE(JanelasDeItens().empty());
}

// Cases run in order against one window, so each expected list is cumulative. "3" adds a row; "0"
// and "-2" add nothing and show nothing; "2,5" and "abc" throw EConvertError before storing; a
// cancel launches the default quantity of 1.
TEST_F(QuadroComandasTest, LancarItemPelaQuantidade) {
  Modulo().AbrirComanda("C1", "");
  auto* itens = AbrirItens("C1");
  ASSERT_NE(itens, nullptr);
  struct Caso {
    std::optional<std::string> digitado;  // none: cancelled
    bool erro;
    Itens esperado;
  };
  const std::vector<Caso> casos = {
      {"3", false, {{"C1", 1}}},   {"0", false, {{"C1", 1}}},   {"-2", false, {{"C1", 1}}},
      {"2,5", true, {{"C1", 1}}},  {"abc", true, {{"C1", 1}}},
      {std::nullopt, false, {{"C1", 1}, {"C1", 1}}},  // the default of 1
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.digitado.value_or("(cancelado)"));
    TOperadorRoteirizado operador({QuantidadeDoItem(c.digitado)});
    if (c.erro)
      EXPECT_THROW(itens->LancarItem(1), orv::EConvertError);
    else
      itens->LancarItem(1);
    EXPECT_EQ(ItensNoBanco(), c.esperado);
  }
  // Each launch is its own row: the second launch of product 1 is not merged into the first.
  const auto linhas = Modulo().ItensDaComanda("C1");
  ASSERT_EQ(linhas.size(), 2u);
  double quantidade = linhas[0].QTDE + linhas[1].QTDE;
  EXPECT_EQ(quantidade, 4);
  // 4 x 6,50, at the product's price.
  EXPECT_EQ(itens->lbl_total_da_comanda->text().toStdString(), "26,00");
  EXPECT_EQ(itens->SB_Itens->widget()->findChildren<TPainelItemComanda*>().size(), 2u);
}

// An item the cart could not take at its product's price is refused with
// the cart's message where it is written, the ticket as it was: once
// stored, the ticket would never load into a sale.
TEST_F(QuadroComandasTest, ItemQueOCarrinhoNaoLevaERecusado) {
  Sql("UPDATE PRODUTO SET VLPRECOVENDA = 8 WHERE CDPRODUTO = 1");
  Sql("UPDATE PRODUTO SET VLPRECOVENDA = 100 WHERE CDPRODUTO = 2");
  Modulo().AbrirComanda("C1", "");
  Modulo().LancarItemComanda("C1", 2, 1);
  auto* itens = AbrirItens("C1");
  ASSERT_NE(itens, nullptr);
  const auto acima = [](const std::string& total) {
    return "O total do item, R$ " + total +
           ", é maior que o máximo do carrinho, R$ 9.999.999.999,99: confira a quantidade e o preço.";
  };
  struct Caso {
    int32_t produto;
    std::string quantidade, mensagem;
  };
  // The window shows the cart's message, the stored items and the 100,00 total stay as they were,
  // and the module's own launch throws EValorRecusado for the same values. Both quantities fit in
  // an int32 for std::stoi.
  for (const Caso& c : {Caso{1, "2000000000", acima("16.000.000.000,00")},
                        Caso{2, "1000000000", acima("100.000.000.000,00")}}) {
    SCOPED_TRACE(c.quantidade);
    TOperadorRoteirizado operador({QuantidadeDoItem(c.quantidade), Mensagem("Atenção", c.mensagem)});
    itens->LancarItem(c.produto);
    EXPECT_EQ(ItensNoBanco(), (Itens{{"C1", 2}}));
    EXPECT_EQ(itens->lbl_total_da_comanda->text().toStdString(), "100,00");
    EXPECT_THROW(Modulo().LancarItemComanda("C1", c.produto, std::stoi(c.quantidade)), EValorRecusado);
  }
  // The largest total the cart takes is launched, and the ticket loads.
  TOperadorRoteirizado operador({QuantidadeDoItem("99999999")});
  itens->LancarItem(2);
  EXPECT_EQ(ItensNoBanco(), (Itens{{"C1", 2}, {"C1", 2}}));
  Modulo().LimparVendaTemporaria();
  Modulo().CarregarComanda("C1");
  EXPECT_DOUBLE_EQ(Modulo().TotalVendaTemporaria(), 9999999900 + 100);
}

// The quantity is set to 2.25 directly in the database, bypassing the quantity prompt. The detail
// line shows the quantity as 2, while the total uses 2.25: 2.25 x 3,00 = 6,75.
TEST_F(QuadroComandasTest, DetalhesDoItemEExclusao) {
  Modulo().AbrirComanda("C1", "");
  Modulo().LancarItemComanda("C1", 2, 1);
  Sql("UPDATE ITEM_COMANDA SET QTDE = 2.25");
  auto* itens = AbrirItens("C1");
  ASSERT_NE(itens, nullptr);
  std::vector<std::string> textos;
  for (auto* l : itens->SB_Itens->widget()->findChildren<QLabel*>()) textos.push_back(l->text().toStdString());
  EXPECT_NE(std::find(textos.begin(), textos.end(),
                      "Quantidade : 2 X  R$ Unitário : 3,00 R$ Total : 6,75"),
            textos.end());
  EXPECT_EQ(itens->lbl_total_da_comanda->text().toStdString(), "6,75");
  OperadorDoTeste().Roteiro({Pergunta("Atenção", "Confirma excluir este ítem da COMANDA ?", false)});
  itens->ExcluirItem(PrimeiroItem("C1"));
  EXPECT_EQ(ItensNoBanco().size(), 1u);
  OperadorDoTeste().Roteiro({Pergunta("Atenção", "Confirma excluir este ítem da COMANDA ?", true)});
  itens->ExcluirItem(PrimeiroItem("C1"));
  EXPECT_TRUE(ItensNoBanco().empty());
  EXPECT_EQ(itens->lbl_total_da_comanda->text().toStdString(), "0,00");
}

// The module's current ticket follows the last window opened (C2). Yet an item launched from the
// first window goes to C1, so each window keeps its own ticket. Escape hides only the window it is
// sent to.
TEST_F(QuadroComandasTest, DuasJanelasCadaUmaNaSuaComanda) {
  Modulo().AbrirComanda("C1", "");
  Modulo().AbrirComanda("C2", "");
  auto* primeira = AbrirItens("C1");
  auto* segunda = AbrirItens("C2");
  ASSERT_TRUE(primeira && segunda);
  EXPECT_EQ(Modulo().Estado.ComandaAtual, "C2");
  OperadorDoTeste().Roteiro({QuantidadeDoItem("1")});
  primeira->LancarItem(4);
  EXPECT_EQ(ItensNoBanco(), (Itens{{"C1", 4}}));
  QTest::keyClick(primeira, Qt::Key_Escape);
  EXPECT_FALSE(primeira->isVisible());
  EXPECT_TRUE(segunda->isVisible());
}

// Answering no keeps the ticket. Yes deletes it and closes its items window.
TEST_F(QuadroComandasTest, CancelarComanda) {
  Modulo().AbrirComanda("C5", "X");
  Modulo().LancarItemComanda("C5", 1, 1);
  auto* itens = AbrirItens("C5");
  ASSERT_NE(itens, nullptr);
  OperadorDoTeste().Roteiro({Pergunta("Atenção", "Deseja cancelar esta comanda ?", false)});
  itens->btn_Cancelar_ComandaClick();
  EXPECT_EQ(ComandasAbertas().size(), 1u);
  OperadorDoTeste().Roteiro({Pergunta("Atenção", "Deseja cancelar esta comanda ?", true)});
  itens->btn_Cancelar_ComandaClick();
  EXPECT_TRUE(ComandasAbertas().empty());
  EXPECT_TRUE(JanelasDeItens().empty());
  // The tile keeps its nickname until the board is shown again; a click does nothing.
  EXPECT_EQ(Rotulo(5)->text().toStdString(), "X");
  Quadro().ClicarComanda(Imagem("C5"));
  EXPECT_TRUE(JanelasDeItens().empty());
}

// From (10,10), a drag starts only when the move exceeds 5 pixels along one axis. (15,15) moves 5
// on each axis (about 7 in a straight line) and does not start one, while (16,10) and (10,4) move
// 6 and do. Without the button held, no move starts a drag, and Arrastando follows the result.
TEST_F(QuadroComandasTest, ArrastoComecaDepoisDeCincoPixels) {
  struct Caso {
    QPoint destino;
    bool botao;
    bool arrasta;
  };
  for (const auto& c : std::vector<Caso>{{{15, 15}, true, false},
                                         {{16, 10}, true, true},
                                         {{10, 4}, true, true},
                                         {{30, 30}, false, false}}) {
    Quadro().ImagemMouseDown({10, 10});
    EXPECT_EQ(Quadro().ImagemMouseMove(c.destino, c.botao), c.arrasta);
    EXPECT_EQ(Quadro().Arrastando, c.arrasta);
  }
}

// Only item panels and ticket pictures are accepted as drag sources; a nickname label, the input
// field and null are refused.
TEST_F(QuadroComandasTest, SoAceitaItensEComandas) {
  Modulo().AbrirComanda("C1", "");
  Modulo().LancarItemComanda("C1", 1, 1);
  auto* itens = AbrirItens("C1");
  ASSERT_NE(itens, nullptr);
  auto* painel = itens->findChild<TPainelItemComanda*>();
  EXPECT_TRUE(Tfrm_cadcomanda::AceitaArrasto(painel));
  EXPECT_TRUE(Tfrm_cadcomanda::AceitaArrasto(Imagem("C2")));
  EXPECT_FALSE(Tfrm_cadcomanda::AceitaArrasto(Rotulo(2)));
  EXPECT_FALSE(Tfrm_cadcomanda::AceitaArrasto(Quadro().edt_nrcomanda));
  EXPECT_FALSE(Tfrm_cadcomanda::AceitaArrasto(nullptr));
}

// C7 was never opened, yet it is a valid target.
TEST_F(QuadroComandasTest, SoltarItemEmOutraComanda) {
  Modulo().AbrirComanda("C1", "");
  Modulo().LancarItemComanda("C1", 1, 1);
  Modulo().LancarItemComanda("C1", 2, 1);
  auto* itens = AbrirItens("C1");
  ASSERT_NE(itens, nullptr);
  auto* painel = itens->findChild<TPainelItemComanda*>("p_" + QString::number(PrimeiroItem("C1")));
  ASSERT_NE(painel, nullptr);
  const std::string mensagem = "Item da Comanda " + std::to_string(painel->CDCONTROLE) + " para a comanda C7";
  const Itens antes = ItensNoBanco();
  // The message naming the item and target follows the question whether the answer is yes or no;
  // on no, nothing moves.
  OperadorDoTeste().Roteiro({TransferirItem(false), Mensagem("Atenção", mensagem)});
  Quadro().SoltarSobreComanda(Imagem("C7"), painel);
  EXPECT_EQ(ItensNoBanco(), antes);
  // A drop outside a ticket picture: no question, nothing moves.
  Quadro().SoltarSobreComanda(Rotulo(7), painel);
  Quadro().SoltarSobreComanda(Quadro().fp_comandas, painel);
  EXPECT_EQ(ItensNoBanco(), antes);
  OperadorDoTeste().Roteiro({TransferirItem(true), Mensagem("Atenção", mensagem)});
  Quadro().SoltarSobreComanda(Imagem("C7"), painel);
  EXPECT_EQ(Modulo().ItensDaComanda("C7").size(), 1u);
  EXPECT_EQ(Modulo().ItensDaComanda("C1").size(), 1u);
  EXPECT_FALSE(Modulo().ComandaAberta("C7"));  // waits there until C7 is opened
}

// Each drop clears Arrastando, so the test sets it again before every drop.
TEST_F(QuadroComandasTest, SoltarComandaInteira) {
  Modulo().AbrirComanda("C1", "A");
  Modulo().AbrirComanda("C2", "B");
  Modulo().LancarItemComanda("C1", 1, 1);
  Modulo().LancarItemComanda("C1", 2, 1);
  Modulo().LancarItemComanda("C2", 4, 1);
  Quadro();
  // Without a drag started by the mouse, a picture dropped does nothing.
  Quadro().Arrastando = false;
  Quadro().SoltarSobreComanda(Imagem("C2"), Imagem("C1"));
  // Onto its own tile: ignored, the ticket and its items stay.
  Quadro().Arrastando = true;
  Quadro().SoltarSobreComanda(Imagem("C1"), Imagem("C1"));
  EXPECT_FALSE(Quadro().Arrastando);
  const std::string pergunta = "Deseja transferir toda a comanda C1 para a comanda C2?";
  OperadorDoTeste().Roteiro({Pergunta("Atenção", pergunta, false)});
  Quadro().Arrastando = true;
  Quadro().SoltarSobreComanda(Imagem("C2"), Imagem("C1"));
  EXPECT_FALSE(Quadro().Arrastando);
  EXPECT_EQ(ItensNoBanco(), (Itens{{"C1", 1}, {"C1", 2}, {"C2", 4}}));
  OperadorDoTeste().Roteiro({Pergunta("Atenção", pergunta, true)});
  Quadro().Arrastando = true;
  // All items of C1 move to C2, C1 is closed, and C2 keeps its own nickname.
  Quadro().SoltarSobreComanda(Imagem("C2"), Imagem("C1"));
  EXPECT_EQ(ItensNoBanco(), (Itens{{"C2", 1}, {"C2", 2}, {"C2", 4}}));
  EXPECT_EQ(ComandasAbertas(), std::vector<std::string>{"C2:B"});
}

// The trigger makes deleting the ticket row fail, which happens during the transfer.
TEST_F(QuadroComandasTest, TransferenciaDeComandaFalhaInteira) {
  Modulo().AbrirComanda("C1", "");
  Modulo().LancarItemComanda("C1", 1, 1);
  Sql("CREATE EXCEPTION E_TESTE 'recusado'");
  Sql("CREATE TRIGGER COMANDA_BD_TESTE FOR COMANDA BEFORE DELETE AS BEGIN EXCEPTION E_TESTE; END");
  try {
    Modulo().TransferirComanda("C1", "C2");
    FAIL() << "a transferência devia falhar";
  } catch (const orv::Exception& e) {
    // The error is reported with the "Erro ao executar SQL: " prefix. Afterwards the item and the
    // open ticket are both still in C1, so no part of the transfer is kept.
    EXPECT_EQ(std::string(e.what()).rfind("Erro ao executar SQL: ", 0), 0u) << e.what();
  }
  EXPECT_EQ(ItensNoBanco(), (Itens{{"C1", 1}}));
  EXPECT_TRUE(Modulo().ComandaAberta("C1"));
}

// Items added on the board, moved, a whole ticket moved, the ticket loaded
// into the cart by its text and the sale's closing deleting it.
TEST_F(QuadroComandasTest, DaComandaAVenda) {
  Modulo().AbrirComanda("C1", "MESA 1");
  Modulo().AbrirComanda("C2", "MESA 2");
  auto* itens = AbrirItens("C1");
  ASSERT_NE(itens, nullptr);
  for (const char* q : {"2", "1"}) {
    OperadorDoTeste().Roteiro({QuantidadeDoItem(q)});
    // Quantity "2" goes to product 1 and "1" to product 5.
    itens->LancarItem(q == std::string("2") ? 1 : 5);
  }
  auto* painel = itens->findChild<TPainelItemComanda*>();
  OperadorDoTeste().Roteiro({TransferirItem(true), Mensagem("Atenção", testing::EndsWith("para a comanda C3"))});
  Quadro().SoltarSobreComanda(Imagem("C3"), painel);
  OperadorDoTeste().Roteiro({Pergunta("Atenção", "Deseja transferir toda a comanda C1 para a comanda C2?", true)});
  Quadro().Arrastando = true;
  Quadro().SoltarSobreComanda(Imagem("C2"), Imagem("C1"));
  EXPECT_EQ(ComandasAbertas(), std::vector<std::string>{"C2:MESA 2"});
  const auto daMesa2 = Modulo().ItensDaComanda("C2");
  ASSERT_EQ(daMesa2.size(), 1u);

  Modulo().LimparVendaTemporaria();
  Modulo().CarregarComanda("C2");
  // The loaded sale's total equals the total of the single item.
  EXPECT_DOUBLE_EQ(Modulo().TotalVendaTemporaria(), daMesa2[0].VALORTOTAL);
  // What the closing of the sale does with a loaded ticket.
  Modulo().ExecutarSQL("DELETE", "COMANDA", {}, {}, {{"NRCOMANDA", "C2"}});
  // Deleting the ticket row also leaves it with no items.
  EXPECT_TRUE(Modulo().ItensDaComanda("C2").empty());
  delete FQuadro.data();
  // Rotulo builds a new board here, and neither closed ticket shows its nickname on it.
  EXPECT_FALSE(Rotulo(2)->isVisible());
  EXPECT_TRUE(Rotulo(1)->isHidden());
}

}  // namespace
}  // namespace pdv::teste
