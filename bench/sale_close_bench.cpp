// Closing a 50-item sale at data-module level, with 100,000 products and
// 10,000 sales already stored: the sale number taken, then the payments, the
// sale and its items, the cart removal, "FECHADA" and the stock stored in one
// transaction (what the closing does after the operator's confirmation).
// Filling the cart is not timed. Target (median): under 50 ms.
//
//   [ORV_BENCH_BANCO=... ORV_BENCH_SENHA=...] build/bench/sale_close_bench [--async]
//   (see bench_database.h)
// With forced writes each page the closing writes waits for the disk, so the
// pages written per closing are printed beside the time.
#include <QCoreApplication>
#include <QSqlQuery>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_database.h"
#include "pos/data/abort.h"
#include "pos/data/data_module.h"
#include "pos/sale/sale_closing.h"

namespace {

constexpr int kVendasGravadas = 10000;
constexpr int kItensPorVendaGravada = 5;
constexpr int kItensPorVenda = 50;
constexpr int kRepeticoes = 41;
constexpr double kMetaMs = 50;
constexpr const char* kComputador = "PDV-BENCH";

// Stored sales as closings leave them: items first (the sale's trigger sums
// them), the sale "FECHADA", its stock taken and one payment of this
// workstation. An existing database may have them from an earlier run.
void CriarVendas(pdv::TModuloDadosVendas& m) {
  if (bench::ValorDoBanco(m, "SELECT COUNT(*) FROM VENDAMANUAL").toInt() >= kVendasGravadas) return;
  const QString computador = QString::fromLatin1(kComputador);
  bench::ExecutarOuSair(
      m,
      "EXECUTE BLOCK AS DECLARE V INTEGER = 1; DECLARE I INTEGER; BEGIN WHILE (V <= " +
          QString::number(kVendasGravadas) + ") DO BEGIN I = 0; WHILE (I < " +
          QString::number(kItensPorVendaGravada) +
          ") DO BEGIN INSERT INTO ITENS_VENDA_MANUAL (CDVENDA, CDPRODUTO, QTDE, VALORUNITARIO,"
          " VALORTOTAL, UN) VALUES (:V, MOD(:V * 7 + :I * 13, " + QString::number(bench::kProdutos) +
          ") + 1, 1, 2.5, 2.5, 'UN'); I = I + 1; END"
          " INSERT INTO VENDAMANUAL (NRVENDA, CDCLIENTE, SITUACAO, PC, TROCO)"
          " VALUES (:V, 0, 'FECHADA', '" + computador + "', 0);"
          " INSERT INTO ESTOQUE_ATUALIZADO (NRVENDA) VALUES (:V);"
          " INSERT INTO FORMA_PAGAMENTO_NA_VENDA (FORMAPAGAMENTO, VALOR, COMPUTADOR, NRVENDA)"
          " VALUES ('DINHEIRO', 12.5, '" + computador + "', :V);"
          " V = V + 1; END END",
      "vendas");
  for (const char* indice : {"IX_ITENS_VENDA_CDVENDA_ORDEM", "IX_FORMA_PAGAMENTO_VENDA_ORDEM",
                             "IX_CODIGO_FORMA_COMPUTADOR"})
    bench::ExecutarOuSair(m, QString("SET STATISTICS INDEX ") + indice, "estatísticas");
}

// Pages this connection has written so far.
int64_t PaginasGravadas(pdv::TModuloDadosVendas& m) {
  QSqlQuery q(m.Conexao.Banco());
  q.exec("SELECT S.MON$PAGE_WRITES FROM MON$IO_STATS S JOIN MON$ATTACHMENTS A"
         " ON A.MON$STAT_ID = S.MON$STAT_ID WHERE A.MON$ATTACHMENT_ID = CURRENT_CONNECTION");
  const int64_t paginas = q.next() ? q.value(0).toLongLong() : 0;
  q.finish();
  m.Transacao.Commit();
  return paginas;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const bool assincrono = bench::Assincrono(argc, argv);
  setenv("COMPUTERNAME", kComputador, 1);
  bench::TBancoDoBench banco(assincrono);
  int resultado = 0;
  {
    pdv::TModuloDadosVendas m;
    if (!bench::Abrir(m, banco)) return 1;
    bench::CriarProdutos(m);
    CriarVendas(m);

    std::mt19937 sorteio(12345);
    std::uniform_int_distribution<int> produto(1, bench::kProdutos);
    std::uniform_int_distribution<int> quantidade(1, 3);
    std::vector<double> tempos, paginas;
    const int vendasAntes = bench::ValorDoBanco(m, "SELECT COUNT(*) FROM VENDAMANUAL").toInt();
    std::printf("%d produtos, %d vendas gravadas, %d vendas de %d itens\n%s\n", bench::kProdutos,
                vendasAntes, kRepeticoes, kItensPorVenda, bench::DescreverBanco(m, banco).c_str());
    for (int r = 0; r < kRepeticoes; ++r) {
      m.LimparVendaTemporaria();
      for (int i = 0; i < kItensPorVenda; ++i) {
        const int codigo = produto(sorteio), qtde = quantidade(sorteio);
        const double preco = bench::PrecoDoProduto(codigo);
        m.InserirItemTemporario(codigo, "PRODUTO " + bench::Seis(codigo), "UN", qtde, preco);
      }
      const double total = m.TotalVendaTemporaria();
      const int64_t paginasAntes = PaginasGravadas(m);

      const auto inicio = std::chrono::steady_clock::now();
      const int32_t nrVenda = m.ProximoNumeroVenda();
      m.Estado.NrVendaPagamentos = nrVenda;
      m.Estado.PagamentosPendentes = {{"DINHEIRO", total - 10 + 5}, {"PIX", 10}};
      m.Estado.Troco = 5;
      try {
        pdv::GravarFechamento(nrVenda, 0, true);
      } catch (const pdv::EAbort&) {
        resultado = 1;  // the closing has printed its message
        break;
      }
      m.Estado.PagamentosPendentes.clear();
      const auto fim = std::chrono::steady_clock::now();

      if (nrVenda != vendasAntes + r + 1 || m.TotalVendaTemporaria() != 0 ||
          m.TotalDaVenda(nrVenda) <= 0) {
        std::fprintf(stderr, "a venda %d não foi fechada como esperado\n", nrVenda);
        resultado = 1;
        break;
      }
      tempos.push_back(std::chrono::duration<double, std::milli>(fim - inicio).count());
      paginas.push_back(static_cast<double>(PaginasGravadas(m) - paginasAntes));
    }
    if (resultado == 0) {
      const double mediana = bench::Mediana(tempos);
      std::printf("  fechamento de uma venda de %d itens: mediana %7.3f ms  p90 %7.3f ms"
                  "  meta < %.0f ms  %s\n",
                  kItensPorVenda, mediana, bench::Percentil90(tempos), kMetaMs,
                  mediana < kMetaMs ? "ok" : "ACIMA DA META");
      std::printf("  páginas gravadas por fechamento: mediana %.0f\n", bench::Mediana(paginas));
    }
    pdv::ModuloDadosVendas = nullptr;
  }
  return resultado;
}
