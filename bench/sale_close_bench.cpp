// Closing a 50-item sale at data-module level, with 100,000 products and
// 10,000 sales already stored: the sale number taken, then the payments, the
// sale and its items, the cart removal, "FECHADA" and the stock stored in one
// transaction (what the closing does after the operator's confirmation).
// Filling the cart is not timed. Target (median): under 50 ms.
//
//   build/bench/sale_close_bench [--async]
// --async turns the database's forced writes off (as the tests do); by
// default the file keeps the engine's forced writes, as an installation has.
#include <QCoreApplication>
#include <QSqlQuery>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "pos/data/abort.h"
#include "pos/data/data_module.h"
#include "pos/screens/sale_closing.h"

namespace {

constexpr int kProdutos = 100000;
constexpr int kVendasGravadas = 10000;
constexpr int kItensPorVendaGravada = 5;
constexpr int kItensPorVenda = 50;
constexpr int kRepeticoes = 41;
constexpr double kMetaMs = 50;
constexpr const char* kComputador = "PDV-BENCH";

std::string Seis(int i) {
  char t[16];
  std::snprintf(t, sizeof t, "%06d", i);
  return t;
}

bool Executar(const std::string& comando) { return std::system(comando.c_str()) == 0; }

void ExecutarSQL(pdv::TModuloDadosVendas& m, const QString& sql, const char* oque) {
  QSqlQuery q(m.Conexao.Banco());
  if (!q.exec(sql)) {
    std::fprintf(stderr, "falha ao criar %s\n", oque);
    std::exit(1);
  }
  m.Transacao.Commit();
}

void CriarProdutos(pdv::TModuloDadosVendas& m) {
  ExecutarSQL(m,
              "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= " +
                  QString::number(kProdutos) +
                  ") DO BEGIN INSERT INTO PRODUTO (CDPRODUTO, PRODUTO, UNIDADE, CODBARRAS, NCM,"
                  " CFOP, CSOSN, VLPRECOVENDA, QTESTOQUE) VALUES (:I, 'PRODUTO ' || LPAD(:I, 6, '0'),"
                  " 'UN', '789' || LPAD(:I, 10, '0'), '22021000', '5102', '102', 1.25 + MOD(:I, 100),"
                  " 1000000); I = I + 1; END END",
              "produtos");
}

// Stored sales as closings leave them: items first (the sale's trigger sums
// them), the sale "FECHADA", its stock taken and one payment of this
// workstation.
void CriarVendas(pdv::TModuloDadosVendas& m) {
  ExecutarSQL(m,
              "EXECUTE BLOCK AS DECLARE V INTEGER = 1; DECLARE I INTEGER; BEGIN WHILE (V <= " +
                  QString::number(kVendasGravadas) + ") DO BEGIN I = 0; WHILE (I < " +
                  QString::number(kItensPorVendaGravada) +
                  ") DO BEGIN INSERT INTO ITENS_VENDA_MANUAL (CDVENDA, CDPRODUTO, QTDE,"
                  " VALORUNITARIO, VALORTOTAL, UN) VALUES (:V, MOD(:V * 7 + :I * 13, " +
                  QString::number(kProdutos) +
                  ") + 1, 1, 2.5, 2.5, 'UN'); I = I + 1; END"
                  " INSERT INTO VENDAMANUAL (NRVENDA, CDCLIENTE, SITUACAO, PC, TROCO)"
                  " VALUES (:V, 0, 'FECHADA', '" + QString(kComputador) + "', 0);"
                  " INSERT INTO ESTOQUE_ATUALIZADO (NRVENDA) VALUES (:V);"
                  " INSERT INTO FORMA_PAGAMENTO_NA_VENDA (FORMAPAGAMENTO, VALOR, COMPUTADOR, NRVENDA)"
                  " VALUES ('DINHEIRO', 12.5, '" + QString(kComputador) + "', :V);"
                  " V = V + 1; END END",
              "vendas");
}

// Pages this connection has written so far: with forced writes each one
// waits for the disk, which is most of a closing's time.
int64_t PaginasGravadas(pdv::TModuloDadosVendas& m) {
  QSqlQuery q(m.Conexao.Banco());
  q.exec("SELECT S.MON$PAGE_WRITES FROM MON$IO_STATS S JOIN MON$ATTACHMENTS A"
         " ON A.MON$STAT_ID = S.MON$STAT_ID WHERE A.MON$ATTACHMENT_ID = CURRENT_CONNECTION");
  const int64_t paginas = q.next() ? q.value(0).toLongLong() : 0;
  q.finish();
  m.Transacao.Commit();
  return paginas;
}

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
  setenv("COMPUTERNAME", kComputador, 1);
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

  int resultado = 0;
  {
    pdv::TModuloDadosVendas m;
    pdv::ModuloDadosVendas = &m;
    m.DiretorioPrograma = pasta.string();
    m.DataModuleCreate();
    if (!m.Conexao.Connected()) return 1;
    m.ExecutarSQL("DELETE", "PRODUTO", {}, {}, {{"ATIVO", "SIM"}});  // only the bench's products
    CriarProdutos(m);
    CriarVendas(m);
    for (const char* indice : {"IX_ITENS_VENDA_CDVENDA", "IX_FORMA_PAGAMENTO_NRVENDA",
                               "IX_CODIGO_FORMA_COMPUTADOR"})
      ExecutarSQL(m, QString("SET STATISTICS INDEX ") + indice, "estatísticas");

    std::mt19937 sorteio(12345);
    std::uniform_int_distribution<int> produto(1, kProdutos);
    std::uniform_int_distribution<int> quantidade(1, 3);
    std::vector<double> tempos, paginas;
    std::printf("%d produtos, %d vendas gravadas, %d vendas de %d itens, escrita %s\n", kProdutos,
                kVendasGravadas, kRepeticoes, kItensPorVenda,
                assincrono ? "assíncrona" : "forçada (padrão do banco)");
    for (int r = 0; r < kRepeticoes; ++r) {
      m.LimparVendaTemporaria();
      for (int i = 0; i < kItensPorVenda; ++i) {
        const int codigo = produto(sorteio), qtde = quantidade(sorteio);
        const double preco = 1.25 + codigo % 100;  // as CriarProdutos priced it
        m.InserirItemTemporario(codigo, "PRODUTO " + Seis(codigo), "UN", qtde, preco, qtde * preco);
      }
      const double total = m.TotalVendaTemporaria();
      const int64_t paginasAntes = PaginasGravadas(m);

      const auto inicio = std::chrono::steady_clock::now();
      const int32_t nrVenda = m.ProximoNumeroVenda();
      m.NrVendaPagamentos = nrVenda;
      m.PagamentosPendentes = {{"DINHEIRO", total - 10 + 5}, {"PIX", 10}};
      m.Troco = 5;
      try {
        pdv::GravarFechamento(nrVenda, 0, true);
      } catch (const pdv::EAbort&) {
        resultado = 1;  // the closing has printed its message
        break;
      }
      m.PagamentosPendentes.clear();
      const auto fim = std::chrono::steady_clock::now();

      if (nrVenda != kVendasGravadas + r + 1 || m.TotalVendaTemporaria() != 0 ||
          m.TotalDaVenda(nrVenda) <= 0) {
        std::fprintf(stderr, "a venda %d não foi fechada como esperado\n", nrVenda);
        resultado = 1;
        break;
      }
      tempos.push_back(std::chrono::duration<double, std::milli>(fim - inicio).count());
      paginas.push_back(static_cast<double>(PaginasGravadas(m) - paginasAntes));
    }
    if (resultado == 0) {
      const double mediana = Mediana(tempos);
      std::printf("  fechamento de uma venda de %d itens: mediana %7.3f ms  p90 %7.3f ms"
                  "  meta < %.0f ms  %s\n",
                  kItensPorVenda, mediana, Percentil90(tempos), kMetaMs,
                  mediana < kMetaMs ? "ok" : "ACIMA DA META");
      std::printf("  páginas gravadas por fechamento: mediana %.0f\n", Mediana(paginas));
    }
    pdv::ModuloDadosVendas = nullptr;
  }
  std::filesystem::remove_all(pasta);
  return resultado;
}
