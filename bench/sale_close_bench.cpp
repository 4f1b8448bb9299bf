// Closing a 50-item sale at data-module level, with 100,000 products and
// first 1,000, then 100,000 sales already stored: the sale number taken, then
// the payments, the sale and its items, the cart removal, "FECHADA" and the
// stock stored in one transaction (what the closing does after the
// operator's confirmation). Filling the cart is not timed. Targets (median):
// under 20 ms with 100,000 sales stored, and within 1.3 times the figure
// with 1,000: the closing must not grow with the sales stored.
//
//   [ORV_BENCH_BANCO=... ORV_BENCH_SENHA=...] build/bench/sale_close_bench [--async]
//   (see bench_database.h)
// With forced writes each page the closing writes waits for the disk, so the
// pages written per closing are printed beside the time, and the records it
// read (the database's own count) show whether a statement reads more as
// the sales grow.
#include <QCoreApplication>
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

constexpr int kVendasGravadas[] = {1000, 100000};
constexpr int kItensPorVendaGravada = 5;
constexpr int kItensPorVenda = 50;
constexpr int kAquecimento = 3;  // closings not counted after each filling
constexpr int kRepeticoes = 41;
constexpr double kMetaMs = 20;
constexpr double kMetaCrescimento = 1.3;
constexpr const char* kComputador = "PDV-BENCH";

struct TFiguras {
  int vendas = 0;
  double mediana = 0, p90 = 0, paginas = 0, indice = 0, sequencial = 0;
};

// `vezes` closings of a cart of kItensPorVenda random items; false when one
// failed (its message printed).
bool Fechar(pdv::TModuloDadosVendas& m, std::mt19937& sorteio, int vezes, TFiguras* figuras) {
  std::uniform_int_distribution<int> produto(1, bench::kProdutos);
  std::uniform_int_distribution<int> quantidade(1, 3);
  std::vector<double> tempos, paginas, indice, sequencial;
  const int vendasAntes = bench::ValorDoBanco(m, "SELECT COUNT(*) FROM VENDAMANUAL").toInt();
  for (int r = 0; r < vezes; ++r) {
    m.LimparVendaTemporaria();
    for (int i = 0; i < kItensPorVenda; ++i) {
      const int codigo = produto(sorteio), qtde = quantidade(sorteio);
      m.InserirItemTemporario(codigo, "PRODUTO " + bench::Seis(codigo), "UN", qtde,
                              bench::PrecoDoProduto(codigo));
    }
    const double total = m.TotalVendaTemporaria();
    const int64_t paginasAntes = bench::Paginas(m).gravadas;
    const bench::TLeituras lidasAntes = bench::LeiturasDaConexao(m);

    const auto inicio = std::chrono::steady_clock::now();
    const int32_t nrVenda = m.ProximoNumeroVenda();
    m.Estado.NrVendaPagamentos = nrVenda;
    m.Estado.PagamentosPendentes = {{"DINHEIRO", total - 10 + 5}, {"PIX", 10}};
    m.Estado.Troco = 5;
    try {
      pdv::GravarFechamento(nrVenda, 0, true);
    } catch (const pdv::EAbort&) {
      return false;  // the closing has printed its message
    }
    m.Estado.PagamentosPendentes.clear();
    const auto fim = std::chrono::steady_clock::now();

    const bench::TLeituras lidas = bench::LeiturasDaConexao(m);
    paginas.push_back(static_cast<double>(bench::Paginas(m).gravadas - paginasAntes));
    indice.push_back(static_cast<double>(lidas.indice - lidasAntes.indice));
    sequencial.push_back(static_cast<double>(lidas.sequencial - lidasAntes.sequencial));
    tempos.push_back(std::chrono::duration<double, std::milli>(fim - inicio).count());
    if (nrVenda != vendasAntes + r + 1 || m.TotalVendaTemporaria() != 0 || m.TotalDaVenda(nrVenda) <= 0) {
      std::fprintf(stderr, "a venda %d não foi fechada como esperado\n", nrVenda);
      return false;
    }
  }
  if (figuras) {
    figuras->mediana = bench::Mediana(tempos);
    figuras->p90 = bench::Percentil90(tempos);
    figuras->paginas = bench::Mediana(paginas);
    figuras->indice = bench::Mediana(indice);
    figuras->sequencial = bench::Mediana(sequencial);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const bool assincrono = bench::Assincrono(argc, argv);
  setenv("COMPUTERNAME", kComputador, 1);
  bench::TBancoDoBench banco(assincrono);
  std::vector<TFiguras> figuras;
  {
    pdv::TModuloDadosVendas m;
    if (!bench::Abrir(m, banco)) return 1;
    bench::CriarProdutos(m);
    std::mt19937 sorteio(12345);
    for (int vendas : kVendasGravadas) {
      const auto inicio = std::chrono::steady_clock::now();
      bench::GuardarVendasDepressa(m, banco, vendas, kItensPorVendaGravada, kComputador);
      std::printf("%d vendas gravadas em %.1f s\n", vendas,
                  std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count());
      TFiguras f;
      f.vendas = vendas;
      if (!Fechar(m, sorteio, kAquecimento, nullptr) || !Fechar(m, sorteio, kRepeticoes, &f)) return 1;
      figuras.push_back(f);
    }
    std::printf("%d produtos, %d fechamentos de vendas de %d itens para cada quantidade de vendas\n%s, %s\n",
                bench::kProdutos, kRepeticoes, kItensPorVenda, bench::DescreverBanco(m, banco).c_str(),
                bench::Carga().c_str());
    pdv::ModuloDadosVendas = nullptr;
  }

  std::printf("  %-16s  %-22s  %-8s  %-24s\n", "vendas gravadas", "mediana (p90)", "páginas",
              "registros lidos (índice, ordem)");
  for (const TFiguras& f : figuras)
    std::printf("  %-16d  %7.3f ms (%7.3f)  %8.0f  %11.0f %11.0f\n", f.vendas, f.mediana, f.p90, f.paginas,
                f.indice, f.sequencial);
  const TFiguras& menor = figuras.front();
  const TFiguras& maior = figuras.back();
  const double crescimento = maior.mediana / menor.mediana;
  std::printf("  meta com %d vendas gravadas < %.0f ms: %s\n", maior.vendas, kMetaMs,
              maior.mediana < kMetaMs ? "ok" : "ACIMA DA META");
  std::printf("  meta %d vendas / %d vendas <= %.1f: %.2f %s\n", maior.vendas, menor.vendas, kMetaCrescimento,
              crescimento, crescimento <= kMetaCrescimento ? "ok" : "ACIMA DA META");
  return 0;
}
