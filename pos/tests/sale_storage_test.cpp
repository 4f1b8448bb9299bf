// Sale storage, payments and receivables readers against a real database.
#include <gtest/gtest.h>

#include <cmath>

#include "foundation/util/date_time.h"
#include "pos/data/abort.h"
#include "pos/data/data_module.h"
#include "pos/data/lock_wait.h"
#include "pos/tests/sale_fixture.h"

namespace pdv::teste {
namespace {

// Tests run the data module's sale numbering, storing, cancelling and reading against a real
// database, each starting from the VendaTest fixture with workstation PDV-01 and the default
// payment methods file. ProximoNumeroVenda reserves one number per workstation in
// NUMERO_VENDA_RESERVADO, counts stored sales through VENDAS_CONTADAS and skips numbers already
// taken. GravarVenda copies only this workstation's cart into the sale, closes it and updates the
// stock. The tests switch workstations by setting COMPUTERNAME between calls, and the fixture
// restores it afterwards. A failure inside a closing is checked to leave every written table as it
// was.
class ArmazenamentoVendaTest : public VendaTest {};

TEST_F(ArmazenamentoVendaTest, PrimeiraVendaEUmEContaAsVendasGravadas) {
  const int32_t primeira = Modulo().ProximoNumeroVenda();
  EXPECT_EQ(primeira, 1);
  CarrinhoPadrao();
  // Storing sale 1 raises the count of stored sales, so the next number is 2.
  Modulo().GravarVenda(primeira, 0, "ABERTA", "CAIXA", 0);
  EXPECT_EQ(Modulo().ProximoNumeroVenda(), 2);
}

TEST_F(ArmazenamentoVendaTest, NumeroReservadoNaoEDadoAOutraEstacao) {
  const int32_t daPrimeira = Modulo().ProximoNumeroVenda();
  // The module reads COMPUTERNAME on each call, so this acts as a second workstation; PDV-01 still
  // holds 1, so PDV-02 gets 2.
  setenv("COMPUTERNAME", "PDV-02", 1);
  const int32_t daSegunda = Modulo().ProximoNumeroVenda();
  EXPECT_EQ(daPrimeira, 1);
  EXPECT_EQ(daSegunda, 2);
  // The second workstation gives its number back: alone again, the first
  // workstation's next closing gets the count plus one.
  Modulo().LiberarNumeroVenda(daSegunda);
  setenv("COMPUTERNAME", "PDV-01", 1);
  // With 2 released and nothing stored, the count plus one is 1; PDV-01's earlier reservation is
  // replaced, not added, so one reservation row remains.
  EXPECT_EQ(Modulo().ProximoNumeroVenda(), 1);  // its own old reservation is dropped
  EXPECT_EQ(Contar("NUMERO_VENDA_RESERVADO"), 1);
}

TEST_F(ArmazenamentoVendaTest, NumeroJaGravadoEPulado) {
  // Sale 1 stored by another workstation while this one counts none before it.
  Executar("INSERT INTO VENDAMANUAL (NRVENDA, SITUACAO) VALUES (2, 'FECHADA')");
  // One stored sale makes the count plus one 2, which is already in VENDAMANUAL, so the number
  // moves on to 3.
  EXPECT_EQ(Modulo().ProximoNumeroVenda(), 3);
}

// The count is kept beside the sales (reading them all grows with them): it
// follows sales stored, removed and rolled back, and its rows are folded into
// one once they are many.
TEST_F(ArmazenamentoVendaTest, NumeroSegueAsVendasGravadasERemovidas) {
  // 120 sales stored, 120 then removed, and a reinsert of 120 rolled back: the count must end at
  // 119, giving 120.
  Executar("EXECUTE BLOCK AS DECLARE N INTEGER = 1; BEGIN WHILE (N <= 120) DO BEGIN"
           " INSERT INTO VENDAMANUAL (NRVENDA) VALUES (:N); N = N + 1; END END");
  Executar("DELETE FROM VENDAMANUAL WHERE NRVENDA = 120");
  Modulo().Transacao.StartTransaction();
  Executar("INSERT INTO VENDAMANUAL (NRVENDA) VALUES (120)");
  Modulo().Transacao.Rollback();
  {
    // Another workstation folding them at the same moment: the sum read
    // stands, after the wait for their lock.
    auto outra = NovoModulo();
    struct TEspera {  // after the opening, which reads it from Config.INI
      TEspera() { DefinirEsperaPorBloqueio(1); }
      ~TEspera() { DefinirEsperaPorBloqueio(kEsperaPorBloqueioPadrao); }
    } espera;
    // The other module's uncommitted delete holds the count rows until its rollback, which only
    // comes after the call below, so that call must answer while the lock is still held.
    outra->Transacao.StartTransaction();
    ExecutarNoBanco(*outra, "DELETE FROM VENDAS_CONTADAS");
    EXPECT_EQ(Modulo().ProximoNumeroVenda(), 120);
    outra->Transacao.Rollback();
  }
  // More than 100 rows means the rows have not yet been folded into one.
  EXPECT_GT(Contar("VENDAS_CONTADAS"), 100);
  // Releasing this workstation's reservation lets the next call hand out 120 again; that call also
  // folds the rows to one.
  Modulo().LiberarNumeroVenda(120);
  EXPECT_EQ(Modulo().ProximoNumeroVenda(), 120);
  EXPECT_EQ(Contar("VENDAS_CONTADAS"), 1);
  Modulo().LiberarNumeroVenda(120);
  Executar("INSERT INTO VENDAMANUAL (NRVENDA) VALUES (120)");
  // Once 120 is stored, the count is 120 and the next number is 121.
  EXPECT_EQ(Modulo().ProximoNumeroVenda(), 121);
}

TEST_F(ArmazenamentoVendaTest, GravarVendaCopiaSoOCarrinhoDestaEstacao) {
  CarrinhoPadrao();
  setenv("COMPUTERNAME", "PDV-02", 1);
  // PDV-02's row (product 2, 3 units) must stay in the cart, and its stock stays at 200.
  Modulo().InserirItemTemporario(2, "AGUA MINERAL 500ML", "UN", 3, 3);
  setenv("COMPUTERNAME", "PDV-01", 1);
  const int32_t nr = Modulo().ProximoNumeroVenda();
  // Passed as "ABERTA", but the stored sale reads back as "FECHADA"; customer 1, change 2,50.
  Modulo().GravarVenda(nr, 1, "ABERTA", "CAIXA", 2.5);

  TVendaManual venda;
  Modulo().LerVendaManual(nr, venda);
  EXPECT_EQ(venda.SITUACAO, "FECHADA");
  EXPECT_EQ(venda.CDCLIENTE, 1);
  EXPECT_EQ(venda.PC, "CAIXA");
  EXPECT_DOUBLE_EQ(venda.TROCO, 2.5);
  EXPECT_DOUBLE_EQ(venda.DATAVENDA, orv::Date());
  EXPECT_DOUBLE_EQ(Modulo().TotalDaVenda(nr), 18);
  EXPECT_EQ(Contar("ITENS_VENDA_MANUAL", "CDVENDA = " + std::to_string(nr)), 2);
  EXPECT_EQ(Contar("TEMP_VENDA", "COMPUTADOR = 'PDV-01'"), 0);
  EXPECT_EQ(Contar("TEMP_VENDA", "COMPUTADOR = 'PDV-02'"), 1);
  EXPECT_EQ(Contar("NUMERO_VENDA_RESERVADO"), 0);
  // Two units of product 1 sold: 120 before, 118 after.
  EXPECT_DOUBLE_EQ(Valor("SELECT QTESTOQUE FROM PRODUTO WHERE CDPRODUTO = 1").toDouble(), 118);
  EXPECT_DOUBLE_EQ(Valor("SELECT QTESTOQUE FROM PRODUTO WHERE CDPRODUTO = 2").toDouble(), 200);

  // The lowest control code is the first cart row copied, product 1.
  const int item = Valor("SELECT MIN(CDCONTROLE) FROM ITENS_VENDA_MANUAL").toInt();
  TItemVenda i;
  Modulo().LerItemVenda(item, i);
  EXPECT_EQ(i.CDVENDA, nr);
  EXPECT_EQ(i.CDPRODUTO, 1);
  EXPECT_DOUBLE_EQ(i.QTDE, 2);
  EXPECT_DOUBLE_EQ(i.VALORUNITARIO, 6.5);
  EXPECT_DOUBLE_EQ(i.VALORTOTAL, 13);
  EXPECT_EQ(i.UN, "UN");
}

TEST_F(ArmazenamentoVendaTest, TrocoQueNaoEPositivoGravaZero) {
  // Each pass closes a new sale from a fresh default cart, because the previous closing emptied
  // this workstation's cart.
  for (double troco : {0.0, -3.0, std::nan("")}) {
    CarrinhoPadrao();
    const int32_t nr = Modulo().ProximoNumeroVenda();
    Modulo().GravarVenda(nr, 0, "ABERTA", "CAIXA", troco);
    TVendaManual venda;
    Modulo().LerVendaManual(nr, venda);
    EXPECT_EQ(venda.SITUACAO, "FECHADA") << troco;
    EXPECT_DOUBLE_EQ(venda.TROCO, 0) << troco;
  }
}

TEST_F(ArmazenamentoVendaTest, FalhaNoEstoqueNaoDeixaNadaEOCarrinhoFica) {
  CarrinhoPadrao();
  QuebrarProcedimentoDeEstoque();
  const std::string antes = Retrato();
  // The operator expects exactly one box starting with the failure text before GravarVenda throws
  // EAbort.
  TOperadorRoteirizado operador({Caixa(testing::StartsWith("Ocorreu uma falha : "))});
  EXPECT_THROW(Modulo().GravarVenda(1, 0, "ABERTA", "CAIXA", 0), EAbort);
  EXPECT_EQ(Retrato(), antes);
  EXPECT_EQ(Contar("TEMP_VENDA"), 2);
}

TEST_F(ArmazenamentoVendaTest, ColunasDaNFCeEEventos) {
  CarrinhoPadrao();
  Modulo().GravarVenda(1, 0, "ABERTA", "CAIXA", 0);
  Modulo().GravarArquivoXML(1, "/nfe/1.xml");
  Modulo().GravarXML(1, "<NFe/>");
  Modulo().GravarProtocolo(1, "135250000000001");
  Modulo().GravarChaveNFCe(1, "35250111222333000181650010000000011000000011");
  Modulo().GravarEvento("35250111222333000181650010000000011000000011", "135250000000001",
                        "Autorizado o uso da NF-e");
  // A key matching no sale leaves EVENTO as the first call set it.
  Modulo().GravarEvento("OUTRA", "135250000000001", "não muda");
  Modulo().GravarRetornoCancelamento("35250111222333000181650010000000011000000011",
                                     "135250000000001", "135");
  TVendaManual v;
  Modulo().LerVendaManual(1, v);
  EXPECT_EQ(v.ARQUIVOXML, "/nfe/1.xml");
  EXPECT_EQ(v.PROTOCOLO, "135250000000001");
  EXPECT_EQ(v.CHAVENFCE, "35250111222333000181650010000000011000000011");
  EXPECT_EQ(Valor("SELECT XML FROM VENDAMANUAL").toString().toStdString(), "<NFe/>");
  EXPECT_EQ(Valor("SELECT EVENTO FROM VENDAMANUAL").toString().toStdString(), "Autorizado o uso da NF-e");
  EXPECT_EQ(Valor("SELECT RETORNOEVENTOCANCELAMENTO FROM VENDAMANUAL").toString().toStdString(), "135");

  // Cancelling changes the situation only; product 1's stock stays at 118.
  Modulo().CancelarVenda(1);
  Modulo().LerVendaManual(1, v);
  EXPECT_EQ(v.SITUACAO, "CANCELADA");
  EXPECT_DOUBLE_EQ(Valor("SELECT QTESTOQUE FROM PRODUTO WHERE CDPRODUTO = 1").toDouble(), 118);
}

// Fields preset to "antigo" show that the readers clear the record when no row matches.
TEST_F(ArmazenamentoVendaTest, LeitoresSemLinhaDaoZeroEVazio) {
  TVendaManual v;
  v.SITUACAO = "antigo";
  Modulo().LerVendaManual(99, v);
  EXPECT_EQ(v.SITUACAO, "");
  EXPECT_EQ(v.CDCONTROLE, 0);
  EXPECT_DOUBLE_EQ(Modulo().TotalDaVenda(99), 0);
  EXPECT_EQ(Modulo().UltimoCodigoFormaPagamento(), 0);
  TFormaPagamento f;
  f.FORMAPAGAMENTO = "antigo";
  Modulo().LerFormaPagamentoDaVenda(99, f);
  EXPECT_EQ(f.FORMAPAGAMENTO, "");
  EXPECT_DOUBLE_EQ(Modulo().ValorAPrazoDaVenda(99), 0);
}

TEST_F(ArmazenamentoVendaTest, PagamentosGravadosComAVenda) {
  CarrinhoPadrao();
  // Pending payments for sale 1 are written inside the same guarded transaction as the sale, and
  // nothing is committed before Commit.
  Modulo().Estado.NrVendaPagamentos = 1;
  Modulo().Estado.PagamentosPendentes = {{"DINHEIRO", 10}, {"PRAZO", 12.5}};
  {
    TTransacaoGuard transacao(Modulo().Transacao);
    Modulo().GravarFormasPagamento();
    Modulo().GravarVendaSemMensagem(1, 1, "ABERTA", "CAIXA", 0);
    transacao.Commit();
  }
  // Only the PRAZO row counts as on credit: 12,50 of the 22,50.
  EXPECT_DOUBLE_EQ(Modulo().ValorAPrazoDaVenda(1), 12.5);
  TFormaPagamento f;
  // Reading by sale gives the first payment row, DINHEIRO.
  Modulo().LerFormaPagamentoDaVenda(1, f);
  EXPECT_EQ(f.FORMAPAGAMENTO, "DINHEIRO");
  EXPECT_DOUBLE_EQ(f.VALOR, 10);
  EXPECT_DOUBLE_EQ(f.DATA, orv::Date());
  const int cd = Valor("SELECT MAX(CDCONTROLE) FROM FORMA_PAGAMENTO_NA_VENDA").toInt();
  Modulo().LerFormaPagamentoPorControle(cd, f);
  EXPECT_EQ(f.FORMAPAGAMENTO, "PRAZO");
  // The sale points at its payments' group.
  EXPECT_EQ(Valor("SELECT CODIGO_FORMA_PAGAMENTO FROM VENDAMANUAL").toInt(),
            Valor("SELECT MAX(CONTROLE) FROM FORMA_PAGAMENTO_NA_VENDA").toInt());
  EXPECT_EQ(Modulo().UltimoCodigoFormaPagamento(),
            Valor("SELECT MAX(CONTROLE) FROM FORMA_PAGAMENTO_NA_VENDA").toInt());

  // The query opens on the first of the sale's two payment rows, so exactly one next() succeeds.
  Modulo().AbrirFormasPagamentoDaVenda(1);
  ASSERT_TRUE(Modulo().qry_Pesq2->isValid());
  EXPECT_EQ(Modulo().qry_Pesq2->value("FORMAPAGAMENTO").toString().toStdString(), "DINHEIRO");
  EXPECT_TRUE(Modulo().qry_Pesq2->next());
  EXPECT_FALSE(Modulo().qry_Pesq2->next());
}

TEST_F(ArmazenamentoVendaTest, SaldoEDebitoDoCliente) {
  // One open debt of 1234,50 and one settled row of 100 with QUITADA 'S'.
  Modulo().ExecutarSQL("INSERT", "CONTAS_RECEBER", {"CDCLIENTE", "VALOR_DEVEDOR", "CODVENDA"},
                       {"1", "1234.5", "1"}, {});
  Modulo().ExecutarSQL("INSERT", "CONTAS_RECEBER", {"CDCLIENTE", "VALOR_DEVEDOR", "QUITADA", "VALOR_PAGO"},
                       {"1", "100", "S", "100"}, {});
  std::string saldo;
  // The settled row is left out, and the balance comes back in Brazilian format, "1.234,50".
  Modulo().SaldoDevedorCliente(1, saldo);
  EXPECT_EQ(saldo, "1.234,50");
  // A customer with no rows gets "0,00", not an empty text.
  Modulo().SaldoDevedorCliente(2, saldo);
  EXPECT_EQ(saldo, "0,00");
  EXPECT_TRUE(Modulo().ClienteTemDebito(1));
  EXPECT_FALSE(Modulo().ClienteTemDebito(2));

  const int cd = Valor("SELECT MIN(CDCONTROLE) FROM CONTAS_RECEBER").toInt();
  TContaReceber c;
  Modulo().LerContaReceber(cd, c);
  EXPECT_EQ(c.CDCLIENTE, 1);
  EXPECT_DOUBLE_EQ(c.VALOR_DEVIDO, 1234.5);
  EXPECT_EQ(c.CODVENDA, 1);
  // VALOR_PAGO was never given on insert and reads back as 0.
  EXPECT_DOUBLE_EQ(c.VALOR_PAGO, 0);
}

}  // namespace
}  // namespace pdv::teste
