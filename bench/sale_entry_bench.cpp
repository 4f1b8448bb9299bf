// Adding one item to the cart at data-module level, with 100,000 products:
// by product code, by 13-digit bar code and by description prefix. Runs the
// sales screen's road without the screen: quantity prefix, entry sorting,
// product search, checks and cart insert, then the cart reopened and summed.
// Targets (median): code or bar code under 1 ms, prefix under 5 ms.
//
//   build/bench/sale_entry_bench [--async]
// --async turns the database's forced writes off (as the tests do); by
// default the file keeps the engine's forced writes, as an installation has.
#include <QCoreApplication>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "pos/data/cart_model.h"
#include "pos/data/data_module.h"
#include "pos/screens/item_entry.h"

namespace {

constexpr int kProdutos = 100000;
constexpr int kRepeticoes = 100;
constexpr int kItensPorVenda = 20;

bool Executar(const std::string& comando) { return std::system(comando.c_str()) == 0; }

// Product i: code i, bar code "789" + 10 digits, description "PRODUTO " + 6 digits.
std::string Seis(int i) {
  char t[16];
  std::snprintf(t, sizeof t, "%06d", i);
  return t;
}

void CriarProdutos(pdv::TModuloDadosVendas& m) {
  QSqlQuery q(m.Conexao.Banco());
  const bool ok = q.exec(
      "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= " + QString::number(kProdutos) +
      ") DO BEGIN INSERT INTO PRODUTO (CDPRODUTO, PRODUTO, UNIDADE, CODBARRAS, NCM, CFOP, CSOSN,"
      " VLPRECOVENDA, QTESTOQUE) VALUES (:I, 'PRODUTO ' || LPAD(:I, 6, '0'), 'UN',"
      " '789' || LPAD(:I, 10, '0'), '22021000', '5102', '102', 1.25 + MOD(:I, 100), 1000000);"
      " I = I + 1; END END");
  if (!ok) {
    std::fprintf(stderr, "falha ao criar produtos\n");
    std::exit(1);
  }
  m.Transacao.Commit();
  q.exec("SET STATISTICS INDEX IX_PRODUTO_PRODUTO");
  q.exec("SET STATISTICS INDEX IX_PRODUTO_CODBARRAS");
}

struct TModo {
  const char* nome;
  std::string (*entrada)(int);
};

double Mediana(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}
double Percentil90(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() * 9 / 10];
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const bool assincrono = argc > 1 && std::string(argv[1]) == "--async";
  const auto pasta = std::filesystem::temp_directory_path() /
                     ("orvelin-bench-" + std::to_string(QCoreApplication::applicationPid()));
  std::filesystem::create_directories(pasta);
  const std::string banco = (pasta / "BANCO.FDB").string();
  if (!Executar("'" ORV_SOURCE_DIR "/scripts/create-database' '" + banco + "' --demo > '" +
                (pasta / "criar.log").string() + "' 2>&1") ||
      (assincrono && !Executar("gfix -write async '" + banco + "'"))) {
    std::fprintf(stderr, "não foi possível criar o banco em %s\n", banco.c_str());
    return 1;
  }
  std::ofstream(pasta / "Config.INI") << "[BANCO]\r\nLOCAL=" << banco << "\r\n";

  {
    pdv::TModuloDadosVendas m;
    pdv::ModuloDadosVendas = &m;
    m.DiretorioPrograma = pasta.string();
    m.DataModuleCreate();
    if (!m.Conexao.Connected()) return 1;
    m.ExecutarSQL("DELETE", "PRODUTO", {}, {}, {{"ATIVO", "S"}});  // only the bench's products
    CriarProdutos(m);

    const TModo modos[] = {
        {"código", [](int i) { return std::to_string(i); }},
        {"código de barras", [](int i) { return "789" + std::string(4, '0') + Seis(i); }},
        {"prefixo da descrição", [](int i) { return "PRODUTO " + Seis(i); }},
    };
    const double metas[] = {1.0, 1.0, 5.0};
    std::mt19937 sorteio(12345);
    std::uniform_int_distribution<int> produto(1, kProdutos);
    std::printf("%d produtos, %d itens por modo, escrita %s\n", kProdutos, kRepeticoes,
                assincrono ? "assíncrona" : "forçada (padrão do banco)");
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
      const double mediana = Mediana(tempos);
      std::printf("  por %-22s mediana %7.3f ms  p90 %7.3f ms  meta < %.0f ms  %s\n",
                  modos[k].nome, mediana, Percentil90(tempos), metas[k],
                  mediana < metas[k] ? "ok" : "ACIMA DA META");
    }
    m.LimparVendaTemporaria();
    pdv::ModuloDadosVendas = nullptr;
  }
  std::filesystem::remove_all(pasta);
  return 0;
}
