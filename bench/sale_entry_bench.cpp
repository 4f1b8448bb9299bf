// Adding one item to the cart at data-module level, with 100,000 products,
// 1,000 and then 100,000 sales stored, and 3, 50 or 500 items already in the
// cart: by product code, by 13-digit bar code and by description prefix.
// Runs the sales screen's road without the screen: quantity prefix, entry
// sorting, product search, checks and cart insert (committed at once), then
// the cart and its total as the screen shows them. The item added is taken
// out again, not timed, so that the cart keeps its size. Targets (median,
// asynchronous writes): code or bar code under 1 ms, prefix under 5 ms, with
// 500 items in the cart as with 3.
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

constexpr int kVendasGravadas[] = {1000, 100000};
constexpr int kItensNoCarrinho[] = {3, 50, 500};
constexpr int kRepeticoes = 100;
constexpr int kCommits = 50;
constexpr const char* kComputador = "PDV-BENCH";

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

constexpr size_t kModosN = std::size(kModos);
constexpr size_t kCarrinhosN = std::size(kItensNoCarrinho);
constexpr size_t kVendasN = std::size(kVendasGravadas);

// Median and 90th percentile of each mode and cart size, and the commit of a
// one-row update, for one number of stored sales and one way of writing.
struct TFiguras {
  bool medidas = false;
  double mediana[kModosN][kCarrinhosN] = {}, p90[kModosN][kCarrinhosN] = {};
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
  m.AtualizarVendaTemporaria();
  const double total = m.TotalDoCarrinho();
  const auto fim = std::chrono::steady_clock::now();
  if (!adicionou || total <= 0) return -1;
  return std::chrono::duration<double, std::milli>(fim - inicio).count();
}

// A new sale with `itens` items in the cart, the cart shown.
void EncherCarrinho(pdv::TModuloDadosVendas& m, std::mt19937& sorteio, int itens) {
  std::uniform_int_distribution<int> produto(1, kProdutos);
  m.LimparVendaTemporaria();
  m.FecharVendaTemporaria();
  for (int i = 0; i < itens; ++i) {
    const int codigo = produto(sorteio);
    m.InserirItemTemporario(codigo, "PRODUTO " + Seis(codigo), "UN", 1, bench::PrecoDoProduto(codigo));
  }
  m.AbrirVendaTemporaria();
}

bool Medir(pdv::TModuloDadosVendas& m, TFiguras& figuras) {
  std::mt19937 sorteio(12345);
  std::uniform_int_distribution<int> produto(1, kProdutos);
  for (size_t c = 0; c < kCarrinhosN; ++c) {
    EncherCarrinho(m, sorteio, kItensNoCarrinho[c]);
    for (size_t k = 0; k < kModosN; ++k) {
      std::vector<double> tempos;
      for (int r = 0; r < kRepeticoes; ++r) {
        const std::string texto = kModos[k].entrada(produto(sorteio));
        const double ms = EntradaDeItem(m, texto);
        if (ms < 0) {
          std::fprintf(stderr, "item não adicionado: %s\n", texto.c_str());
          return false;
        }
        tempos.push_back(ms);
        // Out again, so that the cart keeps its size.
        m.qry_Vendas_Temp->ExcluirLinha(m.qry_Vendas_Temp->rowCount() - 1);
      }
      figuras.mediana[k][c] = bench::Mediana(tempos);
      figuras.p90[k][c] = bench::Percentil90(tempos);
    }
  }
  m.LimparVendaTemporaria();
  m.FecharVendaTemporaria();
  figuras.commit = bench::CommitDeUmaLinha(m, kCommits);
  figuras.medidas = true;
  return true;
}

std::string Ms(double mediana, double p90) {
  char texto[64];
  std::snprintf(texto, sizeof texto, p90 < 0 ? "%7.3f ms" : "%7.3f ms (%7.3f)", mediana, p90);
  return texto;
}

// One table per way of writing: a row per mode and cart size, a column per
// number of stored sales.
void Imprimir(const char* escrita, const TFiguras (&figuras)[kVendasN]) {
  bool alguma = false;
  for (const TFiguras& f : figuras) alguma = alguma || f.medidas;
  if (!alguma) return;
  std::printf("  escrita %-42s", escrita);
  for (int vendas : kVendasGravadas) std::printf("  %-21s", (std::to_string(vendas) + " vendas").c_str());
  std::printf("\n");
  for (size_t k = 0; k < kModosN; ++k)
    for (size_t c = 0; c < kCarrinhosN; ++c) {
      // Padded by hand: printf counts the accented letters' bytes.
      const std::string modo = std::string("por ") + kModos[k].nome;
      std::printf("    %s%*s %4d no carrinho", modo.c_str(),
                  static_cast<int>(26 - QString::fromStdString(modo).size()), "", kItensNoCarrinho[c]);
      for (const TFiguras& f : figuras)
        std::printf("  %-21s", f.medidas ? Ms(f.mediana[k][c], f.p90[k][c]).c_str() : "-");
      std::printf("\n");
    }
  std::printf("    %-46s", "commit de uma linha (disco)");
  for (const TFiguras& f : figuras) std::printf("  %-21s", f.medidas ? Ms(f.commit, -1).c_str() : "-");
  std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  setenv("COMPUTERNAME", kComputador, 1);
  bench::TBancoDoBench banco(/*assincrono=*/true);
  TFiguras assincrona[kVendasN], forcada[kVendasN];
  {
    pdv::TModuloDadosVendas m;
    if (!bench::Abrir(m, banco)) return 1;
    bench::CriarProdutos(m);
    for (size_t v = 0; v < kVendasN; ++v) {
      bench::GuardarVendasDepressa(m, banco, kVendasGravadas[v], 5, kComputador);
      if (banco.Existente()) {
        if (!Medir(m, bench::EscritaForcada(m) ? forcada[v] : assincrona[v])) return 1;
        continue;
      }
      if (!bench::DefinirEscritaForcada(m, banco, false) || !Medir(m, assincrona[v]) ||
          !bench::DefinirEscritaForcada(m, banco, true) || !Medir(m, forcada[v])) {
        std::fprintf(stderr, "não foi possível medir com escrita assíncrona e forçada\n");
        return 1;
      }
    }
    std::printf("%d produtos, %d itens por medida\n%s, %s\n", kProdutos, kRepeticoes,
                bench::DescreverBanco(m, banco).c_str(), bench::Carga().c_str());
    pdv::ModuloDadosVendas = nullptr;
  }

  std::printf("  mediana (p90)\n");
  Imprimir("assíncrona", assincrona);
  Imprimir("forçada", forcada);
  for (size_t v = 0; v < kVendasN; ++v) {
    const TFiguras& f = assincrona[v];
    if (!f.medidas) continue;
    for (size_t k = 0; k < kModosN; ++k) {
      const double maior = f.mediana[k][kCarrinhosN - 1];
      std::printf("  meta por %s com %d no carrinho e %d vendas (assíncrona) < %.0f ms: %s;"
                  " %d / %d no carrinho: %.2f\n",
                  kModos[k].nome, kItensNoCarrinho[kCarrinhosN - 1], kVendasGravadas[v], kModos[k].meta,
                  maior < kModos[k].meta ? "ok" : "ACIMA DA META", kItensNoCarrinho[kCarrinhosN - 1],
                  kItensNoCarrinho[0], maior / f.mediana[k][0]);
    }
  }
  return 0;
}
