// Adding one item to the cart at data-module level, with 100,000 products:
// by product code, by 13-digit bar code and by description prefix. Runs the
// sales screen's road without the screen: quantity prefix, entry sorting,
// product search, checks and cart insert, then the cart reopened and summed.
// Targets (median): code or bar code under 1 ms, prefix under 5 ms.
//
//   [ORV_BENCH_BANCO=... ORV_BENCH_SENHA=...] build/bench/sale_entry_bench [--async]
//   (see bench_database.h)
#include <QCoreApplication>
#include <QSqlQueryModel>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_database.h"
#include "pos/data/cart_model.h"
#include "pos/data/data_module.h"
#include "pos/sale/item_entry.h"

namespace {

using bench::kProdutos;
using bench::Seis;

constexpr int kRepeticoes = 100;
constexpr int kItensPorVenda = 20;

struct TModo {
  const char* nome;
  std::string (*entrada)(int);
};

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const bool assincrono = bench::Assincrono(argc, argv);
  bench::TBancoDoBench banco(assincrono);
  {
    pdv::TModuloDadosVendas m;
    if (!bench::Abrir(m, banco)) return 1;
    bench::CriarProdutos(m);

    const TModo modos[] = {
        {"código", [](int i) { return std::to_string(i); }},
        {"código de barras", [](int i) { return "789" + std::string(4, '0') + Seis(i); }},
        {"prefixo da descrição", [](int i) { return "PRODUTO " + Seis(i); }},
    };
    const double metas[] = {1.0, 1.0, 5.0};
    std::mt19937 sorteio(12345);
    std::uniform_int_distribution<int> produto(1, kProdutos);
    std::printf("%d produtos, %d itens por modo\n%s\n", kProdutos, kRepeticoes,
                bench::DescreverBanco(m, banco).c_str());
    for (size_t k = 0; k < std::size(modos); ++k) {
      std::vector<double> tempos;
      m.LimparVendaTemporaria();
      for (int r = 0; r < kRepeticoes; ++r) {
        if (r % kItensPorVenda == 0) m.LimparVendaTemporaria();  // a new sale, not timed
        std::string texto = modos[k].entrada(produto(sorteio));
        const auto inicio = std::chrono::steady_clock::now();
        double quantidade = pdv::LerQuantidade(m, texto);
        int32_t codigo = 0;
        std::string barras;
        pdv::InterpretarEntradaProduto(texto, codigo, barras);
        m.BuscarProdutos(texto, barras, codigo);
        const bool adicionou = pdv::AdicionarItem(m, quantidade);
        m.AbrirVendaTemporaria();
        const double total = m.TotalVendaTemporaria();
        const auto fim = std::chrono::steady_clock::now();
        if (!adicionou || total <= 0) {
          std::fprintf(stderr, "item não adicionado: %s\n", modos[k].entrada(0).c_str());
          return 1;
        }
        tempos.push_back(std::chrono::duration<double, std::milli>(fim - inicio).count());
      }
      const double mediana = bench::Mediana(tempos);
      std::printf("  por %-22s mediana %7.3f ms  p90 %7.3f ms  meta < %.0f ms  %s\n",
                  modos[k].nome, mediana, bench::Percentil90(tempos), metas[k],
                  mediana < metas[k] ? "ok" : "ACIMA DA META");
    }
    m.LimparVendaTemporaria();
    pdv::ModuloDadosVendas = nullptr;
  }
  return 0;
}
