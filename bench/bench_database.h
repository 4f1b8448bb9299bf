// bench/bench_database.h - what the data-module benchmarks share: a database
// made by scripts/create-database in a folder of its own, or an existing one;
// 100,000 products in place of the demo ones, stored sales, and the figures
// they print.
//
// --async turns the new database's forced writes off (as the tests do); by
// default the file keeps the engine's forced writes, as an installation has.
//
// ORV_BENCH_BANCO names an existing database instead (a file, or "host:path"
// through a Firebird server), with SYSDBA's password in ORV_BENCH_SENHA (else
// ISC_PASSWORD). The benchmark writes its products and sales into it (once:
// a later run finds them there), so name one made for it, for example by
// scripts/create-database HOST:PATH --demo.
#pragma once
#include <QCoreApplication>
#include <QSqlQuery>
#include <QVariant>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "pos/data/data_module.h"
#include "test_support/build_paths.h"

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

inline std::string Ambiente(const char* nome) {
  const char* valor = std::getenv(nome);
  return valor ? valor : "";
}

// The database of one run and the folder of its "Config.INI", removed at the
// end (an existing database is left where it is).
class TBancoDoBench {
 public:
  // `nome` tells apart the databases of one run.
  explicit TBancoDoBench(bool assincrono, const std::string& nome = "")
      : FPasta(std::filesystem::temp_directory_path() /
               ("orvelin-bench-" + std::to_string(QCoreApplication::applicationPid()) + nome)),
        FExistente(Ambiente("ORV_BENCH_BANCO")) {
    std::filesystem::create_directories(FPasta);
    if (!FExistente.empty()) {
      std::string senha = Ambiente("ORV_BENCH_SENHA");
      if (senha.empty()) senha = Ambiente("ISC_PASSWORD");
      std::ofstream(FPasta / "Config.INI") << "[BANCO]\r\nLOCAL=" << FExistente << "\r\n"
                                           << (senha.empty() ? "" : "SENHA=" + senha + "\r\n");
      std::filesystem::permissions(FPasta / "Config.INI", std::filesystem::perms::owner_read |
                                                              std::filesystem::perms::owner_write);
      return;
    }
    const std::string banco = (FPasta / "BANCO.FDB").string();
    if (!Executar("'" + orv::teste::PastaFontes() + "/scripts/create-database' '" + banco + "' --demo > '" +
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
  // True when the figures are of a database named by ORV_BENCH_BANCO.
  bool Existente() const { return !FExistente.empty(); }
  std::string Arquivo() const { return (FPasta / "BANCO.FDB").string(); }
  // Which database the figures are of.
  std::string Nome() const {
    return FExistente.empty() ? (FPasta / "BANCO.FDB").string() + " (criado agora, motor embutido)"
                              : FExistente + " (existente, de ORV_BENCH_BANCO)";
  }

 private:
  static bool Executar(const std::string& comando) { return std::system(comando.c_str()) == 0; }
  std::filesystem::path FPasta;
  std::string FExistente;
};

// Opens the module on the bench's database; false when it could not connect.
inline bool Abrir(pdv::TModuloDadosVendas& m, const TBancoDoBench& banco) {
  pdv::ModuloDadosVendas = &m;
  m.DiretorioPrograma = banco.Pasta();
  m.DataModuleCreate();
  return m.Conexao.Connected();
}

// The first column of the first row of `sql`.
inline QVariant ValorDoBanco(pdv::TModuloDadosVendas& m, const QString& sql) {
  QSqlQuery q(m.Conexao.Banco());
  const QVariant valor = q.exec(sql) && q.next() ? q.value(0) : QVariant();
  q.finish();
  m.Transacao.Commit();
  return valor;
}

// Replaces the demo products by kProdutos products (an existing database may
// have them from an earlier run).
inline void CriarProdutos(pdv::TModuloDadosVendas& m) {
  if (ValorDoBanco(m, "SELECT COUNT(*) FROM PRODUTO WHERE CDPRODUTO = " + QString::number(kProdutos) +
                          " AND PRODUTO = 'PRODUTO " + QString::fromStdString(Seis(kProdutos)) + "'")
          .toInt() > 0)
    return;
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

// Stores sales numbered from the next one up to `ate` in one statement (100,000
// in a few seconds), as a shop's closings and NFC-e leave them: `itens` items
// each of products 1 to `produtos` (items first: the sale's trigger sums
// them), "FECHADA", its stock taken, one payment of `computador`, 100 sales
// a day up to today, and an authorised NFC-e (the next numbers, a key, a
// protocol and a file name; NRULTIMANFCE follows them). The statistics of
// the indexes are left as the shop's database has them.
inline void GuardarVendas(pdv::TModuloDadosVendas& m, int ate, int itens, int produtos,
                          const char* computador) {
  const QString n = QString::number(ate), c = QString::fromLatin1(computador);
  // The count of stored sales gets one row for all of them, as a shop's
  // database holds it folded, not one each to fold and clean up while the
  // benches measure.
  m.Conexao.EsquecerComandos();  // none may hold the sales' table
  ExecutarOuSair(m, "ALTER TRIGGER VENDAMANUAL_AID INACTIVE", "vendas");
  ExecutarOuSair(
      m,
      "EXECUTE BLOCK AS DECLARE V INTEGER; DECLARE N INTEGER; DECLARE I INTEGER; DECLARE K VARCHAR(44);"
      " BEGIN"
      " SELECT COALESCE(MAX(NRVENDA), 0) + 1, COALESCE(MAX(NRO_NFCE), 0) FROM VENDAMANUAL INTO :V, :N;"
      " SELECT MAXVALUE(:N, COALESCE(MAX(CAST(VALORPARAMETRO AS INTEGER)), 0)) FROM CONFIGURACOES"
      "  WHERE NOPARAMETRO = 'NRULTIMANFCE' AND VALORPARAMETRO <> '' INTO :N;"
      " WHILE (V <= " + n + ") DO BEGIN I = 0; N = N + 1;"
      "  K = '35261212345678000199650010' || LPAD(:N, 9, '0') || '100000000';"
      "  WHILE (I < " + QString::number(itens) + ") DO BEGIN"
      "   INSERT INTO ITENS_VENDA_MANUAL (CDVENDA, CDPRODUTO, QTDE, VALORUNITARIO, VALORTOTAL, UN)"
      "   VALUES (:V, MOD(:V * 7 + :I * 13, " + QString::number(produtos) + ") + 1, 1, 2.5, 2.5, 'UN');"
      "   I = I + 1; END"
      "  INSERT INTO VENDAMANUAL (NRVENDA, DATAVENDA, CDCLIENTE, SITUACAO, PC, TROCO, NRO_NFCE,"
      "   ARQUIVOXML, CHAVENFCE, PROTOCOLO, EVENTO)"
      "  VALUES (:V, CURRENT_DATE - (" + n + " - :V) / 100, 0, 'FECHADA', '" + c + "', 0, :N,"
      "   '/NFCE/' || :K || '-nfe.xml', :K,"
      "   '1352600' || LPAD(:N, 8, '0'), 'Autorizado o uso da NF-e');"
      "  INSERT INTO CHAVES_NFCE (NRVENDA, CHAVE, ARQUIVOXML, SITUACAO)"
      "  VALUES (:V, :K, '/NFCE/' || :K || '-nfe.xml', 'AUTORIZADA');"
      "  INSERT INTO ESTOQUE_ATUALIZADO (NRVENDA) VALUES (:V);"
      "  INSERT INTO FORMA_PAGAMENTO_NA_VENDA (FORMAPAGAMENTO, VALOR, COMPUTADOR, NRVENDA)"
      "  VALUES ('DINHEIRO', 2.5 * " + QString::number(itens) + ", '" + c + "', :V);"
      "  V = V + 1; END"
      " UPDATE CONFIGURACOES SET VALORPARAMETRO = :N WHERE NOPARAMETRO = 'NRULTIMANFCE';"
      " END",
      "vendas");
  ExecutarOuSair(m,
                 "INSERT INTO VENDAS_CONTADAS (QTDE) SELECT COUNT(*) -"
                 " (SELECT COALESCE(SUM(QTDE), 0) FROM VENDAS_CONTADAS) FROM VENDAMANUAL",
                 "vendas");
  ExecutarOuSair(m, "ALTER TRIGGER VENDAMANUAL_AID ACTIVE", "vendas");
}

// Pages this connection has read (from the disk), fetched (from its cache
// or the disk) and written so far.
struct TPaginas {
  int64_t lidas = 0, buscadas = 0, gravadas = 0;
};
inline TPaginas Paginas(pdv::TModuloDadosVendas& m) {
  QSqlQuery q(m.Conexao.Banco());
  TPaginas p;
  if (q.exec("SELECT S.MON$PAGE_READS, S.MON$PAGE_FETCHES, S.MON$PAGE_WRITES FROM MON$IO_STATS S"
             " JOIN MON$ATTACHMENTS A ON A.MON$STAT_ID = S.MON$STAT_ID"
             " WHERE A.MON$ATTACHMENT_ID = CURRENT_CONNECTION") &&
      q.next())
    p = {q.value(0).toLongLong(), q.value(1).toLongLong(), q.value(2).toLongLong()};
  q.finish();
  m.Transacao.Commit();
  return p;
}

// Turns forced writes of the bench's own database on or off, the module
// reconnecting around it; an existing database keeps its own (false).
inline bool DefinirEscritaForcada(pdv::TModuloDadosVendas& m, const TBancoDoBench& banco, bool forcada) {
  if (banco.Existente()) return false;
  m.Conexao.Disconnect();
  const std::string comando =
      std::string("gfix -write ") + (forcada ? "sync" : "async") + " '" + banco.Arquivo() + "'";
  const bool feito = std::system(comando.c_str()) == 0;
  m.Conexao.Connect();
  return feito;
}

// The disk's own commit time: the commit (alone) of a one-row update, in ms
// (median of `vezes`).
inline double CommitDeUmaLinha(pdv::TModuloDadosVendas& m, int vezes) {
  std::vector<double> tempos;
  for (int i = 0; i < vezes; ++i) {
    m.Transacao.StartTransaction();
    QSqlQuery q(m.Conexao.Banco());
    if (!q.exec("UPDATE CONFIGURACOES SET VALORPARAMETRO = VALORPARAMETRO"
                " WHERE NOPARAMETRO = 'NRULTIMANFCE'") || q.numRowsAffected() != 1) {
      std::fprintf(stderr, "falha ao atualizar uma linha\n");
      std::exit(1);
    }
    q.finish();
    const auto inicio = std::chrono::steady_clock::now();
    m.Transacao.Commit();
    tempos.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - inicio).count());
  }
  std::sort(tempos.begin(), tempos.end());
  return tempos[tempos.size() / 2];
}

inline bool EscritaForcada(pdv::TModuloDadosVendas& m) {
  return ValorDoBanco(m, "SELECT MON$FORCED_WRITES FROM MON$DATABASE").toInt() == 1;
}

// GuardarVendas for the data-module benches: 100,000 products, and the bench's
// own database's forced writes off while it runs.
inline void GuardarVendasDepressa(pdv::TModuloDadosVendas& m, const TBancoDoBench& banco, int ate, int itens,
                                  const char* computador) {
  const bool forcada = EscritaForcada(m);
  if (forcada) DefinirEscritaForcada(m, banco, false);
  GuardarVendas(m, ate, itens, kProdutos, computador);
  if (forcada) DefinirEscritaForcada(m, banco, true);
}

// Records this connection has read so far, by the database's own count:
// through an index and in table order.
struct TLeituras {
  int64_t indice = 0, sequencial = 0;
};
inline TLeituras LeiturasDaConexao(pdv::TModuloDadosVendas& m) {
  QSqlQuery q(m.Conexao.Banco());
  q.exec("SELECT R.MON$RECORD_IDX_READS, R.MON$RECORD_SEQ_READS FROM MON$RECORD_STATS R"
         " JOIN MON$ATTACHMENTS A ON A.MON$STAT_ID = R.MON$STAT_ID"
         " WHERE A.MON$ATTACHMENT_ID = CURRENT_CONNECTION");
  TLeituras l;
  if (q.next()) l = {q.value(0).toLongLong(), q.value(1).toLongLong()};
  q.finish();
  m.Transacao.Commit();
  return l;
}

// The machine's load when the figures were taken.
inline std::string Carga() {
  double carga[1] = {0};
  char texto[96];
  if (getloadavg(carga, 1) != 1) return "carga da máquina desconhecida";
  std::snprintf(texto, sizeof texto, "carga da máquina %.1f (%u núcleos)", carga[0],
                std::thread::hardware_concurrency());
  return texto;
}

inline bool Assincrono(int argc, char** argv) {
  return argc > 1 && std::string(argv[1]) == "--async";
}
// The database used and how it writes, for the figures' heading.
inline std::string DescreverBanco(pdv::TModuloDadosVendas& m, const TBancoDoBench& banco) {
  return "banco " + banco.Nome() + ", escrita " + (EscritaForcada(m) ? "forçada" : "assíncrona");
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
