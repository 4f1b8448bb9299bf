// A row held by another connection during a closing: the wait for its lock
// ends after [BANCO] ESPERA_BLOQUEIO seconds, the closing retries, then says
// why in Portuguese and stores nothing; once the row is free the same closing goes through.
#include <gtest/gtest.h>

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <chrono>

#include "pos/data/abort.h"
#include "pos/data/data_module.h"
#include "pos/data/lock_wait.h"
#include "pos/sale/sale_closing.h"
#include "pos/tests/sale_fixture.h"

namespace pdv::teste {
namespace {

class EsperaPorBloqueioTest : public VendaTest {
 protected:
  void TearDown() override {
    VendaTest::TearDown();
    DefinirEsperaPorBloqueio(kEsperaPorBloqueioPadrao);
  }

  // A data module opened on this database with `valor` as ESPERA_BLOQUEIO,
  // its creation showing what `roteiro` expects.
  void AbrirCom(const std::string& valor, std::vector<TPasso> roteiro) {
    GravarArquivo(Pasta() / "Config.INI",
                  "[BANCO]\r\nLOCAL=" + ArquivoBanco().string() + "\r\nESPERA_BLOQUEIO=" + valor + "\r\n");
    TOperadorRoteirizado operador(std::move(roteiro));
    TModuloDadosVendas modulo;
    modulo.DiretorioPrograma = Pasta().string();
    modulo.DataModuleCreate();
    FConectou = modulo.Conexao.Connected();
  }
  bool FConectou = false;
};

TEST_F(EsperaPorBloqueioTest, ValorDoConfigIni) {
  struct {
    const char* valor;
    int esperado;  // 0: refused with the message
  } casos[] = {{"", kEsperaPorBloqueioPadrao}, {" 3 ", 3}, {"1", 1}, {"3600", 3600}, {"0", 0},
               {"-2", 0}, {"3601", 0}, {"10s", 0}, {"2,5", 0}};
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.valor);
    DefinirEsperaPorBloqueio(7);
    if (caso.esperado) {
      AbrirCom(caso.valor, {});
      EXPECT_TRUE(FConectou);
      EXPECT_EQ(EsperaPorBloqueio(), caso.esperado);
    } else {
      AbrirCom(caso.valor, {Caixa("Ocorreu algum erro : ESPERA_BLOQUEIO da seção BANCO do Config.INI deve ser "
                                  "um número inteiro de segundos entre 1 e 3600: \"" + std::string(caso.valor) + "\"")});
      EXPECT_FALSE(FConectou);
      EXPECT_EQ(EsperaPorBloqueio(), 7) << caso.valor;
    }
  }
}

TEST_F(EsperaPorBloqueioTest, FechamentoComProdutoPresoPorOutraConexao) {
  AbrirCom("1", {});  // the setting holds for the whole process
  CarrinhoPadrao();
  // Another connection changes product 1's row and keeps its transaction open.
  struct TRemover {
    ~TRemover() { QSqlDatabase::removeDatabase("outra_conexao"); }
  } remover;
  QSqlDatabase outra = QSqlDatabase::addDatabase("QIBASE", "outra_conexao");
  {
    outra.setDatabaseName(QString::fromStdString(ArquivoBanco().string()));
    outra.setUserName("SYSDBA");
    outra.setPassword("quietgate");
    ASSERT_TRUE(outra.open()) << outra.lastError().text().toStdString();
    ASSERT_TRUE(outra.transaction());
    QSqlQuery q(outra);
    ASSERT_TRUE(q.exec("UPDATE PRODUTO SET QTESTOQUE = QTESTOQUE WHERE CDPRODUTO = 1"));
  }
  const int32_t nrVenda = Modulo().ProximoNumeroVenda();
  const std::string antes = Retrato();
  const double estoque = Valor("SELECT SUM(QTESTOQUE) FROM PRODUTO").toDouble();
  auto fechar = [&] {
    Modulo().Estado.NrVendaPagamentos = nrVenda;
    Modulo().Estado.PagamentosPendentes = {{"DINHEIRO", 18}};
    GravarFechamento(nrVenda, 0, true);
  };

  // Why in Portuguese, what to do, then the engine's own text.
  TOperadorRoteirizado operador({Caixa(testing::AllOf(
      testing::StartsWith("A venda não foi gravada porque outro terminal estava gravando os mesmos dados ao "
                          "mesmo tempo. Nada foi gravado e a venda continua na tela: finalize-a de novo.\n\n"),
      testing::HasSubstr("Ocorreu uma falha : ")))});
  const auto inicio = std::chrono::steady_clock::now();
  EXPECT_THROW(fechar(), EAbort);
  const double segundos = std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
  // Five tries of about a second each (the engine checks lock waits once a
  // second), for at least five seconds, then the message: no endless wait.
  EXPECT_GE(segundos, 5);
  EXPECT_LT(segundos, 20);
  EXPECT_EQ(Retrato(), antes);
  EXPECT_EQ(Contar("TEMP_VENDA"), 2);

  outra.rollback();
  outra.close();
  ASSERT_NO_THROW(fechar());
  EXPECT_EQ(Contar("VENDAMANUAL", "SITUACAO = 'FECHADA'"), 1);
  EXPECT_EQ(Contar("TEMP_VENDA"), 0);
  EXPECT_DOUBLE_EQ(Valor("SELECT SUM(QTESTOQUE) FROM PRODUTO").toDouble(), estoque - 3);
}

}  // namespace
}  // namespace pdv::teste
