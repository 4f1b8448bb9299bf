// Readers of settings and rows against a real database.
#include <gtest/gtest.h>

#include <QSqlQueryModel>
#include <QSqlRecord>

#include "pos/data/data_module.h"
#include "pos/tests/test_database.h"

namespace pdv::teste {
namespace {

// Adds nothing to BancoDeTesteTest, so these tests run against the same seeded test database under
// their own suite name.
class LeitoresTest : public BancoDeTesteTest {};

// Collects one column of every row, in row order, as strings, so that a query's whole result
// compares against a plain vector. A column name the record lacks makes indexOf return -1, and
// every value then comes out empty.
std::vector<std::string> Coluna(const QSqlQueryModel& modelo, const char* coluna) {
  std::vector<std::string> valores;
  const int c = modelo.record().indexOf(coluna);
  for (int i = 0; i < modelo.rowCount(); ++i)
    valores.push_back(modelo.index(i, c).data().toString().toStdString());
  return valores;
}

// The caller's name field is left untouched and only valor is overwritten. For example,
// AMBIENTE_NFCE in the seeded table gives "2".
TEST_F(LeitoresTest, LerParametroDevolveOValor) {
  TConfiguracoes c{"NOME_DO_CHAMADOR", "antigo"};
  Modulo().LerParametro("AMBIENTE_NFCE", c);
  EXPECT_EQ(c.valor, "2");
  EXPECT_EQ(c.nome, "NOME_DO_CHAMADOR");
}

TEST_F(LeitoresTest, ParametroDesconhecidoOuNuloEVazio) {
  // The row gets a name and no VALORPARAMETRO, giving the null case.
  Modulo().ExecutarSQL("INSERT", "CONFIGURACOES", {"NOPARAMETRO"}, {"SEM_VALOR"}, {});
  for (const char* nome : {"NAO_EXISTE", "SEM_VALOR"}) {
    // valor starts as "antigo", so an empty result proves the read cleared it rather than leaving
    // it alone.
    TConfiguracoes c{"", "antigo"};
    Modulo().LerParametro(nome, c);
    EXPECT_EQ(c.valor, "") << nome;
  }
}

// Read together, each setting has the value it has when read alone, in the
// order asked: missing, null, asked twice, stored with trailing blanks.
TEST_F(LeitoresTest, ParametrosJuntosValemOsLidosUmAUm) {
  TModuloDadosVendas& m = Modulo();
  m.ExecutarSQL("INSERT", "CONFIGURACOES", {"NOPARAMETRO"}, {"SEM_VALOR"}, {});
  // The stored name carries two trailing blanks, yet asking for "COM_BRANCOS" still finds the
  // value "b".
  m.ExecutarSQL("INSERT", "CONFIGURACOES", {"NOPARAMETRO", "VALORPARAMETRO"}, {"COM_BRANCOS  ", "b"}, {});
  m.ExecutarSQL("UPDATE", "CONFIGURACOES", {"VALORPARAMETRO"}, {"SP"}, {{"NOPARAMETRO", "UFNFCE"}});
  const std::vector<std::string> nomes = {"UFNFCE", "NAO_EXISTE", "AMBIENTE_NFCE", "SEM_VALOR",
                                          "COM_BRANCOS", "UFNFCE"};
  // Parametros gives one entry per name asked, in the order asked. UFNFCE, asked twice, yields
  // "SP" at both positions.
  const std::vector<std::string> juntos = m.Parametros(nomes);
  ASSERT_EQ(juntos.size(), nomes.size());
  for (size_t i = 0; i < nomes.size(); ++i) EXPECT_EQ(juntos[i], m.Parametro(nomes[i])) << nomes[i];
  EXPECT_EQ(juntos, (std::vector<std::string>{"SP", "", "2", "", "b", "SP"}));
}

// The seeded issuer is code 1. Every field checked here comes from that row.
TEST_F(LeitoresTest, LerEmitenteLeOEmitentePadrao) {
  TEmitente e;
  Modulo().LerEmitente(1, e);
  EXPECT_EQ(e.CONTROLE, 1);
  EXPECT_EQ(e.CNPJ, "11222333000181");
  EXPECT_EQ(e.UF, "SP");
  EXPECT_EQ(e.CODIGO_CIDADE, 3550308);
  EXPECT_EQ(e.MODELODOCFISCAL, "1");
  EXPECT_EQ(e.SSLLIB, 1);
  EXPECT_EQ(e.HTTPLIB, 3);
  EXPECT_EQ(e.CSC_HOMOLOGACAO, "123456789012345678901234567890123456");

  // Reading an absent code into the same struct resets it: CONTROLE goes back to 0 and CNPJ to
  // empty, even though the struct held issuer 1.
  Modulo().LerEmitente(99, e);
  EXPECT_EQ(e.CONTROLE, 0);
  EXPECT_EQ(e.CNPJ, "");
}

TEST_F(LeitoresTest, LerClienteEOConsumidorFinal) {
  // A row with code 0 does not change the final consumer.
  Modulo().ExecutarSQL("INSERT", "CLIENTES", {"CDCLIENTE", "NOME"}, {"0", "LINHA ZERO"}, {});
  // Code 777 is not in CLIENTES, yet, like code 0, it comes back with the asked code and the final
  // consumer's name.
  struct Caso { int32_t codigo; std::string nome; };
  for (const Caso& caso : {Caso{0, "CONSUMIDOR FINAL"}, Caso{777, "CONSUMIDOR FINAL"},
                           Caso{1, "MARIA DA SILVA"}, Caso{2, "JOSÉ D'ÁVILA"}}) {
    TCliente c;
    Modulo().LerCliente(caso.codigo, c);
    EXPECT_EQ(c.CDCLIENTE, caso.codigo);
    EXPECT_EQ(c.NOME, caso.nome) << caso.codigo;
  }
  TCliente maria;
  Modulo().LerCliente(1, maria);
  EXPECT_EQ(maria.CPF, "529.982.247-25");
  EXPECT_EQ(maria.UF1, "SP");
}

TEST_F(LeitoresTest, LerProduto) {
  tProduto p;
  Modulo().LerProduto(9, p);
  EXPECT_EQ(p.CDPRODUTO, 9);
  EXPECT_EQ(p.PRODUTO, "QUEIJO MUSSARELA");
  EXPECT_EQ(p.UNIDADE, "KG");
  EXPECT_DOUBLE_EQ(p.VLPRECOVENDA, 49.90);
  EXPECT_DOUBLE_EQ(p.QTESTOQUE, 12.5);
  EXPECT_EQ(p.NCM, "04061010");

  // An absent code overwrites the previously read product 9 with zeros and empty text.
  Modulo().LerProduto(12345, p);
  EXPECT_EQ(p.CDPRODUTO, 0);
  EXPECT_EQ(p.PRODUTO, "");
  EXPECT_DOUBLE_EQ(p.VLPRECOVENDA, 0);
}

// Only the first non-empty criterion counts, in the order description, bar code, code. The
// expected list holds CDPRODUTO values in the model's row order.
TEST_F(LeitoresTest, BuscarProdutosPeloPrimeiroArgumentoPreenchido) {
  struct Caso { std::string descricao, codBarras; int32_t codigo; std::vector<std::string> codigos; };
  const Caso casos[] = {
      {"A", "", 0, {"2", "7"}},                 // AGUA, ARROZ in description order
      {"PÃO", "", 0, {"5"}},
      {"_GUA", "", 0, {"2"}},                   // LIKE's wildcards keep their meaning
      {"%LATA", "", 0, {"1"}},
      {"CAF", "7894900011517", 0, {"6"}},       // the description wins over the bar code
      {"", "7894900011517", 0, {"1"}},
      {"", "78912939", 3, {"3"}},
      {"", "", 8, {"8"}},
      {"Z", "", 0, {}},
  };
  for (const Caso& c : casos) {
    Modulo().BuscarProdutos(c.descricao, c.codBarras, c.codigo);
    EXPECT_EQ(Coluna(*Modulo().Qry_Produtos, "CDPRODUTO"), c.codigos) << c.descricao << c.codBarras;
  }
}

TEST_F(LeitoresTest, BuscarProdutosSemCriterioMantemAsLinhas) {
  // The first call leaves product 4 in the model. The second call, with no criterion, must keep
  // that row instead of clearing the model or listing every product.
  Modulo().BuscarProdutos("", "", 4);
  Modulo().BuscarProdutos("", "", 0);
  EXPECT_EQ(Coluna(*Modulo().Qry_Produtos, "PRODUTO"), std::vector<std::string>{"X-SALADA"});
}

TEST_F(LeitoresTest, BuscarClientes) {
  // An empty filter lists both clients. JOSÉ (code 2) comes before MARIA (code 1), so rows are not
  // in code order.
  Modulo().BuscarClientes("");
  EXPECT_EQ(Coluna(*Modulo().qry_Clientes, "NOME"),
            (std::vector<std::string>{"JOSÉ D'ÁVILA", "MARIA DA SILVA"}));
  EXPECT_EQ(Modulo().qry_Clientes->headerData(0, Qt::Horizontal).toString().toStdString(),
            "Código do cliente");
  Modulo().BuscarClientes("MAR");
  EXPECT_EQ(Coluna(*Modulo().qry_Clientes, "NOME"), std::vector<std::string>{"MARIA DA SILVA"});
  Modulo().BuscarClientes("maria");  // the database's own comparison: case matters
  EXPECT_EQ(Modulo().qry_Clientes->rowCount(), 0);
}

TEST_F(LeitoresTest, BuscaComTextoForaDoLatin1ERecusada) {
  // FAIL() is reached only if no exception was thrown. The message names both the field and the
  // rejected character.
  try {
    Modulo().BuscarClientes("JOSÉ €");
    FAIL();
  } catch (const orv::Exception& e) {
    EXPECT_STREQ(e.what(), "O campo NOME contém caracteres que o banco de dados não aceita: €");
  }
}

TEST_F(LeitoresTest, LerConfigIni) {
  std::string valor = "antigo";
  Modulo().LerConfigIni("COMANDAS", "QUANTIDADE", valor);
  EXPECT_EQ(valor, "20");
  // valor already held "20" from the previous read. An absent key overwrites it with empty text.
  Modulo().LerConfigIni("BANCO", "NAO_HA", valor);
  EXPECT_EQ(valor, "");
}

TEST_F(LeitoresTest, ConfigIniAusenteAvisaACadaLeitura) {
  std::filesystem::remove(Pasta() / "Config.INI");
  // The script holds one warning box per read, so each of the two reads must show the warning
  // again.
  TOperadorRoteirizado operador({Caixa("Não existe Config.INI"), Caixa("Não existe Config.INI")});
  std::string valor = "antigo";
  Modulo().LerConfigIni("BANCO", "LOCAL", valor);
  Modulo().LerConfigIni("BANCO", "LOCAL", valor);
  EXPECT_EQ(valor, "");
}

}  // namespace
}  // namespace pdv::teste
