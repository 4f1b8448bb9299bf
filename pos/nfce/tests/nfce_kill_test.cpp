// The NFC-e road killed at random moments: each sale is issued by a child
// process that the test kills somewhere between the start of the road and
// its end; the next child issues the earlier sales again first. Whatever
// the moment, every sale ends with its authorised note, numbered in order,
// no number skipped or held by two notes (the stand-in's record has the
// sale's key for its number). The states the kills left are printed.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <random>
#include <sstream>
#include <thread>

#include "pos/data/data_module.h"
#include "pos/data/operator.h"
#include "pos/nfce/tests/nfce_child_road.h"
#include "pos/nfce/tests/nfce_road_fixture.h"

namespace pdv::teste {
namespace {

namespace fs = std::filesystem;
using Relogio = std::chrono::steady_clock;

constexpr int32_t kVendas = 17;

// A sale's row as one line: "<word> nr number key protocol".
void Linha(const char* palavra, TModuloDadosVendas& modulo, int32_t nr) {
  TVendaManual v;
  modulo.LerVendaManual(nr, v);
  std::printf("%s %d %d %s %s\n", palavra, nr, v.NRO_NFCE, v.CHAVENFCE.empty() ? "-" : v.CHAVENFCE.c_str(),
              v.PROTOCOLO.empty() ? "-" : v.PROTOCOLO.c_str());
}

// The child: issues again every sale before ORV_NFCE_VENDA, printing each
// one's row before ("ANTES") and after ("VENDA"); says "pronto", issues
// that sale (unless it is past the last) and says "feito".
TEST(EmissaoInterrompida, Filho) {
  const char* pasta = std::getenv("ORV_NFCE_PASTA");
  if (!pasta) GTEST_SKIP() << "só roda como processo filho de EmissaoInterrompidaTest";
  AplicacaoSemTela();
  TEstradaDoFilho estrada(pasta);
  ASSERT_TRUE(estrada.Aberta());
  TModuloDadosVendas& modulo = estrada.Modulo;
  TEmissorNFCe& emissor = estrada.Emissor();
  const int32_t venda = std::atoi(std::getenv("ORV_NFCE_VENDA"));
  for (int32_t nr = 1; nr < venda; ++nr) {
    Linha("ANTES", modulo, nr);
    emissor.EmitirNFCe(nr);
    Linha("VENDA", modulo, nr);
  }
  std::printf("pronto\n");
  std::fflush(stdout);
  if (venda <= kVendas) emissor.EmitirNFCe(venda);
  std::printf("feito\n");
  std::fflush(stdout);
}

struct TLinhaDaVenda {
  int32_t nr = 0, numero = 0;
  std::string chave, protocolo;
};

// The lines of `palavra` in the child's output.
std::vector<TLinhaDaVenda> Linhas(const std::string& saida, const std::string& palavra) {
  std::vector<TLinhaDaVenda> vendas;
  std::istringstream linhas(saida);
  for (std::string linha; std::getline(linhas, linha);) {
    std::istringstream campos(linha);
    std::string inicio;
    TLinhaDaVenda v;
    if (campos >> inicio >> v.nr >> v.numero >> v.chave >> v.protocolo && inicio == palavra) {
      if (v.chave == "-") v.chave.clear();
      if (v.protocolo == "-") v.protocolo.clear();
      vendas.push_back(v);
    }
  }
  return vendas;
}

class EmissaoInterrompidaTest : public ComSefaz<NFCeSemTelaTest> {
 protected:
  void TearDown() override {
    // Only the children's own words tell why a sale was left.
    if (HasFailure()) std::cout << "O que cada filho disse:\n" << FMensagens;
    ComSefaz::TearDown();
  }

  // Runs the child for sale `venda`; kills it `atraso` after it is ready
  // (never when negative). Its standard output; `duracao`, how long its road
  // took.
  std::string Filho(int32_t venda, std::chrono::microseconds atraso, Relogio::duration* duracao = nullptr) {
    QProcess filho;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("ORV_NFCE_PASTA", QString::fromStdString(Pasta().string()));
    env.insert("ORV_NFCE_VENDA", QString::number(venda));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    filho.setProcessEnvironment(env);
    const auto inicio = Relogio::now();
    filho.start(QString::fromStdString(fs::read_symlink("/proc/self/exe").string()),
                {"--gtest_filter=EmissaoInterrompida.Filho"});
    std::string saida;
    while (saida.find("pronto\n") == std::string::npos && filho.waitForReadyRead(60000))
      saida += filho.readAllStandardOutput().toStdString();
    const auto pronto = Relogio::now();
    if (atraso.count() >= 0) {
      std::this_thread::sleep_for(atraso);
      filho.kill();
    }
    while (saida.find("feito\n") == std::string::npos && filho.waitForReadyRead(60000))
      saida += filho.readAllStandardOutput().toStdString();
    if (duracao) *duracao = Relogio::now() - pronto;
    if (filho.state() != QProcess::NotRunning) {
      EXPECT_TRUE(filho.waitForFinished(60000));
    }
    saida += filho.readAllStandardOutput().toStdString();
    const std::string erros = filho.readAllStandardError().toStdString();
    if (atraso.count() < 0) {
      EXPECT_EQ(filho.exitCode(), 0) << saida << erros;
    }
    const auto ms = [](Relogio::duration d) {
      return std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(d).count()) + " ms";
    };
    FMensagens += "--- venda " + std::to_string(venda) + ", aos " + ms(inicio - FCriado) +
                  " do teste: pronto em " + ms(pronto - inicio) +
                  (atraso.count() >= 0 ? ", morto " + ms(atraso) + " depois" : "") + ", fim em " +
                  ms(Relogio::now() - inicio) + "\n" + saida + erros;
    return saida;
  }

  // Each sale before `venda` authorised, numbered 42 on in order, its key
  // the one the authority holds for its number.
  void Conferir(const std::string& saida, int32_t venda) {
    const auto usados = sefaz->NumerosUsados();
    const auto vendas = Linhas(saida, "VENDA");
    ASSERT_EQ(vendas.size(), static_cast<size_t>(venda - 1)) << saida;
    for (const TLinhaDaVenda& v : vendas) {
      SCOPED_TRACE("venda " + std::to_string(v.nr));
      EXPECT_EQ(v.numero, 41 + v.nr);
      EXPECT_FALSE(v.protocolo.empty());
      ASSERT_EQ(v.chave.size(), 44u);
      ASSERT_EQ(usados.count(v.chave.substr(6, 28)), 1u);
      EXPECT_EQ(usados.at(v.chave.substr(6, 28)).Chave, v.chave);
    }
  }

  // What the kill left of the sale, for the printed tally.
  static std::string Estado(const TLinhaDaVenda& v, bool naSefaz) {
    const std::string linha = !v.protocolo.empty()  ? "autorizada e gravada"
                              : !v.chave.empty()    ? "com a chave, sem protocolo"
                              : v.numero > 0        ? "só com o número"
                                                    : "sem número";
    return linha + (naSefaz ? ", autorizada na SEFAZ" : "");
  }

 private:
  const Relogio::time_point FCriado = Relogio::now();  // with the stand-in
  std::string FMensagens;
};

TEST_F(EmissaoInterrompidaTest, CadaVendaChegaASuaNota) {
  for (int32_t i = 0; i < kVendas; ++i) VendaFechada();
  GravarArquivo(Pasta() / "servicos.ini", sefaz->TabelaServicos("SP"));
  Modulo().Transacao.Commit();
  Modulo().Conexao.Disconnect();  // the children open the file one at a time

  // The first sale unhurt: how long the road takes.
  Relogio::duration estrada{};
  Filho(1, std::chrono::microseconds(-1), &estrada);
  const auto limite = std::chrono::duration_cast<std::chrono::microseconds>(estrada);
  std::mt19937 sorteio(std::random_device{}());
  std::map<std::string, int> estados;
  bool naSefaz = false;
  for (int32_t venda = 2; venda <= kVendas + 1; ++venda) {
    const std::chrono::microseconds atraso(
        venda <= kVendas ? std::uniform_int_distribution<int64_t>(0, limite.count())(sorteio) : -1);
    const std::string saida = Filho(venda, atraso);
    const auto antes = Linhas(saida, "ANTES");
    if (venda > 2 && antes.size() == static_cast<size_t>(venda - 1)) ++estados[Estado(antes.back(), naSefaz)];
    Conferir(saida, venda);
    if (HasFatalFailure()) return;
    // Whether the authority had the killed sale's note before it was asked.
    naSefaz = sefaz->NumerosUsados().size() == static_cast<size_t>(venda);
  }
  EXPECT_EQ(sefaz->NumerosUsados().size(), static_cast<size_t>(kVendas));
  Modulo().Conexao.Connect();
  EXPECT_EQ(ValorNoBanco(Modulo(), "SELECT VALORPARAMETRO FROM CONFIGURACOES WHERE NOPARAMETRO = 'NRULTIMANFCE'")
                .toInt(),
            41 + kVendas);
  std::cout << "Estrada de " << limite.count() / 1000 << " ms; a morte deixou a venda:\n";
  for (const auto& [estado, vezes] : estados) std::cout << "  " << estado << ": " << vezes << "\n";
}

}  // namespace
}  // namespace pdv::teste
