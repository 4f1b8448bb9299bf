// Adding one item to the cart at data-module level, with 100,000 products:
// by product code, by 13-digit bar code and by description prefix. Runs the
// sales screen's road without the screen: quantity prefix, entry sorting,
// product search, checks and cart insert (committed at once), then the cart
// reopened and summed. Targets (median, asynchronous writes): code or bar
// code under 1 ms, prefix under 5 ms.
//
// Each item commits once, so with forced writes it waits for the disk: the
// bench's own database is measured with asynchronous and then forced writes,
// and the disk's own commit time (the commit of a one-row update) is printed
// beside them. An existing database is measured as it writes.
//
//   [ORV_BENCH_BANCO=... ORV_BENCH_SENHA=...] build/bench/sale_entry_bench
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

constexpr int kRepeticoes = 200;
constexpr int kItensPorVenda = 20;
constexpr int kCommits = 50;

struct TModo {
  const char* nome;
  std::string (*entrada)(int);
  double meta;  // ms, with asynchronous writes
};

const TModo kModos[] = {
    {"código", [](int i) { return std::to_string(i); }, 1.0},
    {"código de barras", [](int i) { return "789" + std::string(4, '0') + Seis(i); }, 1.0},
    {"prefixo da descrição", [](int i) { return "PRODUTO " + Seis(i); }, 5.0},
};

// Median and 90th percentile of each mode, and the commit of a one-row update.
struct TFiguras {
  bool medidas = false;
  double mediana[std::size(kModos)] = {}, p90[std::size(kModos)] = {};
  double commit = 0;
};

// One item entry as the sales screen runs it; the time in ms, or -1 when the
// item was not added.
double EntradaDeItem(pdv::TModuloDadosVendas& m, std::string texto) {
  const auto inicio = std::chrono::steady_clock::now();
  const double quantidade = pdv::LerQuantidade(m, texto);
  int32_t codigo = 0;
  std::string barras;
  pdv::InterpretarEntradaProduto(texto, codigo, barras);
  m.BuscarProdutos(texto, barras, codigo);
  const bool adicionou = pdv::AdicionarItem(m, quantidade);
  m.AbrirVendaTemporaria();
  const double total = m.TotalVendaTemporaria();
  const auto fim = std::chrono::steady_clock::now();
  if (!adicionou || total <= 0) return -1;
  return std::chrono::duration<double, std::milli>(fim - inicio).count();
}

bool Medir(pdv::TModuloDadosVendas& m, TFiguras& figuras) {
  std::mt19937 sorteio(12345);
  std::uniform_int_distribution<int> produto(1, kProdutos);
  for (size_t k = 0; k < std::size(kModos); ++k) {
    std::vector<double> tempos;
    for (int r = 0; r < kRepeticoes; ++r) {
      if (r % kItensPorVenda == 0) m.LimparVendaTemporaria();  // a new sale, not timed
      const std::string texto = kModos[k].entrada(produto(sorteio));
      const double ms = EntradaDeItem(m, texto);
      if (ms < 0) {
        std::fprintf(stderr, "item não adicionado: %s\n", texto.c_str());
        return false;
      }
      tempos.push_back(ms);
    }
    figuras.mediana[k] = bench::Mediana(tempos);
    figuras.p90[k] = bench::Percentil90(tempos);
  }
  m.LimparVendaTemporaria();
  figuras.commit = bench::CommitDeUmaLinha(m, kCommits);
  figuras.medidas = true;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  bench::TBancoDoBench banco(/*assincrono=*/true);
  TFiguras figuras[2];  // asynchronous, forced writes
  {
    pdv::TModuloDadosVendas m;
    if (!bench::Abrir(m, banco)) return 1;
    bench::CriarProdutos(m);
    std::printf("%d produtos, %d itens por modo\n%s\n", kProdutos, kRepeticoes,
                bench::DescreverBanco(m, banco).c_str());
    if (banco.Existente()) {
      const bool forcada = bench::DescreverBanco(m, banco).find("forçada") != std::string::npos;
      if (!Medir(m, figuras[forcada ? 1 : 0])) return 1;
    } else {
      if (!Medir(m, figuras[0])) return 1;
      if (!bench::DefinirEscritaForcada(m, banco, true)) {
        std::fprintf(stderr, "não foi possível ligar a escrita forçada\n");
        return 1;
      }
      if (!Medir(m, figuras[1])) return 1;
    }
    pdv::ModuloDadosVendas = nullptr;
  }

  std::printf("  %-30s  %-21s  %-21s\n", "mediana (p90)", "escrita assíncrona", "escrita forçada");
  auto linha = [&](const std::string& nome, auto valor) {
    std::printf("  %-30s", nome.c_str());
    for (const TFiguras& f : figuras) {
      if (f.medidas) std::printf("  %-21s", valor(f).c_str());
      else std::printf("  %-21s", "-");
    }
    std::printf("\n");
  };
  auto ms = [](double mediana, double p90) {
    char texto[64];
    std::snprintf(texto, sizeof texto, p90 < 0 ? "%7.3f ms" : "%7.3f ms (%7.3f)", mediana, p90);
    return std::string(texto);
  };
  for (size_t k = 0; k < std::size(kModos); ++k)
    linha(std::string("por ") + kModos[k].nome, [&](const TFiguras& f) { return ms(f.mediana[k], f.p90[k]); });
  linha("commit de uma linha (disco)", [&](const TFiguras& f) { return ms(f.commit, -1); });
  if (figuras[0].medidas)
    for (size_t k = 0; k < std::size(kModos); ++k)
      std::printf("  meta por %s (assíncrona) < %.0f ms: %s\n", kModos[k].nome, kModos[k].meta,
                  figuras[0].mediana[k] < kModos[k].meta ? "ok" : "ACIMA DA META");
  return 0;
}
