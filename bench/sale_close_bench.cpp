// Closing a 50-item sale at data-module level, with 100,000 products and
// 1,000 or 100,000 sales already stored: the sale number taken, then the
// payments, the sale and its items, the cart removal, "FECHADA" and the stock
// stored in one transaction (what the closing does after the operator's
// confirmation). Filling the cart is not timed. Targets (median): under 20 ms
// with 100,000 sales stored, and within 1.3 times the figure with 1,000: the
// closing must not grow with the sales stored.
//
// Each number of sales has a database of its own, and their closings take
// turns, so that a busy machine weighs on both alike. An existing database
// (ORV_BENCH_BANCO) is measured at 1,000 and then at 100,000 sales.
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
#include <memory>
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
constexpr int kAquecimento = 3;  // closings not counted
constexpr int kRepeticoes = 41;
constexpr double kMetaMs = 20;
constexpr double kMetaCrescimento = 1.3;
constexpr const char* kComputador = "PDV-BENCH";

// The closings of one number of stored sales.
struct TMedidas {
  int vendas = 0;
  std::vector<double> tempos, paginas, indice, sequencial;
};

// One closing of a cart of kItensPorVenda random items, its figures added
// to `medidas` when given; false when it failed (its message printed).
bool Fechar(pdv::TModuloDadosVendas& m, std::mt19937& sorteio, TMedidas* medidas) {
  pdv::ModuloDadosVendas = &m;
  std::uniform_int_distribution<int> produto(1, bench::kProdutos);
  std::uniform_int_distribution<int> quantidade(1, 3);
  m.LimparVendaTemporaria();
  for (int i = 0; i < kItensPorVenda; ++i) {
    const int codigo = produto(sorteio), qtde = quantidade(sorteio);
    m.InserirItemTemporario(codigo, "PRODUTO " + bench::Seis(codigo), "UN", qtde, bench::PrecoDoProduto(codigo));
  }
  const double total = m.TotalVendaTemporaria();
  const int vendasAntes = bench::ValorDoBanco(m, "SELECT COUNT(*) FROM VENDAMANUAL").toInt();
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
  if (medidas) {
    medidas->tempos.push_back(std::chrono::duration<double, std::milli>(fim - inicio).count());
    medidas->paginas.push_back(static_cast<double>(bench::Paginas(m).gravadas - paginasAntes));
    medidas->indice.push_back(static_cast<double>(lidas.indice - lidasAntes.indice));
    medidas->sequencial.push_back(static_cast<double>(lidas.sequencial - lidasAntes.sequencial));
  }
  if (nrVenda != vendasAntes + 1 || m.TotalVendaTemporaria() != 0 || m.TotalDaVenda(nrVenda) <= 0) {
    std::fprintf(stderr, "a venda %d não foi fechada como esperado\n", nrVenda);
    return false;
  }
  return true;
}

// The database of one number of stored sales, open.
struct TBase {
  std::unique_ptr<bench::TBancoDoBench> banco;
  std::unique_ptr<pdv::TModuloDadosVendas> m;
};

TBase AbrirBase(bool assincrono, const std::string& nome) {
  TBase b{std::make_unique<bench::TBancoDoBench>(assincrono, nome), std::make_unique<pdv::TModuloDadosVendas>()};
  if (!bench::Abrir(*b.m, *b.banco)) std::exit(1);
  bench::CriarProdutos(*b.m);
  return b;
}

void Guardar(TBase& b, int vendas) {
  const auto inicio = std::chrono::steady_clock::now();
  bench::GuardarVendasDepressa(*b.m, *b.banco, vendas, kItensPorVendaGravada, kComputador);
  std::printf("%d vendas gravadas em %.1f s\n", vendas,
              std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count());
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const bool assincrono = bench::Assincrono(argc, argv);
  setenv("COMPUTERNAME", kComputador, 1);
  std::mt19937 sorteio(12345);
  std::vector<TMedidas> medidas;
  std::string descricao;
  {
    std::vector<TBase> bases;
    if (!bench::Ambiente("ORV_BENCH_BANCO").empty()) {
      bases.push_back(AbrirBase(assincrono, ""));
      for (int vendas : kVendasGravadas) {
        Guardar(bases[0], vendas);
        TMedidas& medida = medidas.emplace_back();
        medida.vendas = vendas;
        for (int r = 0; r < kAquecimento + kRepeticoes; ++r)
          if (!Fechar(*bases[0].m, sorteio, r < kAquecimento ? nullptr : &medida)) return 1;
      }
    } else {
      for (int vendas : kVendasGravadas) {
        bases.push_back(AbrirBase(assincrono, "-" + std::to_string(vendas)));
        Guardar(bases.back(), vendas);
        medidas.emplace_back().vendas = vendas;
      }
      for (int r = 0; r < kAquecimento + kRepeticoes; ++r)
        for (size_t b = 0; b < bases.size(); ++b)
          if (!Fechar(*bases[b].m, sorteio, r < kAquecimento ? nullptr : &medidas[b])) return 1;
    }
    descricao = bench::DescreverBanco(*bases.back().m, *bases.back().banco);
    pdv::ModuloDadosVendas = nullptr;
  }

  std::printf("%d produtos, %d fechamentos de vendas de %d itens para cada quantidade de vendas\n%s, %s\n",
              bench::kProdutos, kRepeticoes, kItensPorVenda, descricao.c_str(), bench::Carga().c_str());
  std::printf("  %-16s  %-22s  %-8s  %-24s\n", "vendas gravadas", "mediana (p90)", "páginas",
              "registros lidos (índice, ordem)");
  for (const TMedidas& f : medidas)
    std::printf("  %-16d  %7.3f ms (%7.3f)  %8.0f  %11.0f %11.0f\n", f.vendas, bench::Mediana(f.tempos),
                bench::Percentil90(f.tempos), bench::Mediana(f.paginas), bench::Mediana(f.indice),
                bench::Mediana(f.sequencial));
  const double menor = bench::Mediana(medidas.front().tempos), maior = bench::Mediana(medidas.back().tempos);
  std::printf("  meta com %d vendas gravadas < %.0f ms: %s\n", medidas.back().vendas, kMetaMs,
              maior < kMetaMs ? "ok" : "ACIMA DA META");
  std::printf("  meta %d vendas / %d vendas <= %.1f: %.2f %s\n", medidas.back().vendas, medidas.front().vendas,
              kMetaCrescimento, maior / menor, maior / menor <= kMetaCrescimento ? "ok" : "ACIMA DA META");
  return 0;
}
