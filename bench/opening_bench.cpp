// Opening the database as the program does it at start-up (the data module's
// connection, schema upgrade and update script) with 1,000, 100,000 and
// 300,000 sales stored, each holding its NFC-e with the authority's protocol
// and its key among the sale's keys with the note as signed. Target
// (median): the opening at 300,000 sales within 1.2 times the one at 1,000,
// with the database file in the system's cache and with it dropped from it
// (fsync, then posix_fadvise DONTNEED before each opening: a till just
// switched on).
//
// Each number of sales has a database of its own, kept under
// build/bench/abertura (or the folder ORV_BENCH_PASTA names) for later runs:
// filling them writes about 10 GB and takes minutes. The openings of the
// sizes take turns, so that a busy machine weighs on all alike. Beside the
// time: the records the opening read (the engine's own count), the pages it
// read, the bytes the process read from the disk, and the records the sales
// screen then reads when it first shows (not timed).
//
// With --antes each opening is also measured as the previous version made
// it, alternated with this one: the same opening followed by the copy of
// the sales' keys that version ran at every opening (nothing left to copy).
//
//   build/bench/opening_bench [--antes] [VENDAS...]
#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSqlQuery>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/bench_database.h"
#include "foundation/util/integer_text.h"
#include "pos/data/data_module.h"
#include "pos/sale/sale_closing.h"
#include "test_support/build_paths.h"

namespace fs = std::filesystem;

namespace {

constexpr int kVendasPadrao[] = {1000, 100000, 300000};
constexpr int kItensPorVenda = 3;
constexpr int kProdutosDasVendas = 20;
constexpr int kRodadas = 7;
constexpr int kVendasPorTransacao = 10000;
constexpr double kMetaCrescimento = 1.2;
constexpr const char* kComputador = "PDV-BENCH";

std::string Pasta() {
  const std::string pasta = bench::Ambiente("ORV_BENCH_PASTA");
  return pasta.empty() ? orv::teste::PastaBuild() + "/bench/abertura" : pasta;
}

[[noreturn]] void Sair(const std::string& porque) {
  std::fprintf(stderr, "%s\n", porque.c_str());
  std::exit(1);
}

void Comando(const std::string& comando) {
  if (std::system(comando.c_str()) != 0) Sair("falhou: " + comando);
}

// Bytes this process has read from the disk so far.
int64_t LidosDoDisco() {
  std::ifstream io("/proc/self/io");
  std::string nome;
  int64_t valor = 0;
  while (io >> nome >> valor)
    if (nome == "read_bytes:") return valor;
  return 0;
}

std::string LerArquivo(const std::string& arquivo) {
  std::ifstream leitura(arquivo, std::ios::binary);
  std::ostringstream texto;
  texto << leitura.rdbuf();
  return texto.str();
}

// The file written out and dropped from the system's cache.
void DescartarDoCache(const std::string& arquivo) {
  const int fd = open(arquivo.c_str(), O_RDONLY);
  if (fd < 0 || fsync(fd) != 0 || posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED) != 0)
    Sair("não foi possível tirar " + arquivo + " do cache");
  close(fd);
}

// Runs `sql` on `m` with `texto` bound to its parameters and commits.
void ExecutarComTexto(pdv::TModuloDadosVendas& m, const QString& sql, const std::string& texto) {
  QSqlQuery q(m.Conexao.Banco());
  if (!q.prepare(sql)) Sair("falha ao preparar " + sql.toStdString());
  q.addBindValue(QByteArray::fromStdString(texto));
  if (!q.exec()) Sair("falha em " + sql.toStdString());
  q.finish();
  m.Transacao.Commit();
}

// The database of `vendas` sales, made and filled when not there yet.
class TBase {
 public:
  explicit TBase(int vendas) : FVendas(vendas), FPasta(Pasta() + "/vendas-" + std::to_string(vendas)) {
    if (!fs::exists(FPasta / "pronto")) Preencher();
  }
  int Vendas() const { return FVendas; }
  std::string Arquivo() const { return (FPasta / "BANCO.FDB").string(); }
  std::string PastaDoPrograma() const { return FPasta.string(); }

 private:
  void Preencher() {
    std::printf("preenchendo %s com %d vendas...\n", FPasta.c_str(), FVendas);
    std::fflush(stdout);
    fs::remove_all(FPasta);
    fs::create_directories(FPasta);
    Comando("'" + orv::teste::PastaFontes() + "/scripts/create-database' '" + Arquivo() + "' --demo > '" +
            (FPasta / "criar.log").string() + "' 2>&1");
    Comando("gfix -write async '" + Arquivo() + "'");
    std::ofstream(FPasta / "Config.INI") << "[BANCO]\r\nLOCAL=" << Arquivo() << "\r\n";
    const std::string notas = orv::teste::PastaTestdata() + "/samples/nfce/";
    const std::string processada = LerArquivo(notas + "nfeProc_nfce_pr_4.00.xml");
    const std::string assinada = LerArquivo(notas + "nfce_com_qrcode.compact.xml");
    if (processada.empty() || assinada.empty()) Sair("notas de exemplo não encontradas em " + notas);
    {
      pdv::TModuloDadosVendas m;
      pdv::ModuloDadosVendas = &m;
      m.DiretorioPrograma = PastaDoPrograma();
      m.DataModuleCreate();
      if (!m.Conexao.Connected()) Sair("não foi possível abrir " + Arquivo());
      bench::GuardarVendas(m, FVendas, kItensPorVenda, kProdutosDasVendas, kComputador);
      // Each sale's note with its protocol, and its key's note as signed.
      for (int de = 1; de <= FVendas; de += kVendasPorTransacao) {
        const QString faixa = " WHERE NRVENDA BETWEEN " + QString::number(de) + " AND " +
                              QString::number(de + kVendasPorTransacao - 1);
        ExecutarComTexto(m, "UPDATE VENDAMANUAL SET XML = ?" + faixa, processada);
        ExecutarComTexto(m, "UPDATE CHAVES_NFCE SET XML = ?" + faixa, assinada);
      }
      pdv::ModuloDadosVendas = nullptr;
    }
    // The rows' earlier versions gone, and the writes forced as an installation has them.
    Comando("gfix -sweep '" + Arquivo() + "'");
    Comando("gfix -write sync '" + Arquivo() + "'");
    std::ofstream(FPasta / "pronto") << FVendas << "\n";
  }

  int FVendas;
  fs::path FPasta;
};

struct TAbertura {
  double ms = 0;
  bench::TLeituras registros;
  int64_t paginasLidas = 0, bytesDoDisco = 0;
  int64_t registrosDaTela = 0;
};

int64_t Registros(pdv::TModuloDadosVendas& m) {
  const bench::TLeituras l = bench::LeiturasDaConexao(m);
  return l.indice + l.sequencial;
}

// What the sales screen reads when it first shows, after the opening.
void PrimeirasLeiturasDaTela(pdv::TModuloDadosVendas& m) {
  pdv::TConfiguracoes parametro;
  m.LerParametro("USACOMANDA", parametro);
  m.LerParametro("AMBIENTE_NFCE", parametro);
  m.LerParametro("EMITENTEPADRAONFCE", parametro);
  pdv::TEmitente emitente;
  m.LerEmitente(orv::StrToInt(parametro.valor), emitente);
  pdv::EsquecerVendaAnterior(m);
  m.TotalVendaTemporaria();
}

// The copy of the sales' keys the previous version ran at every opening.
constexpr const char* kCopiaDeAntes =
    "INSERT INTO CHAVES_NFCE (NRVENDA, CHAVE, ARQUIVOXML)"
    " SELECT V.NRVENDA, V.CHAVENFCE, V.ARQUIVOXML FROM VENDAMANUAL V WHERE V.CHAVENFCE <> ''"
    " AND NOT EXISTS (SELECT 1 FROM CHAVES_NFCE C WHERE C.NRVENDA = V.NRVENDA AND C.CHAVE = V.CHAVENFCE)";

TAbertura Abrir(const TBase& base, bool descartada, bool antes) {
  if (descartada) DescartarDoCache(base.Arquivo());
  TAbertura a;
  const int64_t lidos = LidosDoDisco();
  pdv::TModuloDadosVendas m;
  pdv::ModuloDadosVendas = &m;
  m.DiretorioPrograma = base.PastaDoPrograma();
  const auto inicio = std::chrono::steady_clock::now();
  m.DataModuleCreate();
  if (antes) {
    QSqlQuery q(m.Conexao.Banco());
    if (!q.exec(kCopiaDeAntes)) Sair("falha na cópia das chaves");
    q.finish();
    m.Transacao.Commit();
  }
  a.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - inicio).count();
  a.bytesDoDisco = LidosDoDisco() - lidos;
  if (!m.Conexao.Connected()) Sair("não foi possível abrir " + base.Arquivo());
  a.registros = bench::LeiturasDaConexao(m);
  a.paginasLidas = bench::Paginas(m).lidas;
  const int64_t antesDaTela = Registros(m);
  PrimeirasLeiturasDaTela(m);
  a.registrosDaTela = Registros(m) - antesDaTela;
  pdv::ModuloDadosVendas = nullptr;
  return a;
}

struct TMedidas {
  std::vector<double> ms, registros, paginas, megabytes, registrosDaTela;
};

void Medir(const std::vector<TBase>& bases, bool descartada, bool comAntes) {
  const std::vector<bool> versoes = comAntes ? std::vector<bool>{false, true} : std::vector<bool>{false};
  std::vector<std::vector<TMedidas>> medidas(versoes.size(), std::vector<TMedidas>(bases.size()));
  for (int rodada = 0; rodada < kRodadas; ++rodada)
    for (size_t i = 0; i < bases.size(); ++i)
      for (size_t v = 0; v < versoes.size(); ++v) {
        const TAbertura a = Abrir(bases[i], descartada, versoes[v]);
        TMedidas& m = medidas[v][i];
        m.ms.push_back(a.ms);
        m.registros.push_back(static_cast<double>(a.registros.indice + a.registros.sequencial));
        m.paginas.push_back(static_cast<double>(a.paginasLidas));
        m.megabytes.push_back(static_cast<double>(a.bytesDoDisco) / 1e6);
        m.registrosDaTela.push_back(static_cast<double>(a.registrosDaTela));
      }
  for (size_t v = 0; v < versoes.size(); ++v) {
    std::printf("\n%s, %s (%s)\n", versoes[v] ? "Como antes" : "Agora",
                descartada ? "arquivo fora do cache do sistema" : "arquivo no cache do sistema",
                bench::Carga().c_str());
    std::printf("%10s %12s %12s %12s %12s %12s %14s\n", "vendas", "mediana ms", "90% ms", "registros", "páginas",
                "MB do disco", "reg. da tela");
    const std::vector<TMedidas>& porBase = medidas[v];
    for (size_t i = 0; i < bases.size(); ++i)
      std::printf("%10d %12.1f %12.1f %12.0f %12.0f %12.1f %14.0f\n", bases[i].Vendas(),
                  bench::Mediana(porBase[i].ms), bench::Percentil90(porBase[i].ms),
                  bench::Mediana(porBase[i].registros), bench::Mediana(porBase[i].paginas),
                  bench::Mediana(porBase[i].megabytes), bench::Mediana(porBase[i].registrosDaTela));
    if (bases.size() < 2) continue;
    const double razao = bench::Mediana(porBase.back().ms) / bench::Mediana(porBase.front().ms);
    std::printf("%d vendas / %d vendas: %.2fx (meta: até %.1fx) %s\n", bases.back().Vendas(),
                bases.front().Vendas(), razao, kMetaCrescimento, razao <= kMetaCrescimento ? "cumprida" : "NÃO CUMPRIDA");
  }
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  std::vector<int> tamanhos;
  bool comAntes = false;
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) == "--antes")
      comAntes = true;
    else
      tamanhos.push_back(std::atoi(argv[i]));
  }
  if (tamanhos.empty()) tamanhos.assign(std::begin(kVendasPadrao), std::end(kVendasPadrao));
  std::vector<TBase> bases;
  for (int vendas : tamanhos) {
    if (vendas <= 0) Sair("número de vendas inválido");
    bases.emplace_back(vendas);
  }
  std::printf("Abertura do banco de dados (%s), %d rodadas alternadas\n", Pasta().c_str(), kRodadas);
  for (const TBase& base : bases) Abrir(base, false, false);  // a first opening may still upgrade the file
  Medir(bases, false, comAntes);
  Medir(bases, true, comAntes);
  return 0;
}
