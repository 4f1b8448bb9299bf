// Two workstation processes closing sales at once on one database: a file
// shared through the embedded engine in Classic mode under a private
// Firebird root, or a server over TCP. No shared sale number, carts apart,
// every sale complete, stock right.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QSqlQuery>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <set>

#include "pos/data/abort.h"
#include "pos/data/data_module.h"
#include "pos/sale/sale_closing.h"
#include "pos/tests/firebird_server.h"
#include "pos/tests/test_database.h"
#include "test_support/build_paths.h"

namespace pdv::teste {
namespace {

namespace fs = std::filesystem;

constexpr int kVendasPorEstacao = 15;

// What each workstation sells: (product, quantity, unit price). Product 2
// is in both carts, so the two closings fight over its stock row.
struct TItemDaEstacao {
  int32_t produto;
  double qtde, preco;
};
const std::map<std::string, std::vector<TItemDaEstacao>> kCarrinhos = {
    {"PDV-A", {{1, 1, 6.5}, {2, 1, 3}, {3, 1, 8}}},
    {"PDV-B", {{2, 2, 3}, {6, 2, 5}, {7, 2, 27.9}}},
};

// A Firebird root of our own whose engine runs in Classic mode: several
// processes may then open one file.
std::string CriarRaizClassic(const fs::path& raiz) {
  const fs::path sistema = "/usr/lib/x86_64-linux-gnu/firebird/3.0";
  if (!fs::exists(sistema / "plugins")) return "Firebird 3 não encontrado em " + sistema.string();
  fs::create_directories(raiz / "intl");
  fs::create_directories(raiz / "lock");
  for (const char* item : {"UDF", "firebird.msg", "lib", "plugins", "plugins.conf"})
    fs::create_symlink(sistema / item, raiz / item);
  for (const char* item : {"libfbintl.so", "fbintl.conf"})
    fs::copy_file(fs::canonical(sistema / "intl" / item), raiz / "intl" / item);
  GravarArquivo(raiz / "firebird.conf", "ServerMode = Classic\nUdfAccess = None\n");
  return "";
}

// The child: one workstation closing its sales, run by the test below.
TEST(EstacaoDeTrabalho, FechaVendas) {
  const char* pasta = std::getenv("ORV_ESTACAO_PASTA");
  if (!pasta) GTEST_SKIP() << "só roda como processo filho de VariasEstacoes";
  const std::string estacao = std::getenv("COMPUTERNAME");
  TModuloDadosVendas modulo;
  ModuloDadosVendas = &modulo;
  modulo.DiretorioPrograma = pasta;
  modulo.DataModuleCreate();
  ASSERT_TRUE(modulo.Conexao.Connected());
  for (int i = 0; i < kVendasPorEstacao; ++i) {
    double total = 0;
    for (const auto& item : kCarrinhos.at(estacao)) {
      modulo.InserirItemTemporario(item.produto, "ITEM", "UN", item.qtde, item.preco);
      total += item.qtde * item.preco;
    }
    const int32_t nr = modulo.ProximoNumeroVenda();
    modulo.Estado.PagamentosPendentes = {{"DINHEIRO", total}};
    modulo.Estado.NrVendaPagamentos = nr;
    modulo.Estado.Troco = 0;
    ASSERT_NO_THROW(GravarFechamento(nr, 0, true)) << "venda " << nr;
  }
  ModuloDadosVendas = nullptr;
}

// Starts one child process per workstation, each on the folder of its own
// "Config.INI" (with `ambiente` added to its environment), and waits for both.
void FecharNasDuasEstacoes(const std::function<fs::path(const std::string&)>& pastaDaEstacao,
                           const QProcessEnvironment& ambiente) {
  std::vector<std::unique_ptr<QProcess>> filhos;
  for (const auto& [estacao, itens] : kCarrinhos) {
    auto filho = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(ambiente);
    env.insert("ORV_ESTACAO_PASTA", QString::fromStdString(pastaDaEstacao(estacao).string()));
    env.insert("COMPUTERNAME", QString::fromStdString(estacao));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    filho->setProcessEnvironment(env);
    filho->setProcessChannelMode(QProcess::MergedChannels);
    filho->start(QString::fromStdString(fs::read_symlink("/proc/self/exe").string()),
                 {"--gtest_filter=EstacaoDeTrabalho.FechaVendas"});
    filhos.push_back(std::move(filho));
  }
  for (auto& filho : filhos) {
    ASSERT_TRUE(filho->waitForFinished(300000));
    const std::string saida = filho->readAll().toStdString();
    EXPECT_EQ(filho->exitCode(), 0) << saida;
    EXPECT_EQ(saida.find("[  SKIPPED ]"), std::string::npos) << saida;
  }
}

// Every sale stored once, numbered 1..2N, with its own workstation's items
// and payments; carts empty; stock taken once per sale.
void ConferirVendas(const fs::path& pasta) {
  TModuloDadosVendas modulo;
  modulo.DiretorioPrograma = pasta.string();
  modulo.DataModuleCreate();
  ASSERT_TRUE(modulo.Conexao.Connected());
  QSqlQuery q(modulo.Conexao.Banco());
  ASSERT_TRUE(q.exec("SELECT V.NRVENDA, V.PC, V.SITUACAO, V.TOTALDAVENDA, "
                     "(SELECT LIST(DISTINCT F.COMPUTADOR) FROM FORMA_PAGAMENTO_NA_VENDA F WHERE F.NRVENDA = V.NRVENDA), "
                     "(SELECT SUM(F.VALOR) FROM FORMA_PAGAMENTO_NA_VENDA F WHERE F.NRVENDA = V.NRVENDA), "
                     "(SELECT LIST(I.CDPRODUTO || 'x' || CAST(I.QTDE AS INTEGER), ' ') FROM "
                     "  (SELECT * FROM ITENS_VENDA_MANUAL WHERE CDVENDA = V.NRVENDA ORDER BY CDCONTROLE) I) "
                     "FROM VENDAMANUAL V ORDER BY V.NRVENDA"));
  std::map<std::string, int> vendasPorEstacao;
  std::vector<int> numeros;
  while (q.next()) {
    const int nr = q.value(0).toInt();
    numeros.push_back(nr);
    const std::string estacao = q.value(4).toString().toStdString();
    ASSERT_EQ(kCarrinhos.count(estacao), 1u) << "venda " << nr << ": " << estacao;
    ++vendasPorEstacao[estacao];
    std::string itens;
    double total = 0;
    for (const auto& item : kCarrinhos.at(estacao)) {
      itens += (itens.empty() ? "" : " ") + std::to_string(item.produto) + "x" +
               std::to_string(static_cast<int>(item.qtde));
      total += item.qtde * item.preco;
    }
    EXPECT_EQ(q.value(6).toString().toStdString(), itens) << "venda " << nr;
    EXPECT_EQ(q.value(2).toString().toStdString(), "FECHADA") << "venda " << nr;
    EXPECT_NEAR(q.value(3).toDouble(), total, 0.001) << "venda " << nr;
    EXPECT_NEAR(q.value(5).toDouble(), total, 0.001) << "venda " << nr;
  }
  // Numbered 1..2N without a gap: nobody shared or lost a number.
  ASSERT_EQ(numeros.size(), 2u * kVendasPorEstacao);
  for (size_t i = 0; i < numeros.size(); ++i) EXPECT_EQ(numeros[i], static_cast<int>(i) + 1);
  EXPECT_EQ(vendasPorEstacao["PDV-A"], kVendasPorEstacao);
  EXPECT_EQ(vendasPorEstacao["PDV-B"], kVendasPorEstacao);

  auto valor = [&](const char* sql) {
    QSqlQuery c(modulo.Conexao.Banco());
    EXPECT_TRUE(c.exec(sql)) << sql;
    return c.next() ? c.value(0) : QVariant();
  };
  EXPECT_EQ(valor("SELECT COUNT(*) FROM TEMP_VENDA").toInt(), 0);
  EXPECT_EQ(valor("SELECT COUNT(*) FROM NUMERO_VENDA_RESERVADO").toInt(), 0);
  EXPECT_EQ(valor("SELECT COUNT(*) FROM ESTOQUE_ATUALIZADO").toInt(), 2 * kVendasPorEstacao);
  // Product 2 sold once a sale on A and twice on B.
  EXPECT_DOUBLE_EQ(valor("SELECT QTESTOQUE FROM PRODUTO WHERE CDPRODUTO = 2").toDouble(),
                   200 - 3.0 * kVendasPorEstacao);
}

class VariasEstacoesTest : public ::testing::Test {
 protected:
  void SetUp() override { AplicacaoDeTeste(); }
  TPastaTemporaria FPasta;
};

// One file opened by both processes with the embedded engine in Classic mode.
TEST_F(VariasEstacoesTest, DuasEstacoesFechamAoMesmoTempo) {
  const fs::path raiz = FPasta.Caminho() / "firebird";
  ASSERT_EQ(CriarRaizClassic(raiz), "");
  const fs::path banco = FPasta.Caminho() / "NFE" / "BANCO.FDB";
  std::string pastaDoModelo;
  ASSERT_EQ(CopiarBancoModelo(banco, true, pastaDoModelo), "");
  GravarArquivo(FPasta.Caminho() / "Config.INI", "[BANCO]\r\nLOCAL=" + banco.string() + "\r\n");

  QProcessEnvironment ambiente;
  ambiente.insert("FIREBIRD", QString::fromStdString(raiz.string()));
  ambiente.insert("FIREBIRD_LOCK", QString::fromStdString((raiz / "lock").string()));
  FecharNasDuasEstacoes([&](const std::string&) { return FPasta.Caminho(); }, ambiente);
  if (HasFatalFailure()) return;
  // Both gone: this process may open the file on its own now.
  ConferirVendas(FPasta.Caminho());
}

// Through a server over TCP, the database made by scripts/create-database
// with SYSDBA's password; each workstation has its own "Config.INI".
TEST_F(VariasEstacoesTest, DuasEstacoesPeloServidor) {
  TServidorFirebird servidor;
  const std::string erro = servidor.Iniciar(FPasta.Caminho() / "servidor");
  if (servidor.Ausente()) GTEST_SKIP() << erro;
  ASSERT_EQ(erro, "");
  const std::string banco = servidor.Banco(FPasta.Caminho() / "dados" / "BANCO.FDB");
  fs::create_directories(FPasta.Caminho() / "dados");
  ASSERT_EQ(Executar("'" + orv::teste::PastaFontes() + "/scripts/create-database' '" + banco + "' --demo --senha '" +
                         TServidorFirebird::kSenha + "'",
                     FPasta.Caminho() / "criar-banco.log"),
            "");
  // No disk syncs for a test database.
  ASSERT_EQ(Executar("gfix -write async -user SYSDBA -password '" + std::string(TServidorFirebird::kSenha) +
                         "' '" + banco + "'",
                     FPasta.Caminho() / "gfix.log"),
            "");
  auto pastaDaEstacao = [&](const std::string& estacao) {
    const fs::path pasta = FPasta.Caminho() / estacao;
    if (!fs::exists(pasta / "Config.INI")) {
      fs::create_directories(pasta);
      GravarArquivo(pasta / "Config.INI", "[BANCO]\r\nLOCAL=" + banco + "\r\nSENHA=" +
                                              TServidorFirebird::kSenha + "\r\n");
    }
    return pasta;
  };
  FecharNasDuasEstacoes(pastaDaEstacao, QProcessEnvironment());
  if (HasFatalFailure()) return;
  ConferirVendas(pastaDaEstacao("conferencia"));
}

}  // namespace
}  // namespace pdv::teste
