// Text typed by the operator that is longer than the column it is compared
// with or stored in: a search finds nothing, a write is refused with a
// Portuguese message; never the engine's truncation error.
#include <gtest/gtest.h>

#include <QSqlQueryModel>

#include "pos/data/data_module.h"
#include "pos/screens/ticket_board.h"
#include "pos/tests/test_database.h"

namespace pdv::teste {
namespace {

class TextosLongosTest : public BancoDeTesteTest {};

// One character more than each column holds, and the longest text that fits.
TEST_F(TextosLongosTest, BuscasAlemDaColunaNaoAchamNada) {
  Modulo().ExecutarSQL("INSERT", "CLIENTES", {"NOME"}, {std::string(80, 'M')}, {});
  Modulo().ExecutarSQL("UPDATE", "PRODUTO", {"PRODUTO"}, {std::string(80, 'P')}, {{"CDPRODUTO", "1"}});
  struct TCaso {
    std::string texto;
    int produtos, clientes;
  };
  for (const TCaso& caso : {TCaso{std::string(81, 'P'), 0, 0}, TCaso{std::string(81, 'M'), 0, 0},
                            TCaso{std::string(80, 'P'), 1, 0}, TCaso{std::string(80, 'M'), 0, 1},
                            TCaso{std::string(300, 'A'), 0, 0}}) {
    SCOPED_TRACE(caso.texto.size());
    const TOperadorRoteirizado semDialogos;
    ASSERT_NO_THROW(Modulo().BuscarProdutos(caso.texto, "", 0));
    EXPECT_EQ(Modulo().Qry_Produtos->rowCount(), caso.produtos);
    EXPECT_EQ(Modulo().Qry_Produtos->columnCount(), 5);  // the list keeps its columns
    ASSERT_NO_THROW(Modulo().BuscarClientes(caso.texto));
    EXPECT_EQ(Modulo().qry_Clientes->rowCount(), caso.clientes);
  }
}

TEST_F(TextosLongosTest, ComandaDigitadaLongaNaoEstaAberta) {
  EXPECT_FALSE(Modulo().ComandaAberta("C" + std::string(40, '9')));
}

TEST_F(TextosLongosTest, ApelidoLongoDaComandaRecusadoEmPortugues) {
  try {
    Modulo().AbrirComanda("C3", std::string(61, 'A'));
    ADD_FAILURE() << "apelido aceito";
  } catch (const std::exception& e) {
    EXPECT_EQ(std::string(e.what()), "O campo APELIDO aceita no máximo 60 caracteres.");
  }
  EXPECT_FALSE(Modulo().ComandaAberta("C3"));
  Modulo().AbrirComanda("C3", std::string(60, 'A'));
  EXPECT_TRUE(Modulo().ComandaAberta("C3"));
}

}  // namespace
}  // namespace pdv::teste
