// bench/bench_database.h - what the data-module benchmarks share: a database
// made by scripts/create-database in a folder of its own, 100,000 products
// in place of the demo ones, and the figures they print.
//
// --async turns the database's forced writes off (as the tests do); by
// default the file keeps the engine's forced writes, as an installation has.
#pragma once
#include <QCoreApplication>
#include <QSqlQuery>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "pos/data/data_module.h"

namespace bench {

constexpr int kProdutos = 100000;

// Product i: code i, bar code "789" + 10 digits, description "PRODUTO " + 6
// digits, price 1,25 + i mod 100, a stock that never runs out.
inline std::string Seis(int i) {
  char t[16];
  std::snprintf(t, sizeof t, "%06d", i);
  return t;
}
inline double PrecoDoProduto(int i) { return 1.25 + i % 100; }

// Runs a statement and commits it; a failure ends the benchmark.
inline void ExecutarOuSair(pdv::TModuloDadosVendas& m, const QString& sql, const char* oque) {
  QSqlQuery q(m.Conexao.Banco());
  if (!q.exec(sql)) {
    std::fprintf(stderr, "falha ao criar %s\n", oque);
    std::exit(1);
  }
  q.finish();
  m.Transacao.Commit();
}

// The database of one run, with its "Config.INI", removed at the end.
class TBancoDoBench {
 public:
  explicit TBancoDoBench(bool assincrono)
      : FPasta(std::filesystem::temp_directory_path() /
               ("orvelin-bench-" + std::to_string(QCoreApplication::applicationPid()))) {
    std::filesystem::create_directories(FPasta);
    const std::string banco = (FPasta / "BANCO.FDB").string();
    if (!Executar("'" ORV_SOURCE_DIR "/scripts/create-database' '" + banco + "' --demo > '" +
                  (FPasta / "criar.log").string() + "' 2>&1") ||
        (assincrono && !Executar("gfix -write async '" + banco + "'"))) {
      std::fprintf(stderr, "não foi possível criar o banco em %s\n", banco.c_str());
      std::exit(1);
    }
    std::ofstream(FPasta / "Config.INI") << "[BANCO]\r\nLOCAL=" << banco << "\r\n";
  }
  ~TBancoDoBench() { std::filesystem::remove_all(FPasta); }
  TBancoDoBench(const TBancoDoBench&) = delete;
  TBancoDoBench& operator=(const TBancoDoBench&) = delete;

  std::string Pasta() const { return FPasta.string(); }

 private:
  static bool Executar(const std::string& comando) { return std::system(comando.c_str()) == 0; }
  std::filesystem::path FPasta;
};

// Opens the module on the bench's database; false when it could not connect.
inline bool Abrir(pdv::TModuloDadosVendas& m, const TBancoDoBench& banco) {
  pdv::ModuloDadosVendas = &m;
  m.DiretorioPrograma = banco.Pasta();
  m.DataModuleCreate();
  return m.Conexao.Connected();
}

// Replaces the demo products by kProdutos products.
inline void CriarProdutos(pdv::TModuloDadosVendas& m) {
  m.ExecutarSQL("DELETE", "PRODUTO", {}, {}, {{"ATIVO", "S"}});
  ExecutarOuSair(
      m,
      "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= " + QString::number(kProdutos) +
          ") DO BEGIN INSERT INTO PRODUTO (CDPRODUTO, PRODUTO, UNIDADE, CODBARRAS, NCM, CFOP, CSOSN,"
          " VLPRECOVENDA, QTESTOQUE) VALUES (:I, 'PRODUTO ' || LPAD(:I, 6, '0'), 'UN',"
          " '789' || LPAD(:I, 10, '0'), '22021000', '5102', '102', 1.25 + MOD(:I, 100), 1000000);"
          " I = I + 1; END END",
      "produtos");
  ExecutarOuSair(m, "SET STATISTICS INDEX IX_PRODUTO_PRODUTO", "estatísticas");
  ExecutarOuSair(m, "SET STATISTICS INDEX IX_PRODUTO_CODBARRAS", "estatísticas");
}

inline bool Assincrono(int argc, char** argv) {
  return argc > 1 && std::string(argv[1]) == "--async";
}
inline const char* NomeDaEscrita(bool assincrono) {
  return assincrono ? "assíncrona" : "forçada (padrão do banco)";
}

inline double Mediana(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}
inline double Percentil90(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() * 9 / 10];
}

}  // namespace bench
